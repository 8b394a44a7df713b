// What a Windows screen reader gets from apqr.exe through UI Automation.
// apqr.exe runs from a folder of its own with the recorder
// (uia_recorder.cpp) beside it as uiautomationcore.dll; the test presses
// keys as a person does and compares what Qt raised and what its providers
// answer with what NVDA or Narrator must get: the German names, the board
// as a table, one focus event per move, each result as one notification.
// Built for Windows with Qt 6.8 or later and run under Wine.
#include <gtest/gtest.h>
#include <uiautomation.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "running_apqr.h"

namespace {

using apqr::windows_test::besideTest;
namespace fs = std::filesystem;
using apqr::windows_test::RunningApqr;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

// apqr.exe with the recorder beside it, asked for its root element as a
// screen reader asks, which makes Qt hand the recorder its providers.
class RecordedApqr {
public:
    RecordedApqr() {
        fs::remove(m_log);
        SetEnvironmentVariableW(L"APQR_UIA_LOG", m_log.c_str());
        // Wine takes its own DLL of that name unless told otherwise.
        std::wstring overrides(4096, L'\0');
        overrides.resize(GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides.data(), 4096));
        SetEnvironmentVariableW(
            L"WINEDLLOVERRIDES",
            (overrides + (overrides.empty() ? L"" : L";") + L"uiautomationcore=n").c_str());
        m_apqr.emplace(std::vector<std::pair<std::string, fs::path>>{
            {"uiautomationcore.dll", besideTest(APQR_RECORDER_FROM_TEST)}});
        if (m_apqr->window() == nullptr) return;
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(m_apqr->window(), WM_GETOBJECT, 0, static_cast<LPARAM>(UiaRootObjectId),
                            SMTO_ABORTIFHUNG, 20000, &ignored);
        m_recorder = FindWindowExW(HWND_MESSAGE, nullptr, L"ApqrUiaRecorder", nullptr);
        settle(0);
    }

    ~RecordedApqr() {
        m_apqr.reset();
        std::error_code ignored;
        fs::remove(m_log, ignored);
    }
    RecordedApqr(const RecordedApqr&) = delete;
    RecordedApqr& operator=(const RecordedApqr&) = delete;

    [[nodiscard]] bool recording() const { return m_recorder != nullptr; }
    [[nodiscard]] bool running() const { return m_apqr->running(); }

    // What the keys made Qt raise, once apqr has done with them: the
    // expected number of notifications are in and nothing came for a while.
    Lines press(const Lines& keys, int notifications) {
        for (const std::string& chord : keys) apqr::windows_test::press(chord);
        return settle(notifications);
    }

    // The recorder's answer to a request, made on apqr's GUI thread.
    Lines ask(const std::string& request) {
        COPYDATASTRUCT data{0, static_cast<DWORD>(request.size()),
                            const_cast<char*>(request.data())};
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(m_recorder, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                            SMTO_ABORTIFHUNG, 20000, &ignored);
        return newLines();
    }

private:
    Lines settle(int notifications) {
        Lines lines;
        auto quietSince = std::chrono::steady_clock::now();
        const auto limit = quietSince + 60s;
        for (;;) {
            const Lines more = newLines();
            lines.insert(lines.end(), more.begin(), more.end());
            const auto now = std::chrono::steady_clock::now();
            if (!more.empty()) quietSince = now;
            const auto told = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
                return line.starts_with("notification\t");
            });
            if ((told >= notifications && now - quietSince > 700ms) || now > limit) return lines;
            std::this_thread::sleep_for(50ms);
        }
    }

    Lines newLines() {
        std::ifstream log(m_log, std::ios::binary);
        log.seekg(static_cast<std::streamoff>(m_read));
        Lines lines;
        for (std::string line; std::getline(log, line) && !log.eof();) {
            m_read += line.size() + 1;
            lines.push_back(line);
        }
        return lines;
    }

    // Outside apqr's folder, which goes with it.
    fs::path m_log =
        fs::temp_directory_path() / ("apqr-uia-" + std::to_string(GetCurrentProcessId()) + ".log");
    std::optional<RunningApqr> m_apqr;
    size_t m_read = 0;
    HWND m_recorder = nullptr;
};

