// What Windows and a person at a command prompt learn of apqr.exe itself:
// the version, manifest and icon in its resources, and its command-line answers,
// which a program with windows must send out through the handles it was
// given. Built and run for Windows only (under Wine here).
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "texts.h"

namespace {

std::wstring apqrExe() {
    std::array<wchar_t, MAX_PATH> self{};
    GetModuleFileNameW(nullptr, self.data(), MAX_PATH);
    return (std::filesystem::path(self.data()).parent_path() / APQR_EXE_FROM_TEST).wstring();
}

// Read back from the file, as Windows reads it: the numbers Explorer
// compares (computed by the build from the version text), the German texts,
// and the manifest that decides code page, DPI awareness and rights.
TEST(ApqrExe, CarriesItsVersionManifestAndIcon) {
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
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_NE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length), 0);
    const std::string text = APQR_VERSION;  // "1.00" is 1.0.0.0, "1.10" is 1.10.0.0
    const auto dot = text.find('.');
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), std::stoul(text.substr(0, dot)));
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), std::stoul(text.substr(dot + 1)));
    EXPECT_EQ(fixed->dwFileVersionLS, 0U);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);

    HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    // RT_MANIFEST 1, the one the loader applies; a toolchain's default
    // manifest in its place would lose every line below.
    HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no application manifest";
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(image, found))),
                               SizeofResource(image, found));
    for (const char* entry :
         {">UTF-8</activeCodePage>", ">PerMonitorV2</dpiAwareness>", "level=\"asInvoker\"",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
        EXPECT_NE(manifest.find(entry), std::string::npos) << entry << " not in\n" << manifest;
    }

    // The icon group that Explorer and Qt's windows show, in every size.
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

// apqr.exe run as a script runs it, from a folder that may hold spaces:
// standard output into a pipe, standard error into a file.
struct Answer {
    int status = -1;
    std::string output;
    std::string error;
};
Answer run(const std::wstring& arguments) {
    const auto errors = std::filesystem::temp_directory_path() / L"apqr_exe_test.err";
    // cmd.exe /c takes off the outermost pair of quotes.
    const std::wstring line =
        L"\"\"" + apqrExe() + L"\" " + arguments + L" 2>\"" + errors.wstring() + L"\"\"";
    std::FILE* pipe = _wpopen(line.c_str(), L"rb");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cmd.exe did not start for apqr.exe";
        return {};
    }
    Answer answer;
    std::array<char, 4096> chunk{};
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        answer.output.append(chunk.data(), got);
    }
    answer.status = _pclose(pipe);
    std::ifstream error(errors, std::ios::binary);
    answer.error.assign(std::istreambuf_iterator<char>(error), std::istreambuf_iterator<char>());
    return answer;
}

TEST(ApqrExe, AnswersTheCommandLineAsTyped) {
    const Answer version = run(L"--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "apqr " APQR_VERSION "\n");
    EXPECT_EQ(version.error, "");
    const Answer help = run(L"--help");  // UTF-8 as it stands: umlauts, „quotes“
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, apqr::texts::usage(apqr::texts::kQtOptionsHelpWindows));
    // Beyond the ANSI code page of a German Windows, too: ö and the Greek delta.
    const Answer refused = run(L"--gr\u00f6\u00dfe \u0394");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "");
    const std::vector<std::string_view> typed{"--größe", "Δ"};
    EXPECT_EQ(refused.error, apqr::readCommandLine(typed, apqr::texts::kQtOptionsHelpWindows).text);
}

}  // namespace
