// The brush along a path: the whole list of points offered to the stroke
// record and drawn in one walker call, then one undo step of the layer's
// depth cut from the engine's copy of the layer as it was before.

#include "input/BrushStrokePath.h"

#include <algorithm>
#include <cmath>

#include "brush/BrushDab.h"
#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/MangaBrush.h"
#include "document/LayerRefresh.h"
#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "image/Spline.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr const char* kUndoName = "Brush (Shape)";
// Renderer kinds that are not brush kinds of their own.
constexpr int kKindStampCopy = 16;
constexpr int kKindDot = 17;
constexpr double kTaperShare = 0.4;

// The renderer kind and brush of the current tool, as for a stroke by hand.
int ChooseKind(const CMangaTool& tool, CMangaControl& control, CBrushInfo*& info, bool& erase)
{
    // info may come back null when the control has no brush, so the caller has to test it.
    erase = false;
    info = control.GetBrushInfo();
    int kind = info ? info->Type() : BrushPen;
    // Returns before the transparent colour is looked at, so erase stays false for the eraser
    // tool.
    if (tool.IsEraser()) {
        info = &control.GetEraserInfo();
        return BrushEraser;
    }
    if (tool.IsStamp()) {
        info = &control.GetStampInfo();
        kind = control.stampMode == 1 ? BrushPattern : kKindStampCopy;
    } else if (tool.IsDot()) {
        kind = kKindDot;
    }
    // Painting with the transparent colour removes paint: ordinary kinds keep their shape and set
    // erase, while the stamp, blur, finger and mix are replaced by the eraser kind. info still
    // points to the tool's own settings.
    if (control.transparentColor) {
        erase = true;
        if (tool.IsStamp() || kind == BrushBlur || kind == BrushFinger || kind == BrushMix)
            kind = BrushEraser;
    }
    return kind;
}

// Widens r to hold the pixel of a point; empty marks that r has no content yet. The right and
// bottom edges are exclusive, hence the + 1: (3.7, 5.2) gives 3, 5, 1, 1, and adding (10, 2) makes
// it 3, 2, 8, 4.
void Extend(NRECT& r, bool& empty, double x, double y)
{
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    if (empty) {
        r = NRECT(ix, iy, 1, 1);
        empty = false;
        return;
    }
    const int left = std::min(r.x, ix);
    const int top = std::min(r.y, iy);
    const int right = std::max(r.x + r.width, ix + 1);
    const int bottom = std::max(r.y + r.height, iy + 1);
    r = NRECT(left, top, right - left, bottom - top);
}

} // namespace

std::vector<double> PathPressures(int n, bool taperEnds)
{
    std::vector<double> pressures(static_cast<size_t>(std::max(n, 0)), 1.0);
    // Length of each ramp in points. For n = 10 it is 4: the pressures start 0, 0.25, 0.5, 0.75,
    // stay at 1 for indices 4 to 6 and end 0.5, 0.25, 0. Below 3 points it is 0, and every point
    // keeps full pressure.
    const int w = static_cast<int>(kTaperShare * n);
    if (!taperEnds || w <= 0)
        return pressures;
    for (int i = 0; i < n; ++i) {
        if (i < w)
            pressures[size_t(i)] = double(i) / w;
        else if (i > n - w)
            pressures[size_t(i)] = double(n - i - 1) / w;
    }
    return pressures;
}

