#include "document/PlaneShrink.h"

#include <algorithm>
#include <cstdint>

#include "image/Resample.h"

namespace reru {

void ShrinkPlaneToImage8(CImage8& dst, const CImageTile8& plane, int x, int y, int w, int h, bool smooth)
{
    const int sw = plane.Width();
    const int sh = plane.Height();
    const int dw = dst.Width();
    const int dh = dst.Height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    const int64_t left = int64_t(x) * dw / sw;
    const int64_t top = int64_t(y) * dh / sh;
    const int64_t right = std::min<int64_t>(left + int64_t(w) * dw / sw + 1, dw);
    const int64_t bottom = std::min<int64_t>(top + int64_t(h) * dh / sh + 1, dh);
    const uint32_t stepX = uint32_t(int64_t(sw) * 65536 / dw);
    const uint32_t stepY = uint32_t(int64_t(sh) * 65536 / dh);
    const bool average = smooth && stepX > 32768 && stepY > 32768;
    for (int64_t j = std::max<int64_t>(top, 0); j < bottom; ++j) {
        uint8_t* row = dst.PixelAt(0, int(j));
        for (int64_t i = std::max<int64_t>(left, 0); i < right; ++i) {
            if (average)
                row[i] = SampleAreaTile8(plane, stepX, stepY, int(i), int(j));
            else
                row[i] = plane.GetPixel(int((uint64_t(stepX) * uint64_t(i)) >> 16),
                                        int((uint64_t(stepY) * uint64_t(j)) >> 16));
        }
    }
}

} // namespace reru
