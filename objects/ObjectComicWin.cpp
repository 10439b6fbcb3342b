/*
 * Builds the dialog for a comic guide and moves its values between the boxes and a property block.
 * LoadProp fills the boxes from an object; ReadGuide goes the other way and serves both the check
 * on OK and StoreProp. Choosing a preset writes name, sizes, bleed and spread into the boxes,
 * which can still be edited afterwards. Bleed and offset change between whole millimetres in the
 * boxes and centimetres in the block. OK only checks and closes; writing the values is left to
 * StoreProp.
 */
#include "objects/ObjectComicWin.h"

#include <charconv>
#include <initializer_list>
#include <utility>
#include <cmath>

#include "document/MangaVector.h"
#include "i18n/messages/MessageTables.h"
#include "objects/DialogNumbers.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormObjectComic* FormObjectComic = nullptr;

namespace {

// Sizes are kept as text, in centimetres, so the boxes show one decimal such as 18.2 rather than a
// formatted number.
struct TPreset {
  const wchar_t* innerWidth;
  const wchar_t* innerHeight;
  const wchar_t* outerWidth;
  const wchar_t* outerHeight;
  bool open;
};

// The boxes take these texts exactly; the names come from the dialog's message table.
constexpr TPreset kPresets[TFormObjectComic::kPresetCount] = {
    {L"18.0", L"27.0", L"22.0", L"31.0", false},
    {L"15.0", L"22.0", L"18.2", L"25.7", false},
    {L"18.0", L"27.0", L"22.0", L"31.0", true},
    {L"15.0", L"22.0", L"18.2", L"25.7", true},
};
constexpr int kPresetBleedMm = 3;

// Fixed notation with two decimals, whatever the locale.
std::wstring TwoDecimals(double value) {
  // Fixed notation needs a character for each digit, so a value near 1e70 does not fit in 64
  // characters; to_chars then reports an error and the box shows 0.00. An ordinary 18.2 becomes
  // 18.20.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (error != std::errc()) return L"0.00";
  return std::wstring(buffer, end);
}

// Turns stored centimetres into whole millimetres for the arrows: 0.3 gives 3, and -0.25 gives
// -2.5, which rounds away from zero to -3.
int MillimetresOf(double centimetres) {
  const double mm = std::round(centimetres * 10);
  // A damaged file's value still gives a position the buttons can hold.
  if (!std::isfinite(mm)) return 0;
  // The limits come before the cast, because converting a double outside the range of int is
  // undefined.
  return mm > 1e6 ? 1000000 : mm < -1e6 ? -1000000 : static_cast<int>(mm);
}

}  // namespace

