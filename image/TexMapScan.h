#pragma once

// The scan-line walk the texture mappers share: which target rows a polygon
// covers, where a row crosses its sides, and the span between two crossings
// with its texture steps. Internal to the mappers of image/.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "image/Geometry.h"
#include "image/TexMap.h"

namespace reru::texmap {

struct TCrossing {
    double x, u, v;
};

// A row span between two edge crossings: its ends, the texture position at
// the left end and the texture steps per pixel.
struct TRowSpan {
    double xL, uL, vL, xR, du, dv;
};

// 16.16 position of a texture coordinate; absurd values saturate, so the
// samplers see them as outside the texture.
inline int64_t ToFixed(double t)
{
    const double f = t * 65536.0;
    if (!(f == f))
        return 0;
    return int64_t(std::clamp(f, -9.0e15, 9.0e15));
}

inline int ClampFixed(int64_t f) { return int(std::clamp<int64_t>(f, INT32_MIN, INT32_MAX)); }

// Rows from the truncated smallest to the truncated largest vertex y, kept
// inside 0 .. height - 1; false when no row is left.
inline bool RowRange(int height, const CTexMapPolygon& polygon, int& y0, int& y1)
{
    y0 = TruncToInt(polygon.GetVertex(0)->y);
    y1 = y0;
    for (int i = 1; i < polygon.GetCount(); ++i) {
        const int y = TruncToInt(polygon.GetVertex(i)->y);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    y0 = std::max(y0, 0);
    y1 = std::min(y1, height - 1);
    return y0 <= y1;
}

inline void BuildRing(const CTexMapPolygon& polygon, CTexMapEdges& edges)
{
    const int n = polygon.GetCount();
    for (int i = 0; i < n; ++i)
        edges.Add(polygon.GetVertex(i), polygon.GetVertex((i + 1) % n));
}

inline bool IsSteep(double du, double dv) { return !(std::fabs(du) <= 1000.0 && std::fabs(dv) <= 1000.0); }

// Orders the crossings left to right and takes the steps. False for a span
// whose texture runs too fast across it to be sampled.
inline bool StartSpan(TCrossing (&c)[2], TRowSpan& s)
{
    if (c[1].x < c[0].x)
        std::swap(c[0], c[1]);
    s.xL = c[0].x;
    s.uL = c[0].u;
    s.vL = c[0].v;
    s.xR = c[1].x;
    s.du = (c[1].u - s.uL) / (s.xR - s.xL);
    s.dv = (c[1].v - s.vL) / (s.xR - s.xL);
    return !IsSteep(s.du, s.dv);
}

// Moves a left end before column 0 onto it, the texture position with it, and
// cuts the right end at the width.
inline void ClipSpanToRow(TRowSpan& s, int width)
{
    if (s.xL < 0) {
        s.uL += -s.xL * s.du;
        s.vL += -s.xL * s.dv;
        s.xL = 0;
    }
    if (s.xR > width)
        s.xR = width;
}

// The first two crossings of row y's centre line (just below it) in edge
// order; false with fewer than two or when both lie at one x.
inline bool RowCrossings(const CTexMapEdges& edges, int y, TCrossing (&c)[2])
{
    int found = 0;
    for (int i = 0; i < edges.GetCount() && found < 2; ++i)
        if (edges.CrossAt(i, y + 0.5, c[found].x, c[found].u, c[found].v))
            ++found;
    return found == 2 && c[0].x != c[1].x;
}

inline int NormalisedMode(int sampling) { return sampling >= 0 && sampling <= 2 ? sampling : 0; }

} // namespace reru::texmap
