/*
 * Averages each pixel with the pixels along the line through it and the centre. The in-place
 * filters copy the image and pass both to BlurTiles, which the two-image calls reach directly; it
 * checks the input, fills one parameter record and hands the tiles to the runner. For each pixel
 * the tile code gets the step and tap count from LineAt, trims them to the image with InsideRun
 * and averages what is left. Source and target must be separate images, because tiles are written
 * while others still read their neighbours.
 */
#include "filters/engine/RadialBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "filters/engine/BlurTileWork.h"

namespace reru {

namespace {

using namespace blur_detail;

// One record serves all pixels of a pass. The tap count is bounded through strength and the block
// size through margin, so the two must be set together.
struct TRadialShape {
    double strength = 0; // s, clamped
    double diagonal = 0; // D
    int cx = 0;
    int cy = 0;
    int margin = 0;      // farthest a tap lands from its pixel, plus one
};

// Taps and step of one pixel.
struct TRadialLine {
    // Taps on each side; the pixel itself is tap 0, so a full line has 2 * taps + 1.
    int taps = 0;
    int dx = 0;
    int dy = 0;
};

// In a 400 by 300 image the diagonal is 500. With the centre at (0, 0) and strength 100, pixel
// (250, 0) has t = 0.5, which gives 100 taps per side and dx = 32768, half a pixel. The line
// therefore reaches 50 pixels each way.
TRadialLine LineAt(const TRadialShape& s, int x, int y)
{
    const double vx = double(x) - double(s.cx), vy = double(y) - double(s.cy);
    const double length = std::sqrt(vx * vx + vy * vy);
    double t = length / s.diagonal;
    // A centre outside the image can be farther away than the diagonal. The cap keeps the reach
    // within strength pixels, which the margin depends on.
    if (t >= 1)
        t = 1.0;
    TRadialLine line;
    line.taps = int(s.strength * 2 * t);
    // The centre itself has no direction; its only tap is itself.
    if (length > 0) {
        line.dx = int(vx / length * 65536 / 2);
        line.dy = int(vy / length * 65536 / 2);
    }
    return line;
}

// Premultiplied pixel, summed four lanes at a time: alpha and alpha times
// red, green and blue, from low lane to high.
typedef uint16_t TPremul __attribute__((vector_size(8)));
// At most 1025 taps of 255 * 255 add up to 66650625, well within 32 bits; a single product of
// 65025 still fits the 16-bit lanes.
typedef uint32_t TPremulSum __attribute__((vector_size(16)));

// The taps of a line that land inside the image: positions move
// monotonically with the tap index along both axes, so they form one run
// lo .. hi (empty when lo > hi).
struct TTapRun {
    int lo;
    int hi;
};

// Trims only from the two ends, which is enough because the inside taps are contiguous. For a
// pixel within the image tap 0 is the pixel itself, so the run is never empty.
TTapRun InsideRun(const TRadialLine& line, int x, int y, int width, int height)
{
    auto inside = [&](int j) {
        // The shift rounds down, not towards zero: with a step of 32768, tap 1 stays on the pixel
        // but tap -1 lands one pixel before it. The tile loops must use the same expression, or a
        // tap could leave the tested range.
        const int px = x + ((j * line.dx) >> 16), py = y + ((j * line.dy) >> 16);
        // A negative position becomes a huge unsigned number, so one comparison checks both
        // bounds.
        return unsigned(px) < unsigned(width) && unsigned(py) < unsigned(height);
    };
    TTapRun run{-line.taps, line.taps};
    while (run.lo <= run.hi && !inside(run.lo))
        ++run.lo;
    while (run.hi >= run.lo && !inside(run.hi))
        --run.hi;
    return run;
}

template <class TTile>
struct TRadialParams {
    const TTile* source = nullptr;
    TRadialShape shape;
};

template <class TTile>
using TRadialItem = TFilterTileItem<TTile, TRadialParams<TTile>>;

// The block of source pixels the taps of a tile can reach, clipped to the image.
struct TBlockBounds {
    int x0, y0, x1, y1;
};

// The right and lower bounds are exclusive. A tile at x = 128 with a margin of 52 in an image 400
// wide needs columns 76 up to, but not including, 308.
TBlockBounds BlockAround(int x, int y, int cw, int ch, int margin, int width, int height)
{
    return TBlockBounds{std::max(x - margin, 0), std::max(y - margin, 0), std::min(x + cw + margin, width),
                        std::min(y + ch + margin, height)};
}

// Loads the reachable source once and premultiplies it up front, since each block pixel may be
// read by many lines.
struct TBlurTile32 {
    static void Run(const TRadialItem<CImageTile32>& item)
    {
        const TRadialParams<CImageTile32>& p = *item.params;
        const CImageTile32& src = *p.source;
        const int width = src.Width(), height = src.Height();
        // Tiles at the right and lower edges may stick out of the image; only the part inside is
        // computed.
        const int cw = std::min(128, width - item.x), ch = std::min(128, height - item.y);
        const TBlockBounds b = BlockAround(item.x, item.y, cw, ch, p.shape.margin, width, height);
        const int bw = b.x1 - b.x0;
        std::vector<uint32_t> block;
        LoadBlock(src, b.x0, b.y0, b.x1, b.y1, block);
        std::vector<TPremul> premul(block.size());
        for (size_t i = 0; i < block.size(); ++i) {
            const uint32_t v = block[i], a = v >> 24;
            premul[i] = TPremul{uint16_t(a), uint16_t(a * ((v >> 16) & 0xFF)), uint16_t(a * ((v >> 8) & 0xFF)),
                                uint16_t(a * (v & 0xFF))};
        }
        for (int r = 0; r < ch; ++r) {
            const int y = item.y + r;
            uint32_t* out = item.tile->PixelAtUnchecked(0, r);
            // Points at this row's own source pixels inside the block, needed for mixing by the
            // mask.
            const uint32_t* unfiltered = block.data() + size_t(y - b.y0) * size_t(bw) + size_t(item.x - b.x0);
            for (int i = 0; i < cw; ++i) {
                const int x = item.x + i;
                const TRadialLine line = LineAt(p.shape, x, y);
                const TTapRun run = InsideRun(line, x, y, width, height);
                TPremulSum sum = {0, 0, 0, 0};
                for (int j = run.lo; j <= run.hi; ++j) {
                    const int px = x + ((j * line.dx) >> 16), py = y + ((j * line.dy) >> 16);
                    sum += __builtin_convertvector(premul[size_t(py - b.y0) * size_t(bw) + size_t(px - b.x0)],
                                                   TPremulSum);
                }
                // Counts only the taps inside the image, so lines cut by an edge do not fade.
                const uint32_t k = uint32_t(std::max(run.hi - run.lo + 1, 0)), sa = sum[0];
                uint32_t v = 0;
                // Alpha is divided by the tap count but colour by the summed alpha, so transparent
                // pixels do not darken it. One opaque red tap and one clear tap give alpha 127 and
                // red 255. An alpha sum of zero yields a clear pixel and avoids the division.
                if (k != 0 && sa != 0)
                    v = (sa / k) << 24 | (sum[1] / sa) << 16 | (sum[2] / sa) << 8 | sum[3] / sa;
                if (item.mask) {
                    const uint32_t h = item.mask->GetPixel(x + item.offsetX, y + item.offsetY);
                    // At 255 the blurred pixel stands as it is; lower values blend in the
                    // unblurred source.
                    if (h != 255)
                        v = MixTruncated32(v, unfiltered[i], h);
                }
                out[i] = v;
            }
        }
    }
};

// The same walk for one channel: without alpha there is nothing to weight, so the result is the
// truncated mean of the taps.
struct TBlurTile8 {
    static void Run(const TRadialItem<CImageTile8>& item)
    {
        const TRadialParams<CImageTile8>& p = *item.params;
        const CImageTile8& src = *p.source;
        const int width = src.Width(), height = src.Height();
        const int cw = std::min(128, width - item.x), ch = std::min(128, height - item.y);
        const TBlockBounds b = BlockAround(item.x, item.y, cw, ch, p.shape.margin, width, height);
        const int bw = b.x1 - b.x0;
        std::vector<uint8_t> block;
        LoadBlock(src, b.x0, b.y0, b.x1, b.y1, block);
        for (int r = 0; r < ch; ++r) {
            const int y = item.y + r;
            uint8_t* out = item.tile->PixelAtUnchecked(0, r);
            const uint8_t* unfiltered = block.data() + size_t(y - b.y0) * size_t(bw) + size_t(item.x - b.x0);
            for (int i = 0; i < cw; ++i) {
                const int x = item.x + i;
                const TRadialLine line = LineAt(p.shape, x, y);
                const TTapRun run = InsideRun(line, x, y, width, height);
                uint32_t sv = 0;
                for (int j = run.lo; j <= run.hi; ++j) {
                    const int px = x + ((j * line.dx) >> 16), py = y + ((j * line.dy) >> 16);
                    sv += block[size_t(py - b.y0) * size_t(bw) + size_t(px - b.x0)];
                }
                const uint32_t k = uint32_t(std::max(run.hi - run.lo + 1, 0));
                uint32_t v = k != 0 ? sv / k : 0;
                if (item.mask) {
                    const uint32_t h = item.mask->GetPixel(x + item.offsetX, y + item.offsetY);
                    if (h != 255)
                        v = MixTruncated8(v, unfiltered[i], h);
                }
                out[i] = uint8_t(v);
            }
        }
    }
};

// Infinity is refused along with NaN, so it leaves the image unchanged and is not clamped to the
// maximum.
bool UsableStrength(double strength) { return std::isfinite(strength) && strength >= 0; }

// Only mismatched sizes are an error here; an unusable strength or an empty rectangle returns true
// with nothing written.
template <class TTile, class TRun>
bool BlurTiles(const CFilterInfo& info, const TTile& source, TTile& target, double strength, int cx, int cy)
{
    if (source.Width() != target.Width() || source.Height() != target.Height())
        return false;
    if (!UsableStrength(strength))
        return true;
    CFilterInfo clipped = info;
    clipped.rect = ClipToImage(info.rect, target.Width(), target.Height());
    if (clipped.rect.width == 0)
        return true;
    TRadialParams<TTile> params;
    params.source = &source;
    params.shape.strength = std::min(strength, kRadialStrengthMax);
    params.shape.diagonal = std::sqrt(double(target.Width()) * target.Width() + double(target.Height()) * target.Height());
    params.shape.cx = cx;
    params.shape.cy = cy;
    // The farthest tap is 2 * strength half-pixel steps away, that is strength pixels, and
    // rounding down can add one more. Strength 50 gives 52. Too small a margin would make taps
    // index outside the loaded block.
    params.shape.margin = int(params.shape.strength) + 2;
    const double s = params.shape.strength;
    // The reach in whole tiles of 128 pixels. It steps up as soon as the strength equals a
    // multiple of 128, which errs on the wide side.
    const int reach = s >= 256 ? 3 : s >= 128 ? 2 : 1;
    return RunTilesWithinReach<TRun>(clipped, source, target, params, reach);
}

// Tests the strength before copying, so a call that changes nothing costs no copy. If the copy
// fails, the image has not been touched.
template <class TTile, class TRun>
bool Filter(const CFilterInfo& info, TTile& image, double strength, int cx, int cy)
{
    if (!UsableStrength(strength))
        return true;
    TTile source;
    if (!CopyForReading(image, source))
        return false;
    return BlurTiles<TTile, TRun>(info, source, image, strength, cx, cy);
}

} // namespace

// Uses the same LineAt as the blur, so the count agrees with what is drawn. A zero diagonal would
// be a division by zero and returns 0 taps.
int RadialTapCount(int width, int height, double strength, int cx, int cy, int x, int y)
{
    TRadialShape shape;
    shape.strength = UsableStrength(strength) ? std::min(strength, kRadialStrengthMax) : 0;
    shape.diagonal = std::sqrt(double(width) * width + double(height) * height);
    shape.cx = cx;
    shape.cy = cy;
    return shape.diagonal > 0 ? LineAt(shape, x, y).taps : 0;
}

bool RadialBlurTiles32(const CFilterInfo& info, const CImageTile32& source, CImageTile32& target, double strength,
                       int cx, int cy)
{
    return Guarded([&] { return BlurTiles<CImageTile32, TBlurTile32>(info, source, target, strength, cx, cy); });
}

bool RadialBlurTiles8(const CFilterInfo& info, const CImageTile8& source, CImageTile8& target, double strength,
                      int cx, int cy)
{
    return Guarded([&] { return BlurTiles<CImageTile8, TBlurTile8>(info, source, target, strength, cx, cy); });
}

bool FilterRadial32(const CFilterInfo& info, CImageTile32& image, double strength, int cx, int cy)
{
    return Guarded([&] { return Filter<CImageTile32, TBlurTile32>(info, image, strength, cx, cy); });
}

bool FilterRadial8(const CFilterInfo& info, CImageTile8& image, double strength, int cx, int cy)
{
    return Guarded([&] { return Filter<CImageTile8, TBlurTile8>(info, image, strength, cx, cy); });
}

} // namespace reru
