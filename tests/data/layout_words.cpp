// Writes the words of the window and its controls from the layout table, a
// line each, tabs between: layout name, kind, spoken name, tooltip, the
// control a label names. For the readers written in Python.
#include <array>
#include <fstream>
#include <string_view>

#include "window/layout_table.h"

int main(int argc, char** argv) {
    using namespace apqr::ui;
    // In the order of ControlKind.
    constexpr std::array<std::string_view, 9> kKinds{
        "Label", "TextBox", "ScrollBar", "Button",     "GraphicalButton",
        "Frame", "Board",   "Cell",      "HeaderLabel"};
    std::ofstream out(argc == 2 ? argv[1] : "");
    out << form1Layout().name << "\tWindow\t" << form1Layout().caption << "\t\t\n";
    for (const ControlRow& row : layoutTable()) {
        out << row.name << '\t' << kKinds.at(static_cast<std::size_t>(row.kind)) << '\t'
            << spokenName(row) << '\t' << row.toolTip << '\t' << row.buddy << '\n';
    }
    return out ? 0 : 1;
}
