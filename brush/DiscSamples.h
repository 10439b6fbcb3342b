#pragma once

// The per-pixel pieces shared by the brush's own disc walks (the smudge and the copy stamp):
// the sub-sample coverage of a rim pixel and the soft falloff by squared distance.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/CircleInfo.h"
#include "image/Falloff.h"

namespace reru {

// How many of a pixel's four corners lie inside the disc: (gx, gy) is the pixel's top-left
// corner less the centre, on a grid of `unit` steps per pixel, and r2 the squared radius there.
inline int CornersInside(int64_t gx, int64_t gy, int64_t unit, int64_t r2)
{
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const int64_t ax = gx + unit * (k & 1), ay = gy + unit * (k >> 1);
        count += ax * ax + ay * ay < r2 ? 1 : 0;
    }
    return count;
}

// Sub-samples (x + sx / n, y + sy / n) for sx, sy = 0, step, 2 step, ... below n, inside the
// disc of radius r at (cx, cy) on the 1/n grid.
class CDiscSubSamples {
public:
    CDiscSubSamples(const TSubSample& grid, double cx, double cy, double r)
        : n_(std::max(grid.count, 1)), stepX_(std::max(grid.stepX, 1)), stepY_(std::max(grid.stepY, 1))
    {
        const int64_t rn = int64_t(double(n_) * r);
        r2_ = rn * rn;
        cx_ = int64_t(double(n_) * cx);
        cy_ = int64_t(double(n_) * cy);
        samples_ = ((n_ + stepX_ - 1) / stepX_) * ((n_ + stepY_ - 1) / stepY_);
    }
    // The share inside, 0 .. 255; without anti-aliasing 0 below half and 255 from half on.
    int Cover(int px, int py, bool antiAlias) const
    {
        int inside = 0;
        for (int sy = 0; sy < n_; sy += stepY_)
            for (int sx = 0; sx < n_; sx += stepX_) {
                const int64_t ex = sx + int64_t(n_) * px - cx_, ey = sy + int64_t(n_) * py - cy_;
                inside += ex * ex + ey * ey < r2_ ? 1 : 0;
            }
        const int cover = inside * 255 / samples_;
        if (antiAlias)
            return cover;
        return cover < 128 ? 0 : 255;
    }

private:
    int n_, stepX_, stepY_, samples_;
    int64_t r2_ = 0, cx_ = 0, cy_ = 0;
};

// The soft dab's strength by squared distance d^2 from the centre, both on the walk's fixed-point
// grid where R^2 is the squared radius: the falloff table at (d^2 / 256) x trunc(4r) / (R^2 / 256).
// A table by d^2 / 256 spares each pixel a division where it is small enough to build per dab.
class CSoftFalloff {
public:
    // False when the falloff table could not be made.
    bool Init(double r, int opacity, double hardness, int64_t squaredRadius)
    {
        table_ = MakeFalloffTable(r, opacity, hardness);
        size_ = FalloffTableSize(r);
        q_ = int64_t(4.0 * r);
        limit_ = squaredRadius / 256;
        bySquare_.clear();
        if (!table_)
            return false;
        if (limit_ > 0 && limit_ <= kMaxBySquare) {
            // d^2 < R^2 still lets d^2 / 256 reach R^2 / 256 itself.
            bySquare_.resize(size_t(limit_) + 1);
            for (int64_t k = 0; k <= limit_; ++k)
                bySquare_[size_t(k)] = Entry(k);
        }
        return true;
    }
    // The strength at d^2 (below R^2); 0 where R^2 / 256 is 0.
    int32_t At(int64_t d2) const
    {
        if (limit_ == 0)
            return 0;
        return bySquare_.empty() ? Entry(d2 / 256) : bySquare_[size_t(d2 / 256)];
    }

private:
    static constexpr int64_t kMaxBySquare = 1 << 16;
    int32_t Entry(int64_t k) const { return table_[size_t(std::min<int64_t>(k * q_ / limit_, size_ - 1))]; }

    std::unique_ptr<int32_t[]> table_;
    std::vector<int32_t> bySquare_;
    int size_ = 0;
    int64_t q_ = 0, limit_ = 0;
};

} // namespace reru
