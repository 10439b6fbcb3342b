// The two bottom panels of the document window that steer a free or mesh transform.

#include <algorithm>
#include <cmath>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "foundation/SystemServices.h"
#include "platform/MessageBox.h"
#include "input/MangaEvent.h"
#include "input/WaitCursor.h"
#include "view/MangaView.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kStep = 15.0 * kPi / 180.0;
constexpr double kOneDegree = kPi / 180.0;
// Layer panel, object panel and navigator thumbnail.
constexpr std::uint32_t kCancelRefresh = 0x23;
// The main window's "Apply Transform?".
constexpr int kMsgApplyTransform = 28;

IFloatingTransform& Floating() { return *ShellHooks().floating; }

}  // namespace

void TMDIChild::ShowTransformPanel(bool mesh) {
  TShellHooks& hooks = ShellHooks();
  const CMainConfig* config = MainForm != nullptr ? &MainForm->FConfig : nullptr;
  // A 1-bit layer is transformed without smoothing, whatever the filter says.
  const reru::CMangaEngine* engine = View().GetEngine();
  const reru::CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
  const bool oneBit = layer != nullptr && layer->Is1bpp();
  if (mesh) {
    PanelTransform->Hide();
    ComboBoxMeshX->SetEnabled(true);
    ComboBoxMeshY->SetEnabled(true);
    // The boxes count cells from 1, the transform points from 2.
    int pointsX = 0, pointsY = 0;
    hooks.floating->MeshPoints(View(), pointsX, pointsY);
    ComboBoxMeshX->SetItemIndex(std::clamp(pointsX - 2, 0, ComboBoxMeshX->Count() - 1));
    ComboBoxMeshY->SetItemIndex(std::clamp(pointsY - 2, 0, ComboBoxMeshY->Count() - 1));
    ComboBoxFilter2->SetEnabled(!oneBit);
    if (config != nullptr) ComboBoxFilter2->SetItemIndex(config->MeshFilter);
    // A fresh mesh already differs from the identity, so the button waits for the first pull.
    BitBtnOk2->SetEnabled(false);
    PanelMesh->Show();
    PanelMesh->BringToFront();
  } else {
    PanelMesh->Hide();
    ComboBoxFilter->SetEnabled(!oneBit);
    if (config != nullptr) {
      ComboBoxFilter->SetItemIndex(config->TransformFilter);
      ComboBoxAnchor->SetItemIndex(config->TransformCenter ? 0 : 1);
    }
    BitBtnOk->SetEnabled(hooks.floating->IsModified(View()));
    PanelTransform->Show();
    PanelTransform->BringToFront();
  }
  // The preview samples as the apply will, from the first picture on.
  const int filter = (mesh ? ComboBoxFilter2 : ComboBoxFilter)->ItemIndex();
  if (filter >= 0) hooks.floating->SetInterpolation(View(), filter);
  AlignControls();
}

void TMDIChild::EnableApplyButtons() {
  const bool changed = Floating().IsModified(View());
  if (PanelTransform->Visible()) BitBtnOk->SetEnabled(changed);
  if (PanelMesh->Visible()) {
    BitBtnOk2->SetEnabled(changed);
    // The grid is fixed once the mesh has been pulled.
    ComboBoxMeshX->SetEnabled(false);
    ComboBoxMeshY->SetEnabled(false);
  }
}

bool TMDIChild::ResolvePendingTransform() {
  IFloatingTransform& floating = Floating();
  if (Document() == nullptr || !floating.IsActive(View())) return true;
  if (!floating.IsModified(View())) {
    CancelTransform();
    return true;
  }
  // Asked for a window behind the active one (closing the program with transforms pending in
  // several documents), the question would be about a transform the user cannot see: the window
  // comes to the front first, and the question names its document as the question to save does.
  if (MainForm != nullptr && MainForm->ActiveChild() != this) {
    if (WindowState() == wsMinimized) SetWindowState(wsNormal);
    Show();
    SetFocus();
  }
  std::wstring text = MainForm != nullptr ? MainForm->MessageTextU(kMsgApplyTransform) : std::wstring();
  const std::wstring name = Document()->GetName();
  text += L"\n\n" + (name.empty() ? std::wstring(L"Untitled") : name);
  const int answer = plat::MessageBox(text, Application != nullptr ? Application->Title() : L"",
                                      plat::MsgIcon::Information, plat::MsgButtons::YesNoCancel);
  if (answer == plat::kMsgYes) {
    ApplyTransform();
    // A hidden or locked layer keeps the transform open: what waited for the answer waits on.
    return !floating.IsActive(View());
  }
  if (answer == plat::kMsgNo) {
    CancelTransform();
    return true;
  }
  return false;
}

