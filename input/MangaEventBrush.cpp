// The brush part: permission, the samples of a stroke, its end and its
// discarding.

#include "input/MangaEventBrush.h"

#include <chrono>
#include <cmath>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/MangaBrush.h"
#include "document/KeyNames.h"
#include "document/MangaAlign.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "image/NoiseScreen.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr int kVkA = 0x41;
// Message "key is being pressed." of the shared table.
constexpr int kKeyHeldMessage = 3;
// Bench slots of a stroke sample.
constexpr int kBenchDraw = 0;
constexpr int kBenchLayer = 1;
constexpr int kBenchView = 2;
constexpr int kBenchHalftone = 3;
// Halftone previews and the end-of-stroke redraw work in whole tiles.
constexpr int kTileGrid = 128;
// The end-of-stroke redraw reaches this far beyond the stroke.
constexpr int kEndRedrawMargin = 64;

using Clock = std::chrono::steady_clock;

int64_t NsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The pixel depth a layer kind is drawn at; 0 for kinds strokes do not draw on.
int LayerDepth(const CMangaLayer& layer)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        return 32;
    case CMangaLayer::k8bpp:
        return 8;
    case CMangaLayer::k1bpp:
        return 1;
    default:
        return 0;
    }
}

// Kinds that need colour or grey to work with: nothing to draw on 1 bit.
bool KindNeedsColour(int kind)
{
    switch (kind) {
    case BrushWatercolour:
    case BrushBlur:
    case BrushFinger:
    case BrushMix:
    case BrushBitmapWatercolour:
    case BrushScatterWatercolour:
        return true;
    default:
        return false;
    }
}

// The guides that have to settle on a direction once per stroke. AddSample settles it when the
// stroke has gone far enough, EndStroke at the latest.
bool DecidedKind(int snapKind)
{
    return snapKind == SnapParallel || snapKind == SnapAxis || snapKind == SnapPerspective3D;
}

} // namespace

CMangaEventBrush::CMangaEventBrush(CMangaEvent* event) : event_(event), renderer_(std::make_unique<CMangaBrush>())
{
}

CMangaEventBrush::~CMangaEventBrush() = default;

// --- Permission ------------------------------------------------------------------------------

bool CMangaEventBrush::HeldKeysAllowDrawing()
{
    std::wstring held;
    // Asks the live keyboard, not the window's key sequence. Ctrl and Z are left out because they
    // have a meaning during a stroke: Ctrl joins edge pen strokes and Z erases. Every held key is
    // gathered, so the hint names all of them at once.
    for (int key : {plat::kVkSpace, plat::kVkMenu, plat::kVkShift, plat::kVkNonConvert, kVkA}) {
        if (IsKeyDown(key))
            held += L"[" + GetKeyName(key) + L"]";
    }
    if (held.empty())
        return true;
    // The hint is written only on refusal; when drawing is allowed the earlier text stays as it
    // was.
    event_->KeyHintText() = held + L" " + GetMessageText(kKeyHeldMessage);
    return false;
}

bool CMangaEventBrush::KeysAllowDrawing()
{
    // A press near the curve guide may be meant for the guide: Ctrl edits it,
    // and a curve that was just edited is not followed yet.
    if (const CMangaAlign* align = event_->GetAlign(); align && align->GetSnapMode() == SnapCurve) {
        if (IsKeyDown(plat::kVkControl) || !align->curveNear || GetTickMs() - align->curveEditTick < kCurveSettleMs)
            return false;
    }
    return HeldKeysAllowDrawing();
}

// Differs from KeysAllowDrawing in the curve test: here the guide must have points, there the
// curveNear flag must be set. Ctrl and the settling time after an edit block both.
bool CMangaEventBrush::CanBegin()
{
    if (const CMangaAlign* align = event_->GetAlign(); align && align->GetSnapMode() == SnapCurve) {
        if (IsKeyDown(plat::kVkControl) || align->curve.empty() ||
            GetTickMs() - align->curveEditTick < kCurveSettleMs)
            return false;
    }
    return HeldKeysAllowDrawing();
}

bool CMangaEventBrush::ShiftHeld() const { return IsKeyDown(plat::kVkShift); }

bool CMangaEventBrush::CtrlHeld() const { return IsKeyDown(plat::kVkControl); }

bool CMangaEventBrush::OnlyZHeld() const { return event_->Keys().OnlyZ(); }

// Picks the record that supplies the stroke's width and settings. In select pen mode the tool is
// not looked at, so the ordinary brush is used even with the eraser or stamp chosen. The control
// keeps ownership of the record.
CBrushInfo* CMangaEventBrush::StrokeBrush() const
{
    CMangaControl* control = event_->GetControl();
    const CMangaTool* tool = event_->GetTool();
    if (!control)
        return nullptr;
    if (tool && !event_->SelectPenMode()) {
        if (tool->IsEraser())
            return &control->GetEraserInfo();
        if (tool->IsStamp())
            return &control->GetStampInfo();
    }
    return control->GetBrushInfo();
}

