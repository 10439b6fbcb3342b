// The status and help texts the main window shows while the pointer is over
// the canvas: position, range, measure, colour and move texts, the layer
// pick list and the help line for the tool and keys.

#include <cmath>
#include <cstdio>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "document/GridSnap.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaVector.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "input/EnginePicks.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/ObjectEdit.h"
#include "input/WidestStatusTexts.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Builds the status and help strings from the event's pointer, tool, layer and view state. The
// status methods each compose one string into statusText_, so the last one called decides what is
// shown, and one with nothing to report returns early and leaves the earlier text standing.
// UpdateTexts also refreshes helpText_ through BuildHelpText, where later checks override earlier
// ones. WidestStatusTexts makes its samples with the same small helpers as the live texts, so a
// change of format in a helper reaches both.
constexpr int kMsgPosition = 23;
constexpr int kMsgRange = 25;
constexpr int kMsgSize = 26;
constexpr int kMsgMoveDistance = 46;
constexpr int kMsgMeasureRange = 47;
constexpr int kMsgDistance = 48;
constexpr int kMsgAngle = 49;
constexpr int kMsgDegrees = 50;
constexpr int kMsgMerged = 51;
constexpr int kMsgLayer32 = 52;
constexpr int kMsgLayer8 = 53;
constexpr int kMsgLayer1 = 54;
constexpr int kMsgLayerPick = 55;
constexpr double kPi = 3.14159265358979323846;
constexpr double kCmPerInch = 2.54;

// The cast drops the fraction toward zero, so 12.9 shows as 12 and -0.9 as 0. A caller that wants
// rounding must round first, as UpdateMoveText does.
std::wstring Int(double v) { return std::to_wstring(static_cast<long long>(v)); }

std::wstring Fixed2(double v)
{
    char buffer[64];
    // snprintf cuts an overlong number to the buffer and still terminates it, so the length taken
    // on the next line stays inside the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

std::wstring Msg(int id) { return GetMessageText(id); }

std::wstring Pair(double x, double y) { return L"( " + Int(x) + L", " + Int(y) + L" )"; }

// The rectangle and range texts take the tool's aspect and centre options.
void BoxOptions(const CMangaTool* tool, const CMangaControl* control, bool& aspect, bool& centre)
{
    // Cleared before the early return, so the caller gets defined values even without a tool or
    // control.
    aspect = centre = false;
    if (!tool || !control)
        return;
    // Selection and shape tools keep separate option pairs; for other tools both flags stay false
    // and the plain range is shown.
    if (tool->IsSelectKind()) {
        aspect = control->selectAspect != 0;
        centre = control->selectCentre != 0;
    } else if (tool->IsShapeKind()) {
        aspect = control->fillAspect != 0;
        centre = control->fillCentre != 0;
    }
}

// Both as large as the larger magnitude, each keeping its sign (zero counts
// as negative).
void SquareUp(double& dx, double& dy)
{
    // A drag of (30, -50) becomes (50, -50), and one of (0, 20) becomes (-20, 20).
    const double m = std::max(std::fabs(dx), std::fabs(dy));
    dx = dx > 0 ? m : -m;
    dy = dy > 0 ? m : -m;
}

std::wstring RangeText(double x0, double y0, double x1, double y1)
{
    // The size is the difference of the truncated ends, so it agrees with the coordinates printed
    // beside it: from 10.9 to 20.1 the text shows 10, 20 and a size of 10, not 9.
    return Msg(kMsgRange) + L" " + Pair(x0, y0) + L" - " + Pair(x1, y1) + L"  " + Msg(kMsgSize) + L" " +
        Pair(std::fabs(double(int(x1) - int(x0))), std::fabs(double(int(y1) - int(y0))));
}

std::wstring ColourText(const std::wstring& layerText)
{
    return Msg(kMsgMerged) + L" ( 255, 255, 255 )   " + layerText;
}

} // namespace

std::wstring MeasureText(double x0, double y0, double x1, double y1, int dpi)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Cut to hundredths here because Fixed2 would round: 100 pixels at 300 dpi are 0.8466 cm and
    // show as 0.84, not 0.85. A dpi of zero or less counts as 1 to avoid the division by zero.
    const double cm = std::trunc(length / (dpi > 0 ? dpi : 1) * kCmPerInch * 100.0) / 100.0;
    // Canvas y grows downward, so it is negated to make angles run counter-clockwise: a line
    // straight up gives 90 degrees. Negative results are then lifted into the range from 0 to 360.
    double angle = std::atan2(-(y1 - y0), x1 - x0) * 180.0 / kPi;
    if (angle < 0)
        angle += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which is the same direction as
    // 0.
    if (angle >= 360.0 || angle == 0.0)
        angle = 0.0; // no "-0.00" for a line to the right
    return Msg(kMsgDistance) + L" ( " + Int(length) + L" pixel / " + Fixed2(cm) + L" cm )" + L"  " + Msg(kMsgAngle) +
        L" ( " + Fixed2(angle) + L" " + Msg(kMsgDegrees) + L" )" + L" " + Msg(kMsgMeasureRange) + L" " +
        Pair(x0, y0) + L" - " + Pair(x1, y1);
}

