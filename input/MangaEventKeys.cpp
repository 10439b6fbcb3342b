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

} // namespace

// The code is cut to its low byte before indexing, so 0x120 would read entry 0x20. Without a
// snapshot, every key counts as not held.
bool CMangaEvent::KeyHeld(int key) const
{
    const uint8_t* held = keyState_->GetSnapshot(0);
    return held && held[key & 0xFF] != 0;
}

CKeyState CMangaEvent::Keys() const { return CKeyState(keyState_, tool_); }

bool CMangaEvent::NoKeys() const { return Keys().NoKey(); }

bool CMangaEvent::PlainOrShiftOrCtrl() const { return Keys().NoKeyOrModifier(); }

bool CMangaEvent::CtrlOnly() const { return Keys().Only(plat::kVkControl); }

// Ctrl is asked first, so a state that passes both tests gives 2, not 1; 0 means neither.
int32_t CMangaEvent::CombineMode() const
{
    const CKeyState keys = Keys();
    if (keys.CtrlLike())
        return 2;
    return keys.ShiftLike() ? 1 : 0;
}

// Works out the one temporary mode the held keys call for and switches to it. The first match in
// the chain wins, so Space+Ctrl+Alt is tested before Space+Ctrl; the Alt and Shift tests further
// down can still override that result.
void CMangaEvent::UpdateTemporaryMode(IRedrawTarget* window)
{
    const CKeyState keys = Keys();
    int32_t mode = TemporaryNone;
    if (keys.SpaceCtrlAlt())
        mode = TemporaryZoomOut;
    else if (keys.SpaceCtrl())
        mode = TemporaryZoomIn;
    else if (keys.OnlyA())
        mode = TemporaryLayerPick;
    else if (keys.AltCtrl())
        mode = TemporaryBrushSize;
    else if (keys.RotateKeys())
        mode = TemporaryRotate;
    else if (keys.OnlySpace())
        mode = TemporaryScroll;

    // A zoom drag starts from where the pointer is now.
    if ((mode == TemporaryZoomIn || mode == TemporaryZoomOut) && view_) {
        // This runs before the check for an unchanged mode, so each call while the zoom keys are
        // held moves the press point to the pointer again.
        const NPOINT at = view_->CanvasToScreen(mouse_->GetX(), mouse_->GetY());
        mouse_->pressScreen = IPOINT(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // With a stamp tool the colour pick test is never reached, even when the stamp's own Alt test
    // fails.
    if (tool_ && tool_->IsStamp()) {
        if (keys.OnlyAltStamp())
            mode = TemporaryStampSource;
    } else if (keys.OnlyAltPick()) {
        mode = TemporaryColourPick;
    }
    // Shift draws a straight line only where the pointer can draw.
    if (view_ && view_->IsCursorInside() && keys.OnlyShift())
        mode = TemporaryStraightLine;
    // An unchanged mode stops here, so further keys during a pan or turn leave the flags and the
    // stored press point as they were.
    if (mode == temporaryMode_)
        return;

    // The old mode is left before the new one is entered: going from scroll to rotate clears the
    // hand flag first, so the two are not both left set.
    if (temporaryMode_ == TemporaryScroll || temporaryMode_ == TemporaryRotate) {
        // A drag by the hand ends here; like its other ends, without the wait cursor.
        if (mouse_->IsDragging() && view_)
            view_->Redraw(window);
        if (temporaryMode_ == TemporaryScroll)
            mouse_->temporaryHand = 0;
        else
            mouse_->temporaryRotate = 0;
    }
    if (mode == TemporaryScroll || mode == TemporaryRotate) {
        if (mode == TemporaryScroll)
            mouse_->temporaryHand = 1;
        else
            mouse_->temporaryRotate = 1;
        if (view_) {
            // The pan or turn is measured in screen pixels, while the mouse keeps its position on
            // the canvas, hence the conversion.
            const NPOINT at = view_->CanvasToScreen(mouse_->GetX(), mouse_->GetY());
            temporaryPress_ = IPOINT(static_cast<int>(at.x), static_cast<int>(at.y));
        }
    }
    temporaryMode_ = mode;
}

void CMangaEvent::ResetKeys(IRedrawTarget* window)
{
    keys_.Clear();
    UpdateTemporaryMode(window);
}

// Rebuilds the key record from the keys that are really down, since it may no longer match the
// keyboard once a command has run.
void CMangaEvent::AfterCommand(IRedrawTarget* window)
{
    keys_.Clear();
    // Mouse buttons (codes 1 to 6 but 3) are no keys of the table.
    for (int key = 0; key < CKeySequence::kKeys; ++key) {
        // Codes 1, 2, 4, 5 and 6 are skipped; 3 goes on to the test like an ordinary key.
        if ((key >= 1 && key <= 6 && key != 3) || !IsKeyDown(key))
            continue;
        keys_.KeyDown(key);
    }
    UpdateTemporaryMode(window);
}

// Returns the refresh mask for the caller, which is non-zero only when Escape ends a guide edit. A
// press the key record turns down changes no mode and draws nothing.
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
            // Another key has joined Ctrl, so the redraw wipes the crosshair drawn earlier.
            view_->SetBrushCentre(true);
            Redraw(window);
            crosshairShown_ = 0;
        }
    }

    UpdateTexts();
    UpdateLayerPickText();

    CMangaAlign* align = GetAlign();
    if (key == kVkEscape) {
        ClearClickPoints();
        if (align && align->IsEditMode()) {
            // The points and the closed flag come back as a pair, or an open curve could return
            // marked as closed.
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
    if (tool_ && tool_->IsBrushKind() && temporaryMode_ == TemporaryStraightLine && layer && !layer->IsVector())
        display_->DrawStrokeLine(window);
    if (tool_ && tool_->IsTwoPointTool() && mouse_->IsDragging())
        display_->DrawLineBand(window);

    const bool radialEdit = align && align->snapKind == SnapRadial && align->IsEditMode();
    const bool moveDrag = tool_ && tool_->IsMove() && mouse_->IsDragging();
    if (radialEdit || moveDrag || FloatingActive() || anchor_.anchorMove)
        Redraw(window);
    return mask;
}

// The steps that end a pan or turn rely on the mode from before the release, so the mode is
// updated only after them.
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
    // The release must already be in the record for this test; a press held for the limit or
    // longer does not reset the rotation.
    if (view_ && keys_.IsTapped(plat::kVkNonConvert, held) && held < kRotationResetTapMs) {
        view_->GetViewEvent()->ResetRotation(window);
        view_->UpdateScrollBars();
        mask |= RefreshNavigator;
    }

    // The end of a pan or turn by a held key: the pointer goes from the hand straight to the
    // tool's cursor.
    if ((quickRedraw_ && !KeyHeld(plat::kVkSpace)) || temporaryMode_ == TemporaryRotate)
        EndPanRedraw(window);

    CMangaAlign* align = GetAlign();
    if (align && align->snapKind == SnapRadial && align->IsEditMode())
        Redraw(window);
    // Any accepted key release drops an unfinished ellipse, not just Ctrl. With the flag cleared,
    // the later button release makes no curve, and edit mode stays on with no points.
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
        // Clearing the record can change the answer, so the mode is worked out a second time.
        UpdateTemporaryMode(window);
    }
    if (view_)
        view_->Present(window);
    // The band is drawn on the window and is not part of the view's image, so it has to follow the
    // present, which would wipe it.
    if (tool_ && tool_->IsTwoPointTool() && mouse_->IsDragging())
        display_->DrawLineBand(window);
    return mask;
}

} // namespace reru
