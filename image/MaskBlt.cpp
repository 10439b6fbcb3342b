/*
 * Clips a mask to its destination once, then hands each shared row to a span kernel that does the
 * pixel work for the mode; only the 8-to-32 form takes an offset.
 */
#include "image/MaskBlt.h"

#include <algorithm>

#include "image/SpanKernels32.h"
#include "image/SpanKernels8.h"

namespace reru {

bool BltMask1To8(const TDrawMode8& mode, CImage8& dst, const CImage1& src)
{
    const int w = std::min(dst.Width(), src.Width());
    const int h = std::min(dst.Height(), src.Height());
    // Leaving here on an empty overlap means GetLine is only asked for rows both images have.
    if (w < 1 || h < 1 || !dst.Pixels() || !src.Pixels())
        return false;
    for (int y = 0; y < h; ++y)
        BltLine1To8(mode, src.GetLine(0, y), 0, dst.GetLine(0, y), 0, w);
    return true;
}

bool BltMask8To32(const TDrawMode& mode, CImage32& dst, int x, int y, const CImage8& src)
{
    if (!dst.Pixels() || !src.Pixels())
        return false;
    // The overlap in 64 bits, so that far positions cannot overflow.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + src.Width(), dst.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(y) + src.Height(), dst.Height());
    // A mask 10 wide at x = -3 on a destination 100 wide gives x0 = 0, x1 = 7; one wholly off a
    // side gives x0 >= x1. Past this test the casts to int cannot truncate.
    if (x0 >= x1 || y0 >= y1)
        return false;
    // Source columns cut off at the left: 3 for x = -3, 0 for x = 5.
    const int sx = int(x0 - x);
    for (int64_t dy = y0; dy < y1; ++dy)
        BltLine8To32(mode, src.GetLine(0, int(dy - y)), sx, dst.GetLine(0, int(dy)), int(x0), int(x1 - x0));
    return true;
}

bool BltImage8(const TDrawMode8& mode, CImage8& dst, const CImage8& src)
{
    const int w = std::min(dst.Width(), src.Width());
    const int h = std::min(dst.Height(), src.Height());
    if (w < 1 || h < 1 || !dst.Pixels() || !src.Pixels())
        return false;
    // Destination pixels beyond w or h lie outside the spans passed on.
    for (int y = 0; y < h; ++y)
        BltLine8(mode, src.GetLine(0, y), 0, dst.GetLine(0, y), 0, w);
    return true;
}

} // namespace reru
