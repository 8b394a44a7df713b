// A stand-in for Windows' uiautomationcore.dll, put beside apqr.exe by
// apqr_uia_test. Qt's UI Automation bridge looks its functions up by name
// on first use, so this one gets every provider Qt hands out and every
// event and notification it raises, as a screen reader's UIA core would
// (property changes, which nothing here reads, fail as where UIA has none,
// and Qt goes on). It writes them, one line each, to the file named by
// APQR_UIA_LOG, and reads the providers as a client would when the test asks
// through a message-only window: all of it on apqr's GUI thread, where Qt's
// providers live. It never loads Wine's own uiautomationcore.dll: with two
// modules of that name, Qt's later look-ups could land on Wine's.
#include <ole2.h>
#include <uiautomation.h>
#include <windows.h>
#include <wrl/client.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

ComPtr<IRawElementProviderSimple> g_root;
// Cell providers kept from an earlier board, asked again after a rebuild.
std::vector<ComPtr<IRawElementProviderSimple>> g_kept;

std::string utf8(const wchar_t* text) {
    if (text == nullptr || *text == 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.pop_back();
    return result;
}

void record(const std::string& line) {
    static FILE* log = [] {
        const wchar_t* path = _wgetenv(L"APQR_UIA_LOG");
        return path != nullptr ? _wfopen(path, L"ab") : nullptr;
    }();
    if (log == nullptr) return;
    std::fputs((line + "\n").c_str(), log);
    std::fflush(log);
}

// A property as text; a provider whose element is gone says "gone".
std::string property(IRawElementProviderSimple* element, PROPERTYID id) {
    VARIANT value;
    VariantInit(&value);
    if (FAILED(element->GetPropertyValue(id, &value))) return "gone";
    std::string text;
    if (value.vt == VT_BSTR) text = utf8(value.bstrVal);
    if (value.vt == VT_I4) text = std::to_string(value.lVal);
    if (value.vt == VT_INT) text = std::to_string(value.intVal);  // the window's type
    VariantClear(&value);
    return text;
}

std::string controlType(IRawElementProviderSimple* element) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"50000", "Button"}, {"50004", "Edit"},  {"50014", "ScrollBar"}, {"50020", "Text"},
        {"50025", "Custom"}, {"50026", "Group"}, {"50029", "DataItem"},  {"50032", "Window"},
        {"50033", "Pane"},   {"50036", "Table"}, {"50028", "DataGrid"},
    };
    const std::string id = property(element, UIA_ControlTypePropertyId);
    for (const auto& [number, name] : kNames) {
        if (id == number) return name;
    }
    return id;
}

// What a reader says of an element first: its type and name.
std::string named(IRawElementProviderSimple* element) {
    if (element == nullptr) return "none";
    return controlType(element) + "\t" + property(element, UIA_NamePropertyId);
}

template <typename Pattern>
ComPtr<Pattern> pattern(IRawElementProviderSimple* element, PATTERNID id) {
    ComPtr<IUnknown> unknown;
    ComPtr<Pattern> result;
    if (element != nullptr && SUCCEEDED(element->GetPatternProvider(id, &unknown)) && unknown) {
        unknown.As(&result);
    }
    return result;
}

ComPtr<IRawElementProviderSimple> simple(IUnknown* unknown) {
    ComPtr<IRawElementProviderSimple> result;
    if (unknown != nullptr) unknown->QueryInterface(IID_PPV_ARGS(&result));
    return result;
}

ComPtr<IRawElementProviderSimple> navigate(IRawElementProviderSimple* element,
                                           NavigateDirection direction) {
    ComPtr<IRawElementProviderFragment> fragment;
    ComPtr<IRawElementProviderFragment> target;
    if (element == nullptr || FAILED(element->QueryInterface(IID_PPV_ARGS(&fragment))) ||
        FAILED(fragment->Navigate(direction, &target))) {
        return {};
    }
    return simple(target.Get());
}

bool same(IUnknown* a, IUnknown* b) {
    ComPtr<IUnknown> left;
    ComPtr<IUnknown> right;
    return a != nullptr && b != nullptr && SUCCEEDED(a->QueryInterface(IID_PPV_ARGS(&left))) &&
           SUCCEEDED(b->QueryInterface(IID_PPV_ARGS(&right))) && left == right;
}

