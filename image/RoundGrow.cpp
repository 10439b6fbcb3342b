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

// out[i] = max(in[i .. i + k - 1]) for i in 0 .. n - k, in O(n) whatever k:
// maxima running forward and backward inside blocks of k values meet at
// every window (the van Herk / Gil-Werman scheme).
void SlidingMax(const std::vector<uint8_t>& in, int k, std::vector<uint8_t>& forward,
                std::vector<uint8_t>& backward, std::vector<uint8_t>& out)
{
    const int n = int(in.size());
    forward.resize(size_t(n));
    backward.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        forward[size_t(i)] = (i % k == 0) ? in[size_t(i)] : std::max(forward[size_t(i - 1)], in[size_t(i)]);
    for (int i = n - 1; i >= 0; --i)
        backward[size_t(i)] = (i == n - 1 || (i + 1) % k == 0) ? in[size_t(i)]
                                                                 : std::max(backward[size_t(i + 1)], in[size_t(i)]);
    out.resize(size_t(n - k + 1));
    for (int i = 0; i + k <= n; ++i)
        out[size_t(i)] = std::max(backward[size_t(i)], forward[size_t(i + k - 1)]);
}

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
    std::vector<uint8_t> result, padded, forward, backward, grown;
    try {
        halfWidth.resize(size_t(r) + 1);
        for (int64_t dy = 0; dy <= r; ++dy)
            halfWidth[size_t(dy)] = int(std::min(FloorSqrt(int64_t(r) * r - dy * dy), reachCap));
        result.assign(size_t(w) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }

    const int span = right - left + 1;
    try {
        for (int sy = top; sy <= bottom; ++sy) {
            const uint8_t* src = image.GetLine(0, sy);
            // Target rows reached from this source row: sy - r .. sy + r
            // within the image, each with the half width of its distance.
            const int yFrom = int(std::max<int64_t>(0, int64_t(sy) - r));
            const int yTo = int(std::min<int64_t>(h - 1, int64_t(sy) + r));
            int lastWidth = -1;
            // Distances share half widths in runs, so each run grows the
            // source row once; walk the distances from far to near on both
            // sides together.
            for (int dist = std::max(sy - yFrom, yTo - sy); dist >= 0; --dist) {
                const int c = halfWidth[size_t(dist)];
                const bool above = sy - dist >= yFrom;
                const bool below = dist > 0 && sy + dist <= yTo;
                if (!above && !below)
                    continue;
                if (c != lastWidth) {
                    // grown[j] is the maximum over columns
                    // left - c + j - c .. left - c + j + c.
                    const int k = 2 * c + 1;
                    padded.assign(size_t(span) + size_t(4) * size_t(c), 0);
                    std::copy(src + left, src + right + 1, padded.begin() + 2 * ptrdiff_t(c));
                    SlidingMax(padded, k, forward, backward, grown);
                    lastWidth = c;
                }
                const int x0 = left - c;
                const int from = std::max(0, x0);
                const int to = std::min(w - 1, right + c);
                auto raise = [&](int ty) {
                    uint8_t* out = result.data() + size_t(ty) * size_t(w);
                    for (int x = from; x <= to; ++x)
                        out[x] = std::max(out[x], grown[size_t(x - x0)]);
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
