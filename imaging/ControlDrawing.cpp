/*
 * Mixes opaque colours and uses the mix to shade a slider track.
 */
#include "imaging/ControlDrawing.h"

#include <algorithm>

#include "image/BlendModes.h"
#include "image/PixelValues.h"

namespace reru {

uint32_t MixColour(uint32_t a, uint32_t b, uint8_t opacity)
{
    uint32_t out = a | 0xFF000000u;
    const uint32_t src = b | 0xFF000000u;
    BlendNormal(reinterpret_cast<uint8_t*>(&out), reinterpret_cast<const uint8_t*>(&src), opacity);
    return out;
}

void DrawTrackFill(CImage32& image, int n)
{
    const int w = image.Width();
    const int h = image.Height();
    if (w < 1 || n < 0)
        return;
    // An n beyond the last column fills the whole track without an accent. At width 100 and n =
    // 50, column 49 mixes at 49 * 255 / 100 = 124 and column 50 is the accent.
    const int last = std::min(n, w - 1);
    for (int j = 0; j <= last; ++j) {
        const uint32_t colour = j == n ? UIColorAccent()
                                       : MixColour(UIColorLight(), UIColorSelected(), uint8_t(j * 255 / w));
        for (int y = 0; y < h; ++y)
            image.SetPixel(j, y, colour);
    }
}

} // namespace reru
