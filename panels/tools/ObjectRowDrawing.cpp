/*
 * Draws the pieces an object row is made of by blending straight into the caller's image. The
 * outline, disc and picture steps take an opacity, so they can be laid over what is already there,
 * while the swatch fills opaque squares. The thumbnail step builds on the others: checkerboard
 * first, then the picture or tinted mask, then the outline around it.
 */
#include "panels/tools/ObjectRowDrawing.h"

#include <algorithm>
#include <cmath>

#include "document/MangaVector.h"

namespace reru {

// The horizontal lines own the corners and the vertical ones run from y + 1 to y + h - 2, so no
// pixel is blended twice at a partial opacity. A 4 x 3 frame touches 4 + 4 + 1 + 1 = 10 pixels.
// The tests on h and w keep a one-pixel-thin frame from drawing the same line twice.
void FrameRect(CImage32& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity)
{
    if (w <= 0 || h <= 0)
        return;
    image.DrawHLine(x, x + w - 1, y, colour, opacity);
    if (h > 1)
        image.DrawHLine(x, x + w - 1, y + h - 1, colour, opacity);
    if (h > 2) {
        image.DrawVLine(x, y + 1, y + h - 2, colour, opacity);
        if (w > 1)
            image.DrawVLine(x + w - 1, y + 1, y + h - 2, colour, opacity);
    }
}

void FillDisc(CImage32& image, double cx, double cy, double r, uint32_t colour, uint8_t opacity)
{
    const int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
    const int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The test uses the pixel's centre: with cx = cy = 2 and r = 1, columns and rows 1 and
            // 2 pass (0.25 + 0.25 <= 1) and 3 does not, giving a 2 x 2 block.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r)
                image.BlendPixel(x, y, colour, opacity);
        }
}

void DrawSwatch(CImage32& image, int x, int y, int size, uint32_t colour)
{
    image.FillRect(x, y, size, size, 0xFF808080u);
    image.FillRect(x + 1, y + 1, size - 2, size - 2, colour | 0xFF000000u);
}

void BlendImage(CImage32& image, int x, int y, const CImage32& source, uint8_t opacity)
{
    // The source range is clipped to the image first, because PixelAtUnchecked does no checking.
    // At x = -3 the copy starts with source column 3; a 20-pixel-wide source at x = 90 in a
    // 100-pixel-wide image stops before column 10. A source wholly outside leaves an empty range.
    const int left = std::max(0, -x), top = std::max(0, -y);
    const int right = std::min(source.Width(), image.Width() - x);
    const int bottom = std::min(source.Height(), image.Height() - y);
    for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx)
            image.BlendPixel(x + sx, y + sy, *source.PixelAtUnchecked(sx, sy), opacity);
}

void DrawObjectThumbnail(CImage32& image, int cx, int cy, const CMangaVector& object)
{
    const bool colourPicture = object.GetDisplayBpp() == 32;
    const int w = colourPicture ? object.GetThumbnail().Width() : object.GetThumbnailMask().Width();
    const int h = colourPicture ? object.GetThumbnail().Height() : object.GetThumbnailMask().Height();
    // An object without a thumbnail gets neither checkerboard nor outline.
    if (w <= 0 || h <= 0)
        return;
    const int x = cx - w / 2, y = cy - h / 2;
    image.FillCheckerRect(x, y, w, h, 0xFFFFFFFFu, 0xFFE0E0E0u, 16, x, y);
    if (colourPicture) {
        BlendImage(image, x, y, object.GetThumbnail(), 255);
    } else {
        const CImage8& mask = object.GetThumbnailMask();
        // The alpha is forced to full so that the mask value alone sets how strongly the object's
        // colour covers the checkerboard.
        const uint32_t colour = object.GetColor() | 0xFF000000u;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                image.BlendPixel(x + i, y + j, colour, mask.GetPixel(i, j));
    }
    FrameRect(image, x - 1, y - 1, w + 2, h + 2, 0xFF000000u, 128);
}

} // namespace reru
