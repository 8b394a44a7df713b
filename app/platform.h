// What main does differently on each platform, behind one interface.
// app/CMakeLists.txt builds one side: platform_posix.cpp, or for Windows
// platform_windows.cpp with windows_console.cpp. No Qt here: main calls
// these before any application object exists.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace apqr::platform {

// The arguments after the program's name, in UTF-8, as they were typed.
[[nodiscard]] std::vector<std::string> arguments(std::span<char* const> argv);

// The last paragraph of --help: which of Qt's options are worth naming
// here, and where to read more.
[[nodiscard]] std::string_view qtOptionsHelp();

enum class Stream : std::uint8_t { Output, Error };

// Writes a command-line answer, in UTF-8, where the person who typed the
// command sees it. Returns whether all of it got there, so that
// "apqr --help >/dev/full" does not pass for success.
bool answer(Stream stream, std::string_view text);

// Lets an installer know, until the process ends, that apqr is running.
void markRunning();

}  // namespace apqr::platform
