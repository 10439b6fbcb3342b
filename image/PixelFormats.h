#pragma once

#include <cstdint>

// Pixel format tags. Templates take one of these as a parameter; the bytes per
// pixel is a double because the one-bit format has an eighth of a byte per
// pixel and strides and line buffers are computed from it.

namespace reru {

class CImage1;
class CImage8;
class CImage16;
class CImage32;
class CImage64;

// One bit per pixel, least significant bit first; pixel values are bytes of
// which bit 0 counts.
struct TBpp1 {
    using Pixel = uint8_t;
    using Image = CImage1;
    static constexpr int kBitsPerPixel = 1;
    static constexpr double BytesPerPixel() { return 0.125; }
    static constexpr int FullOpacity() { return 255; }
};

// One byte: grey, alpha, mask or coverage.
struct TBpp8 {
    using Pixel = uint8_t;
    using Image = CImage8;
    static constexpr int kBitsPerPixel = 8;
    static constexpr double BytesPerPixel() { return 1.0; }
    static constexpr int FullOpacity() { return 255; }
};

// One 16-bit channel.
struct TBpp16 {
    using Pixel = uint16_t;
    using Image = CImage16;
    static constexpr int kBitsPerPixel = 16;
    static constexpr double BytesPerPixel() { return 2.0; }
    static constexpr int FullOpacity() { return 65535; }
};

// Bytes B, G, R, A in memory, read as the little-endian value 0xAARRGGBB;
// straight (not premultiplied) alpha.
struct TBpp32 {
    using Pixel = uint32_t;
    using Image = CImage32;
    static constexpr int kBitsPerPixel = 32;
    static constexpr double BytesPerPixel() { return 4.0; }
    static constexpr int FullOpacity() { return 255; }
};

// Four little-endian 16-bit channels B, G, R, A from the low word up;
// straight alpha.
struct TBpp64 {
    using Pixel = uint64_t;
    using Image = CImage64;
    static constexpr int kBitsPerPixel = 64;
    static constexpr double BytesPerPixel() { return 8.0; }
    static constexpr int FullOpacity() { return 65535; }
};

} // namespace reru
