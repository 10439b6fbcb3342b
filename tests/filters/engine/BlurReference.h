/*
 * Gives slow reference results for four filters, each changing the layer in place. RefMotion and
 * RefRadial supply only a function for one pixel; RefTileBlur chooses the tiles through
 * RefTilesOf, skips those with nothing around them and mixes by the mask. They and RefLens read
 * from a copy taken first, so no pixel sees a neighbour that is already filtered. RefUnsharp takes
 * its blur from FilterGauss32 or FilterGauss8, so only its sharpening is independent of the
 * engine.
 */
#pragma once

// The motion, radial, lens and unsharp filters written the plain way, one
// pixel and one tap at a time, from their formulas, to hold the engines'
// faster and threaded paths against.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "filters/engine/FilterInfo.h"
#include "filters/engine/GaussBlur.h"
#include "image/ImageTile.h"

namespace reru::test {

// An empty intersection comes back as all zeros, never with a negative size, so callers can test
// the width alone.
inline NRECT RefClip(const NRECT& r, int w, int h)
{
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, w), y1 = std::min(r.y + r.height, h);
    return x0 < x1 && y0 < y1 ? NRECT(x0, y0, x1 - x0, y1 - y0) : NRECT(0, 0, 0, 0);
}

// Calls fn(col, row) for the tiles of the grid in the tile range of the
// rectangle cut to the image: from its corner's tile, two tiles more than it
// spans in each direction.
template <class TTile, class TFn>
void RefTilesOf(const TTile& img, const NRECT& rect, TFn fn)
{
    const NRECT r = RefClip(rect, img.Width(), img.Height());
    if (r.width == 0)
        return;
    const int c0 = r.x / 128, r0 = r.y / 128;
    // The count starts at the corner's tile, not at its pixel. With x = 100 and width 100, c0 is 0
    // and c1 is 0 + 227 / 128 + 2 = 3, so columns 0 to 2 are visited although the pixels end in
    // column 1.
    const int c1 = c0 + (r.width + 127) / 128 + 2, r1 = r0 + (r.height + 127) / 128 + 2;
    for (int row = r0; row < std::min(r1, img.TileCountY()); ++row)
        for (int col = c0; col < std::min(c1, img.TileCountX()); ++col)
            fn(col, row);
}

// Looks at the square of 2k + 1 tiles a side centred on (col, row), leaving out places off the
// grid. A tile counts as content when it has its own pixels, whatever their values, or when its
// fill is not 0.
template <class TTile>
bool RefContentAround(const TTile& img, int col, int row, int k)
{
    for (int r = row - k; r <= row + k; ++r)
        for (int c = col - k; c <= col + k; ++c)
            if (img.IsTileInGrid(c, r)) {
                typename TTile::Pixel fill;
                if (img.GetTileOrFill(c, r, fill) || fill != 0)
                    return true;
            }
    return false;
}

// Mixes r over s by h out of 255, rounding down: 200 over 100 at 128 gives 38300 / 255 = 150. A
// 32-bit value is mixed byte by byte, alpha included; otherwise the whole value is one channel.
inline uint32_t RefTruncMix(uint32_t r, uint32_t s, uint32_t h, bool is32)
{
    if (!is32)
        return (h * r + (255 - h) * s) / 255;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((h * ((r >> shift) & 0xFF) + (255 - h) * ((s >> shift) & 0xFF)) / 255) << shift;
    return out;
}

// Weighted taps at source positions; weight 0 taps count as inside too.
struct TRefTaps {
    uint64_t w = 0, a = 0, r = 0, g = 0, b = 0;
    void Add(uint32_t p, uint64_t weight, bool is32)
    {
        w += weight;
        if (!is32) {
            a += weight * p;
            return;
        }
        // Colour is weighted by alpha as well, so a transparent pixel lowers the result's alpha
        // without tinting it. Opaque red and a transparent pixel at weight 1 give w = 2 and a =
        // 255, hence alpha 127 and red still 255.
        const uint64_t m = weight * (p >> 24);
        a += m;
        r += m * ((p >> 16) & 0xFF);
        g += m * ((p >> 8) & 0xFF);
        b += m * (p & 0xFF);
    }
    uint32_t Out(bool is32) const
    {
        if (!is32)
            return w ? uint32_t(a / w) : 0;
        // Alpha is divided by the weights but colour by the alpha sum, so both have to be non-zero
        // before the division below.
        if (w == 0 || a == 0)
            return 0;
        return uint32_t(a / w) << 24 | uint32_t(r / a) << 16 | uint32_t(g / a) << 8 | uint32_t(b / a);
    }
};

