// The Snap menu: the brush and shape snap modes all documents share, and drawing along the
// curve snap.

#include <cmath>
#include <vector>

#include "app/MainCommandSupport.h"
#include "app/RefreshMask.h"
#include "document/MangaAlign.h"
#include "foundation/WaitCursor.h"
#include "input/BrushStrokePath.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"

// A mode out of range is ignored. The snap state is shared by all documents, so a mode can be
// chosen with no window open; the window is needed only for setting or clearing a direction and
// for redrawing.
void TMainForm::BrushSnapCommand(int mode) {
  if (mode < reru::SnapNone || mode > reru::SnapPerspective3D) return;
  reru::CMangaAlign& align = *ShellHooks().align;
  TMDIChild* child = DocumentWindow(*this);
  switch (mode) {
    case reru::SnapNone:
      if (child != nullptr)
        child->ClearSnapDirection();
      else
        align.SetSnapMode(mode);
      break;
    case reru::SnapParallel:
      if (child == nullptr) {
        align.SetSnapMode(mode);
      } else if (align.IsEditMode()) {
        // Chosen again while its direction is being set: that ends.
        align.SetEditMode(false);
        child->Redraw();
      } else {
        const reru::CMangaEventMouse& mouse = *child->Event().GetMouse();
        // The direction starts from the last known mouse position, cut towards zero: 12.7 becomes
        // 12 and -3.9 becomes -3.
        child->SetSnapDirection(static_cast<int>(std::trunc(mouse.current.x)),
                                static_cast<int>(std::trunc(mouse.current.y)));
      }
      break;
    case reru::SnapCurve:
      // The curve keeps its editing state: the curve may be under construction.
      align.SetSnapMode(mode);
      if (child != nullptr) child->Redraw();
      break;
    default:
      // The remaining modes end a direction edit before they switch, so the new mode does not
      // start in the edit state of the old one.
      if (child != nullptr) align.SetEditMode(false);
      align.SetSnapMode(mode);
      if (child != nullptr) child->Redraw();
      break;
  }
  UpdateForms(refresh::kSnap);
}

// The grid mode is kept apart from the brush snap mode, so setting one leaves the other alone.
void TMainForm::ShapeSnapCommand(int mode) {
  if (mode < reru::GridModeNone || mode > reru::GridModeRulerMm) return;
  ShellHooks().align->SetGridMode(mode);
  UpdateForms(refresh::kSnap);
}

void TMainForm::DrawCurveSnap(int taper) {
  TMDIChild* child = DocumentWindow(*this);
  // A curve is not started while a stroke is still being drawn on the same window.
  if (child == nullptr || child->Event().IsDrawing()) return;
  {
    reru::CWaitCursorScope wait;
    // The points are copied, so the stroke does not depend on the shared curve staying unchanged
    // while it is drawn.
    const std::vector<reru::CVector2<double>> points = ShellHooks().align->curve;
    reru::BrushStrokePath(child->Event(), points, taper == 1, true);
  }
  UpdateForms(refresh::kLayerLayout | refresh::kDocument | refresh::kNaviLayout);
}

void TMainForm::ActionSnapOffExecute(TObject*) {
  // Both snaps have to be cleared, as neither command touches the other's mode.
  BrushSnapCommand(reru::SnapNone);
  ShapeSnapCommand(reru::GridModeNone);
}

void TMainForm::ActionSnapDrawExecute(TObject*) {
  DrawCurveSnap(0);
  UpdateAfterCommand();
}

void TMainForm::ActionSnapDrawIriExecute(TObject*) {
  DrawCurveSnap(1);
  UpdateAfterCommand();
}
