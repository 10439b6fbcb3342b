/*
 * Lets the user set a rotation by typing or by dragging, with both routes meeting in the angle
 * member, in radians. Typing and the clockwise box compute it from the edit's text, while dragging
 * changes it directly and writes the text. After each change Draw renders the turned layer over a
 * checkerboard and presents it. Prepare has to run before each showing, as it supplies the layer's
 * pixels and resets the angle.
 */
#include "panels/tools/RotWin.h"

#include <cmath>
#include <numbers>

#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "forms/helpers/UnitSizeEdit.h"
#include "image/RotatedBlt.h"
#include "panels/brush/FormParts.h"
#include "forms/helpers/NumberBoxes.h"

TFormRot* FormRot = nullptr;

TFormRot::TFormRot(TComponent* Owner) : TForm(Owner, fsNormal, bsSingle) {
  FormRot = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormRot", japanese ? L"回転角度の指定" : L"Specifying a rotation angle", 314, 382);

  LabelRot = AddLabel(this, L"LabelRot", 8, 15, japanese ? L"角度" : L"Angle");
  EditDeg = AddEdit(this, L"EditDeg", 48, 12, 45, L"0");
  LabelDeg = AddLabel(this, L"LabelDeg", 97, 15, japanese ? L"度" : L"deg");
  CheckBoxClock = AddCheckBox(this, L"CheckBoxClock", 124, 14, 90, japanese ? L"時計回り" : L"Clockwise", true);
  CheckBoxAA = AddCheckBox(this, L"CheckBoxAA", 220, 14, 90, japanese ? L"フィルタリング" : L"Filtering", true);
  previewImage.Resize(300, 300);
  PaintBox = AddPaintBox(this, L"PaintBox", 8, 44, 300, 300, &previewImage);
  PaintBox->SetCursor(crHandPoint);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 72, 160, 352, 81, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditDeg, LabelRot, TNumberKind::kSize}});

  EditDeg->SetImeMode(imDisable);
  EditDeg->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditDegKeyUp(s, k, sh); };
  CheckBoxClock->OnClick = [this](TObject* s) { CheckBoxClockClick(s); };
  CheckBoxAA->OnClick = [this](TObject* s) { CheckBoxAAClick(s); };
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxMouseDown(s, b, sh, x, y);
  };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { dragging_ = false; };
  PaintBox->OnPaint = [this](TObject* s) { PaintBoxPaint(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormRot::~TFormRot() {
  // The paint box was given the address of previewImage, a member that is destroyed before the
  // TForm base, so it has to let go of the picture first.
  PaintBox->SetPicture(nullptr);
  if (FormRot == this) FormRot = nullptr;
}

void TFormRot::Prepare(const reru::CImage32& layerPicture) {
  source.Resize(layerPicture.Width(), layerPicture.Height());
  // A plain copy: transparent pixels stay transparent, so the checkerboard shows through them.
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) source.SetPixel(x, y, layerPicture.GetPixel(x, y));
  // Text and angle are reset together so that they agree. The two check boxes keep their state
  // from the last showing.
  EditDeg->SetText(L"0");
  angle = 0;
  Draw();
}

void TFormRot::Render() {
  // The whole background is redrawn each time, because the layer is blended over it and the
  // previous turn would otherwise show through.
  previewImage.FillChecker(0xFFF0F0F0u, 0xFFE0E0E0u, 32);
  if (source.Width() > 0 && source.Height() > 0) {
    // Filtering is left out at angle 0, where the picture is neither turned nor scaled and can
    // keep its exact pixels.
    reru::BlendRot32(previewImage, source, angle, 1.0, CheckBoxAA->Checked() && angle != 0, nullptr, 0, 0,
                     previewImage.Width(), previewImage.Height(), source.Width() / 2, source.Height() / 2);
  }
}

void TFormRot::Draw() {
  Render();
  PaintBox->Present();
}

// The paint event only needs the picture up to date; presenting from inside it would paint again.
void TFormRot::PaintBoxPaint(TObject*) { Render(); }

void TFormRot::AngleFromEdit() {
  double degrees = 0;
  if (!ParseEditNumber(EditDeg->Text(), degrees)) return;
  // Converts degrees to radians, then applies the direction: 90 gives about 1.571, kept as -1.571
  // with the clockwise box checked, since positive is counter-clockwise.
  angle = degrees * 2 * std::numbers::pi / 360.0;
  if (CheckBoxClock->Checked()) angle = -angle;
}

void TFormRot::EditDegKeyUp(TObject*, std::uint16_t&, TShiftState) {
  AngleFromEdit();
  Draw();
}

// Reads the text again instead of negating the angle, so the sign always follows from the box and
// repeated clicks cannot drift.
void TFormRot::CheckBoxClockClick(TObject*) {
  AngleFromEdit();
  Draw();
}

void TFormRot::CheckBoxAAClick(TObject*) { Draw(); }

void TFormRot::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // Pressing another button ends a drag in progress.
  dragging_ = Button == mbLeft;
  lastX = X;
  lastY = Y;
}

void TFormRot::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  // The flag says that the press began on this paint box, the shift state that the button is still
  // down, so a release that was never reported does not leave the drag running.
  if (dragging_ && Shift.Contains(ssLeft)) {
    const double cx = PaintBox->Width() / 2;
    const double cy = PaintBox->Height() / 2;
    const double a0 = std::atan2(lastY - cy, lastX - cx);
    const double a1 = std::atan2(Y - cy, X - cx);
    // Screen y grows downwards, so atan2 grows clockwise and the difference is subtracted. Moving
    // from right of the centre to straight below it takes the angle from 0 to about -1.571.
    angle -= a1 - a0;
    EditDeg->SetText(reru::RealToWStrPrec(-angle * 180.0 / std::numbers::pi, 1));
    Draw();
  }
  // Updated on every move, so each step adds only the turn since the previous position.
  lastX = X;
  lastY = Y;
}

void TFormRot::FormActivate(TObject*) {
  EditDeg->SetFocus();
  // With the text selected, the first digit typed replaces the old angle.
  EditDeg->SelectAll();
}
