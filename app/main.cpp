#include <QApplication>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "application.h"
#include "command_line.h"
#include "texts.h"
#include "window/form1.h"
#ifdef _WIN32
#include "windows_console.h"
#include "windows_running.h"
#endif

namespace {

// The exit status of a refused command line, as getopt's programs use it.
constexpr int kExitUsage = 2;

// Whether all of the text reached the stream, so that "apqr --help >/dev/full"
// does not pass for success.
bool print(std::FILE* stream, const std::string& text) {
#ifdef _WIN32
    // A program with windows has no console of its own to print to.
    return apqr::windows::answer(
        stream == stderr ? apqr::windows::Stream::Error : apqr::windows::Stream::Output, text);
#else
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    // Read before any application object exists: --help and --version need
    // no display, and a refused argument opens no window.
#ifdef _WIN32
    // argv arrives in the ANSI code page, which cannot hold every character
    // typed; the wide command line holds them all.
    const std::vector<std::string> typed = apqr::windows::arguments();
    const std::vector<std::string_view> arguments(typed.begin(), typed.end());
#else
    const std::span<char*> all(argv, static_cast<std::size_t>(argc));
    const std::vector<std::string_view> arguments(all.empty() ? all.end() : all.begin() + 1,
                                                  all.end());
#endif
#ifdef _WIN32
    const std::string_view qtOptionsHelp = apqr::texts::kQtOptionsHelpWindows;
#else
    const std::string_view qtOptionsHelp = apqr::texts::kQtOptionsHelpPosix;
#endif
    const apqr::CommandLineOutcome outcome = apqr::readCommandLine(arguments, qtOptionsHelp);
    switch (outcome.action) {
        case apqr::CommandLineAction::OpenWindow:
            break;
        case apqr::CommandLineAction::PrintHelp:
        case apqr::CommandLineAction::PrintVersion:
            return print(stdout, outcome.text) ? 0 : 1;
        case apqr::CommandLineAction::Refuse:
            print(stderr, outcome.text);
            return kExitUsage;
    }

#ifdef _WIN32
    apqr::windows::markRunning();
#endif
    QApplication app(argc, argv);
    apqr::ui::setUpApplication(app, outcome.styleChosen);

    apqr::ui::Form1 form;
    form.show();
    return QApplication::exec();
}
