#include <cstdlib>

#include "filters/engine/EdgeEffect.h"
#include "filters/engine/EdgeRange.h"

namespace reru {

using namespace edge_detail;

namespace {

// Ramps for the widths 1 .. 10, indexed by the distance 0 .. width.
constexpr uint8_t kRamps[10][11] = {
    {255, 128},
    {255, 255, 127},
    {255, 255, 170, 85},
    {255, 255, 255, 170, 85},
    {255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
    {255, 255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
};

// Raises pixel (x, y) to v when it is lower; a tile without pixels gets
// them only when v passes its fill value.
void Raise(CImageTile8& image, int x, int y, uint8_t v)
{
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(image.Width()) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(image.Height()))
        return;
    uint8_t fill;
    uint8_t* p = image.PeekPixelAddress(x, y, fill);
    if (!p && (v <= fill || !(p = image.PixelAddress(x, y))))
        return;
    if (*p < v)
        *p = v;
}

// One pass of the widening from src into dst: along rows (restricted to the
// pixel rectangle's rows) or along columns (restricted to its columns), over
// the tiles of the area that have a tile with pixels in their 3 x 3 block.
void Widen(const CImageTile8& src, CImageTile8& dst, const TEdgeArea& area, const uint8_t* ramp, int width,
           bool useRamp, bool alongRows)
{
    for (int row = area.row0; row < area.row1; ++row)
        for (int col = area.col0; col < area.col1; ++col) {
            if (src.CountAllocatedTilesAround(col, row, 1) == 0)
                continue;
            const int x0 = alongRows ? col * 128 : std::max(area.pixels.x, col * 128);
            const int x1 = alongRows ? col * 128 + 128 : std::min(area.pixels.x + area.pixels.width, col * 128 + 128);
            const int y0 = alongRows ? std::max(area.pixels.y, row * 128) : row * 128;
            const int y1 = alongRows ? std::min(area.pixels.y + area.pixels.height, row * 128 + 128) : row * 128 + 128;
            for (int y = y0; y < std::min(y1, src.Height()); ++y)
                for (int x = x0; x < std::min(x1, src.Width()); ++x) {
                    const uint8_t v = src.GetPixel(x, y);
                    if (v == 0)
                        continue;
                    for (int d = -width; d <= width; ++d) {
                        const int f = ramp[std::abs(d)];
                        const uint8_t c = useRamp && f != 255 ? uint8_t(v * f / 255) : v;
                        if (alongRows)
                            Raise(dst, x + d, y, c);
                        else
                            Raise(dst, x, y + d, c);
                    }
                }
        }
}

} // namespace

bool DilateRamp8(CImageTile8& image, int width, bool useRamp, const NRECT* rect)
{
    // The ramps stop at 10, and a width below 1 has no ramp at all.
    if (width < 1 || width > 10)
        return false;
    const TEdgeArea area = EdgeArea(image.Width(), image.Height(), rect);
    if (area.Empty())
        return true;
    CImageTile8 across;
    if (!across.Resize(image.Width(), image.Height()))
        return false;
    const uint8_t* ramp = kRamps[width - 1];
    Widen(image, across, area, ramp, width, useRamp, true);
    Widen(across, image, area, ramp, width, useRamp, false);
    return true;
}

} // namespace reru
