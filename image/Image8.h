#pragma once

#include "foundation/Progress.h"
#include "image/ImageBase.h"
#include "image/PixelFormats.h"
#include "image/Rect.h"

#include <cstdint>

namespace reru {

struct TDrawMode8;
struct TFillInfo8;

// Plain 8-bit image: grey, alpha, mask or coverage, one byte per pixel.
class CImage8 : public CImageBase {
public:
    CImage8() { pixels_ = inline_; SetSize(1, 1, static_cast<int>(ImageStride(1, TBpp8::kBitsPerPixel))); }
    CImage8(int width, int height);
    ~CImage8() { Free(); }
    CImage8(const CImage8&) = delete;
    CImage8& operator=(const CImage8&) = delete;

    void Free() { FreePixels(pixels_, inline_); }
    bool Resize(int width, int height) { return ResizePixels(pixels_, inline_, width, height, TBpp8::kBitsPerPixel); }
    // Resizes to the source's size and copies its pixels; false when the
    // resize failed (then only pixel (0, 0) is copied) or the source has none.
    bool Copy(const CImage8& src);

    uint8_t* Pixels() { return pixels_; }
    const uint8_t* Pixels() const { return pixels_; }

    uint8_t* PixelAt(int x, int y) { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    const uint8_t* PixelAt(int x, int y) const { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    uint8_t* PixelAtUnchecked(int x, int y) { return Address(pixels_, x, y); }
    const uint8_t* PixelAtUnchecked(int x, int y) const { return Address(pixels_, x, y); }

    uint8_t GetPixel(int x, int y) const { return Contains(x, y) ? *Address(pixels_, x, y) : 0; }
    void SetPixel(int x, int y, uint8_t value)
    {
        if (Contains(x, y))
            *Address(pixels_, x, y) = value;
    }
    void SetPixelUnchecked(int x, int y, uint8_t value) { *Address(pixels_, x, y) = value; }
    uint8_t GetPixelWrap(int x, int y) const;

    // Row access protocol shared with the tiled images: a plain image's rows
    // always exist and are written in place, so loading and storing are no-ops.
    uint8_t* GetLine(int /*x*/, int y) { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Address(pixels_, 0, y) : nullptr; }
    const uint8_t* GetLine(int /*x*/, int y) const { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Address(pixels_, 0, y) : nullptr; }
    void ReadLine(void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) const {}
    bool WriteLine(const void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) { return true; }
    bool IsLineExist(int /*x*/, int /*y*/, int /*w*/) const { return true; }

    void Fill(uint8_t value);
    bool IsUniform(uint8_t& value) const;
    bool IsAll(uint8_t value) const;

    // opacity 255 stores the value; otherwise (o x v + (255 - o) x old) / 255.
    void BlendValue(int x, int y, uint8_t value, int opacity);
    // As BlendValue, but opacity 0 leaves the pixel untouched.
    void BlendValueKernel(int x, int y, uint8_t value, int opacity);
    void MaxValue(int x, int y, uint8_t value);
    void MinValue(int x, int y, uint8_t value);

    // --- Drawing. Every operation clips to the images and returns false when
    // nothing is left to draw.

    bool BltEx(const TDrawMode8& m, int dx, int dy, const CImage8& src, int sx, int sy, int width, int height);
    bool BltEx(const TDrawMode8& m, int dx, int dy, const CImage8& src);
    bool Blt(int dx, int dy, const CImage8& src);
    bool Blt(int dx, int dy, const CImage8& src, int sx, int sy, int width, int height);

    // 0 AND, 1 OR, 2 XOR with the value, 3 NOT; others nothing.
    bool ApplyOp(int x, int y, int width, int height, int op, uint8_t value);
    bool ApplyOp(int op, uint8_t value);

    bool FillRectEx(const TFillInfo8& f, const NRECT& rect);
    bool FillRect(int x, int y, int width, int height, uint8_t value);
    // Mixes the value by the opacity into the inclusive span x0 .. x1 of row y.
    bool DrawHLine(int x0, int x1, int y, uint8_t value, uint8_t opacity);
    bool DrawHLineAA(int y, double x0, double x1, uint8_t value, uint8_t opacity);

    // Mean of the 2 x 2 block whose top-left pixel is (x, y); see CImage32.
    uint8_t Sample2x2InImage(int x, int y) const;
    uint8_t Sample2x2Clamp(int x, int y) const;
    uint8_t Sample2x2(int x, int y) const;

    // Quarter turns clockwise and counter-clockwise (width and height
    // exchanged) and the half turn, through a copy. Step i of n is reported
    // after each destination row.
    void RotateRight(TProgressFunc progress = nullptr);
    void RotateLeft(TProgressFunc progress = nullptr);
    void Rotate180(TProgressFunc progress = nullptr);
    // Left to right, and upside down; the size stays.
    void Mirror(TProgressFunc progress = nullptr);
    void Flip(TProgressFunc progress = nullptr);

private:
    uint8_t* pixels_ = nullptr;
    alignas(4) uint8_t inline_[4] = {};
};

} // namespace reru
