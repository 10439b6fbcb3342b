/*
 * Averages source pixels along a line through each target pixel. PlanMotionBlur turns strength and
 * angle into a step and weights, MakeParams turns these into merged whole-pixel offsets, and
 * RunTilesWithinReach applies a Run function to tile items, which sums the taps row by row,
 * divides by the weights and mixes by the mask. The parameters are shared between items and only
 * read, while Run keeps its sums and buffers local. Taps read the source alone, so an in-place
 * blur must copy the image first.
 */
#include "filters/engine/MotionBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "filters/engine/BlurTileWork.h"

namespace reru {

namespace {

using namespace blur_detail;

// Taps whose offsets coincide read the same pixel, so they are merged into
// one with the sum of their weights: integer sums make that exact, and at
// half-pixel steps it halves the work.
struct TMotionTap {
    int ox = 0;
    int oy = 0;
    uint16_t weight = 0; // at most three taps of 100 share a pixel
};

template <class TTile>
struct TMotionParams {
    // Not owned: the source must stay alive and unchanged until the last tile is done.
    const TTile* source = nullptr;
    std::vector<TMotionTap> taps;
    // These start at 0 and the centre tap sits at (0, 0), so min <= 0 <= max holds and the block
    // loaded for a tile contains the tile itself.
    int minOx = 0, maxOx = 0, minOy = 0, maxOy = 0;
};

template <class TTile>
using TMotionItem = TFilterTileItem<TTile, TMotionParams<TTile>>;

template <class TTile>
TMotionParams<TTile> MakeParams(const TMotionPlan& plan, const TTile& source)
{
    TMotionParams<TTile> p;
    p.source = &source;
    // Strength 2 at angle 0 gives weights 100, 75, 31, 7, 1 and dx 32768. The nine taps fall on
    // offsets -2 .. 2 with merged weights 8, 106, 175, 38, 1; their sum stays 328. The pixel
    // itself holds taps 0 and 1, the one before it taps -1 and -2.
    for (int j = -plan.taps; j <= plan.taps; ++j) {
        // Arithmetic shifts: the taps just left of a pixel read the one before it.
        const int ox = (j * plan.dx) >> 16, oy = (j * plan.dy) >> 16;
        const uint16_t w = uint16_t(plan.weights[size_t(std::abs(j))]);
        auto same = std::find_if(p.taps.begin(), p.taps.end(),
                                 [&](const TMotionTap& t) { return t.ox == ox && t.oy == oy; });
        if (same != p.taps.end())
            same->weight = uint16_t(same->weight + w);
        else
            p.taps.push_back(TMotionTap{ox, oy, w});
        p.minOx = std::min(p.minOx, ox);
        p.maxOx = std::max(p.maxOx, ox);
        p.minOy = std::min(p.minOy, oy);
        p.maxOy = std::max(p.maxOy, oy);
    }
    return p;
}

// The weighted sums of one output row over [lo, hi) for one tap whose
// pixels start at the given plane positions: the vector loops of the blur.
// Both factors are written as 16-bit values widened, which the vectoriser
// turns into 16-bit multiplies with 32-bit results.
inline void AddTap32(uint16_t w, const uint16_t* pa, const uint16_t* pr, const uint16_t* pg, const uint16_t* pb,
                     int lo, int hi, uint32_t* sa, uint32_t* sr, uint32_t* sg, uint32_t* sb)
{
    // The sums cannot overflow: at most 513 taps of weight 100 times 65025 make 3335782500, which
    // fits an unsigned 32-bit value but not a signed one. More taps or larger weights would need
    // this worked out again.
    for (int i = lo; i < hi; ++i) {
        sa[i] += uint32_t(w) * uint32_t(pa[i]);
        sr[i] += uint32_t(w) * uint32_t(pr[i]);
        sg[i] += uint32_t(w) * uint32_t(pg[i]);
        sb[i] += uint32_t(w) * uint32_t(pb[i]);
    }
}

inline void AddTap8(uint16_t w, const uint8_t* pv, int lo, int hi, uint32_t* sv)
{
    for (int i = lo; i < hi; ++i)
        sv[i] += uint32_t(w) * uint32_t(pv[i]);
}

// The weight sum of every pixel of the row from the taps' column ranges:
// each tap adds its weight over [lo, hi), kept as steps and summed once.
class CWeightSums {
public:
    void Clear(int count)
    {
        count_ = count;
        std::fill_n(steps_, count + 1, 0);
    }
    // With four columns, weight 100 over [0, 4) and 60 over [1, 3) leave the steps 100, 60, 0,
    // -60, -100, which Finish adds up to 100, 160, 160, 100.
    void Add(uint16_t w, int lo, int hi)
    {
        steps_[lo] += int32_t(w);
        steps_[hi] -= int32_t(w);
    }
    void Finish(uint32_t* sums) const
    {
        int32_t run = 0;
        for (int i = 0; i < count_; ++i)
            sums[i] = uint32_t(run += steps_[i]);
    }

private:
    int count_ = 0;
    // One entry more than the 128 columns of a tile, because a tap covering the full row takes its
    // weight off again at index 128.
    int32_t steps_[129];
};

struct TBlurTile32 {
    static void Run(const TMotionItem<CImageTile32>& item)
    {
        const TMotionParams<CImageTile32>& p = *item.params;
        const CImageTile32& src = *p.source;
        const int width = src.Width(), height = src.Height();
        // Tiles at the right and lower edges are cut short: in an image 300 wide, the tile at x
        // 256 works on 44 columns.
        const int cw = std::min(128, width - item.x), ch = std::min(128, height - item.y);
        // The block of source pixels every tap of the tile can reach, as
        // planes of alpha and alpha times each colour.
        const int bx0 = item.x + p.minOx, by0 = item.y + p.minOy;
        const int bw = cw + p.maxOx - p.minOx, bh = ch + p.maxOy - p.minOy;
        std::vector<uint32_t> block;
        LoadBlock(src, bx0, by0, bx0 + bw, by0 + bh, block);
        const size_t area = block.size();
        std::vector<uint16_t> planes(4 * area);
        uint16_t* pa = planes.data();
        uint16_t* pr = pa + area;
        uint16_t* pg = pr + area;
        uint16_t* pb = pg + area;
        // A byte times a byte fits 16 bits, which lets the loop vectorise.
        for (size_t i = 0; i < area; ++i) {
            const uint32_t v = block[i];
            const uint16_t a = uint16_t(v >> 24);
            pa[i] = a;
            pr[i] = uint16_t(a * uint16_t((v >> 16) & 0xFF));
            pg[i] = uint16_t(a * uint16_t((v >> 8) & 0xFF));
            pb[i] = uint16_t(a * uint16_t(v & 0xFF));
        }
        uint32_t sw[128], sa[128], sr[128], sg[128], sb[128];
        uint32_t unfiltered[128];
        uint8_t mask[128];
        CWeightSums weights;
        for (int r = 0; r < ch; ++r) {
            const int y = item.y + r;
            weights.Clear(cw);
            std::fill_n(sa, cw, 0u);
            std::fill_n(sr, cw, 0u);
            std::fill_n(sg, cw, 0u);
            std::fill_n(sb, cw, 0u);
            for (const TMotionTap& t : p.taps) {
                const int sy = y + t.oy;
                if (sy < 0 || sy >= height)
                    continue;
                // Columns whose tap lands inside the image.
                const int lo = std::max(0, -t.ox - item.x), hi = std::min(cw, width - t.ox - item.x);
                // A tap can miss the whole row: in an image 10 wide, ox 20 gives hi = -10. Such a
                // range must not reach Add, which would index its steps with it.
                if (lo >= hi)
                    continue;
                // Block position of the tap's pixel for column 0 of the tile. As ox >= minOx and
                // oy >= minOy, neither difference is negative, and bw and bh leave room for the
                // farthest tap.
                const size_t at = size_t(sy - by0) * size_t(bw) + size_t(item.x + t.ox - bx0);
                weights.Add(t.weight, lo, hi);
                AddTap32(t.weight, pa + at, pr + at, pg + at, pb + at, lo, hi, sa, sr, sg, sb);
            }
            weights.Finish(sw);
            uint32_t* out = item.tile->PixelAtUnchecked(0, r);
            if (item.mask) {
                LoadRowSpan(src, y, item.x, item.x + cw, unfiltered);
                for (int i = 0; i < cw; ++i)
                    mask[i] = uint8_t(item.mask->GetPixel(item.x + i + item.offsetX, y + item.offsetY));
            }
            for (int i = 0; i < cw; ++i) {
                uint32_t v = 0;
                // Alpha is divided by the weights, colour by the alpha sum. Two taps of weight
                // 100, one opaque with red 200 and one transparent, give sw 200, sa 25500 and sr
                // 5100000: alpha 127, red still 200. When all taps hit transparent pixels, sa is 0
                // and the result stays 0 instead of dividing by it.
                if (sw[i] != 0 && sa[i] != 0) {
                    const uint32_t a = sa[i];
                    v = (a / sw[i]) << 24 | (sr[i] / a) << 16 | (sg[i] / a) << 8 | sb[i] / a;
                }
                if (item.mask && mask[i] != 255)
                    v = MixTruncated32(v, unfiltered[i], mask[i]);
                out[i] = v;
            }
        }
    }
};

struct TBlurTile8 {
    static void Run(const TMotionItem<CImageTile8>& item)
    {
        const TMotionParams<CImageTile8>& p = *item.params;
        const CImageTile8& src = *p.source;
        const int width = src.Width(), height = src.Height();
        const int cw = std::min(128, width - item.x), ch = std::min(128, height - item.y);
        const int bx0 = item.x + p.minOx, by0 = item.y + p.minOy;
        const int bw = cw + p.maxOx - p.minOx, bh = ch + p.maxOy - p.minOy;
        std::vector<uint8_t> block;
        LoadBlock(src, bx0, by0, bx0 + bw, by0 + bh, block);
        uint32_t sw[128], sv[128];
        uint8_t mask[128];
        CWeightSums weights;
        for (int r = 0; r < ch; ++r) {
            const int y = item.y + r;
            weights.Clear(cw);
            std::fill_n(sv, cw, 0u);
            for (const TMotionTap& t : p.taps) {
                const int sy = y + t.oy;
                if (sy < 0 || sy >= height)
                    continue;
                // Keeps column + item.x + ox within 0 .. width - 1. At item.x 0 an ox of -5 starts
                // at column 5; in an image 100 wide an ox of 10 ends before column 90.
                const int lo = std::max(0, -t.ox - item.x), hi = std::min(cw, width - t.ox - item.x);
                if (lo >= hi)
                    continue;
                const size_t at = size_t(sy - by0) * size_t(bw) + size_t(item.x + t.ox - bx0);
                weights.Add(t.weight, lo, hi);
                AddTap8(t.weight, block.data() + at, lo, hi, sv);
            }
            weights.Finish(sw);
            uint8_t* out = item.tile->PixelAtUnchecked(0, r);
            if (item.mask)
                for (int i = 0; i < cw; ++i)
                    mask[i] = uint8_t(item.mask->GetPixel(item.x + i + item.offsetX, y + item.offsetY));
            // The raw values are still in the block, so the mask mix needs no second read of the
            // source.
            const uint8_t* unfiltered = block.data() + size_t(y - by0) * size_t(bw) + size_t(item.x - bx0);
            for (int i = 0; i < cw; ++i) {
                // Only weights of taps inside the image are in sw, so a pixel at the border is
                // divided by less than one in the middle.
                uint32_t v = sw[i] != 0 ? sv[i] / sw[i] : 0;
                if (item.mask && mask[i] != 255)
                    v = MixTruncated8(v, unfiltered[i], mask[i]);
                out[i] = uint8_t(v);
            }
        }
    }
};

template <class TTile, class TRun>
bool BlurTiles(const CFilterInfo& info, const TTile& source, TTile& target, double strength, double angle)
{
    const TMotionPlan plan = PlanMotionBlur(strength, angle);
    // Tested before the plan, so differing sizes answer false even when the strength would change
    // nothing.
    if (source.Width() != target.Width() || source.Height() != target.Height())
        return false;
    if (!plan.blur)
        return true;
    CFilterInfo clipped = info;
    clipped.rect = ClipToImage(info.rect, target.Width(), target.Height());
    if (clipped.rect.width == 0)
        return true;
    const TMotionParams<TTile> params = MakeParams(plan, source);
    return RunTilesWithinReach<TRun>(clipped, source, target, params, plan.reach);
}

template <class TTile, class TRun>
bool Filter(const CFilterInfo& info, TTile& image, double strength, double angle)
{
    // Asked before copying, so an unusable strength or angle costs no memory and counts as
    // success.
    if (!PlanMotionBlur(strength, angle).blur)
        return true;
    TTile source;
    if (!CopyForReading(image, source))
        return false;
    return BlurTiles<TTile, TRun>(info, source, image, strength, angle);
}

} // namespace

TMotionPlan PlanMotionBlur(double strength, double angle)
{
    TMotionPlan plan;
    // Infinity is refused here as well, so an infinite strength blurs nothing rather than being
    // clamped.
    if (!std::isfinite(strength) || strength < 0 || !std::isfinite(angle))
        return plan;
    const double s = std::min(strength, kMotionStrengthMax);
    plan.blur = true;
    plan.taps = int(2 * s);
    plan.dx = int(std::cos(angle) * 65536 / 2);
    plan.dy = int(std::sin(angle) * 65536 / 2);
    // Taps half a pixel apart reach n / 2 pixels: less than 64 below n 128, and 128 at n 256, the
    // most the clamp allows.
    plan.reach = plan.taps >= 256 ? 3 : plan.taps >= 128 ? 2 : 1;
    // Strengths below 0.5 leave just the centre tap. Returning here avoids a sigma of 0, which
    // would make the exponent 0 / 0. The blur flag stays true, so tiles are still rewritten.
    if (plan.taps == 0) {
        plan.weights = {100};
        return plan;
    }
    const double sigma = 0.33 * plan.taps;
    // The outermost weight comes to 1 for every n, since 100 exp(-1 / (2 * 0.33^2)) is about 1.01;
    // no tap has weight 0.
    for (int i = 0; i <= plan.taps; ++i)
        plan.weights.push_back(int(100 * std::exp(-double(i * i) / (2 * (sigma * sigma)))));
    return plan;
}

bool MotionBlurTiles32(const CFilterInfo& info, const CImageTile32& source, CImageTile32& target, double strength,
                       double angle)
{
    return Guarded([&] { return BlurTiles<CImageTile32, TBlurTile32>(info, source, target, strength, angle); });
}

bool MotionBlurTiles8(const CFilterInfo& info, const CImageTile8& source, CImageTile8& target, double strength,
                      double angle)
{
    return Guarded([&] { return BlurTiles<CImageTile8, TBlurTile8>(info, source, target, strength, angle); });
}

bool FilterMotion32(const CFilterInfo& info, CImageTile32& image, double strength, double angle)
{
    return Guarded([&] { return Filter<CImageTile32, TBlurTile32>(info, image, strength, angle); });
}

bool FilterMotion8(const CFilterInfo& info, CImageTile8& image, double strength, double angle)
{
    return Guarded([&] { return Filter<CImageTile8, TBlurTile8>(info, image, strength, angle); });
}

} // namespace reru