TFormObjectComic::TFormObjectComic(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormObjectComic = this;
  SetUpDialog(this, L"FormObjectComic", L"漫画補助線のプロパティ", kClientWidth, kClientHeight);
  LabelName = AddLabel(this, L"LabelName", 12, 12, L"名前");
  EditName = AddEdit(this, L"EditName", 96, 8, 199, L"Custom");
  LabelTemplate = AddLabel(this, L"LabelTemplate", 12, 38, L"自動設定");
  ComboBoxTemplate = AddCombo(this, L"ComboBoxTemplate", 96, 34, 199, {});

  LabelInner = AddLabel(this, L"LabelInner", 12, 64, L"基本枠");
  LabelInnerWidth = AddLabel(this, L"LabelInnerWidth", 28, 86, L"幅");
  EditInnerWidth = AddEdit(this, L"EditInnerWidth", 96, 82, 80, L"10");
  AddLabel(this, L"LabelInnerWidthCm", 182, 86, L"cm");
  LabelInnerHeight = AddLabel(this, L"LabelInnerHeight", 28, 110, L"高さ");
  EditInnerHeight = AddEdit(this, L"EditInnerHeight", 96, 106, 80, L"10");
  AddLabel(this, L"LabelInnerHeightCm", 182, 110, L"cm");

  LabelOuter = AddLabel(this, L"LabelOuter", 12, 134, L"仕上がり枠");
  LabelOuterWidth = AddLabel(this, L"LabelOuterWidth", 28, 156, L"幅");
  EditOuterWidth = AddEdit(this, L"EditOuterWidth", 96, 152, 80, L"12");
  AddLabel(this, L"LabelOuterWidthCm", 182, 156, L"cm");
  LabelOuterHeight = AddLabel(this, L"LabelOuterHeight", 28, 180, L"高さ");
  EditOuterHeight = AddEdit(this, L"EditOuterHeight", 96, 176, 80, L"12");
  AddLabel(this, L"LabelOuterHeightCm", 182, 180, L"cm");

  LabelBleed = AddLabel(this, L"LabelBleed", 12, 208, L"塗り足し幅");
  EditCut = AddEdit(this, L"EditCut", 120, 204, 56, L"3");
  UpDownCut = AddUpDown(this, L"UpDownCut", EditCut, 1, 100, 3);
  AddLabel(this, L"LabelCutMm", 198, 208, L"mm");
  CheckBoxOpen = AddCheckBox(this, L"CheckBoxOpen", 12, 230, 160, L"見開き", false);
  LabelOpenOffset = AddLabel(this, L"LabelOpenOffset", 12, 256, L"見開きオフセット");
  EditOpen = AddEdit(this, L"EditOpen", 120, 252, 56, L"0");
  UpDownOpen = AddUpDown(this, L"UpDownOpen", EditOpen, -100, 100, 0);
  LabelOpenMm = AddLabel(this, L"LabelOpenMm", 198, 256, L"mm");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 64, 156, 276, 75, 25);
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  // The presets in the interface language of this run.
  ComboBoxTemplate->Clear();
  // Entry i must describe kPresets[i], as ComboBoxTemplateSelect uses the list index for both name
  // and sizes.
  for (int i = 0; i < kPresetCount; ++i) ComboBoxTemplate->AddItem(ObjectComicMessageText(i));
  ComboBoxTemplate->SetItemIndex(-1);

  ComboBoxTemplate->OnSelect = [this](TObject* s) { ComboBoxTemplateSelect(s); };
  for (TEdit* e : {EditInnerWidth, EditInnerHeight, EditOuterWidth, EditOuterHeight}) {
    e->OnKeyUp = [this](TObject* s, std::uint16_t&, TShiftState) { SizeKeyUp(s); };
  }
  CheckBoxOpen->OnClick = [this](TObject* s) { CheckBoxOpenClick(s); };
  BitBtnOk->ModalResult = mrNone;
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
  OnActivate = [this](TObject*) {
    if (translated_) return;
    translated_ = true;
    ToolWindowHost().TranslateCaptions(*this);
  };
  UpdateSpreadControls();
}

TFormObjectComic::~TFormObjectComic() {
  if (FormObjectComic == this) FormObjectComic = nullptr;
}

void TFormObjectComic::LoadProp(const reru::CMangaVector& object) {
  const reru::TComicTemplate& guide = object.GetProp().comic;
  ComboBoxTemplate->SetItemIndex(-1);
  EditInnerWidth->SetText(TwoDecimals(guide.innerWidth));
  EditInnerHeight->SetText(TwoDecimals(guide.innerHeight));
  EditOuterWidth->SetText(TwoDecimals(guide.outerWidth));
  EditOuterHeight->SetText(TwoDecimals(guide.outerHeight));
  CheckBoxOpen->SetChecked(guide.open);
  UpDownCut->SetPosition(MillimetresOf(guide.cutSize));
  UpDownOpen->SetPosition(MillimetresOf(guide.openOffset));
  // Comes after SetChecked, because it reads the check box.
  UpdateSpreadControls();
}

