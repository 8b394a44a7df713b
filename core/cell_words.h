#pragma once

#include <cstdint>
#include <string>

#include "cell.h"

namespace apqr {

// What a cell says, to the eye and to the ear. The painter, the tooltip, the
// cell editor and a screen reader's cell all ask here, as Qt's item views
// ask data(index, role), so that none of them can say other words than the
// rest.
enum class CellRole : std::uint8_t {
    Display,      // the text drawn in it: nothing, a difference or a note
    Name,         // its residue, by which a screen reader names it
    ToolTip,      // its residue, shown when the pointer rests on it
    Description,  // the meaning of its colour, led by its residue where a
                  // text is spoken in the residue's place
    Meaning,      // the meaning of its colour alone, for a box whose name
                  // gives the residue beside the text it shows
};

[[nodiscard]] std::string cellData(const Cell& cell, CellRole role);

}  // namespace apqr
