// The shapes brush scripts draw, and how they reach the layer: straight in, through a scratch
// image where a selection mask, protect-alpha or erasing must shape them first, or as coverage
// that the stroke composites like pen dabs (script drawing mode 1).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "brush/ScriptContext.h"
#include "image/BltRect.h"
#include "image/CircleDab.h"
#include "image/Geometry.h"
#include "image/HardCircle.h"
#include "image/PolygonFillTile.h"

namespace reru {

namespace {

// Shape boxes are kept to coordinates whose sums cannot overflow; anything beyond lies far off
// every layer.
constexpr double kFar = double(1 << 24);

// NaN is the one value that differs from itself, so it becomes 0 here. The clamp has to come
// before the truncation, because a double outside the range of int has no defined conversion.
int Near(double v) { return TruncToInt(std::clamp(v == v ? v : 0.0, -kFar, kFar)); }

using TContours = std::vector<std::vector<CVector2<double>>>;

// The points' truncated box grown by 2 on every side; all zero without points.
NRECT ShapeBox(const TContours& contours)
{
    NRECT box;
    for (const std::vector<CVector2<double>>& points : contours)
        for (const CVector2<double>& p : points)
            box.AddPoint(Near(p.x), Near(p.y));
    if (!box.IsZero() || !contours.empty())
        box.Inflate(2, 2);
    return box;
}

// Turns the script's anti-alias switch into renderer options; polygon and path fills share it, so
// both get the same edges for the same setting.
CFillPolygonInfo ScriptFillOptions(bool antiAlias)
{
    CFillPolygonInfo info;
    info.quality = 1;
    info.multiSample = antiAlias ? 1 : 0;
    info.exactEnds = antiAlias ? 1 : 0;
    return info;
}

// What filling the contours asks of the renderer, in script steps. The scan works in bands of
// 16 rows: each band picks its edges from all of them, and each (sub-)scan line of a band tests
// every edge the band holds; then the points themselves and the pixels of the box.
int64_t FillSteps(const TContours& contours, const NRECT& clip, bool antiAlias)
{
    constexpr double kBand = 16;
    const double top = clip.y, bottom = double(clip.y) + clip.height;
    const double subLines = antiAlias ? 4.0 : 1.0;
    double tests = 0;
    double points = 0;
    for (const std::vector<CVector2<double>>& c : contours) {
        points += double(c.size());
        for (size_t i = 0; i < c.size(); ++i) {
            const CVector2<double>& a = c[i];
            const CVector2<double>& b = c[(i + 1) % c.size()];
            // Clamping to the clip limits the charge to rows that can matter. An edge wholly above
            // or below it collapses to one row and still pays for one band, since every edge has
            // to be looked at.
            const double y0 = std::clamp(std::min(a.y, b.y), top, bottom);
            const double y1 = std::clamp(std::max(a.y, b.y), top, bottom);
            // With anti-aliasing, an edge from y 10 to y 40 inside the clip touches bands 0 to 2,
            // so it adds 3 * 16 * 4 = 192 tests; without it, 48. A range that came out as NaN
            // fails the self-comparison and adds nothing, which keeps the sum a number.
            if (y0 == y0 && y1 == y1)
                tests += (std::floor(y1 / kBand) - std::floor(y0 / kBand) + 1) * kBand * subLines;
        }
    }
    NRECT area;
    area.SetIntersection(ShapeBox(contours), clip);
    const double bands = std::ceil(double(area.height) / kBand);
    const double pixels = double(area.width) * double(area.height);
    const double steps = points * kScriptStepsPerPoint + tests / kScriptEdgeTestsPerStep +
                         points * bands / kScriptEdgeTestsPerStep + pixels / kScriptPixelsPerStep;
    // The sum is kept in double so that huge shapes cannot wrap around. It is compared before the
    // cast because int64_t ends near 9.22e18; a larger sum, or NaN, is charged as the maximum.
    return steps < 9e18 ? int64_t(steps) : std::numeric_limits<int64_t>::max();
}

// The pixels of the box that can reach the layer, in script steps.
int64_t AreaSteps(const NRECT& box, const NRECT& clip)
{
    NRECT area;
    area.SetIntersection(box, clip);
    // Widened before multiplying, as the product of two ints could overflow. The division rounds
    // down, so an area smaller than kScriptPixelsPerStep costs nothing.
    return int64_t(area.width) * int64_t(area.height) / kScriptPixelsPerStep;
}

// Made on first use at the size of the layer passed then, and kept in the brush for later shapes.
// It is not resized or wiped here: whoever draws into it must clear it when done, or the next
// shape would carry the remains of this one.
CImageTile32* Scratch32(CMangaBrush& b, const CImageBase& layer)
{
    if (!b.scratch32) {
        b.scratch32 = std::make_unique<CImageTile32>();
        b.scratch32->Resize(layer.Width(), layer.Height());
    }
    return b.scratch32.get();
}

// Serves two purposes under the same clearing rule: the ink shape for 8-bit layers, and the
// coverage shape of mode 1, for 32-bit layers too.
CImageTile8* Scratch8(CMangaBrush& b, const CImageBase& layer)
{
    if (!b.scratch8) {
        b.scratch8 = std::make_unique<CImageTile8>();
        b.scratch8->Resize(layer.Width(), layer.Height());
    }
    return b.scratch8.get();
}

CImageTile1* Scratch1(CMangaBrush& b, const CImageBase& layer)
{
    if (!b.scratch1) {
        b.scratch1 = std::make_unique<CImageTile1>();
        b.scratch1->Resize(layer.Width(), layer.Height());
    }
    return b.scratch1.get();
}

// scratch over r keeps only what the selection mask (at r plus the origin) lets through.
void MaskScratch8(const CMangaBrush& b, CImageTile8& scratch, const CImageTile8& mask, const NRECT& r)
{
    // Scratch images use layer coordinates, while the mask is addressed with the origin added:
    // with an origin of (100, 50), layer pixel (3, 4) is ruled by mask pixel (103, 54).
    TDrawMode8 m;
    m.mode = 5;
    BltTile8To8Rect(m, scratch, r.x, r.y, mask, r.x + b.originX, r.y + b.originY, r.width, r.height);
}

// Mode 1 on colour and grey layers: the shape at its opacity as coverage, kept at the larger
// value, so that overlapping shapes of a stroke never build up.
template <class F8>
void CoverShape(CMangaBrush& b, const CImageBase& layer, CImageTile8* mask, CImageTile8* coverage, const NRECT& r,
                uint8_t opacity, F8&& fill8)
{
    // Without a coverage image the shape is dropped; it does not fall back to drawing on the
    // layer.
    if (!coverage)
        return;
    CImageTile8* s = Scratch8(b, layer);
    // The value is always full and only the opacity varies, so no colour enters here. The shape
    // goes through the scratch image because the mask must cut it before it is merged into
    // coverage that already holds earlier shapes.
    fill8(*s, uint8_t(255), opacity);
    if (mask)
        MaskScratch8(b, *s, *mask, r);
    TDrawMode8 m;
    m.mode = 34;
    // The coverage image shares the mask's coordinates, so the origin is added on its side only.
    BltTile8To8Rect(m, *coverage, r.x + b.originX, r.y + b.originY, *s, r.x, r.y, r.width, r.height);
    s->Clear();
}

// The shape protocol of fills: fill32 (image, colour, opacity), fill8 (image, value, opacity) and
// fill1 (image, bit, opacity) paint the shape into the image they are given.
template <class F32, class F8, class F1>
void FillShape(CMangaBrush& b, const NRECT& r, uint32_t colour, uint8_t opacity, F32&& fill32, F8&& fill8,
               F1&& fill1)
{
    // Looked at before masks, erasing and protect-alpha on 32-bit and 8-bit layers, so mode 1
    // never touches the layer from here. The 1-bit case does not consult it and draws directly.
    const bool cover = b.scriptDrawMode == 1;
    switch (b.targetBits) {
    case 32: {
        TBrushSet32& t = b.target32;
        if (!t.layer)
            return;
        if (cover) {
            CoverShape(b, *t.layer, t.mask, t.coverage, r, opacity, fill8);
            return;
        }
        // The quick way: with nothing to shape the result, the fill blends onto the layer itself
        // and needs no scratch image.
        if (!t.mask && !b.keepAlpha && !b.eraseMode) {
            fill32(*t.layer, colour, opacity);
            return;
        }
        // The order matters: the shape is painted alone, then cut by the mask, then combined with
        // the layer. Masking after the combination would cut what the layer held before as well.
        CImageTile32* s = Scratch32(b, *t.layer);
        fill32(*s, colour, opacity);
        if (t.mask) {
            TDrawMode m;
            m.mode = 31;
            BltTileMask8To32Rect(m, *s, r.x, r.y, *t.mask, r.x + b.originX, r.y + b.originY, r.width, r.height);
        }
        TDrawMode m;
        // Erasing wins over protect-alpha when both are set.
        m.mode = b.eraseMode ? 30 : (b.keepAlpha ? 6 : 39);
        BltRect<CImageTile32, CImageTile32>(m, *t.layer, r.x, r.y, *s, r.x, r.y, r.width, r.height);
        s->Clear();
        return;
    }
    case 8: {
        TBrushSet8& t = b.target8;
        if (!t.layer)
            return;
        if (cover) {
            CoverShape(b, *t.layer, t.mask, t.coverage, r, opacity, fill8);
            return;
        }
        // Protect-alpha is not asked about here; only a mask or erasing leads to the scratch
        // image.
        if (!t.mask && !b.eraseMode) {
            fill8(*t.layer, InkOf(colour), opacity);
            return;
        }
        CImageTile8* s = Scratch8(b, *t.layer);
        // Painted at full strength because the opacity is applied once, in the blit below. Using
        // it here too would count it twice: an opacity of 128 would end up near 64.
        fill8(*s, uint8_t(255), uint8_t(255));
        if (t.mask)
            MaskScratch8(b, *s, *t.mask, r);
        TDrawMode8 m;
        m.mode = b.eraseMode ? 4 : 25;
        m.value = InkOf(colour);
        m.opacity = opacity;
        BltTile8To8Rect(m, *t.layer, r.x, r.y, *s, r.x, r.y, r.width, r.height);
        s->Clear();
        return;
    }
    case 1: {
        TBrushSet1& t = b.target1;
        if (!t.layer)
            return;
        // One bit holds no shades, so the colour is first reduced to dark or light.
        const uint8_t bit = IsDark(colour) ? 1 : 0;
        if (!t.mask && !b.eraseMode) {
            fill1(*t.layer, bit, opacity);
            return;
        }
        CImageTile1* s = Scratch1(b, *t.layer);
        fill1(*s, uint8_t(1), opacity);
        if (t.mask) {
            TDrawMode1 m;
            m.mode = 5;
            BltRect<CImageTile1, CImageTile8>(m, *s, r.x, r.y, *t.mask, r.x + b.originX, r.y + b.originY, r.width,
                                               r.height);
        }
        TDrawMode1 m;
        // A light colour takes the same blit as erasing; only a dark colour that is not erasing
        // adds set pixels.
        m.mode = bit && !b.eraseMode ? 2 : 4;
        t.layer->BltExRect(m, r.x, r.y, *s, r.x, r.y, r.width, r.height);
        s->Clear();
        return;
    }
    default:
        return;
    }
}

// The mask value at layer pixel (x, y); 255 without a mask.
// The layer the script draws on, grown by the brush's reach: what a fill can touch.
NRECT ScriptClip(const CMangaBrush& b)
{
    int w = 0, h = 0;
    if (b.targetBits == 32 && b.target32.layer) {
        w = b.target32.layer->Width();
        h = b.target32.layer->Height();
    } else if (b.targetBits == 8 && b.target8.layer) {
        w = b.target8.layer->Width();
        h = b.target8.layer->Height();
    } else if (b.targetBits == 1 && b.target1.layer) {
        w = b.target1.layer->Width();
        h = b.target1.layer->Height();
    }
    // Without a layer for the current depth the clip is empty, so the pixel part of a shape's
    // price falls to zero.
    if (w <= 0 || h <= 0)
        return NRECT();
    // An 800 by 600 layer with widthMax 50 gives a reach of 54 and the rectangle (-54, -54, 908,
    // 708). The cap of 4096 keeps an extreme brush width from inflating the area that scripts pay
    // for.
    const int reach = int(std::clamp(b.widthMax, 0.0, 4096.0)) + 4;
    return NRECT(-reach, -reach, w + 2 * reach, h + 2 * reach);
}

// Takes layer coordinates and adds the origin itself, so callers must not add it first. The inside
// flag is not looked at: beyond the mask's edge the answer is whatever GetPixelChecked returns
// there.
int MaskAt(const CMangaBrush& b, const CImageTile8* mask, int x, int y)
{
    if (!mask)
        return 255;
    bool inside = false;
    return mask->GetPixelChecked(x + b.originX, y + b.originY, inside);
}

} // namespace

// Both records of what the script changed are updated together, the single bounding rectangle and
// the cells, so go through here and not to one of them alone.
void CMangaBrush::AddScriptRect(const NRECT& r)
{
    scriptRect.Union(r);
    scriptCells.AddRect(r);
}

void CMangaBrush::AddScriptPixel(int x, int y) { AddScriptRect(NRECT(Near(x), Near(y), 1, 1)); }

void CMangaBrush::ScriptFillPolygon(const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity)
{
    // The price is paid before any drawing. When the script cannot pay, nothing is painted and no
    // changed area is recorded.
    if (!SpendScriptSteps(luaState, FillSteps({points}, ScriptClip(*this), scriptAntiAlias != 0)))
        return;
    const CFillPolygonInfo options = ScriptFillOptions(scriptAntiAlias != 0);
    // FillShape picks which of the three painters runs and on which image, layer, scratch or
    // coverage scratch, so the lambdas must use the image they are handed and not reach for a
    // target themselves.
    FillShape(
        *this, ShapeBox({points}), colour, opacity,
        [&](CImageTile32& image, uint32_t c, uint8_t o) {
            // Each fill gets its own copy, so a change made to the options during one fill cannot
            // carry over.
            CFillPolygonInfo info = options;
            FillPolygon32(image, points, c, o, info);
        },
        [&](CImageTile8& image, uint8_t v, uint8_t o) {
            CFillPolygonInfo info = options;
            FillPolygon8(image, points, v, o, info);
        },
        [&](CImageTile1& image, uint8_t v, uint8_t o) {
            CFillPolygonInfo info = options;
            FillPolygon1(image, points, v, o, info);
        });
    AddScriptRect(ShapeBox({points}));
}

void CMangaBrush::ScriptFillPath(const std::vector<std::vector<CVector2<double>>>& contours, uint32_t colour,
                                 uint8_t opacity)
{
    // Price, box and fill all take the contours as one set, so the shape is paid for once and goes
    // to the layer in one pass, however many contours it has.
    if (!SpendScriptSteps(luaState, FillSteps(contours, ScriptClip(*this), scriptAntiAlias != 0)))
        return;
    const CFillPolygonInfo options = ScriptFillOptions(scriptAntiAlias != 0);
    FillShape(
        *this, ShapeBox(contours), colour, opacity,
        [&](CImageTile32& image, uint32_t c, uint8_t o) {
            CFillPolygonInfo info = options;
            FillPath32(image, contours, c, o, info);
        },
        [&](CImageTile8& image, uint8_t v, uint8_t o) {
            CFillPolygonInfo info = options;
            FillPath8(image, contours, v, o, info);
        },
        [&](CImageTile1& image, uint8_t v, uint8_t o) {
            CFillPolygonInfo info = options;
            FillPath1(image, contours, v, o, info);
        });
    AddScriptRect(ShapeBox(contours));
}

void CMangaBrush::ScriptFillRect(int x, int y, int w, int h, uint32_t colour, uint8_t opacity)
{
    if (w <= 0 || h <= 0)
        return;
    // Kept where sums stay inside 32 bits; far off any layer nothing is drawn anyway.
    const int x0 = std::clamp(x, -(1 << 24), 1 << 24), y0 = std::clamp(y, -(1 << 24), 1 << 24);
    // Sizes may reach twice the coordinate limit, so that a rectangle starting at -(1 << 24) can
    // still end at 1 << 24. The largest right edge is then 50331648, well inside an int.
    const NRECT r(x0, y0, std::min(w, 1 << 25), std::min(h, 1 << 25));
    if (!SpendScriptSteps(luaState, AreaSteps(r, ScriptClip(*this))))
        return;
    FillShape(
        *this, r, colour, opacity,
        [&](CImageTile32& image, uint32_t c, uint8_t o) {
            TFillInfo32 f;
            f.mode = 2;
            f.color = c;
            f.opacity = o;
            image.FillRectEx(f, r.x, r.y, r.width, r.height);
        },
        [&](CImageTile8& image, uint8_t v, uint8_t o) {
            TFillInfo8 f;
            f.mode = 2;
            f.value = v;
            f.opacity = o;
            image.FillRectEx(f, r.x, r.y, r.width, r.height);
        },
        [&](CImageTile1& image, uint8_t v, uint8_t) {
            // The opacity is ignored, since a 1-bit pixel is either set or not.
            TFillInfo1 f;
            f.mode = 0;
            f.value = v;
            image.FillRectEx(f, r.x, r.y, r.width, r.height);
        });
    AddScriptRect(r);
}

// Smaller circles get a finer sampling grid, as each pixel is a larger share of their outline. The
// limits are strict: a radius of exactly 2 gives 7, 3 gives 5, and 5 gives 4.
int CMangaBrush::ScriptCircleGrid(double r)
{
    if (r < 2)
        return 9;
    if (r < 3)
        return 7;
    if (r < 5)
        return 5;
    return 4;
}

void CMangaBrush::ScriptFillCircle(double cx, double cy, double r, uint32_t colour, uint8_t opacity, bool hard,
                                   double hardness)
{
    // Near would turn NaN into 0 and pull infinities to the far limit, so such a circle is refused
    // before it can be priced or recorded as an ordinary box.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r))
        return;
    // One box serves three purposes: it prices the circle, bounds the blit when erasing, and is
    // recorded as changed at the end.
    const NRECT box(Near(cx - r - 1), Near(cy - r - 1), Near(2 * r + 2), Near(2 * r + 2));
    if (!SpendScriptSteps(luaState, AreaSteps(box, ScriptClip(*this))))
        return;
    TSubSample grid;
    grid.count = ScriptCircleGrid(r);
    const bool cover = scriptDrawMode == 1;

    // Circles do not go through FillShape: the dab routines take the mask and its origin
    // themselves, so a masked circle needs no scratch image. Only erasing does.
    if ((targetBits == 32 && target32.layer) || (targetBits == 8 && target8.layer)) {
        CImageTile8* mask = targetBits == 32 ? target32.mask : target8.mask;
        if (cover) {
            CImageTile8* coverage = targetBits == 32 ? target32.coverage : target8.coverage;
            TCircleInfo8 info;
            info.value = 255;
            info.opacity = opacity;
            // Overlapping circles of a stroke keep the stronger value instead of adding up, the
            // same rule CoverShape follows for the other shapes.
            info.keepLarger = 1;
            info.subSample = grid;
            info.antiAlias = scriptAntiAlias;
            info.ownBlend = targetBits == 32 && keepAlpha ? 0 : 1;
            info.softEdge = hard ? 0 : 1;
            info.hardness = hardness;
            if (coverage)
                FillCircleTileSerial8(*coverage, mask, 0, 0, cx + originX, cy + originY, r, &info);
        } else if (targetBits == 32) {
            TCircleInfo32 info;
            info.colour = colour;
            info.opacity = opacity;
            info.subSample = grid;
            info.antiAlias = scriptAntiAlias;
            info.ownBlend = keepAlpha ? 0 : 1;
            info.softEdge = hard ? 0 : 1;
            info.hardness = hardness;
            if (eraseMode) {
                // The circle is drawn, already masked, into the scratch image, and its shape then
                // takes away from the layer. Drawing it straight onto the layer would add colour
                // instead.
                CImageTile32* s = Scratch32(*this, *target32.layer);
                FillCircleTileSerial32(*s, mask, originX, originY, cx, cy, r, &info);
                TDrawMode m;
                m.mode = 30;
                BltRect<CImageTile32, CImageTile32>(m, *target32.layer, box.x, box.y, *s, box.x, box.y, box.width,
                                                    box.height);
                s->Clear();
            } else {
                FillCircleTileSerial32(*target32.layer, mask, originX, originY, cx, cy, r, &info);
            }
        } else {
            TCircleInfo8 info;
            info.value = InkOf(colour);
            info.opacity = opacity;
            info.keepLarger = 0;
            info.subSample = grid;
            info.antiAlias = scriptAntiAlias;
            info.softEdge = hard ? 0 : 1;
            info.hardness = hardness;
            if (eraseMode) {
                CImageTile8* s = Scratch8(*this, *target8.layer);
                FillCircleTileSerial8(*s, mask, originX, originY, cx, cy, r, &info);
                TDrawMode8 m;
                m.mode = 4;
                BltTile8To8Rect(m, *target8.layer, box.x, box.y, *s, box.x, box.y, box.width, box.height);
                s->Clear();
            } else {
                FillCircleTileSerial8(*target8.layer, mask, originX, originY, cx, cy, r, &info);
            }
        }
    } else if (targetBits == 1 && target1.layer) {
        TCircleInfo1 info;
        info.value = eraseMode ? 0 : (IsDark(colour) ? 1 : 0);
        // The caller's opacity and hardness play no part on a 1-bit layer.
        info.opacity = 255;
        info.subSample = grid;
        // The hard routine takes neither mask nor origin, so it is an option only without a mask.
        // A radius of exactly 10 still goes to the serial one.
        if (r > 10 && !target1.mask)
            FillCircleTileHard1(*target1.layer, cx, cy, r, &info);
        else
            FillCircleTileSerial1(*target1.layer, target1.mask, originX, originY, cx, cy, r, &info);
    }
    // Recorded whichever branch ran, even if the circle had no layer to land on.
    AddScriptRect(box);
}

// Reads the layer alone, so shapes drawn in mode 1, which wait in the coverage image, do not show
// up here.
uint32_t CMangaBrush::ScriptGetPixel(int x, int y) const
{
    switch (targetBits) {
    case 32:
        return target32.layer ? target32.layer->GetPixel(x, y) : 0;
    case 8:
        if (!target8.layer)
            return 0;
        // An 8-bit layer stores ink, the reverse of brightness: a stored 55 becomes 200 in all
        // three channels, 0xFFC8C8C8. The largest factor, 255, gives 0xFFFFFF, so the sum never
        // spills into the alpha byte.
        return 0xFF000000u + uint32_t(255 - target8.layer->GetPixel(x, y)) * 0x010101u;
    case 1:
        if (!target1.layer)
            return 0;
        return target1.layer->GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
    default:
        return 0;
    }
}

// On 8-bit and 1-bit layers ScriptGetPixel reports full alpha even where there is no ink; this is
// the call that tells empty pixels apart, with the ink value itself serving as alpha.
uint8_t CMangaBrush::ScriptGetAlpha(int x, int y) const
{
    switch (targetBits) {
    case 32:
        return target32.layer ? uint8_t(target32.layer->GetPixel(x, y) >> 24) : 0;
    case 8:
        return target8.layer ? target8.layer->GetPixel(x, y) : 0;
    case 1:
        return target1.layer && target1.layer->GetPixel(x, y) ? 255 : 0;
    default:
        return 0;
    }
}

void CMangaBrush::ScriptSetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, int opacity)
{
    const uint32_t colour = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    const bool cover = scriptDrawMode == 1;
    int c = std::clamp(opacity, 0, 255);
    if ((targetBits == 32 && target32.layer) || (targetBits == 8 && target8.layer)) {
        const CImageTile8* mask = targetBits == 32 ? target32.mask : target8.mask;
        if (mask)
            c = c * MaskAt(*this, mask, x, y) / 255;
        if (c > 0) {
            if (cover) {
                CImageTile8* coverage = targetBits == 32 ? target32.coverage : target8.coverage;
                const int cx = x + originX, cy = y + originY;
                bool inside = false;
                // The call must stand to the left of inside, since it sets that flag. Only a
                // weaker pixel is replaced: 90 rises to 100, while 120 stays.
                if (coverage && coverage->GetPixelChecked(cx, cy, inside) < c && inside)
                    coverage->SetPixel(cx, cy, uint8_t(c));
            } else if (targetBits == 32) {
                // Erasing is not graded here: any strength above 0 empties the pixel completely.
                if (eraseMode)
                    target32.layer->SetPixel(x, y, 0);
                else if (keepAlpha)
                    target32.layer->BlendPixelColor(x, y, colour, uint8_t(c));
                else
                    target32.layer->BlendPixel(x, y, colour, uint8_t(c));
            } else {
                if (eraseMode)
                    target8.layer->SetPixel(x, y, 0);
                else
                    target8.layer->MixPixel(x, y, InkOf(colour), uint8_t(c));
            }
        }
    } else if (targetBits == 1 && target1.layer) {
        // With only one bit to write, the mask decides by a threshold of 128 instead of scaling,
        // and the opacity is not consulted.
        if (MaskAt(*this, target1.mask, x, y) >= 128)
            target1.layer->SetPixel(x, y, eraseMode ? 0 : (IsDark(colour) ? 1 : 0));
    }
    AddScriptPixel(x, y);
}