// Runs fn(x, y) -> result for every pixel of every tile the blur visits and
// writes the result through the mask.
template <class TTile, class TFn>
void RefTileBlur(const CFilterInfo& info, const TTile& src, TTile& dst, int reach, TFn fn)
{
    constexpr bool is32 = sizeof(typename TTile::Pixel) == 4;
    RefTilesOf(src, info.rect, [&](int col, int row) {
        if (!RefContentAround(src, col, row, reach))
            return;
        // The whole tile is written, including pixels outside info.rect; only the mask holds the
        // result back within a tile.
        for (int y = row * 128; y < std::min(row * 128 + 128, src.Height()); ++y)
            for (int x = col * 128; x < std::min(col * 128 + 128, src.Width()); ++x) {
                uint32_t v = fn(x, y);
                if (info.mask) {
                    // The mask is in canvas coordinates, so the layer's offset is added. The old
                    // pixel comes from src, because dst may be the layer being overwritten.
                    const uint32_t h = info.mask->GetPixel(x + info.offsetX, y + info.offsetY);
                    if (h != 255)
                        v = RefTruncMix(v, src.GetPixel(x, y), h, is32);
                }
                dst.SetPixel(x, y, typename TTile::Pixel(v));
            }
    });
}

template <class TTile>
void RefMotion(const CFilterInfo& info, TTile& img, double strength, double angle)
{
    constexpr bool is32 = sizeof(typename TTile::Pixel) == 4;
    const int n = int(2 * std::min(strength, 128.0));
    // 32768 is half a pixel in 16-bit fixed point, so n = 2 x strength taps on each side reach
    // strength pixels. At strength 6 and angle 0, tap 12 lands at (12 x 32768) >> 16 = 6. The
    // shift rounds down, so tap -1 moves a whole pixel back while tap 1 stays.
    const int dx = int(std::cos(angle) * 32768), dy = int(std::sin(angle) * 32768);
    std::vector<int> w;
    for (int i = 0; i <= n; ++i) {
        const double sigma = 0.33 * n;
        // The weights fall from 100 at the centre to 1 at i = n, where the exponent is about -4.6.
        // With n = 0 sigma would be 0 and the division 0 / 0, so the single tap gets its weight
        // directly.
        w.push_back(n == 0 ? 100 : int(100 * std::exp(-double(i * i) / (2 * (sigma * sigma)))));
    }
    TTile src;
    src.Copy(img);
    const int reach = n >= 256 ? 3 : n >= 128 ? 2 : 1;
    RefTileBlur(info, src, img, reach, [&](int x, int y) {
        TRefTaps t;
        for (int j = -n; j <= n; ++j) {
            bool inside = false;
            const uint32_t p = src.GetPixelChecked(x + ((j * dx) >> 16), y + ((j * dy) >> 16), inside);
            // Taps off the image add neither colour nor weight, so borders do not fade toward
            // transparent.
            if (inside)
                t.Add(p, uint64_t(w[size_t(std::abs(j))]), is32);
        }
        return t.Out(is32);
    });
}

template <class TTile>
void RefRadial(const CFilterInfo& info, TTile& img, double strength, int cx, int cy)
{
    constexpr bool is32 = sizeof(typename TTile::Pixel) == 4;
    const double s = std::min(strength, 256.0);
    const double d = std::sqrt(double(img.Width()) * img.Width() + double(img.Height()) * img.Height());
    TTile src;
    src.Copy(img);
    const int reach = s >= 256 ? 3 : s >= 128 ? 2 : 1;
    RefTileBlur(info, src, img, reach, [&](int x, int y) {
        const double vx = x - cx, vy = y - cy, len = std::sqrt(vx * vx + vy * vy);
        // The length of the blur grows with the distance from the centre, as a share of the image
        // diagonal. On a 300 x 400 image d is 500; a pixel 250 away at strength 20 gets t = 0.5
        // and n = 20, so its half-pixel taps reach 10 pixels each way along the ray. At the centre
        // itself n is 0 and the pixel is its own only tap.
        const double t = std::min(len / d, 1.0);
        const int n = int(s * 2 * t);
        const int dx = len > 0 ? int(vx / len * 32768) : 0, dy = len > 0 ? int(vy / len * 32768) : 0;
        TRefTaps taps;
        for (int i = -n; i <= n; ++i) {
            bool inside = false;
            const uint32_t p = src.GetPixelChecked(x + ((i * dx) >> 16), y + ((i * dy) >> 16), inside);
            if (inside)
                taps.Add(p, 1, is32);
        }
        return taps.Out(is32);
    });
}

