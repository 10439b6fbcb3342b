#include "edit/SpanFill.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace reru {

namespace {

constexpr int kTile = CImageTile8::kTileSize;
constexpr int kShift = 7;
static_assert(kTile == 1 << kShift);

// What the state byte of a pixel says.
constexpr uint8_t kOut = 0;    // not in the region (or outside the clip)
constexpr uint8_t kIn = 1;     // belongs with the seed, not reached yet
constexpr uint8_t kFilled = 2; // reached

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The first byte equal to kIn at p[0 .. n), or n.
int FindIn(const uint8_t* p, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        // Bytes equal to 1 become 0; the lowest flagged zero byte is exact.
        const uint64_t x = w ^ kOnes;
        const uint64_t zero = (x - kOnes) & ~x & kHighs;
        if (zero)
            return i + std::countr_zero(zero) / 8;
    }
    for (; i < n; ++i)
        if (p[i] == kIn)
            return i;
    return n;
}

// The first byte other than kIn at p[0 .. n), or n.
int FindNotIn(const uint8_t* p, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        const uint64_t x = w ^ kOnes;
        if (x)
            return i + std::countr_zero(x) / 8;
    }
    for (; i < n; ++i)
        if (p[i] != kIn)
            return i;
    return n;
}

// The last byte other than kIn at p[-n .. -1] counted back from p, as the
// number of kIn bytes right before p (n when all are).
int CountInBefore(const uint8_t* p, int n)
{
    int k = 0;
    while (k + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, p - k - 8, 8);
        const uint64_t x = w ^ kOnes;
        if (x)
            return k + std::countl_zero(x) / 8;
        k += 8;
    }
    while (k < n && p[-k - 1] == kIn)
        ++k;
    return k;
}

// The states live in the mask's own tiles, made when the fill first reaches
// a tile and turned into the mask's values at the end, so the fill needs no
// memory of its own beyond the waiting runs.
class CSpanFill {
public:
    CSpanFill(CFillMatcher& matcher, CImageTile8& mask, const NRECT& area)
        : matcher_(matcher), mask_(mask), width_(mask.Width()), height_(mask.Height()), area_(area),
          cols_(mask.TileCountX()), rows_(mask.TileCountY()), states_(size_t(cols_) * size_t(rows_), nullptr),
          filled_(size_t(cols_) * size_t(rows_), 0)
    {
    }

    bool Run(int x, int y, uint8_t value, int64_t limit, size_t* longest);

private:
    size_t Index(int col, int row) const { return size_t(row) * size_t(cols_) + size_t(col); }
    // The states of row y in tile column col, which must be known.
    uint8_t* Segment(int col, int y) const
    {
        return states_[Index(col, y >> kShift)] + size_t(y & (kTile - 1)) * stride_;
    }
    bool Know(int col, int row);
    bool KnowRow(int y, int x0, int x1);
    void Finish(uint8_t value);

    CFillMatcher& matcher_;
    CImageTile8& mask_;
    int width_, height_;
    NRECT area_; // the clip, inside the canvas
    int cols_, rows_;
    size_t stride_ = kTile;
    std::vector<uint8_t*> states_; // per tile: its pixels once its states are made
    std::vector<int32_t> filled_;  // per tile: pixels reached
};

// Makes the states of tile (col, row): what the matcher says inside the
// clip, out elsewhere.
bool CSpanFill::Know(int col, int row)
{
    uint8_t*& states = states_[Index(col, row)];
    if (states)
        return true;
    CImage8* tile = mask_.AllocTile(col, row);
    if (!tile)
        return false;
    stride_ = size_t(tile->PixelAtUnchecked(0, 1) - tile->PixelAtUnchecked(0, 0));
    uint8_t* base = tile->PixelAtUnchecked(0, 0);
    const int x0 = col * kTile, y0 = row * kTile;
    const int w = std::min(kTile, width_ - x0), h = std::min(kTile, height_ - y0);
    const int ax0 = std::max(x0, area_.x), ax1 = std::min(x0 + w, area_.x + area_.width);
    const int ay0 = std::max(y0, area_.y), ay1 = std::min(y0 + h, area_.y + area_.height);
    if (ax0 >= ax1 || ay0 >= ay1) {
        for (int ty = 0; ty < h; ++ty)
            std::memset(base + size_t(ty) * stride_, kOut, size_t(w));
    } else {
        for (int ty = 0; ty < h; ++ty) {
            const int yy = y0 + ty;
            uint8_t* line = base + size_t(ty) * stride_;
            if (yy < ay0 || yy >= ay1) {
                std::memset(line, kOut, size_t(w));
                continue;
            }
            std::memset(line, kOut, size_t(ax0 - x0));
            std::memset(line + (ax1 - x0), kOut, size_t(x0 + w - ax1));
        }
        if (!matcher_.Match(ax0, ay0, ax1 - ax0, ay1 - ay0, base + size_t(ay0 - y0) * stride_ + (ax0 - x0),
                            ptrdiff_t(stride_))) {
            mask_.DeleteTile(col, row);
            return false;
        }
    }
    states = base;
    return true;
}

// The states of row y over columns x0 .. x1 - 1 (inside the canvas).
bool CSpanFill::KnowRow(int y, int x0, int x1)
{
    const int row = y >> kShift;
    for (int c = x0 >> kShift; c <= (x1 - 1) >> kShift; ++c)
        if (!Know(c, row))
            return false;
    return true;
}

