// Where apqr.exe's command-line answers go. A Windows program with windows
// starts without a console, so --help, --version and a refusal would
// vanish unless they find one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace apqr::windows {

// The arguments after the program's name, in UTF-8, as they were typed:
// read from the wide command line, split as the C runtime splits it.
std::vector<std::string> arguments();

enum class Stream : unsigned char { Output, Error };

// Writes a command-line answer, in UTF-8, where the person who typed the
// command sees it: into the file or pipe standard output or error already
// lead to; else into the console apqr was started from (as UTF-16, so that
// umlauts survive any code page); else, started without any console, in a
// message box. Returns whether all of it got there.
bool answer(Stream stream, std::string_view text);

}  // namespace apqr::windows
