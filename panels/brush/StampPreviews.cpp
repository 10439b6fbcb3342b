/*
 * Fills the stamp tool's small preview images pixel by pixel, from either a pattern picture or a
 * layer. Both functions blend over what the preview already holds, so the caller must have painted
 * the background first. Each translates the 1-, 8- or 32-bit source into a colour and a blend
 * strength, and neither keeps any state.
 */
#include "panels/brush/StampPreviews.h"

#include <algorithm>

#include "document/MangaLayer.h"

namespace reru {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

} // namespace

void DrawPatternStampPreview(CImage32& preview, int depth, const CImage32& source32, const CImage8& source8,
                             const CImage1& source1)
{
    int w = 0, h = 0;
    switch (depth) {
    case 32:
        w = source32.Width(), h = source32.Height();
        break;
    case 8:
        w = source8.Width(), h = source8.Height();
        break;
    case 1:
        w = source1.Width(), h = source1.Height();
        break;
    default:
        return;
    }
    // Limiting both sides to the smaller image keeps reads and writes within bounds without a test
    // per pixel.
    w = std::min(w, preview.Width());
    h = std::min(h, preview.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t colour;
            if (depth == 32) {
                colour = source32.GetPixel(x, y);
            } else if (depth == 8) {
                // The plane stores ink, not brightness: 0 becomes white, 255 black, and 64 the
                // grey 191.
                const uint32_t g = 255u - source8.GetPixel(x, y);
                colour = 0xFF000000u | g << 16 | g << 8 | g;
            } else {
                colour = source1.GetPixel(x, y) ? kBlack : kWhite;
            }
            preview.BlendPixel(x, y, colour, 255);
        }
}

void DrawLayerAround(CImage32& preview, const CMangaLayer& layer, int centreX, int centreY)
{
    const int w = preview.Width(), h = preview.Height();
    // With a preview 100 wide and a centre of 300 the shift is -250, so preview column 50 reads
    // layer column 300.
    const int shiftX = w / 2 - centreX, shiftY = h / 2 - centreY;
    // The alpha is forced to opaque, so how strongly the ink shows depends on the plane's value
    // alone.
    const uint32_t ink = layer.GetColor() | 0xFF000000u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Layer coordinates may be negative or beyond the plane near its edges, so each case
            // tests them before reading a pixel.
            const int sx = x - shiftX, sy = y - shiftY;
            switch (layer.Type()) {
            case CMangaLayer::k32bpp: {
                const CImageTile32& plane = layer.GetTile32();
                const bool inside = sx >= 0 && sy >= 0 && sx < plane.Width() && sy < plane.Height();
                preview.BlendPixel(x, y, inside ? plane.GetPixel(sx, sy) : kWhite, 255);
                break;
            }
            case CMangaLayer::k8bpp: {
                const CImageTile8& plane = layer.GetTile8();
                const bool inside = sx >= 0 && sy >= 0 && sx < plane.Width() && sy < plane.Height();
                if (inside)
                    preview.BlendPixel(x, y, ink, plane.GetPixel(sx, sy));
                break;
            }
            case CMangaLayer::k1bpp: {
                const CImageTile1& plane = layer.GetTile1();
                const bool inside = sx >= 0 && sy >= 0 && sx < plane.Width() && sy < plane.Height();
                if (inside && plane.GetPixel(sx, sy))
                    preview.BlendPixel(x, y, ink, 255);
                break;
            }
            default:
                // The type is the same for every pixel, so an unsupported layer leaves at the
                // first one with the preview untouched.
                return;
            }
        }
}

} // namespace reru