// The names of the elements in a SAFEARRAY of providers, joined by commas.
std::string names(SAFEARRAY* elements) {
    if (elements == nullptr) return {};
    std::string joined;
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(elements, 1, &low);
    SafeArrayGetUBound(elements, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        IUnknown* unknown = nullptr;
        SafeArrayGetElement(elements, &i, &unknown);
        const auto element = simple(unknown);
        if (unknown != nullptr) unknown->Release();
        joined += (i > low ? "," : "") +
                  (element ? property(element.Get(), UIA_NamePropertyId) : std::string("none"));
    }
    SafeArrayDestroy(elements);
    return joined;
}

// The controls, depth first, written down when `listing`; the cells are
// asked by their place instead. Gives the board, the one table.
ComPtr<IRawElementProviderSimple> walk(const ComPtr<IRawElementProviderSimple>& element, int depth,
                                       bool listing) {
    const std::string type = controlType(element.Get());
    if (listing) {
        record("tree\t" + std::to_string(depth) + "\t" + type + "\t" +
               property(element.Get(), UIA_NamePropertyId) + "\t" +
               property(element.Get(), UIA_FullDescriptionPropertyId) + "\t" +
               property(element.Get(), UIA_AutomationIdPropertyId));
    }
    if (type == "Table") return element;
    ComPtr<IRawElementProviderSimple> table;
    for (auto child = navigate(element.Get(), NavigateDirection_FirstChild); child;
         child = navigate(child.Get(), NavigateDirection_NextSibling)) {
        if (auto found = walk(child, depth + 1, listing)) table = found;
    }
    return table;
}

// A cell as a reader reads it: type, name, description, identifier, value, its place in
// the grid, its headers and whether its grid is the board.
std::string cell(IRawElementProviderSimple* element, IRawElementProviderSimple* table) {
    if (element == nullptr) return "none";
    std::string line = named(element) + "\t" + property(element, UIA_FullDescriptionPropertyId) +
                       "\t" + property(element, UIA_AutomationIdPropertyId);
    BSTR value = nullptr;
    const auto values = pattern<IValueProvider>(element, UIA_ValuePatternId);
    line += "\t" + (values && SUCCEEDED(values->get_Value(&value)) ? utf8(value) : "-");
    SysFreeString(value);
    int row = -9;
    int column = -9;
    ComPtr<IRawElementProviderSimple> grid;
    if (const auto item = pattern<IGridItemProvider>(element, UIA_GridItemPatternId)) {
        item->get_Row(&row);
        item->get_Column(&column);
        item->get_ContainingGrid(&grid);
    }
    line += "\t" + std::to_string(row) + "," + std::to_string(column);
    SAFEARRAY* rows = nullptr;
    SAFEARRAY* columns = nullptr;
    if (const auto item = pattern<ITableItemProvider>(element, UIA_TableItemPatternId)) {
        item->GetRowHeaderItems(&rows);
        item->GetColumnHeaderItems(&columns);
    }
    line += "\t" + names(rows) + "\t" + names(columns);
    return line + (same(grid.Get(), table) ? "\tin the board" : "\tnot in the board");
}

ComPtr<IRawElementProviderSimple> itemAt(IRawElementProviderSimple* table, int row, int column) {
    ComPtr<IRawElementProviderSimple> element;
    if (const auto grid = pattern<IGridProvider>(table, UIA_GridPatternId)) {
        grid->GetItem(row, column, &element);
    }
    return element;
}

// Every GridItem, TableItem and Value call on what GetItem gives where no
// cell of this board is: around the grid, at -1 and the largest int, and on the
// kept providers of an earlier board. Anything but "nothing there" that
// names a residue is a problem; a crash ends apqr and the test sees it.
void survive(IRawElementProviderSimple* table) {
    const auto grid = pattern<IGridProvider>(table, UIA_GridPatternId);
    if (!grid) return record("survive\tthe board has no Grid pattern");
    int rows = 0;
    int columns = 0;
    grid->get_RowCount(&rows);
    grid->get_ColumnCount(&columns);
    std::vector<std::pair<int, int>> places{
        {-1, -1}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, 0}};
    for (int r = -1; r <= rows; ++r) places.insert(places.end(), {{r, -1}, {r, columns}});
    for (int c = 0; c < columns; ++c) places.insert(places.end(), {{-1, c}, {rows, c}});
    int calls = 0;
    std::string problems;
    const auto check = [&](const std::string& where, IRawElementProviderSimple* element) {
        ++calls;
        if (element == nullptr) return;
        // Each of its GridItem, TableItem and Value calls is made here.
        const std::string words = cell(element, table);
        const std::string name = property(element, UIA_NamePropertyId);
        if (name != "gone" && !name.empty()) problems += " " + where + ": " + words + ";";
    };
    for (const auto& [r, c] : places) {
        check("GetItem(" + std::to_string(r) + "," + std::to_string(c) + ")",
              itemAt(table, r, c).Get());
    }
    for (const auto& kept : g_kept) check("a kept cell", kept.Get());
    record("survive\t" + std::to_string(calls) + (problems.empty() ? "" : "\t" + problems));
}

