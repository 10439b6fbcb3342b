/*
 * Paints solid discs into 64-, 32-, 8- and 1-bit tiled images, one span per row. The
 * FillCircleTileHard functions pass a callback to FillHardDisc, which computes the ends of each
 * row's span and calls it; the callback goes through FillHLine or FillHLineMax to FillTileSpan,
 * which clips, loads the row, fills it and writes it back. A true result means that the disc's
 * bounds met the image, not that a pixel was painted, as the results of single spans are dropped.
 */
#include "image/HardCircle.h"

#include <algorithm>
#include <cmath>

#include "image/CircleDab.h"
#include "image/FillInfo.h"
#include "image/SpanClip.h"
#include "image/TileRowKernels.h"

namespace reru {

namespace {

constexpr int kModeBlend = 2;
constexpr int kModeMax = 6;

// Both ends are inclusive. The kernel works on the row that LoadLine returns, so WriteLine must
// follow for the change to reach the image.
template <class TBpp, class TTile>
bool FillTileSpan(TTile& img, int x0, int x1, int y, typename TBpp::Pixel value, uint32_t opacity, int mode)
{
    if (!ClipSpan(img.Width(), img.Height(), x0, x1, y))
        return false;
    const int n = x1 - x0 + 1;
    auto* row = img.LoadLine(x0, y, n);
    if (!row)
        return false;
    using Kernels = TTileRowKernels<TBpp>;
    typename Kernels::FillRecord f;
    f.mode = mode;
    f.opacity = decltype(f.opacity)(opacity);
    // The untaken branches are discarded at compile time, so a record needs only the field its
    // depth uses; 1-bit values keep their lowest bit.
    if constexpr (std::is_same_v<TBpp, TBpp64> || std::is_same_v<TBpp, TBpp32>)
        f.color = value;
    else if constexpr (std::is_same_v<TBpp, TBpp1>)
        f.value = uint8_t(value & 1);
    else
        f.value = value;
    Kernels::FillLine(f, row, x0, n);
    img.WriteLine(x0, y, n);
    return true;
}

// One span per row between cx -+ sqrt(r^2 - (row - cy)^2), measured at the
// row's top edge.
template <class TTile, class TFill>
bool FillHardDisc(TTile& target, double cx, double cy, double radius, bool truncateFirst, TFill fill)
{
    NRECT bounds, size;
    if (!CircleDabBounds(cx, cy, radius, target, bounds, size))
        return false;
    const int width = target.Width();
    for (int i = bounds.y; i < bounds.y + bounds.height; ++i) {
        // With radius 5, cx = 20 and cy = 10, row 7 gives q = 25 - 9 = 16 and m = 4, so the span
        // runs from 16 to 24, nine pixels. At q = 0 the row only touches the circle and is
        // skipped.
        const double q = radius * radius - (i - cy) * (i - cy);
        if (q <= 0.0)
            continue;
        const double m = std::sqrt(q);
        const double a = cx - m, b = cx + m;
        if (truncateFirst) {
            // The 1-bit form cuts the ends first, so an end just left of the
            // image still reaches pixel 0.
            const int ta = int(a), tb = int(b);
            if (tb < 0 || ta >= width)
                continue;
            // The right end may be width itself, one past the last column; trimming it is left to
            // the ClipSpan call in FillTileSpan.
            fill(std::max(ta, 0), std::min(tb, width), i);
        } else {
            if (b < 0.0 || width <= a)
                continue;
            fill(int(std::max(a, 0.0)), int(std::min(b, double(width))), i);
        }
    }
    return true;
}

} // namespace

template <class TImage, int TileSize, class TBpp, class TBpp2>
bool CImageTile<TImage, TileSize, TBpp, TBpp2>::FillHLine(int x0, int x1, int y, Pixel value, uint32_t opacity)
    requires(!std::is_same_v<TBpp, TBpp16>)
{
    return FillTileSpan<TBpp>(*this, x0, x1, y, value, opacity, kModeBlend);
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
bool CImageTile<TImage, TileSize, TBpp, TBpp2>::FillHLineMax(int x0, int x1, int y, Pixel value, uint32_t opacity)
    requires std::is_same_v<TBpp, TBpp8>
{
    return FillTileSpan<TBpp>(*this, x0, x1, y, value, opacity, kModeMax);
}

// The template bodies are in this source file, so a tile type can be used elsewhere only if it is
// instantiated here.
template bool CImageTile<CImage64, 128, TBpp64, TBpp64>::FillHLine(int, int, int, uint64_t, uint32_t);
template bool CImageTile<CImage32, 128, TBpp32, TBpp32>::FillHLine(int, int, int, uint32_t, uint32_t);
template bool CImageTile<CImage8, 128, TBpp8, TBpp8>::FillHLine(int, int, int, uint8_t, uint32_t);
template bool CImageTile<CImage8, 128, TBpp8, TBpp8>::FillHLineMax(int, int, int, uint8_t, uint32_t);
template bool CImageTile<CImage1, 128, TBpp1, TBpp8>::FillHLine(int, int, int, uint8_t, uint32_t);

bool FillCircleTileHard64(CImageTile64& target, double cx, double cy, double radius, const TCircleInfo64* info)
{
    if (!info)
        return false;
    // 0xFFFF is full opacity at 16 bits a channel, as 255 is in the 32-bit form.
    return FillHardDisc(target, cx, cy, radius, false,
                        [&](int a, int b, int y) { target.FillHLine(a, b, y, info->colour, 0xFFFF); });
}

bool FillCircleTileHard32(CImageTile32& target, double cx, double cy, double radius, const TCircleInfo32* info)
{
    if (!info)
        return false;
    return FillHardDisc(target, cx, cy, radius, false,
                        [&](int a, int b, int y) { target.FillHLine(a, b, y, info->colour, 255); });
}

bool FillCircleTileHard8(CImageTile8& target, double cx, double cy, double radius, const TCircleInfo8* info)
{
    if (!info)
        return false;
    return FillHardDisc(target, cx, cy, radius, false, [&](int a, int b, int y) {
        if (info->keepLarger)
            target.FillHLineMax(a, b, y, info->value, info->opacity);
        else
            target.FillHLine(a, b, y, info->value, info->opacity);
    });
}

bool FillCircleTileHard1(CImageTile1& target, double cx, double cy, double radius, const TCircleInfo1* info)
{
    if (!info)
        return false;
    return FillHardDisc(target, cx, cy, radius, true,
                        [&](int a, int b, int y) { target.FillHLine(a, b, y, info->value, 255); });
}

} // namespace reru
