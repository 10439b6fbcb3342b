#include "edit/SpanFill.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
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

class CSpanFill {
public:
    CSpanFill(CFillMatcher& matcher, int width, int height, const NRECT& area)
        : matcher_(matcher), width_(width), height_(height), area_(area), cols_((width + kTile - 1) >> kShift),
          rows_((height + kTile - 1) >> kShift), bands_(size_t(rows_)), known_(size_t(cols_) * size_t(rows_), 0),
          filled_(size_t(cols_) * size_t(rows_), 0)
    {
    }

    bool Run(CImageTile8& mask, int x, int y, uint8_t value, int64_t limit, size_t* longest);

private:
    uint8_t* Row(int y) { return bands_[size_t(y >> kShift)].get() + size_t(y & (kTile - 1)) * size_t(width_); }
    bool Know(int col, int row);
    bool KnowRow(int y, int x0, int x1);
    bool Write(CImageTile8& mask, uint8_t value);

    CFillMatcher& matcher_;
    int width_, height_;
    NRECT area_; // the clip, inside the canvas
    int cols_, rows_;
    std::vector<std::unique_ptr<uint8_t[]>> bands_; // kTile rows each, made on first use
    std::vector<uint8_t> known_;                    // per tile: states made
    std::vector<int32_t> filled_;                   // per tile: pixels reached
};

// Makes the states of tile (col, row): what the matcher says inside the
// clip, out elsewhere.
bool CSpanFill::Know(int col, int row)
{
    uint8_t& known = known_[size_t(row) * size_t(cols_) + size_t(col)];
    if (known)
        return true;
    std::unique_ptr<uint8_t[]>& band = bands_[size_t(row)];
    if (!band) {
        band.reset(new (std::nothrow) uint8_t[size_t(kTile) * size_t(width_)]);
        if (!band)
            return false;
    }
    const int x0 = col * kTile, y0 = row * kTile;
    const int w = std::min(kTile, width_ - x0), h = std::min(kTile, height_ - y0);
    const int ax0 = std::max(x0, area_.x), ax1 = std::min(x0 + w, area_.x + area_.width);
    const int ay0 = std::max(y0, area_.y), ay1 = std::min(y0 + h, area_.y + area_.height);
    uint8_t* base = band.get() + size_t(x0);
    if (ax0 >= ax1 || ay0 >= ay1) {
        for (int ty = 0; ty < h; ++ty)
            std::memset(base + size_t(ty) * size_t(width_), kOut, size_t(w));
    } else {
        for (int ty = 0; ty < h; ++ty) {
            const int yy = y0 + ty;
            uint8_t* line = base + size_t(ty) * size_t(width_);
            if (yy < ay0 || yy >= ay1) {
                std::memset(line, kOut, size_t(w));
                continue;
            }
            std::memset(line, kOut, size_t(ax0 - x0));
            std::memset(line + (ax1 - x0), kOut, size_t(x0 + w - ax1));
        }
        if (!matcher_.Match(ax0, ay0, ax1 - ax0, ay1 - ay0, base + size_t(ay0 - y0) * size_t(width_) + (ax0 - x0),
                            width_))
            return false;
    }
    known = 1;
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

bool CSpanFill::Run(CImageTile8& mask, int x, int y, uint8_t value, int64_t limit, size_t* longest)
{
    if (!Know(x >> kShift, y >> kShift))
        return false;
    if (Row(y)[x] != kIn)
        return true; // outside the clip: nothing to fill
    struct TSeed {
        int32_t x, y;
    };
    std::vector<TSeed> stack;
    stack.push_back({x, y});
    size_t most = 1;
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    const int top = area_.y, bottom = area_.y + area_.height;
    bool done = true;
    while (!stack.empty()) {
        const TSeed s = stack.back();
        stack.pop_back();
        uint8_t* row = Row(s.y);
        if (row[s.x] != kIn)
            continue;
        // Walk left and right through whole tiles, making the next tile's
        // states when the run reaches its edge.
        int left = s.x;
        for (;;) {
            const int start = left & ~(kTile - 1);
            left -= CountInBefore(row + left, left - start);
            if (left != start || left == 0)
                break;
            if (!Know((left - 1) >> kShift, s.y >> kShift)) {
                done = false;
                break;
            }
            if (row[left - 1] != kIn)
                break;
            --left;
        }
        int right = s.x + 1; // one past the run
        while (right < width_) {
            if ((right & (kTile - 1)) == 0 && !Know(right >> kShift, s.y >> kShift)) {
                done = false;
                break;
            }
            const int end = std::min((right | (kTile - 1)) + 1, width_);
            right += FindNotIn(row + right, end - right);
            if (right != end)
                break;
        }
        if (!done)
            break;
        std::memset(row + left, kFilled, size_t(right - left));
        {
            const size_t band = size_t(s.y >> kShift) * size_t(cols_);
            for (int c = left >> kShift; c <= (right - 1) >> kShift; ++c) {
                const int from = std::max(left, c * kTile), to = std::min(right, (c + 1) * kTile);
                filled_[band + size_t(c)] += to - from;
            }
        }
        minX = std::min(minX, left);
        maxX = std::max(maxX, right - 1);
        minY = std::min(minY, int(s.y));
        maxY = std::max(maxY, int(s.y));
        if (limit > 0 && int64_t(maxX - minX + 1) * (maxY - minY + 1) >= limit) {
            if (longest)
                *longest = most;
            Write(mask, value);
            return false;
        }
        // One seed for every run of the rows above and below that the run
        // touches.
        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < top || ny >= bottom)
                continue;
            if (!KnowRow(ny, left, right)) {
                done = false;
                break;
            }
            const uint8_t* next = Row(ny);
            int i = left;
            while (i < right) {
                i += FindIn(next + i, right - i);
                if (i >= right)
                    break;
                stack.push_back({i, ny});
                i += FindNotIn(next + i, right - i);
            }
        }
        if (!done)
            break;
        most = std::max(most, stack.size());
    }
    if (longest)
        *longest = most;
    if (!done)
        return false;
    return Write(mask, value);
}

// Every reached pixel of the mask becomes the value; a tile reached all over
// becomes a tile of that one value.
bool CSpanFill::Write(CImageTile8& mask, uint8_t value)
{
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col) {
            const int32_t count = filled_[size_t(row) * size_t(cols_) + size_t(col)];
            if (count == 0)
                continue;
            const int x0 = col * kTile, y0 = row * kTile;
            const int w = std::min(kTile, width_ - x0), h = std::min(kTile, height_ - y0);
            if (count == w * h) {
                mask.FillTile(col, row, value);
                continue;
            }
            CImage8* tile = mask.AllocTile(col, row);
            if (!tile)
                return false;
            const uint8_t* states = bands_[size_t(row)].get() + size_t(x0);
            for (int ty = 0; ty < h; ++ty) {
                const uint8_t* s = states + size_t(ty) * size_t(width_);
                uint8_t* out = tile->PixelAtUnchecked(0, ty);
                for (int tx = 0; tx < w; ++tx)
                    out[tx] = s[tx] == kFilled ? value : out[tx];
            }
        }
    return true;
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
    CSpanFill fill(matcher, width, height, NRECT(left, top, right - left, bottom - top));
    return fill.Run(mask, x, y, value, limit, longest);
}

} // namespace reru
