// The patterns made of straight-edged blocks: Sanki Kuzushi, Yagasuri,
// Uroko, Hound's Tooth, Checker Board and Tatewaku.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "filters/engine/PatternTileSupport.h"
#include "filters/engine/PatternTiles.h"

namespace reru {

using namespace pattern_tiles;

namespace {

// The pattern colour over a rectangle, source-over at full opacity.
void PaintRect(CImage32& image, int x, int y, int w, int h, uint32_t colour)
{
    // The rectangle is half-open, so column x + w and row y + h stay untouched, and a zero or
    // negative w or h paints nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            image.BlendPixel(i, j, colour, 255);
}

} // namespace

// Draws one block of horizontal bars and one of vertical bars, each a by a, then stamps each of
// them twice into the 2a by 2a tile.
void DrawSankiKuzushi(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, 2.0 * a, 2.0 * a, ground))
        return;
    // Two blocks, four horizontal bars and four vertical ones, laid out as a
    // checkerboard of blocks.
    CImage32 across(a, a), down(a, a);
    across.Fill(ground);
    down.Fill(ground);
    // Fractional bars are needed only when a is not a multiple of 8. With a = 20, u is 2.5, so the
    // bars run from 1.25 to 18.75 and start at 1.25, 6.25, 11.25 and 16.25, which leaves a margin
    // of u / 2 on all four sides.
    if (antialias && a % 8 != 0) {
        const double u = a / 8.0;
        const CFillPolygonInfo info = FillOptions(true, true);
        const double x0 = u / 2, x1 = u / 2 + (a - u);
        for (int i = 0; i < 4; ++i) {
            const double y0 = u / 2 + 2 * u * i, y1 = y0 + u;
            FillPoints(across, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour, info);
            // The same bar with x and y swapped, so the two blocks stay exact transposes of each
            // other.
            FillPoints(down, {{y0, x0}, {y1, x0}, {y1, x1}, {y0, x1}}, colour, info);
        }
    } else {
        // Whole-pixel bars: a = 16 gives e = 2 and f = 1, so four bars 14 long and 2 thick start
        // at 1, 5, 9 and 13.
        const int e = a / 8, f = e / 2;
        for (int i = 0; i < 4; ++i) {
            across.FillRect(f, f + 2 * e * i, a - e, e, colour);
            down.FillRect(f + 2 * e * i, f, e, a - e, colour);
        }
    }
    // The horizontal block goes on one diagonal and the vertical one on the other, so neighbouring
    // blocks differ across the tile's edges too.
    image.Blt(0, 0, across);
    image.Blt(a, a, across);
    image.Blt(a, 0, down);
    image.Blt(0, a, down);
}

// The left half colours its slanted side pieces outside a band a + q high and its centre strip
// inside it; the right half does the reverse. That band is half the tile's height, so the two
// halves are inverses and the cut pieces continue in the next tile.
void DrawYagasuri(CImage32& image, int a, uint32_t colour, uint32_t ground, bool variant, bool antialias)
{
    // Sizes in 64 bits first: an absurd size must not overflow on its way
    // to being refused.
    const int64_t p64 = a / 5;
    const int64_t q64 = int64_t(variant ? 3 : 2) * a;
    if (!BeginTile(image, double(4 * int64_t(a) + 2 * p64), double(2 * int64_t(a) + 2 * q64), ground))
        return;
    // The narrowing to int waits until BeginTile has accepted the size. With a = 10 and no
    // variant, p = 2 and q = 20, which makes a tile of 44 by 60.
    const int p = int(p64), q = int(q64), w = 4 * a + 2 * p;
    const CFillPolygonInfo info = FillOptions(antialias, true);
    const double A = a, P = p, Q = q, W = w;
    FillPoints(image, {{0, 0}, {A, 0}, {A, A}}, colour, info);
    FillPoints(image, {{A + P, 0}, {2 * A + P, 0}, {A + P, A}}, colour, info);
    PaintRect(image, a, a, p, a + q, colour);
    FillPoints(image, {{0, A + Q}, {A, 2 * A + Q}, {A, 2 * A + 2 * Q}, {0, 2 * A + 2 * Q}}, colour, info);
    FillPoints(image, {{2 * A + P, A + Q}, {2 * A + P, 2 * A + 2 * Q}, {A + P, 2 * A + 2 * Q}, {A + P, 2 * A + Q}},
               colour, info);
    FillPoints(image, {{2 * A + P, 0}, {3 * A + P, A}, {3 * A + P, 2 * A + Q}, {2 * A + P, A + Q}}, colour, info);
    FillPoints(image, {{W, 0}, {W, A + Q}, {W - A, 2 * A + Q}, {W - A, A}}, colour, info);
    PaintRect(image, 3 * a + p, 0, p, a, colour);
    PaintRect(image, 3 * a + p, 2 * a + q, p, q, colour);
}

