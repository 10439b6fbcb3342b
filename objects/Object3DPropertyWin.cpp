/*
 * Runs the modal dialog that edits one object's name, position and colour, and the editor method
 * that opens it. EditObjectProperty passes the object to LoadObject, shows the dialog, then writes
 * name and position on OK or restores colour and position on Cancel. Colour takes its own path:
 * the mouse handlers feed the picker, ApplyColor copies the picked colour into the object at once,
 * and PaintColor redraws swatch, labels and gradient. The enabled state of LabelColor is the
 * shared sign that the colour may be edited.
 */
#include "objects/Object3DPropertyWin.h"

#include <cmath>

#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "objects/Object3DNumbers.h"
#include "objects/Object3DWin.h"
#include "objects/scene3d/Object3D.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormObject3DProperty* FormObject3DProperty = nullptr;

namespace {

// PaintColor also serves as the OnPaint handler, so a caption that is already right is left alone
// instead of being set again with each paint.
void SetLabel(TLabel* label, const std::wstring& text) {
  if (label->Caption() != text) label->SetCaption(text);
}

// The far edges lie at x + w - 1 and y + h - 1, so a 32 by 32 frame at 0, 0 has its lines at 0 and
// 31 and stays inside the rectangle.
void Outline(reru::CImage32& image, int x, int y, int w, int h, std::uint32_t colour) {
  image.DrawHLine(x, x + w - 1, y, colour, 255);
  image.DrawHLine(x, x + w - 1, y + h - 1, colour, 255);
  image.DrawVLine(x, y, y + h - 1, colour, 255);
  image.DrawVLine(x + w - 1, y, y + h - 1, colour, 255);
}

}  // namespace

TFormObject3DProperty::TFormObject3DProperty(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormObject3DProperty = this;
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormObject3DProperty", ja ? L"オブジェクトのプロパティ" : L"Object Property", 245, 242);
  LabelName = AddLabel(this, L"LabelName", 12, 12, ja ? L"名前" : L"Name");
  EditName = AddEdit(this, L"EditName", 64, 8, 153, L"");
  // An empty name cannot be accepted: each key release turns OK on or off by whether the box holds
  // text.
  EditName->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { EditNameKeyUp(); };
  LabelPos = AddLabel(this, L"LabelPos", 12, 44, ja ? L"位置/XYZ" : L"Pos/XYZ");
  // The three boxes start right of "位置/XYZ".
  EditBoxX = AddEdit(this, L"EditBoxX", 68, 40, 46, L"100");
  EditBoxY = AddEdit(this, L"EditBoxY", 118, 40, 46, L"100");
  EditBoxZ = AddEdit(this, L"EditBoxZ", 168, 40, 48, L"100");
  AddLabel(this, L"LabelCmBox", 220, 44, L"cm");
  LabelColor = AddLabel(this, L"LabelColor", 12, 76, ja ? L"カラー" : L"Color");
  PaintBox = AddPaintBox(this, L"PaintBox", 12, 96, 32, 32, &swatch_);
  LabelR = AddLabel(this, L"LabelR", 14, 136, L"R : 255");
  LabelG = AddLabel(this, L"LabelG", 14, 152, L"G : 255");
  LabelB = AddLabel(this, L"LabelB", 14, 168, L"B : 255");
  picker.Reset();
  picker.Resize(152, 128);
  PaintBoxGrad = AddPaintBox(this, L"PaintBoxGrad", 64, 76, 152, 128, &picker.View());
  RouteMouseToForm(PaintBoxGrad, this);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 64, 148, 210, 75, 25);
  // The position boxes of an object that cannot move are disabled, shown and not read.
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditBoxX, LabelPos, TNumberKind::kDecimal},
                                   {EditBoxY, LabelPos, TNumberKind::kDecimal},
                                   {EditBoxZ, LabelPos, TNumberKind::kDecimal}});
  // Captions are translated at the first activation and not again, while the name box takes the
  // focus, fully selected, at each one.
  OnActivate = [this](TObject*) {
    if (!translated_) {
      translated_ = true;
      ToolWindowHost().TranslateCaptions(*this);
    }
    EditName->SetFocus();
    EditName->SelectAll();
  };
  OnPaint = [this](TObject*) { PaintColor(); };
}

// The global is cleared just when it still points here, so destroying an older dialog does not
// lose a newer one.
TFormObject3DProperty::~TFormObject3DProperty() {
  if (FormObject3DProperty == this) FormObject3DProperty = nullptr;
}

// Points the dialog at an object and fills its controls. Null is remembered too, and ApplyColor
// then has nothing to write to, but the controls keep what they showed before.
void TFormObject3DProperty::LoadObject(reru::CObject3D* object) {
  object_ = object;
  if (object == nullptr) return;
  EditName->SetText(object->GetName());
  const bool camera = object->GetKind() == reru::CObject3D::kCamera;
  // A camera has no colour to edit. PaintColor, ApplyColor and FormMouseDown read this state back,
  // so it must be set before the PaintColor call below.
  LabelColor->SetEnabled(!camera);
  color_ = object->GetColor();
  picker.SetColor(color_);
  EditBoxX->SetText(reru::NumberWithDecimals(object->position.x, 1));
  EditBoxY->SetText(reru::NumberWithDecimals(object->position.y, 1));
  EditBoxZ->SetText(reru::NumberWithDecimals(object->position.z, 1));
  const bool movable = object->IsMovable();
  for (TEdit* e : {EditBoxX, EditBoxY, EditBoxZ}) e->SetEnabled(movable);
  PaintColor();
}

