/*
 * Fills the clipped rectangle pixel by pixel, projecting each position onto the gradient line and
 * mixing the four channels by the result.
 */
#include "image/LinearGradientFill.h"

#include <algorithm>
#include <cmath>

namespace reru {

bool FillLinearGradient(CImage32& image, const NRECT& rect, double x0, double y0, double x1, double y1,
                        uint32_t c0, uint32_t c1)
{
    const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    // The far edges are summed in 64 bits, so a huge width cannot overflow before it is cut to the
    // image.
    const int right = std::min<int64_t>(int64_t(rect.x) + rect.width, image.Width());
    const int bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, image.Height());
    if (left >= right || top >= bottom || !image.Pixels())
        return false;
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    // Written as a negated test so that a NaN length counts as flat too.
    const bool flat = !(length2 > 0) || !std::isfinite(length2);
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = image.PixelAtUnchecked(0, y);
        for (int x = left; x < right; ++x) {
            double t = flat ? 0.0 : ((x - x0) * dx + (y - y0) * dy) / length2;
            t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int a = int((c0 >> shift) & 255), b = int((c1 >> shift) & 255);
                // From 200 to 100 at t = 0.25 this gives 175.
                out |= uint32_t(int(a + (b - a) * t)) << shift;
            }
            row[x] = out;
        }
    }
    return true;
}

} // namespace reru
