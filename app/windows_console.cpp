// apqr.exe's command line: what was typed, and where the answers go.
// A Windows program with windows starts without a console, so --help,
// --version and a refusal would vanish unless they find one.
#include "platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

namespace apqr::platform {
namespace {

std::wstring wide(std::string_view text) {
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
    return result;
}

std::string utf8(std::wstring_view text) {
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

bool writeTo(HANDLE handle, std::string_view text) {
    if (isConsole(handle)) {
        const std::wstring line = wide(text);
        DWORD written = 0;
        return WriteConsoleW(handle, line.data(), static_cast<DWORD>(line.size()), &written,
                             nullptr) != 0 &&
               written == line.size();
    }
    DWORD written = 0;
    return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) !=
               0 &&
           written == text.size();
}

// A handle that leads somewhere: redirected by the caller, or a console.
bool leadsSomewhere(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

// argv arrives in the ANSI code page, which cannot hold every character
// typed; the wide command line holds them all. It is split as the C runtime
// splits it.
std::vector<std::string> arguments(std::span<char* const> /*argv*/) {
    int count = 0;
    LPWSTR* const all = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; all != nullptr && i < count; ++i) result.push_back(utf8(all[i]));
    LocalFree(static_cast<HLOCAL>(all));
    return result;
}

// Into the file or pipe standard output or error already lead to; else into
// the console apqr was started from (as UTF-16, so that umlauts survive any
// code page); else, started without any console, in a message box.
bool answer(Stream stream, std::string_view text) {
    const DWORD which = stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    if (HANDLE given = GetStdHandle(which); leadsSomewhere(given)) return writeTo(given, text);

    // The console of the command prompt that started us. Its prompt has
    // come back already, as for every program with windows; the answer
    // follows it.
    // A second answer of the same run finds it attached already.
    if (AttachConsole(ATTACH_PARENT_PROCESS) != 0 || GetLastError() == ERROR_ACCESS_DENIED) {
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            const bool written = writeTo(console, text);
            CloseHandle(console);
            return written;
        }
    }

    // Started without any console, from a shortcut say.
    const UINT icon = stream == Stream::Output ? MB_ICONINFORMATION : MB_ICONWARNING;
    return MessageBoxW(nullptr, wide(text).c_str(), L"apqr", MB_OK | icon) != 0;
}

}  // namespace apqr::platform
