/*
 * Maps a cell and a role to the words that are drawn, shown or spoken for it: its own text, its
 * residue as a number, or the meaning of its colour, optionally led by the residue. meaningOf is
 * the only source of colour words, so the Description and Meaning roles can never disagree.
 */
#include "cell_words.h"

#include <string_view>

#include "text_conversions.h"

namespace apqr {
namespace {

std::string_view meaningOf(CellColor color) {
    switch (color) {
        case CellColor::White:
            return "kein quadratischer Rest";
        case CellColor::Yellow:
            return "quadratischer Rest";
        case CellColor::Red:
            return "Glied einer Progression";
        case CellColor::Default:
            break;
    }
    // Reached for Default and for any value the switch does not list. Such a cell is called
    // uncoloured.
    return "nicht eingefärbt";
}

}  // namespace

std::string cellData(const Cell& cell, CellRole role) {
    switch (role) {
        case CellRole::Display:
            return cell.text;
        case CellRole::Name:
        case CellRole::ToolTip:
            return integerText(cell.index);
        case CellRole::Description:
            // An empty cell is spoken by its residue already.
            if (!cell.text.empty()) {
                return "Rest " + integerText(cell.index) + ", " +
                       std::string(meaningOf(cell.color));
            }
            // An empty cell's Description is the colour meaning alone, exactly as for Meaning.
            [[fallthrough]];
        case CellRole::Meaning:
            break;
    }
    return std::string(meaningOf(cell.color));
}

}  // namespace apqr