std::vector<std::wstring> WidestStatusTexts()
{
    // Five places reach past the largest document: five digits, or a minus sign (narrower than a
    // digit) and four for a drag that leaves the canvas. The line of the measure text spans
    // such a document at a low resolution.
    constexpr double kLow = -8888.0;
    constexpr double kHigh = 28888.0;
    // The measure sample runs down to the right at 315 degrees, so its angle has three digits
    // before the point, and its length is 53423 pixels or 1884.65 cm. The layer pick text has no
    // sample here, as its length depends on the layer names.
    return {
        Msg(kMsgPosition) + L" " + Pair(kLow, kLow),
        RangeText(kLow, kLow, kHigh, kHigh),
        Msg(kMsgSize) + L" " + Pair(kHigh, kHigh),
        Msg(kMsgMoveDistance) + L" " + Pair(-kHigh, -kHigh),
        MeasureText(kLow, kLow, kHigh, kHigh, 72),
        ColourText(Msg(kMsgLayer32) + L" ( 255, 255, 255 / 255 )"),
        ColourText(CMangaEvent::Density8Text(255)),
        ColourText(Msg(kMsgLayer1) + L" ( 1 )"),
    };
}

void CMangaEvent::UpdateTexts()
{
    // While a stroke is being drawn both texts stay as they were.
    if (brush_->IsDrawing())
        return;
    // The pointer's place is the picture pixel shown under it, as a click there would take it,
    // unless the grid snap takes the pointer to a grid point: then that point.
    const CMangaSystem* system = GetSystem();
    if (SnapsToGrid(GetAlign(), system ? &system->GetGrid() : nullptr)) {
        statusText_ = Msg(kMsgPosition) + L" " + Pair(mouse_->currentSnapped.x, mouse_->currentSnapped.y);
    } else {
        const IPOINT at = mouse_->PointerPixel();
        statusText_ = Msg(kMsgPosition) + L" " + Pair(at.x, at.y);
    }
    // Rebuilt on each call that gets this far, because the help depends on keys held down and on
    // view state as well as on the tool.
    helpText_ = BuildHelpText();
}

void CMangaEvent::UpdateLayerPickText()
{
    if (temporaryMode_ != 11)
        return;
    CMangaEngine* engine = GetEngine();
    std::wstring text = Msg(kMsgLayerPick);
    std::vector<int> layers;
    if (engine) {
        const IPOINT at = mouse_->PointerPixel();
        const int x = at.x;
        const int y = at.y;
        // The stricter or looser search is chosen by the fourth argument: true is tried first, and
        // false only when that call fails or finds no layer.
        if (!LayersShowingPixel(*engine, x, y, true, layers) || layers.empty())
            LayersShowingPixel(*engine, x, y, false, layers);
    }
    // Without an engine the list is empty too, so the loop below can use the engine pointer
    // without a test of its own.
    if (layers.empty()) {
        statusText_ = text + L" [ ]";
        return;
    }
    bool first = true;
    for (int index : layers) {
        const CMangaLayer* layer = engine->GetLayer(index);
        // A missing layer is skipped before the star is spent, so the star marks the first layer
        // that is really listed.
        if (!layer)
            continue;
        text += L" [";
        if (first)
            text += L" * ";
        first = false;
        text += layer->GetName() + L"] ";
    }
    statusText_ = text;
}

void CMangaEvent::UpdateRangeText()
{
    const CVector2<double>& a = mouse_->pressSnapped;
    const CVector2<double>& b = mouse_->currentSnapped;
    bool aspect = false;
    bool centre = false;
    BoxOptions(tool_, control_, aspect, centre);
    // With either option on, the two drag points no longer describe the box, so only its size is
    // shown.
    if (aspect || centre) {
        double dx = b.x - a.x;
        double dy = b.y - a.y;
        if (aspect)
            SquareUp(dx, dy);
        // The press point is the middle of the box, so the box spans twice the drag. With both
        // options a drag of (30, -20) becomes (30, -30), then (60, -60), and shows as 60, 60.
        if (centre) {
            dx *= 2.0;
            dy *= 2.0;
        }
        statusText_ = Msg(kMsgSize) + L" " + Pair(std::fabs(dx), std::fabs(dy));
        return;
    }
    statusText_ = RangeText(a.x, a.y, b.x, b.y);
}

