// The View menu: zoom, the view's rotation and mirror, colour management, the display switches,
// the document's background and the onion-skin mode.

#include "app/MainCommandSupport.h"
#include "app/MenuHooks.h"
#include "app/RefreshMask.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "document/MangaUndo.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"

namespace {

// Rotation steps of the view: back toward smaller angles, or forward.
constexpr int kTurnForward = 0;
// The two values are the direction argument of RotateStep. A left turn passes 0 and a right turn
// passes 1.
constexpr int kTurnBack = 1;

// A document window whose document nothing is drawing into.
TMDIChild* IdleDocumentWindow(const TMainForm& form) {
  // Gives the commands that edit the document one null for two cases: no document window, or a
  // drawing in progress. The null test comes first, so Event() is not called on a missing window.
  TMDIChild* child = DocumentWindow(form);
  return child != nullptr && !child->Event().IsDrawing() ? child : nullptr;
}

reru::CMangaSystem& System() { return *ShellHooks().system; }

}  // namespace

// --- Zoom --------------------------------------------------------------------------------------------

void TMainForm::ZoomCommand(int kind) {
  // Kind 0 steps in, 1 steps out and 2 fits to the window. Another number leaves before
  // UpdateAfterCommand, so nothing is refreshed for a command that did nothing.
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  switch (kind) {
    case 0: child->ZoomStepIn(true); break;
    case 1: child->ZoomStepOut(true); break;
    case 2: child->FitToWindow(); break;
    default: return;
  }
  UpdateAfterCommand();
}

void TMainForm::ActionViewZoomInExecute(TObject*) { ZoomCommand(0); }
void TMainForm::ActionViewZoomOutExecute(TObject*) { ZoomCommand(1); }
void TMainForm::ActionViewFitExecute(TObject*) { ZoomCommand(2); }
void TMainForm::ActionViewConst100Execute(TObject*) { SetZoom(1.0); }
void TMainForm::ActionViewConst12Execute(TObject*) { SetZoom(0.125); }
void TMainForm::ActionViewConst25Execute(TObject*) { SetZoom(0.25); }
// SetZoom takes a factor, with 1.0 for 100 percent. The thirds are passed as quotients, so the 33
// and 66 items give exact thirds as far as a double can, not 0.33 and 0.66.
void TMainForm::ActionViewConst33Execute(TObject*) { SetZoom(1.0 / 3.0); }
void TMainForm::ActionViewConst50Execute(TObject*) { SetZoom(0.5); }
void TMainForm::ActionViewConst66Execute(TObject*) { SetZoom(2.0 / 3.0); }
void TMainForm::ActionViewConst150Execute(TObject*) { SetZoom(1.5); }
void TMainForm::ActionViewConst200Execute(TObject*) { SetZoom(2.0); }
void TMainForm::ActionViewConst300Execute(TObject*) { SetZoom(3.0); }

// --- Rotation and mirror ----------------------------------------------------------------------------

void TMainForm::ViewRotateCommand(int kind) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr || child->RefusedWhileHeld()) return;
  {
    // The inner block bounds the wait cursor's life: it ends before the navigator and the caption
    // are refreshed below.
    reru::CWaitCursorScope wait;
    reru::CMangaViewEvent& view = *child->View().GetViewEvent();
    reru::IRedrawTarget* target = &child->Target();
    // Read anew for each command, so a changed setting counts from the next turn. Only kinds 3 and
    // 4 use it.
    const int step = System().GetViewRotDeg();
    // Mirror and reset go straight to the view's event object, while the turns go through the
    // window's. Kind 1 has no case: like an unknown number it leaves the whole method, so the
    // navigator and caption stay untouched.
    switch (kind) {
      case 0: view.ToggleMirror(target); break;
      case 2: view.ResetRotation(target); break;
      // Left turns to the next higher angle, right to the next lower one.
      case 3: child->Event().RotateStep(target, kTurnForward, step); break;
      case 4: child->Event().RotateStep(target, kTurnBack, step); break;
      default: return;
    }
  }
  ShellHooks().toolWindows->RefreshNavigator();
  child->UpdateCaption();
  UpdateAfterCommand();
}

void TMainForm::ActionViewLeftExecute(TObject*) { ViewRotateCommand(3); }
void TMainForm::ActionViewFlipInitExecute(TObject*) { ViewRotateCommand(2); }
void TMainForm::ActionViewRightExecute(TObject*) { ViewRotateCommand(4); }
void TMainForm::ActionViewFlipExecute(TObject*) { ViewRotateCommand(0); }

// --- Colour management ---------------------------------------------------------------------------------

void TMainForm::ColorManagementRefresh() {
  // The common end of the three colour management commands. The redraw needs an active window, but
  // the tool windows and the palette are refreshed even without one.
  reru::CWaitCursorScope wait;
  if (TMDIChild* child = ActiveChild()) child->ClearAndRedraw();
  UpdateForms(refresh::kColor | refresh::kToolOptions);
  MenuWindows().RedrawPalette();
}

void TMainForm::ActionViewCMSExecute(TObject*) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngineCMS& cms = *child->Document()->GetCMS();
  // Without a monitor profile there is nothing to manage the colours for.
  if (!cms.IsEnabled() && !cms.HasProfile(reru::CMangaEngineCMS::kMonitor)) return;
  // The test above holds back only switching on. Management that is already on can be switched off
  // even when the monitor profile is missing.
  cms.SetEnabled(!cms.IsEnabled());
  ColorManagementRefresh();
}

