#pragma once

#include <cstdint>

// Value-level helpers for pixel values: constructors, depth conversions,
// measures of a 32-bit colour, red/blue swapping and interface colours.

namespace reru {

// Constructors pass the value through, so colour constants read as 0xAARRGGBB.
constexpr uint32_t Pixel32(uint32_t argb) { return argb; }
constexpr uint16_t Pixel16(uint16_t v) { return v; }
constexpr uint8_t Pixel8(uint8_t v) { return v; }
constexpr uint8_t Pixel1(uint8_t v) { return v; }
constexpr uint64_t Pixel64(uint32_t low, uint32_t high) { return (uint64_t(high) << 32) | low; }
// Channels go B, G, R, A from the low word up.
constexpr uint64_t Pixel64FromChannels(uint16_t a, uint16_t r, uint16_t g, uint16_t b)
{
    return Pixel64((uint32_t(g) << 16) | b, (uint32_t(a) << 16) | r);
}

// Each 8-bit channel c becomes c << 8 (255 becomes 65280, not 65535), so that
// the high byte gives the 8-bit value back.
void Convert32To64(uint64_t& out, uint32_t argb);
uint32_t Convert64To32(uint32_t low, uint32_t high);

// Measures of a 32-bit colour read from its four bytes B, G, R, A; alpha is
// ignored.
int PixelLuma(const void* pixel);
int PixelLuma2(const void* pixel);
int PixelMean(const void* pixel);
int PixelLightness(const void* pixel);
int ColorDistance2(uint32_t a, uint32_t b);

// Exchanges bytes 0 and 2 in place: 0xAARRGGBB <-> 0xAABBGGRR, the order of
// the window system's colour values.
void SwapRB(void* pixel);
void SwapRB2(void* pixel);

constexpr uint32_t UIColorSelected() { return 0xFF80C4F7u; }
constexpr uint32_t UIColorLight() { return 0xFFC8E3F3u; }
constexpr uint32_t UIColorAccent() { return 0xFF3399FFu; }

} // namespace reru
