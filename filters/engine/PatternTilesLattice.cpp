// The patterns made of thick line work: Hishi Seigaiha, Kikkou, Asanoha and
// Sayagata.

#include <algorithm>
#include <cmath>

#include "filters/engine/PatternTileSupport.h"
#include "filters/engine/PatternTiles.h"
#include "image/AnglesAndDistances.h"
#include "image/PolygonFill.h"

namespace reru {

using namespace pattern_tiles;

// All strokes have a slope of one half, up or down, which matches the sides of a diamond 2a wide
// and a high.
void DrawHishiSeigaiha(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, 2.0 * a, a, ground))
        return;
    const CFillPolygonInfo info = FillOptions(antialias, true);
    const double A = a, w = a / 15.0, r = a / 2.0, q = a / 4.0, e = a / 8.0;
    // The diamond, the slanted strokes that meet below it, the chevrons
    // inside it and the strokes that continue into the neighbouring tiles.
    FillRing(image, {{A, 0}, {2 * A, r}, {A, A}, {0, r}}, w, colour, info);
    // These four strokes start and meet outside the tile, so their ends and joints never show.
    // With a = 40 the first runs from (-20, 20) to (40, 50), enters at y = 30 and leaves through
    // the bottom edge at x = 20.
    FillStroke(image, {{-r, r}, {A, A + q}}, w, colour, info);
    FillStroke(image, {{-r, r + q}, {A, A + 2 * q}}, w, colour, info);
    FillStroke(image, {{2 * A + r, r}, {A, A + q}}, w, colour, info);
    FillStroke(image, {{2 * A + r, r + q}, {A, A + 2 * q}}, w, colour, info);
    // The chevrons end exactly on the diamond's two lower sides: at x = q such a side has reached
    // y = r + q / 2, which is r + e.
    FillStroke(image, {{q, r + e}, {A, q}, {2 * A - q, r + e}}, w, colour, info);
    FillStroke(image, {{r, r + q}, {A, r}, {2 * A - r, r + q}}, w, colour, info);
    FillStroke(image, {{A - q, A - e}, {A, A - q}, {A + q, A - e}}, w, colour, info);
    // Each stroke starts on the diamond's upper left side and runs up and out of the tile. With a
    // = 40 and k = 1 it goes from (10, 15) towards (-70, -25) and crosses the left edge at y = 10.
    for (int k = 1; k <= 3; ++k)
        FillStroke(image, {{k * q, r - k * e}, {k * q - 2 * A, r - k * e - A}}, w, colour, info);
    // The mirror image, starting on the upper right side.
    for (int k = 1; k <= 3; ++k)
        FillStroke(image, {{A + k * q, k * e}, {3 * A + k * q, k * e - A}}, w, colour, info);
}

// The hexagon stands on a point: its upright sides are 2 hy long and its tips lie 2 hy above and
// below the centre. It is regular when hx is the square root of 3 times hy. The path repeats its
// first point at the end to close the loop.
void MakeKikkouHexagon(CShape& shape, double x, double y, double hx, double hy, double w)
{
    const std::vector<NPOINT> path = {{x - hx, y - hy}, {x, y - 2 * hy}, {x + hx, y - hy}, {x + hx, y + hy},
                                      {x, y + 2 * hy},  {x - hx, y + hy}, {x - hx, y - hy}};
    shape.SetThickLoop(path, w);
}

void DrawKikkou(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    const double root = std::sqrt(3.0) * a;
    // Truncating before doubling keeps the centre column l and the right edge 2l on whole pixels.
    // With a = 50 the tile is 172 by 300.
    if (!BeginTile(image, 2.0 * std::trunc(root), 6.0 * a, ground))
        return;
    const int l = int(root);
    const int g = int(0.2 * a), k = int(0.7 * l), m = int(0.7 * a);
    const double cx = l, cy = 3.0 * a;
    const CFillPolygonInfo info = FillOptions(antialias, false);
    auto hexagon = [&](double x, double y, double hx, double hy, double w) {
        CShape shape;
        MakeKikkouHexagon(shape, x, y, hx, hy, w);
        FillShape(image, shape, colour, info);
    };
    // The thick outer ring, the thin inner one and the inner rings of the
    // four neighbours whose centres lie on the tile's corners.
    hexagon(cx, cy, l, a, 3 * g);
    hexagon(cx, cy, k, m, g);
    hexagon(0, 0, k, m, g);
    hexagon(2 * cx, 0, k, m, g);
    hexagon(0, 2 * cy, k, m, g);
    hexagon(2 * cx, 2 * cy, k, m, g);
    // The upright sides shared by the corner neighbours, from the ring's tips to beyond the tile.
    // With a = 50 the upper one runs from y = 50 to y = -50.
    FillStroke(image, {{cx, cy - 2 * a}, {cx, cy - 4 * a}}, 3 * g, colour, info);
    FillStroke(image, {{cx, cy + 2 * a}, {cx, cy + 4 * a}}, 3 * g, colour, info);
}

