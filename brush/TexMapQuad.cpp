/*
 * Paints a textured polygon by scanning destination rows. WalkRows intersects each row's centre
 * line with the polygon's edges, interpolates the source position between two crossings and hands
 * the row to a callback as a pixel range with fixed-point start and steps. The 32-bit and 8-bit
 * versions share this walk and differ only in how their callbacks sample the source and blend the
 * result.
 */
#include "brush/TexMapQuad.h"

#include <algorithm>
#include <cmath>

#include "brush/TipTransform.h"
#include "image/Samplers.h"

namespace reru {

namespace {

// A source coordinate change per destination pixel past this is a degenerate row.
constexpr double kMaxStep = 1000.0;
// One texel in 16.16 fixed point; shifting right by 16 gives the texel index back.
constexpr double kFixed = 65536.0;

// Where a row's centre line crosses an edge, with the source position there.
struct THit {
    double x, u, v;
};

// Walks the rows of the polygon; span(y, first, end, u, v, du, dv) gets each row's pixels
// first .. end - 1 with the 16.16 source position of the first pixel's centre and the steps.
template <class TSpan>
bool WalkRows(int width, int height, const CTexMapPolygon& polygon, TSpan span)
{
    const int count = polygon.GetCount();
    if (count < 3)
        return false;
    CTexMapEdges edges;
    double top = polygon.GetVertex(0)->y, bottom = top;
    for (int i = 0; i < count; ++i) {
        edges.Add(polygon.GetVertex(i), polygon.GetVertex((i + 1) % count));
        top = std::min(top, polygon.GetVertex(i)->y);
        bottom = std::max(bottom, polygon.GetVertex(i)->y);
    }
    // A NaN or infinite bound cannot be converted to a row number, so nothing is drawn, yet the
    // call still counts as handled.
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return true;
    const int y0 = int(std::clamp(std::trunc(top), 0.0, double(height - 1)));
    const int y1 = int(std::clamp(std::trunc(bottom), 0.0, double(height - 1)));
    for (int y = y0; y <= y1 && height > 0; ++y) {
        THit hits[2];
        int found = 0;
        for (int e = 0; e < edges.GetCount() && found < 2; ++e) {
            THit h{};
            if (!edges.CrossAtExact(e, y + 0.5, h.x, h.u, h.v))
                continue;
            // A centre line through a shared vertex meets both its edges at the same x. Dropping
            // the repeat lets the search reach the opposite side, and it guarantees that the two
            // hits differ, so the division by their distance below is defined.
            if (found == 1 && h.x == hits[0].x)
                continue;
            hits[found++] = h;
        }
        if (found < 2)
            continue;
        if (hits[1].x < hits[0].x)
            std::swap(hits[0], hits[1]);
        THit a = hits[0], b = hits[1];
        if ((a.x <= 0 && b.x <= 0) || (a.x >= width && b.x >= width))
            continue;
        const double du = (b.u - a.u) / (b.x - a.x), dv = (b.v - a.v) / (b.x - a.x);
        if (std::fabs(du) > kMaxStep || std::fabs(dv) > kMaxStep)
            continue;
        // Moving the left end to the border must move the source position too: with a.x = -3 and
        // du = 0.5, u advances by 1.5. The steps were computed before clipping, so cutting the
        // right end needs no such correction.
        if (a.x < 0) {
            a.u += du * -a.x;
            a.v += dv * -a.x;
            a.x = 0;
        }
        if (b.x > width)
            b.x = width;
        // A pixel belongs to the row when its centre lies between the crossings, both ends
        // included. A left end at 2.3 starts at pixel 2 with 0.2 to go to its centre; one at 2.7
        // starts at pixel 3 with 0.8 to go. A right end at 5.5 gives end = 6, so pixel 5 is still
        // drawn.
        const double fa = a.x - std::trunc(a.x), fb = b.x - std::trunc(b.x);
        const int first = int(std::trunc(a.x)) + (fa > 0.5 ? 1 : 0);
        const int end = int(std::trunc(b.x)) + (fb >= 0.5 ? 1 : 0);
        const double toCentre = fa > 0.5 ? 1.5 - fa : 0.5 - fa;
        const int32_t u = int32_t((a.u + du * toCentre) * kFixed), v = int32_t((a.v + dv * toCentre) * kFixed);
        span(y, first, std::min(end, width), u, v, int32_t(du * kFixed), int32_t(dv * kFixed));
    }
    return true;
}

// Half a texel, taken off before filtering so that a position at a texel's centre, such as 2.5,
// becomes the whole number 2.0 and yields that texel unmixed.
constexpr int32_t kHalf = 32768;

} // namespace

bool TexMapQuad32(CImageTile32& dst, const CImage32& src, const CTexMapPolygon& polygon, const CTexMapInfo& info)
{
    const int sw = src.Width(), sh = src.Height();
    return WalkRows(dst.Width(), dst.Height(), polygon, [&](int y, int first, int end, int32_t u, int32_t v, int32_t du,
                                                           int32_t dv) {
        for (int x = first; x < end; ++x, u += du, v += dv) {
            uint32_t sample = 0;
            switch (info.sampling) {
            case 0: {
                int tx = u >> 16, ty = v >> 16;
                if (info.wrap) {
                    tx = WrapTexel(tx, sw);
                    ty = WrapTexel(ty, sh);
                }
                sample = src.GetPixel(tx, ty);
                break;
            }
            case 1:
                if (info.wrap)
                    src.GetPixelBilinearWrap(u - kHalf, v - kHalf, sample);
                else
                    src.GetPixelBilinear(u - kHalf, v - kHalf, sample);
                break;
            default:
                src.GetPixelBicubic(u - kHalf, v - kHalf, sample, info.wrap != 0);
                break;
            }
            // A sample with zero alpha has nothing to add, so the blend is skipped.
            if (sample >> 24)
                dst.BlendPixel(x, y, sample, info.opacity);
        }
    });
}

bool TexMapQuad8(CImageTile8& dst, const CImage8& src, const CTexMapPolygon& polygon, const CTexMapInfo& info)
{
    const int sw = src.Width(), sh = src.Height();
    return WalkRows(dst.Width(), dst.Height(), polygon, [&](int y, int first, int end, int32_t u, int32_t v, int32_t du,
                                                           int32_t dv) {
        for (int x = first; x < end; ++x, u += du, v += dv) {
            uint8_t sample = 0;
            // Only mode 0 is told apart here; every other mode filters bilinearly.
            if (info.sampling == 0) {
                int tx = u >> 16, ty = v >> 16;
                if (info.wrap) {
                    tx = WrapTexel(tx, sw);
                    ty = WrapTexel(ty, sh);
                }
                sample = src.GetPixel(tx, ty);
            } else if (info.wrap) {
                sample = SampleBilinearWrap8(src, u - kHalf, v - kHalf);
            } else {
                sample = SampleBilinear8(src, u - kHalf, v - kHalf);
            }
            if (sample)
                dst.BlendPixel(x, y, 255, sample);
        }
    });
}

} // namespace reru
