/*
 * Blurs the part of a tile that lies inside a filter's rectangle, on 8-bit values or 32-bit ARGB
 * pixels, and writes the result back into the same tile. RefGauss clips the rectangle, picks a
 * kernel and runs RefPass along rows into t1, then along columns into the output. RefPass hands
 * each line to RefLine, which gathers every output in a fresh TRefSums. With a mask the output
 * goes to t2, so that the untouched image is still there to be mixed with it afterwards.
 */
#pragma once

// The Gaussian blur written the plain way, one pixel read at a time, to hold
// the engine's faster passes against: same kernel choice, same taps cut at
// the work area, same skipping of all-zero rows and columns, same divisions.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru::test {

// The colour sums carry alpha, so they divide by a, while alpha divides by the weight. An opaque
// red and a clear pixel of weight 1 each give a = 255, weight = 2: alpha 127, red still 255.
inline uint32_t RefOut32(uint64_t weight, uint64_t a, uint64_t r, uint64_t g, uint64_t b)
{
    if (a == 0 || weight == 0)
        return 0;
    return uint32_t(a / weight) << 24 | uint32_t(r / a) << 16 | uint32_t(g / a) << 8 | uint32_t(b / a);
}

// Sums of one output: weight (S or N) and alpha, red, green, blue or value.
struct TRefSums {
    uint64_t weight = 0, a = 0, r = 0, g = 0, b = 0;
    void Add(uint32_t p, uint64_t w, bool is32)
    {
        weight += w;
        if (!is32) {
            a += w * p;
            return;
        }
        const uint64_t alpha = p >> 24;
        a += w * alpha;
        r += w * alpha * ((p >> 16) & 0xFF);
        g += w * alpha * ((p >> 8) & 0xFF);
        b += w * alpha * (p & 0xFF);
    }
    uint32_t Out(bool is32) const
    {
        if (is32)
            return RefOut32(weight, a, r, g, b);
        return a == 0 || weight == 0 ? 0 : uint32_t(a / weight);
    }
};

// One line (a row when horizontal, else a column) of a pass from src to dst.
template <class TTile>
void RefLine(const TTile& src, TTile& dst, bool horizontal, int line, int start, int end, int readFrom, int readTo,
             bool box, int half, const std::vector<int>& w)
{
    constexpr bool is32 = sizeof(typename TTile::Pixel) == 4;
    auto get = [&](int i) -> uint32_t { return horizontal ? src.GetPixel(i, line) : src.GetPixel(line, i); };
    bool any = false;
    for (int i = readFrom; i < readTo; ++i)
        any = any || get(i) != 0;
    // A skipped line is not cleared: dst keeps whatever it held there before.
    if (!any)
        return;
    for (int j = start; j < end; ++j) {
        TRefSums s;
        // Taps are cut to start .. end - 1 and only those kept add weight, so a border pixel is a
        // mean of fewer pixels. With start 0, half 2 and j 0, a box sums k = 0 .. 2 and divides by
        // 3.
        for (int k = std::max(-half, start - j); k <= std::min(half, end - 1 - j); ++k)
            s.Add(get(j + k), box ? 1 : uint64_t(w[size_t(std::abs(k))]), is32);
        const auto v = typename TTile::Pixel(s.Out(is32));
        if (horizontal)
            dst.SetPixel(j, line, v);
        else
            dst.SetPixel(line, j, v);
    }
}

template <class TTile>
void RefPass(const TTile& src, TTile& dst, bool horizontal, int x0, int y0, int x1, int y1, bool box, int half,
             const std::vector<int>& w)
{
    const int length = horizontal ? src.Width() : src.Height();
    const int start = horizontal ? x0 : y0, end = horizontal ? x1 : y1;
    // For a box the zero test looks up to half pixels beyond the work area, clamped to the image.
    // The sums still stay inside it.
    const int from = box ? std::max(0, start - half) : start;
    const int to = box ? std::min(length, end + half) : end;
    for (int line = horizontal ? y0 : x0; line < (horizontal ? y1 : x1); ++line)
        RefLine(src, dst, horizontal, line, start, end, from, to, box, half, w);
}

inline uint32_t RefMerge32(uint32_t s, uint32_t d, uint32_t m)
{
    // Equals v / 255 rounded down for v from 0 to 65025: 254 gives 0, 255 gives 1, 65025 gives
    // 255.
    auto blend = [](uint32_t v) { return ((v + 1) + ((v + 1) >> 8)) >> 8; };
    if (m == 255)
        return s;
    if (m == 0)
        return d;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        uint32_t c = dc;
        // A clear destination has no colour worth mixing, so the source's is taken whole; alpha is
        // still mixed below.
        if ((d >> 24) == 0)
            c = sc;
        else if (sc != dc)
            c = blend(sc * m + dc * (255 - m));
        out |= c << shift;
    }
    return out | blend((s >> 24) * m + (d >> 24) * (255 - m)) << 24;
}

template <class TTile>
void RefGauss(const CFilterInfo& info, TTile& img, double radius)
{
    // Written as a negated comparison so that NaN returns here too.
    if (!(radius > 0.0) || !std::isfinite(radius))
        return;
    const int x0 = std::max(info.rect.x, 0), y0 = std::max(info.rect.y, 0);
    const int x1 = std::min(info.rect.x + info.rect.width, img.Width());
    const int y1 = std::min(info.rect.y + info.rect.height, img.Height());
    if (x0 >= x1 || y0 >= y1)
        return;
    // The cap keeps the conversion to int defined. The whole part decides the kernel: 8.9 still
    // takes the weight table, 9.0 takes three rounds of boxes 19 pixels wide.
    const int r = std::max(1, int(std::min(radius, 1e9)));
    TTile t1, t2;
    t1.Resize(img.Width(), img.Height());
    t2.Resize(img.Width(), img.Height());
    TTile& out = info.mask ? t2 : img;
    if (r <= 8) {
        // The table uses the unrounded radius: 0.5 gives n = 1 and weights 64 and 8. It needs n +
        // 1 entries because RefLine indexes it by distance up to half.
        const int n = int(3.0 * radius);
        std::vector<int> w;
        for (int i = 0; i <= n; ++i)
            w.push_back(int(64.0 * std::exp(-double(i * i) / (2.0 * radius * radius))));
        RefPass(img, t1, true, x0, y0, x1, y1, false, n, w);
        RefPass(t1, out, false, x0, y0, x1, y1, false, n, w);
    } else {
        for (int round = 0; round < 3; ++round) {
            RefPass(round == 0 ? img : out, t1, true, x0, y0, x1, y1, true, r, {});
            RefPass(t1, out, false, x0, y0, x1, y1, true, r, {});
        }
    }
    if (!info.mask)
        return;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t m = info.mask->GetPixel(x + info.offsetX, y + info.offsetY);
            if constexpr (sizeof(typename TTile::Pixel) == 4)
                img.SetPixel(x, y, RefMerge32(t2.GetPixel(x, y), img.GetPixel(x, y), m));
            else if (m == 255)
                img.SetPixel(x, y, t2.GetPixel(x, y));
            else if (m != 0) {
                const uint32_t v = t2.GetPixel(x, y) * m + img.GetPixel(x, y) * (255 - m);
                img.SetPixel(x, y, uint8_t(((v + 1) + ((v + 1) >> 8)) >> 8));
            }
        }
}

} // namespace reru::test
