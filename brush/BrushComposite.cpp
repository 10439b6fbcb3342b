// Compositing: after every walker call the dirty rectangle of the layer is restored from the
// start copy and the stroke's buffers are applied to it again, so the layer always shows the
// start copy plus the whole stroke so far.

#include <vector>

#include "brush/BrushInfo.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "brush/ScriptGlobals.h"
#include "brush/StrokeComposite.h"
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

template <class TTile>
void Restore(TTile& layer, const TTile& startCopy, const NRECT& r)
{
    typename TTile::DrawRecord m;
    m.mode = kModeCopy;
    layer.BltExRect(m, r.x, r.y, startCopy, r.x, r.y, r.width, r.height);
}

} // namespace

bool CMangaBrush::ScriptPaint() const { return kind == BrushScript && ScriptGlobals().drawMode == 1 && !eraseMode; }

bool CMangaBrush::ScriptErase() const { return kind == BrushScript && ScriptGlobals().drawMode == 1 && eraseMode; }

bool CMangaBrush::LargeScriptArea() const
{
    if (!ScriptPaint() && !ScriptErase())
        return false;
    NRECT bounds;
    scriptCells.GetBounds(bounds);
    return bounds.width > kLargeScriptArea || bounds.height > kLargeScriptArea;
}

void CMangaBrush::Composite32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    (void)info;
    TBrushSet32& t = target32;
    if (!t.layer || !t.startCopy)
        return;
    const int paintMode = eraseMode ? kModeErase : (keepAlpha ? kModeKeepAlpha : kModeNormal);
    // Restores area a and paints colour c through the 8-bit buffer b over it.
    const auto restorePaint = [&](const NRECT& a, const CImageTile8* b, uint32_t c, int mode) {
        ComposeCoverage32(*t.layer, *t.startCopy, *b, originX, originY, a, c, mode);
    };

    if (kind == BrushPen || kind == BrushDotPen || ScriptPaint()) {
        if (LargeScriptArea()) {
            std::vector<NRECT> cells;
            scriptCells.GetRects(cells);
            for (const NRECT& cell : cells)
                restorePaint(cell, t.coverage, settings.foreColor, paintMode);
        } else {
            restorePaint(r, t.coverage, settings.foreColor, paintMode);
        }
    } else if (kind == BrushEraser || kind == BrushDotEraser || ScriptErase()) {
        restorePaint(r, t.coverage, 0, kModeErase);
    } else if (kind == BrushEdge || kind == BrushEdge2) {
        restorePaint(r, t.edgeOuter, settings.foreColor, paintMode);
        TDrawMode m;
        m.mode = paintMode;
        m.color = settings.backColor;
        BltRect(m, *t.layer, r.x, r.y, *t.edgeInner, r.x + originX, r.y + originY, r.width, r.height);
    } else if (kind == BrushAir) {
        Restore(*t.layer, *t.startCopy, r);
        TDrawMode m;
        m.mode = paintMode;
        m.color = settings.foreColor;
        BltRect(m, *t.layer, r.x, r.y, *t.coverage16, r.x + originX, r.y + originY, r.width, r.height);
    }
}

void CMangaBrush::Composite8(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    (void)info;
    TBrushSet8& t = target8;
    if (!t.layer || !t.startCopy)
        return;
    const auto paint = [&](const NRECT& a, const CImageTile8* b, int mode, uint8_t value) {
        TDrawMode8 m;
        m.mode = mode;
        m.value = value;
        BltRect(m, *t.layer, a.x, a.y, *b, a.x + originX, a.y + originY, a.width, a.height);
    };
    const int paintMode = eraseMode ? kModeSubtract : kModePaintValue;

    if (kind == BrushPen || kind == BrushDotPen || ScriptPaint()) {
        std::vector<NRECT> areas;
        if (LargeScriptArea())
            scriptCells.GetRects(areas);
        else
            areas.push_back(r);
        for (const NRECT& a : areas)
            ComposeCoverage8(*t.layer, *t.startCopy, *t.coverage, originX, originY, a, InkOf(settings.foreColor),
                             paintMode);
    } else if (kind == BrushAir) {
        Restore(*t.layer, *t.startCopy, r);
        TDrawMode8 m;
        m.mode = kModePaintValue;
        m.value = eraseMode ? 0 : InkOf(settings.foreColor);
        m.opacity = 255;
        BltRect(m, *t.layer, r.x, r.y, *t.coverage16, r.x + originX, r.y + originY, r.width, r.height);
    } else if (kind == BrushEraser || kind == BrushDotEraser || ScriptErase()) {
        ComposeCoverage8(*t.layer, *t.startCopy, *t.coverage, originX, originY, r, 0, kModeSubtract);
    } else if (kind == BrushEdge || kind == BrushEdge2) {
        ComposeCoverage8(*t.layer, *t.startCopy, *t.edgeOuter, originX, originY, r, InkOf(settings.foreColor),
                         paintMode);
        paint(r, t.edgeInner, paintMode, InkOf(settings.backColor));
    }
}

void CMangaBrush::Composite1(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    (void)info;
    (void)settings;
    TBrushSet1& t = target1;
    if (!t.layer || !t.startCopy)
        return;
    if (kind == BrushEdge || kind == BrushEdge2) {
        Restore(*t.layer, *t.startCopy, r);
        const auto transfer = [&](const CImageTile8* b, int mode) {
            TDrawMode1 m;
            m.mode = mode;
            BltRect(m, *t.layer, r.x, r.y, *b, r.x + originX, r.y + originY, r.width, r.height);
        };
        transfer(t.edgeOuter, eraseMode ? kModeSubtract : kModeOr);
        transfer(t.edgeInner, kModeSubtract);
    }
}

} // namespace reru
