#pragma once

#include "image/ImageBase.h"
#include "image/PixelFormats.h"

#include <cstdint>

namespace reru {

// Plain 64-bit colour image: four little-endian 16-bit channels B, G, R, A
// from the low word up, straight alpha.
class CImage64 : public CImageBase {
public:
    CImage64() { pixels_ = &inline_; SetSize(1, 1, static_cast<int>(ImageStride(1, TBpp64::kBitsPerPixel))); }
    CImage64(const CImage64&) = delete;
    CImage64& operator=(const CImage64&) = delete;
    virtual ~CImage64() { CImage64::Free(); }

    virtual void Free() { FreePixels(pixels_, &inline_); }
    virtual bool Resize(int width, int height) { return ResizePixels(pixels_, &inline_, width, height, TBpp64::kBitsPerPixel); }
    virtual uint64_t* PixelAt(int x, int y) { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual const uint64_t* PixelAt(int x, int y) const { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual uint64_t* PixelAtUnchecked(int x, int y) { return Address(pixels_, x, y); }
    virtual const uint64_t* PixelAtUnchecked(int x, int y) const { return Address(pixels_, x, y); }

    uint64_t* Pixels() { return pixels_; }
    const uint64_t* Pixels() const { return pixels_; }

    uint64_t GetPixel(int x, int y) const { return Contains(x, y) ? *Address(pixels_, x, y) : 0; }
    void SetPixel(int x, int y, uint64_t value)
    {
        if (Contains(x, y))
            *Address(pixels_, x, y) = value;
    }
    void SetPixelUnchecked(int x, int y, uint64_t value) { *Address(pixels_, x, y) = value; }

    void Fill(uint64_t value);
    bool IsUniform(uint64_t& value) const;

    // Source-over of a colour with a 16-bit opacity; nothing outside the image.
    void BlendPixel(int x, int y, uint64_t colour, uint16_t opacity);
    // Alpha-weighted mean of the 2 x 2 block whose top-left pixel is (x, y), untested.
    uint64_t Sample2x2(int x, int y) const;

protected:
    uint64_t* pixels_ = nullptr;
    uint64_t inline_ = 0;
};

} // namespace reru
