// Key presses and releases of the document window, and the key predicates
// the tools ask.

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventDisplay.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr int kVkEscape = 0x1B;

bool IsLineTool(const CMangaTool* tool) { return tool && (tool->IsGrad() || tool->IsRuler() || tool->IsDivide()); }

} // namespace

bool CMangaEvent::KeyHeld(int key) const
{
    const uint8_t* held = keys_.GetSnapshot(0);
    return held && held[key & 0xFF] != 0;
}

bool CMangaEvent::NoKeys() const { return keys_.NoneDown(); }

bool CMangaEvent::PlainOrShiftOrCtrl() const
{
    const int32_t modifier = tool_ ? tool_->GetModifierOverride() : 0;
    const bool shiftLike = keys_.IsOnly(plat::kVkShift) || modifier == CMangaTool::kOverrideShift;
    const bool ctrlLike = keys_.IsOnly(plat::kVkControl) || modifier == CMangaTool::kOverrideCtrl;
    return keys_.NoneDown() || shiftLike || ctrlLike;
}

bool CMangaEvent::CtrlOnly() const { return keys_.IsOnly(plat::kVkControl); }

// The temporary modes are derived with the key predicates of the tools;
// until they exist the tools always act (mode 0 is left as it is).
void CMangaEvent::UpdateTemporaryMode(IRedrawTarget* /*window*/) {}

void CMangaEvent::ResetKeys(IRedrawTarget* window)
{
    keys_.Clear();
    UpdateTemporaryMode(window);
}

uint32_t CMangaEvent::KeyDown(IRedrawTarget* window, int key)
{
    CMangaEngine* engine = GetEngine();
    if (engine)
        engine->UpdateModifierKeys();
    if (!keys_.KeyDown(key))
        return 0;
    uint32_t mask = 0;
    UpdateTemporaryMode(window);

    // Ctrl shows where a centred script brush will be anchored.
    if (view_ && BrushUsesCentre() && tool_ && tool_->IsBrush() && !FloatingActive()) {
        if (CtrlOnly()) {
            view_->SetBrushCentre(true);
            DrawCrosshair(window);
            crosshairShown_ = 1;
        } else if (crosshairShown_) {
            view_->SetBrushCentre(true);
            Redraw(window);
            crosshairShown_ = 0;
        }
    }

    UpdateTexts();
    UpdateLayerPickText();

    CMangaAlign* align = GetAlign();
    if (key == kVkEscape) {
        clickPoints_.clear();
        releasePoints_.clear();
        if (align && align->IsEditMode()) {
            align->curve = align->curveBackup;
            align->curveClosed = align->curveClosedBackup;
            align->SetEditMode(false);
            mask = RefreshSnap;
        }
        Redraw(window);
    }
    if (KeyHeld(plat::kVkSpace))
        QuickRedraw(window);
    if (brush_->IsDrawing())
        strokeAtKeyDown_ = 1;

    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    if (tool_ && tool_->IsBrushKind() && temporaryMode_ == 10 && layer && !layer->IsVector())
        display_->DrawStrokeLine(window);
    if (IsLineTool(tool_) && mouse_->IsDragging())
        display_->DrawLineBand(window);

    const bool radialEdit = align && align->snapKind == SnapRadial && align->IsEditMode();
    const bool moveDrag = tool_ && tool_->IsMove() && mouse_->IsDragging();
    if (radialEdit || moveDrag || FloatingActive() || anchor_.anchorMove)
        Redraw(window);
    return mask;
}

uint32_t CMangaEvent::KeyUp(IRedrawTarget* window, int key)
{
    CMangaEngine* engine = GetEngine();
    if (engine)
        engine->UpdateModifierKeys();
    const bool centre = BrushUsesCentre();
    if (view_) {
        view_->SetBrushCentre(centre);
        if (centre && crosshairShown_)
            Redraw(window);
    }
    crosshairShown_ = 0;

    if (!keys_.KeyUp(key))
        return 0;
    uint32_t mask = 0;
    keyHintText_.clear();

    // An edge pen keeps its buffer across strokes only while Ctrl is held.
    if (tool_ && tool_->IsEdgeFlag() && !brush_->IsDrawing() && !IsKeyDown(plat::kVkControl)) {
        if (engine)
            engine->ClearDensity();
        tool_->SetEdgeFlag(false);
    }

    uint32_t held = 0;
    if (view_ && keys_.IsTapped(plat::kVkNonConvert, held) && held < kRotationResetTapMs) {
        view_->GetViewEvent()->ResetRotation(window);
        view_->UpdateScrollBars();
        mask |= RefreshNavigator;
    }

    if ((quickRedraw_ && !KeyHeld(plat::kVkSpace)) || temporaryMode_ == 2)
        FinalRedraw(window);

    CMangaAlign* align = GetAlign();
    if (align && align->snapKind == SnapRadial && align->IsEditMode())
        Redraw(window);
    if (align && align->snapKind == SnapCurve && align->ellipseDrag) {
        align->curve.clear();
        align->ellipseDrag = 0;
        Redraw(window);
    }
    const bool moveDrag = tool_ && tool_->IsMove() && mouse_->IsDragging();
    if (moveDrag || FloatingActive() || anchor_.anchorMove)
        Redraw(window);

    UpdateTemporaryMode(window);
    UpdateTexts();
    // Keys released while another window had the focus never reach this
    // one; with nothing held on the keyboard the record starts afresh.
    if (NoKeyHeld()) {
        keys_.Clear();
        UpdateTemporaryMode(window);
    }
    if (view_)
        view_->Present(window);
    if (IsLineTool(tool_) && mouse_->IsDragging())
        display_->DrawLineBand(window);
    return mask;
}

} // namespace reru