// Refuses just one pairing, a colour-mixing kind on a 1-bit layer. A missing layer or one of
// another type has depth 0 and passes here; BindRenderer turns it down later. Without a brush
// record the answer is false, even for the eraser and the stamp.
bool CMangaEventBrush::LayerAccepts() const
{
    const CMangaControl* control = event_->GetControl();
    const CBrushInfo* info = control ? control->GetBrushInfo() : nullptr;
    if (!info)
        return false;
    // The select pen draws into the selection's 8-bit mask, so in that mode the depth stays 8
    // whatever the current layer is.
    int depth = 8;
    if (!event_->SelectPenMode()) {
        const CMangaTool* tool = event_->GetTool();
        if (!tool || !tool->IsBrush())
            return true;
        const CMangaEngine* engine = event_->GetEngine();
        const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
        depth = layer ? LayerDepth(*layer) : 0;
    }
    return !(depth == 1 && KindNeedsColour(info->Type()));
}

bool CMangaEventBrush::SnapActive() const
{
    const CMangaAlign* align = event_->GetAlign();
    const CMangaControl* control = event_->GetControl();
    return align && control && align->snapKind != SnapNone && control->IsFreehand();
}

bool CMangaEventBrush::MayDraw()
{
    const CMangaTool* tool = event_->GetTool();
    const CMangaControl* control = event_->GetControl();
    const CMangaEventMouse* mouse = event_->GetMouse();
    const CMangaSystem* system = event_->GetSystem();
    // KeysAllowDrawing may write the key hint, so this query has a side effect while a blocking
    // key is held. It is not asked when the tool or control is absent.
    if (!tool || !control || !KeysAllowDrawing())
        return false;
    if (!tool->IsBrushKind() && !event_->SelectPenMode())
        return false;
    if (!control->IsFreehand())
        return false;
    // The secondary button picks colours while that setting is on.
    if (mouse->GetButton() == CMangaEventMouse::kButtonSecondary && system && system->RightSpoit())
        return false;
    if (mouse->GetButton() == CMangaEventMouse::kButtonNoAction || event_->FloatingActive())
        return false;
    return event_->CanEditLayer();
}

// --- The stroke ------------------------------------------------------------------------------

void CMangaEventBrush::PrepareStroke(bool tabletCoordinates)
{
    CMangaControl* control = event_->GetControl();
    CMangaTool* tool = event_->GetTool();
    if (!control || !tool)
        return;
    CBrushStroke& stroke = control->GetStroke();
    const bool dot = tool->IsDot();
    const bool snapping = SnapActive();
    stroke.SetKeepRepeats(!dot);
    // Tablet coordinates switch off both thresholds, the time here and the distance below. The dot
    // tool drops only the time limit and keeps the distance limit when the input is not from the
    // tablet.
    stroke.SetMinInterval(dot || tabletCoordinates ? 0 : kMinIntervalMs);
    stroke.SetMinDistance(tabletCoordinates ? 0.0 : kMinDistance);
    const CBrushInfo* info = StrokeBrush();
    // The brush's own correction wins when it is 0 or more: control 5 with brush -1 gives 5, with
    // brush 0 gives 0. The clamp below matters because a negative window cast to unsigned would
    // become a huge count.
    int32_t window = control->correction;
    if (info && info->correction >= 0)
        window = info->correction;
    // A guide steers the stroke; a stabiliser would pull it off the guide.
    stroke.SetAverageCount(snapping ? 0u : static_cast<uint32_t>(std::max(window, 0)));
    stroke.SetNeighbourAverage(!snapping);
    stroke.SetSmooth(control->curveInterpolation != 0);

    control->taper = 0;
    if (tool->IsBrush() && info && info->AllowsIriNuki() && info->iriNuki)
        control->taper = 1;
    // A joined stroke must not taper: the taper pass in EndStroke clears the density, which is the
    // very buffer that joined strokes share.
    if (tool->IsEdgeFlag())
        control->taper = 0;
}

