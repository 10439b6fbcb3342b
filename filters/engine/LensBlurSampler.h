#pragma once

// The sliding disc of the lens blur. The disc is cut into one horizontal
// span per kernel row; each span keeps its pixels in a ring buffer with
// running sums, so moving the disc one pixel to the right pushes one pixel
// per span and drops the oldest. A pixel enters as its alpha a and a times
// each colour raised to the exponent p (0..255 values), so the mean over the
// disc is a power mean weighted by alpha.
//
// Reads are clamped into the image: its edge pixels repeat outward.

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "image/ImageTile.h"
#include "image/Vector2.h"

namespace reru {

// Alpha and alpha times red, green and blue to the power p: one pixel's
// entry, or sums of entries.
struct TLensSums {
    double a = 0;
    double r = 0;
    double g = 0;
    double b = 0;
};

class CLensBlurRingBuffer {
public:
    // Takes a span's entries, oldest (leftmost) first, and sums them in order.
    void Fill(const TLensSums* entries, int count);
    // Drops the oldest entry for this one.
    void Push(const TLensSums& entry)
    {
        if (slots_.empty())
            return;
        TLensSums& old = slots_[next_];
        sums_.a += entry.a - old.a;
        sums_.r += entry.r - old.r;
        sums_.g += entry.g - old.g;
        sums_.b += entry.b - old.b;
        old = entry;
        if (++next_ == slots_.size())
            next_ = 0;
    }
    // Adds the running sums to the totals.
    void AddSums(TLensSums& totals) const
    {
        totals.a += sums_.a;
        totals.r += sums_.r;
        totals.g += sums_.g;
        totals.b += sums_.b;
    }
    const TLensSums& Sums() const { return sums_; }
    int Count() const { return int(slots_.size()); }

private:
    std::vector<TLensSums> slots_;
    size_t next_ = 0;
    TLensSums sums_;
};

class CLensBlurSampler {
public:
    // The disc of this radius: for every dy = -r .. r the span -c .. c at dy,
    // c = trunc(sqrt(r^2 - dy^2)). A negative radius is taken as 0.
    void SetRadius(int radius);
    // Fills the buffers with the disc centred on (x, y); returns its pixel count N.
    int Begin(const CImageTile32& image, int x, int y, double exponent);
    // Moves the disc to be centred on (x, y), one pixel right of the last.
    void Slide(const CImageTile32& image, int x, int y, double exponent);
    // Totals over all spans, in span order.
    TLensSums Sum() const;
    int Count() const { return count_; }
    // Start and end of every span, both at its dy.
    const std::vector<std::pair<IPOINT, IPOINT>>& Spans() const { return spans_; }

    // The same reading through a reader read(x, y) -> pixel that clamps
    // itself; the blur reads rows it loaded once per output row.
    template <class TRead>
    int BeginWith(TRead read, int x, int y, double exponent);
    template <class TRead>
    void SlideWith(TRead read, int x, int y, double exponent);

private:
    TLensSums Entry(uint32_t pixel, double exponent);

    std::vector<std::pair<IPOINT, IPOINT>> spans_;
    std::vector<CLensBlurRingBuffer> rings_;
    std::vector<TLensSums> scratch_;
    int count_ = 0;
    // Each colour value raised to the exponent it was made for.
    double powers_[256] = {};
    double powersFor_ = -1;
};

// ---------------------------------------------------------------------------

template <class TRead>
int CLensBlurSampler::BeginWith(TRead read, int x, int y, double exponent)
{
    rings_.resize(spans_.size()); // each Fill replaces what its buffer held
    count_ = 0;
    for (size_t s = 0; s < spans_.size(); ++s) {
        const IPOINT a = spans_[s].first, b = spans_[s].second;
        scratch_.clear();
        for (int dx = a.x; dx <= b.x; ++dx)
            scratch_.push_back(Entry(read(x + dx, y + a.y), exponent));
        rings_[s].Fill(scratch_.data(), int(scratch_.size()));
        count_ += int(scratch_.size());
    }
    return count_;
}

template <class TRead>
void CLensBlurSampler::SlideWith(TRead read, int x, int y, double exponent)
{
    for (size_t s = 0; s < spans_.size(); ++s)
        rings_[s].Push(Entry(read(x + spans_[s].second.x, y + spans_[s].second.y), exponent));
}

inline TLensSums CLensBlurSampler::Entry(uint32_t pixel, double exponent)
{
    if (exponent != powersFor_) {
        for (int c = 0; c < 256; ++c)
            powers_[c] = exponent == 2.0 ? double(c) * double(c) : std::pow(double(c), exponent);
        powersFor_ = exponent;
    }
    const double a = double(pixel >> 24);
    return TLensSums{a, a * powers_[(pixel >> 16) & 0xFF], a * powers_[(pixel >> 8) & 0xFF], a * powers_[pixel & 0xFF]};
}

} // namespace reru
