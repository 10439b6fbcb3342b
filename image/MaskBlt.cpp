#include "image/MaskBlt.h"

#include <algorithm>

#include "image/SpanKernels8.h"

namespace reru {

bool BltMask1To8(const TDrawMode8& mode, CImage8& dst, const CImage1& src)
{
    const int w = std::min(dst.Width(), src.Width());
    const int h = std::min(dst.Height(), src.Height());
    if (w < 1 || h < 1 || !dst.Pixels() || !src.Pixels())
        return false;
    for (int y = 0; y < h; ++y)
        BltLine1To8(mode, src.GetLine(0, y), 0, dst.GetLine(0, y), 0, w);
    return true;
}

} // namespace reru