// Called for the first sample only, so the kind and the erase mode hold for the whole stroke even
// if Z is pressed or let go on the way.
void CMangaEventBrush::SelectKind(const TStrokePoint& point)
{
    CMangaControl* control = event_->GetControl();
    CMangaTool* tool = event_->GetTool();
    CMangaBrush& r = *renderer_;
    int kind = 0;
    r.eraseMode = 0;
    // Drops the pattern pointers of an earlier stroke; only a stamp with a non-zero stampMode sets
    // them again.
    r.SetPatternParam(nullptr, nullptr, nullptr);
    CBrushInfo* active = control ? control->GetBrushInfo() : nullptr;
    if (!tool || !control)
        return;
    if (tool->IsEraser()) {
        kind = BrushEraser;
    } else if ((tool->IsBrush() || tool->IsIndexedTool(0)) && active) {
        kind = active->Type();
    } else if (tool->IsStamp()) {
        if (control->stampMode == 0) {
            kind = BrushCopyStamp;
        } else {
            kind = BrushPattern;
            r.SetPatternParam(control->stampPattern32, control->stampPattern8, control->stampPattern1);
        }
    } else if (tool->IsDot()) {
        kind = BrushDotPen;
        // The size goes into the active brush record itself and stays there after the stroke.
        if (active)
            active->lineWidth = control->dotSize;
    }
    // With any tool but the eraser, three things make the stroke erase: Z held alone, a negative
    // altitude on the first point, or the transparent colour. Most kinds then keep their own shape
    // and only set eraseMode; the stamp, blur, finger and mix become the plain eraser.
    if (!tool->IsEraser() && (OnlyZHeld() || point.altitude < 0.0 || control->transparentColor)) {
        r.eraseMode = 1;
        if (tool->IsStamp() || kind == BrushBlur || kind == BrushFinger || kind == BrushMix)
            kind = BrushEraser;
    }
    // Placed last because it replaces whatever the tool branches chose. The erase mode now follows
    // the system setting alone; Z acts in this mode through the foreground colour that MakeParams
    // picks.
    if (event_->SelectPenMode()) {
        kind = active ? active->Type() : 0;
        const CMangaSystem* system = event_->GetSystem();
        r.eraseMode = system && system->GetSelectPenErase() == 1 ? 1 : 0;
    }
    strokeKind = kind;
    r.SetKind(kind);
}

// Built anew for each sample. The two colours come from the caller, who noted them at the first
// sample, so a colour chosen in mid-stroke does not change the line, while opacity, dither and
// anti-aliasing are read as they are now.
void CMangaEventBrush::MakeParams(TBrushStrokeParam& params, const CBrushInfo& info, uint32_t fore,
                                  uint32_t back) const
{
    const CMangaControl* control = event_->GetControl();
    const CMangaTool* tool = event_->GetTool();
    const CMangaSystem* system = event_->GetSystem();
    params.foreColor = fore;
    params.backColor = back;
    params.antiAlias = control->antiAlias;
    params.dither = control->brushDither;
    params.size = info.CurrentWidth(1.0);
    params.opacity = info.alpha;
    params.showBrushSize = system && system->BrushsizeShow() ? 1 : 0;
    if (event_->SelectPenMode()) {
        const bool erase = (system && system->GetSelectPenErase() == 1) || OnlyZHeld();
        // The stroke's own colours do not matter to a selection: opaque white takes away and
        // opaque black adds.
        params.foreColor = erase ? 0xFFFFFFFFu : 0xFF000000u;
        params.antiAlias = control->selectPenAntiAlias;
    } else if (tool && tool->IsEraser()) {
        params.dither = control->eraseDither;
    } else if (tool && tool->IsStamp()) {
        params.dither = control->stampType == 2 ? 1 : 0;
    }
}

// Points the renderer at the pixels to change, their pre-stroke backup and the shared density
// buffer. It is called again before each drawing step, and false means that nothing may be drawn.
// Without select pen mode the active selection, if it has tiles, goes along as the mask.
bool CMangaEventBrush::BindRenderer(CMangaLayer* layer)
{
    CMangaEngine* engine = event_->GetEngine();
    if (!engine)
        return false;
    CMangaBrush& r = *renderer_;
    CMangaSelect* select = engine->GetSelects().ActiveItem();
    if (event_->SelectPenMode()) {
        if (!select)
            return false;
        // The selection lies on the canvas, not on a layer, so its origin is zero. AddSample
        // likewise takes no layer offset off the point in this mode.
        r.SetOrigin(0, 0);
        r.SetKeepAlpha(false);
        return r.BindTarget8(&select->GetImage(), &engine->GetSelectBackup(), &engine->GetDensity(), nullptr);
    }
    if (!layer)
        return false;
    r.SetOrigin(layer->OffsetX(), layer->OffsetY());
    r.SetKeepAlpha(layer->ProtectAlpha());
    // A selection whose image has no tile is passed as null, just as if there were no selection.
    CImageTile8* mask = select && select->GetImage().AnyTile() ? &select->GetImage() : nullptr;
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        return r.BindTarget32(&layer->GetTile32(), &engine->GetLayerBackup32(), &engine->GetDensity(), mask);
    case CMangaLayer::k8bpp:
        return r.BindTarget8(&layer->GetTile8(), &engine->GetLayerBackup8(), &engine->GetDensity(), mask);
    case CMangaLayer::k1bpp:
        return r.BindTarget1(&layer->GetTile1(), &engine->GetLayerBackup1(), &engine->GetDensity(), mask);
    default:
        // Keeps the renderer from holding on to the targets of a layer bound earlier.
        r.UnbindTargets();
        return false;
    }
}

