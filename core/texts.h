#pragma once

#include <string>
#include <string_view>

#include "scan_end.h"

// Messages the core hands to its caller for showing or announcing. The core
// never shows anything itself.
namespace apqr::texts {

inline constexpr std::string_view kModulusOutOfRange =
    "Der Modul muss zwischen 2 und 32767 liegen.";

// What a screen reader announces when an action has finished, so that a
// user who does not see the board learns the outcome without walking up to
// 32767 cells.
[[nodiscard]] std::string boardBuilt(int m, int quadraticResidues);
[[nodiscard]] std::string progressionFound(int m, int d, int a);
inline constexpr std::string_view kNoProgressionFound = "Keine Progression gefunden.";
[[nodiscard]] std::string progressionsMarked(double d, int count);
[[nodiscard]] std::string scanEnded(ScanEnd end, int m);

// The command line's answers. The usage text goes to standard output; a
// refusal names the argument in one line and is followed by the hint, both
// on standard error.
//
// --help has the same head everywhere, then a paragraph on Qt's options and
// where to read more, which differ by platform: the program hands one of the
// two to readCommandLine (command_line.h), and usage puts it after the head.
inline constexpr std::string_view kUsageHead =
    "Aufruf: apqr [OPTION]\n"
    "Arithmetische Progressionen aus vier Gliedern in den quadratischen Resten\n"
    "modulo m erkunden. apqr öffnet ein Fenster; alles Weitere geschieht dort.\n"
    "\n"
    "  -h, --help      diese Hilfe zeigen und beenden\n"
    "  -v, --version   Name und Version zeigen und beenden\n"
    "\n";
inline constexpr std::string_view kQtOptionsHelpPosix =
    "Die üblichen Optionen von Qt gelten auch, etwa -platform wayland,\n"
    "-qwindowgeometry 800x600 oder -style Fusion; mehr in „man apqr“.\n";
// No manual page and no Wayland there; the README travels beside the exe.
inline constexpr std::string_view kQtOptionsHelpWindows =
    "Die üblichen Optionen von Qt gelten auch, etwa -qwindowgeometry 800x600\n"
    "oder -style windowsvista (Windows' eigenes Aussehen statt Fusion);\n"
    "mehr in README.md neben apqr.exe.\n";
[[nodiscard]] std::string usage(std::string_view qtOptionsHelp);
inline constexpr std::string_view kCommandLineHint = "Die Optionen nennt „apqr --help“.";
[[nodiscard]] std::string unknownOption(std::string_view option);
[[nodiscard]] std::string optionWithoutValue(std::string_view option);
[[nodiscard]] std::string unexpectedArgument(std::string_view argument);

}  // namespace apqr::texts
