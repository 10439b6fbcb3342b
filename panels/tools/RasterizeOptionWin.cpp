/*
 * Builds the rasterise dialog and runs two sets of choices through one set of controls. BeginUse
 * loads the set of the named use, the user edits it on screen, and KeepChoices writes the controls
 * back to the set of the latest BeginUse. The fit size lies outside these sets: the constructor
 * reads it from the settings and closing the form writes it back. ApplyResizeRule derives the
 * state of the size group from the resize box, so it has to run after a change to that box.
 */
#include "panels/tools/RasterizeOptionWin.h"

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormRasterizeOption* FormRasterizeOption = nullptr;

namespace {

constexpr const char* kSection = "RasterizeOption";

}  // namespace

bool RasterizeSizeValid(int value) { return value >= 1 && value <= 32760; }

TFormRasterizeOption::TFormRasterizeOption(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormRasterizeOption = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormRasterizeOption", japanese ? L"ラスタライズ オプション" : L"Rasterize Option", 233, 241);

  LabelDepth = AddLabel(this, L"LabelDepth", 8, 11, japanese ? L"色深度" : L"Color Depth");
  // Room for "8bpp (グレースケール)".
  ComboBoxBpp = AddCombo(this, L"ComboBoxBpp", 82, 8, 145, {});
  // The position in this list is what bppIndex holds, so the order of the messages must stay in
  // step with the stored choices and with the project's preset of 1.
  for (int i = 0; i < 2; ++i) ComboBoxBpp->AddItem(RasterizeOptionMessageText(i));
  ComboBoxBpp->SetItemIndex(0);
  CheckBoxColor = AddCheckBox(this, L"CheckBoxColor", 8, 36, 217,
                              japanese ? L"白または黒 (レイヤーカラー)" : L"Black or White (Layer Color)", false);
  CheckBoxHalftone = AddCheckBox(this, L"CheckBoxHalftone", 8, 60, 217,
                                 japanese ? L"トーン情報を無視" : L"Ignore Halftone Info", false);
  CheckBoxResize = AddCheckBox(this, L"CheckBoxResize", 8, 84, 217,
                               japanese ? L"ラスタライズ後にリサイズ" : L"Resize after Rasterizing", false);
  GroupBox = AddGroupBox(this, L"GroupBox", 8, 108, 217, 89, japanese ? L"このサイズに収める" : L"Fit in This Size");
  LabelWidth = AddLabel(GroupBox, L"LabelWidth", 16, 27, japanese ? L"幅" : L"Width");
  EditWidth = AddEdit(GroupBox, L"EditWidth", 80, 24, 81, L"512");
  LabelWidthPx = AddLabel(GroupBox, L"LabelWidthPx", 168, 27, L"pixel");
  LabelHeight = AddLabel(GroupBox, L"LabelHeight", 16, 55, japanese ? L"高さ" : L"Height");
  EditHeight = AddEdit(GroupBox, L"EditHeight", 80, 52, 81, L"512");
  LabelHeightPx = AddLabel(GroupBox, L"LabelHeightPx", 168, 55, L"pixel");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 120, 208, 105, 25);
  // The picture is fitted into the size: one no picture can have would make it a pixel.
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditWidth, LabelWidth, TNumberKind::kWhole}, {EditHeight, LabelHeight, TNumberKind::kWhole}},
                       [this] {
                         int width = 0, height = 0;
                         // Disabled edits mean that no fitting is asked for, and a text that does
                         // not parse is a matter for the number rules listed above, so both cases
                         // pass here. Testing one edit is enough, because ApplyResizeRule switches
                         // both together.
                         if (!EditWidth->Enabled() || !ParseDialogInt(EditWidth->Text(), width) ||
                             !ParseDialogInt(EditHeight->Text(), height))
                           return true;
                         return ImageSizeHolds(*EditWidth, width, *EditHeight, height);
                       });

  // A project prints grey pages.
  choices_[Index(TRasterizeUse::kProjectPrint)].bppIndex = 1;
  // FormCreate: the list, the resize rule, then the stored sizes.
  ApplyResizeRule();
  // Without a settings file both edits keep 512. Each side is judged on its own: a stored width of
  // 0 with a height of 800 opens as 512 x 800.
  if (reru::CConfigFile* config = ToolWindowHost().Settings()) {
    std::int32_t width = 0, height = 0;
    // A stored size no picture can have keeps the designed 512.
    if (config->GetNum(kSection, "Width", width) && RasterizeSizeValid(width))
      EditWidth->SetText(std::to_wstring(width));
    if (config->GetNum(kSection, "Height", height) && RasterizeSizeValid(height))
      EditHeight->SetText(std::to_wstring(height));
  }

  // The click handler is attached only now, which is why the constructor calls ApplyResizeRule
  // itself to set the first state of the size group.
  CheckBoxResize->OnClick = [this](TObject* s) { CheckBoxResizeClick(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TFormRasterizeOption::~TFormRasterizeOption() {
  // A form created later takes over the global pointer, so an older one clears it only if it is
  // still the one named there.
  if (FormRasterizeOption == this) FormRasterizeOption = nullptr;
}

void TFormRasterizeOption::ApplyResizeRule() {
  // A box that is checked but disabled counts as off, so the size group stays grey for a project's
  // print whatever the check mark says.
  const bool on = CheckBoxResize->Checked() && CheckBoxResize->Enabled();
  for (TControl* c : std::initializer_list<TControl*>{GroupBox, LabelWidth, EditWidth, LabelWidthPx, LabelHeight,
                                                      EditHeight, LabelHeightPx})
    c->SetEnabled(on);
}

void TFormRasterizeOption::CheckBoxResizeClick(TObject*) { ApplyResizeRule(); }

void TFormRasterizeOption::BeginUse(TRasterizeUse use) {
  // Remembered for KeepChoices, which takes no argument and would otherwise write to the set of
  // the previous use.
  use_ = use;
  const TRasterizeChoices& c = choices_[Index(use)];
  ComboBoxBpp->SetItemIndex(c.bppIndex);
  CheckBoxColor->SetChecked(c.color);
  CheckBoxHalftone->SetChecked(c.halftone);
  CheckBoxResize->SetChecked(c.resize);
  // A project's pages print at their own size: resizing is the document's alone.
  CheckBoxResize->SetEnabled(use == TRasterizeUse::kDocument);
  // Comes last because the rule reads both the check mark and the enabled state set just above.
  ApplyResizeRule();
}

// Until this is called the stored set is unchanged, so edits that are not confirmed are gone at
// the next BeginUse of the same use.
void TFormRasterizeOption::KeepChoices() {
  TRasterizeChoices& c = choices_[Index(use_)];
  // An index below zero means that nothing is selected; it is stored as 0, the first entry, so
  // bppIndex is never negative.
  c.bppIndex = ComboBoxBpp->ItemIndex() < 0 ? 0 : ComboBoxBpp->ItemIndex();
  c.color = CheckBoxColor->Checked();
  c.halftone = CheckBoxHalftone->Checked();
  c.resize = CheckBoxResize->Checked();
}

void TFormRasterizeOption::FormActivate(TObject*) {
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormRasterizeOption::SaveSizes() {
  int width = 0, height = 0;
  // Both sizes are written or neither: with "800" and an empty height the settings keep their
  // earlier pair. The range is checked on reading, in the constructor.
  if (!ParseDialogInt(EditWidth->Text(), width) || !ParseDialogInt(EditHeight->Text(), height)) return;
  if (reru::CConfigFile* config = ToolWindowHost().Settings()) {
    config->SetNum(kSection, "Width", width);
    config->SetNum(kSection, "Height", height);
  }
}

// Does not look at how the dialog was closed, so the sizes are stored without a confirmation,
// unlike the choices, which wait for KeepChoices.
void TFormRasterizeOption::FormClose(TObject*, TCloseAction&) { SaveSizes(); }