// Takes the rectangle in layer pixels, by value because it may grow here, and adds the layer
// offset only for the view. The order follows the data: first the layer's reduced levels and
// halftone, then the view's merged cache, then the window, each drawn from the one before.
void CMangaEventBrush::RefreshDrawn(IRedrawTarget* window, CMangaLayer* layer, NRECT dirty, bool timed)
{
    CMangaEngine* engine = event_->GetEngine();
    CMangaView* view = event_->GetView();
    if (!engine || dirty.IsZero() || dirty.width <= 0 || dirty.height <= 0)
        return;
    CMangaBench& bench = CMangaBench::GetInstance();
    const double zoom = view ? view->GetInfo()->Zoom() : 1.0;
    int offsetX = 0;
    int offsetY = 0;
    auto start = Clock::now();
    // The mask's reduced levels are brought up to date only below zoom 1.
    if (event_->SelectPenMode()) {
        if (CMangaSelect* select = engine->GetSelects().ActiveItem(); select && zoom < 1.0)
            select->GetMipmap8().UpdateRect(dirty.x, dirty.y, dirty.width, dirty.height);
    } else if (layer) {
        bench.Start(kBenchLayer);
        // The edge effect paints outside the changed pixels, so the rectangle grows by the edge
        // width before anything is refreshed.
        if (layer->Is32bpp() && layer->HasEdgeEffect())
            dirty.Inflate(layer->GetEdgeWidth(), layer->GetEdgeWidth());
        layer->UpdateMipmapsRect(dirty.x, dirty.y, dirty.width, dirty.height);
        bench.Stop(kBenchLayer);
        if (layer->Is8bpp() && layer->GetHalftoneType() != 0) {
            bench.Start(kBenchHalftone);
            // Whole tiles are taken when zoomed out: a span from 100 to 150 becomes 0 to 256. The
            // larger rectangle is also the one that the view updates and redraws below.
            if (zoom < 1.0)
                dirty.ExpandToGrid(kTileGrid);
            layer->UpdateHalftoneRect(dirty.x, dirty.y, dirty.width, dirty.height);
            bench.Stop(kBenchHalftone);
        }
        offsetX = layer->OffsetX();
        offsetY = layer->OffsetY();
    }
    if (timed)
        stageTimes_.layerNs = NsSince(start);
    if (!view)
        return;
    const int x = dirty.x + offsetX;
    const int y = dirty.y + offsetY;
    start = Clock::now();
    // The merged cache and the display tiles follow the canvas rectangle.
    if (!event_->SelectPenMode())
        view->UpdateRect(x, y, dirty.width, dirty.height);
    if (timed)
        stageTimes_.mergedNs = NsSince(start);
    start = Clock::now();
    bench.Start(kBenchView);
    view->RedrawRegion(window, x, y, dirty.width, dirty.height);
    bench.Stop(kBenchView);
    if (timed)
        stageTimes_.viewNs = NsSince(start);
}

// Runs at a stroke's first sample. If the previous stroke left its buffer for joining but Ctrl has
// been let go since, the buffer is cleared now, before new coverage is added to it. The flag is
// then worked out again for this stroke.
void CMangaEventBrush::UpdateEdgeFlag(const CBrushInfo& info)
{
    CMangaTool* tool = event_->GetTool();
    CMangaEngine* engine = event_->GetEngine();
    if (!tool)
        return;
    if (tool->IsEdgeFlag() && !CtrlHeld() && engine)
        engine->ClearDensity();
    tool->SetEdgeFlag(false);
    // Touching strokes of an opaque edge pen drawn with Ctrl share one
    // outline: the next stroke keeps this one's buffer.
    if (info.IsEdgeKind() && info.alpha == 1.0 && !info.pressTrans)
        tool->SetEdgeFlag(CtrlHeld());
}

void CMangaEventBrush::ClearStrokeBuffers()
{
    CMangaTool* tool = event_->GetTool();
    CMangaEngine* engine = event_->GetEngine();
    if (!engine)
        return;
    CMangaDensity& density = engine->GetDensity();
    // The coverage survives only when the flag was set at the start and Ctrl is still held at the
    // end. Letting go of Ctrl in mid-stroke therefore ends the joining here.
    if (!tool || !tool->IsEdgeFlag() || !CtrlHeld()) {
        engine->ClearDensity();
        if (tool)
            tool->SetEdgeFlag(false);
    }
    // The coverage and the edge pen's outline stay for a joined stroke; the
    // colour work images never carry over.
    density.work16.Clear();
    density.work32.Clear();
    density.work64.Clear();
    density.ClearLayerImages();
}