void TFormObject3DProperty::PaintColor() {
  if (LabelColor->Enabled()) {
    swatch_.Fill(color_);
    Outline(swatch_, 0, 0, swatch_.Width(), swatch_.Height(), 0xFFFF0000u);
    // A second frame one pixel further in, 30 by 30 for the 32 pixel swatch, makes the border two
    // pixels thick.
    Outline(swatch_, 1, 1, swatch_.Width() - 2, swatch_.Height() - 2, 0xFFFF0000u);
    // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF40FF40 shows R
    // 64, G 255, B 64.
    SetLabel(LabelR, L"R : " + std::to_wstring((color_ >> 16) & 0xFF));
    SetLabel(LabelG, L"G : " + std::to_wstring((color_ >> 8) & 0xFF));
    SetLabel(LabelB, L"B : " + std::to_wstring(color_ & 0xFF));
    for (TLabel* l : {LabelR, LabelG, LabelB}) l->SetEnabled(true);
    picker.Draw(ToolWindowHost().System().PanelColor());
  } else {
    swatch_.FillChecker(0xFFFFFFFFu, 0xFFE0E0E0u, 12);
    picker.View().FillChecker(0xFFFFFFFFu, 0xFFE0E0E0u, 12);
    SetLabel(LabelR, L"R : ---");
    SetLabel(LabelG, L"G : ---");
    SetLabel(LabelB, L"B : ---");
    for (TLabel* l : {LabelR, LabelG, LabelB}) l->SetEnabled(false);
  }
  PaintBox->Present();
  PaintBoxGrad->Present();
}

void TFormObject3DProperty::ApplyColor() {
  if (!LabelColor->Enabled()) return;
  // The alpha byte is forced to 255, so the stored colour is opaque whatever the picker returns
  // there.
  color_ = picker.GetColor() | 0xFF000000u;
  if (object_ != nullptr) object_->SetColor(color_);
  PaintColor();
}

void TFormObject3DProperty::EditNameKeyUp() { BitBtnOk->SetEnabled(!EditName->Text().empty()); }

void TFormObject3DProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (!LabelColor->Enabled()) return;
  // The mouse is routed to the form, so X and Y are form coordinates and the picker needs them
  // relative to its own box: with the box at left 64, X = 100 becomes 36.
  picker.MouseDown(X - PaintBoxGrad->Left(), Y - PaintBoxGrad->Top());
  pressed_ = true;
  ApplyColor();
}

void TFormObject3DProperty::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!pressed_) return;
  picker.MouseMove(X - PaintBoxGrad->Left(), Y - PaintBoxGrad->Top());
  // pressed_ tells that the button went down in this dialog; the picker itself knows whether that
  // press started a drag in it.
  if (picker.IsDragging()) ApplyColor();
}

void TFormObject3DProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!pressed_) return;
  picker.MouseUp();
  pressed_ = false;
  ApplyColor();
  // The object's colour follows the drag, but this full redraw of the editor is asked for once, at
  // the release.
  if (FormObject3D != nullptr) FormObject3D->Redraw();
}

// --- The editor's side -----------------------------------------------------------------------------

void TFormObject3D::EditObjectProperty(int index) {
  reru::CObject3D* object = objects.Get(index);
  if (object == nullptr || FormObject3DProperty == nullptr) return;
  TFormObject3DProperty& dialog = *FormObject3DProperty;
  // Colour and position are copied before the dialog opens, because picking writes the colour
  // straight into the object.
  const std::uint32_t colour = object->GetColor();
  const reru::TVector3 position = object->position;
  dialog.LoadObject(object);
  // The key handler may have left OK disabled over an empty name the last time, and filling the
  // box from code is no key release.
  dialog.BitBtnOk->SetEnabled(true);
  dialog.BitBtnCancel->SetEnabled(true);
  if (dialog.ShowModal() == mrOk) {
    object->SetName(dialog.EditName->Text());
    // The accepted colour is also the one the next added box, plane, roof or stairway gets.
    defaultColor = dialog.Color();
    // The position is replaced as a whole or not at all: if one box fails to read, the old
    // position stays, while the new name still stands.
    double x, y, z;
    // Boxes of an object that cannot move are shown, not read.
    if (object->IsMovable() && reru::ReadReal(dialog.EditBoxX->Text(), x) && reru::ReadReal(dialog.EditBoxY->Text(), y) &&
        reru::ReadReal(dialog.EditBoxZ->Text(), z) && std::isfinite(x) && std::isfinite(y) && std::isfinite(z))
      object->position = {x, y, z};
  } else {
    // The name needs no restoring, as it is written on OK alone.
    object->SetColor(colour);
    object->position = position;
  }
  listView.Draw(this);
  Redraw();
}