Lines only(const Lines& lines, const std::string& kind) {
    Lines kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept),
                 [&kind](const std::string& line) { return line.starts_with(kind + "\t"); });
    return kept;
}

std::string shown(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n    " + line;
    return text;
}

// One row: the keys, the focus events they must raise in order ("*": not
// looked at), the one result they must announce, and what the recorder must
// then answer, line by line, to each request.
struct Step {
    Lines keys;
    Lines focus;
    std::string announced;
    std::vector<std::pair<std::string, Lines>> asked;
};

// A control as the tree lists it: depth, type, name, description and the
// identifier Qt makes of the object names on its way up.
std::string control(int depth, const char* type, const char* name, const char* description,
                    const std::string& path) {
    return "tree\t" + std::to_string(depth) + "\t" + type + "\t" + name + "\t" + description +
           "\tQApplication.Form1" + path;
}

// The board's place (row, column) of m's board as GetItem gives it: the
// cell named by its residue, described as Orca hears it, its typed text or
// difference as its value, and its row and column headers.
std::string place(int row, int column, const std::string& name, const std::string& description,
                  const std::string& value = "") {
    const std::string at = std::to_string(row) + " " + std::to_string(column);
    return "item " + at + "\tDataItem\t" + name + "\t" + description + "\tpicTafel." +
           std::to_string(25 * row + column) + "\t" + value + "\t" + std::to_string(row) + "," +
           std::to_string(column) + "\t" + std::to_string(25 * row) + "\t" +
           std::to_string(column) + "\tin the board";
}

Lines times(int count, const std::string& key) {
    return Lines(static_cast<size_t>(count), key);
}

