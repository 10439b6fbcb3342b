/*
 * Runs the image object's property dialog. LoadObject fills the controls from an object, and
 * StoreProp turns them back into properties. Pointer events go to the form's handlers, which move
 * the opacity bar and repaint the preview; a release also passes through PreviewOnObject, which
 * stores into target and redraws the document. Both preview and alphaBar are members shown by
 * paint boxes, so they must be drawn before Present is called.
 */
#include "objects/ObjectImgWin.h"

#include <algorithm>
#include <cmath>

#include "document/MangaVector.h"
#include "imaging/ControlDrawing.h"
#include "image/DrawMode.h"
#include "objects/DialogNumbers.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormObjectImg* FormObjectImg = nullptr;

namespace {

constexpr std::uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr std::uint32_t kCheckerDark = 0xFFE0E0E0u;
constexpr std::uint32_t kFrameColour = 0xFF000000u;
constexpr std::uint8_t kFrameOpacity = 128;
// Normal blending onto an opaque picture.
constexpr int kDrawNormalOpaque = 6;

void FillCheckerCells(reru::CImage32& image, int cell) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Cell numbers of column and row are added and the parity picks the shade: with cell 6,
      // pixel (0, 0) is light, (6, 0) dark and (6, 6) light again. The cell size must not be 0.
      image.SetPixelUnchecked(x, y, ((x / cell + y / cell) & 1) != 0 ? kCheckerDark : kCheckerLight);
    }
  }
}

}  // namespace

TFormObjectImg::TFormObjectImg(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormObjectImg = this;
  SetUpDialog(this, L"FormObjectImg", L"画像オブジェクトのプロパティ", kClientWidth, kClientHeight);
  PaintBoxPreview = AddPaintBox(this, L"PaintBoxPreview", 4, 4, kPreviewWidth, kPreviewHeight, &preview);
  LabelName = AddLabel(this, L"LabelName", 168, 12, L"名前");
  EditName = AddEdit(this, L"EditName", 256, 8, 180, L"");
  LabelOpacity = AddLabel(this, L"LabelOpacity", 168, 40, L"不透明度");
  PaintBoxAlpha = AddPaintBox(this, L"PaintBoxAlpha", 256, 36, 145, 21, &alphaBar.View());
  LabelAlpha = AddLabel(this, L"LabelAlpha", 406, 40, L"100%");
  LabelReso = AddLabel(this, L"LabelReso", 168, 68, L"解像度");
  ComboBoxDpi = AddCombo(this, L"ComboBoxDpi", 256, 64, 80, {L"75", L"150", L"300", L"600"}, true);
  ComboBoxDpi->SetText(L"150");
  AddLabel(this, L"LabelDpi", 342, 68, L"dpi");
  LabelMul = AddLabel(this, L"LabelMul", 168, 96, L"拡大率");
  EditZoom = AddEdit(this, L"EditZoom", 256, 92, 64, L"100");
  UpDownZoom = AddUpDown(this, L"UpDownZoom", EditZoom, 1, 10000, 100);
  UpDownZoom->Increment = 10;
  AddLabel(this, L"LabelPercent", 342, 96, L"%");
  LabelRepeat = AddLabel(this, L"LabelRepeat", 168, 124, L"繰り返し");
  AddLabel(this, L"LabelRepeatX", 256, 124, L"X");
  EditRepeatX = AddEdit(this, L"EditRepeatX", 268, 120, 48, L"1");
  UpDownRepeatX = AddUpDown(this, L"UpDownRepeatX", EditRepeatX, 1, 1024, 1);
  AddLabel(this, L"LabelRepeatY", 342, 124, L"Y");
  EditRepeatY = AddEdit(this, L"EditRepeatY", 354, 120, 48, L"1");
  UpDownRepeatY = AddUpDown(this, L"UpDownRepeatY", EditRepeatY, 1, 1024, 1);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 256, 344, 152, 75, 25);
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  // The bar is placed at the paint box's position on the form, not at 0, 0, because the form's
  // handlers pass it their X and Y unchanged.
  alphaBar.SetRect(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
  alphaBar.SetRange(0, 255, 255);
  alphaBar.AddValue(0);

  SetBorderIcons(TBorderIcons());
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
  RouteMouseToForm(PaintBoxAlpha, this);
  RouteMouseToForm(PaintBoxPreview, this);
  // With no modal result of its own the button cannot close the dialog; BitBtnOkClick sets mrOk
  // after its checks.
  BitBtnOk->ModalResult = mrNone;
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
  // Activation can happen many times while the dialog exists; the flag lets the captions be
  // translated once.
  OnActivate = [this](TObject*) {
    if (translated_) return;
    translated_ = true;
    ToolWindowHost().TranslateCaptions(*this);
  };
  OnShow = [this](TObject*) { PaintPreview(); };
  OnPaint = [this](TObject*) { PaintPreview(); };
}

TFormObjectImg::~TFormObjectImg() {
  if (FormObjectImg == this) FormObjectImg = nullptr;
  // The paint boxes were given pictures owned by this object's members. Members are destroyed
  // before the TForm base, so the boxes must let go of them first.
  PaintBoxPreview->SetPicture(nullptr);
  PaintBoxAlpha->SetPicture(nullptr);
}