// The tile holds two rows of triangles, the lower one shifted by half a side and therefore split
// into two halves that join across the left and right edges.
void DrawUroko(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    // Twice the height of an equilateral triangle with side a. For a = 100 the rows end at h = 86
    // and e = 173.
    const double root = std::sqrt(3.0) * a;
    if (!BeginTile(image, a, root, ground))
        return;
    const int e = int(root), f = a / 2, h = e / 2;
    const CFillPolygonInfo info = FillOptions(antialias, true);
    const double A = a, E = e, F = f, H = h;
    FillPoints(image, {{F, 0}, {A, H}, {0, H}}, colour, info);
    FillPoints(image, {{0, H}, {F, E}, {0, E}}, colour, info);
    FillPoints(image, {{A, H}, {A, E}, {F, E}}, colour, info);
}

// Of the four a by a quarters, the lower left is solid and the upper right stays ground. The other
// two carry diagonal stripes in opposite phase, so that colour in one matches ground in the other.
void DrawHoundsTooth(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, 2.0 * a, 2.0 * a, ground))
        return;
    const CFillPolygonInfo info = FillOptions(antialias, true);
    // The halving is done in integers, so a = 15 gives F = 7 and the stripe corners stay on whole
    // pixels.
    const double A = a, F = a / 2;
    image.FillRect(0, a, a, a, colour);
    FillPoints(image, {{F, 0}, {A, 0}, {0, A}, {0, F}}, colour, info);
    FillPoints(image, {{A, F}, {A, A}, {F, A}}, colour, info);
    FillPoints(image, {{A, A}, {A + F, A}, {A, A + F}}, colour, info);
    FillPoints(image, {{2 * A, A}, {2 * A, A + F}, {A + F, 2 * A}, {A, 2 * A}}, colour, info);
}

// Needs no antialias flag, because each edge lies on a whole pixel.
void DrawChecker(CImage32& image, int a, uint32_t colour, uint32_t ground)
{
    if (!BeginTile(image, 2.0 * a, 2.0 * a, ground))
        return;
    image.FillRect(0, 0, a, a, colour);
    image.FillRect(a, a, a, a, colour);
}

void DrawTatewaku(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, a, 2.5 * a, ground))
        return;
    // Two lines that swell toward and away from each other down the tile.
    const int n = int(2.5 * a);
    const double half = a / 16.0;
    for (int i = 0; i < n; ++i) {
        const double c = std::cos(double(i) / n * 2.0 * std::numbers::pi);
        const double g = a * c / 7.0 + a / 4.0;
        const double k = 3.0 * a / 4.0 - a * c / 7.0;
        if (antialias) {
            // The row is the first argument here but the third in DrawHLine below.
            image.DrawHLineAA(i, g - half, g + half, colour, 255);
            image.DrawHLineAA(i, k - half, k + half, colour, 255);
        } else {
            image.DrawHLine(int(g - half), int(g + half), i, colour, 255);
            image.DrawHLine(int(k - half), int(k + half), i, colour, 255);
        }
    }
}

} // namespace reru
