// apqr's entry: answers the command line, or opens the window.
#include <QApplication>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "application.h"
#include "command_line.h"
#include "platform.h"
#include "window/form1.h"

namespace {

// The exit status of a refused command line, as getopt's programs use it.
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char* argv[]) {
    namespace platform = apqr::platform;
    // Read before any application object exists: --help and --version need
    // no display, and a refused argument opens no window.
    const std::vector<std::string> typed =
        platform::arguments(std::span(argv, static_cast<std::size_t>(argc)));
    const std::vector<std::string_view> arguments(typed.begin(), typed.end());
    const apqr::CommandLineOutcome outcome =
        apqr::readCommandLine(arguments, platform::qtOptionsHelp());
    switch (outcome.action) {
        case apqr::CommandLineAction::OpenWindow:
            break;
        case apqr::CommandLineAction::PrintHelp:
        case apqr::CommandLineAction::PrintVersion:
            return platform::answer(platform::Stream::Output, outcome.text) ? 0 : 1;
        case apqr::CommandLineAction::Refuse:
            platform::answer(platform::Stream::Error, outcome.text);
            return kExitUsage;
    }

    platform::markRunning();
    QApplication app(argc, argv);
    apqr::ui::setUpApplication(app, outcome.styleChosen);

    apqr::ui::Form1 form;
    form.show();
    return QApplication::exec();
}
