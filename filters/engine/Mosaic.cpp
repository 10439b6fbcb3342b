#include "filters/engine/Mosaic.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/engine/FilterTileWork.h"
#include "filters/engine/PixelMix.h"
#include "filters/engine/TileSpans.h"
#include "foundation/Progress.h"
#include "image/VectorBlocks.h"

namespace reru {

namespace {

// The cell grid over the record's rectangle: cells aligned to multiples of
// the cell size from the image's origin, covering the rectangle and the
// cells it touches, and the part of them inside the image.
struct TCellGrid {
    int64_t x0 = 0, y0 = 0; // the first cell's corner
    int cols = 0, rows = 0;
    int cw = 1, ch = 1;
    int left = 0, top = 0, right = 0, bottom = 0; // pixels written: [left, right) x [top, bottom)

    TCellGrid(const CFilterInfo& info, int cellWidth, int cellHeight, int width, int height) : cw(cellWidth), ch(cellHeight)
    {
        const NRECT& r = info.rect;
        y0 = int64_t(r.y / ch) * ch;
        x0 = int64_t(r.x / cw) * cw;
        const int64_t yEnd = int64_t(r.y) + r.height + ch, xEnd = int64_t(r.x) + r.width + cw;
        rows = yEnd > y0 ? int((yEnd - y0 + ch - 1) / ch) : 0;
        cols = xEnd > x0 ? int((xEnd - x0 + cw - 1) / cw) : 0;
        left = int(std::clamp<int64_t>(x0, 0, width));
        top = int(std::clamp<int64_t>(y0, 0, height));
        right = int(std::clamp<int64_t>(x0 + int64_t(cols) * cw, 0, width));
        bottom = int(std::clamp<int64_t>(y0 + int64_t(rows) * ch, 0, height));
    }
    int CellCol(int x) const { return int((x - x0) / cw); }
    // Calls run(col, from, to) for each cell's run of [left, right), left to
    // right, without a division per cell.
    template <class TRun>
    void ForEachRun(TRun run) const
    {
        int col = CellCol(left);
        int64_t next = x0 + int64_t(col + 1) * cw;
        for (int x = left; x < right; ++col, next += cw) {
            const int end = int(std::min<int64_t>(next, right));
            run(col, x, end);
            x = end;
        }
    }
    int CellRow(int y) const { return int((y - y0) / ch); }
};

// Sums of one row of pixels over its cells: the first cell takes `first`
// pixels, each after it cw (at most 255); per cell five sums in turn: the
// pixel count, alpha, and red, green and blue each times alpha. A product
// fits 16 bits and a cell's run 32, which the vectoriser adds many at once.
TV_CLONES void AddRow32(const uint32_t* p, int n, int first, int cw, int64_t* sums)
{
    for (int i = 0, len = first; i < n; len = cw, sums += 5) {
        const int end = std::min(i + len, n);
        uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
        for (int k = i; k < end; ++k) {
            const uint32_t a = p[k] >> 24;
            sa += a;
            sr += uint16_t(((p[k] >> 16) & 0xFF) * a);
            sg += uint16_t(((p[k] >> 8) & 0xFF) * a);
            sb += uint16_t((p[k] & 0xFF) * a);
        }
        sums[0] += end - i;
        sums[1] += sa;
        sums[2] += sr;
        sums[3] += sg;
        sums[4] += sb;
        i = end;
    }
}

// The same for 8 bits: per cell the pixel count and the sum of values.
TV_CLONES void AddRow8(const uint8_t* p, int n, int first, int cw, int64_t* sums)
{
    for (int i = 0, len = first; i < n; len = cw, sums += 2) {
        const int end = std::min(i + len, n);
        uint32_t s = 0;
        for (int k = i; k < end; ++k)
            s += p[k];
        sums[0] += end - i;
        sums[1] += s;
        i = end;
    }
}

// Calls add(pixels, count, x) for the pieces of [left, right) of row y as
// they lie in the tiles; a tile without pixels gives a row of its fill.
template <class TTile, class TAdd>
void ForEachRowPiece(const TTile& img, int y, int left, int right, TAdd add)
{
    using Pixel = typename TTile::Pixel;
    Pixel fills[128];
    const int row = y >> 7;
    for (int col = left >> 7; col <= (right - 1) >> 7; ++col) {
        const int s0 = std::max(left, col * 128), s1 = std::min(right, col * 128 + 128);
        Pixel fill;
        const auto* tile = img.GetTileOrFill(col, row, fill);
        if (tile) {
            add(tile->PixelAtUnchecked(s0 & 127, y & 127), s1 - s0, s0);
        } else {
            std::fill_n(fills, s1 - s0, fill);
            add(fills, s1 - s0, s0);
        }
    }
}

// Type 1: 255 when the cell's mean mask value over all its positions is at
// least 1, else 0.
uint8_t CellOpacity(const CFilterInfo& info, int x0, int y0, int cw, int ch)
{
    int64_t sum = 0;
    for (int y = y0; y < y0 + ch; ++y)
        for (int x = x0; x < x0 + cw; ++x)
            sum += info.MaskAt(x, y);
    return sum / (int64_t(cw) * ch) >= 1 ? 255 : 0;
}

// Two passes on the worker runner: every cell's mean (and, for whole cells,
// its opacity) from the source, a cell row per item; then the pixels, a band
// of whole tile rows per item, so each item alone creates and writes its
// tiles. A pixel comes out as it would cell by cell: the cell's value, or
// under a selection that value mixed with the source pixel.
template <class TTile, class TSums, class TMix>
void MosaicPasses(const CFilterInfo& info, const TTile& source, TTile& target, int cw, int ch, int type, TSums sums,
                  TMix mix)
{
    using Pixel = typename TTile::Pixel;
    const TCellGrid grid(info, cw, ch, source.Width(), source.Height());
    if (grid.left >= grid.right || grid.top >= grid.bottom)
        return;
    const bool whole = type == 1 && info.mask;
    const int firstRow = grid.CellRow(grid.top), lastRow = grid.CellRow(grid.bottom - 1);
    const int firstCol = grid.CellCol(grid.left), lastCol = grid.CellCol(grid.right - 1);
    const int cols = lastCol - firstCol + 1;
    std::vector<Pixel> cells(size_t(lastRow - firstRow + 1) * size_t(cols));
    std::vector<uint8_t> opacity(whole ? cells.size() : 0);

    RunPulled(size_t(lastRow - firstRow + 1), &ProgressPulse, [&](size_t i) {
        const int row = firstRow + int(i);
        const int y0 = int(grid.y0 + int64_t(row) * ch);
        const int ya = std::max(y0, grid.top), yb = std::min(y0 + ch, grid.bottom);
        sums(source, ya, yb, grid, firstCol, cols, &cells[i * size_t(cols)]);
        if (whole)
            for (int c = 0; c < cols; ++c)
                opacity[i * size_t(cols) + size_t(c)] =
                    CellOpacity(info, int(grid.x0 + int64_t(firstCol + c) * cw), y0, cw, ch);
    });

    const int tileRows = (grid.bottom - 1) / 128 - grid.top / 128 + 1;
    RunPulled(size_t(tileRows), info.progress, [&](size_t i) {
        const int band = grid.top / 128 + int(i);
        const int ya = std::max(band * 128, grid.top), yb = std::min(band * 128 + 128, grid.bottom);
        const int n = grid.right - grid.left;
        std::vector<Pixel> values(static_cast<size_t>(n));
        std::vector<Pixel> under(info.mask ? static_cast<size_t>(n) : 0);
        int built = -1; // without a selection every row of a cell row is the same
        for (int y = ya; y < yb; ++y) {
            const int cellRow = grid.CellRow(y);
            const size_t rowAt = size_t(cellRow - firstRow) * size_t(cols);
            if (info.mask)
                LoadRowSpan(source, y, grid.left, grid.right, under.data());
            else if (cellRow == built) {
                StoreRowSpan(target, y, grid.left, grid.right, values.data());
                continue;
            }
            built = cellRow;
            grid.ForEachRun([&](int col, int from, int to) {
                const size_t at = rowAt + size_t(col - firstCol);
                const Pixel cell = cells[at];
                Pixel* out = values.data() + (from - grid.left);
                if (!info.mask) {
                    std::fill(out, out + (to - from), cell);
                    return;
                }
                for (int x = from; x < to; ++x, ++out) {
                    const uint32_t e = whole ? opacity[at] : info.MaskAt(x, y);
                    *out = e == 255 ? cell : mix(cell, under[size_t(x - grid.left)], e);
                }
            });
            StoreRowSpan(target, y, grid.left, grid.right, values.data());
        }
    });
}

} // namespace

void FilterMosaic32(const CFilterInfo& info, const CImageTile32& source, CImageTile32& target, int cellWidth,
                    int cellHeight, int type)
{
    if (cellWidth < 1 || cellHeight < 1)
        return;
    // Cell means over the rows ya .. yb - 1 of one cell row: colour weighted
    // by alpha, alpha over every pixel inside the image.
    const auto sums = [](const CImageTile32& src, int ya, int yb, const TCellGrid& g, int firstCol, int cols,
                         uint32_t* out) {
        std::vector<int64_t> s(size_t(cols) * 5);
        for (int y = ya; y < yb; ++y)
            ForEachRowPiece(src, y, g.left, g.right, [&](const uint32_t* p, int n, int x) {
                const int col = g.CellCol(x);
                const int first = int(std::min<int64_t>(g.x0 + int64_t(col + 1) * g.cw, x + n)) - x;
                AddRow32(p, n, first, g.cw, &s[size_t(col - firstCol) * 5]);
            });
        for (int i = 0; i < cols; ++i) {
            const int64_t* c = &s[size_t(i) * 5];
            out[i] = c[1] == 0 ? 0
                               : uint32_t(c[1] / c[0]) << 24 | uint32_t(c[2] / c[1]) << 16 |
                                     uint32_t(c[3] / c[1]) << 8 | uint32_t(c[4] / c[1]);
        }
    };
    MosaicPasses(info, source, target, cellWidth, cellHeight, type, sums,
                 [](uint32_t c, uint32_t src, uint32_t e) { return MixPixel(c, src, e); });
}

void FilterMosaic8(const CFilterInfo& info, const CImageTile8& source, CImageTile8& target, int cellWidth,
                   int cellHeight, int type)
{
    if (cellWidth < 1 || cellHeight < 1)
        return;
    const auto sums = [](const CImageTile8& src, int ya, int yb, const TCellGrid& g, int firstCol, int cols,
                         uint8_t* out) {
        std::vector<int64_t> s(size_t(cols) * 2);
        for (int y = ya; y < yb; ++y)
            ForEachRowPiece(src, y, g.left, g.right, [&](const uint8_t* p, int n, int x) {
                const int col = g.CellCol(x);
                const int first = int(std::min<int64_t>(g.x0 + int64_t(col + 1) * g.cw, x + n)) - x;
                AddRow8(p, n, first, g.cw, &s[size_t(col - firstCol) * 2]);
            });
        for (int i = 0; i < cols; ++i)
            out[i] = s[size_t(i) * 2] ? uint8_t(s[size_t(i) * 2 + 1] / s[size_t(i) * 2]) : 0;
    };
    MosaicPasses(info, source, target, cellWidth, cellHeight, type, sums,
                 [](uint8_t c, uint8_t src, uint32_t e) { return uint8_t(MixByte(c, src, e)); });
}

} // namespace reru
