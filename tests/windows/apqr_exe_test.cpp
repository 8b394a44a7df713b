// What Windows and a person at a command prompt learn of apqr.exe itself:
// the version and icon in its resources, and its command-line answers,
// which a program with windows must send out through the handles it was
// given. Built and run for Windows only (under Wine here).
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "texts.h"

namespace {

std::wstring apqrExe() {
    std::array<wchar_t, MAX_PATH> self{};
    GetModuleFileNameW(nullptr, self.data(), MAX_PATH);
    return (std::filesystem::path(self.data()).parent_path() / APQR_EXE_FROM_TEST).wstring();
}

TEST(ApqrExe, CarriesItsVersionInGermanAndItsIcon) {
    const std::wstring exe = apqrExe();
    DWORD ignored = 0;
    std::vector<char> info(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
    ASSERT_FALSE(info.empty()) << "no version resource";
    ASSERT_NE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()), 0);
    const auto query = [&info](const std::wstring& key) -> std::wstring {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring path = L"\\StringFileInfo\\040704B0\\" + key;  // German, Unicode
        if (VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ==
            0) {
            return L"(missing)";
        }
        return {value, length > 0 ? length - 1 : 0};
    };
    const std::wstring version = std::filesystem::path(APQR_VERSION).wstring();
    EXPECT_EQ(query(L"FileVersion"), version);
    EXPECT_EQ(query(L"ProductVersion"), version);
    EXPECT_EQ(query(L"ProductName"), L"apqr");
    EXPECT_NE(query(L"FileDescription"), L"(missing)");
    DWORD* translation = nullptr;
    UINT length = 0;
    ASSERT_NE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length),
              0);
    EXPECT_EQ(*translation, static_cast<DWORD>(MAKELONG(0x0407, 1200)));

    // The icon group that Explorer and Qt's windows show, in every size.
    HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    HRSRC group = FindResourceW(image, L"IDI_ICON1", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr) << "no icon IDI_ICON1";
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(image, group)));
    std::vector<int> sizes;  // a 6-byte header, then 14 bytes an image, 0 meaning 256
    for (int i = 0; i < directory[4]; ++i) {
        const int width = directory[6 + 14 * i];
        sizes.push_back(width == 0 ? 256 : width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
    FreeLibrary(image);
}

// apqr.exe run as a script runs it: output and errors into pipes.
struct Answer {
    DWORD status = ~DWORD{0};
    std::string output, error;
};
Answer run(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    std::array<HANDLE, 2> out{}, err{};
    CreatePipe(&out[0], &out[1], &inherited, 0);
    CreatePipe(&err[0], &err[1], &inherited, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out[1];
    start.hStdError = err[1];
    std::wstring line = L"\"" + apqrExe() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &process) != 0;
    CloseHandle(out[1]);
    CloseHandle(err[1]);
    Answer answer;
    for (auto [pipe, text] : {std::pair{out[0], &answer.output}, {err[0], &answer.error}}) {
        std::array<char, 4096> chunk{};
        DWORD got = 0;
        while (ReadFile(pipe, chunk.data(), chunk.size(), &got, nullptr) != 0 && got > 0) {
            text->append(chunk.data(), got);
        }
        CloseHandle(pipe);
    }
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &answer.status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    return answer;
}

TEST(ApqrExe, AnswersTheCommandLineWithoutAConsoleOfItsOwn) {
    const Answer version = run(L"--version");
    EXPECT_EQ(version.status, 0U);
    EXPECT_EQ(version.output, "apqr " APQR_VERSION "\n");
    const Answer help = run(L"--help");  // UTF-8 as it stands: umlauts, „quotes“
    EXPECT_EQ(help.status, 0U);
    EXPECT_EQ(help.output, apqr::texts::kUsage);
    const Answer refused = run(L"--farbe");
    EXPECT_EQ(refused.status, 2U);
    EXPECT_EQ(refused.output, "");
    EXPECT_NE(refused.error.find(apqr::texts::unknownOption("--farbe")), std::string::npos);
}

}  // namespace
