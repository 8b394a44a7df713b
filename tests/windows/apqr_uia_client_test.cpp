// apqr.exe as a screen reader in a process of its own reads it through the
// system's UI Automation (Windows', or Wine's, uiautomationcore): the tree
// it walks, with the German names, control types and places, and the focus
// events a keyboard user's keys raise. apqr_uia_test looks at the same from
// inside apqr's process; this is what crosses the process boundary.
// Built for Windows with Qt 6.8 or later and run under Wine 10.
#include <gtest/gtest.h>
#include <uiautomation.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "running_apqr.h"

namespace {

using apqr::windows_test::RunningApqr;
using Microsoft::WRL::ComPtr;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

std::string utf8(BSTR text) {
    const int wide = static_cast<int>(SysStringLen(text));
    std::string bytes(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0,
                                                              nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide, bytes.data(), static_cast<int>(bytes.size()),
                        nullptr, nullptr);
    return bytes;
}

std::string typeName(CONTROLTYPEID type) {
    static const std::pair<CONTROLTYPEID, const char*> kTypes[] = {
        {UIA_WindowControlTypeId, "Window"},       {UIA_EditControlTypeId, "Edit"},
        {UIA_ScrollBarControlTypeId, "ScrollBar"}, {UIA_ButtonControlTypeId, "Button"},
        {UIA_TableControlTypeId, "Table"},         {UIA_DataItemControlTypeId, "DataItem"},
        {UIA_TextControlTypeId, "Text"},           {UIA_GroupControlTypeId, "Group"},
    };
    for (const auto& [id, name] : kTypes) {
        if (id == type) return name;
    }
    return std::to_string(type);
}

// An element as the walk found it: "type<TAB>name", its place, its parent.
struct Element {
    std::string seen;
    RECT box{};
    int parent = -1;
};

Element describe(IUIAutomationElement* element, int parent) {
    CONTROLTYPEID type = 0;
    BSTR name = nullptr;
    Element described{.seen = "", .parent = parent};
    element->get_CurrentControlType(&type);
    element->get_CurrentBoundingRectangle(&described.box);
    element->get_CurrentName(&name);
    described.seen = typeName(type) + "\t" + utf8(name);
    SysFreeString(name);
    return described;
}

// Depth first, as a reader reads the window; a bounded number of elements,
// so that a walk going round in circles ends.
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
        const std::string seen = describe(sender, -1).seen;
        {
            const std::lock_guard lock(m_mutex);
            m_seen.push_back(seen);
        }
        m_arrived.notify_all();
        return S_OK;
    }

    // What the key raised: the events until `expected` of them are in (5 s
    // at most), and any more that follow within a moment.
    Lines after(const std::string& key, size_t expected) {
        std::unique_lock lock(m_mutex);
        const size_t before = m_seen.size();
        lock.unlock();
        apqr::windows_test::press(key);
        lock.lock();
        m_arrived.wait_for(lock, 5s, [&] { return m_seen.size() >= before + expected; });
        for (size_t count = m_seen.size();
             m_arrived.wait_for(lock, 400ms, [&] { return m_seen.size() > count; });) {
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

// The window opens at its small design size, showing only the upper left of
// its controls; a user enlarges it to see them all.
void maximize(HWND window) {
    ShowWindowAsync(window, SW_MAXIMIZE);
    for (int tries = 0; tries < 50 && IsZoomed(window) == FALSE; ++tries) {
        std::this_thread::sleep_for(100ms);
    }
}

const std::string kWindow = "Arithmetische Progressionen in den quadratischen Resten modulo m";

const Lines kControls = {
    "Edit\tModul m",
    "Edit\tDifferenz d",
    "Edit\tPrimfaktorzerlegung",
    "ScrollBar\tModul",
    "ScrollBar\tDifferenz",
    "ScrollBar\tTafel blättern",
    "Button\tprüfen",
    "Button\tQR",
    "Button\tarithm. Progression suchen",
    "Button\tnächster Modul mit nur trivialer Progr.",
    "Button\tanhalten",
    "Table\tTafel der Reste",
};

// From the box for m, which starts focused: m = 51 and its board, then the
// Tab order round to the board and a step down and right in it. A key
// moves the focus once or not at all ("").
const std::pair<const char*, const char*> kKeys[] = {
    {"ctrl+a", ""},
    {"5", ""},
    {"1", ""},
    {"Tab", "Button\tQR"},
    {"space", ""},
    {"Tab", "ScrollBar\tModul"},
    {"Tab", "Button\tnächster Modul mit nur trivialer Progr."},
    {"Tab", "Edit\tPrimfaktorzerlegung"},
    {"Tab", "Edit\tDifferenz d"},
    {"Tab", "ScrollBar\tDifferenz"},
    {"Tab", "Button\tarithm. Progression suchen"},
    {"Tab", "Button\tanhalten"},
    // Entering the board is one focus event, on its current cell.
    {"Tab", "DataItem\t0"},
    {"Down", "DataItem\t25"},
    {"Right", "DataItem\t26"},
};

// Wine 8's client deadlocks navigating below a Qt window; Windows has no
// such export and runs the test.
bool oldWine() {
    const auto proc = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version");
    if (proc == nullptr) return false;
    const auto version = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(proc));
    return std::atoi(version()) < 10;
}

TEST(ApqrUiaClient, AScreenReaderInAnotherProcessWalksApqrAndFollowsTheFocus) {
    if (oldWine()) GTEST_SKIP() << "Wine before 10 deadlocks a client below a Qt window";
    const ComApartment apartment;
    RunningApqr apqr;
    ASSERT_NE(apqr.window(), nullptr) << "apqr.exe showed no window";
    maximize(apqr.window());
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

    std::vector<Element> found;
    walk(walker.Get(), root.Get(), -1, found);
    std::string tree;
    for (const Element& element : found) tree += "\n    " + element.seen;
    const RECT window = found.front().box;
    Lines wrong;
    if (found.front().seen != "Window\t" + kWindow) wrong.push_back("root " + found.front().seen);
    if (!inside(window, window)) wrong.push_back("the window has no place");
    for (const std::string& control : kControls) {
        const auto element = std::ranges::find(found, control, &Element::seen);
        if (element == found.end()) {
            wrong.push_back(control + " missing");
        } else if (!inside(element->box, window)) {
            wrong.push_back(control + " not inside the window");
        }
    }
    // The board's cells, in order, named by their residue.
    const auto board =
        std::ranges::find(found, std::string("Table\tTafel der Reste"), &Element::seen);
    int cells = 0;
    for (const Element& element : found) {
        if (element.parent != board - found.begin() || !element.seen.starts_with("DataItem\t")) {
            continue;
        }
        if (element.seen != "DataItem\t" + std::to_string(cells)) wrong.push_back(element.seen);
        if (!inside(element.box, window)) wrong.push_back(element.seen + " not inside the window");
        ++cells;
    }
    if (cells == 0) wrong.push_back("no cells");
    EXPECT_EQ(wrong, Lines{}) << "in" << tree;

    auto* events = new FocusEvents;
    ComPtr<IUIAutomationFocusChangedEventHandler> handler;
    handler.Attach(events);
    ASSERT_TRUE(SUCCEEDED(automation->AddFocusChangedEventHandler(nullptr, handler.Get())));
    const std::unique_ptr<IUIAutomation, void (*)(IUIAutomation*)> listening(
        automation.Get(), [](IUIAutomation* client) { client->RemoveAllEventHandlers(); });
    for (const auto& [key, focus] : kKeys) {
        const Lines expected = *focus == '\0' ? Lines{} : Lines{focus};
        EXPECT_EQ(events->after(key, expected.size()), expected) << "after " << key;
        ASSERT_TRUE(apqr.running()) << "apqr.exe ended after " << key;
    }
}

}  // namespace