// Per pixel from a fresh sum over the disc.
inline void RefLens(const CFilterInfo& info, CImageTile32& img, int r, double p)
{
    CImageTile32 src;
    src.Copy(img);
    const NRECT rect = RefClip(info.rect, img.Width(), img.Height());
    auto power = [&](double c) { return p == 2.0 ? c * c : std::pow(c, p); };
    // Turns a sum of alpha x c^p back into a channel value. Since n x m is the alpha sum, s / n /
    // m is the alpha-weighted mean of the powers, and the root undoes the power.
    auto colour = [&](double s, double n, double m) -> uint32_t {
        const double base = s / n / m;
        if (!(base > 0))
            return 0;
        const double c = p == 2.0 ? std::sqrt(base) : std::pow(base, 1 / p);
        return c >= 255 ? 255 : uint32_t(c);
    };
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            double n = 0, a = 0, sr = 0, sg = 0, sb = 0;
            for (int dy = -r; dy <= r; ++dy) {
                // Half the width of the disc's row: for r = 5 and dy = 3 it is 4, giving 9 pixels.
                // The top and bottom rows are one pixel wide.
                const int c = r * r - dy * dy > 0 ? int(std::sqrt(double(r * r - dy * dy))) : 0;
                for (int dx = -c; dx <= c; ++dx) {
                    // Positions off the image repeat the nearest edge pixel, so n is the full disc
                    // everywhere, unlike in the motion and radial blurs.
                    const uint32_t q = src.GetPixel(std::clamp(x + dx, 0, img.Width() - 1),
                                                    std::clamp(y + dy, 0, img.Height() - 1));
                    const double qa = q >> 24;
                    n += 1;
                    a += qa;
                    sr += qa * power((q >> 16) & 0xFF);
                    sg += qa * power((q >> 8) & 0xFF);
                    sb += qa * power(q & 0xFF);
                }
            }
            const double m = a / n;
            uint32_t v = m == 0 ? 0 : uint32_t(m) << 24 | colour(sr, n, m) << 16 | colour(sg, n, m) << 8 | colour(sb, n, m);
            const uint32_t k = info.MaskAt(x, y);
            if (k == 0)
                continue;
            if (k != 255) {
                const uint32_t s = src.GetPixel(x, y);
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t t = ((v >> shift) & 0xFF) * k + ((s >> shift) & 0xFF) * (255 - k);
                    // Division by 255, rounded down, done with shifts: t = 38300 gives (38301 +
                    // 149) >> 8 = 150.
                    out |= (((t + 1) + ((t + 1) >> 8)) >> 8) << shift;
                }
                v = out;
            }
            img.SetPixel(x, y, v);
        }
}

template <class TTile>
void RefUnsharp(const CFilterInfo& info, TTile& img, double radius, int amount)
{
    constexpr bool is32 = sizeof(typename TTile::Pixel) == 4;
    TTile blurred;
    // The blur runs on a copy because sharpening needs the original and the blurred value of the
    // same pixel. The mask is not read again below; it reaches the result only through info in the
    // blur.
    blurred.Copy(img);
    if constexpr (is32)
        FilterGauss32(info, blurred, radius);
    else
        FilterGauss8(info, blurred, radius);
    // Pushes the original away from the blur by amount percent: o = 100, b = 80 and amount 150
    // give 100 + 30 = 130. The division rounds toward zero, so a difference of -1 gives -1 and not
    // -2.
    auto sharpen = [&](int o, int b) { return std::clamp(o + (o - b) * amount / 100, 0, 255); };
    RefTilesOf(img, info.rect, [&](int col, int row) {
        typename TTile::Pixel fill;
        if (!img.GetTileOrFill(col, row, fill) && fill == 0)
            return;
        for (int y = row * 128; y < std::min(row * 128 + 128, img.Height()); ++y)
            for (int x = col * 128; x < std::min(col * 128 + 128, img.Width()); ++x) {
                const uint32_t o = img.GetPixel(x, y), b = blurred.GetPixel(x, y);
                if (o == b)
                    continue;
                // Alpha stays as it was in the original; the loop below sharpens only the three
                // colour bytes, or the single byte of an 8-bit layer.
                uint32_t v = is32 ? (o & 0xFF000000u) : 0;
                for (int shift = 0; shift < (is32 ? 24 : 8); shift += 8)
                    v |= uint32_t(sharpen(int((o >> shift) & 0xFF), int((b >> shift) & 0xFF))) << shift;
                img.SetPixel(x, y, typename TTile::Pixel(v));
            }
    });
}

} // namespace reru::test
