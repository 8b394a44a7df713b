#pragma once

#include <cstdint>
#include <string>

#include "cell_color.h"

namespace apqr {

// One residue of the board, drawn as a small text box.
struct Cell {
    std::int32_t index = 0;
    CellColor color = CellColor::White;
    bool visible = true;
    // Twips inside the board panel. Single precision on purpose: each cell's
    // position is derived from its neighbour's stored one, so the rounding of
    // the stored value accumulates along a row as it did on the original.
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    std::string text;
};

}  // namespace apqr
