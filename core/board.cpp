/*
 * Holds the board's cells and answers questions about where they sit. The constructor lays out the
 * two design-time cells, copies carry only the live cells, and removal and reservation change the
 * count or the storage without freeing slots. Rows follow the geometry's 25-column rule.
 * rowsIntersecting binary-searches rows by their first cell, and cellAt uses its first row, then
 * scans that one row.
 */
#include "board.h"

#include <algorithm>

#include "board_geometry.h"
#include "text_conversions.h"

namespace apqr {

Board::Board()
    : m_text2("2"),
      m_text5("2"),
      m_tafelHeightUnits(geometry::kInitialTafelHeightUnits),
      m_scrollMax(geometry::kInitialScrollMax) {
    const auto designCell = [](int index, float left) {
        Cell cell;
        cell.index = index;
        cell.color = CellColor::Default;
        cell.left = left;
        cell.top = geometry::kCell0Top;
        cell.width = geometry::kCellWidth;
        cell.height = geometry::kCellHeight;
        cell.text = integerText(index);
        return cell;
    };
    m_cells.push_back(designCell(0, geometry::kCell0Left));
    m_cells.push_back(designCell(1, geometry::kCell1DesignLeft));
    m_count = 2;
}

Board::Board(const Board& other)
    : m_cells(other.cells().begin(), other.cells().end()),
      m_count(other.m_count),
      m_text2(other.m_text2),
      m_text3(other.m_text3),
      m_text5(other.m_text5),
      m_tafelHeightUnits(other.m_tafelHeightUnits),
      m_scrollMax(other.m_scrollMax) {}

// The storage never shrinks here: with 100 slots and a source of 3 live cells, only slots 0…2 are
// assigned and the rest wait for addCell to reset them.
Board& Board::operator=(const Board& other) {
    if (this == &other) return *this;
    const std::span<const Cell> live = other.cells();
    if (m_cells.size() < live.size()) m_cells.resize(live.size());
    // Assigned cell by cell, so that the texts reuse their buffers.
    std::ranges::copy(live, m_cells.begin());
    m_count = other.m_count;
    m_text2 = other.m_text2;
    m_text3 = other.m_text3;
    m_text5 = other.m_text5;
    m_tafelHeightUnits = other.m_tafelHeightUnits;
    m_scrollMax = other.m_scrollMax;
    return *this;
}

int Board::countOf(CellColor color) const {
    const std::span<const Cell> live = cells();
    return static_cast<int>(std::count_if(live.begin(), live.end(),
                                          [color](const Cell& c) { return c.color == color; }));
}

void Board::removeCellsFrom(int first) {
    // Below 2 becomes 2 and past the count leaves it unchanged: removeCellsFrom(0) on 10 cells
    // leaves 2.
    m_count = std::clamp(first, 2, m_count);
}

// Reached only from reserve when count exceeds the capacity. With capacity 64 and count 65 this
// reserves 128, and max still covers a jump straight to 32767.
void Board::grow(int count) {
    // Doubling keeps the number of moves logarithmic in the largest board.
    m_cells.reserve(std::max(static_cast<std::size_t>(count), 2 * m_cells.capacity()));
}

float Board::tafelInteriorHeightTwips() const {
    // 18.75 units gives 1875 twips.
    return static_cast<float>(static_cast<double>(m_tafelHeightUnits) * geometry::kTwipsPerUnit);
}

int Board::rowCount() const {
    return geometry::rowsFor(cellCount());
}

RowRange Board::rowsIntersecting(float top, float bottom) const {
    // Rows run downward, so both their tops and their bottoms are sorted.
    const auto rowCell = [this](int row) -> const Cell& { return cell(geometry::indexAt(row, 0)); };
    // A lower bound over rows, comparing each row's first cell as standing for the whole row.
    int first = 0;
    int count = rowCount();
    while (count > 0) {  // first row whose bottom lies below `top`
        const int half = count / 2;
        const Cell& c = rowCell(first + half);
        if (c.top + c.height <= top) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    int last = first;
    // Starting at first keeps last ≥ first. A band between two rows gives an empty range.
    count = rowCount() - first;
    while (count > 0) {  // first row that starts at or below `bottom`
        const int half = count / 2;
        if (rowCell(last + half).top < bottom) {
            last += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return {first, last};
}

int Board::cellAt(float x, float y) const {
    // Rows do not overlap, so only the first row reaching below y can hold it.
    const int row = rowsIntersecting(y, y).first;
    // This happens when y lies below the bottom of the last row.
    if (row >= rowCount()) return -1;
    const int last = geometry::lastOfRow(row, cellCount());
    for (int i = geometry::indexAt(row, 0); i <= last; ++i) {
        const Cell& c = m_cells[static_cast<std::size_t>(i)];
        if (x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height) return i;
    }
    return -1;
}

}  // namespace apqr