// Adds one sample and draws the piece of stroke it completes. The point arrives in canvas
// coordinates and is changed in place: pressure, snapping and the layer offset are applied to the
// caller's object, which holds layer pixels afterwards. EndStroke sends its release and tail
// samples through here too, with force set.
void CMangaEventBrush::AddSample(IRedrawTarget* window, TStrokePoint& point, bool force)
{
    CMangaControl* control = event_->GetControl();
    CMangaTool* tool = event_->GetTool();
    CMangaEventMouse* mouse = event_->GetMouse();
    CMangaEngine* engine = event_->GetEngine();
    CMangaView* view = event_->GetView();
    if (!control || !tool || !engine || !view)
        return;
    stageTimes_ = TStageTimes();
    // Unforced samples count only while the mouse part is dragging. EndStroke forces its own,
    // which come at the release.
    if (!force && !mouse->IsDragging())
        return;
    CBrushInfo* info = StrokeBrush();
    if (!info || !LayerAccepts())
        return;
    // Ctrl places the centre of a centred script brush instead of drawing.
    if (info->Type() == BrushScript && info->useBase && CtrlHeld())
        return;
    const bool selectPen = event_->SelectPenMode();
    CMangaLayer* layer = engine->GetCurrentLayer();
    if (!selectPen && !layer)
        return;
    // Has to precede AddPoint, which takes the sample in under these limits and averages.
    PrepareStroke(event_->UseTabletCoordinates());

    CBrushStroke& stroke = control->GetStroke();
    stroke.SetBrushInfo(info);
    const int count = stroke.GetPointCount();
    // An empty record marks a new stroke. The colours are fixed here for its whole length, and the
    // edge flag is settled before any coverage is laid down.
    if (count == 0) {
        drawing_ = 1;
        snapDecided = 0;
        strokeFore = control->GetForeColor();
        strokeBack = control->GetBackColor();
        UpdateEdgeFlag(*info);
        renderer_->StartTimer();
    }
    // For a tapered stroke the first two samples, at counts 0 and 1, get no pressure, so the line
    // starts thin.
    if (count < 2 && control->taper == 1)
        point.pressure = 0.0;
    // Softens only the landing of a pointer pen; the samples after it keep their pressure.
    if (control->pointerPen && count == 0)
        point.pressure *= kPointerPenLanding;
    // Noted before snapping and before the layer offset comes off, so it is the pointer's own
    // place on the canvas.
    mouse->lastLinePoint = CVector2<double>(point.x, point.y);

    // Guides work on the canvas; the stroke record holds layer pixels.
    const CMangaAlign* align = event_->GetAlign();
    const double zoom = view->GetInfo()->Zoom();
    const int offsetX = selectPen ? 0 : layer->OffsetX();
    const int offsetY = selectPen ? 0 : layer->OffsetY();
    // Waits for three recorded points and enough travel on screen. The first point is in layer
    // pixels and the new one still on the canvas, hence the offset in the difference; the zoom
    // turns it into window pixels, so 5 layer pixels at zoom 2 count as 10.
    if (count > 2 && !snapDecided && SnapActive() && DecidedKind(align->snapKind)) {
        const TStrokePoint& first = stroke.PointAt(0);
        const double distance = std::hypot(point.x - offsetX - first.x, point.y - offsetY - first.y) * zoom;
        if (distance >= kSnapDecisionDistance) {
            // Decided ahead of SnapSample, so this very sample already follows the chosen
            // direction.
            DecideSnap(window);
            snapDecided = 1;
        }
    }
    if (SnapActive())
        SnapSample(point);
    point.x -= offsetX;
    point.y -= offsetY;

    TBrushStrokeParam params;
    MakeParams(params, *info, strokeFore, strokeBack);
    // count was taken before this sample is added, so 0 still means the first one.
    if (count == 0)
        SelectKind(point);
    if (tool->IsDot())
        force = true;
    renderer_->baseX = align ? align->brushBase.x : -1.0;
    renderer_->baseY = align ? align->brushBase.y : -1.0;
    renderer_->SetCanvasInfo(engine->GetWidth(), engine->GetHeight(), engine->GetDpi(), view->GetInfo()->GetAngle());

    // A sample that is turned down draws nothing, yet drawing_ and the colours set above remain,
    // so EndStroke still closes the stroke.
    if (!stroke.AddPoint(point, zoom, force, tool->IsDot()))
        return;
    // The point is already recorded here; a failed bind loses the drawing of this piece, not the
    // point.
    if (!BindRenderer(layer))
        return;
    CMangaBench& bench = CMangaBench::GetInstance();
    NRECT dirty;
    const auto start = Clock::now();
    bench.Start(kBenchDraw);
    const bool drawn = renderer_->DrawLatestSegment(stroke, dirty, params, true);
    bench.Stop(kBenchDraw);
    stageTimes_.drawNs = NsSince(start);
    if (drawn)
        RefreshDrawn(window, layer, dirty, true);
}

