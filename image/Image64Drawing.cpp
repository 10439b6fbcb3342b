/*
 * Adapts the 64-bit image to the shared blend routines; blending tests the position, while
 * averaging leaves that to the caller.
 */
#include "image/BlendModes.h"
#include "image/Image64.h"

namespace reru {

void CImage64::BlendPixel(int x, int y, uint64_t colour, uint16_t opacity)
{
    if (Contains(x, y))
        BlendPixelOver64(PixelAtUnchecked(x, y), colour, opacity);
}

uint64_t CImage64::Sample2x2(int x, int y) const
{
    uint64_t out;
    Average2x2_64(&out, PixelAtUnchecked(x, y), Stride() / 8);
    return out;
}

} // namespace reru