void answer(const std::string& request) {
    std::istringstream words(request);
    std::string command;
    words >> command;
    const auto table = walk(g_root, 0, command == "tree");
    if (command == "tree") return;
    if (!table) {
        record(command + "\tno board");
        return;
    }
    if (command == "grid") {
        int rows = 0;
        int columns = 0;
        if (const auto grid = pattern<IGridProvider>(table.Get(), UIA_GridPatternId)) {
            grid->get_RowCount(&rows);
            grid->get_ColumnCount(&columns);
        }
        SAFEARRAY* rowHeaders = nullptr;
        SAFEARRAY* columnHeaders = nullptr;
        if (const auto headers = pattern<ITableProvider>(table.Get(), UIA_TablePatternId)) {
            headers->GetRowHeaders(&rowHeaders);
            headers->GetColumnHeaders(&columnHeaders);
        }
        record("grid\t" + std::to_string(rows) + "\t" + std::to_string(columns) + "\t" +
               names(rowHeaders) + "\t" + names(columnHeaders));
    } else if (command == "item") {
        int row = 0;
        int column = 0;
        words >> row >> column;
        record("item " + std::to_string(row) + " " + std::to_string(column) + "\t" +
               cell(itemAt(table.Get(), row, column).Get(), table.Get()));
    } else if (command == "keep") {
        // Every place of this board, from its first cell to its last.
        g_kept.clear();
        for (int index = 0;; ++index) {
            auto element = itemAt(table.Get(), index / 25, index % 25);
            if (!element) break;
            g_kept.push_back(std::move(element));
        }
        record("kept\t" + std::to_string(g_kept.size()));
    } else if (command == "survive") {
        survive(table.Get());
    } else {
        record("unknown request\t" + request);
    }
}

LRESULT CALLBACK recorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        answer(std::string(static_cast<const char*>(data->lpData), data->cbData));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Made on apqr's GUI thread, so that the test's requests run there.
void openRecorderWindow() {
    WNDCLASSW type{};
    type.lpfnWndProc = recorderProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"ApqrUiaRecorder";
    RegisterClassW(&type);
    CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                    type.hInstance, nullptr);
}

}  // namespace

extern "C" {

// A screen reader listens, or Qt would raise nothing.
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() {
    return TRUE;
}

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(
    HWND /*window*/, WPARAM /*wParam*/, LPARAM lParam, IRawElementProviderSimple* element) {
    if (static_cast<LONG>(lParam) == UiaRootObjectId && element != nullptr && !g_root) {
        g_root = element;
        openRecorderWindow();
        record("root\t" + named(element));
    }
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND /*window*/,
                                                             IRawElementProviderSimple** provider) {
    if (provider == nullptr) return E_INVALIDARG;
    *provider = nullptr;
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* element,
                                                             EVENTID id) {
    record((id == UIA_AutomationFocusChangedEventId ? "focus" : "event " + std::to_string(id)) +
           "\t" + named(element));
    return S_OK;
}

// NVDA reads a notification only from an element it can follow up to the
// window, so the line says where the sender's parents lead.
__declspec(dllexport) HRESULT WINAPI
UiaRaiseNotificationEvent(IRawElementProviderSimple* element, NotificationKind /*kind*/,
                          NotificationProcessing /*processing*/, BSTR text, BSTR /*activity*/) {
    ComPtr<IRawElementProviderSimple> top = element;
    for (auto parent = navigate(top.Get(), NavigateDirection_Parent); parent;
         parent = navigate(top.Get(), NavigateDirection_Parent)) {
        top = parent;
    }
    record(
        "notification\t" + utf8(text) + "\t" +
        (same(top.Get(), g_root.Get()) ? "leads to the window" : "leads to " + named(top.Get())));
    return S_OK;
}

}  // extern "C"
