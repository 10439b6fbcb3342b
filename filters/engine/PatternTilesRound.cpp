// The patterns made of discs and rings: Seigaiha, Shippou, Polka Dot, Suri
// Bitta and Hundou Tsunagi.

#include <algorithm>

#include "filters/engine/PatternTileSupport.h"
#include "filters/engine/PatternTiles.h"
#include "image/AACircle.h"
#include "image/DrawMode.h"
#include "image/MaskBlt.h"
#include "image/PolygonFill.h"

namespace reru {

using namespace pattern_tiles;

namespace {

// The value is what the disc writes into the coverage: 255 marks an area, and DrawHundou uses 0 to
// erase one.
TCircleInfo8 Disc8(uint8_t value, bool antialias)
{
    TCircleInfo8 info;
    info.value = value;
    info.opacity = 255;
    info.antiAlias = antialias ? 1 : 0;
    return info;
}

TCircleInfo32 Disc32(uint32_t colour, bool antialias)
{
    TCircleInfo32 info;
    info.colour = colour;
    info.opacity = 255;
    info.antiAlias = antialias ? 1 : 0;
    return info;
}

} // namespace

// The rings are settled in a coverage image first and coloured once at the end, so an overlapping
// scale also hides the gaps of those beneath it.
void DrawSeigaiha(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, 2.0 * a, a, ground))
        return;
    CImage8 coverage;
    if (!MakeCoverage(coverage, image))
        return;
    // Later stacks of rings paint over the earlier ones: the scales overlap.
    const int h = a / 2;
    // The order runs from top to bottom and must stay so. With a = 40 the centres are (40, 20),
    // then (0, 40) and (80, 40), then (40, 60). The last repeats the first one tile lower, and the
    // side pair lies one tile width apart.
    DrawRingTarget8(coverage, a, h, a, antialias);
    DrawRingTarget8(coverage, 0, 2 * h, a, antialias);
    DrawRingTarget8(coverage, 2 * a, 2 * h, a, antialias);
    DrawRingTarget8(coverage, a, a + h, a, antialias);
    PaintCoverage(image, coverage, colour);
}

void DrawShippou(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, a, a, ground))
        return;
    CImage8 corners, centre;
    if (!MakeCoverage(corners, image) || !MakeCoverage(centre, image))
        return;
    const TCircleInfo8 disc = Disc8(255, antialias);
    // Half the tile's side, so neighbouring corner discs just touch and each passes through the
    // tile's centre only as a petal's tip would, never beyond the middle of an edge.
    const int r = a / 2;
    FillCircle8(corners, 0, 0, r, disc);
    FillCircle8(corners, a, 0, r, disc);
    FillCircle8(corners, 0, a, r, disc);
    FillCircle8(corners, a, a, r, disc);
    FillCircle8(centre, a / 2, a / 2, r, disc);
    // Where the corner discs overlap the centre disc: the four petals.
    TDrawMode8 multiply;
    multiply.mode = 8;
    // The product lands in corners, which is therefore the image to paint; centre is only read.
    BltImage8(multiply, corners, centre);
    PaintCoverage(image, corners, colour);
}

void DrawPolkaDot(CImage32& image, int a, uint32_t colour, uint32_t ground, int density, bool antialias)
{
    if (!BeginTile(image, a, a, ground))
        return;
    // The density is a diameter in percent of a: 50 with a = 40 gives r = 10, and the maximum of
    // 100 makes neighbouring corner dots touch.
    const double r = std::clamp(density, 5, 100) * 0.005 * a;
    const TCircleInfo32 disc = Disc32(colour, antialias);
    // Each corner shows a quarter of a dot, and four adjoining tiles complete it.
    FillCircle32(image, 0, 0, r, disc);
    FillCircle32(image, a, 0, r, disc);
    FillCircle32(image, 0, a, r, disc);
    FillCircle32(image, a, a, r, disc);
    FillCircle32(image, a / 2.0, a / 2.0, r, disc);
}

void DrawSuriBitta(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, a, a, ground))
        return;
    // A half-strength rounded square with a full-strength dot in its middle.
    CShape square;
    square.SetRoundRect(0.5 * a, 0.5 * a, 0.85 * a, 0.85 * a, 0.0, 0.4);
    CFillPolygonInfo info = FillOptions(antialias, true);
    FillPolygon32(image, square.GetPoints(), colour, 128, info);
    // Drawn after the square so that the dot covers it at full strength.
    FillCircle32(image, 0.5 * a, 0.5 * a, 0.15 * a, Disc32(colour, antialias));
}

void DrawHundou(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias)
{
    if (!BeginTile(image, a, a, ground))
        return;
    CImage8 coverage;
    if (!MakeCoverage(coverage, image))
        return;
    // A disc cut by two opposite concave arcs: one weight.
    const double c = a / 2.0;
    // The disc must come first, since the two zero discs then cut into it. With a = 40 each has
    // radius 20 and its centre 28.3 from the middle, so each cut is about 11.7 deep.
    FillCircle8(coverage, c, c, c, Disc8(255, antialias));
    FillCircle8(coverage, 0, 0, c, Disc8(0, antialias));
    FillCircle8(coverage, a, a, c, Disc8(0, antialias));
    PaintCoverage(image, coverage, colour);
}

} // namespace reru