bool CSpanFill::Run(int x, int y, uint8_t value, int64_t limit, size_t* longest)
{
    if (!Know(x >> kShift, y >> kShift))
        return false;
    if (Segment(x >> kShift, y)[x & (kTile - 1)] != kIn) {
        Finish(value);
        return true; // outside the clip: nothing to fill
    }
    struct TSeed {
        int32_t x, y;
    };
    std::vector<TSeed> stack;
    stack.push_back({x, y});
    size_t most = 1;
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    const int top = area_.y, bottom = area_.y + area_.height;
    bool done = true;
    while (done && !stack.empty()) {
        const TSeed s = stack.back();
        stack.pop_back();
        const int row = s.y >> kShift;
        if (Segment(s.x >> kShift, s.y)[s.x & (kTile - 1)] != kIn)
            continue;
        // Walk left and right a tile's row at a time, making the next tile's
        // states when the run reaches its edge.
        int left = s.x;
        for (;;) {
            const int col = left >> kShift, start = col << kShift;
            left -= CountInBefore(Segment(col, s.y) + (left - start), left - start);
            if (left != start || left == 0)
                break;
            if (!Know(col - 1, row)) {
                done = false;
                break;
            }
            if (Segment(col - 1, s.y)[kTile - 1] != kIn)
                break;
            --left;
        }
        int right = s.x + 1; // one past the run
        while (done && right < width_) {
            const int col = right >> kShift, start = col << kShift;
            if (right == start && !Know(col, row)) {
                done = false;
                break;
            }
            const int end = std::min(start + kTile, width_);
            right += FindNotIn(Segment(col, s.y) + (right - start), end - right);
            if (right != end)
                break;
        }
        if (!done)
            break;
        for (int c = left >> kShift; c <= (right - 1) >> kShift; ++c) {
            const int from = std::max(left, c * kTile), to = std::min(right, (c + 1) * kTile);
            std::memset(Segment(c, s.y) + (from - c * kTile), kFilled, size_t(to - from));
            filled_[Index(c, row)] += to - from;
        }
        minX = std::min(minX, left);
        maxX = std::max(maxX, right - 1);
        minY = std::min(minY, int(s.y));
        maxY = std::max(maxY, int(s.y));
        if (limit > 0 && int64_t(maxX - minX + 1) * (maxY - minY + 1) >= limit) {
            done = false;
            break;
        }
        // One seed for every run of the rows above and below that the run
        // touches; a run going on across a tile's edge keeps its one seed.
        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < top || ny >= bottom)
                continue;
            if (!KnowRow(ny, left, right)) {
                done = false;
                break;
            }
            bool open = false;
            for (int c = left >> kShift; c <= (right - 1) >> kShift; ++c) {
                const int start = c * kTile;
                const uint8_t* next = Segment(c, ny) - start;
                const int to = std::min(right, start + kTile);
                int i = std::max(left, start);
                if (open) {
                    i += FindNotIn(next + i, to - i);
                    if (i >= to)
                        continue;
                    open = false;
                }
                while (i < to) {
                    i += FindIn(next + i, to - i);
                    if (i >= to)
                        break;
                    stack.push_back({i, ny});
                    i += FindNotIn(next + i, to - i);
                    open = i >= to;
                }
            }
        }
        most = std::max(most, stack.size());
    }
    if (longest)
        *longest = most;
    Finish(value);
    return done;
}

// Reached pixels become the value and the rest 0; a tile reached all over
// or not at all becomes a tile of one value, as does every tile never
// looked at (0). Tiles the mask had are reused where the fill looks.
void CSpanFill::Finish(uint8_t value)
{
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col) {
            uint8_t* states = states_[Index(col, row)];
            if (!states) {
                mask_.FillTile(col, row, 0);
                continue;
            }
            const int32_t count = filled_[Index(col, row)];
            const int x0 = col * kTile, y0 = row * kTile;
            const int w = std::min(kTile, width_ - x0), h = std::min(kTile, height_ - y0);
            if (count == 0 || count == w * h) {
                mask_.FillTile(col, row, count ? value : 0);
                continue;
            }
            for (int ty = 0; ty < h; ++ty) {
                uint8_t* p = states + size_t(ty) * stride_;
                for (int tx = 0; tx < w; ++tx)
                    p[tx] = p[tx] == kFilled ? value : 0;
            }
        }
}

} // namespace

bool SpanFill(CFillMatcher& matcher, int width, int height, CImageTile8& mask, int x, int y, uint8_t value,
              const NRECT* clip, int64_t limit, size_t* longest)
{
    if (longest)
        *longest = 0;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // Filled pixels must read non-zero; a mask of another size could not
    // hold them.
    if (value == 0 || mask.Width() != width || mask.Height() != height)
        return false;
    int left = 0, top = 0, right = width, bottom = height;
    if (clip) {
        left = std::clamp(clip->x, 0, width);
        top = std::clamp(clip->y, 0, height);
        right = int(std::clamp<int64_t>(int64_t(clip->x) + clip->width, left, width));
        bottom = int(std::clamp<int64_t>(int64_t(clip->y) + clip->height, top, height));
    }
    CSpanFill fill(matcher, mask, NRECT(left, top, right - left, bottom - top));
    return fill.Run(x, y, value, limit, longest);
}

} // namespace reru
