// What Windows and a person at a command prompt learn of apqr.exe itself:
// the version and icon in its resources, and its command-line answers,
// which a program with windows must send out through the handles it was
// given. Built and run for Windows only (under Wine here).
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdio>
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

// apqr.exe run as a script runs it, its output (and errors) into a pipe.
struct Answer {
    int status;
    std::string output;
};
Answer run(const std::string& arguments) {
    const std::string line = std::filesystem::path(apqrExe()).string() + ' ' + arguments;
    std::FILE* pipe = _popen(line.c_str(), "rb");
    std::string output;
    std::array<char, 4096> chunk{};
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        output.append(chunk.data(), got);
    }
    return {_pclose(pipe), output};
}

TEST(ApqrExe, AnswersTheCommandLineWithoutAConsoleOfItsOwn) {
    const Answer version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "apqr " APQR_VERSION "\n");
    const Answer help = run("--help");  // UTF-8 as it stands: umlauts, „quotes“
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, apqr::texts::kUsage);
    const Answer refused = run("--farbe 2>&1");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find(apqr::texts::unknownOption("--farbe")), std::string::npos);
}

}  // namespace