// Draws the recorded stroke again from its first point, for the taper pass. The caller must have
// cleared the density, restored the pixels and bound the renderer. One point gives the range 0 to
// 1, four points 0 to 3. False means an empty stroke or nothing drawn.
bool CMangaEventBrush::RedrawStroke(const TBrushStrokeParam& params, NRECT& dirty)
{
    CMangaControl* control = event_->GetControl();
    CBrushStroke& stroke = control->GetStroke();
    dirty.Clear();
    const int n = stroke.GetPointCount();
    if (n == 0)
        return false;
    renderer_->StartTimer();
    // A stroke of one point is a single dab: the walker needs one step. A longer one is drawn
    // through its last point, as it was while it was drawn.
    if (n == 1 || !renderer_->DrawsThroughEnd())
        return renderer_->DrawSegment(stroke, dirty, params, 0, std::max(n - 1, 1));
    return renderer_->DrawSegmentThroughEnd(stroke, dirty, params, 0, n - 1);
}

// Records a change that is already in the layer. The backup still holds the pixels from before the
// stroke, so the undo step is taken from it first; only then is the backup brought level with the
// layer, ready for the next stroke. In the other order, undo would store the new pixels. The
// backup advances even without an undo history.
void CMangaEventBrush::PushUndo(CMangaLayer* layer, const NRECT& rect, const char* name)
{
    CMangaEngine* engine = event_->GetEngine();
    CMangaUndo* undo = event_->GetUndo();
    if (!engine || !layer || rect.width <= 0 || rect.height <= 0)
        return;
    const int index = engine->GetLayers().ActiveIndex();
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        if (undo)
            undo->PushRect32(engine->GetLayerBackup32(), rect, index, name);
        layer->GetTile32().CompactArea(rect.x, rect.y, rect.width, rect.height);
        break;
    case CMangaLayer::k8bpp:
        if (undo)
            undo->PushRect8(engine->GetLayerBackup8(), rect, index, name);
        layer->GetTile8().CompactArea(rect.x, rect.y, rect.width, rect.height);
        break;
    case CMangaLayer::k1bpp:
        if (undo)
            undo->PushRect1(engine->GetLayerBackup1(), rect, index, name);
        layer->GetTile1().CompactArea(rect.x, rect.y, rect.width, rect.height);
        break;
    default:
        return;
    }
    engine->TakeLayerBackupRect(rect.x, rect.y, rect.width, rect.height);
}

