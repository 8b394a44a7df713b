// apqr.exe started as a user starts it, from a folder of its own, and keys
// pressed at it as a person presses them (SendInput). For the tests that
// read it as a screen reader does.
#pragma once

#include <windows.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace apqr::windows_test {

namespace fs = std::filesystem;

inline fs::path besideTest(const char* relative) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    return fs::path(self).parent_path() / relative;
}

// A key as xdotool names it: "Tab", "Down", "a", "5"; "shift+Tab" holds
// the first while the second is pressed.
inline void press(const std::string& chord) {
    static const std::pair<const char*, WORD> kKeys[] = {
        {"Tab", VK_TAB},     {"space", VK_SPACE},  {"Return", VK_RETURN}, {"Escape", VK_ESCAPE},
        {"Up", VK_UP},       {"Down", VK_DOWN},    {"Left", VK_LEFT},     {"Right", VK_RIGHT},
        {"shift", VK_SHIFT}, {"ctrl", VK_CONTROL},
    };
    const auto code = [](const std::string& name) {
        for (const auto& [key, value] : kKeys) {
            if (name == key) return value;
        }
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name.at(0))));
    };
    const auto send = [](WORD key, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        const bool arrow = key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
        input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (arrow ? KEYEVENTF_EXTENDEDKEY : 0);
        SendInput(1, &input, sizeof input);
    };
    std::vector<WORD> keys;
    std::stringstream parts(chord);
    for (std::string part; std::getline(parts, part, '+');) keys.push_back(code(part));
    for (const WORD key : keys) send(key, false);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) send(*key, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// apqr.exe copied into a folder of its own with the given files beside it
// (name in the folder, path beside the test), started there with its
// window in front; ended and removed with this object.
class RunningApqr {
public:
    explicit RunningApqr(const std::vector<std::pair<std::string, fs::path>>& beside = {})
        : m_folder(fs::temp_directory_path() / ("apqr-" + std::to_string(GetCurrentProcessId()))) {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const fs::path exe = m_folder / "apqr.exe";
        fs::copy_file(besideTest(APQR_EXE_FROM_TEST), exe);
        for (const auto& [name, path] : beside) fs::copy_file(path, m_folder / name);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring line = L"\"" + exe.wstring() + L"\"";
        if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           m_folder.c_str(), &startup, &m_process) == 0) {
            return;
        }
        WaitForInputIdle(m_process.hProcess, 30000);
        for (int tries = 0; tries < 300 && m_window == nullptr; ++tries) {
            EnumWindows(&RunningApqr::takeWindow, reinterpret_cast<LPARAM>(this));
            if (m_window == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (m_window != nullptr) SetForegroundWindow(m_window);
    }
    ~RunningApqr() {
        if (m_process.hProcess != nullptr) {
            TerminateProcess(m_process.hProcess, 0);
            WaitForSingleObject(m_process.hProcess, 10000);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    RunningApqr(const RunningApqr&) = delete;
    RunningApqr& operator=(const RunningApqr&) = delete;

    [[nodiscard]] const fs::path& folder() const { return m_folder; }
    // Its main window; null when it did not show one.
    [[nodiscard]] HWND window() const { return m_window; }
    [[nodiscard]] bool running() const {
        return m_process.hProcess != nullptr &&
               WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
    }

private:
    static BOOL CALLBACK takeWindow(HWND window, LPARAM self) {
        auto* apqr = reinterpret_cast<RunningApqr*>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != apqr->m_process.dwProcessId || !IsWindowVisible(window)) return TRUE;
        apqr->m_window = window;
        return FALSE;
    }

    fs::path m_folder;
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};

}  // namespace apqr::windows_test
