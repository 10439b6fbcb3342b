// A quick picture of a floating transform's lifted pixels alone: drawn through
// the free transform, the perspective quad or the mesh at the zoom's level,
// with coarser warps than the put-down (view/FloatingDrop.h). The display
// shows floating content through the put-down itself.

#include "document/MangaLayer.h"
#include "image/TransformBlt.h"
#include "view/FloatingWarp.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewFloating.h"

namespace reru {

namespace {

// 8 x 8 projective cells and the mesh mapper's own 8 sub-cells.
constexpr int kPreviewDepth = 3;

// Maps a canvas point to a pixel of the work image: scaled, shifted so that the region's corner
// lands at 0, then moved down by rowOffset. With scale 0.5, a region at (100, 40) and rowOffset 8,
// the point (300, 240) becomes (100, 108). The region is held by reference, so the object must not
// outlive it; the callers here build one per point and drop it.
struct TWorkPoint {
    double scale;
    const NRECT& region;
    int rowOffset;
    void operator()(double& x, double& y) const
    {
        x = scale * x - scale * region.x;
        y = scale * y - scale * region.y + rowOffset;
    }
};

// A template so that the 1, 8 and 32 bit sources share one choice of warp. A floating state that
// is none of the three kinds draws nothing.
template <class TSource>
void DrawWarped(CImage32& temp, CMangaViewFloating& floating, const TSource& source, const CTexMapInfo& info,
                double scale, const NRECT& region, int rowOffset)
{
    // The size is that of the level's image, not of the floating rectangle, because the quad and
    // the grid are built for the source they are mapped from.
    const int w = source.Width(), h = source.Height();
    if (w <= 0 || h <= 0)
        return;
    if (floating.IsFreeTransform()) {
        const NRECT& r = floating.GetRect();
        // The centre is worked out in canvas units with the move added, and becomes a work pixel
        // only afterwards. Angle and scale factors are handed on unchanged, so the source must
        // already have the size that goes with the level.
        double cx = r.x + r.width * 0.5 + floating.TranslateX();
        double cy = r.y + r.height * 0.5 + floating.TranslateY();
        TWorkPoint{scale, region, rowOffset}(cx, cy);
        CMangaViewDraw::DrawFreeTransform(temp, cx, cy, floating.Angle(), floating.ScaleX(), floating.ScaleY(),
                                          floating.IsMirrored(), source, info);
    } else if (floating.IsPerspective()) {
        CTexMapPolygon quad;
        CMangaViewDraw::BuildPerspectiveQuad(quad, floating, w, h, scale, region, rowOffset);
        CPerspectiveMapper mapper;
        mapper.Projective().SetDepth(kPreviewDepth);
        mapper.SetProjective(floating.IsPerspectiveCorrect());
        mapper.Map(temp, source, quad, info);
    } else if (floating.IsMesh()) {
        TTexMapGrid grid;
        CMangaViewDraw::BuildMeshGrid(grid, floating, w, h, scale, region, rowOffset);
        CMeshMapper mapper;
        mapper.Map(temp, source, grid, info);
    }
}

} // namespace

// Picks the source by pixel format and level, then leaves the warp to DrawWarped. Level 0 is the
// lifted image itself and higher levels come from the mipmap; a level the mipmap answers with null
// draws nothing, as does an inactive transform or a negative level.
void CMangaViewDraw::DrawFloatingTransform(CImage32& temp, CMangaViewFloating& floating, int kind, uint32_t colour,
                                           int sampling, int level, double scale, const NRECT& region,
                                           int rowOffset)
{
    if (!floating.IsActive() || level < 0)
        return;
    CTexMapInfo info;
    info.color = colour;
    info.opacity = 255;
    info.sampling = sampling;
    switch (kind) {
    case CMangaLayer::k8bpp:
        if (const CImageTile8* source = level == 0 ? &floating.GetImage8() : floating.GetMipmap8().Level(level))
            DrawWarped(temp, floating, *source, info, scale, region, rowOffset);
        break;
    // Level 0 is a 1 bit image but its mipmap levels are 8 bit ones, so the two cases need calls
    // of different types and cannot share one pointer as the other formats do.
    case CMangaLayer::k1bpp:
        if (level == 0)
            DrawWarped(temp, floating, floating.GetImage1(), info, scale, region, rowOffset);
        else if (const CImageTile8* source = floating.GetMipmap1().Level(level))
            DrawWarped(temp, floating, *source, info, scale, region, rowOffset);
        break;
    // A kind that is neither 8 nor 1 bit is taken from the 32 bit image.
    default:
        if (const CImageTile32* source = level == 0 ? &floating.GetImage32() : floating.GetMipmap32().Level(level))
            DrawWarped(temp, floating, *source, info, scale, region, rowOffset);
        break;
    }
}

// The three overloads differ only in the source type, which lets DrawWarped make the same call for
// each format. The centre is expected in pixels of temp, not in canvas units.
void CMangaViewDraw::DrawFreeTransform(CImage32& temp, double cx, double cy, double angle, double sx, double sy,
                                       bool mirrored, const CImageTile32& source, const CTexMapInfo& info)
{
    TransformBlt(temp, cx, cy, angle, sx, sy, mirrored, source, info);
}

void CMangaViewDraw::DrawFreeTransform(CImage32& temp, double cx, double cy, double angle, double sx, double sy,
                                       bool mirrored, const CImageTile8& source, const CTexMapInfo& info)
{
    TransformBlt(temp, cx, cy, angle, sx, sy, mirrored, source, info);
}

void CMangaViewDraw::DrawFreeTransform(CImage32& temp, double cx, double cy, double angle, double sx, double sy,
                                       bool mirrored, const CImageTile1& source, const CTexMapInfo& info)
{
    TransformBlt(temp, cx, cy, angle, sx, sy, mirrored, source, info);
}

// Builds the quad in canvas coordinates first and then moves each vertex in place. Only x and y
// change; whatever else a vertex holds stays as BuildPerspectivePolygon left it for the given
// source size.
void CMangaViewDraw::BuildPerspectiveQuad(CTexMapPolygon& polygon, const CMangaViewFloating& floating, int width,
                                          int height, double scale, const NRECT& region, int rowOffset)
{
    BuildPerspectivePolygon(polygon, floating, width, height);
    for (int i = 0; i < polygon.GetCount(); ++i) {
        TTexMapVertex* v = polygon.GetVertex(i);
        TWorkPoint{scale, region, rowOffset}(v->x, v->y);
    }
}

void CMangaViewDraw::BuildMeshGrid(TTexMapGrid& grid, const CMangaViewFloating& floating, int width, int height,
                                   double scale, const NRECT& region, int rowOffset)
{
    // The reru:: is needed: inside the class the plain name finds this method, which hides the
    // free function of the same name.
    reru::BuildMeshGrid(grid, floating, width, height);
    for (auto& row : grid)
        for (TTexMapVertex& v : row)
            TWorkPoint{scale, region, rowOffset}(v.x, v.y);
}

} // namespace reru
