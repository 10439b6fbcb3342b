// Compositing: after every walker call the dirty rectangle of the layer is restored from the
// start copy and the stroke's buffers are applied to it again, so the layer always shows the
// start copy plus the whole stroke so far.

#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "brush/ScriptGlobals.h"
#include "image/BltRect.h"

namespace reru {

namespace {

constexpr int kModeCopy = 0;
constexpr int kModeOr = 2;
constexpr int kModeSubtract = 4;
constexpr int kModeKeepAlpha = 6;
constexpr int kModePaintValue = 25;
constexpr int kModeErase = 30;
constexpr int kModeNormal = 39;

// Script areas wider or higher than this composite cell by cell.
constexpr int kLargeScriptArea = 1000;

TCoverPaint Paint32(const CImageTile8* buffer, uint32_t colour, int mode)
{
    TCoverPaint p;
    p.cover8 = buffer;
    p.colour = colour;
    p.mode = mode;
    return p;
}

TCoverPaint Paint8(const CImageTile8* buffer, uint8_t value, int mode)
{
    TCoverPaint p;
    p.cover8 = buffer;
    p.value = value;
    p.mode = mode;
    return p;
}

} // namespace

// Script brushes reach the cover paints only with scriptDrawMode 1, and eraseMode then decides
// which of ScriptPaint and ScriptErase holds. With another draw mode both are false, and Paints32
// and Paints8 return 0 for the script kind.
bool CMangaBrush::ScriptPaint() const { return kind == BrushScript && scriptDrawMode == 1 && !eraseMode; }

bool CMangaBrush::ScriptErase() const { return kind == BrushScript && scriptDrawMode == 1 && eraseMode; }

// Measures the bounds of the script's cells, not the dirty rectangle. One side over the limit is
// enough: 1001 x 10 is large, 1000 x 1000 is not.
bool CMangaBrush::LargeScriptArea() const
{
    if (!ScriptPaint() && !ScriptErase())
        return false;
    NRECT bounds;
    scriptCells.GetBounds(bounds);
    return bounds.width > kLargeScriptArea || bounds.height > kLargeScriptArea;
}

// Fills paints in drawing order and returns how many were written, at most two, so the caller's
// array needs room for two. Zero means that the kind has no cover paint on a 32-bit layer, and the
// array is left alone.
int CMangaBrush::Paints32(const TBrushStrokeParam& settings, TCoverPaint* paints) const
{
    const TBrushSet32& t = target32;
    // Erasing wins over keepAlpha when both are set.
    const int paintMode = eraseMode ? kModeErase : (keepAlpha ? kModeKeepAlpha : kModeNormal);
    if (kind == BrushPen || kind == BrushDotPen || ScriptPaint()) {
        paints[0] = Paint32(t.coverage, settings.foreColor, paintMode);
        return 1;
    }
    // An eraser takes the erase mode whatever eraseMode and keepAlpha say.
    if (kind == BrushEraser || kind == BrushDotEraser || ScriptErase()) {
        paints[0] = Paint32(t.coverage, 0, kModeErase);
        return 1;
    }
    if (kind == BrushEdge || kind == BrushEdge2) {
        // The outline in the foreground colour, then the inside in the background colour.
        paints[0] = Paint32(t.edgeOuter, settings.foreColor, paintMode);
        paints[1] = Paint32(t.edgeInner, settings.backColor, paintMode);
        return 2;
    }
    // The air brush has its coverage in the 16-bit buffer, so cover16 is set here and cover8 stays
    // as it was constructed.
    if (kind == BrushAir) {
        paints[0].cover16 = t.coverage16;
        paints[0].colour = settings.foreColor;
        paints[0].mode = paintMode;
        return 1;
    }
    return 0;
}

// An 8-bit layer holds ink instead of colour, so colours pass through InkOf and keepAlpha plays no
// part. The roller is a cover paint here, while on a 32-bit layer CompositeKind32 draws it from
// its ribbon image.
int CMangaBrush::Paints8(const TBrushStrokeParam& settings, TCoverPaint* paints) const
{
    const TBrushSet8& t = target8;
    const int paintMode = eraseMode ? kModeSubtract : kModePaintValue;
    if (kind == BrushPen || kind == BrushDotPen || kind == BrushRoller || ScriptPaint()) {
        paints[0] = Paint8(t.coverage, InkOf(settings.foreColor), paintMode);
        return 1;
    }
    if (kind == BrushAir) {
        // Erasing paints white ink at full opacity.
        paints[0].cover16 = t.coverage16;
        paints[0].value = eraseMode ? 0 : InkOf(settings.foreColor);
        paints[0].mode = kModePaintValue;
        return 1;
    }
    if (kind == BrushEraser || kind == BrushDotEraser || ScriptErase()) {
        paints[0] = Paint8(t.coverage, 0, kModeSubtract);
        return 1;
    }
    if (kind == BrushEdge || kind == BrushEdge2) {
        paints[0] = Paint8(t.edgeOuter, InkOf(settings.foreColor), paintMode);
        paints[1] = Paint8(t.edgeInner, InkOf(settings.backColor), paintMode);
        return 2;
    }
    return 0;
}

// For a large script area the rectangles of the cells replace r altogether, which spares the empty
// space between scattered cells. Otherwise the result is r alone.
std::vector<NRECT> CMangaBrush::CompositeAreas(const NRECT& r) const
{
    std::vector<NRECT> areas;
    if (LargeScriptArea())
        scriptCells.GetRects(areas);
    else
        areas.push_back(r);
    return areas;
}

void CMangaBrush::Composite32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    TBrushSet32& t = target32;
    if (!t.layer || !t.startCopy)
        return;
    // True means that the kind has been dealt with, even if it had nothing to draw, so no cover
    // paint may follow.
    if (CompositeKind32(info, settings, r))
        return;
    TCoverPaint paints[2];
    const std::span<const TCoverPaint> list(paints, size_t(Paints32(settings, paints)));
    if (list.empty())
        return;
    for (const NRECT& a : CompositeAreas(r)) {
        ComposeRect(*t.layer, *t.startCopy, originX, originY, a, list);
        // Tells the tracker which coverage the layer now shows. Without this a later
        // tracker_.Compose would look for changes against an outdated state.
        tracker_.Remember(originX, originY, a, list);
    }
}