void BrushStrokePath(CMangaEvent& event, const std::vector<CVector2<double>>& points, bool taperEnds, bool curve)
{
    CMangaEngine* engine = event.GetEngine();
    CMangaControl* control = event.GetControl();
    const CMangaTool* tool = event.GetTool();
    CMangaView* view = event.GetView();
    if (!engine || !control || !tool || CMangaEngine::IsBusy() || points.size() < 2)
        return;
    CMangaLayer* layer = engine->GetCurrentLayer();
    if (!layer || !layer->Visible() || layer->Locked() || !layer->IsRaster())
        return;
    // Bits per pixel of the layer; it selects the tile image, the backup and the undo call further
    // down.
    const int depth = layer->Is32bpp() ? 32 : layer->Is8bpp() ? 8 : 1;
    CBrushInfo* info = nullptr;
    bool erase = false;
    const int kind = ChooseKind(*tool, *control, info, erase);
    // The control must have a current brush even when the eraser or stamp supplies the settings.
    if (!info || !control->GetBrushInfo() || !CMangaBrush::KindFitsDepth(kind, depth))
        return;

    // The stroke record belongs to the control and is only borrowed here. Its settings are saved
    // now and put back at the end, so an early return added between would leave them changed.
    // Points it held before are lost through Clear.
    CBrushStroke& stroke = control->GetStroke();
    CBrushInfo* savedInfo = stroke.GetBrushInfo();
    const uint32_t savedAverage = stroke.GetAverageCount();
    const bool savedSmooth = stroke.GetSmooth();
    const bool savedRepeats = stroke.GetKeepRepeats();
    // Two equal points stay two, so that the walker draws their one dab.
    stroke.SetKeepRepeats(true);
    stroke.SetBrushInfo(info);
    stroke.SetAverageCount(0);
    stroke.Clear();
    stroke.SetSmooth(false);

    CMangaBrush renderer;
    renderer.SetKind(kind);
    renderer.eraseMode = erase ? 1 : 0;
    renderer.originX = layer->OffsetX();
    renderer.originY = layer->OffsetY();
    renderer.SetKeepAlpha(layer->ProtectAlpha());
    if (const CMangaAlign* align = event.GetAlign()) {
        renderer.baseX = align->brushBase.x;
        renderer.baseY = align->brushBase.y;
    }
    renderer.SetCanvasInfo(engine->GetWidth(), engine->GetHeight(), engine->GetDpi(),
        view ? view->GetInfo()->GetAngle() : 0.0);
    if (kind == BrushPattern)
        renderer.SetPatternParam(control->stampPattern32, control->stampPattern8, control->stampPattern1);

    // The points in layer coordinates, each widening the rectangle to redraw.
    std::vector<NPOINT> path;
    // Two points are taken as they are even with curve set.
    if (points.size() == 2) {
        path.assign(points.begin(), points.end());
        // Two equal points make one dab: the point goes in twice.
    } else if (curve) {
        CatmullRomPath(std::vector<NPOINT>(points.begin(), points.end()), path);
    } else {
        path.assign(points.begin(), points.end());
    }
    // One pressure for each path point, as the loop below reads both by the same index. The ramps
    // follow the finished path, which may differ in length from the given points. A two-point line
    // keeps full pressure whatever taperEnds says.
    const std::vector<double> pressures =
        points.size() == 2 ? std::vector<double>(2, 1.0) : PathPressures(int(path.size()), taperEnds);
    NRECT rect;
    bool empty = true;
    // All points share one time, since nobody drew them one after another.
    const uint32_t now = GetTickMs();
    for (size_t i = 0; i < path.size(); ++i) {
        TStrokePoint p;
        // From here on the points and rect are in layer coordinates.
        p.x = path[i].x - layer->OffsetX();
        p.y = path[i].y - layer->OffsetY();
        p.pressure = pressures[i];
        p.time = now;
        stroke.AddPoint(p, 1.0, true, false);
        Extend(rect, empty, p.x, p.y);
    }
    // The points mark only the middle of the dabs, so the rectangle grows by the full brush width
    // plus 4 on each side. A width of 20 gives 24, and a rectangle 10 wide becomes 58.
    const int grow = static_cast<int>(info->CurrentWidth(1.0)) + 4;
    rect = NRECT(rect.x - grow, rect.y - grow, rect.width + 2 * grow, rect.height + 2 * grow);

    TBrushStrokeParam settings;
    settings.size = info->CurrentWidth(1.0);
    settings.foreColor = control->GetForeColor();
    // The alpha bits are set so that the background colour is opaque.
    settings.backColor = control->backColor | 0xFF000000u;
    settings.opacity = info->alpha;
    settings.antiAlias = control->antiAlias;
    settings.dither = tool->IsEraser() ? control->eraseDither : control->brushDither;

    CMangaSelect* select = engine->GetSelects().ActiveItem();
    // A selection without any tile counts as none, and the renderer then gets no mask.
    CImageTile8* mask = select && select->GetImage().AnyTile() ? &select->GetImage() : nullptr;
    bool bound = false;
    if (depth == 32)
        bound = renderer.BindTarget32(&layer->GetTile32(), &engine->GetLayerBackup32(), &engine->GetDensity(), mask);
    else if (depth == 8)
        bound = renderer.BindTarget8(&layer->GetTile8(), &engine->GetLayerBackup8(), &engine->GetDensity(), mask);
    else
        bound = renderer.BindTarget1(&layer->GetTile1(), &engine->GetLayerBackup1(), &engine->GetDensity(), mask);

    if (bound && stroke.GetPointCount() >= 1) {
        renderer.StartTimer();
        NRECT dirty;
        // Index 0 to the last point: the whole path is drawn in this one call.
        renderer.DrawSegment(stroke, dirty, settings, 0, stroke.GetPointCount() - 1);
        // Has to happen before the undo step, which saves only the pixels inside rect.
        if (dirty.width > 0 && dirty.height > 0)
            rect.Union(dirty);
        const int index = engine->GetLayers().ActiveIndex();
        if (CMangaUndo* undo = event.GetUndo()) {
            if (depth == 32)
                undo->PushRect32(engine->GetLayerBackup32(), rect, index, kUndoName);
            else if (depth == 8)
                undo->PushRect8(engine->GetLayerBackup8(), rect, index, kUndoName);
            else
                undo->PushRect1(engine->GetLayerBackup1(), rect, index, kUndoName);
        }
        if (depth == 32)
            layer->GetTile32().CompactArea(rect.x, rect.y, rect.width, rect.height);
        else if (depth == 8)
            layer->GetTile8().CompactArea(rect.x, rect.y, rect.width, rect.height);
        else
            layer->GetTile1().CompactArea(rect.x, rect.y, rect.width, rect.height);
        RefreshLayerRect(view, layer, rect);
        // The view is given canvas coordinates, so the layer offset taken off above is added
        // again.
        if (view)
            view->UpdateRect(rect.x + layer->OffsetX(), rect.y + layer->OffsetY(), rect.width, rect.height);
        engine->ClearDensity();
        engine->SetModified();
    }
    // Reached also when binding failed, so the renderer lets go of the layer and the borrowed
    // stroke record gets its settings back either way.
    renderer.UnbindTargets();
    stroke.Clear();
    stroke.SetBrushInfo(savedInfo);
    stroke.SetAverageCount(savedAverage);
    stroke.SetSmooth(savedSmooth);
    stroke.SetKeepRepeats(savedRepeats);
}

} // namespace reru
