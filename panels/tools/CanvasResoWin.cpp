/*
 * Builds and runs the dialog that asks for a new image size and resolution. A caller primes it
 * with PrepareDocument or PrepareLayer, which set the engine, the mode and the fields, and
 * afterwards reads ResultWidth, ResultHeight and Resolution. Behind the two edits and unit lists
 * stands sizeEdit, which holds both axes as pixels; the key, unit and resolution handlers feed it
 * and pass the current resolution each time. With the proportions box checked, a key release in
 * one edit also recomputes the other axis. The engine is kept as a pointer and read again on such
 * key releases, so it must outlive the dialog's use of it.
 */
#include "panels/tools/CanvasResoWin.h"

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "forms/helpers/NumberBoxes.h"

TFormCanvasReso* FormCanvasReso = nullptr;

namespace {

constexpr int kDefaultDpi = 600;
// "Scale Layer Size".
constexpr int kMsgScaleLayer = 8;

// The limits are tested before the cast because converting a double outside int's range is
// undefined. 2.5 gives 3, -2.5 gives -3, and infinity or NaN gives 0.
int RoundHalfAway(double pixels) {
  if (!std::isfinite(pixels)) return 0;
  const double r = std::round(pixels);
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}

}  // namespace

TFormCanvasReso::TFormCanvasReso(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormCanvasReso = this;
  SetBorderIcons(TBorderIcons());
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormCanvasReso", japanese ? L"画像サイズの変更" : L"Change Image Size", 230, 175);

  LabelWidth = AddLabel(this, L"LabelWidth", 12, 15, japanese ? L"幅" : L"Width");
  LabelHeight = AddLabel(this, L"LabelHeight", 12, 43, japanese ? L"高さ" : L"Height");
  // The edits stand right of the longest label ("Resolution").
  EditWidth = AddEdit(this, L"EditWidth", 76, 12, 69, L"512");
  EditHeight = AddEdit(this, L"EditHeight", 76, 40, 69, L"512");
  ComboBoxX = AddCombo(this, L"ComboBoxX", 152, 12, 66, {L"pixel", L"cm", L"inch", L"%"});
  ComboBoxY = AddCombo(this, L"ComboBoxY", 152, 40, 66, {L"pixel", L"cm", L"inch", L"%"});
  CheckBoxAspect = AddCheckBox(this, L"CheckBoxAspect", 76, 68, 148,
                               japanese ? L"縦横比を固定" : L"Constrain Proportions", true);
  LabelReso = AddLabel(this, L"LabelReso", 12, 97, japanese ? L"解像度" : L"Resolution");
  EditDpi = AddEdit(this, L"EditDpi", 76, 94, 69, L"600");
  LabelDpiUnit = AddLabel(this, L"LabelDpiUnit", 152, 97, L"dpi");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 12, 118, 124, 100, 25);
  // A size no image can have (a minus typed before the width) is refused before it reaches the
  // document, which would keep it within 1 .. 32760 and so resample the page to a sliver.
  RefuseNonNumbersAtOk(*BitBtnOk,
                       {{EditWidth, LabelWidth, TNumberKind::kSize},
                        {EditHeight, LabelHeight, TNumberKind::kSize},
                        {EditDpi, LabelReso, TNumberKind::kWhole}},
                       [this] {
                         // Typed text otherwise reaches sizeEdit at a key release, so this has to
                         // come before ResultWidth and ResultHeight are tested; the test would
                         // else judge an older size than the one shown.
                         sizeEdit.TakeChangedEdits(Resolution());
                         return ImageSizeHolds(*EditWidth, ResultWidth(), *EditHeight, ResultHeight());
                       });
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  // FormCreate: the size fields over the two edits and lists, both in pixels.
  sizeEdit.Attach(EditWidth, ComboBoxX, EditHeight, ComboBoxY);

  for (TEdit* edit : {EditWidth, EditHeight, EditDpi}) edit->SetImeMode(imDisable);
  EditWidth->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditWidthKeyUp(s, k, sh); };
  EditHeight->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditHeightKeyUp(s, k, sh); };
  ComboBoxX->OnChange = [this](TObject* s) { ComboBoxXChange(s); };
  ComboBoxY->OnChange = [this](TObject* s) { ComboBoxYChange(s); };
  EditDpi->OnChange = [this](TObject* s) { EditDpiChange(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormCanvasReso::~TFormCanvasReso() {
  if (FormCanvasReso == this) FormCanvasReso = nullptr;
}

void TFormCanvasReso::PrepareDocument(const reru::CMangaEngine& document, const std::wstring& caption, int width,
                                      int height, const std::wstring& dpiText) {
  engine = &document;
  mode = 0;
  if (!caption.empty()) SetCaption(caption);
  // Goes in before sizeEdit.Set, whose Resolution() argument is read back out of this edit. In the
  // other order the size would be set at the resolution left from before.
  EditDpi->SetText(dpiText);
  EditDpi->SetEnabled(true);
  suspendAspect = true;
  sizeEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, width, height, Resolution());
  suspendAspect = false;
}

void TFormCanvasReso::PrepareLayer(const reru::CMangaEngine& document) {
  engine = &document;
  mode = 1;
  const reru::CMangaLayer* layer = document.GetCurrentLayer();
  // With no current layer the document's size fills the fields. ReferenceSize then fails in this
  // mode, so typing one axis leaves the other alone.
  const int width = layer != nullptr ? layer->Width() : document.GetWidth();
  const int height = layer != nullptr ? layer->Height() : document.GetHeight();
  EditDpi->SetText(std::to_wstring(document.GetDpi()));
  suspendAspect = true;
  sizeEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, width, height, Resolution());
  suspendAspect = false;
  SetCaption(reru::GetMessageText(kMsgScaleLayer));
  EditDpi->SetEnabled(false);
}

