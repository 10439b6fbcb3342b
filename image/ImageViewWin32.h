#pragma once

#include "image/Image32.h"

namespace reru {

// The picture of a window or paint box: a 32-bit image with rows top to
// bottom at a pitch of 4 x width bytes (B, G, R and a fourth byte used as
// alpha), kept in one block that the platform layer wraps without copying to
// present it. Every CImage32 operation works on it unchanged. Unlike the plain
// images it has no inline pixel: it starts without pixels at 0 x 0, so a
// request for 0 x 0 leaves it without pixels.
class CImageViewWin32 : public CImage32 {
public:
    CImageViewWin32() : CImageViewWin32(8, 8) {}
    CImageViewWin32(int width, int height);
    ~CImageViewWin32() override;

    void Free() override;
    // On failure the image is left at 0 x 0 without pixels, so nothing draws
    // into a picture that does not exist and a retry really allocates.
    bool Resize(int width, int height) override;
};

} // namespace reru
