#pragma once

#include "image/Rect.h"

#include <cstdint>
#include <vector>

namespace reru {

// A grid of cells (128 pixels by default) over an area, each with a dirty
// flag and a taken flag, with which a stroke collects the cells it touched
// and hands each one out once.
class CDirtyRect {
public:
    CDirtyRect() { Init(128, 128, 128); }
    ~CDirtyRect() { Release(); }
    CDirtyRect(const CDirtyRect&) = delete;
    CDirtyRect& operator=(const CDirtyRect&) = delete;

    // Ignored when cell <= 0. Every cell starts clean. When the grid cannot be
    // allocated (or is absurdly large) it falls back to one 128-pixel cell.
    void Init(int width, int height, int cell);
    void Clear();
    int CellSize() const { return cell_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    void SetCell(int column, int row, uint8_t value);
    void AddRect(const NRECT& r);
    void AddRect(int x, int y, int width, int height) { AddRect(NRECT(x, y, width, height)); }

    // Union of the dirty cells, not clipped to the area; all zero when none.
    void GetBounds(NRECT& out) const;
    // One cell rectangle per dirty cell, row by row.
    void GetRects(std::vector<NRECT>& list) const;
    // The dirty cells not yet taken, which become taken; dirty flags stay.
    void TakeNewRects(std::vector<NRECT>& list);

private:
    void Release();
    NRECT CellRect(int column, int row) const { return NRECT(column * cell_, row * cell_, cell_, cell_); }

    int32_t width_ = 0, height_ = 0;
    int32_t columns_ = 0, rows_ = 0;
    int32_t cell_ = 0;
    uint8_t inline_[4] = {};
    uint8_t* grid_ = nullptr; // columns x rows x {dirty, taken}
};

} // namespace reru