void CMangaEvent::UpdateMeasureText()
{
    const CMangaEngine* engine = GetEngine();
    // The engine supplies the dpi and the view the axis constraint; without either the old text
    // remains.
    if (!engine || !view_)
        return;
    const int x0 = static_cast<int>(mouse_->pressSnapped.x);
    const int y0 = static_cast<int>(mouse_->pressSnapped.y);
    int x1 = static_cast<int>(mouse_->currentSnapped.x);
    int y1 = static_cast<int>(mouse_->currentSnapped.y);
    // Applied before the text is made, so that length, angle and range all describe the end point
    // as the constraint leaves it.
    view_->ConstrainToAxis(x0, y0, x1, y1);
    statusText_ = MeasureText(x0, y0, x1, y1, engine->GetDpi());
}

void CMangaEvent::UpdateColorText()
{
    CMangaEngine* engine = GetEngine();
    if (!engine)
        return;
    const IPOINT at = mouse_->PointerPixel();
    const int x = at.x;
    const int y = at.y;
    uint32_t colour = 0;
    // When no colour can be picked the previous text stays, rather than showing the initial 0 as
    // black.
    if (!PickDocumentColour(*engine, x, y, false, false, colour))
        return;
    // The colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000
    // reads 255, 128, 0.
    std::wstring text = Msg(kMsgMerged) + L" ( " + std::to_wstring((colour >> 16) & 0xFF) + L", " +
        std::to_wstring((colour >> 8) & 0xFF) + L", " + std::to_wstring(colour & 0xFF) + L" )   ";
    const CMangaLayer* layer = engine->GetCurrentLayer();
    if (layer) {
        // Tiles are addressed from the layer's own origin: canvas x 120 on a layer offset by 20
        // reads tile column 100.
        const int lx = x - layer->OffsetX();
        const int ly = y - layer->OffsetY();
        // The top byte of a 32-bit pixel is its alpha, printed after the slash. A layer of none of
        // the three depths adds nothing to the merged colour.
        if (layer->Is32bpp()) {
            const uint32_t p = layer->GetTile32().GetPixel(lx, ly);
            text += Msg(kMsgLayer32) + L" ( " + std::to_wstring((p >> 16) & 0xFF) + L", " +
                std::to_wstring((p >> 8) & 0xFF) + L", " + std::to_wstring(p & 0xFF) + L" / " +
                std::to_wstring(p >> 24) + L" )";
        } else if (layer->Is8bpp()) {
            text += Density8Text(layer->GetTile8().GetPixel(lx, ly));
        } else if (layer->Is1bpp()) {
            text += Msg(kMsgLayer1) + (layer->GetTile1().GetPixel(lx, ly) ? L" ( 1 )" : L" ( 0 )");
        }
    }
    statusText_ = text;
}

std::wstring CMangaEvent::Density8Text(int value)
{
    // Integer division rounds the percentage down: 128 gives 50 and 254 gives 99, so within 0 to
    // 255 only the full value reads 100.
    return Msg(kMsgLayer8) + L" ( " + std::to_wstring(value) + L" / " + std::to_wstring(value * 100 / 255) + L"% )";
}

void CMangaEvent::UpdateMoveText()
{
    bool any = false;
    double dx = 0.0;
    double dy = 0.0;
    if (tool_ && tool_->IsSelectKind() && mouse_->selectionDrag) {
        // Rounds to the nearest whole pixel, halves upward (2.5 to 3, -2.5 to -2), since Pair
        // would otherwise just cut the fraction.
        dx = std::floor(mouse_->current.x - mouse_->press.x + 0.5);
        dy = std::floor(mouse_->current.y - mouse_->press.y + 0.5);
        any = true;
    }
    const CMangaEngine* engine = GetEngine();
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    // Tested after the selection drag, so the layer's own move distance wins when both apply.
    if (mouse_->moveLayer && layer) {
        dx = std::floor(layer->MoveX() + 0.5);
        dy = std::floor(layer->MoveY() + 0.5);
        any = true;
    }
    if (!any)
        return;
    statusText_ = Msg(kMsgMoveDistance) + L" " + Pair(dx, dy);
}