// Finishes the stroke at canvas point (x, y). It extends the line to the release, feeds the tail,
// settles a snap still open, draws the points held back and runs the script's closing step. Only
// then is the area fixed, undo recorded and the buffers emptied, because each earlier step may add
// pixels that the undo record must cover. Returns the refresh mask for a vector layer, otherwise
// 0.
uint32_t CMangaEventBrush::EndStroke(IRedrawTarget* window, double x, double y, double pressure)
{
    CMangaControl* control = event_->GetControl();
    CMangaTool* tool = event_->GetTool();
    CMangaEngine* engine = event_->GetEngine();
    CMangaView* view = event_->GetView();
    CMangaAlign* align = event_->GetAlign();
    if (!control || !tool || !engine || !view)
        return 0;
    const bool selectPen = event_->SelectPenMode();
    const CMangaSystem* system = event_->GetSystem();
    const char* name = kUndoBrush;
    if (selectPen)
        name = system && system->GetSelectPenErase() == 1 ? kUndoSelectErase : kUndoSelectPen;
    if (!drawing_)
        return 0;
    CMangaLayer* layer = engine->GetCurrentLayer();
    CBrushInfo* info = StrokeBrush();
    const bool layerUsable = selectPen || (layer && layer->Visible() && !layer->Locked());
    if ((!selectPen && !tool->IsBrushKind()) || !LayerAccepts() || !layerUsable || !info) {
        // The stroke cannot be finished where it was drawn (the tool, brush
        // or layer changed under it): it is taken back as a whole rather
        // than left in the layer without an undo step.
        uint8_t noFloating = 0;
        Press(window, noFloating, event_->GetMouse());
        control->GetStroke().Clear();
        return 0;
    }
    CBrushStroke& stroke = control->GetStroke();
    const int offsetX = selectPen || !layer ? 0 : layer->OffsetX();
    const int offsetY = selectPen || !layer ? 0 : layer->OffsetY();

    int count = stroke.GetPointCount();
    // A release exactly on the first recorded point is a click: it gets neither a release point
    // nor a tail, so the dab stays single. The record is in layer pixels, hence the offsets.
    const bool click = count > 0 && stroke.PointAt(0).x == x - offsetX && stroke.PointAt(0).y == y - offsetY;
    // The button or pen may come up away from the last move: the stroke goes on to that point.
    if (!click && count > 0 && std::isfinite(x) && std::isfinite(y)) {
        const TStrokePoint& last = stroke.GetLastInput();
        if (last.x != x - offsetX || last.y != y - offsetY) {
            // The copy keeps the last sample's pressure and altitude. The position is given on the
            // canvas because AddSample takes the offset off: with offset 10 and release 110, the
            // test above compares 100 while 110 is passed on.
            TStrokePoint release = last;
            release.x = x;
            release.y = y;
            release.time = GetTickMs();
            AddSample(window, release, true);
            // Read again, as the release point may have been added and the tail's minimum depends
            // on it.
            count = stroke.GetPointCount();
        }
    }
    // The tail: the last raw sample repeated pulls the stabilised points onto it.
    if (!click && count >= kTailMinPoints) {
        // A longer average needs more equal samples before it comes to rest on the last one, so
        // its length is added to the fixed number.
        const int repeats = kTailRepeats + static_cast<int>(stroke.GetAverageCount());
        double tailPressure = pressure;
        // A pen leaves the surface, so its tail runs out at zero pressure. The tablet flag is
        // cleared with the stroke that used it.
        if (control->pointerPen || event_->IsTabletInput()) {
            tailPressure = 0.0;
            event_->SetTabletInput(false);
        }
        // Comes after the pen case and overrides it: with pressure switched off the tail keeps
        // full strength.
        if (!control->pressure)
            tailPressure = 1.0;
        for (int i = 0; i < repeats; ++i) {
            // Fetched anew on each pass, because AddSample changes the point it is given. The
            // offsets are put back since AddSample will subtract them again.
            TStrokePoint tail = stroke.GetLastInput();
            tail.x += offsetX;
            tail.y += offsetY;
            tail.pressure = tailPressure;
            AddSample(window, tail, true);
        }
    }
    // A stroke too short to reach the decision distance gets its direction here, before its last
    // part is drawn.
    if (!snapDecided && SnapActive() && DecidedKind(align->snapKind)) {
        DecideSnap(window);
        snapDecided = 1;
    }

    TBrushStrokeParam params;
    MakeParams(params, *info, strokeFore, strokeBack);
    // The per-move drawing holds the last points back for the curve's look-ahead; the stroke is
    // drawn on through them to its last point, so that it ends where the pointer stopped.
    if (stroke.GetPointCount() > 0 && BindRenderer(layer)) {
        NRECT dirty;
        if (renderer_->DrawStrokeEnd(stroke, dirty, params))
            RefreshDrawn(window, layer, dirty, false);
    }
    if ((tool->IsBrush() || selectPen) && info->Type() == BrushScript && stroke.GetPointCount() > 0 &&
        BindRenderer(layer)) {
        const TStrokePoint last = stroke.GetLastInput();
        // Emptied first so that it covers only what the closing step paints. That area then joins
        // the stroke's bounds, which brings it into the undo record and the refresh below.
        renderer_->scriptRect.Clear();
        renderer_->FinishScript(stroke, params, last.x, last.y, last.pressure);
        const NRECT scripted = renderer_->scriptRect;
        stroke.GetBounds().Union(scripted);
        RefreshDrawn(window, layer, scripted, false);
    }

    uint32_t mask = 0;
    // In layer pixels from here on, as the undo, backup and layer calls expect; only the calls to
    // the view add the offsets.
    NRECT rect = stroke.GetBounds();
    rect.Inflate(kRefreshMargin, kRefreshMargin);
    const bool vector = !selectPen && layer && layer->IsVector();
    if (!vector && rect.width > 0 && rect.height > 0) {
        if (control->taper == 1 && !selectPen) {
            // The exit taper reshapes the pressures of the whole stroke, so
            // the stroke is drawn again from the pre-stroke pixels.
            stroke.ApplyIriNuki(control->taperCurve);
            stroke.SetSmooth(true);
            // Both have to happen before the redraw: the old coverage and the untapered pixels
            // would otherwise stay visible around the thinner line.
            engine->ClearDensity();
            engine->RestoreLayerRect(rect);
            NRECT dirty;
            // Outside the redrawn area the layer is its pre-stroke self again,
            // so the record needs only that area.
            if (BindRenderer(layer) && RedrawStroke(params, dirty) && dirty.width > 0 && dirty.height > 0)
                PushUndo(layer, dirty, name);
            // Measured again after the redraw and joined with the old area, so places where the
            // untapered line was taken away are refreshed too.
            NRECT bounds = stroke.GetBounds();
            bounds.Inflate(kRefreshMargin, kRefreshMargin);
            rect.Union(bounds);
            // Everything that follows the layer's pixels, the layer window's thumbnail
            // included, as after a stroke without a taper.
            layer->UpdateRect(rect.x, rect.y, rect.width, rect.height);
            NRECT shown = rect;
            shown.Inflate(kEndRedrawMargin, kEndRedrawMargin);
            shown.ExpandToGrid(kTileGrid);
            view->RedrawRegion(window, shown.x + offsetX, shown.y + offsetY, shown.width, shown.height);
        } else if (selectPen) {
            if (CMangaSelect* select = engine->GetSelects().ActiveItem()) {
                // The same order as in PushUndo: the undo step comes from the backup before the
                // backup takes over the new mask.
                if (CMangaUndo* undo = event_->GetUndo())
                    undo->PushSelectRect(engine->GetSelectBackup(), rect, engine->GetSelects().ActiveIndex(),
                                         select->GetType(), name);
                select->GetImage().CompactArea(rect.x, rect.y, rect.width, rect.height);
                engine->TakeSelectBackupRect(rect.x, rect.y, rect.width, rect.height);
                select->UpdateRect(rect.x, rect.y, rect.width, rect.height);
                // The marching outline is built from the finished mask, so it waits until the end
                // of the stroke.
                select->GetAnts().Build(select->GetImage());
                select->MarkChanged();
            }
        } else if (layer && layer->IsRaster()) {
            PushUndo(layer, rect, name);
            layer->UpdateRect(rect.x, rect.y, rect.width, rect.height);
        }
    }
    if (!vector) {
        view->UpdateRect(rect.x + offsetX, rect.y + offsetY, rect.width, rect.height);
        // Must follow the last drawing step, since every draw above reads or fills these buffers.
        ClearStrokeBuffers();
        engine->SetModified();
        if (layer && !selectPen)
            layer->SetModified();
        // Dithered dabs read the shared noise; a new stroke gets new noise.
        const bool brushDither = tool->IsBrush() &&
            (control->brushDither || (layer && layer->Is1bpp() && (info->Type() == 1 || info->Type() == 2)));
        const bool stampDither = tool->IsStamp() && control->stampType == 2;
        const bool eraserDither = tool->IsEraser() && control->eraseDither;
        if (brushDither || stampDither || eraserDither)
            BuildNoiseScreen(GetTickMs());
    } else {
        mask = kVectorStrokeMask;
    }
    // The emptied record is what makes the next sample count as a first one and choose colours,
    // kind and snap direction afresh.
    stroke.Clear();
    drawing_ = 0;
    renderer_->strokeStartPending = 0;
    if (align)
        align->lastCurveIndex = -1;
    return mask;
}

