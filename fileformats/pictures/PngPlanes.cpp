#include "fileformats/pictures/PngPlanes.h"

#include <png.h>

#include "fileformats/pictures/RowTarget.h"

namespace reru {
namespace {

// libpng refuses larger sides by default; the check keeps the sizes in int range regardless.
constexpr uint32_t kMaxSide = 1u << 20;

template <class TImage>
bool ReadColour(CPngDecoder& decoder, TImage& image, TProgressFunc progress)
{
    if (!decoder.IsOpen() || decoder.Width() > kMaxSide ||
        decoder.Height() > kMaxSide)
        return false;
    const int width = int(decoder.Width());
    const int height = int(decoder.Height());
    CRowTarget<TImage> target(image);
    if (!target.Begin(width, height))
        return false;
    uint32_t table[256];
    decoder.ColorTable(table);
    const int bpp = decoder.Bpp();
    const bool greyAlpha = decoder.ColorType() == PNG_COLOR_TYPE_GRAY_ALPHA;
    return decoder.ReadRows([&](int y, const uint8_t* in) {
        auto* out = reinterpret_cast<uint32_t*>(target.Row());
        if (bpp == 24) {
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        } else if (bpp == 32 && greyAlpha) {
            for (int x = 0; x < width; ++x, in += 2)
                out[x] = (uint32_t(in[1]) << 24) | uint32_t(in[0]) * 0x010101u;
        } else if (bpp == 32) {
            for (int x = 0; x < width; ++x, in += 4)
                out[x] = (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = table[in[x]];
        }
        target.Store(y);
        ProgressStep(progress, y, height);
    });
}

template <class TImage>
bool ReadGrey(CPngDecoder& decoder, TImage& image, TProgressFunc progress)
{
    if (!decoder.IsOpen() || decoder.Bpp() != 8 || decoder.ColorType() == PNG_COLOR_TYPE_PALETTE ||
        decoder.Width() > kMaxSide || decoder.Height() > kMaxSide)
        return false;
    const int width = int(decoder.Width());
    const int height = int(decoder.Height());
    CRowTarget<TImage> target(image);
    if (!target.Begin(width, height))
        return false;
    return decoder.ReadRows([&](int y, const uint8_t* in) {
        uint8_t* out = target.RowBytes();
        for (int x = 0; x < width; ++x)
            out[x] = uint8_t(255 - in[x]);
        target.Store(y);
        ProgressStep(progress, y, height);
    });
}

} // namespace

bool ReadPngImage(CPngDecoder& decoder, CImage32& target, TProgressFunc progress)
{
    return ReadColour(decoder, target, progress);
}
bool ReadPngImage(CPngDecoder& decoder, CImageTile32& target, TProgressFunc progress)
{
    return ReadColour(decoder, target, progress);
}
bool CopyPngToGray8(CPngDecoder& decoder, CImage8& target, TProgressFunc progress)
{
    return ReadGrey(decoder, target, progress);
}
bool CopyPngToGray8(CPngDecoder& decoder, CImageTile8& target, TProgressFunc progress)
{
    return ReadGrey(decoder, target, progress);
}

} // namespace reru
