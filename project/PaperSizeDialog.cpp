/*
 * Builds and runs the paper rows that dialogs derived from this one share: width, height, preset,
 * resolution and layer. The member size keeps the measures in step with the two boxes and their
 * unit lists, so the rows must be built before AttachSize, and that must run before paper is
 * loaded. The handlers read the resolution anew each time; when it is no whole number, a null
 * pointer tells SizeTyped and UnitChosen to leave size alone.
 */
#include "project/PaperSizeDialog.h"

#include "foundation/NumberText.h"
#include "forms/ControlBuilder.h"
#include "forms/helpers/NumberBoxes.h"
#include "project/DialogNumbers.h"
#include "project/engine/MangaProjectView.h"

TPaperSizeDialog::TPaperSizeDialog(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {}

// The derived dialog creates GroupBoxPage beforehand and names the "dpi" label, which is returned
// for a member of its own.
TLabel* TPaperSizeDialog::BuildPaperRows(int listWidth, const wchar_t* dpiLabel) {
  TControl* group = GroupBoxPage;
  LabelWidth = MakeLabel(*this, group, L"LabelWidth", 12, 26, L"");
  EditWidth = MakeControl<TEdit>(*this, group, L"EditWidth", 96, 22, 80, 21);
  ComboBoxX = MakeControl<TComboBox>(*this, group, L"ComboBoxX", 182, 22, 64, 21);
  LabelHeight = MakeLabel(*this, group, L"LabelHeight", 12, 53, L"");
  EditHeight = MakeControl<TEdit>(*this, group, L"EditHeight", 96, 49, 80, 21);
  ComboBoxY = MakeControl<TComboBox>(*this, group, L"ComboBoxY", 182, 49, 64, 21);
  for (TComboBox* units : {ComboBoxX, ComboBoxY}) {
    // The row index is the unit number, 0 pixel, 1 cm, 2 inch, which LoadPaper and UnitChosen
    // write straight into the list.
    for (const wchar_t* unit : {L"pixel", L"cm", L"inch"}) units->AddItem(unit);
  }
  LabelType = MakeLabel(*this, group, L"LabelType", 12, 80, L"");
  ComboBoxType = MakeControl<TComboBox>(*this, group, L"ComboBoxType", 96, 76, listWidth, 21);
  LabelReso = MakeLabel(*this, group, L"LabelReso", 12, 107, L"");
  ComboBoxDpi = MakeControl<TComboBox>(*this, group, L"ComboBoxDpi", 96, 103, 80, 21);
  // Other resolutions can be typed, which is why GetDpi parses the text and does not use the
  // index.
  ComboBoxDpi->SetEditable(true);
  for (const wchar_t* dpi : {L"1200", L"720", L"600", L"350", L"300", L"150", L"96"})
    ComboBoxDpi->AddItem(dpi);
  ComboBoxDpi->SetText(L"600");
  TLabel* dpiUnit = MakeLabel(*this, group, dpiLabel, 182, 107, L"dpi");
  LabelLayer = MakeLabel(*this, group, L"LabelLayer", 12, 134, L"");
  ComboBoxLayer = MakeControl<TComboBox>(*this, group, L"ComboBoxLayer", 96, 130, listWidth, 21);
  return dpiUnit;
}

void TPaperSizeDialog::SetPaperCaptions(bool japanese) {
  const struct {
    TControl* control;
    const wchar_t* japanese;
    const wchar_t* english;
  } captions[] = {
      {GroupBoxPage, L"用紙設定", L"Page Settings"},
      {LabelWidth, L"幅", L"Width"},
      {LabelHeight, L"高さ", L"Height"},
      {LabelType, L"定型", L"Template"},
      {LabelReso, L"解像度", L"Resolution"},
      {LabelLayer, L"レイヤー", L"Layer"},
  };
  for (const auto& c : captions) c.control->SetCaption(japanese ? c.japanese : c.english);
}

void TPaperSizeDialog::AttachSize() { size.Attach(EditWidth, ComboBoxX, EditHeight, ComboBoxY); }

bool TPaperSizeDialog::GetDpi(int& dpi) const { return ParseWholeNumber(ComboBoxDpi->Text(), dpi); }

bool TPaperSizeDialog::PaperNumbersHold() {
  if (!NumberBoxesHold({{EditWidth, LabelWidth, TNumberKind::kSize},
                        {EditHeight, LabelHeight, TNumberKind::kSize},
                        {ComboBoxDpi, LabelReso, TNumberKind::kWhole}})) {
    return false;
  }
  // A text can change without a key release, for instance by pasting with the mouse, so
  // SizeEditKeyUp may have missed it. It is taken over here, before the caller reads the pixels.
  if (int dpi = 0; GetDpi(dpi)) size.TakeChangedEdits(dpi);
  return true;
}

void TPaperSizeDialog::LoadPaper(const reru::CMangaProjectView& model) {
  // A unit outside 0 to 2 falls back to pixels: 7 becomes 0.
  auto unit = [](int u) { return u >= 0 && u <= 2 ? u : 0; };
  ComboBoxX->SetItemIndex(unit(model.GetUnitX()));
  ComboBoxY->SetItemIndex(unit(model.GetUnitY()));
  ComboBoxDpi->SetText(reru::IntToWStr(model.GetDpi()));
  const int type = model.GetType();
  // A type beyond the list shows no preset instead of a wrong one.
  ComboBoxType->SetItemIndex(type >= 0 && type < ComboBoxType->Count() ? type : -1);
  const int layer = model.GetLayerKind();
  ComboBoxLayer->SetItemIndex(layer >= 0 && layer < ComboBoxLayer->Count() ? layer : -1);
  // Gets the same corrected units as the lists above, so that size and lists agree.
  size.Set(unit(model.GetUnitX()), unit(model.GetUnitY()), model.GetWidth(), model.GetHeight(),
           model.GetDpi());
  TidySizeTexts();
}

void TPaperSizeDialog::ShowPresetCm(const std::wstring& width, const std::wstring& height) {
  int dpi = 0;
  double w = 0, h = 0;
  if (GetDpi(dpi) && ParseEditNumber(width, w) && ParseEditNumber(height, h)) {
    size.SetX(CUnitSizeEdit::kCm, w, dpi);
    size.SetY(CUnitSizeEdit::kCm, h, dpi);
  } else {
    // Without a readable resolution or preset numbers, only the units move to centimetres.
    size.SetUnitX(CUnitSizeEdit::kCm, 0);
    size.SetUnitY(CUnitSizeEdit::kCm, 0);
  }
  // Written last, so the boxes show the preset's own text, such as "25.8", whatever size put
  // there.
  EditWidth->SetText(width);
  EditHeight->SetText(height);
}

void SizeTyped(CUnitSizeEdit& size, int axis, const int* dpi) {
  if (dpi == nullptr) return;
  if (axis == CUnitSizeEdit::kWidth)
    size.EditXChanged(*dpi);
  else
    size.EditYChanged(*dpi);
}

bool UnitChosen(CUnitSizeEdit& size, TComboBox& list, int axis, const int* dpi) {
  if (dpi == nullptr) {
    // Puts the list back to the unit size still holds; false tells the caller that no text was
    // converted.
    list.SetItemIndex(size.UnitOf(axis));
    return false;
  }
  if (axis == CUnitSizeEdit::kWidth)
    size.UnitXChanged(*dpi);
  else
    size.UnitYChanged(*dpi);
  return true;
}

void TPaperSizeDialog::SizeEditKeyUp(int axis) {
  int dpi = 0;
  SizeTyped(size, axis, GetDpi(dpi) ? &dpi : nullptr);
  // A typed size no longer stands for a preset, whether or not the resolution could be read.
  ComboBoxType->SetItemIndex(-1);
}

void TPaperSizeDialog::UnitSelect(int axis) {
  int dpi = 0;
  TComboBox* list = axis == CUnitSizeEdit::kWidth ? ComboBoxX : ComboBoxY;
  if (UnitChosen(size, *list, axis, GetDpi(dpi) ? &dpi : nullptr)) TidySizeTexts();
}

void TPaperSizeDialog::TidySizeTexts() {
  for (TEdit* edit : {EditWidth, EditHeight}) {
    const int axis = edit == EditWidth ? CUnitSizeEdit::kWidth : CUnitSizeEdit::kHeight;
    // Only centimetres and inches are shortened, "25.80" to "25.8"; pixel texts stay untouched.
    if (size.UnitOf(axis) != CUnitSizeEdit::kPixel) edit->SetText(WithoutTrailingZeros(edit->Text()));
  }
}
