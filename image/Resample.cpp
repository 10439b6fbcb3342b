#include "image/Resample.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "image/Geometry.h"

namespace reru {

namespace {

// The 8-bit weight of column (or row) u of a footprint that starts at a and
// spans s, in 16.16 units; the first and last columns take their fractions,
// a footprint within one column the difference of the two.
struct TSpan {
    uint32_t first, last, a, end;
    TSpan(uint32_t start, uint32_t step) : a(start), end(start + step)
    {
        first = a >> 16;
        last = end >> 16;
    }
    uint32_t Weight(uint32_t u) const
    {
        uint32_t w = 255;
        if (u == first)
            w = 255 - ((a >> 8) & 255);
        if (u == last)
            w = w - (255 - ((end >> 8) & 255));
        return w;
    }
};

// Plain and tiled images alike: anything with Width, Height, GetPixel and SetPixel.
template <class TImage, class TPixel>
bool StretchRect(TImage& dst, const TImage& src, int x, int y, int w, int h, int smooth, TProgressFunc progress,
                 TPixel (*sample)(const TImage&, uint32_t, uint32_t, int, int))
{
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (int64_t(x) + w > dst.Width())
        w = dst.Width() - x;
    if (int64_t(y) + h > dst.Height())
        h = dst.Height() - y;
    if (w <= 0 || h <= 0)
        return true;
    const double rx = double(src.Width()) / dst.Width();
    const double ry = double(src.Height()) / dst.Height();
    if (rx <= 0.5 || ry <= 0.5)
        smooth = 0;
    if (smooth != 0 && smooth != 1)
        return true;
    const int sx = TruncToInt(rx * 65536);
    const int sy = TruncToInt(ry * 65536);
    for (int j = y; j < y + h; ++j) {
        if (smooth == 1) {
            for (int i = x; i < x + w; ++i)
                dst.SetPixel(i, j, sample(src, uint32_t(sx), uint32_t(sy), i, j));
        } else {
            const int v = int((int64_t(sy) * j) >> 16);
            for (int i = x; i < x + w; ++i)
                dst.SetPixel(i, j, src.GetPixel(int((int64_t(sx) * i) >> 16), v));
        }
        ProgressStep(progress, j - y, h);
    }
    return true;
}

// Tiled and plain 32-bit sources read the same way through GetPixel.
template <class TSource>
uint32_t SampleArea32(const TSource& src, uint32_t sx, uint32_t sy, int x, int y)
{
    const TSpan cols(sx * uint32_t(x), sx);
    const TSpan rows(sy * uint32_t(y), sy);
    uint64_t coverage = 0, alphaSum = 0, sum[3] = {0, 0, 0};
    for (uint32_t v = rows.first; v <= rows.last; ++v) {
        const uint32_t wy = rows.Weight(v);
        const bool edgeRow = v == rows.first || v == rows.last;
        for (uint32_t u = cols.first; u <= cols.last; ++u) {
            const uint32_t p = src.GetPixel(int(u), int(v));
            uint32_t a = p >> 24;
            if (edgeRow || u == cols.first || u == cols.last) {
                const uint32_t w = cols.Weight(u) * wy / 255;
                a = a * w / 255;
                coverage += w;
            } else {
                coverage += 255;
            }
            alphaSum += a;
            sum[0] += uint64_t(p & 0xFF) * a;
            sum[1] += uint64_t((p >> 8) & 0xFF) * a;
            sum[2] += uint64_t((p >> 16) & 0xFF) * a;
        }
    }
    if (alphaSum == 0)
        return 0;
    const uint32_t b = uint32_t(sum[0] / alphaSum) & 0xFF;
    const uint32_t g = uint32_t(sum[1] / alphaSum) & 0xFF;
    const uint32_t r = uint32_t(sum[2] / alphaSum) & 0xFF;
    const uint32_t a = uint32_t(alphaSum * 255 / coverage) & 0xFF;
    return b | (g << 8) | (r << 16) | (a << 24);
}

// The source rows one area reduction may hold at once.
constexpr size_t kMostRowBytes = size_t(64) << 20;

// The area means of rows y .. y + h - 1, columns x .. x + w - 1 of an 8-bit tiled picture read row
// by row instead of pixel by pixel: the source rows under each output row are copied out once
// (kept in a ring while the next rows need them), with zeros past the picture's edges as GetPixel
// gives them. The sums are SampleAreaTile8's. False when the rows would take too much memory.
bool AreaRows8(CImageTile8& dst, const CImageTile8& src, int x, int y, int w, int h, uint32_t sx, uint32_t sy,
               double ry, TProgressFunc progress)
{
    // A footprint ends at most one column or row past the picture, and covers at most
    // ceil(ry) + 1 rows: each source row is kept in slot v % slots while the rows need it.
    const size_t lineBytes = size_t(src.LineBytes()) + 2 * CImageTile8::kTileSize;
    const size_t slots = size_t(std::ceil(ry)) + 2;
    if (slots * lineBytes > kMostRowBytes)
        return false;
    std::vector<std::vector<uint8_t>> rows(slots, std::vector<uint8_t>(lineBytes, 0));
    std::vector<uint32_t> rowIndex(slots, UINT32_MAX);
    std::vector<const uint8_t*> window;
    for (int j = y; j < y + h; ++j) {
        const TSpan down(sy * uint32_t(j), sy);
        // A footprint whose end wrapped past 2^32 covers no row, as in SampleAreaTile8.
        const size_t count = down.last >= down.first ? size_t(down.last - down.first) + 1 : 0;
        window.assign(count, nullptr);
        for (size_t k = 0; k < count; ++k) {
            const uint32_t v = down.first + uint32_t(k);
            const size_t slot = v % slots;
            std::vector<uint8_t>& line = rows[slot];
            if (rowIndex[slot] != v) {
                if (v < uint32_t(src.Height()) && src.ReadLine(line.data(), 0, int(v), src.Width()) != nullptr)
                    std::fill(line.begin() + src.Width(), line.end(), uint8_t(0));
                else
                    std::fill(line.begin(), line.end(), uint8_t(0));
                rowIndex[slot] = v;
            }
            window[k] = line.data();
        }
        for (int i = x; i < x + w; ++i) {
            const TSpan across(sx * uint32_t(i), sx);
            uint64_t coverage = 0, sum = 0;
            for (size_t k = 0; k < count; ++k) {
                const uint32_t v = down.first + uint32_t(k);
                const uint32_t wy = down.Weight(v);
                const bool edgeRow = v == down.first || v == down.last;
                const uint8_t* line = window[k];
                for (uint32_t u = across.first; u <= across.last; ++u) {
                    // Columns past the copied row read as GetPixel reads them: nothing.
                    const uint32_t p = u < lineBytes ? line[u] : 0;
                    if (edgeRow || u == across.first || u == across.last) {
                        const uint32_t weight = across.Weight(u) * wy / 255;
                        coverage += weight;
                        sum += p * weight / 255;
                    } else {
                        coverage += 255;
                        sum += p;
                    }
                }
            }
            dst.SetPixel(i, j, sum == 0 ? 0 : uint8_t(sum * 255 / coverage));
        }
        ProgressStep(progress, j - y, h);
    }
    return true;
}

} // namespace

uint32_t SampleAreaTile32(const CImageTile32& src, uint32_t sx, uint32_t sy, int x, int y)
{
    return SampleArea32(src, sx, sy, x, y);
}

uint32_t SampleAreaImage32(const CImage32& src, uint32_t sx, uint32_t sy, int x, int y)
{
    return SampleArea32(src, sx, sy, x, y);
}

uint8_t SampleAreaTile8(const CImageTile8& src, uint32_t sx, uint32_t sy, int x, int y)
{
    const TSpan cols(sx * uint32_t(x), sx);
    const TSpan rows(sy * uint32_t(y), sy);
    uint64_t coverage = 0, sum = 0;
    for (uint32_t v = rows.first; v <= rows.last; ++v) {
        const uint32_t wy = rows.Weight(v);
        const bool edgeRow = v == rows.first || v == rows.last;
        for (uint32_t u = cols.first; u <= cols.last; ++u) {
            const uint32_t p = src.GetPixel(int(u), int(v));
            if (edgeRow || u == cols.first || u == cols.last) {
                const uint32_t w = cols.Weight(u) * wy / 255;
                coverage += w;
                sum += p * w / 255;
            } else {
                coverage += 255;
                sum += p;
            }
        }
    }
    if (sum == 0)
        return 0;
    return uint8_t(sum * 255 / coverage);
}

bool StretchTile32Rect(CImageTile32& dst, const CImageTile32& src, int x, int y, int w, int h, int smooth,
                       TProgressFunc progress)
{
    return StretchRect(dst, src, x, y, w, h, smooth, progress, &SampleAreaTile32);
}

bool StretchTile32(CImageTile32& dst, const CImageTile32& src, int smooth, TProgressFunc progress)
{
    return StretchTile32Rect(dst, src, 0, 0, dst.Width(), dst.Height(), smooth, progress);
}

bool StretchTile8Rect(CImageTile8& dst, const CImageTile8& src, int x, int y, int w, int h, int smooth,
                      TProgressFunc progress)
{
    if (smooth == 1 && dst.Width() > 0 && dst.Height() > 0) {
        // The clipping and the steps StretchRect takes.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int64_t x1 = std::min<int64_t>(int64_t(x) + w, dst.Width());
        const int64_t y1 = std::min<int64_t>(int64_t(y) + h, dst.Height());
        const double rx = double(src.Width()) / dst.Width();
        const double ry = double(src.Height()) / dst.Height();
        if (x1 <= x0 || y1 <= y0)
            return true;
        if (rx > 0.5 && ry > 0.5 &&
            AreaRows8(dst, src, x0, y0, int(x1 - x0), int(y1 - y0), uint32_t(TruncToInt(rx * 65536)),
                      uint32_t(TruncToInt(ry * 65536)), ry, progress))
            return true;
    }
    return StretchRect(dst, src, x, y, w, h, smooth, progress, &SampleAreaTile8);
}

bool StretchTile8(CImageTile8& dst, const CImageTile8& src, int smooth, TProgressFunc progress)
{
    return StretchTile8Rect(dst, src, 0, 0, dst.Width(), dst.Height(), smooth, progress);
}

bool StretchImage32(CImage32& dst, const CImage32& src, bool smooth, TProgressFunc progress)
{
    return StretchRect(dst, src, 0, 0, dst.Width(), dst.Height(), smooth ? 1 : 0, progress, &SampleAreaImage32);
}

} // namespace reru
