#pragma once

#include "foundation/Progress.h"
#include "image/ImageBase.h"
#include "image/PixelFormats.h"

#include <cstdint>

namespace reru {

struct TDrawMode1;

// Plain one-bit image. Pixel x of a row is bit x mod 8 of byte x / 8, least
// significant bit first; pixel values are bytes of which bit 0 counts. The
// bits of a row's last byte beyond the width are spare: fills set them like
// the pixels and the uniform test compares them.
class CImage1 : public CImageBase {
public:
    CImage1() { pixels_ = inline_; SetSize(1, 1, static_cast<int>(ImageStride(1, TBpp1::kBitsPerPixel))); }
    ~CImage1() { Free(); }
    CImage1(const CImage1&) = delete;
    CImage1& operator=(const CImage1&) = delete;

    void Free() { FreePixels(pixels_, inline_); }
    bool Resize(int width, int height) { return ResizePixels(pixels_, inline_, width, height, TBpp1::kBitsPerPixel); }
    bool Copy(const CImage1& src);

    uint8_t* Pixels() { return pixels_; }
    const uint8_t* Pixels() const { return pixels_; }

    // The byte that holds pixel (x, y); null outside.
    uint8_t* PixelAt(int x, int y) { return Contains(x, y) ? Byte(x, y) : nullptr; }
    const uint8_t* PixelAt(int x, int y) const { return Contains(x, y) ? Byte(x, y) : nullptr; }
    uint8_t* ByteAt(int x, int y, int* bit = nullptr);
    const uint8_t* ByteAt(int x, int y, int* bit = nullptr) const;

    uint8_t GetPixel(int x, int y) const { return Contains(x, y) ? GetPixelUnchecked(x, y) : 0; }
    uint8_t GetPixelUnchecked(int x, int y) const { return (*Byte(x, y) >> (x & 7)) & 1; }
    void SetPixel(int x, int y, uint8_t value)
    {
        if (Contains(x, y))
            SetPixelUnchecked(x, y, value);
    }
    void SetPixelUnchecked(int x, int y, uint8_t value)
    {
        uint8_t* b = Byte(x, y);
        const uint8_t bit = static_cast<uint8_t>(1u << (x & 7));
        *b = (value & 1) ? static_cast<uint8_t>(*b | bit) : static_cast<uint8_t>(*b & ~bit);
    }
    uint8_t GetPixelWrap(int x, int y) const;

    // Sets the pixel only when bit 0 of the value is 1.
    void SetBit(int x, int y, uint8_t value);
    // Clears the pixel only when bit 0 of the value is 0.
    void ClearBit(int x, int y, uint8_t value);
    void SetPixelIfStrong(int x, int y, uint8_t value, uint8_t strength)
    {
        if (strength >= 128)
            SetPixel(x, y, value);
    }
    void SetByte(int x, int y, uint8_t byte)
    {
        if (Contains(x, y))
            *Byte(x, y) = byte;
    }
    uint8_t GetByte(int x, int y) const { return Contains(x, y) ? *Byte(x, y) : 0; }

    // 8-bit coverage (0, 64, 128, 192 or 255) of the 2 x 2 block whose top-left
    // pixel is (x, y); x is even in every caller so the pair stays in one byte.
    uint8_t Coverage2x2(int x, int y) const;
    uint8_t Coverage2x2Unchecked(int x, int y) const;

    uint8_t* GetLine(int /*x*/, int y) { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Byte(0, y) : nullptr; }
    const uint8_t* GetLine(int /*x*/, int y) const { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Byte(0, y) : nullptr; }
    void ReadLine(void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) const {}
    bool WriteLine(const void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) { return true; }

    void Fill(uint8_t value);
    bool IsUniform(uint8_t& value) const;

    // Row by row through the 1-bit row kernel; false when clipping leaves nothing.
    bool BltEx(const TDrawMode1& m, int dx, int dy, const CImage1& src, int sx, int sy, int width, int height);
    bool BltEx(const TDrawMode1& m, int dx, int dy, const CImage1& src);
    bool Blt(int dx, int dy, const CImage1& src);
    bool Blt(int dx, int dy, const CImage1& src, int sx, int sy, int width, int height);

    // A quarter turn clockwise through a copy: new (x, y) = old (y, old
    // height - 1 - x), width and height exchanged.
    void RotateRight(TProgressFunc progress = nullptr);

private:
    uint8_t* Byte(int x, int y) { return pixels_ + static_cast<ptrdiff_t>(y) * stride_ + (x >> 3); }
    const uint8_t* Byte(int x, int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * stride_ + (x >> 3); }
    uint8_t Coverage(uint8_t b0, uint8_t b1, int x) const;

    uint8_t* pixels_ = nullptr;
    alignas(4) uint8_t inline_[4] = {};
};

} // namespace reru
