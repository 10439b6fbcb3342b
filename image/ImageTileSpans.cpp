/*
 * Draws soft-edged horizontal spans and single mixed pixels on tiled images. FillSpanAA works out
 * which pixels a span can touch, loads just those, lets the kernel for the pixel depth change them
 * and writes the same range back. MixPixel passes one pixel on to SetPixel or BlendPixel.
 */
#include <algorithm>
#include <cmath>

#include "image/FillInfo.h"
#include "image/ImageTile.h"
#include "image/SpanFill.h"

namespace reru {

template <class TImage, int TileSize, class TBpp, class TBpp2>
bool CImageTile<TImage, TileSize, TBpp, TBpp2>::FillSpanAA(double x0, double x1, int y, Pixel value,
                                                           uint8_t opacity) requires(kIs1 || kIs8 || kIs32)
{
    // False is kept for a row outside the image or ends that are not numbers; a span that misses
    // the row's width still returns true.
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height_) || std::isnan(x0) || std::isnan(x1))
        return false;
    if (x1 < x0)
        std::swap(x0, x1);
    // The pixels the kernel may touch, worked out in doubles so that absurd
    // ends cannot overflow; the kernel clips to the same row.
    double first, end; // end is one past the last pixel
    if constexpr (kIs1) {
        first = std::trunc(x0);
        // The 1-bit width comes from the span's length, not from its right end: 2.9 to 5.1 gives
        // trunc(3.2) = 3 pixels, 2 to 4, where the other depths take 2 to 5.
        end = first + std::trunc(x1 - x0 + 1);
    } else {
        first = std::trunc(x0);
        end = std::trunc(x1) + 1;
    }
    first = std::max(first, 0.0);
    end = std::min(end, double(width_));
    if (end <= first)
        return true;
    const int a = int(first);
    const int n = int(end) - a;
    // The kernel receives the unclipped ends and the image width, so the row is indexed by image
    // x. This range has to cover whatever the kernel changes, as only these n pixels are written
    // back.
    Pixel* row = LoadLine(a, y, n);
    if (!row)
        return true;
    if constexpr (kIs32) {
        TFillInfo32 f;
        f.color = value;
        f.opacity = opacity;
        FillSpanAA32(f, row, width_, x0, x1);
    } else if constexpr (kIs8) {
        TFillInfo8 f;
        f.value = value;
        f.opacity = opacity;
        FillSpanAA8(f, row, width_, x0, x1);
    } else {
        TFillInfo1 f;
        f.value = uint8_t(value & 1);
        f.opacity = opacity;
        FillSpanAA1(f, row, width_, x0, x1);
    }
    WriteLine(a, y, n);
    return true;
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::MixPixel(int x, int y, uint8_t value, uint8_t opacity)
    requires(kIs1 || kIs8)
{
    if constexpr (kIs1) {
        // One bit cannot hold a partial mix, so opacity 128 and up sets the pixel and 127 and
        // below leaves it alone.
        if (opacity >= 128)
            SetPixel(x, y, uint8_t(value & 1));
    } else {
        if (opacity != 0)
            BlendPixel(x, y, value, opacity);
    }
}

// The bodies are in this source file, so another tile type that needs them must get its own
// instantiation here.
template bool CImageTile<CImage32, 128, TBpp32, TBpp32>::FillSpanAA(double, double, int, uint32_t, uint8_t);
template bool CImageTile<CImage8, 128, TBpp8, TBpp8>::FillSpanAA(double, double, int, uint8_t, uint8_t);
template bool CImageTile<CImage1, 128, TBpp1, TBpp8>::FillSpanAA(double, double, int, uint8_t, uint8_t);
template void CImageTile<CImage8, 128, TBpp8, TBpp8>::MixPixel(int, int, uint8_t, uint8_t);
template void CImageTile<CImage1, 128, TBpp1, TBpp8>::MixPixel(int, int, uint8_t, uint8_t);

} // namespace reru