void CMangaBrush::Composite8(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    TBrushSet8& t = target8;
    if (!t.layer || !t.startCopy)
        return;
    if (CompositeKind8(info, settings, r))
        return;
    TCoverPaint paints[2];
    const std::span<const TCoverPaint> list(paints, size_t(Paints8(settings, paints)));
    if (list.empty())
        return;
    for (const NRECT& a : CompositeAreas(r)) {
        ComposeRect(*t.layer, *t.startCopy, originX, originY, a, list);
        tracker_.Remember(originX, originY, a, list);
    }
}

// Draws the edge brushes itself once CompositeKind1 has declined; the remaining kinds leave the
// layer as it is here. The pixels are only set or cleared, so the colours in settings are not
// needed.
void CMangaBrush::Composite1(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    (void)settings;
    TBrushSet1& t = target1;
    if (!t.layer || !t.startCopy)
        return;
    if (CompositeKind1(info, r))
        return;
    if (kind == BrushEdge || kind == BrushEdge2) {
        TDrawMode1 copy;
        copy.mode = kModeCopy;
        // The start copy shares the layer's coordinates, while the stroke buffers are shifted by
        // the origin: with originX 100, layer column 20 is buffer column 120. The restore has to
        // come first because the transfers combine with the pixels already there.
        t.layer->BltExRect(copy, r.x, r.y, *t.startCopy, r.x, r.y, r.width, r.height);
        const auto transfer = [&](const CImageTile8* b, int mode) {
            TDrawMode1 m;
            m.mode = mode;
            BltRect(m, *t.layer, r.x, r.y, *b, r.x + originX, r.y + originY, r.width, r.height);
        };
        // The order matters: the outline sets its pixels, then the inside clears those it covers.
        // When erasing, both buffers clear pixels.
        transfer(t.edgeOuter, eraseMode ? kModeSubtract : kModeOr);
        transfer(t.edgeInner, kModeSubtract);
    }
}

// Kinds with cover paints go through the tracker. Kinds with their own compositing get a count of
// 0 and drop to the switch, as do large script areas and 1-bit layers, and there the areas are
// rebuilt whole.
void CMangaBrush::CompositeStroke(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    // During a stroke only the pixels whose coverage changed since the last call are rebuilt;
    // the others already show the start copy with that coverage.
    TCoverPaint paints[2];
    if (targetBits == 32 && target32.layer && target32.startCopy && !LargeScriptArea()) {
        const int n = Paints32(settings, paints);
        if (n > 0) {
            tracker_.Compose(*target32.layer, *target32.startCopy, originX, originY, r,
                             std::span<const TCoverPaint>(paints, size_t(n)));
            return;
        }
    }
    if (targetBits == 8 && target8.layer && target8.startCopy && !LargeScriptArea()) {
        const int n = Paints8(settings, paints);
        if (n > 0) {
            tracker_.Compose(*target8.layer, *target8.startCopy, originX, originY, r,
                             std::span<const TCoverPaint>(paints, size_t(n)));
            return;
        }
    }
    switch (targetBits) {
    case 32:
        Composite32(info, settings, r);
        break;
    case 8:
        Composite8(info, settings, r);
        break;
    case 1:
        Composite1(info, settings, r);
        break;
    default:
        break;
    }
}

} // namespace reru