// Works on a copy and assigns it only when all boxes have been read, so a failure half way changes
// nothing. Starting from the caller's guide also keeps any field that has no box here. The first
// bad box ends the search.
TControl* TFormObjectComic::ReadGuide(reru::TComicTemplate& guide) const {
  reru::TComicTemplate read = guide;
  const std::pair<TEdit*, double*> sizes[] = {{EditInnerWidth, &read.innerWidth},
                                              {EditInnerHeight, &read.innerHeight},
                                              {EditOuterWidth, &read.outerWidth},
                                              {EditOuterHeight, &read.outerHeight}};
  for (const auto& [edit, field] : sizes) {
    if (!reru::ReadFiniteReal(edit->Text(), *field)) return edit;
  }
  int cut = 0, offset = 0;
  if (!reru::ReadUpDownEdit(*UpDownCut, *EditCut, cut)) return EditCut;
  if (!reru::ReadUpDownEdit(*UpDownOpen, *EditOpen, offset)) return EditOpen;
  read.open = CheckBoxOpen->Checked();
  // Back to centimetres: a bleed of 3 mm is stored as 0.3, an offset of -5 mm as -0.5.
  read.cutSize = cut * 0.1;
  read.openOffset = offset * 0.1;
  guide = read;
  return nullptr;
}

bool TFormObjectComic::StoreProp(reru::TMangaVectorProp& target) {
  return ReadGuide(target.comic) == nullptr;
}

// Disabling the offset does not clear it: ReadGuide reads the box whether or not the spread is on.
void TFormObjectComic::UpdateSpreadControls() {
  const bool open = CheckBoxOpen->Checked();
  for (TControl* c : std::initializer_list<TControl*>{LabelOpenOffset, EditOpen, UpDownOpen, LabelOpenMm}) {
    c->SetEnabled(open);
  }
}

// Index -1, no choice, ends here before it can reach the table. The second entry, for example,
// sets 15.0 x 22.0 inside 18.2 x 25.7 with a bleed of 3 mm. Setting the texts from code raises no
// key release, so SizeKeyUp does not clear the choice again.
void TFormObjectComic::ComboBoxTemplateSelect(TObject*) {
  const int item = ComboBoxTemplate->ItemIndex();
  if (item < 0 || item >= kPresetCount) return;
  const TPreset& preset = kPresets[item];
  EditName->SetText(ComboBoxTemplate->Item(item));
  EditInnerWidth->SetText(preset.innerWidth);
  EditInnerHeight->SetText(preset.innerHeight);
  EditOuterWidth->SetText(preset.outerWidth);
  EditOuterHeight->SetText(preset.outerHeight);
  UpDownCut->SetPosition(kPresetBleedMm);
  CheckBoxOpen->SetChecked(preset.open);
  UpDownOpen->SetPosition(0);
  UpdateSpreadControls();
}

// Wired to the four size boxes only; a change of bleed, offset or spread leaves the preset shown
// as chosen.
void TFormObjectComic::SizeKeyUp(TObject*) {
  // The boxes no longer show a preset.
  ComboBoxTemplate->SetItemIndex(-1);
}

void TFormObjectComic::CheckBoxOpenClick(TObject*) { UpdateSpreadControls(); }

void TFormObjectComic::BitBtnOkClick(TObject*) {
  if (!NumberBoxesHold({{EditInnerWidth, LabelInnerWidth, TNumberKind::kDecimal},
                        {EditInnerHeight, LabelInnerHeight, TNumberKind::kDecimal},
                        {EditOuterWidth, LabelOuterWidth, TNumberKind::kDecimal},
                        {EditOuterHeight, LabelOuterHeight, TNumberKind::kDecimal},
                        {EditCut, LabelBleed, TNumberKind::kClampedWhole},
                        {EditOpen, LabelOpenOffset, TNumberKind::kClampedWhole}})) {
    return;
  }
  // A scratch guide, read to find a bad box and then dropped; no property block is written here.
  reru::TComicTemplate guide;
  if (TControl* bad = ReadGuide(guide)) {
    bad->SetFocus();
    if (auto* edit = dynamic_cast<TEdit*>(bad)) edit->SelectAll();
    return;
  }
  SetModalResult(mrOk);
}
