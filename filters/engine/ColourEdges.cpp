/*
 * Strengthens colour along edges held in an 8-bit mask by raising saturation and, in modes 0 and
 * 1, blending in black. ColourEdges limits the work to the tiles of the requested area and skips
 * those without a mask tile; ColourEdgeTile then edits the target in place.
 */
#include "filters/engine/EdgeEffect.h"
#include "filters/engine/EdgeRange.h"
#include "image/BlendModes.h"
#include "image/ColorModels.h"

namespace reru {

using namespace edge_detail;

void ColourEdgeTile(const CImageTile8& mask, CImageTile32& target, int col, int row, int mode, uint8_t opacity,
                    const NRECT& pixels)
{
    const CImage8* edges = mask.GetTile(col, row);
    CImage32* tile = target.GetTile(col, row);
    if (!edges || !tile)
        return;
    const TTileSpan s = TileSpan(pixels, col, row);
    static constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            uint32_t t = edges->GetPixel(x & 127, y & 127);
            if (t == 0)
                continue;
            if (opacity != 255)
                t = Div255(opacity * t);
            uint32_t* pixel = tile->PixelAtUnchecked(x & 127, y & 127);
            uint8_t* bytes = reinterpret_cast<uint8_t*>(pixel);
            double h, sat, v;
            RGBToHSV(*pixel, h, sat, v);
            // A hue of -1 skips the saturation step, but the darkening below still applies. At
            // full edge strength saturation rises by 0.25, capped at 1.
            if (h != -1.0)
                HSVToRGB(h, std::min(1.0, sat + t / 255.0 * 0.25), v, bytes);
            // Full strength darkens with opacity 25 in mode 0 and 85 in mode 1; other modes change
            // saturation alone.
            if (mode == 0)
                BlendNormal(bytes, kBlack, uint8_t(t / 10));
            else if (mode == 1)
                BlendNormal(bytes, kBlack, uint8_t(t / 3));
        }
}

void ColourEdges(const CImageTile8& mask, CImageTile32& target, int mode, uint8_t opacity, const NRECT* rect)
{
    const TEdgeArea area = EdgeArea(target.Width(), target.Height(), rect);
    if (area.Empty())
        return;
    for (int row = area.row0; row < area.row1; ++row)
        for (int col = area.col0; col < area.col1; ++col)
            if (mask.HasTileImage(col, row))
                ColourEdgeTile(mask, target, col, row, mode, opacity, area.pixels);
}

} // namespace reru
