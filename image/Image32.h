#pragma once

#include "image/ImageBase.h"
#include "image/PixelFormats.h"

#include <cstdint>

namespace reru {

// Plain 32-bit colour image: bytes B, G, R, A, values 0xAARRGGBB, straight
// alpha. Free and Resize are virtual so that the window image, which keeps
// its pixels where a window can present them, can replace them.
class CImage32 : public CImageBase {
public:
    CImage32() { pixels_ = &inline_; SetSize(1, 1, static_cast<int>(ImageStride(1, TBpp32::kBitsPerPixel))); }
    CImage32(int width, int height);
    CImage32(const CImage32& src);
    CImage32& operator=(const CImage32&) = delete;
    virtual ~CImage32() { CImage32::Free(); }

    virtual void Free() { FreePixels(pixels_, &inline_); }
    virtual bool Resize(int width, int height) { return ResizePixels(pixels_, &inline_, width, height, TBpp32::kBitsPerPixel); }
    virtual uint32_t* PixelAt(int x, int y) { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual const uint32_t* PixelAt(int x, int y) const { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual uint32_t* PixelAtUnchecked(int x, int y) { return Address(pixels_, x, y); }
    virtual const uint32_t* PixelAtUnchecked(int x, int y) const { return Address(pixels_, x, y); }

    // Resize (through the virtual Resize) to the source's size and copy every
    // pixel; false when the resize failed (then only pixel (0, 0) is copied,
    // where there is a pixel to copy into) or the source has no pixels.
    bool Copy(const CImage32& src);
    bool Assign(const CImage32& src) { return Copy(src); }

    uint32_t* Pixels() { return pixels_; }
    const uint32_t* Pixels() const { return pixels_; }

    uint32_t GetPixel(int x, int y) const { return Contains(x, y) ? *Address(pixels_, x, y) : 0; }
    void SetPixel(int x, int y, uint32_t value)
    {
        if (Contains(x, y))
            *Address(pixels_, x, y) = value;
    }
    void SetPixelUnchecked(int x, int y, uint32_t value) { *Address(pixels_, x, y) = value; }
    uint32_t GetPixelWrap(int x, int y) const;

    uint32_t* GetLine(int /*x*/, int y) { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Address(pixels_, 0, y) : nullptr; }
    const uint32_t* GetLine(int /*x*/, int y) const { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Address(pixels_, 0, y) : nullptr; }
    void ReadLine(void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) const {}
    bool WriteLine(const void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) { return true; }
    bool IsLineExist(int /*x*/, int /*y*/, int /*w*/) const { return true; }

    void Fill(uint32_t value);
    bool IsUniform(uint32_t& value) const;
    bool IsAll(uint32_t value) const;

protected:
    uint32_t* pixels_ = nullptr;
    uint32_t inline_ = 0;
};

} // namespace reru
