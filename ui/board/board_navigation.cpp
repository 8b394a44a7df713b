// Where the keys move the current cell of the board.
#include "board/board_navigation.h"

#include <algorithm>

#include "board_geometry.h"

namespace apqr::ui {

// Previous, Next and the row moves fall back to `current` when their target index lies outside 0 …
// cellCount - 1, while the paging moves clamp instead.
int cellAfter(CellMove move, int current, int cellCount, int pageRows) {
    using geometry::indexAt;
    const int last = cellCount - 1;
    const int row = geometry::rowOf(current);
    const int column = geometry::columnOf(current);
    // Keeps a target that names a real cell and otherwise returns `current`, so a move off either
    // end stays put.
    const auto existing = [&](int index) { return index >= 0 && index <= last ? index : current; };
    switch (move) {
        case CellMove::Previous:
            return existing(current - 1);
        case CellMove::Next:
            return existing(current + 1);
        case CellMove::RowUp:
            return existing(indexAt(row - 1, column));
        case CellMove::RowDown:
            return existing(indexAt(row + 1, column));
        case CellMove::RowStart:
            return indexAt(row, 0);
        case CellMove::RowEnd:
            return geometry::lastOfRow(row, cellCount);
        case CellMove::First:
            return 0;
        case CellMove::Last:
            return last;
        case CellMove::PageUp:
            return indexAt(std::max(row - pageRows, 0), column);
        case CellMove::PageDown: {
            const int lastRow = geometry::rowOf(last);
            // Clamping the row stops at the last row; clamping the index then lands on the last
            // cell when that row is too short to reach `column`.
            return std::min(indexAt(std::min(row + pageRows, lastRow), column), last);
        }
    }
    // Reached only for a value outside the enumerators, which leaves the cell where it is.
    return current;
}

}  // namespace apqr::ui
