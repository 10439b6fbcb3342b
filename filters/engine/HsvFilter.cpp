/*
 * Turns the three factors into whole numbers once, then applies them to each painted pixel in
 * integer arithmetic. FilterHSV32 converts the arguments and hands them to the tile items;
 * HSVThreadProc passes them on to HSVPixel, which relies on the ranges set by the conversion.
 */
#include "filters/engine/HsvFilter.h"

#include <algorithm>
#include <cmath>

#include "filters/engine/FilterTileWork.h"
#include "filters/engine/MapPaintedPixels.h"
#include "filters/engine/NonEmptyTile.h"
#include "filters/engine/PixelMix.h"
#include "image/ColorModels.h"

namespace reru {

namespace {

struct THSVParams {
    int hue = 0;        // tenths of a degree, 0 .. 3599
    int saturation = 0; // thousandths
    int value = 0;
};

using THSVItem = TFilterTileItem<CImageTile32, THSVParams>;

// Factor in thousandths, truncated; a factor that is not a number, or is
// negative, gives 0, and no factor goes past 1000 times, so the products
// below stay inside an int.
int Thousandths(double factor)
{
    if (!(factor > 0.0))
        return 0;
    // 1.5 becomes 1500. At the cap of 1000000 a saturation of 1000 gives a product of 10^9, which
    // an int still holds.
    return int(std::min(factor, 1000.0) * 1000.0);
}

int HueTenths(double hue)
{
    if (!std::isfinite(hue))
        return 0;
    // fmod keeps the sign, so -30 degrees gives -300 tenths and is folded to 3300 below.
    const int tenths = int(std::fmod(hue, 360.0) * 10.0);
    return tenths < 0 ? tenths + 3600 : tenths % 3600;
}

uint32_t HSVThreadProc(TWorkRecord* work)
{
    const auto* item = static_cast<const THSVItem*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const THSVParams& p = *item->params;
    MapPaintedPixels<MixColour>(*item, [&](uint32_t old) { return HSVPixel(old, p.hue, p.saturation, p.value); });
    return 0;
}

} // namespace

uint32_t HSVPixel(uint32_t pixel, int hueTenths, int saturationThousandths, int valueThousandths)
{
    int h, s, v;
    RGBToHSVInt(pixel, h, s, v);
    // A hue of -1 marks a grey pixel; adding to it would turn it into a real hue.
    if (h != -1) {
        h += hueTenths;
        // Both hues are below 3600, so one subtraction is enough.
        if (h >= 3600)
            h -= 3600;
    }
    // Scaled, then capped: a saturation of 600 at factor 2000 gives 1200 and is held at 1000.
    s = std::min(s * saturationThousandths / 1000, 1000);
    v = std::min(v * valueThousandths / 1000, 255);
    uint32_t out = pixel;
    HSVIntToRGB(h, s, v, reinterpret_cast<uint8_t*>(&out));
    return out;
}

void FilterHSV32(const CFilterInfo& info, CImageTile32& image, double hue, double saturation, double value)
{
    THSVParams params;
    params.hue = HueTenths(hue);
    params.saturation = Thousandths(saturation);
    params.value = Thousandths(value);
    auto items = MakeFilterTileItems(info, image, params, NonEmptyTile(image));
    RunFilterTileItems(items, HSVThreadProc, info.progress);
}

} // namespace reru
