#pragma once

// A whole painted layer of 4299 x 8100 pixels (34.8 megapixels), every tile
// holding pixels: soft colour gradients under strokes of opaque and
// half-transparent paint, with a few fully transparent patches, as a
// finished painting layer has. Made once per process.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru::bench {

constexpr int kPaintedWidth = 4299;
constexpr int kPaintedHeight = 8100;

inline uint32_t PaintedHash(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    return v ^ (v >> 16);
}

inline uint32_t PaintedPixel(int x, int y)
{
    const uint32_t h = PaintedHash(uint32_t(x / 37) * 7919u + uint32_t(y / 23) * 104729u);
    uint32_t a = 255;
    if ((h & 0x3F) == 0)
        a = 0;
    else if ((h & 0x7) == 1)
        a = 96 + (h >> 24) % 128;
    const uint32_t r = (x * 255 / kPaintedWidth + (h >> 8)) & 0xFF;
    const uint32_t g = (y * 255 / kPaintedHeight + (h >> 16)) & 0xFF;
    const uint32_t b = ((x + y) / 64 + (PaintedHash(uint32_t(x) ^ uint32_t(y) << 13) & 15)) & 0xFF;
    return a ? (a << 24) | (r << 16) | (g << 8) | b : 0;
}

inline const CImageTile32& PaintedLayer32()
{
    static CImageTile32 img;
    if (img.Width() == 0) {
        img.Resize(kPaintedWidth, kPaintedHeight);
        for (int y = 0; y < kPaintedHeight; ++y)
            for (int x = 0; x < kPaintedWidth; ++x)
                img.SetPixel(x, y, PaintedPixel(x, y));
    }
    return img;
}

inline const CImageTile8& PaintedLayer8()
{
    static CImageTile8 img;
    if (img.Width() == 0) {
        img.Resize(kPaintedWidth, kPaintedHeight);
        for (int y = 0; y < kPaintedHeight; ++y)
            for (int x = 0; x < kPaintedWidth; ++x)
                img.SetPixel(x, y, uint8_t(PaintedPixel(x, y) >> 8));
    }
    return img;
}

} // namespace reru::bench