// Parsed anew at each call, so a handler gets what the edit shows at that moment. While the box is
// empty between two numbers, sizes are worked out at 600.
int TFormCanvasReso::Resolution() const {
  int dpi = 0;
  if (!ParseDialogInt(EditDpi->Text(), dpi) || dpi < 1) return kDefaultDpi;
  return dpi;
}

int TFormCanvasReso::ResultWidth() const { return RoundHalfAway(sizeEdit.Width()); }
int TFormCanvasReso::ResultHeight() const { return RoundHalfAway(sizeEdit.Height()); }

void TFormCanvasReso::FormShow(TObject*) { EditWidth->SetFocus(); }

// Selecting the whole text lets the first digit typed replace the old width.
void TFormCanvasReso::FormActivate(TObject*) {
  EditWidth->SetFocus();
  EditWidth->SelectAll();
}

bool TFormCanvasReso::ReferenceSize(double& width, double& height) const {
  if (engine == nullptr) return false;
  if (mode == 1) {
    const reru::CMangaLayer* layer = engine->GetCurrentLayer();
    if (layer == nullptr) return false;
    width = layer->Width();
    height = layer->Height();
  } else {
    width = engine->GetWidth();
    height = engine->GetHeight();
  }
  // A reference without area gives no proportion.
  return width > 0 && height > 0;
}

// The ratio comes from the document or layer, not from the fields, so rounding does not build up
// over many key releases. For a 2000 x 3000 reference, a width of 1000 sets the height to 1000 *
// (3000 / 2000) = 1500.
void TFormCanvasReso::ApplyAspect(int typedAxis) {
  if (!CheckBoxAspect->Checked() || suspendAspect) return;
  double refWidth = 0, refHeight = 0;
  if (!ReferenceSize(refWidth, refHeight)) return;
  const int dpi = Resolution();
  if (typedAxis == CUnitSizeEdit::kWidth)
    sizeEdit.SetPixelsY(sizeEdit.Width() * (refHeight / refWidth), dpi);
  else
    sizeEdit.SetPixelsX(sizeEdit.Height() * (refWidth / refHeight), dpi);
}

// EditXChanged must run first: ApplyAspect reads sizeEdit.Width(), which would still be the width
// before this key.
void TFormCanvasReso::EditWidthKeyUp(TObject*, std::uint16_t&, TShiftState) {
  sizeEdit.EditXChanged(Resolution());
  ApplyAspect(CUnitSizeEdit::kWidth);
}

void TFormCanvasReso::EditHeightKeyUp(TObject*, std::uint16_t&, TShiftState) {
  sizeEdit.EditYChanged(Resolution());
  ApplyAspect(CUnitSizeEdit::kHeight);
}

void TFormCanvasReso::UnitChanged(int axis) {
  const int dpi = Resolution();
  TComboBox* changed = axis == CUnitSizeEdit::kWidth ? ComboBoxX : ComboBoxY;
  const int unit = changed->ItemIndex();
  // A list without a selection has a negative index, which is no unit to hand to the other axis.
  if (unit < 0) return;
  if (axis == CUnitSizeEdit::kWidth) {
    // The changed axis takes its unit from its own list, then the other axis is set to the same
    // one; this pair of calls is what keeps both lists alike.
    sizeEdit.UnitXChanged(dpi);
    sizeEdit.SetUnitY(unit, dpi);
  } else {
    sizeEdit.UnitYChanged(dpi);
    sizeEdit.SetUnitX(unit, dpi);
  }
}

void TFormCanvasReso::ComboBoxXChange(TObject*) { UnitChanged(CUnitSizeEdit::kWidth); }
void TFormCanvasReso::ComboBoxYChange(TObject*) { UnitChanged(CUnitSizeEdit::kHeight); }

void TFormCanvasReso::EditDpiChange(TObject*) { sizeEdit.ResolutionChanged(Resolution()); }
