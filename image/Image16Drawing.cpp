/*
 * Averages a 2 x 2 block, with the byte stride halved to count 16-bit pixels.
 */
#include "image/BlendModes.h"
#include "image/Image16.h"

namespace reru {

uint16_t CImage16::Sample2x2(int x, int y) const
{
    return Average2x2_16(PixelAtUnchecked(x, y), Stride() / 2);
}

} // namespace reru
