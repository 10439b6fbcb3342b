#include "image/TexMapWin32.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "image/Geometry.h"
#include "image/ImageTile.h"
#include "image/Samplers.h"

namespace reru {

namespace {

struct TCrossing {
    double x, u, v;
};

// 16.16 position of a texture coordinate; absurd values saturate, so the
// samplers see them as outside the texture.
int64_t ToFixed(double t)
{
    const double f = t * 65536.0;
    if (!(f == f))
        return 0;
    return int64_t(std::clamp(f, -9.0e15, 9.0e15));
}

int ClampFixed(int64_t f)
{
    return int(std::clamp<int64_t>(f, INT32_MIN, INT32_MAX));
}

uint32_t Sample(const CImage32& texture, int mode, bool wrap, int u, int v)
{
    uint32_t colour = 0;
    switch (mode) {
    case 1:
        if (wrap)
            texture.GetPixelBilinearWrap(u, v, colour);
        else
            texture.GetPixelBilinear(u, v, colour);
        break;
    case 2:
        texture.GetPixelBicubic(u, v, colour, false);
        break;
    default: {
        int tx = u >> 16;
        int ty = v >> 16;
        if (wrap) {
            tx = WrapTexel(tx, texture.Width());
            ty = WrapTexel(ty, texture.Height());
        }
        colour = texture.GetPixel(tx, ty);
        break;
    }
    }
    return colour;
}

// Walks pixels first .. end - 1 of row y from the texture position at the
// centre of the first pixel.
void DrawSpan(CImage32& target, const CImage32& texture, const CTexMapInfo& info, int mode, bool wrap, int y,
              int first, int end, double u, double v, double du, double dv)
{
    uint32_t* row = target.GetLine(0, y);
    if (!row)
        return;
    first = std::max(first, 0);
    end = std::min(end, target.Width());
    int64_t fu = ToFixed(u);
    int64_t fv = ToFixed(v);
    const int64_t stepU = ToFixed(du);
    const int64_t stepV = ToFixed(dv);
    if (mode > 0) {
        fu -= 0x8000;
        fv -= 0x8000;
    }
    for (int x = first; x < end; ++x) {
        BlendPixelOver32(row + x, Sample(texture, mode, wrap, ClampFixed(fu), ClampFixed(fv)), info.opacity);
        fu += stepU;
        fv += stepV;
    }
}

// Rows from the truncated smallest to the truncated largest vertex y, kept
// inside the target; false when no row is left.
bool RowRange(const CImage32& target, const CTexMapPolygon& polygon, int& y0, int& y1)
{
    y0 = TruncToInt(polygon.GetVertex(0)->y);
    y1 = y0;
    for (int i = 1; i < polygon.GetCount(); ++i) {
        const int y = TruncToInt(polygon.GetVertex(i)->y);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    y0 = std::max(y0, 0);
    y1 = std::min(y1, target.Height() - 1);
    return y0 <= y1;
}

void BuildRing(const CTexMapPolygon& polygon, CTexMapEdges& edges)
{
    const int n = polygon.GetCount();
    for (int i = 0; i < n; ++i)
        edges.Add(polygon.GetVertex(i), polygon.GetVertex((i + 1) % n));
}

bool IsSteep(double du, double dv)
{
    return !(std::fabs(du) <= 1000.0 && std::fabs(dv) <= 1000.0);
}

// A row span between two edge crossings: its ends, the texture position at
// the left end and the texture steps per pixel.
struct TRowSpan {
    double xL, uL, vL, xR, du, dv;
};

// Orders the crossings left to right and takes the steps. False for a span
// whose texture runs too fast across it to be sampled.
bool StartSpan(TCrossing (&c)[2], TRowSpan& s)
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
void ClipSpanToRow(TRowSpan& s, int width)
{
    if (s.xL < 0) {
        s.uL += -s.xL * s.du;
        s.vL += -s.xL * s.dv;
        s.xL = 0;
    }
    if (s.xR > width)
        s.xR = width;
}

int NormalisedMode(int sampling)
{
    return sampling >= 0 && sampling <= 2 ? sampling : 0;
}

// Runs rowFn(edges, y) over the target rows the polygon covers, with edges
// the ring of its sides. False for a polygon of fewer than three vertices.
template <class TRowFn>
bool ForEachCoveredRow(const CImage32& target, const CTexMapPolygon& polygon, TRowFn rowFn)
{
    if (polygon.GetCount() < 3)
        return false;
    int y0, y1;
    if (!RowRange(target, polygon, y0, y1))
        return true;
    CTexMapEdges edges;
    BuildRing(polygon, edges);
    for (int y = y0; y <= y1; ++y)
        rowFn(edges, y);
    return true;
}

} // namespace

bool TexMapWin32(CImage32& target, const CImage32& texture, const CTexMapPolygon& polygon, const CTexMapInfo& info)
{
    const int mode = NormalisedMode(info.sampling);
    const int width = target.Width();
    return ForEachCoveredRow(target, polygon, [&](const CTexMapEdges& edges, int y) {
        TCrossing c[2];
        int found = 0;
        for (int i = 0; i < edges.GetCount() && found < 2; ++i)
            if (edges.CrossAt(i, y + 0.5, c[found].x, c[found].u, c[found].v))
                ++found;
        if (found < 2 || c[0].x == c[1].x)
            return;
        TRowSpan s;
        if (!StartSpan(c, s))
            return;
        ClipSpanToRow(s, width);
        if (!(s.xL < width) || !(s.xR > 0))
            return;
        const double d = 0.5 - (s.xL - std::trunc(s.xL));
        s.uL += d * s.du;
        s.vL += d * s.dv;
        DrawSpan(target, texture, info, mode, false, y, int(s.xL), int(s.xR), s.uL, s.vL, s.du, s.dv);
    });
}

bool TexMap2Win32(CImage32& target, const CImage32& texture, const CTexMapPolygon& polygon, const CTexMapInfo& info)
{
    const int mode = NormalisedMode(info.sampling);
    const bool wrap = info.wrap != 0 && mode != 2;
    const int width = target.Width();
    return ForEachCoveredRow(target, polygon, [&](const CTexMapEdges& edges, int y) {
        TCrossing c[2];
        int found = 0;
        for (int i = 0; i < edges.GetCount() && found < 2; ++i) {
            TCrossing t;
            if (!edges.CrossAtExact(i, y + 0.5, t.x, t.u, t.v))
                continue;
            // A vertex on the line is met by both of its edges.
            if (found == 1 && t.x == c[0].x)
                continue;
            c[found++] = t;
        }
        if (found < 2 || c[0].x == c[1].x)
            return;
        TRowSpan s;
        if (!StartSpan(c, s))
            return;
        if ((s.xL <= 0 && s.xR <= 0) || (s.xL >= width && s.xR >= width))
            return;
        ClipSpanToRow(s, width);
        const double fl = s.xL - std::trunc(s.xL);
        const int first = int(s.xL) + (fl > 0.5 ? 1 : 0);
        const int end = int(s.xR) + (s.xR - std::trunc(s.xR) >= 0.5 ? 1 : 0);
        const double d = fl <= 0.5 ? 0.5 - fl : 1.5 - fl;
        s.uL += d * s.du;
        s.vL += d * s.dv;
        DrawSpan(target, texture, info, mode, wrap, y, first, end, s.uL, s.vL, s.du, s.dv);
    });
}

} // namespace reru
