/*
 * Builds and runs the dialog that asks for a new canvas size and for the anchor that holds the old
 * picture in place. Once engine is set, PrepareThumbnail renders the document small and records
 * the scale; it has to run again if the document changes. DrawPreview lays that thumbnail down and
 * outlines the new canvas over it, from the pixels in sizeEdit and the anchor. Typing and clicks
 * on the anchor grid change that state and then call Draw, which renews both pictures and presents
 * them.
 */
#include "panels/tools/CanvasSizeWin.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "view/RenderDocument.h"
#include "forms/helpers/NumberBoxes.h"

TFormCanvasSize* FormCanvasSize = nullptr;

namespace {

constexpr int kDefaultDpi = 600;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGrey = 0xFF808080u;

// Clamped while still a double, since casting a value outside int's range is undefined; both
// limits are exact as doubles.
int RoundHalfAway(double pixels) {
  if (!std::isfinite(pixels)) return 0;
  return static_cast<int>(std::clamp(std::round(pixels), -2147483648.0, 2147483647.0));
}

// Adds 0.5 and truncates, as the preview places its outline.
int RoundPreview(double v) {
  // Halves below zero go up here, unlike in RoundHalfAway: -2.5 becomes trunc(-2.0) = -2, not -3.
  // The limit of 1e9 leaves room for Outline to add a position and a size, about 2e9 together,
  // without overflowing an int.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v + 0.5), -1.0e9, 1.0e9));
}

// A one-pixel outline of the rectangle.
void Outline(reru::CImage32& image, int x, int y, int w, int h, std::uint32_t colour, std::uint8_t opacity) {
  // No pixel may be drawn twice, because at partial opacity a doubled corner would stand out. The
  // columns therefore run from y + 1 to y + h - 2, between the two rows. A height of 1 gives a
  // single row, and a height of 2 gives two rows and no columns.
  if (w <= 0 || h <= 0) return;
  image.DrawHLine(x, x + w - 1, y, colour, opacity);
  if (h > 1) image.DrawHLine(x, x + w - 1, y + h - 1, colour, opacity);
  if (h > 2) {
    image.DrawVLine(x, y + 1, y + h - 2, colour, opacity);
    if (w > 1) image.DrawVLine(x + w - 1, y + 1, y + h - 2, colour, opacity);
  }
}

}  // namespace