void TMainForm::ActionViewCMSCMYKExecute(TObject*) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngineCMS& cms = *child->Document()->GetCMS();
  // Leaving the CMYK view is possible at any time; entering it needs management on and the
  // transforms present. With the view off, management on and no transforms this returns; with the
  // view on and management off it goes on and switches the view off.
  if (!cms.IsCmykView() && !(cms.IsEnabled() && cms.HasCmykTransforms())) return;
  cms.SetCmykView(!cms.IsCmykView());
  ColorManagementRefresh();
}

void TMainForm::ActionViewCMSSettingsExecute(TObject*) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngineCMS& cms = *child->Document()->GetCMS();
  // The dialog works on the document's own settings, so a full copy is taken before it opens.
  // Cancel writes the copy back; OK lets it go.
  reru::CMangaEngineCMS kept;
  kept.CopyFrom(cms);
  if (MenuDialogs().ColorManagement(cms)) {
    // The settings are saved with the document, so closing it asks even without other changes.
    child->SetAskOnClose(true);
  } else {
    cms.CopyFrom(kept);
  }
  // Runs after Cancel too, so the picture is drawn again with the settings put back.
  ColorManagementRefresh();
}

// --- Display switches ----------------------------------------------------------------------------------

void TMainForm::ActionViewOpenFitExecute(TObject*) {
  // From the setting rather than the item's check, which is refreshed only as the menu opens.
  System().SetFitZoom(!System().FitZoom());
  // The check is set from the stored setting, read back after the change, so the menu shows what
  // the system holds. No document window is needed for this or the switches below.
  CheckItem(L"ViewOpenFitItem", System().FitZoom());
  UpdateAfterCommand();
}

void TMainForm::ActionViewRulerExecute(TObject*) {
  System().SetRulerShow(!System().RulerShow());
  CheckItem(L"ViewRulerItem", System().RulerShow());
  UpdateAfterCommand();
}

void TMainForm::ActionViewGridExecute(TObject*) {
  // A reference to the system's own grid: flipping the flag in a copy would change nothing.
  reru::TMangaGrid& grid = System().GetGrid();
  grid.GridShow = !grid.GridShow;
  CheckItem(L"ViewGridItem", grid.GridShow);
  UpdateAfterCommand();
}

void TMainForm::ActionViewPixelGridExecute(TObject*) {
  reru::TMangaGrid& grid = System().GetGrid();
  grid.GridZoomEnabled = !grid.GridZoomEnabled;
  CheckItem(L"ViewPixelGridItem", grid.GridZoomEnabled);
  UpdateAfterCommand();
}

void TMainForm::ActionViewBrushSizeExecute(TObject*) {
  System().SetBrushsizeShow(!System().BrushsizeShow());
  UpdateAfterCommand();
}

void TMainForm::ActionViewLayerPreviewExecute(TObject*) {
  System().SetLayerPreview(!System().LayerPreview());
  CheckItem(L"ViewLayerPreviewItem", System().LayerPreview());
  UpdateAfterCommand();
}

// --- Background and onion skin ---------------------------------------------------------------------------

void TMainForm::ToggleTransparentBackground() {
  if (TMDIChild* child = IdleDocumentWindow(*this)) {
    reru::CMangaEngine& document = *child->Document();
    // Pushed before the change, so the step holds the background as it was. Without an undo object
    // the background is still switched, only with no step to go back to.
    if (reru::CMangaUndo* undo = child->Event().GetUndo()) undo->PushBackground(document, "BG Color");
    document.SetCheckerBG(!document.IsTransBG());
    child->ClearAndRedraw();
    MenuWindows().NavigatorResize();
    UpdateForms(refresh::kNaviLayout);
  }
  UpdateAfterCommand();
}

void TMainForm::BackgroundColorCommand() {
  if (TMDIChild* child = IdleDocumentWindow(*this)) {
    reru::CMangaEngine& document = *child->Document();
    // Kept by value. BgColor() gives access to the document's own colour, so a reference would
    // follow the dialog's changes and the old colour would be lost.
    const std::uint32_t kept = document.BgColor();
    if (MenuDialogs().BackgroundColor(document)) {
      // The step keeps the colour before the dialog, which changed it live.
      const std::uint32_t chosen = document.BgColor();
      // With 0xFFFFFF before the dialog and 0xC0C0C0 chosen in it, the document goes back to
      // 0xFFFFFF, the step is pushed with that, and then 0xC0C0C0 is set again. Pushing without
      // this line would record the new colour as the old one.
      document.BgColor() = kept;
      if (reru::CMangaUndo* undo = child->Event().GetUndo()) undo->PushBackground(document, "BG Color");
      document.BgColor() = chosen;
      child->ClearAndRedraw();
      MenuWindows().NavigatorResize();
    }
  }
  UpdateAfterCommand();
}

void TMainForm::ActionViewTransBGExecute(TObject*) { ToggleTransparentBackground(); }
void TMainForm::ActionViewBGColorExecute(TObject*) { BackgroundColorCommand(); }

void TMainForm::ActionViewOnionExecute(TObject*) {
  TMDIChild* child = IdleDocumentWindow(*this);
  if (child == nullptr) return;
  {
    reru::CWaitCursorScope wait;
    reru::CMangaEngine& document = *child->Document();
    // The mode is switched before the layer is set again below, so that the onion images are built
    // for the new mode.
    document.GetAnimation()->SetEnabled(!document.GetAnimation()->IsEnabled());
    // Making the current layer current again builds the onion images around it.
    document.SetCurrentLayer(document.GetLayers().ActiveIndex());
    // Cleared last, so that nothing cached under the former mode is shown when the view scrolls.
    child->View().ClearScrollCache();
  }
  UpdateForms(refresh::kDocument | refresh::kNaviLayout);
}