// Fills what the script has gathered, first the polygon, then the Bezier path, and empties both,
// so that the next figure starts from nothing. The fills pay for themselves; this method only has
// to guard the cost of flattening.
void CMangaBrush::ScriptFillFigures(uint32_t colour, uint8_t opacity)
{
    if (!polygon.empty())
        ScriptFillPolygon(polygon, colour, opacity);
    // Cleared even when the fill was refused for lack of steps.
    polygon.clear();
    if (bezier.SegmentCount() > 0) {
        bezier.SetMode(1);
        // Only what can reach the layer is flattened: the layer and the brush's reach around it.
        bezier.SetClipRect(ScriptClip(*this));
        TContours contours;
        // Flattening alone can make millions of points, a single curve reaching far past the
        // layer too: it stops, inside a segment as well, where the script could not pay for them.
        const size_t affordable =
            size_t(std::min<int64_t>(ScriptStepsLeft(luaState) / kScriptStepsPerPoint, kScriptFillPointLimit));
        // Giving up is charged as the largest amount there is, so it counts as overspending and
        // not as a cheap failure. The path is cleared here because the return skips the clearing
        // at the end.
        if (!bezier.ToPolygons(contours, affordable)) {
            SpendScriptSteps(luaState, std::numeric_limits<int64_t>::max());
            bezier.Clear();
            return;
        }
        // Every sub-path start opens one more list.
        const size_t starts = contours.empty() ? 0 : contours.size() - 1;
        if (starts > 1) {
            std::erase_if(contours, [](const std::vector<CVector2<double>>& c) { return c.empty(); });
            ScriptFillPath(contours, colour, opacity);
        } else {
            // A single sub-path is flattened again into one point list and filled as a plain
            // polygon; the contours above served only to count the starts. The same point limit
            // applies, with the same charge on failure.
            std::vector<CVector2<double>> points;
            if (bezier.ToPolyline(points, affordable))
                ScriptFillPolygon(points, colour, opacity);
            else
                SpendScriptSteps(luaState, std::numeric_limits<int64_t>::max());
        }
    }
    bezier.Clear();
}

} // namespace reru
