/*
 * Paints a grey ramp into an image and, for a layer with a halftone, turns it pixel by pixel into
 * black or white by asking the layer's screen. The overload without a rectangle runs the other one
 * over the whole image and then adds the frame.
 */
#include "panels/tools/HalftoneSample.h"

#include <algorithm>

#include "document/MangaLayer.h"
#include "image/LinearGradientFill.h"

namespace reru {

void DrawHalftoneSample(CImage32& image, const NRECT& rect, const CMangaLayer& layer)
{
    if (!FillLinearGradient(image, rect, rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1,
                            0xFFFFFFFFu, 0xFF000000u))
        return;
    const CHalftoneData& halftone = layer.GetHalftone();
    if (layer.GetHalftoneType() == 0 || halftone.LevelScreen(0) == nullptr)
        return;
    // SetPixelUnchecked needs coordinates inside the image, so the part of the rectangle that
    // sticks out is cut off here.
    const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, image.Width());
    const int bottom = std::min(rect.y + rect.height, image.Height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // The ramp is grey, so one channel is enough. IsDot wants ink, not brightness: white
            // (255) asks for level 0, black (0) for level 255.
            const int blue = int(image.GetPixel(x, y) & 0xFF);
            image.SetPixelUnchecked(x, y, halftone.IsDot(x, y, 255 - blue) ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
}

void DrawHalftoneSample(CImage32& image, const CMangaLayer& layer)
{
    const int width = image.Width();
    const int height = image.Height();
    if (width <= 0 || height <= 0)
        return;
    DrawHalftoneSample(image, NRECT(0, 0, width, height), layer);
    image.DrawHLine(0, width - 1, 0, 0xFF000000u, 128);
    if (height > 1)
        image.DrawHLine(0, width - 1, height - 1, 0xFF000000u, 128);
    // The side lines leave out the first and last row, whose corners already carry the half-opaque
    // black and would turn darker if blended twice. With 69 rows they cover rows 1 to 67.
    if (height > 2) {
        image.DrawVLine(0, 1, height - 2, 0xFF000000u, 128);
        if (width > 1)
            image.DrawVLine(width - 1, 1, height - 2, 0xFF000000u, 128);
    }
}

} // namespace reru
