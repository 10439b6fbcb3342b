#include "edit/SmoothMask.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/BltRect.h"
#include "image/DrawMode.h"

namespace reru {

namespace {

constexpr int kTile = CImageTile8::kTileSize;

// One line of the mask (a row, or a column) and its two side lines as plain
// values; positions outside the line, and a missing side line, read 0.
struct TLines {
    const uint8_t* line = nullptr;
    // side[0] follows the line (row y + 1, column x + 1), side[1] precedes it.
    const uint8_t* side[2] = {nullptr, nullptr};
    int length = 0;

    uint8_t At(const uint8_t* l, int i) const { return l && unsigned(i) < unsigned(length) ? l[i] : 0; }
};

// Walks positions from .. to - 1 of one line and paints a ramp wherever an
// unselected pixel starts a step against a side line. The four probes run in
// a fixed order at the current position: rising against the following side
// line, falling against it, then the same against the preceding side line;
// a probe that paints moves the position to the pixel where its run ended,
// and the later probes look from there.
template <class TSkip, class TPaint>
void ScanLine(const TLines& l, int from, int to, TSkip skipUniformTile, TPaint paint)
{
    int x = from;
    while (x < to) {
        if (x % kTile == 0 && skipUniformTile(x)) {
            x += kTile;
            continue;
        }
        if (l.At(l.line, x) != 0) {
            ++x;
            continue;
        }
        bool painted = false;
        for (int probe = 0; probe < 4; ++probe) {
            const uint8_t* s = l.side[probe / 2];
            const bool falling = (probe & 1) != 0;
            if (l.At(l.line, x) != 0 || l.At(s, x) != 255 || l.At(s, x - 1) != (falling ? 255 : 0))
                continue;
            int n = 1;
            bool endsSelected = false;
            for (;; ++n) {
                const uint8_t a = l.At(l.line, x + n);
                if (a == 255) {
                    endsSelected = true;
                    break;
                }
                if (a == 0 && l.At(s, x + n) == 0)
                    break;
            }
            const int shape = falling ? (endsSelected ? 3 : 2) : (endsSelected ? 0 : 1);
            paint(shape, x, n);
            painted = true;
        }
        if (!painted)
            ++x;
    }
}

// A tile held as one non-zero value holds no start of a step.
bool IsUniformSelected(const CImageTile8& mask, int col, int row)
{
    uint8_t fill = 0;
    return !mask.GetTileOrFill(col, row, fill) && fill != 0;
}

// The part of the rectangle inside the mask: columns x0 .. x1 - 1, rows
// y0 .. y1 - 1; false when nothing of it is.
struct TSpan {
    int x0, x1, y0, y1;
    TSpan(const NRECT& r, const CImageTile8& mask)
        : x0(std::max(r.x, 0)), x1(int(std::min<int64_t>(int64_t(r.x) + std::max(r.width, 0), mask.Width()))),
          y0(std::max(r.y, 0)), y1(int(std::min<int64_t>(int64_t(r.y) + std::max(r.height, 0), mask.Height())))
    {
    }
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

} // namespace

int RampOpacity(int shape, int i, int n)
{
    const int c = n + 2;
    const int h = n / 2;
    switch (shape) {
    case 0: return (i + 1) * 255 / c;
    case 1: return i < h ? ((i + 1) * 255 / c) * 2 : 255 - ((i - h + 1) * 255 / c) * 2;
    case 2: return 255 - (i + 1) * 255 / c;
    case 3: return i < h ? 255 - ((i + 1) * 255 / c) * 2 : ((i - h + 1) * 255 / c) * 2;
    default: return 0;
    }
}

void PaintRampRow(CImageTile8& work, int shape, int& x, int y, int n)
{
    for (int i = 0; i < n; ++i)
        work.BlendPixel(x + i, y, 255, uint8_t(std::clamp(RampOpacity(shape, i, n), 0, 255)));
    x += n;
}

void PaintRampColumn(CImageTile8& work, int shape, int x, int& y, int n)
{
    for (int i = 0; i < n; ++i)
        work.BlendPixel(x, y + i, 255, uint8_t(std::clamp(RampOpacity(shape, i, n), 0, 255)));
    y += n;
}

void SmoothMaskRows(const NRECT& rect, const CImageTile8& mask, CImageTile8& work)
{
    const int width = mask.Width();
    const TSpan span(rect, mask);
    if (span.Empty())
        return;
    const int x0 = span.x0, x1 = span.x1, y0 = span.y0, y1 = span.y1;
    // Three rolling rows: the one above, the scanned one, the one below.
    const size_t bytes = size_t(mask.LineBytes());
    std::vector<uint8_t> store[3] = {std::vector<uint8_t>(bytes), std::vector<uint8_t>(bytes),
                                     std::vector<uint8_t>(bytes)};
    const uint8_t* rows[3];
    auto load = [&](int slot, int y) { rows[slot] = mask.ReadLine(store[slot].data(), 0, y, width); };
    int above = 0, here = 1, below = 2;
    load(above, y0 - 1);
    load(here, y0);
    for (int y = y0; y < y1; ++y) {
        load(below, y + 1);
        TLines l;
        l.line = rows[here];
        l.side[0] = rows[below];
        l.side[1] = rows[above];
        l.length = width;
        const int row = y / kTile;
        ScanLine(
            l, x0, x1, [&](int x) { return IsUniformSelected(mask, x / kTile, row); },
            [&](int shape, int& x, int n) { PaintRampRow(work, shape, x, y, n); });
        const int oldAbove = above;
        above = here;
        here = below;
        below = oldAbove;
    }
}

void SmoothMaskColumns(const NRECT& rect, const CImageTile8& mask, CImageTile8& work)
{
    const int width = mask.Width(), height = mask.Height();
    const TSpan span(rect, mask);
    if (span.Empty())
        return;
    const int x0 = span.x0, x1 = span.x1, y0 = span.y0, y1 = span.y1;
    // One tile column at a time, with the column on either side of it, held
    // as plain columns of the whole image height.
    std::vector<uint8_t> columns(size_t(kTile + 2) * size_t(height));
    auto column = [&](int j) { return columns.data() + size_t(j) * size_t(height); };
    for (int strip = x0 / kTile; strip * kTile < x1; ++strip) {
        const int left = strip * kTile - 1;
        for (int j = 0; j < kTile + 2; ++j) {
            uint8_t* out = column(j);
            const int x = left + j;
            if (x < 0 || x >= width) {
                std::memset(out, 0, size_t(height));
                continue;
            }
            for (int row = 0; row * kTile < height; ++row) {
                const int rows = std::min(kTile, height - row * kTile);
                uint8_t fill = 0;
                const CImage8* tile = mask.GetTileOrFill(x / kTile, row, fill);
                uint8_t* o = out + size_t(row) * kTile;
                if (!tile) {
                    std::memset(o, fill, size_t(rows));
                    continue;
                }
                for (int ty = 0; ty < rows; ++ty)
                    o[ty] = *tile->PixelAtUnchecked(x % kTile, ty);
            }
        }
        const int from = std::max(x0, strip * kTile), to = std::min(x1, strip * kTile + kTile);
        for (int x = from; x < to; ++x) {
            const int j = x - left;
            TLines l;
            l.line = column(j);
            l.side[0] = column(j + 1);
            l.side[1] = column(j - 1);
            l.length = height;
            const int col = x / kTile;
            ScanLine(
                l, y0, y1, [&](int y) { return IsUniformSelected(mask, col, y / kTile); },
                [&](int shape, int& y, int n) { PaintRampColumn(work, shape, x, y, n); });
        }
    }
}

bool SmoothMaskEdges(CImageTile8& mask, const NRECT& rect)
{
    mask.Compact();
    CImageTile8 work;
    if (!work.Resize(mask.Width(), mask.Height()))
        return false;
    SmoothMaskRows(rect, mask, work);
    SmoothMaskColumns(rect, mask, work);
    // The ramps only ever raise unselected pixels; OR is their maximum on
    // the 0 / 255 masks this is made for.
    TDrawMode8 m;
    m.mode = 2;
    BltTile8To8(m, mask, 0, 0, work);
    return true;
}

} // namespace reru
