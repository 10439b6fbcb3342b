// The watercolour disc: paint that picks up the colours it passes over, mixed at every dab and
// pulled back toward the brush colour, laid into the paint buffer (32-bit layers) or straight
// into the layer (8-bit layers).

#include <cmath>

#include "brush/DabSupport.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "image/BlendModes.h"
#include "image/CircleDabThread.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

using namespace dab_support;

// The watercolour's soft edge is flatter in the middle and steeper at the rim than the other
// soft dabs.
constexpr double kWatercolourHardness = 2.5;

// The four corners of the square of half-side s around the dab centre.
void Corners(const TBrushDab& dab, double s, int xs[4], int ys[4])
{
    const double x = dab.x, y = dab.y;
    xs[0] = int(std::trunc(x - s)), ys[0] = int(std::trunc(y - s));
    xs[1] = int(std::trunc(x + s)), ys[1] = int(std::trunc(y - s));
    xs[2] = int(std::trunc(x + s)), ys[2] = int(std::trunc(y + s));
    xs[3] = int(std::trunc(x - s)), ys[3] = int(std::trunc(y + s));
}

} // namespace

void CMangaBrush::PickPaintColor(const TBrushDab& dab, TPaintColor& paint, double s, double mix, double load)
{
    const TBrushSet32& t = target32;
    if (targetBits != 32 || !t.layer || !t.work64)
        return;
    int xs[4], ys[4];
    Corners(dab, s, xs, ys);
    uint32_t seen[4];
    for (int i = 0; i < 4; ++i) {
        // What the user sees there during the stroke: the paint buffer over the layer.
        uint32_t colour = t.layer->GetPixel(xs[i], ys[i]);
        const uint64_t wet = t.work64->GetPixel(xs[i] + originX, ys[i] + originY);
        const uint32_t paintColour = Convert64To32(uint32_t(wet), uint32_t(wet >> 32));
        BlendNormalAlpha(reinterpret_cast<uint8_t*>(&colour), reinterpret_cast<const uint8_t*>(&paintColour), 255);
        seen[i] = colour;
    }
    paint.Mix32(seen[0], seen[1], seen[2], seen[3], mix, load);
}

void CMangaBrush::PickPaintValue(const TBrushDab& dab, TPaintColor& paint, double s, double mix, double load)
{
    const TBrushSet8& t = target8;
    if (targetBits != 8 || !t.layer)
        return;
    int xs[4], ys[4];
    Corners(dab, s, xs, ys);
    uint32_t seen[4];
    for (int i = 0; i < 4; ++i)
        seen[i] = uint32_t(t.layer->GetPixel(xs[i], ys[i])) << 16;
    paint.Mix8(seen[0], seen[1], seen[2], seen[3], mix, load);
}

void CMangaBrush::MixPaint(const TBrushDab& dab, TPaintColor& paint, int mixOption, int loadOption)
{
    const double mix = mixOption * 0.01 * 0.2;
    const double load = loadOption * 0.01 * 0.15;
    const double s = 0.8 * dab.radius;
    if (targetBits == 32)
        PickPaintColor(dab, paint, s, mix, load);
    else if (targetBits == 8)
        PickPaintValue(dab, paint, s, mix, load);
}

void CMangaBrush::DrawWatercolor(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushWatercolour, 0.15, dab, stepRatio))
        return;
    CBrushInfo* info = MutableBrush(dab);
    if (!info)
        return;
    if (targetBits == 32) {
        MixPaint(dab, info->paint, Slot(*info, 0), Slot(*info, 1));
        TCircleInfo64 ci;
        Convert32To64(ci.colour, info->paint.Color32());
        ci.opacity = Opacity16(dab.opacity);
        ci.subSample = TSubSample();
        ci.antiAlias = dab.settings->antiAlias;
        ci.noiseThreshold = dab.settings->dither;
        ci.softEdge = info->softEdge ? 1 : 0;
        ci.hardness = kWatercolourHardness;
        ci.keepLarger = 0;
        FillCircleTile64(*target32.work64, target32.mask, 0, 0, originX + dab.x, originY + dab.y, dab.radius, &ci);
        drawn = 1;
    } else if (targetBits == 8) {
        MixPaint(dab, info->paint, Slot(*info, 0), Slot(*info, 1));
        TCircleInfo8 ci;
        ci.value = eraseMode ? 0 : info->paint.Ink8();
        ci.opacity = Opacity(dab);
        ci.subSample = TSubSample();
        ci.antiAlias = dab.settings->antiAlias;
        ci.noiseThreshold = dab.settings->dither;
        ci.softEdge = info->softEdge ? 1 : 0;
        ci.hardness = kWatercolourHardness;
        ci.keepLarger = 0;
        FillCircleTile8(*target8.layer, target8.mask, originX, originY, dab.x, dab.y, dab.radius, &ci);
        drawn = 1;
    }
    // A 1-bit layer has no colour to mix: nothing is drawn.
}

} // namespace reru
