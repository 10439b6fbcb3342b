/*
 * Decides per pixel whether ink is laid, by comparing the density with a threshold that depends on
 * the position, or is fixed in threshold mode. SetMode prepares the halftone screen or the matrix
 * that IsDot then reads.
 */
#include "image/Dither.h"

#include <algorithm>

namespace reru {

CDither::CDither()
{
    SetMode(kHalftone);
}

void CDither::SetScreen(int ruling, int resolution)
{
    ruling_ = ruling;
    resolution_ = resolution;
}

void CDither::SetMode(int mode)
{
    mode_ = mode;
    switch (mode) {
    case kHalftone:
        halftone_.Build(CHalftoneData::kDot, double(ruling_), resolution_);
        break;
    case kOrdered4:
        n_ = 4;
        matrix_ = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
        break;
    case kHorizontalRamp:
    case kVerticalRamp:
        n_ = 4;
        matrix_.assign(16, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                matrix_[size_t(x + 4 * y)] = mode == kHorizontalRamp ? 4 * y + x : 4 * x + y;
        break;
    default:
        break;
    }
}

bool CDither::IsDot(int x, int y, int density) const
{
    switch (mode_) {
    case kHalftone:
        return halftone_.IsDot(x, y, density);
    case kThreshold:
        return density >= 128;
    default:
        // A mode that set no matrix falls back to the threshold.
        if (n_ <= 0 || int(matrix_.size()) < n_ * n_)
            return density >= 128;
        // Negative coordinates wrap like positive ones instead of indexing
        // before the matrix.
        const int mx = (x % n_ + n_) % n_, my = (y % n_ + n_) % n_;
        // Scales a matrix entry to the density range: in a 4 x 4 matrix entry 8 becomes 8 x 16 =
        // 128, so that pixel is inked from density 129. Entry 0 needs density 1, so density 0 inks
        // nothing.
        const int t = std::min(matrix_[size_t(mx + n_ * my)] * n_ * n_, 255);
        return t < density;
    }
}

} // namespace reru