// The verticals and the two diagonals cut the tile into equilateral triangles with sides of 2a,
// and the rings add three spokes inside each triangle.
void DrawAsanoha(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    const double root = 2.0 * std::sqrt(3.0) * a;
    if (!BeginTile(image, root, 2.0 * a, ground))
        return;
    const double W = int(root), H = 2.0 * a, A = a;
    // Here t is a twelfth of the untruncated width, so h / 2 - t and h / 2 + t fall at a third and
    // two thirds of h, the centres of the triangles where the spokes meet. With a = 60 these are
    // about 34.4 and 69.1.
    const double r = a / 30.0, h = W / 2, l = H / 2, t = a / (2.0 * std::sqrt(3.0));
    const CFillPolygonInfo info = FillOptions(antialias, false);
    auto segment = [&](double x0, double y0, double x1, double y1) {
        CShape shape;
        // The same r at both ends keeps the line from tapering.
        shape.SetTaperedLine(x0, y0, r, x1, y1, r);
        FillShape(image, shape, colour, info);
    };
    segment(h, l - A, h, l + 2 * A);
    // The edge verticals are drawn on both sides, since each tile shows only the inner half of
    // such a line.
    segment(0, l - A, 0, l + 2 * A);
    segment(W, l - A, W, l + 2 * A);
    segment(0, 0, W, H);
    segment(0, H, W, 0);
    // The four leaves, each a closed path from the centre.
    FillRing(image, {{h, l}, {h / 2 - t, l}, {0, 0}, {h / 2 + t, 0}}, 2 * r, colour, info);
    FillRing(image, {{h, l}, {3 * h / 2 + t, l}, {W, 0}, {3 * h / 2 - t, 0}}, 2 * r, colour, info);
    FillRing(image, {{h, l}, {h / 2 - t, l}, {0, H}, {h / 2 + t, H}}, 2 * r, colour, info);
    FillRing(image, {{h, l}, {3 * h / 2 + t, l}, {W, H}, {3 * h / 2 - t, H}}, 2 * r, colour, info);
}

// Walks the outline from the origin, one point per pair. The walk ends one step of direction 2
// away from the origin, and the polygon's closing edge covers that last step.
void SayagataUnit(std::vector<NPOINT>& points, const NPOINT& origin, const NPOINT steps[4])
{
    // (direction, count) pairs: four arms of a seven-step stroke with their
    // hooks, turning round the unit.
    static const int kSteps[27][2] = {
        {1, 7}, {2, 1}, {3, 1}, {2, 1}, {3, 1}, {0, 1}, {3, 1}, {2, 7}, {1, 1}, {0, 1}, {1, 1}, {2, 1}, {1, 1}, {2, 1},
        {3, 7}, {0, 1}, {1, 1}, {0, 1}, {1, 1}, {2, 1}, {1, 1}, {0, 7}, {3, 1}, {2, 1}, {3, 1}, {0, 1}, {3, 1}};
    points.clear();
    // The origin plus 27 steps.
    points.reserve(28);
    NPOINT p = origin;
    points.push_back(p);
    for (const auto& step : kSteps) {
        p += steps[step[0]] * double(step[1]);
        points.push_back(p);
    }
}

void DrawSayagata(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    const double u = a / 4.0;
    NPOINT d[4];
    // Directions 0 and 2 are half a turn apart, as are 1 and 3, so a step in one undoes a step in
    // the other. The step table relies on this order.
    const double turns[4] = {60.0, 120.0, 240.0, 300.0};
    for (int i = 0; i < 4; ++i) {
        d[i].Set(0.0, -u);
        d[i].Rotate(DegToRad(turns[i]));
    }
    // The lower bound of 1 would turn a zero or negative a into a valid size, hence the separate
    // test for a < 1 below.
    const double w = std::max(1.0, std::round(10.0 * d[0].x));
    const double h = std::max(1.0, std::round(20.0 * d[1].y));
    if (a < 1) {
        BeginTile(image, 0, 0, ground);
        return;
    }
    if (!BeginTile(image, w, h, ground))
        return;
    const CFillPolygonInfo info = FillOptions(antialias, false);
    // The unit reaches up to nine steps of direction 2 away from its origin, so origins beyond the
    // tile's edge are needed to fill it. They are spaced in groups of five steps: five of d[0] +
    // d[1] make the tile's width and five of d[1] - d[0] half its height, before rounding.
    const NPOINT origins[7] = {NPOINT(0, 0),         d[0] * 10.0,          (d[0] + d[1]) * 5.0,
                               d[0] * 15.0 + d[1] * 5.0, d[1] * 5.0 - d[0] * 5.0, (d[0] + d[1]) * 10.0,
                               d[1] * 10.0};
    std::vector<NPOINT> unit;
    for (const NPOINT& origin : origins) {
        SayagataUnit(unit, origin, d);
        // A fresh copy gives each unit the same starting options, whatever the fill does with
        // them.
        CFillPolygonInfo options = info;
        FillPolygonNZ32(image, unit, colour, 255, options);
    }
}

} // namespace reru
