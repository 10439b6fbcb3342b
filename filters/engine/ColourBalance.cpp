/*
 * Tints painted pixels toward up to six colours and puts their original luma back. The filter
 * makes one item per tile, and the thread procedure passes each painted pixel through
 * BalancePixel, which depends only on that pixel and the strengths.
 */
#include "filters/engine/ColourBalance.h"

#include <algorithm>
#include <cstdlib>

#include "filters/engine/FilterTileWork.h"
#include "filters/engine/MapPaintedPixels.h"
#include "filters/engine/NonEmptyTile.h"
#include "filters/engine/PixelMix.h"
#include "image/BlendModes.h"
#include "image/ColorModels.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

using TBalanceItem = TFilterTileItem<CImageTile32, TBalanceParam>;

uint32_t BalanceThreadProc(TWorkRecord* work)
{
    const auto* item = static_cast<const TBalanceItem*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    MapPaintedPixels<MixColour>(*item, [&](uint32_t old) { return BalancePixel(old, *item->params); });
    return 0;
}

} // namespace

uint32_t BalancePixel(uint32_t pixel, const TBalanceParam& param)
{
    const int lightness = PixelLightness(&pixel);
    if (lightness <= 1 || lightness >= 254)
        return pixel;
    // The weight peaks at 128 for lightness 128 and falls toward both ends, to 2 at lightness 2,
    // so mid-tones take the most tint.
    const int w = 128 - std::abs(lightness - 128);
    double hue0, chroma0, luma0;
    RGBToHCY(pixel, hue0, chroma0, luma0);

    const struct {
        int strength;
        uint32_t colour;
    } tints[] = {{param.red, 0xFFFF0000u},  {param.yellow, 0xFFFFFF00u}, {param.green, 0xFF00FF00u},
                 {param.cyan, 0xFF00FFFFu}, {param.blue, 0xFF0000FFu},   {param.magenta, 0xFFFF00FFu}};
    // Each tint is blended over the result of the one before, so the table's order affects the
    // colour. Full strength at the peak weight gives opacity (255 * 128) >> 9 = 63.
    uint32_t tinted = pixel;
    for (const auto& tint : tints) {
        const int p = std::clamp(tint.strength, 0, 255);
        if (p > 0)
            BlendNormal(reinterpret_cast<uint8_t*>(&tinted), reinterpret_cast<const uint8_t*>(&tint.colour),
                        uint8_t((p * w) >> 9));
    }
    double hue1, chroma1, luma1;
    RGBToHCY(tinted, hue1, chroma1, luma1);
    int r, g, b;
    // Tinted hue and chroma joined to the old luma can fall outside the RGB range, hence the
    // clamps below.
    HCYToRGB(hue1, chroma1, luma0, r, g, b);
    return (pixel & 0xFF000000u) | uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 |
           uint32_t(std::clamp(b, 0, 255));
}

void FilterBalance32(const CFilterInfo& info, CImageTile32& image, TBalanceParam param)
{
    auto items = MakeFilterTileItems(info, image, param, NonEmptyTile(image));
    RunFilterTileItems(items, BalanceThreadProc, info.progress);
}

} // namespace reru
