/*
 * Lets the user pick a colour and an opacity for two markings, the area outside the selection and
 * the quick mask. SetState loads the values, mouse events go to both opacity bars, and a click on
 * a swatch opens the colour dialog; each of these ends in Draw, which renders the pictures and
 * then presents them. The paint boxes show pictures that belong to the form.
 */
#include "panels/tools/SelectModeWin.h"

#include <cmath>
#include <string>

#include "foundation/MessageTable.h"
#include "forms/helpers/ColorDialog.h"
#include "panels/brush/FormParts.h"

TFormSelectMode* FormSelectMode = nullptr;

namespace {

void SetLabelValue(TLabel* label, double value) {
  // The fraction is cut off, so 127.9 shows as 127. A value that is not finite shows as 0, because
  // converting it to an integer would be undefined.
  const std::wstring text = std::to_wstring(std::isfinite(value) ? static_cast<long long>(std::trunc(value)) : 0LL);
  // Rendering happens at each paint and mouse move, so a caption that has not changed is not set
  // again.
  if (label->Caption() != text) label->SetCaption(text);
}

}  // namespace

TFormSelectMode::TFormSelectMode(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormSelectMode = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormSelectMode", japanese ? L"選択範囲の表示色" : L"Selected Color Settings", 287, 238);

  LabelEmphasis = AddLabel(this, L"LabelEmphasis", 12, 12, japanese ? L"選択範囲外の強調" : L"Outside the Selection");
  LabelColor = AddLabel(this, L"LabelColor", 16, 32, japanese ? L"色" : L"Color");
  LabelTrans = AddLabel(this, L"LabelTrans", 48, 32, japanese ? L"不透明度" : L"Opacity");
  PaintBox = AddPaintBox(this, L"PaintBox", 16, 50, 17, 17, &swatch);
  PaintBoxAlpha = AddPaintBox(this, L"PaintBoxAlpha", 48, 48, 145, 21, nullptr);
  LabelAlpha = AddLabel(this, L"LabelAlpha", 204, 52, L"255");
  LabelQuickMask = AddLabel(this, L"LabelQuickMask", 12, 96, japanese ? L"クイックマスク" : L"Quick Mask");
  LabelQuickColor = AddLabel(this, L"LabelQuickColor", 16, 116, japanese ? L"色" : L"Color");
  LabelQuickTrans = AddLabel(this, L"LabelQuickTrans", 48, 116, japanese ? L"不透明度" : L"Opacity");
  PaintBox2 = AddPaintBox(this, L"PaintBox2", 16, 134, 17, 17, &swatch2);
  PaintBoxAlpha2 = AddPaintBox(this, L"PaintBoxAlpha2", 48, 132, 145, 21, nullptr);
  LabelAlpha2 = AddLabel(this, L"LabelAlpha2", 204, 136, L"255");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 48, 144, 200, 89, 25);
  PaintBox->SetCursor(crHandPoint);
  PaintBox2->SetCursor(crHandPoint);

  // FormCreate: the swatches at their boxes' size, one thumb at 255 on each bar, drawn.
  swatch.Resize(PaintBox->Width(), PaintBox->Height());
  swatch2.Resize(PaintBox2->Width(), PaintBox2->Height());
  // Each bar gets its box's position as well as its size, because the mouse handlers pass the same
  // X and Y to both bars without shifting them.
  for (auto [bar, box] : {std::pair{&trackBar, PaintBoxAlpha}, std::pair{&trackBar2, PaintBoxAlpha2}}) {
    bar->SetRect(box->Left(), box->Top(), box->Width(), box->Height());
    bar->SetRange(0, 255, 255);
    // This is the value at index 0, the one SetState writes and the opacity getters read.
    bar->AddValue(255);
    box->SetPicture(&bar->View());
    RouteMouseToForm(box, this);
  }
  PaintBox->OnClick = [this](TObject* s) { PaintBoxClick(s); };
  PaintBox2->OnClick = [this](TObject* s) { PaintBox2Click(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  // Painting calls Render and not Draw, since presenting the boxes from inside a paint could ask
  // for yet another one.
  OnPaint = [this](TObject*) { Render(); };
  Draw();
}

TFormSelectMode::~TFormSelectMode() {
  // The swatches and bars are members and are destroyed right after this body, so the boxes must
  // drop their pointers to them here.
  for (TPaintBox* box : {PaintBox, PaintBox2, PaintBoxAlpha, PaintBoxAlpha2}) box->SetPicture(nullptr);
  if (FormSelectMode == this) FormSelectMode = nullptr;
}

void TFormSelectMode::SetState(std::uint32_t emphasis, double emphasisAlpha, std::uint32_t quickMask,
                               double quickMaskAlpha) {
  emphasisColor = emphasis;
  quickMaskColor = quickMask;
  trackBar.SetValue(0, emphasisAlpha);
  trackBar2.SetValue(0, quickMaskAlpha);
  Draw();
}

void TFormSelectMode::Draw() {
  Render();
  for (TPaintBox* box : {PaintBox, PaintBox2, PaintBoxAlpha, PaintBoxAlpha2}) box->Present();
}

void TFormSelectMode::Render() {
  trackBar.Draw();
  trackBar2.Draw();
  // The swatch is filled opaque whatever alpha SetState was given; the stored colour keeps its own
  // alpha.
  swatch.Fill(emphasisColor | 0xFF000000u);
  swatch2.Fill(quickMaskColor | 0xFF000000u);
  SetLabelValue(LabelAlpha, trackBar.GetValue(0));
  SetLabelValue(LabelAlpha2, trackBar2.GetValue(0));
}

void TFormSelectMode::FormActivate(TObject*) {
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormSelectMode::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  trackBar.MouseDown(X, Y);
  trackBar2.MouseDown(X, Y);
  Draw();
}

void TFormSelectMode::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  trackBar.MouseMove(X, Y);
  trackBar2.MouseMove(X, Y);
  Draw();
}

void TFormSelectMode::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  trackBar.MouseUp();
  trackBar2.MouseUp();
  Draw();
}

// Red and blue trade places on the way in and again on the way out: 0xFF112233 enters the dialog
// as 0x00332211 and returns as 0xFF112233.
std::uint32_t TFormSelectMode::ChooseColour(std::uint32_t colour) {
  // The dialog speaks 0x00BBGGRR.
  TColor chosen = static_cast<TColor>(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
  // The outcome is not tested, because chosen starts as the old colour: if the dialog leaves it
  // alone, the old colour comes back, with alpha 0xFF.
  reru::ChooseColorDialog(this, reru::kCcRgbInit | reru::kCcFullOpen, chosen);
  const std::uint32_t c = static_cast<std::uint32_t>(chosen);
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void TFormSelectMode::PaintBoxClick(TObject*) {
  emphasisColor = ChooseColour(emphasisColor);
  Draw();
}

void TFormSelectMode::PaintBox2Click(TObject*) {
  quickMaskColor = ChooseColour(quickMaskColor);
  Draw();
}
