#pragma once

// A band of whole rows of another 32-bit image, drawn into in place: every
// CImage32 operation on it reads and writes the owner's pixels (both share
// the row stride), so a band rendered on its own needs no copy back. The
// owner must keep its size and pixels while the band is in use.

#include "image/Image32.h"

namespace reru {

class CImage32Rows : public CImage32 {
public:
    CImage32Rows() = default;
    CImage32Rows(const CImage32Rows&) = delete;
    CImage32Rows& operator=(const CImage32Rows&) = delete;
    ~CImage32Rows() override { Release(); }

    // Rows y .. y + height - 1 of the owner; false, and a 1 x 1 pixel of its
    // own, when they are not all in it.
    bool Borrow(CImage32& owner, int y, int height)
    {
        Release();
        if (!owner.Pixels() || y < 0 || height <= 0 || y > owner.Height() - height)
            return false;
        pixels_ = owner.PixelAtUnchecked(0, y);
        SetSize(owner.Width(), height, owner.Stride());
        return true;
    }
    // Back to its own 1 x 1 pixel; the owner's pixels are never freed here.
    void Release()
    {
        pixels_ = &inline_;
        inline_ = 0;
        SetSize(1, 1, 4);
    }
    bool IsBorrowed() const { return pixels_ != &inline_; }

    void Free() override { Release(); }
    // The borrowed rows cannot change size: the same size keeps them, any
    // other gives them back (false).
    bool Resize(int width, int height) override
    {
        if (IsBorrowed() && width == Width() && height == Height())
            return true;
        Release();
        return false;
    }
};

} // namespace reru
