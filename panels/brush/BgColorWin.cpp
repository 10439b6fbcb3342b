/*
 * Keeps a picker, a colour chip and three labels in step with the active document's background
 * colour. Mouse events over the picker reach the form in form coordinates, are shifted to the
 * picker's own and change its colour; the release writes that colour to the document. Render takes
 * the labels from the document but the gradient picture from the picker, so during a drag the
 * labels stay at the last written colour. Prepare has to run before RestoreInitial, which writes
 * back the colour stored there.
 */
#include "panels/brush/BgColorWin.h"

#include <string>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/FormParts.h"

TFormBgColor* FormBgColor = nullptr;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

void Frame(reru::CImage32& image, int inset) {
  const int x0 = inset, y0 = inset;
  const int x1 = image.Width() - 1 - inset, y1 = image.Height() - 1 - inset;
  // An image too small for this inset stays untouched: 2 pixels wide with inset 1 gives x1 = 0,
  // left of x0 = 1.
  if (x1 < x0 || y1 < y0) return;
  image.DrawHLine(x0, x1, y0, kRed, 255);
  image.DrawHLine(x0, x1, y1, kRed, 255);
  image.DrawVLine(x0, y0, y1, kRed, 255);
  image.DrawVLine(x1, y0, y1, kRed, 255);
}

}  // namespace

TFormBgColor::TFormBgColor(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormBgColor = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormBgColor", japanese ? L"背景色の指定" : L"Background Color", 226, 176);

  LabelColor = AddLabel(this, L"LabelColor", 12, 10, japanese ? L"カラー" : L"Color");
  PaintBox = AddPaintBox(this, L"PaintBox", 12, 30, 32, 32, &chipImage);
  PaintBox->SetCursor(crHandPoint);
  PaintBoxGrad = AddPaintBox(this, L"PaintBoxGrad", 72, 8, 145, 128, &pickerImage);
  LabelR = AddLabel(this, L"LabelR", 14, 70, L"R : 255");
  LabelG = AddLabel(this, L"LabelG", 14, 86, L"G : 255");
  LabelB = AddLabel(this, L"LabelB", 14, 102, L"B : 255");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 30, 126, 142, 93, 25);

  // FormCreate
  chipImage.Resize(PaintBox->Width(), PaintBox->Height());
  picker.Reset();
  picker.Resize(PaintBoxGrad->Width(), PaintBoxGrad->Height());
  RouteMouseToForm(PaintBoxGrad, this);
  OnPaint = [this](TObject* s) { FormPaint(s); };
  Redraw();
}

TFormBgColor::~TFormBgColor() {
  // The pictures are members and die before the TForm base does, so the paint boxes must let go of
  // them first.
  PaintBox->SetPicture(nullptr);
  PaintBoxGrad->SetPicture(nullptr);
  if (FormBgColor == this) FormBgColor = nullptr;
}

void TFormBgColor::Prepare(std::uint32_t colour) {
  initialColor = colour;
  picker.SetColor(colour);
  UpdateChip();
  Redraw();
}

void TFormBgColor::RestoreInitial() {
  IBrushWindowHost& host = BrushWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr) return;
  document->BgColor() = initialColor;
  host.RedrawDocument();
}

void TFormBgColor::UpdateChip() {
  // The alpha byte is forced to 255, so 0x00336699 fills the chip as opaque 0xFF336699.
  chipImage.Fill(picker.GetColor() | 0xFF000000u);
  Frame(chipImage, 0);
  Frame(chipImage, 1);
}

void TFormBgColor::Redraw() {
  if (!Render()) return;
  PaintBox->Present();
  PaintBoxGrad->Present();
}

bool TFormBgColor::Render() {
  IBrushWindowHost& host = BrushWindowHost();
  const reru::CMangaEngine* document = host.Document();
  if (document == nullptr) return false;
  const std::uint32_t bg = document->BgColor();
  LabelR->SetCaption(L"R : " + std::to_wstring((bg >> 16) & 0xFF));
  LabelG->SetCaption(L"G : " + std::to_wstring((bg >> 8) & 0xFF));
  LabelB->SetCaption(L"B : " + std::to_wstring(bg & 0xFF));
  picker.Draw(host.System().PanelColor());
  pickerImage.Resize(picker.View().Width(), picker.View().Height());
  pickerImage.Blt(0, 0, picker.View());
  return true;
}

// The paint event only needs the pictures up to date; presenting from inside it would paint again.
void TFormBgColor::FormPaint(TObject*) { Render(); }

void TFormBgColor::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // With the box at (72, 8), a press at form point (100, 50) becomes picker point (28, 42).
  picker.MouseDown(X - PaintBoxGrad->Left(), Y - PaintBoxGrad->Top());
  Redraw();
}

void TFormBgColor::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  picker.MouseMove(X - PaintBoxGrad->Left(), Y - PaintBoxGrad->Top());
  Redraw();
}

void TFormBgColor::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  picker.MouseUp();
  const std::uint32_t colour = picker.GetColor() | 0xFF000000u;
  UpdateChip();
  IBrushWindowHost& host = BrushWindowHost();
  // Written before Redraw, because Render reads the labels back from the document.
  if (reru::CMangaEngine* document = host.Document()) document->BgColor() = colour;
  Redraw();
  host.RedrawDocument();
}
