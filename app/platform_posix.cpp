// The POSIX side of platform.h, for Linux and its kin.
#include <cstdio>

#include "platform.h"
#include "texts.h"

namespace apqr::platform {

std::vector<std::string> arguments(std::span<char* const> argv) {
    return argv.empty() ? std::vector<std::string>{}
                        : std::vector<std::string>(argv.begin() + 1, argv.end());
}

std::string_view qtOptionsHelp() {
    return texts::kQtOptionsHelpPosix;
}

bool answer(Stream stream, std::string_view text) {
    std::FILE* const file = stream == Stream::Output ? stdout : stderr;
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

void markRunning() {
    // Nothing to mark: a package manager replaces the files of a running
    // program, which keeps the ones it has open.
}

}  // namespace apqr::platform