TFormCanvasSize::TFormCanvasSize(TComponent* Owner) : TForm(Owner, fsNormal, bsSingle) {
  FormCanvasSize = this;
  SetBorderIcons(TBorderIcons());
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormCanvasSize", japanese ? L"キャンバスサイズの変更" : L"Change Canvas Size", 388, 265);

  anchorImage.Resize(60, 60);
  preview.Resize(180, 200);
  PaintBox2 = AddPaintBox(this, L"PaintBox2", 8, 8, 180, 200, &preview);
  PaintBox = AddPaintBox(this, L"PaintBox", 199, 113, 60, 60, &anchorImage);
  PaintBox->SetCursor(crHandPoint);

  LabelWidth = AddLabel(this, L"LabelWidth", 199, 15, japanese ? L"幅" : L"Width");
  LabelHeight = AddLabel(this, L"LabelHeight", 199, 43, japanese ? L"高さ" : L"Height");
  EditWidth = AddEdit(this, L"EditWidth", 240, 12, 72, L"512");
  EditHeight = AddEdit(this, L"EditHeight", 240, 40, 72, L"512");
  ComboBoxX = AddCombo(this, L"ComboBoxX", 316, 12, 64, {L"pixel", L"cm", L"inch", L"%"});
  ComboBoxY = AddCombo(this, L"ComboBoxY", 316, 40, 64, {L"pixel", L"cm", L"inch", L"%"});
  CheckBoxAspect = AddCheckBox(this, L"CheckBoxAspect", 199, 68, 180,
                               japanese ? L"縦横比を固定" : L"Constrain Proportions", false);
  LabelDatums = AddLabel(this, L"LabelDatums", 199, 94, japanese ? L"基準位置" : L"Anchor");
  CheckBoxCrop = AddCheckBox(this, L"CheckBoxCrop", 199, 184, 180,
                             japanese ? L"切り取られた部分を削除" : L"Delete Cropped Area", true);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 199, 291, 212, 89, 25);
  // A size no canvas can have is refused here: the document would keep it within 1 .. 32760 and
  // cut the page to a strip, deleting the rest.
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditWidth, LabelWidth, TNumberKind::kSize}, {EditHeight, LabelHeight, TNumberKind::kSize}},
                       [this] {
                         // Pending text is taken first, so that the sizes tested are the ones the
                         // caller will read after OK.
                         sizeEdit.TakeChangedEdits(Dpi());
                         return ImageSizeHolds(*EditWidth, ResultWidth(), *EditHeight, ResultHeight());
                       });
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  sizeEdit.Attach(EditWidth, ComboBoxX, EditHeight, ComboBoxY);

  for (TEdit* edit : {EditWidth, EditHeight}) edit->SetImeMode(imDisable);
  EditWidth->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditWidthKeyUp(s, k, sh); };
  EditHeight->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditHeightKeyUp(s, k, sh); };
  EditWidth->OnChange = [this](TObject* s) { EditChange(s); };
  EditHeight->OnChange = [this](TObject* s) { EditChange(s); };
  ComboBoxX->OnChange = [this](TObject* s) { ComboBoxXChange(s); };
  ComboBoxY->OnChange = [this](TObject* s) { ComboBoxYChange(s); };
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxMouseDown(s, b, sh, x, y);
  };
  PaintBox2->OnPaint = [this](TObject* s) { FormPaint(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
}

TFormCanvasSize::~TFormCanvasSize() {
  // The boxes point at anchorImage and preview, which are members and so are destroyed before the
  // TForm base. Detaching them here keeps a box from showing a picture that no longer exists.
  PaintBox->SetPicture(nullptr);
  PaintBox2->SetPicture(nullptr);
  if (FormCanvasSize == this) FormCanvasSize = nullptr;
}

int TFormCanvasSize::Dpi() const {
  const int dpi = engine != nullptr ? engine->GetDpi() : 0;
  return dpi > 0 ? dpi : kDefaultDpi;
}

int TFormCanvasSize::ResultWidth() const { return RoundHalfAway(sizeEdit.Width()); }
int TFormCanvasSize::ResultHeight() const { return RoundHalfAway(sizeEdit.Height()); }

void TFormCanvasSize::PrepareThumbnail() {
  scaleX = scaleY = 1.0;
  // Without a document area the thumbnail is one pixel of the preview's own background grey, so
  // nothing shows, and the scales stay at 1.
  if (engine == nullptr || engine->GetWidth() <= 0 || engine->GetHeight() <= 0) {
    thumbnail.Resize(1, 1);
    thumbnail.Fill(kGrey);
    return;
  }
  const double docW = engine->GetWidth();
  const double docH = engine->GetHeight();
  // The tighter axis decides. A 1000 x 2000 document in the 180 x 200 preview gives min(0.18, 0.1)
  // = 0.1 and a 100 x 200 thumbnail.
  const double fit = std::min(preview.Width() / docW, preview.Height() / docH);
  const int w = std::max(1, static_cast<int>(docW * fit));
  const int h = std::max(1, static_cast<int>(docH * fit));
  thumbnail.Resize(w, h);
  // Taken from the whole-pixel thumbnail rather than from fit, so the outline matches the picture
  // as drawn. A 10000 x 10 document would be 0.18 pixels high; it is raised to 1, which makes
  // scaleY 0.1 while fit is 0.018.
  scaleX = thumbnail.Width() / docW;
  scaleY = thumbnail.Height() / docH;
  reru::RenderDocument(*engine, thumbnail);
}

// An odd remainder leaves its extra pixel on the right: 180 - 133 = 47 gives 23 on the left and 24
// on the right.
int TFormCanvasSize::ThumbLeft() const { return (preview.Width() - thumbnail.Width()) / 2; }
int TFormCanvasSize::ThumbTop() const { return (preview.Height() - thumbnail.Height()) / 2; }

// The picture is a grid of 3 x 3 cells, 20 pixels each. Anchor 5 is column 5 % 3 = 2 and row 5 / 3
// = 1, so its square starts at (40, 20).
void TFormCanvasSize::DrawAnchor() {
  anchorImage.Fill(kWhite);
  const int c = anchorImage.Width() / 3;
  const int a = std::clamp(anchor, 0, 8);
  Outline(anchorImage, c * (a % 3), c * (a / 3), c, c, kRed, 128);
}

void TFormCanvasSize::DrawPreview() {
  preview.Fill(kGrey);
  const int left = ThumbLeft();
  const int top = ThumbTop();
  preview.Blt(left, top, thumbnail);
  if (engine == nullptr) return;
  const int newW = ResultWidth();
  const int newH = ResultHeight();
  int ox = 0, oy = 0;
  // The offset is in document pixels, so it is scaled before the thumbnail's corner is added. With
  // left 40 and scaleX 0.1, an ox of 100 puts the outline at x = 40 + 10 = 50.
  engine->AnchorOffset(newW, newH, std::clamp(anchor, 0, 8), ox, oy);
  const int x = left + RoundPreview(ox * scaleX);
  const int y = top + RoundPreview(oy * scaleY);
  const int w = RoundPreview(newW * scaleX);
  const int h = RoundPreview(newH * scaleY);
  Outline(preview, x, y, w, h, kRed, 128);
  if (w > 2 && h > 2) Outline(preview, x + 1, y + 1, w - 2, h - 2, kWhite, 128);
}

void TFormCanvasSize::Draw() {
  DrawAnchor();
  DrawPreview();
  PaintBox->Present();
  PaintBox2->Present();
}

// Runs while the form or the preview box is being painted, so unlike Draw it only renews the
// pictures and does not call Present.
void TFormCanvasSize::FormPaint(TObject*) {
  DrawAnchor();
  DrawPreview();
}

void TFormCanvasSize::FormShow(TObject*) { EditWidth->SetFocus(); }

void TFormCanvasSize::FormActivate(TObject*) {
  EditWidth->SetFocus();
  EditWidth->SelectAll();
}

void TFormCanvasSize::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  const int c = PaintBox->Width() / 3;
  // Where the width is no multiple of 3, the strip past the third cell would count as a fourth
  // column, so it is refused. In a 60-pixel box a click at (45, 25) gives 2 + 1 * 3 = 5.
  if (c <= 0 || X < 0 || Y < 0 || X >= 3 * c || Y >= 3 * c) return;
  anchor = X / c + (Y / c) * 3;
  Draw();
}

