/*
 * Owns the pixel block of a window picture: Resize frees the old block and allocates a new one,
 * and the destructor releases it.
 */
#include "image/ImageViewWin32.h"

#include <algorithm>

namespace reru {

CImageViewWin32::CImageViewWin32(int width, int height)
{
    // Resize calls Free, so the pointer must be null before then or ImageFree would get a block
    // not allocated here.
    pixels_ = nullptr;
    SetSize(0, 0, 0);
    Resize(width, height);
}

CImageViewWin32::~CImageViewWin32()
{
    Free();
}

void CImageViewWin32::Free()
{
    if (pixels_)
        ImageFree(pixels_);
    pixels_ = nullptr;
}

bool CImageViewWin32::Resize(int width, int height)
{
    // Without pixels only the empty picture counts as already sized.
    if (width == width_ && height == height_ && (pixels_ || (width_ == 0 && height_ == 0)))
        return true;
    Free();
    // Sizes below 1 are raised, so 0 x 5 becomes 1 x 5.
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    const uint64_t bytes = ImageByteCount(w, h, TBpp32::kBitsPerPixel);
    void* block = bytes ? ImageAlloc(bytes) : nullptr;
    if (!block) {
        SetSize(0, 0, 0);
        return false;
    }
    pixels_ = static_cast<uint32_t*>(block);
    SetSize(w, h, 4 * w);
    return true;
}

} // namespace reru
