/*
 * Holds the vertices of a textured polygon, finds where its edges cross a scan line with x, u and
 * v interpolated there, and plots texels onto several kinds of target. Edges keep pointers to
 * vertices, not copies, so the vertices must stay in place while the edges are in use. The plot
 * functions differ in how they read a texel: as a colour, as an 8-bit alpha or as a single bit.
 */
#include "image/TexMap.h"

namespace reru {

namespace {
// Moves scan lines off whole coordinates, so that a vertex at a whole y does not count as a
// crossing of both edges that meet there.
constexpr double kScanOffset = 0.00123456789;
} // namespace

bool CTexMapPolygon::Add(double x, double y, double u, double v)
{
    if (count_ >= kMaxVertices)
        return false;
    vertices_[count_] = TTexMapVertex{x, y, u, v};
    ++count_;
    return true;
}

bool CTexMapEdges::Add(const TTexMapVertex* a, const TTexMapVertex* b)
{
    // A fifth edge would be written past the end of the fixed ring.
    if (count_ >= kMaxEdges)
        return false;
    edges_[count_].a = a;
    edges_[count_].b = b;
    ++count_;
    return true;
}

// Returns false for a level edge or a line outside it, leaving x, u and v unset; both end points
// count as inside.
bool CTexMapEdges::Cross(int i, double c, double& x, double& u, double& v) const
{
    const TTexMapVertex* a = edges_[i].a;
    const TTexMapVertex* b = edges_[i].b;
    if (a->y == b->y)
        return false;
    if (!((a->y >= c && c >= b->y) || (a->y <= c && c <= b->y)))
        return false;
    const TTexMapVertex* hit = c == a->y ? a : (c == b->y ? b : nullptr);
    if (hit) {
        x = hit->x;
        u = hit->u;
        v = hit->v;
        return true;
    }
    // Starting from the end with the smaller y gives the same rounding whichever way the edge was
    // stored.
    const TTexMapVertex* first = a->y < b->y ? a : b;
    const TTexMapVertex* second = first == a ? b : a;
    const double f = (c - first->y) / (second->y - first->y);
    x = first->x + (second->x - first->x) * f;
    u = first->u + (second->u - first->u) * f;
    v = first->v + (second->v - first->v) * f;
    return true;
}

bool CTexMapEdges::CrossAt(int i, double y, double& x, double& u, double& v) const
{
    return Cross(i, y + kScanOffset, x, u, v);
}

bool CTexMapEdges::CrossAtExact(int i, double y, double& x, double& u, double& v) const
{
    return Cross(i, y, x, u, v);
}

void TexPlotBlend32(CImage32& target, int x, int y, uint32_t texel, const CTexMapInfo& info)
{
    target.BlendPixel(x, y, texel, info.opacity);
}

void TexPlotAlpha32(CImage32& target, int x, int y, uint32_t texel, const CTexMapInfo& info)
{
    target.BlendPixel(x, y, (info.color & 0x00FFFFFFu) | ((texel & 0xFFu) << 24), info.opacity);
}

void TexPlotBit32(CImage32& target, int x, int y, uint32_t texel, const CTexMapInfo& info)
{
    const uint32_t alpha = (texel & 1u) ? 0xFF000000u : 0u;
    target.BlendPixel(x, y, (info.color & 0x00FFFFFFu) | alpha, info.opacity);
}

void TexPlotBlendTile32(CImageTile32& target, int x, int y, uint32_t texel, const CTexMapInfo& info)
{
    target.BlendPixel(x, y, texel, info.opacity);
}

void TexPlotAlphaTile8(CImageTile8& target, int x, int y, uint32_t texel, const CTexMapInfo& /*info*/)
{
    target.BlendPixel(x, y, 255, uint8_t(texel));
}

void TexPlotBitTile1(CImageTile1& target, int x, int y, uint32_t texel, const CTexMapInfo& /*info*/)
{
    if (texel & 1u)
        target.SetPixel(x, y, 1);
}

} // namespace reru