// The document's proportions are used, whatever the fields held before. For a 1000 x 2000
// document, a typed height of 1000 sets the width to 500.
void TFormCanvasSize::ApplyAspect(int typedAxis) {
  if (!CheckBoxAspect->Checked() || engine == nullptr) return;
  const double refW = engine->GetWidth();
  const double refH = engine->GetHeight();
  if (refW <= 0 || refH <= 0) return;
  if (typedAxis == CUnitSizeEdit::kWidth)
    sizeEdit.SetPixelsY(sizeEdit.Width() * (refH / refW), Dpi());
  else
    sizeEdit.SetPixelsX(sizeEdit.Height() * (refW / refH), Dpi());
}

// The order matters: the typed text enters sizeEdit, the other axis follows from it, and Draw then
// shows both.
void TFormCanvasSize::EditWidthKeyUp(TObject*, std::uint16_t&, TShiftState) {
  sizeEdit.EditXChanged(Dpi());
  ApplyAspect(CUnitSizeEdit::kWidth);
  Draw();
}

void TFormCanvasSize::EditHeightKeyUp(TObject*, std::uint16_t&, TShiftState) {
  sizeEdit.EditYChanged(Dpi());
  ApplyAspect(CUnitSizeEdit::kHeight);
  Draw();
}

// Redraws from the size sizeEdit holds at this moment; typed text enters it at the key release,
// which draws again.
void TFormCanvasSize::EditChange(TObject*) { Draw(); }

void TFormCanvasSize::ComboBoxXChange(TObject*) { sizeEdit.UnitXChanged(Dpi()); }
void TFormCanvasSize::ComboBoxYChange(TObject*) { sizeEdit.UnitYChanged(Dpi()); }
