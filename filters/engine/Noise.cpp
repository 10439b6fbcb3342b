#include "filters/engine/Noise.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "image/Random.h"

namespace reru {

namespace {

std::atomic<uint32_t> noiseSeed{0};

// g of the strength, or 0 when the strength is not a number. Strengths past
// a billion are taken as a billion, so the offsets stay inside an int.
int NoiseRange(double strength)
{
    if (std::isnan(strength))
        return 0;
    return int(std::clamp(strength, 1.0, 1e9));
}

// The record's rectangle clipped to the image.
struct TClip {
    int x0, x1, y0, y1;
};

template <class TTile>
TClip ClipToImage(const NRECT& r, const TTile& image)
{
    const int64_t x1 = std::min<int64_t>(int64_t(r.x) + r.width, image.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(r.y) + r.height, image.Height());
    return {std::max(r.x, 0), int(x1), std::max(r.y, 0), int(y1)};
}

void ReportRow(const CFilterInfo& info, int y)
{
    if (info.rect.height > 0)
        ProgressPercent(info.progress, double(y - info.rect.y) / double(info.rect.height) * 100.0);
}

// The draws of the random source after srand(seed), each already turned
// into its offset (draw % g) - g / 2 through a table of the 32768 possible
// draws: the same sequence as rand() without a division per draw.
class CNoiseDraws {
public:
    CNoiseDraws(uint32_t seed, int g) : state_(Step(seed)), offsets_(size_t(kRandMax) + 1)
    {
        const int half = g >> 1;
        for (int draw = 0; draw <= kRandMax; ++draw)
            offsets_[size_t(draw)] = draw % g - half;
    }
    int Draw()
    {
        state_ = Step(state_);
        return int((state_ >> 16) & 0x7FFFu);
    }
    int Offset() { return offsets_[size_t(Draw())]; }

private:
    static uint32_t Step(uint32_t s) { return s * 22695477u + 1u; }

    uint32_t state_;
    std::vector<int> offsets_;
};

uint32_t AddClamped(uint32_t channel, int offset) { return uint32_t(std::clamp(int(channel) + offset, 0, 255)); }

} // namespace

void SetNoiseSeed(uint32_t seed) { noiseSeed = seed; }
uint32_t GetNoiseSeed() { return noiseSeed; }

namespace {

// Rows through full-width line buffers: the copy's row and the target's row
// are read, the span of the clipped rectangle is replaced, and the target's
// row is written back (its pixels outside the span as they were).
template <class TTile, class TPixelWork>
void NoiseRows(const CFilterInfo& info, const TTile& copy, TTile& target, const TClip& c, TPixelWork work)
{
    using Pixel = typename TTile::Pixel;
    if (c.x0 >= c.x1 || c.y0 >= c.y1 || copy.Width() != target.Width() || copy.Height() != target.Height())
        return;
    const size_t lineWidth = size_t(target.TileCountX()) * TTile::kTileSize;
    std::vector<Pixel> from(lineWidth), to(lineWidth);
    const int w = c.x1 - c.x0;
    for (int y = c.y0; y < c.y1; ++y) {
        copy.ReadLine(from.data(), c.x0, y, w);
        target.ReadLine(to.data(), c.x0, y, w);
        for (int x = c.x0; x < c.x1; ++x)
            to[size_t(x)] = work(from[size_t(x)], info.MaskAt(x, y));
        target.WriteLineFrom(to.data(), c.x0, y, w);
        ReportRow(info, y);
    }
}

} // namespace

void NoiseFromCopy32(const CFilterInfo& info, const CImageTile32& copy, CImageTile32& target, double strength,
                     int mode)
{
    const int g = NoiseRange(strength);
    if (g == 0)
        return;
    CNoiseDraws draws(noiseSeed.load(), g);
    NoiseRows(info, copy, target, ClipToImage(info.rect, copy), [&draws, mode](uint32_t old, uint32_t m) {
        uint32_t p = old;
        if ((p >> 24) != 0) {
            int dr, dg, db;
            if (mode == 1) {
                dr = dg = db = draws.Offset();
            } else {
                dr = draws.Offset();
                dg = draws.Offset();
                db = draws.Offset();
            }
            p = (p & 0xFF000000u) | AddClamped((p >> 16) & 0xFF, dr) << 16 | AddClamped((p >> 8) & 0xFF, dg) << 8 |
                AddClamped(p & 0xFF, db);
        }
        if (m != 255) {
            uint32_t mixed = 0;
            for (int shift = 0; shift < 32; shift += 8)
                mixed |= ((m * ((p >> shift) & 0xFF) + (255 - m) * ((old >> shift) & 0xFF)) / 255) << shift;
            p = mixed;
        }
        return p;
    });
}

void NoiseFromCopy8(const CFilterInfo& info, const CImageTile8& copy, CImageTile8& target, double strength)
{
    const int g = NoiseRange(strength);
    if (g == 0)
        return;
    CNoiseDraws draws(noiseSeed.load(), g);
    NoiseRows(info, copy, target, ClipToImage(info.rect, copy), [&draws](uint8_t old, uint32_t m) {
        uint32_t v = AddClamped(old, draws.Offset());
        if (m != 255)
            v = (m * v + (255 - m) * old) / 255;
        return uint8_t(v);
    });
}

void NoiseFromCopy1(const CFilterInfo& info, const CImageTile1& copy, CImageTile1& target, double strength)
{
    const int g = NoiseRange(strength);
    if (g == 0)
        return;
    if (copy.Width() != target.Width() || copy.Height() != target.Height())
        return;
    const int threshold = std::min(g, 128);
    const TClip c = ClipToImage(info.rect, copy);
    CNoiseDraws draws(noiseSeed.load(), 1);
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            const int r = draws.Draw();
            if (info.mask && info.MaskAt(x, y) < 128)
                continue;
            const uint8_t v = copy.GetPixel(x, y);
            target.SetPixel(x, y, (r & 255) < threshold ? uint8_t(v ^ 1) : v);
        }
        ReportRow(info, y);
    }
}

// Each pixel's noise reads only that pixel's old value, just before it is
// written, so the target can stand as its own unchanged copy: the same
// bytes without a second picture in memory.
void FilterNoise32(const CFilterInfo& info, CImageTile32& image, double strength, int mode)
{
    NoiseFromCopy32(info, image, image, strength, mode);
}

void FilterNoise8(const CFilterInfo& info, CImageTile8& image, double strength)
{
    NoiseFromCopy8(info, image, image, strength);
}

void FilterNoise1(const CFilterInfo& info, CImageTile1& image, double strength)
{
    NoiseFromCopy1(info, image, image, strength);
}

} // namespace reru
