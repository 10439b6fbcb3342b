#include "filters/engine/Noise.h"

#include <algorithm>
#include <atomic>
#include <cmath>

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

int Offset(int g, int half) { return rand() % g - half; }

uint32_t AddClamped(uint32_t channel, int offset) { return uint32_t(std::clamp(int(channel) + offset, 0, 255)); }

} // namespace

void SetNoiseSeed(uint32_t seed) { noiseSeed = seed; }
uint32_t GetNoiseSeed() { return noiseSeed; }

void NoiseFromCopy32(const CFilterInfo& info, const CImageTile32& copy, CImageTile32& target, double strength,
                     int mode)
{
    const int g = NoiseRange(strength);
    if (g == 0)
        return;
    const int half = g >> 1;
    const TClip c = ClipToImage(info.rect, copy);
    srand(noiseSeed.load());
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            const uint32_t old = copy.GetPixel(x, y);
            uint32_t p = old;
            if ((p >> 24) != 0) {
                int dr, dg, db;
                if (mode == 1) {
                    dr = dg = db = Offset(g, half);
                } else {
                    dr = Offset(g, half);
                    dg = Offset(g, half);
                    db = Offset(g, half);
                }
                p = (p & 0xFF000000u) | AddClamped((p >> 16) & 0xFF, dr) << 16 | AddClamped((p >> 8) & 0xFF, dg) << 8 |
                    AddClamped(p & 0xFF, db);
            }
            const uint32_t m = info.MaskAt(x, y);
            if (m != 255) {
                uint32_t mixed = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    mixed |= ((m * ((p >> shift) & 0xFF) + (255 - m) * ((old >> shift) & 0xFF)) / 255) << shift;
                p = mixed;
            }
            target.SetPixel(x, y, p);
        }
        ReportRow(info, y);
    }
}

void NoiseFromCopy8(const CFilterInfo& info, const CImageTile8& copy, CImageTile8& target, double strength)
{
    const int g = NoiseRange(strength);
    if (g == 0)
        return;
    const int half = g >> 1;
    const TClip c = ClipToImage(info.rect, copy);
    srand(noiseSeed.load());
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            const uint32_t old = copy.GetPixel(x, y);
            uint32_t v = AddClamped(old, Offset(g, half));
            const uint32_t m = info.MaskAt(x, y);
            if (m != 255)
                v = (m * v + (255 - m) * old) / 255;
            target.SetPixel(x, y, uint8_t(v));
        }
        ReportRow(info, y);
    }
}

void NoiseFromCopy1(const CFilterInfo& info, const CImageTile1& copy, CImageTile1& target, double strength)
{
    const int g = NoiseRange(strength);
    if (g == 0)
        return;
    const int threshold = std::min(g, 128);
    const TClip c = ClipToImage(info.rect, copy);
    srand(noiseSeed.load());
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            const int r = rand();
            if (info.mask && info.MaskAt(x, y) < 128)
                continue;
            const uint8_t v = copy.GetPixel(x, y);
            target.SetPixel(x, y, (r & 255) < threshold ? uint8_t(v ^ 1) : v);
        }
        ReportRow(info, y);
    }
}

void FilterNoise32(const CFilterInfo& info, CImageTile32& image, double strength, int mode)
{
    CImageTile32 copy;
    if (!copy.Copy(image))
        return;
    NoiseFromCopy32(info, copy, image, strength, mode);
}

void FilterNoise8(const CFilterInfo& info, CImageTile8& image, double strength)
{
    CImageTile8 copy;
    if (!copy.Copy(image))
        return;
    NoiseFromCopy8(info, copy, image, strength);
}

void FilterNoise1(const CFilterInfo& info, CImageTile1& image, double strength)
{
    CImageTile1 copy;
    if (!copy.Copy(image))
        return;
    NoiseFromCopy1(info, copy, image, strength);
}

} // namespace reru
