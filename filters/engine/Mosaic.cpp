#include "filters/engine/Mosaic.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/engine/FilterTileWork.h"
#include "filters/engine/PixelMix.h"
#include "filters/engine/TileSpans.h"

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
    int CellRow(int y) const { return int((y - y0) / ch); }
};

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

    RunPulled(size_t(lastRow - firstRow + 1), nullptr, [&](size_t i) {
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
        for (int y = ya; y < yb; ++y) {
            const size_t rowAt = size_t(grid.CellRow(y) - firstRow) * size_t(cols);
            if (info.mask)
                LoadRowSpan(source, y, grid.left, grid.right, under.data());
            for (int x = grid.left; x < grid.right;) {
                const int col = grid.CellCol(x);
                const int end = std::min(int(grid.x0 + int64_t(col + 1) * cw), grid.right);
                const size_t at = rowAt + size_t(col - firstCol);
                const Pixel cell = cells[at];
                Pixel* out = values.data() + (x - grid.left);
                if (!info.mask) {
                    std::fill(out, out + (end - x), cell);
                    x = end;
                    continue;
                }
                for (; x < end; ++x, ++out) {
                    const uint32_t e = whole ? opacity[at] : info.MaskAt(x, y);
                    *out = e == 255 ? cell : mix(cell, under[size_t(x - grid.left)], e);
                }
            }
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
        struct TSum {
            int64_t n = 0, a = 0, r = 0, g = 0, b = 0;
        };
        std::vector<TSum> s(static_cast<size_t>(cols));
        std::vector<uint32_t> row(static_cast<size_t>(g.right - g.left));
        for (int y = ya; y < yb; ++y) {
            LoadRowSpan(src, y, g.left, g.right, row.data());
            for (int x = g.left; x < g.right;) {
                const int col = g.CellCol(x);
                const int end = std::min(int(g.x0 + int64_t(col + 1) * g.cw), g.right);
                TSum& c = s[size_t(col - firstCol)];
                c.n += end - x;
                // A run of one cell row holds at most 255 pixels, so its sums
                // fit 32 bits, which the compiler adds many at a time.
                const uint32_t* p = row.data() + (x - g.left);
                uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
                for (int i = 0; i < end - x; ++i) {
                    const uint32_t a = p[i] >> 24;
                    sa += a;
                    sr += ((p[i] >> 16) & 0xFF) * a;
                    sg += ((p[i] >> 8) & 0xFF) * a;
                    sb += (p[i] & 0xFF) * a;
                }
                c.a += sa;
                c.r += sr;
                c.g += sg;
                c.b += sb;
                x = end;
            }
        }
        for (int i = 0; i < cols; ++i) {
            const TSum& c = s[size_t(i)];
            out[i] = c.a == 0 ? 0
                              : uint32_t(c.a / c.n) << 24 | uint32_t(c.r / c.a) << 16 | uint32_t(c.g / c.a) << 8 |
                                    uint32_t(c.b / c.a);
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
        std::vector<int64_t> n(static_cast<size_t>(cols)), sum(static_cast<size_t>(cols));
        std::vector<uint8_t> row(static_cast<size_t>(g.right - g.left));
        for (int y = ya; y < yb; ++y) {
            LoadRowSpan(src, y, g.left, g.right, row.data());
            for (int x = g.left; x < g.right;) {
                const int col = g.CellCol(x);
                const int end = std::min(int(g.x0 + int64_t(col + 1) * g.cw), g.right);
                const size_t i = size_t(col - firstCol);
                n[i] += end - x;
                for (; x < end; ++x)
                    sum[i] += row[size_t(x - g.left)];
            }
        }
        for (int i = 0; i < cols; ++i)
            out[i] = n[size_t(i)] ? uint8_t(sum[size_t(i)] / n[size_t(i)]) : 0;
    };
    MosaicPasses(info, source, target, cellWidth, cellHeight, type, sums,
                 [](uint8_t c, uint8_t src, uint32_t e) { return uint8_t(MixByte(c, src, e)); });
}

} // namespace reru
