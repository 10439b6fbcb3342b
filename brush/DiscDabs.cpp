// The disc dabs: pen, eraser, edge pens and airbrush. On 32- and 8-bit layers they write coverage
// into the stroke's buffers, which compositing turns into colour; on 1-bit layers the pen,
// eraser and airbrush write the layer itself.

#include <algorithm>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "image/CircleDabThread.h"
#include "image/HardCircle.h"

namespace reru {

namespace {

uint8_t DabOpacity(const TBrushDab& dab) { return uint8_t(std::clamp(dab.opacity, 0, 255)); }

const CBrushInfo* DabBrush(const TBrushDab& dab) { return dab.stroke ? dab.stroke->GetBrushInfo() : nullptr; }

int OptionSlot0(const TBrushDab& dab)
{
    const CBrushInfo* info = DabBrush(dab);
    return info ? info->property.values[0] : 0;
}

// The 8-bit coverage record of the hard kinds: value 255 at the dab's opacity, keeping the
// larger value, with the stroke's anti-aliasing and dither and the dab's sub-sample grid.
TCircleInfo8 HardCoverage(const TBrushDab& dab)
{
    TCircleInfo8 ci;
    ci.value = 255;
    ci.opacity = DabOpacity(dab);
    ci.keepLarger = 1;
    ci.antiAlias = dab.settings->antiAlias;
    ci.noiseThreshold = dab.settings->dither;
    ci.subSample = dab.subSample;
    ci.softEdge = 0;
    return ci;
}

// The span fill needs no per-pixel work: large enough, and neither dithered nor (8 bits)
// anti-aliased. A selection forces the general fill, which reads the mask.
bool FastDisc(const TBrushDab& dab) { return dab.radius > dab.fastFillRadius && !dab.settings->dither; }

} // namespace

bool CMangaBrush::OpenDisc(int rendererKind, double threshold, TBrushDab& dab, double stepRatio) const
{
    if (kind != rendererKind)
        return false;
    if (!firstDab && stepRatio < threshold)
        return false;
    dab.AddDabSquare();
    return dab.settings != nullptr;
}

void CMangaBrush::DrawPen(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushPen, kDiscStep, dab, stepRatio))
        return;
    const TBuffers b = BoundBuffers();
    const double cx = originX + dab.x, cy = originY + dab.y;
    if (targetBits == 32 || targetBits == 8) {
        const TCircleInfo8 ci = HardCoverage(dab);
        if (FastDisc(dab) && !ci.antiAlias && !b.mask)
            FillCircleTileHard8(*b.coverage, cx, cy, dab.radius, &ci);
        else
            FillCircleTile8(*b.coverage, b.mask, 0, 0, cx, cy, dab.radius, &ci);
        drawn = 1;
    } else if (targetBits == 1) {
        TCircleInfo1 ci;
        ci.value = (!eraseMode && IsDark(dab.settings->foreColor)) ? 1 : 0;
        ci.opacity = DabOpacity(dab);
        ci.noiseThreshold = dab.settings->dither;
        ci.subSample = dab.subSample;
        if (FastDisc(dab) && !b.mask)
            FillCircleTileHard1(*target1.layer, dab.x, dab.y, dab.radius, &ci);
        else
            FillCircleTile1(*target1.layer, b.mask, originX, originY, dab.x, dab.y, dab.radius, &ci);
        drawn = 1;
    }
}

void CMangaBrush::DrawEraser(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    const CBrushInfo* info = DabBrush(dab);
    const bool soft = info && info->softEdge;
    if (!OpenDisc(BrushEraser, soft ? kSoftDiscStep : kDiscStep, dab, stepRatio))
        return;
    const TBuffers b = BoundBuffers();
    if (targetBits == 32 || targetBits == 8) {
        TCircleInfo8 ci = HardCoverage(dab);
        ci.softEdge = soft ? 1 : 0;
        ci.keepLarger = soft ? 0 : 1;
        const double cx = originX + dab.x, cy = originY + dab.y;
        if (!soft && FastDisc(dab) && !ci.antiAlias && !b.mask)
            FillCircleTileHard8(*b.coverage, cx, cy, dab.radius, &ci);
        else
            FillCircleTile8(*b.coverage, b.mask, 0, 0, cx, cy, dab.radius, &ci);
        drawn = 1;
    } else if (targetBits == 1) {
        // Clears pixels whatever the colours and the erase mode.
        TCircleInfo1 ci;
        ci.value = 0;
        ci.opacity = DabOpacity(dab);
        ci.noiseThreshold = dab.settings->dither;
        ci.subSample = dab.subSample;
        if (FastDisc(dab) && !b.mask)
            FillCircleTileHard1(*target1.layer, dab.x, dab.y, dab.radius, &ci);
        else
            FillCircleTile1(*target1.layer, b.mask, originX, originY, dab.x, dab.y, dab.radius, &ci);
        drawn = 1;
    }
}

void CMangaBrush::DrawEdgeDiscs(const TBrushDab& dab, double innerRadius, uint8_t& drawn)
{
    const TBuffers b = BoundBuffers();
    if (!b.edgeOuter || !b.edgeInner)
        return;
    const TCircleInfo8 ci = HardCoverage(dab);
    const double cx = originX + dab.x, cy = originY + dab.y;
    FillCircleTile8(*b.edgeOuter, b.mask, 0, 0, cx, cy, dab.radius, &ci);
    if (innerRadius > 0.0)
        FillCircleTile8(*b.edgeInner, b.mask, 0, 0, cx, cy, innerRadius, &ci);
    drawn = 1;
}

void CMangaBrush::DrawEdgePen(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushEdge, kDiscStep, dab, stepRatio))
        return;
    // Slot 0 is the edge width in percent of the radius.
    DrawEdgeDiscs(dab, dab.radius * (1.0 - OptionSlot0(dab) * 0.01), drawn);
}

void CMangaBrush::DrawEdgePen2(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushEdge2, kDiscStep, dab, stepRatio))
        return;
    // Slot 0 is the edge width in pixels; a dab narrower than twice the edge is all outline.
    DrawEdgeDiscs(dab, dab.radius - OptionSlot0(dab), drawn);
}

void CMangaBrush::DrawAirbrush(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushAir, kSoftDiscStep, dab, stepRatio))
        return;
    const TBuffers b = BoundBuffers();
    if (targetBits == 32 || targetBits == 8) {
        // Each dab unites with the coverage, so paint builds up where dabs overlap.
        TCircleInfo16 ci;
        ci.value = 65535;
        ci.opacity = uint16_t(DabOpacity(dab) * 256);
        ci.subSample = TSubSample();
        ci.antiAlias = dab.settings->antiAlias;
        ci.noiseThreshold = dab.settings->dither;
        ci.softEdge = 1;
        ci.hardness = 1.0;
        ci.unionMode = 1;
        ci.keepLarger = 0;
        FillCircleTile16(*b.coverage16, b.mask, 0, 0, originX + dab.x, originY + dab.y, dab.radius, &ci);
        drawn = 1;
    } else if (targetBits == 1) {
        // A dithered soft dot whatever the settings.
        TCircleInfo1 ci;
        ci.value = (!eraseMode && IsDark(dab.settings->foreColor)) ? 1 : 0;
        ci.opacity = DabOpacity(dab);
        ci.subSample = TSubSample();
        ci.noiseThreshold = 1;
        ci.softEdge = 1;
        FillCircleTile1(*target1.layer, b.mask, originX, originY, dab.x, dab.y, dab.radius, &ci);
        drawn = 1;
    }
}

} // namespace reru
