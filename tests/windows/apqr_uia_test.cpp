// What a Windows screen reader gets from apqr.exe through UI Automation,
// from both ends. Inside apqr's process the recorder (uia_recorder.cpp),
// beside apqr.exe as uiautomationcore.dll, sees every provider Qt hands out
// and every event it raises; from a process of its own a client sees what
// crosses over through the system's uiautomationcore. Both follow the keys
// of the reader conversation (tests/data/conversation.txt) as a person
// presses them, and compare with what NVDA or Narrator must get: the German
// names of the layout table, the board as a table, one focus event per
// move, each result as one notification.
// Built for Windows with Qt 6.8 or later and run under Wine.
#include <gtest/gtest.h>
#include <uiautomation.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../data/conversation.h"
#include "window/layout_table.h"

namespace {

namespace fs = std::filesystem;
using apqr::conversation::Step;
using apqr::ui::ControlKind;
using apqr::ui::ControlRow;
using Microsoft::WRL::ComPtr;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

fs::path besideTest(const char* relative) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    return fs::path(self).parent_path() / relative;
}

// A key as xdotool names it: "Tab", "Down", "a", "5"; "shift+Tab" holds
// the first while the second is pressed.
void pressKey(const std::string& chord) {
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
    std::this_thread::sleep_for(20ms);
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
            if (m_window == nullptr) std::this_thread::sleep_for(100ms);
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

// An environment variable of this process, set for as long as this object
// lives and then as it was: apqr.exe started meanwhile inherits it, what
// runs after does not.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value)
        : m_name(name), m_before(current(name)) {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(m_name, m_before ? m_before->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    // None where it is not set.
    static std::optional<std::wstring> current(const wchar_t* name) {
        const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
        if (size == 0) return std::nullopt;
        std::wstring value(size, L'\0');
        value.resize(GetEnvironmentVariableW(name, value.data(), size));
        return value;
    }

private:
    const wchar_t* m_name;
    std::optional<std::wstring> m_before;
};

// Wine takes its own DLL of that name unless told otherwise.
std::wstring withRecorder(const std::optional<std::wstring>& overrides) {
    return (overrides && !overrides->empty() ? *overrides + L";" : L"") + L"uiautomationcore=n";
}

// apqr.exe with the recorder beside it, asked for its root element as a
// screen reader asks, which makes Qt hand the recorder its providers.
class RecordedApqr {
public:
    RecordedApqr() {
        fs::remove(m_log);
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
        for (const std::string& chord : keys) pressKey(chord);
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
    const ScopedVariable m_logVariable{L"APQR_UIA_LOG", m_log.wstring()};
    const ScopedVariable m_overrides{L"WINEDLLOVERRIDES",
                                     withRecorder(ScopedVariable::current(L"WINEDLLOVERRIDES"))};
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

// The conversation (tests/data/conversation.txt), read once.
const std::vector<Step>& session() {
    static const std::vector<Step> steps =
        apqr::conversation::readConversation(besideTest(APQR_CONVERSATION_FROM_TEST));
    return steps;
}

// The control type a reader meets each kind of control as; the other kinds
// it does not meet by their row of the layout table.
const std::map<ControlKind, std::string> kTypes{{ControlKind::Label, "Text"},
                                                {ControlKind::TextBox, "Edit"},
                                                {ControlKind::ScrollBar, "ScrollBar"},
                                                {ControlKind::Button, "Button"},
                                                {ControlKind::GraphicalButton, "Button"},
                                                {ControlKind::Board, "Table"}};

std::string typeAndName(const ControlRow& row) {
    return kTypes.at(row.kind) + "\t" + std::string(apqr::ui::spokenName(row));
}

std::string windowSeen() {
    return "Window\t" + std::string(apqr::ui::form1Layout().caption);
}

// What a focus line of the conversation names, as type and name: a control,
// "cell N", or "editor A N", a box that edits cell N.
std::string typeAndName(const std::string& object) {
    if (object.starts_with("cell ")) return "DataItem\t" + object.substr(5);
    if (object.starts_with("editor ")) return "Edit\t" + object.substr(object.rfind(' ') + 1);
    return typeAndName(apqr::ui::layoutOf(object));
}

// The focus events and notifications a step must raise, in order.
Lines raisedBy(const Step& step) {
    Lines raised;
    for (const auto& fact : step.facts) {
        for (const auto& field : fact.fields) {
            if (fact.kind == "focus") raised.push_back("focus\t" + typeAndName(field));
            if (fact.kind == "announce") {
                raised.push_back("notification\t" + field + "\tleads to the window");
            }
        }
    }
    return raised;
}

// Each control as the recorder lists it: its depth in the tree, type, name,
// description and the path of object names Qt makes its identifier of; the
// board and its bar are made in the pane's interior.
Lines listedControls() {
    Lines lines{"tree\t0\t" + windowSeen() + "\t\tQApplication.Form1"};
    for (const ControlRow& row : apqr::ui::layoutTable()) {
        if (!kTypes.contains(row.kind)) continue;
        const bool inPane = row.name == "picTafel" || row.name == "VScroll3";
        lines.push_back("tree\t" + std::string(inPane ? "3" : "1") + "\t" + typeAndName(row) +
                        "\t" + std::string(row.toolTip) + "\tQApplication.Form1" +
                        (inPane ? ".piccontainer.piccontainer.interior." : ".") +
                        std::string(row.name));
    }
    return lines;
}

// The request for place n of the board and its answer as GetItem gives it:
// named by its residue (a place after the last one has no name), described
// as Orca hears it, its typed text or difference as its value, its row and
// column headers.
std::pair<std::string, std::string> item(int n, const std::string& name,
                                         const std::string& description, const std::string& value) {
    const std::string row = std::to_string(n / 25);
    const std::string column = std::to_string(n % 25);
    const std::string request = "item " + row + " " + column;
    return {request, request + "\tDataItem\t" + name + "\t" + description + "\tpicTafel." +
                         std::to_string(n) + "\t" + value + "\t" + row + "," + column + "\t" +
                         std::to_string(n / 25 * 25) + "\t" + column + "\tin the board"};
}

// The requests a step puts to the recorder, each with the line it must
// answer among others.
std::vector<std::pair<std::string, std::string>> requestsOf(const Step& step) {
    std::vector<std::pair<std::string, std::string>> requests;
    for (const auto& fact : step.facts) {
        const int n = std::atoi(fact.field(0).c_str());
        if (fact.kind == "table") {  // with its row headers 0, 25, … and column headers 0, 1, …
            std::string rows;
            std::string columns;
            for (int row = 0; row < n; ++row)
                rows += (row > 0 ? "," : "") + std::to_string(25 * row);
            for (int column = 0; column < std::atoi(fact.field(1).c_str()); ++column)
                columns += (column > 0 ? "," : "") + std::to_string(column);
            requests.emplace_back("grid", "grid\t" + fact.field(0) + "\t" + fact.field(1) + "\t" +
                                              rows + "\t" + columns);
        } else if (fact.kind == "cell" || fact.kind == "place") {
            const bool cell = fact.kind == "cell";
            requests.push_back(item(n, cell ? fact.field(0) : "", fact.field(1), fact.field(2)));
        } else if (fact.kind == "uia") {
            std::string answer = fact.field(1);
            for (std::size_t i = 2; i < fact.fields.size(); ++i) answer += "\t" + fact.fields[i];
            requests.emplace_back(fact.field(0), answer);
        }
    }
    return requests;
}

// The reader conversation in NVDA's terms, with the recorder's questions
// between its steps; the controls as the layout table gives them.
TEST(ApqrUia, AKeyboardUsersSessionAsAWindowsScreenReaderGetsIt) {
    RecordedApqr apqr;
    ASSERT_TRUE(apqr.recording()) << "apqr.exe did not hand the recorder its root element";
    const Lines tree = apqr.ask("tree");
    for (const auto& line : listedControls()) {
        EXPECT_TRUE(std::ranges::find(tree, line) != tree.end())
            << "the tree lacks\n    " << line << "\nin" << shown(tree);
    }
    for (const Step& step : session()) {
        SCOPED_TRACE("keys:" + shown(step.keys));
        const Lines expected = raisedBy(step);
        const auto notifications = static_cast<int>(only(expected, "notification").size());
        const Lines raised = apqr.press(step.keys, notifications);
        ASSERT_TRUE(apqr.running()) << "apqr.exe ended";
        EXPECT_EQ(only(raised, "focus"), only(expected, "focus")) << shown(raised);
        EXPECT_EQ(only(raised, "notification"), only(expected, "notification")) << shown(raised);
        for (const auto& [request, line] : requestsOf(step)) {
            const Lines answer = apqr.ask(request);
            ASSERT_TRUE(apqr.running()) << "apqr.exe ended on " << request;
            EXPECT_TRUE(std::ranges::find(answer, line) != answer.end())
                << request << " did not answer\n    " << line << "\nbut" << shown(answer);
        }
    }
}

// From here on a screen reader in a process of its own: Windows' (or
// Wine's) uiautomationcore between it and apqr, apqr without the recorder.

std::string utf8(BSTR text) {
    const int wide = static_cast<int>(SysStringLen(text));
    std::string bytes(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0,
                                                              nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide, bytes.data(), static_cast<int>(bytes.size()),
                        nullptr, nullptr);
    return bytes;
}

// An element as the client reads it: "type<TAB>name" as the recorder
// writes them, its place, and the index of its parent in the walk.
struct Element {
    std::string seen;
    RECT box{};
    int parent = -1;
};

Element describe(IUIAutomationElement* element, int parent) {
    static const std::pair<CONTROLTYPEID, const char*> kTypes[] = {
        {UIA_WindowControlTypeId, "Window"},       {UIA_EditControlTypeId, "Edit"},
        {UIA_ScrollBarControlTypeId, "ScrollBar"}, {UIA_ButtonControlTypeId, "Button"},
        {UIA_TableControlTypeId, "Table"},         {UIA_DataItemControlTypeId, "DataItem"},
        {UIA_TextControlTypeId, "Text"},           {UIA_GroupControlTypeId, "Group"},
    };
    CONTROLTYPEID type = 0;
    BSTR name = nullptr;
    Element described{.seen = "", .parent = parent};
    element->get_CurrentControlType(&type);
    element->get_CurrentBoundingRectangle(&described.box);
    element->get_CurrentName(&name);
    std::string typeName = std::to_string(type);
    for (const auto& [id, known] : kTypes) {
        if (id == type) typeName = known;
    }
    described.seen = typeName + "\t" + utf8(name);
    SysFreeString(name);
    return described;
}

// Depth first, as a reader reads the window; bounded, so that a walk going
// round in circles ends.
void walk(IUIAutomationTreeWalker* walker, IUIAutomationElement* element, int parent,
          std::vector<Element>& found) {
    if (found.size() >= 1000) return;
    found.push_back(describe(element, parent));
    const int self = static_cast<int>(found.size()) - 1;
    ComPtr<IUIAutomationElement> child;
    walker->GetFirstChildElement(element, &child);
    while (child != nullptr) {
        walk(walker, child.Get(), self, found);
        ComPtr<IUIAutomationElement> next;
        walker->GetNextSiblingElement(child.Get(), &next);
        child = next;
    }
}

// The focus events as they come in, on a thread of UI Automation's.
class FocusEvents final : public IUIAutomationFocusChangedEventHandler {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != __uuidof(IUIAutomationFocusChangedEventHandler)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IUIAutomationFocusChangedEventHandler*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
        const std::string seen = "focus\t" + describe(sender, -1).seen;
        {
            const std::lock_guard lock(m_mutex);
            m_seen.push_back(seen);
        }
        m_arrived.notify_all();
        return S_OK;
    }

    // What the keys raised: the events until `expected` of them are in (5 s
    // at most), and any more that follow within a moment.
    Lines after(const Lines& keys, size_t expected) {
        std::unique_lock lock(m_mutex);
        const size_t before = m_seen.size();
        lock.unlock();
        for (const std::string& chord : keys) pressKey(chord);
        lock.lock();
        m_arrived.wait_for(lock, 5s, [&] { return m_seen.size() >= before + expected; });
        for (size_t count = m_seen.size();
             m_arrived.wait_for(lock, 700ms, [&] { return m_seen.size() > count; });) {
            count = m_seen.size();
        }
        return {m_seen.begin() + static_cast<std::ptrdiff_t>(before), m_seen.end()};
    }

private:
    std::atomic<ULONG> m_references = 1;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    Lines m_seen;
};

struct ComApartment {
    ComApartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

bool inside(const RECT& box, const RECT& window) {
    return box.left < box.right && box.top < box.bottom && box.left >= window.left &&
           box.right <= window.right && box.top >= window.top && box.bottom <= window.bottom;
}

// Wine 8's client deadlocks navigating below a Qt window; Windows has no
// such export and runs the test.
bool oldWine() {
    const auto proc = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version");
    if (proc == nullptr) return false;
    const auto version = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(proc));
    return std::atoi(version()) < 10;
}

TEST(ApqrUia, AScreenReaderInAnotherProcessWalksApqrAndFollowsTheFocus) {
    if (oldWine()) GTEST_SKIP() << "Wine before 10 deadlocks a client below a Qt window";
    const ComApartment apartment;
    RunningApqr apqr;
    ASSERT_NE(apqr.window(), nullptr) << "apqr.exe showed no window";
    // It opens at its small design size, showing only the upper left of its
    // controls; a user enlarges it to see them all.
    ShowWindowAsync(apqr.window(), SW_MAXIMIZE);
    for (int tries = 0; tries < 50 && IsZoomed(apqr.window()) == FALSE; ++tries) {
        std::this_thread::sleep_for(100ms);
    }
    ComPtr<IUIAutomation> automation;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_PPV_ARGS(&automation))));
    ComPtr<IUIAutomationElement> root;
    ASSERT_TRUE(SUCCEEDED(automation->ElementFromHandle(apqr.window(), &root)));
    // Wine 10 has no ready-made views; the true condition gives the raw one.
    ComPtr<IUIAutomationCondition> everything;
    ComPtr<IUIAutomationTreeWalker> walker;
    ASSERT_TRUE(SUCCEEDED(automation->CreateTrueCondition(&everything)));
    ASSERT_TRUE(SUCCEEDED(automation->CreateTreeWalker(everything.Get(), &walker)));

    // Every control by type and name, and where it is; the board's cells in
    // order, named by their residue.
    std::vector<Element> found;
    walk(walker.Get(), root.Get(), -1, found);
    std::string tree;
    for (const Element& element : found) tree += "\n    " + element.seen;
    const RECT window = found.front().box;
    Lines wrong;
    if (found.front().seen != windowSeen()) wrong.push_back(found.front().seen);
    for (const ControlRow& row : apqr::ui::layoutTable()) {
        if (!kTypes.contains(row.kind)) continue;
        const auto element = std::ranges::find(found, typeAndName(row), &Element::seen);
        if (element == found.end() || !inside(element->box, window)) {
            wrong.push_back(typeAndName(row));
        }
    }
    const auto board = std::ranges::find(found, typeAndName("picTafel"), &Element::seen);
    int cells = 0;
    for (const Element& element : found) {
        if (element.parent != board - found.begin() || !element.seen.starts_with("DataItem\t")) {
            continue;
        }
        if (element.seen != "DataItem\t" + std::to_string(cells) || !inside(element.box, window)) {
            wrong.push_back(element.seen);
        }
        ++cells;
    }
    if (cells == 0) wrong.push_back("no cells");
    EXPECT_EQ(wrong, Lines{}) << "missing, misnamed or outside the window, in" << tree;

    auto* events = new FocusEvents;
    ComPtr<IUIAutomationFocusChangedEventHandler> handler;
    handler.Attach(events);
    ASSERT_TRUE(SUCCEEDED(automation->AddFocusChangedEventHandler(nullptr, handler.Get())));
    const std::unique_ptr<IUIAutomation, void (*)(IUIAutomation*)> listening(
        automation.Get(), [](IUIAutomation* client) { client->RemoveAllEventHandlers(); });
    for (const Step& step : session()) {
        const Lines expected = only(raisedBy(step), "focus");
        EXPECT_EQ(events->after(step.keys, expected.size()), expected)
            << "after" << shown(step.keys);
        ASSERT_TRUE(apqr.running()) << "apqr.exe ended after" << shown(step.keys);
    }
}

}  // namespace
