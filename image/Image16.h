/*
 * Holds 16-bit pixels behind a pointer that starts at a small inline buffer, so a new image is
 * already a usable 1 x 1 one. Resize and Free pass that pointer to the shared helpers, and the
 * checked accessors test the coordinates where the unchecked ones leave this to the caller.
 */
#pragma once

#include "image/ImageBase.h"
#include "image/PixelFormats.h"

#include <cstdint>

namespace reru {

// Plain image of one 16-bit channel per pixel.
class CImage16 : public CImageBase {
public:
    CImage16() { pixels_ = inline_; SetSize(1, 1, static_cast<int>(ImageStride(1, TBpp16::kBitsPerPixel))); }
    CImage16(const CImage16&) = delete;
    CImage16& operator=(const CImage16&) = delete;
    // Names this class's own Free: while this destructor runs, an override in a derived class
    // could not be reached anyway.
    virtual ~CImage16() { CImage16::Free(); }

    virtual void Free() { FreePixels(pixels_, inline_); }
    virtual bool Resize(int width, int height) { return ResizePixels(pixels_, inline_, width, height, TBpp16::kBitsPerPixel); }
    virtual uint16_t* PixelAt(int x, int y) { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual const uint16_t* PixelAt(int x, int y) const { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual uint16_t* PixelAtUnchecked(int x, int y) { return Address(pixels_, x, y); }
    virtual const uint16_t* PixelAtUnchecked(int x, int y) const { return Address(pixels_, x, y); }

    uint16_t* Pixels() { return pixels_; }
    const uint16_t* Pixels() const { return pixels_; }

    // The 0 for a position outside cannot be told from a stored 0; PixelAt gives null there
    // instead.
    uint16_t GetPixel(int x, int y) const { return Contains(x, y) ? *Address(pixels_, x, y) : 0; }
    void SetPixel(int x, int y, uint16_t value)
    {
        if (Contains(x, y))
            *Address(pixels_, x, y) = value;
    }
    void SetPixelUnchecked(int x, int y, uint16_t value) { *Address(pixels_, x, y) = value; }

    void Fill(uint16_t value);
    bool IsUniform(uint16_t& value) const;

    // Mean of the 2 x 2 block whose top-left pixel is (x, y), untested.
    uint16_t Sample2x2(int x, int y) const;

protected:
    uint16_t* pixels_ = nullptr;
    uint16_t inline_[2] = {};
};

} // namespace reru
