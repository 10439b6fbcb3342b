#include "image/RoundGrow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace reru {

namespace {

// floor(sqrt(v)) for v >= 0, exact where a double square root may round up.
int64_t FloorSqrt(int64_t v)
{
    int64_t s = int64_t(std::sqrt(double(v)));
    while (s * s > v)
        --s;
    while ((s + 1) * (s + 1) <= v)
        ++s;
    return s;
}

// Row maxima over ever wider windows: from the maxima over half width c, those over c' (up to
// 2c) are the larger of two shifted copies, since [x - c', x + c'] is covered by the windows
// of half width c around x - (c' - c) and x + (c' - c). Half width 1 comes from the row
// itself. Positions outside the kept span lie beyond any window's reach and read 0.
class CRowWidener {
public:
    // The row's values at columns origin .. origin + size - 1.
    void Start(const uint8_t* values, int origin, int size)
    {
        origin_ = origin;
        cur_.assign(values, values + size);
        half_ = 0;
    }
    void WidenTo(int c)
    {
        while (half_ < c) {
            const int next = half_ == 0 ? 1 : std::min(c, 2 * half_);
            const int shift = half_ == 0 ? 1 : next - half_;
            const int n = int(cur_.size());
            next_.resize(cur_.size());
            for (int i = 0; i < n; ++i) {
                uint8_t v = half_ == 0 ? cur_[size_t(i)] : 0;
                if (i >= shift)
                    v = std::max(v, cur_[size_t(i - shift)]);
                if (i + shift < n)
                    v = std::max(v, cur_[size_t(i + shift)]);
                next_[size_t(i)] = v;
            }
            cur_.swap(next_);
            half_ = next;
        }
    }
    const uint8_t* Row() const { return cur_.data(); }
    int Origin() const { return origin_; }

private:
    std::vector<uint8_t> cur_, next_;
    int origin_ = 0;
    int half_ = 0;
};

} // namespace

bool ExtendImageRound8(CImage8& image, int r)
{
    if (r <= 0 || !image.Pixels())
        return true;
    const int w = image.Width();
    const int h = image.Height();

    // Only rows and columns that hold a value can raise anything.
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.GetLine(0, y);
        for (int x = 0; x < w; ++x) {
            if (row[x]) {
                top = std::min(top, y);
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (bottom < 0)
        return true;

    // The reach of a disc row never exceeds the image: wider rows give the
    // same maxima.
    const int64_t reachCap = int64_t(w);
    std::vector<int> halfWidth;
    std::vector<uint8_t> result;
    try {
        halfWidth.resize(size_t(r) + 1);
        for (int64_t dy = 0; dy <= r; ++dy)
            halfWidth[size_t(dy)] = int(std::min(FloorSqrt(int64_t(r) * r - dy * dy), reachCap));
        result.assign(size_t(w) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }

    const int widest = halfWidth[0];
    try {
        CRowWidener row;
        std::vector<uint8_t> padded;
        for (int sy = top; sy <= bottom; ++sy) {
            const uint8_t* src = image.GetLine(0, sy);
            // Target rows reached from this source row: sy - r .. sy + r within the image,
            // each raised by the row's maxima over the half width of its distance. Walking
            // from the farthest distance in, the half widths only grow.
            const int yFrom = int(std::max<int64_t>(0, int64_t(sy) - r));
            const int yTo = int(std::min<int64_t>(h - 1, int64_t(sy) + r));
            const int origin = left - widest;
            padded.assign(size_t(right - left + 1) + 2 * size_t(widest), 0);
            std::copy(src + left, src + right + 1, padded.begin() + widest);
            row.Start(padded.data(), origin, int(padded.size()));
            for (int dist = std::max(sy - yFrom, yTo - sy); dist >= 0; --dist) {
                const bool above = sy - dist >= yFrom;
                const bool below = dist > 0 && sy + dist <= yTo;
                if (!above && !below)
                    continue;
                const int c = halfWidth[size_t(dist)];
                row.WidenTo(c);
                const int from = std::max(0, left - c);
                const int to = std::min(w - 1, right + c);
                const uint8_t* grown = row.Row() + (from - row.Origin());
                auto raise = [&](int ty) {
                    uint8_t* out = result.data() + size_t(ty) * size_t(w) + from;
                    for (int i = 0; i <= to - from; ++i)
                        out[i] = std::max(out[i], grown[i]);
                };
                if (above)
                    raise(sy - dist);
                if (below)
                    raise(sy + dist);
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    for (int y = 0; y < h; ++y)
        std::copy(result.begin() + ptrdiff_t(y) * w, result.begin() + ptrdiff_t(y + 1) * w, image.GetLine(0, y));
    return true;
}

} // namespace reru