std::wstring CMangaEvent::BuildHelpText() const
{
    // The checks run from weakest to strongest: each match replaces the text before it, so moving
    // a block changes which hint wins.
    std::wstring help;
    if (!tool_)
        return help;
    CMangaEngine* engine = GetEngine();
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    const CMangaAlign* align = GetAlign();
    const CMangaSystem* system = GetSystem();
    const CBrushInfo* brush = control_ ? control_->GetBrushInfo() : nullptr;
    const bool rotated = view_ && view_->GetInfo()->GetAngle() != 0.0;
    const bool mirrored = view_ && view_->GetInfo()->IsMirrored();

    if (tool_->IsSelectKind() && !tool_->IsSelectPen())
        help = Msg(56);
    if (layer && layer->IsVector()) {
        // The object tool's hints speak of the active object: what its mode
        // would do to that object's vertices or line.
        const CMangaVector* active = layer->GetVectors().ActiveItem();
        if (tool_->IsObject() && active) {
            // Vertex moving, adding and deleting need a polygon, frame, line or stroke; the pick
            // hint below needs a deformable object, which means a stroke or line only.
            const bool editable = IsPointEditable(*active);
            if (tool_->IsObjectVertex() && editable)
                help = Msg(76);
            if (tool_->IsObjectVertexAdd() && editable)
                help = Msg(77);
            if (tool_->IsObjectVertexDelete() && editable)
                help = Msg(78);
            if (tool_->IsObjectVertexPick() && IsDeformable(*active))
                help = Msg(79);
        }
        if (tool_->IsDivide())
            help = Msg(82);
        if (tool_->IsMove())
            help = Msg(73);
    } else if (layer) {
        if (tool_->IsText())
            help = Msg(64);
        // On a raster layer the divide hint needs frames to divide, while on a vector layer it is
        // shown regardless.
        if (tool_->IsDivide() && layer->GetOverlay().HasFrames())
            help = Msg(82);
        // One chain, so a size drag in progress hides the move, brush and stamp hints.
        if (mouse_->sizeDrag)
            help = Msg(58);
        else if (tool_->IsMove())
            help = Msg(mouse_->moveLayer || mouse_->moveFloating ? 60 : 59);
        else if (tool_->IsBrush())
            help = Msg(61);
        else if (tool_->IsStamp() && control_ && control_->stampMode == 0)
            help = Msg(62);
    }
    const bool space = IsKeyDown(plat::kVkSpace);
    const bool ctrl = IsKeyDown(plat::kVkControl);
    const bool alt = IsKeyDown(plat::kVkMenu);
    if (space && ctrl) {
        // Alt selects the first sentence, and the drag zoom direction appends a second one when
        // the system object exists.
        help = Msg(alt ? 84 : 83);
        if (system)
            help += Msg(system->GetDragZoomDir() == 1 ? 86 : 85);
    }
    if (tool_->IsObject() && (rotated || mirrored))
        help = Msg(81);
    if (align) {
        if (align->IsEditMode() && align->snapKind == SnapVanishing)
            help = Msg(66);
        if (align->snapKind == SnapCurve && !align->IsEditMode() && !align->curveClosed)
            help = Msg(69);
        // Once the curve being edited has points, any earlier hint is removed rather than
        // replaced.
        if (align->snapKind == SnapCurve && align->IsEditMode())
            help = align->curve.empty() ? Msg(67) : std::wstring();
        if (align->snapKind == SnapParallel && align->IsEditMode())
            help = Msg(68);
    }
    if (tool_->IsGrad() || tool_->IsRuler())
        help = Msg(75);
    if (tool_->IsBrush() && brush && (brush->Type() == BrushEdge || brush->Type() == BrushEdge + 1))
        help = Msg(brush->alpha == 1.0 && !brush->pressTrans ? 70 : 71);
    if (tool_->IsBucket() && control_ && control_->bucketProtect && engine) {
        // The mask drops the alpha byte, so the hint appears over any black pixel, such as
        // 0xFF000000.
        uint32_t colour = 0;
        if (PickDocumentColour(*engine, static_cast<int>(mouse_->GetX()), static_cast<int>(mouse_->GetY()), false,
                false, colour) &&
            (colour & 0xFFFFFFu) == 0)
            help = Msg(74);
    }
    if (tool_->IsBrush() && brush && brush->Type() == BrushScript && brush->useBase)
        help = Msg(72);
    // A turned view replaces all the tool hints above; only the locked layer and floating checks
    // below outrank it.
    if (rotated)
        help = Msg(57);
    if (layer && layer->Locked() &&
        (tool_->IsBrushKind() || tool_->IsShapeKind() || tool_->IsGrad() || tool_->IsText() || tool_->IsMove() ||
            tool_->IsObject()))
        help = Msg(63);
    // Comes last so that an active floating state leaves the help line empty whatever was chosen
    // before.
    if (FloatingActive())
        help.clear();
    return help;
}

} // namespace reru