void TFormObjectImg::LoadObject(const reru::CMangaVector& object) {
  const reru::TMangaVectorProp& p = object.GetProp();
  EditName->SetText(p.name);
  alphaBar.SetValue(0, object.GetAlpha());
  ComboBoxDpi->SetText(std::to_wstring(p.dpi));
  // One magnification box stands for both axes and shows the horizontal one: zoomX 1.5 gives 150.
  // A value that is not finite shows 100, and the clamp keeps the conversion to int in range.
  const double percent = std::round(p.zoomX * 100);
  UpDownZoom->SetPosition(std::isfinite(percent) ? static_cast<int>(std::clamp(percent, -1e9, 1e9)) : 100);
  UpDownRepeatX->SetPosition(p.repeatX);
  UpDownRepeatY->SetPosition(p.repeatY);
}

// Tests the boxes from top to bottom, so the focus goes to the uppermost bad one. The resolution
// is left out, since StoreProp accepts a bad text there by keeping the old value.
TControl* TFormObjectImg::BadField() const {
  int value = 0;
  if (!reru::ReadUpDownEdit(*UpDownZoom, *EditZoom, value)) return EditZoom;
  if (!reru::ReadUpDownEdit(*UpDownRepeatX, *EditRepeatX, value)) return EditRepeatX;
  if (!reru::ReadUpDownEdit(*UpDownRepeatY, *EditRepeatY, value)) return EditRepeatY;
  return nullptr;
}

bool TFormObjectImg::StoreProp(reru::TMangaVectorProp& into) {
  int zoom = 0, repeatX = 0, repeatY = 0;
  // All three boxes are read into locals before the first write, so a failure cannot leave the
  // properties half changed.
  if (!reru::ReadUpDownEdit(*UpDownZoom, *EditZoom, zoom) ||
      !reru::ReadUpDownEdit(*UpDownRepeatX, *EditRepeatX, repeatX) ||
      !reru::ReadUpDownEdit(*UpDownRepeatY, *EditRepeatY, repeatY)) {
    return false;
  }
  // Fractions of the bar's value are cut off, and the clamp keeps the result within a byte.
  into.alpha = static_cast<std::uint8_t>(std::clamp(std::trunc(alphaBar.GetValue(0)), 0.0, 255.0));
  // Both axes get the same factor, so an object with different zoomX and zoomY becomes uniform as
  // soon as this runs: 150 writes 1.5 to each.
  into.zoomX = zoom * 0.01;
  into.zoomY = zoom * 0.01;
  into.repeatX = repeatX;
  into.repeatY = repeatY;
  // The document scales the picture by its resolution over this one.
  int dpi = 0;
  if (ParseDialogInt(ComboBoxDpi->Text(), dpi) && dpi > 0) into.dpi = dpi;
  return true;
}

std::wstring TFormObjectImg::OpacityText() const {
  // The cast cuts the fraction off: 128 is 50.2 and shows 50%, 127 is 49.8 and shows 49%.
  return std::to_wstring(static_cast<int>(alphaBar.GetValue(0) / 255 * 100)) + L"%";
}

void TFormObjectImg::PaintPreview() {
  if (ToolWindowHost().Document() == nullptr) return;
  alphaBar.Draw();
  PaintBoxAlpha->Present();
  FillCheckerCells(preview, kCheckerCell);
  // Half the difference centres the picture: one 100 wide in the 150 wide preview starts at 75 -
  // 50 = 25. A larger picture gives a negative offset.
  previewLeft = preview.Width() / 2 - picture.Width() / 2;
  previewTop = preview.Height() / 2 - picture.Height() / 2;
  if (picture.Width() > 0 && picture.Height() > 0) {
    reru::TDrawMode mode;
    mode.mode = kDrawNormalOpaque;
    preview.BltEx(mode, previewLeft, previewTop, picture);
    // The half-transparent frame goes on after the picture, or the picture would cover it.
    reru::DrawRect(preview, previewLeft, previewTop, picture.Width(), picture.Height(), kFrameColour, kFrameOpacity);
  }
  PaintBoxPreview->Present();
  const std::wstring text = OpacityText();
  if (LabelAlpha->Caption() != text) LabelAlpha->SetCaption(text);
}

void TFormObjectImg::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  alphaBar.MouseDown(X, Y);
  PaintPreview();
}

void TFormObjectImg::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  // Plain pointer movement is ignored; only a drag that began on the bar repaints.
  if (!alphaBar.IsDragging()) return;
  alphaBar.MouseMove(X, Y);
  PaintPreview();
}

void TFormObjectImg::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  alphaBar.MouseUp();
  PaintPreview();
  PreviewOnObject();
}

void TFormObjectImg::PreviewOnObject() {
  IToolWindowHost& host = ToolWindowHost();
  if (target == nullptr || host.Document() == nullptr) return;
  // A box being typed into waits until it holds a number.
  if (!StoreProp(target->GetProp())) return;
  host.ClearAndRedraw();
}

void TFormObjectImg::BitBtnOkClick(TObject*) {
  // The first check covers the resolution as well, which BadField does not. Neither step writes to
  // the object; success only sets the modal result.
  if (!NumberBoxesHold({{ComboBoxDpi, LabelReso, TNumberKind::kWhole},
                        {EditZoom, LabelMul, TNumberKind::kClampedWhole},
                        {EditRepeatX, LabelRepeat, TNumberKind::kClampedWhole},
                        {EditRepeatY, LabelRepeat, TNumberKind::kClampedWhole}})) {
    return;
  }
  if (TControl* bad = BadField()) {
    bad->SetFocus();
    if (auto* edit = dynamic_cast<TEdit*>(bad)) edit->SelectAll();
    return;
  }
  SetModalResult(mrOk);
}
