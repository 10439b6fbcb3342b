/*
 * Keeps two bytes per cell, row by row: a dirty flag, then a taken flag. Init sizes the grid and
 * chooses its storage, AddRect marks cells through SetCell, and the readers turn flagged cells
 * back into pixel rectangles. TakeNewRects is what sets the taken flag, so a cell marked again
 * after it was handed out stays taken until Clear or Init.
 */
#include "image/DirtyRect.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace reru {
namespace {
// More cells than this is no canvas; such a request takes the fallback grid.
constexpr int64_t kMaxCells = int64_t(1) << 26;
} // namespace

void CDirtyRect::Release()
{
    // The inline buffer is part of the object and must not reach delete[].
    if (grid_ != inline_)
        delete[] grid_;
    grid_ = nullptr;
}

void CDirtyRect::Init(int width, int height, int cell)
{
    // Tested before Release, so a refused call leaves the present grid usable.
    if (cell <= 0)
        return;
    Release();
    const int64_t w = std::max(width, 0), h = std::max(height, 0);
    // Rounds up so a partial cell at the edge counts: 300 pixels in cells of 128 give (300 + 127)
    // / 128 = 3 columns.
    const int64_t columns = (w + cell - 1) / cell, rows = (h + cell - 1) / cell;
    const int64_t cells = columns * rows;
    uint8_t* grid = nullptr;
    if (cells > 0 && cells <= kMaxCells)
        grid = new (std::nothrow) uint8_t[static_cast<size_t>(cells) * 2];
    // Zero cells is not a failure: the loops over such a grid simply run no times.
    if (!grid && cells != 0) {
        width_ = height_ = cell_ = 128;
        columns_ = rows_ = 1;
        grid_ = inline_;
        Clear();
        return;
    }
    width_ = static_cast<int32_t>(w);
    height_ = static_cast<int32_t>(h);
    cell_ = cell;
    columns_ = static_cast<int32_t>(columns);
    rows_ = static_cast<int32_t>(rows);
    grid_ = grid ? grid : inline_; // an empty area has no cells at all
    Clear();
}

void CDirtyRect::Clear()
{
    std::memset(grid_, 0, grid_ == inline_ ? sizeof(inline_) : static_cast<size_t>(columns_) * rows_ * 2);
}

void CDirtyRect::SetCell(int column, int row, uint8_t value)
{
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return;
    // Only the dirty byte changes: with 3 columns, column 2 of row 1 is byte (3 + 2) x 2 = 10, and
    // its taken byte 11 stays.
    grid_[(static_cast<size_t>(row) * columns_ + column) * 2] = value;
}

void CDirtyRect::AddRect(const NRECT& r)
{
    NRECT c = r;
    c.ExpandToGridXY(cell_, cell_);
    c.Divide(cell_);
    // Only the part on the grid: cells outside are ignored anyway.
    const int64_t c0 = std::max<int64_t>(c.x, 0), c1 = std::min<int64_t>(int64_t(c.x) + c.width, columns_);
    const int64_t r0 = std::max<int64_t>(c.y, 0), r1 = std::min<int64_t>(int64_t(c.y) + c.height, rows_);
    for (int64_t row = r0; row < r1; ++row)
        for (int64_t col = c0; col < c1; ++col)
            SetCell(static_cast<int>(col), static_cast<int>(row), 1);
}

void CDirtyRect::GetBounds(NRECT& out) const
{
    out.Clear();
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < columns_; ++col)
            if (grid_[(static_cast<size_t>(row) * columns_ + col) * 2])
                out.Union(CellRect(col, row));
}

void CDirtyRect::GetRects(std::vector<NRECT>& list) const
{
    list.clear();
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < columns_; ++col)
            if (grid_[(static_cast<size_t>(row) * columns_ + col) * 2])
                list.push_back(CellRect(col, row));
}

void CDirtyRect::TakeNewRects(std::vector<NRECT>& list)
{
    list.clear();
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < columns_; ++col) {
            uint8_t* c = grid_ + (static_cast<size_t>(row) * columns_ + col) * 2;
            if (c[0] && !c[1]) {
                c[1] = 1;
                list.push_back(CellRect(col, row));
            }
        }
}

} // namespace reru