void TMDIChild::ApplyTransform() {
  int interpolation = 1;
  if (PanelTransform->Visible()) interpolation = ComboBoxFilter->ItemIndex();
  else if (PanelMesh->Visible()) interpolation = ComboBoxFilter2->ItemIndex();
  PanelTransform->Hide();
  PanelMesh->Hide();
  std::uint32_t mask = 0;
  {
    reru::CWaitCursorScope wait;
    const std::uint32_t start = reru::GetTickMs();
    mask = ShellHooks().childEdits->ApplyFloating(Event(), interpolation);
    IDebugLog& log = *ShellHooks().debugLog;
    if (log.Visible()) log.Line(L"Transform: " + std::to_wstring(reru::GetTickMs() - start) + L" ms");
  }
  // A layer that refused the result (hidden or locked) still floats: its bar stays to cancel it.
  if (Floating().IsActive(View())) ShowTransformPanel(Floating().IsMesh(View()));
  Refresh(mask);
  ShellHooks().childPanels->RefreshUndoButtons();
}

void TMDIChild::CancelTransform() {
  PanelTransform->Hide();
  PanelMesh->Hide();
  {
    reru::CWaitCursorScope wait;
    Floating().RestoreAndReset(View());
  }
  FormResize(this);
  Refresh(kCancelRefresh);
}

void TMDIChild::RotateTransformStep(bool clockwise) {
  reru::CMangaView& view = View();
  IFloatingTransform& floating = Floating();
  double step = kStep;
  if (view.GetInfo()->IsMirrored()) step = -step;
  if (!clockwise) step = -step;
  if (floating.IsPerspective(view)) {
    floating.TurnCorners(view, step);
  } else if (floating.IsFreeTransform(view)) {
    double angle = floating.Angle(view) + step;
    if (angle < 0) angle += kTwoPi;
    else if (angle >= kTwoPi) angle -= kTwoPi;
    // A turn that comes back within a degree of straight is straight; one just below a full turn
    // (359.5 degrees) is a deliberate tilt and stays.
    if (std::fabs(angle) < kOneDegree) angle = 0;
    floating.SetAngle(view, angle);
  }
  BitBtnOk->SetEnabled(floating.IsModified(view));
  reru::CWaitCursorScope wait;
  FormResize(this);
}

void TMDIChild::SpeedButtonLeftClick(TObject*) { RotateTransformStep(false); }
void TMDIChild::SpeedButtonRightClick(TObject*) { RotateTransformStep(true); }

void TMDIChild::SpeedButtonFlipClick(TObject*) {
  IFloatingTransform& floating = Floating();
  if (floating.IsFreeTransform(View()) || floating.IsPerspective(View())) floating.ToggleFlip(View());
  BitBtnOk->SetEnabled(floating.IsModified(View()));
  reru::CWaitCursorScope wait;
  FormResize(this);
}

void TMDIChild::CheckBoxPerspClick(TObject*) {
  Floating().SetPerspectiveCorrection(View(), CheckBoxPersp->Checked());
  reru::CWaitCursorScope wait;
  FormResize(this);
}

void TMDIChild::ComboBoxFilterSelect(TObject*) {
  int index = -1;
  if (PanelTransform->Visible()) {
    index = ComboBoxFilter->ItemIndex();
    if (MainForm != nullptr) MainForm->FConfig.TransformFilter = index;
  } else if (PanelMesh->Visible()) {
    index = ComboBoxFilter2->ItemIndex();
    if (MainForm != nullptr) MainForm->FConfig.MeshFilter = index;
  }
  if (index < 0) return;
  Floating().SetInterpolation(View(), index);
  reru::CWaitCursorScope wait;
  FormResize(this);
}

void TMDIChild::ComboBoxMeshXSelect(TObject*) {
  // A 1 x 1 mesh has nothing to pull.
  if (ComboBoxMeshX->ItemIndex() == 0 && ComboBoxMeshY->ItemIndex() == 0) ComboBoxMeshY->SetItemIndex(1);
  Floating().SetMeshPoints(View(), ComboBoxMeshX->ItemIndex() + 2, ComboBoxMeshY->ItemIndex() + 2);
  FormResize(this);
}

void TMDIChild::ComboBoxMeshYSelect(TObject*) {
  if (ComboBoxMeshX->ItemIndex() == 0 && ComboBoxMeshY->ItemIndex() == 0) ComboBoxMeshX->SetItemIndex(1);
  Floating().SetMeshPoints(View(), ComboBoxMeshX->ItemIndex() + 2, ComboBoxMeshY->ItemIndex() + 2);
  FormResize(this);
}

void TMDIChild::CheckBoxLockClick(TObject*) { Floating().SetMoveRotateLock(View(), CheckBoxLock->Checked()); }

void TMDIChild::ComboBoxAnchorSelect(TObject*) {
  const bool centre = ComboBoxAnchor->ItemIndex() != 1;
  Floating().SetFixCentre(View(), centre);
  if (MainForm != nullptr) MainForm->FConfig.TransformCenter = centre;
}

void TMDIChild::BitBtnOkClick(TObject*) { ApplyTransform(); }
void TMDIChild::BitBtnCancelClick(TObject*) { CancelTransform(); }
