/*
 * Holds the setup side of the stroke renderer: binding a layer with its work buffers, starting a
 * stroke, and the size and angle arithmetic for image tips. Binding fills the target record of one
 * depth and sets targetBits, by which BoundBuffers later picks that record for the drawing code.
 * Bind before StartTimer, because binding first disarms the tracker that StartTimer arms. The
 * random generator seeded in ResetStrokeState also supplies the random part of the tip angles.
 */
#include "brush/MangaBrush.h"

#include <cmath>
#include <numbers>

#include <lua.hpp>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushStroke.h"
#include "brush/ScriptGlobals.h"
#include "document/MangaDensity.h"
#include "foundation/SystemServices.h"
#include "image/Geometry.h"
#include "image/Random.h"
#include "image/RectGeometry.h"

namespace reru {

CMangaBrush::CMangaBrush() : randomTable(kRandomTableSize, 0) {}

// The Lua state is a raw pointer that no member's destructor would release.
CMangaBrush::~CMangaBrush() { CloseScript(); }

void CMangaBrush::SetPatternParam(const CImage32* image32, const CImage8* image8, const CImage1* image1)
{
    patternParam.image32 = image32;
    patternParam.image8 = image8;
    patternParam.image1 = image1;
}

void CMangaBrush::UnbindTargets()
{
    tracker_.Disarm();
    targetBits = 0;
    target32 = TBrushSet32();
    target8 = TBrushSet8();
    target1 = TBrushSet1();
}

// The buffers are pointers into the density object, which therefore has to outlive the binding; no
// pixels are copied here.
bool CMangaBrush::BindTarget32(CImageTile32* layer, CImageTile32* startCopy, CMangaDensity* density,
                               CImageTile8* mask)
{
    UnbindTargets();
    if (!layer || !startCopy || !density)
        return false;
    targetBits = 32;
    target32.layer = layer;
    target32.startCopy = startCopy;
    target32.mask = mask;
    target32.coverage = &density->work8;
    target32.coverage16 = &density->work16;
    target32.image32 = &density->work32;
    target32.work64 = &density->work64;
    target32.edgeOuter = &density->workA8;
    target32.edgeInner = &density->workB8;
    target32.blur32 = &density->layer32;
    return true;
}

bool CMangaBrush::BindTarget8(CImageTile8* layer, CImageTile8* startCopy, CMangaDensity* density, CImageTile8* mask)
{
    UnbindTargets();
    if (!layer || !startCopy || !density)
        return false;
    targetBits = 8;
    target8.layer = layer;
    target8.startCopy = startCopy;
    target8.mask = mask;
    target8.coverage = &density->work8;
    target8.coverage16 = &density->work16;
    target8.edgeOuter = &density->workA8;
    target8.edgeInner = &density->workB8;
    target8.blur8 = &density->layer8;
    return true;
}

bool CMangaBrush::BindTarget1(CImageTile1* layer, CImageTile1* startCopy, CMangaDensity* density, CImageTile8* mask)
{
    UnbindTargets();
    if (!layer || !startCopy || !density)
        return false;
    targetBits = 1;
    target1.layer = layer;
    target1.startCopy = startCopy;
    target1.mask = mask;
    target1.coverage = &density->work8;
    target1.coverage16 = &density->work16;
    target1.edgeOuter = &density->workA8;
    target1.edgeInner = &density->workB8;
    return true;
}

// With no target bound all the pointers stay null, so a caller has to check targetBits or the
// pointer before drawing.
CMangaBrush::TBuffers CMangaBrush::BoundBuffers() const
{
    TBuffers b;
    switch (targetBits) {
    case 32:
        b = {target32.mask, target32.coverage, target32.coverage16, target32.edgeOuter, target32.edgeInner};
        break;
    case 8:
        b = {target8.mask, target8.coverage, target8.coverage16, target8.edgeOuter, target8.edgeInner};
        break;
    case 1:
        b = {target1.mask, target1.coverage, target1.coverage16, target1.edgeOuter, target1.edgeInner};
        break;
    default:
        break;
    }
    return b;
}

void CMangaBrush::ResetStrokeState()
{
    rollerPos = 0.0;
    rollerPoints.clear();
    reru::srand(GetTickMs());
    randomTable.resize(kRandomTableSize);
    // Drawn once per reset, so looking up the same index gives the same number when a stroke is
    // redrawn without another reset.
    for (int32_t& v : randomTable)
        v = reru::rand();
}

void CMangaBrush::StartTimer()
{
    strokeTick = GetTickMs();
    strokeStartPending = 1;
    // At pen-down the layer and its start copy agree.
    tracker_.Arm();
}

void CMangaBrush::SetCanvasInfo(int w, int h, int dpi, double angle)
{
    canvasWidth = w;
    canvasHeight = h;
    canvasDpi = dpi;
    canvasAngle = angle;
}

bool CMangaBrush::KindFitsDepth(int kind, int depth)
{
    if (depth != 1)
        return true;
    switch (kind) {
    case BrushWatercolour:
    case BrushFinger:
    case BrushMix:
    case BrushBlur:
    case BrushBitmapWatercolour:
    case BrushScatterWatercolour:
        return false;
    default:
        return true;
    }
}

void CMangaBrush::TipSize(int w, int h, double scale, double angle, int& outW, int& outH)
{
    double bw = 0.0, bh = 0.0;
    GetRotatedSize(NRECT(0, 0, w, h), angle, bw, bh);
    // A turned side of 10 at scale 1.5 gives 15, becomes 16 to be even and 18 with the margins.
    const auto side = [scale](double v) {
        int n = TruncToInt(std::ceil(v * scale));
        if (n % 2 != 0)
            ++n;
        return n + 2;
    };
    outW = side(bw);
    outH = side(bh);
}

void CMangaBrush::TipDirection(const CBrushStroke& stroke, int index, double t, CVector2<double>& at,
                               CVector2<double>& next)
{
    double p = 0.0, len = 0.0;
    const double f = t - std::trunc(t);
    stroke.Interpolate(index, f, at.x, at.y, p, len);
    const double t2 = t + 0.01;
    // The second point lies 0.01 further on. At t = 2.995 the fractions are 0.995 and 0.005; the
    // smaller second one shows that a stroke point was passed, so it is read from index + 1.
    const double f2 = t2 - std::trunc(t2);
    stroke.Interpolate(f2 < f ? index + 1 : index, f2, next.x, next.y, p, len);
}

void CMangaBrush::TipAngle(const CBrushInfo& info, int followSlot, int angleSlot, int randomSlot, double& angle)
{
    // An index outside the slots reads as 0, which for the angle slot means half a turn, since its
    // neutral value is 50.
    const auto slot = [&info](int i) {
        return i >= 0 && i < CBrushProperty::kSlots ? info.property.values[i] : 0;
    };
    if (slot(followSlot) == 0)
        angle = 0.0;
    // Slot 75 takes off (75 - 50) * 0.02 * pi, a quarter turn; 0 and 100 are half a turn either
    // way.
    angle -= (slot(angleSlot) - 50) * 0.02 * std::numbers::pi;
    // Sign and amount are separate draws, both taken even when the random slot is 0. A slot of 25
    // moves the angle by up to pi / 4 to either side.
    const double sign = (reru::rand() & 1) ? 1.0 : -1.0;
    const double u = double(reru::rand()) / double(kRandMax);
    angle += u * (sign * slot(randomSlot)) * 0.01 * std::numbers::pi;
}

} // namespace reru
