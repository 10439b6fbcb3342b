#pragma once

// The image that text output draws into: a 32-bit image (B, G, R, A) or an
// 8-bit grey one. Renderers take it by value; it only points at the image.

#include "image/Image32.h"
#include "image/Image8.h"
#include "platform/TextService.h"

namespace reru {

class CTextDC {
public:
    CTextDC(CImage32& image) // NOLINT: every image is a place to draw text
        : canvas_{reinterpret_cast<uint8_t*>(image.Pixels()), image.Width(), image.Height(), image.Stride(),
                  plat::TextPixelFormat::Bgra32}
    {
    }
    CTextDC(CImage8& image) // NOLINT
        : canvas_{image.Pixels(), image.Width(), image.Height(), image.Stride(), plat::TextPixelFormat::Grey8}
    {
    }

    const plat::TextCanvas& Canvas() const { return canvas_; }
    bool IsGrey() const { return canvas_.format == plat::TextPixelFormat::Grey8; }
    bool HasPixels() const { return canvas_.pixels && canvas_.width > 0 && canvas_.height > 0; }

private:
    plat::TextCanvas canvas_;
};

} // namespace reru
