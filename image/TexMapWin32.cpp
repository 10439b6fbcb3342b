/*
 * Draws a textured convex polygon onto a plain 32-bit image in two variants that differ in which
 * pixels a row covers and in whether the texture may repeat. Both run through ForEachCoveredRow,
 * which calls back for each row; the callback finds two crossings, derives and clips the span,
 * moves the texture position to the first pixel's centre and passes it to DrawSpan. DrawSpan then
 * steps along the row, reading through Sample and blending over the target.
 */
#include "image/TexMapWin32.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "image/Geometry.h"
#include "image/ImageTile.h"
#include "image/Samplers.h"
#include "image/TexMapScan.h"

namespace reru {

namespace {

using namespace texmap;

// The wrap flag has no effect on bicubic sampling, which has no repeating branch here.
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
        // The shift rounds down, so a position of -0.25 gives column -1, which the wrap then maps
        // from the correct side of the border.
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
    // Raising first does not advance u and v, so a caller must already have clipped the left end
    // with ClipSpanToRow, or the texture would shift.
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

// Runs rowFn(edges, y) over the target rows the polygon covers, with edges
// the ring of its sides. False for a polygon of fewer than three vertices.
template <class TRowFn>
bool ForEachCoveredRow(const CImage32& target, const CTexMapPolygon& polygon, TRowFn rowFn)
{
    if (polygon.GetCount() < 3)
        return false;
    int y0, y1;
    // No covered row is not an error: only the vertex count makes the result false.
    if (!RowRange(target.Height(), polygon, y0, y1))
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
        if (!RowCrossings(edges, y, c))
            return;
        TRowSpan s;
        if (!StartSpan(c, s))
            return;
        ClipSpanToRow(s, width);
        // Once past this test xL is at least 0 and below the width, and xR is above 0 and at most
        // the width, so both conversions to int are in range.
        if (!(s.xL < width) || !(s.xR > 0))
            return;
        // For xL = 3.7 the first pixel is 3 and d is -0.2, which takes the texture position back
        // to the pixel centre at 3.5.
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
        // Looks for two crossings at different x. Storing the same vertex twice would fill both
        // slots with one point, and the row would be dropped as empty although another side
        // crosses it further on.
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
        // Tested before clipping, which moves the ends and would leave an outside span reversed.
        if ((s.xL <= 0 && s.xR <= 0) || (s.xL >= width && s.xR >= width))
            return;
        ClipSpanToRow(s, width);
        const double fl = s.xL - std::trunc(s.xL);
        // The first pixel is the one whose centre is reached first: xL = 2.3 gives pixel 2 and d =
        // 0.2, xL = 2.7 gives pixel 3 and d = 0.8, so sampling starts at 2.5 and 3.5. On the
        // right, 5.7 gives end 6 and pixel 5 is drawn, while 5.3 stops after pixel 4.
        const int first = int(s.xL) + (fl > 0.5 ? 1 : 0);
        const int end = int(s.xR) + (s.xR - std::trunc(s.xR) >= 0.5 ? 1 : 0);
        const double d = fl <= 0.5 ? 0.5 - fl : 1.5 - fl;
        s.uL += d * s.du;
        s.vL += d * s.dv;
        DrawSpan(target, texture, info, mode, wrap, y, first, end, s.uL, s.vL, s.du, s.dv);
    });
}

} // namespace reru