// Takes back whatever is pending. With the move tool that is a layer shift or lifted pixels, with
// other tools the stroke under way, whose pixels return from the backup. The result is true only
// when a move was dropped; taking back a stroke gives false.
bool CMangaEventBrush::Press(IRedrawTarget* window, uint8_t& floatingPending, CMangaEventMouse* mouse)
{
    CMangaTool* tool = event_->GetTool();
    CMangaEngine* engine = event_->GetEngine();
    CMangaView* view = event_->GetView();
    CMangaControl* control = event_->GetControl();
    if (!tool || !engine)
        return false;
    CMangaLayer* layer = engine->GetCurrentLayer();
    if (tool->IsMoveDefault()) {
        // Looked at before SetMove puts the shift back to zero, otherwise there would be nothing
        // left to tell whether a redraw is due.
        bool dropped = layer && (layer->MoveX() != 0.0 || layer->MoveY() != 0.0);
        if (floatingPending) {
            // The lifted pixels were cut out of the layer: they go back, not away.
            if (view && view->GetFloating()->IsMoving()) {
                view->GetFloating()->Cancel();
                dropped = true;
            }
            floatingPending = 0;
        }
        if (mouse)
            mouse->moveLayer = 0;
        if (layer)
            layer->SetMove(0.0, 0.0);
        if (dropped && view) {
            // Dropping a move can change the picture anywhere the layer reaches, so the whole
            // cache goes, not just a rectangle.
            view->ClearCache();
            view->Redraw(window);
        }
        return dropped;
    }
    if (!drawing_ || !control)
        return false;
    drawing_ = 0;
    const NRECT rect = control->GetStroke().GetBounds();
    if (rect.width > 0 && rect.height > 0) {
        int x = rect.x;
        int y = rect.y;
        if (event_->SelectPenMode()) {
            // The mask has its own backup and lies on the canvas, so x and y take no layer offset
            // in this branch.
            engine->RestoreSelectRect(rect);
        } else if (layer) {
            // RestoreLayerRect also refreshes the layer's levels there.
            engine->RestoreLayerRect(rect);
            x += layer->OffsetX();
            y += layer->OffsetY();
        }
        engine->ClearDensity();
        if (view) {
            view->UpdateRect(x, y, rect.width, rect.height);
            view->RedrawRegion(window, x, y, rect.width, rect.height);
        }
    } else {
        // With empty bounds there are no pixels to bring back, but the density is still cleared so
        // that the next stroke starts from none.
        engine->ClearDensity();
    }
    control->GetStroke().Clear();
    return false;
}

} // namespace reru
