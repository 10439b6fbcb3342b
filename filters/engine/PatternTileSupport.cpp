/*
 * Prepares a pattern tile and paints filled polygons, thick lines and coverage images onto it.
 * BeginTile has to come first, as it resizes the tile and covers it with the ground. Strokes and
 * rings become a CShape outline and go through FillShape; coverage is made at the tile's size,
 * filled by the caller and then painted in one colour.
 */
#include "filters/engine/PatternTileSupport.h"

#include <cmath>

#include "filters/engine/PatternTiles.h"
#include "image/DrawMode.h"
#include "image/MaskBlt.h"
#include "image/PolygonFill.h"

namespace reru::pattern_tiles {

bool BeginTile(CImage32& image, double width, double height, uint32_t ground)
{
    // Checked before the casts to int, which cut 17.9 to 17; a width or height that is not a
    // number fails the comparisons too.
    const bool usable = width >= 1.0 && height >= 1.0 && width <= kMaxPatternTile && height <= kMaxPatternTile;
    if (!usable || !image.Resize(int(width), int(height))) {
        image.Resize(1, 1);
        image.Fill(ground);
        return false;
    }
    image.Fill(ground);
    return true;
}

CFillPolygonInfo FillOptions(bool antialias, bool exactEnds)
{
    CFillPolygonInfo info;
    info.multiSample = antialias ? 1 : 0;
    // Exact ends count only together with anti-aliasing: (false, true) sets both options to 0.
    info.exactEnds = antialias && exactEnds ? 1 : 0;
    return info;
}

void FillPoints(CImage32& image, std::initializer_list<NPOINT> points, uint32_t colour, const CFillPolygonInfo& info)
{
    CFillPolygonInfo options = info;
    FillPolygon32(image, std::vector<NPOINT>(points), colour, 255, options);
}

void FillShape(CImage32& image, const CShape& shape, uint32_t colour, const CFillPolygonInfo& info)
{
    CFillPolygonInfo options = info;
    FillPolygonNZ32(image, shape.GetPoints(), colour, 255, options);
}

void FillStroke(CImage32& image, std::initializer_list<NPOINT> path, double w, uint32_t colour,
                const CFillPolygonInfo& info)
{
    CShape shape;
    shape.SetThickLine(std::vector<NPOINT>(path), w);
    FillShape(image, shape, colour, info);
}

void FillRing(CImage32& image, std::initializer_list<NPOINT> path, double w, uint32_t colour,
              const CFillPolygonInfo& info)
{
    std::vector<NPOINT> loop(path);
    // The path needs at least one point, as front() reads it. Points A, B, C become A, B, C, A.
    loop.push_back(loop.front());
    CShape shape;
    shape.SetThickLoop(loop, w);
    FillShape(image, shape, colour, info);
}

bool MakeCoverage(CImage8& coverage, const CImage32& tile)
{
    if (!coverage.Resize(tile.Width(), tile.Height()))
        return false;
    coverage.Fill(0);
    return true;
}

void PaintCoverage(CImage32& tile, const CImage8& coverage, uint32_t colour)
{
    TDrawMode mode;
    mode.mode = 39;
    mode.color = colour;
    // Placed at 0, 0, so coverage and tile pixels match one to one.
    BltMask8To32(mode, tile, 0, 0, coverage);
}

} // namespace reru::pattern_tiles