Lines operator+(Lines keys, const Lines& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// One focus event on each cell from `first` to `last`.
Lines cellsFocused(int first, int last) {
    Lines focus;
    for (int cell = first; cell <= last; ++cell)
        focus.push_back("focus\tDataItem\t" + std::to_string(cell));
    return focus;
}

std::string numbers(int first, int last, int step) {
    std::string joined;
    for (int n = first; n <= last; n += step) joined += (n > first ? "," : "") + std::to_string(n);
    return joined;
}

const std::string kBoard = ".piccontainer.piccontainer.interior";
const Lines kAnyFocus{"*"};

// The conversation of the Orca test, m = 51, in NVDA's terms. The box for
// m starts focused.
const std::vector<Step> kSteps = {
    {{},
     {},
     "",
     {{"tree",
       {control(0, "Window", "Arithmetische Progressionen in den quadratischen Resten modulo m", "",
                ""),
        control(1, "Text", "m =", "", ".Label3"),
        control(1, "Edit", "Modul m", "Modul hier einstellen oder eintragen", ".Text2"),
        control(1, "ScrollBar", "Modul", "", ".VScroll1"),
        control(1, "Edit", "Differenz d", "konstante Differenz der arithm. Progression", ".Text5"),
        control(1, "ScrollBar", "Differenz", "", ".VScroll2"),
        control(1, "Button", "prüfen", "arithmetische Progression mit nebenstehendem d suchen",
                ".Command5"),
        control(1, "Edit", "Primfaktorzerlegung", "", ".Text3"),
        control(1, "Button", "QR", "Quadratische Reste gelb markieren", ".Command3"),
        control(1, "Button", "arithm. Progression suchen",
                "sucht arithm. Progression mit minimalem d", ".Command2"),
        control(1, "Button", "nächster Modul mit nur trivialer Progr.", "", ".Command1"),
        control(1, "Button", "anhalten", "anhalten", ".Command4"),
        control(3, "Table", "Tafel der Reste", "", kBoard + ".picTafel"),
        control(3, "ScrollBar", "Tafel blättern", "", kBoard + ".VScroll3")}}}},
    {{"ctrl+a", "5", "1", "Tab"}, {"focus\tButton\tQR"}, "", {}},
    {{"space"},
     {},
     "Tafel für m = 51 (3 mal 17): 18 quadratische Reste.",
     {{"grid", {"grid\t3\t25\t" + numbers(0, 50, 25) + "\t" + numbers(0, 24, 1)}},
      // The first, a middle and the short last row, and a place after it.
      {"item 0 0", {place(0, 0, "0", "quadratischer Rest")}},
      {"item 1 9", {place(1, 9, "34", "quadratischer Rest")}},
      {"item 2 0", {place(2, 0, "50", "kein quadratischer Rest")}},
      {"item 2 1", {place(2, 1, "", "")}}}},
    {times(6, "Tab"),
     {"focus\tScrollBar\tModul", "focus\tButton\tnächster Modul mit nur trivialer Progr.",
      "focus\tEdit\tPrimfaktorzerlegung", "focus\tEdit\tDifferenz d", "focus\tScrollBar\tDifferenz",
      "focus\tButton\tarithm. Progression suchen"},
     "",
     {}},
    {{"space"}, {}, "Progression mit d = 9 ab 16: 16, 25, 34, 43.", {}},
    {{"Tab"}, {"focus\tButton\tanhalten"}, "", {}},
    // Entering the board is one focus event, on its current cell.
    {{"Tab"}, cellsFocused(0, 0), "", {}},
    {{"Down"}, cellsFocused(25, 25), "", {}},
    {times(9, "Right"),
     cellsFocused(26, 34),
     "",
     {{"item 1 9", {place(1, 9, "34", "Rest 34, Glied einer Progression", "9")}}}},
    // A cell's typed text is its value.
    {{"Right", "x", "y", "Return"},
     kAnyFocus,
     "",
     {{"item 1 10", {place(1, 10, "35", "Rest 35, kein quadratischer Rest", "xy")}},
      {"keep", {"kept\t75"}}}},
    // Back to d, 9, and on to "prüfen", which builds the board anew.
    {times(4, "shift+Tab") + Lines{"ctrl+a", "9"} + times(6, "Tab"), kAnyFocus, "", {}},
    {{"space"}, {}, "d = 9: 2 Progressionen markiert.", {}},
    // On to m, 3 this time: a smaller board, where the kept cells are gone
    // and no progression is found.
    {{"Tab", "ctrl+a", "3", "Tab", "space"},
     kAnyFocus,
     "Tafel für m = 3 (Primzahl): 2 quadratische Reste.",
     {{"survive", {"survive\t136\t"}}}},
    {times(6, "Tab") + Lines{"space"}, kAnyFocus, "Keine Progression gefunden.", {}},
    {times(4, "shift+Tab") + Lines{"space"},
     kAnyFocus,
     "Suchlauf beendet: m = 3 hat nur triviale Progressionen.",
     {}},
};

TEST(ApqrUia, AKeyboardUsersSessionAsAWindowsScreenReaderGetsIt) {
    RecordedApqr apqr;
    ASSERT_TRUE(apqr.recording()) << "apqr.exe did not hand the recorder its root element";
    for (const Step& step : kSteps) {
        std::string keys;
        for (const auto& key : step.keys) keys += key + " ";
        SCOPED_TRACE("keys: " + keys);
        const Lines raised = apqr.press(step.keys, step.announced.empty() ? 0 : 1);
        ASSERT_TRUE(apqr.running()) << "apqr.exe ended";
        if (step.focus != Lines{"*"}) {
            EXPECT_EQ(only(raised, "focus"), step.focus) << shown(raised);
        }
        const Lines told = step.announced.empty()
                               ? Lines{}
                               : Lines{"notification\t" + step.announced + "\tleads to the window"};
        EXPECT_EQ(only(raised, "notification"), told) << shown(raised);
        for (const auto& [request, expected] : step.asked) {
            const Lines answer = apqr.ask(request);
            ASSERT_TRUE(apqr.running()) << "apqr.exe ended on " << request;
            for (const auto& line : expected) {
                EXPECT_TRUE(std::ranges::find(answer, line) != answer.end())
                    << request << " did not answer\n    " << line << "\nbut" << shown(answer);
            }
        }
    }
}

}  // namespace
