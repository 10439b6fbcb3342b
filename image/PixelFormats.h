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

template <class TPixel, class TImage, int kBits, int kFullOpacity>
struct TPixelFormat {
    using Pixel = TPixel;
    using Image = TImage;
    static constexpr int kBitsPerPixel = kBits;
    static constexpr double BytesPerPixel() { return kBits / 8.0; }
    static constexpr int FullOpacity() { return kFullOpacity; }
};

// One bit per pixel, least significant bit first; pixel values are bytes of
// which bit 0 counts.
struct TBpp1 : TPixelFormat<uint8_t, CImage1, 1, 255> {};

// One byte: grey, alpha, mask or coverage.
struct TBpp8 : TPixelFormat<uint8_t, CImage8, 8, 255> {};

// One 16-bit channel.
struct TBpp16 : TPixelFormat<uint16_t, CImage16, 16, 65535> {};

// Bytes B, G, R, A in memory, read as the little-endian value 0xAARRGGBB;
// straight (not premultiplied) alpha.
struct TBpp32 : TPixelFormat<uint32_t, CImage32, 32, 255> {};

// Four little-endian 16-bit channels B, G, R, A from the low word up;
// straight alpha.
struct TBpp64 : TPixelFormat<uint64_t, CImage64, 64, 65535> {};

} // namespace reru
