/*
 * Builds the web export dialog and keeps its fields in step while the user edits them. The
 * constructor creates the controls with defaults, hooks the handlers and then calls FormCreate,
 * which fills the depth list and lays the stored box over the defaults. Edits to either side go
 * through SideChanged, which caps the number and mirrors it when the proportions are locked.
 * BitBtnOkClick checks the numbers before it lets the dialog close, and SaveSettings writes the
 * keys that FormCreate reads.
 */
#include "project/ProjectWebWin.h"

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormProjectWeb* FormProjectWeb = nullptr;

namespace {

// FormCreate and SaveSettings must use the same section, or the stored box is not found again.
constexpr const char* kSection = "ProjectWebWindow";

bool BoxNumber(const TComboBox& box, int& value) { return ParseDialogInt(box.Text(), value); }

}  // namespace

TFormProjectWeb::TFormProjectWeb(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormProjectWeb = this;
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormProjectWeb", ja ? L"プロジェクトをウェブ出力" : L"Web Export", 313, 337);
  const auto sizes = {L"512", L"800", L"1000", L"1500"};
  LabelWidth = AddLabel(this, L"LabelWidth", 16, 20, ja ? L"幅" : L"Width");
  ComboBoxWidth = AddCombo(this, L"ComboBoxWidth", 96, 16, 89, sizes, true);
  ComboBoxWidth->SetText(L"512");
  LabelWidth2 = AddLabel(this, L"LabelWidth2", 192, 20, ja ? L"pixel 以内" : L"px (Within)");
  LabelHeight = AddLabel(this, L"LabelHeight", 16, 48, ja ? L"高さ" : L"Height");
  ComboBoxHeight = AddCombo(this, L"ComboBoxHeight", 96, 44, 89, sizes, true);
  ComboBoxHeight->SetText(L"512");
  LabelHeight2 = AddLabel(this, L"LabelHeight2", 192, 48, ja ? L"pixel 以内" : L"px (Within)");
  CheckBoxAspect = AddCheckBox(this, L"CheckBoxAspect", 96, 72, 200, ja ? L"幅と高さを一致" : L"Constrain Proportions", true);
  LabelDepth = AddLabel(this, L"LabelDepth", 16, 100, ja ? L"色深度" : L"Color Depth");
  ComboBoxBpp = AddCombo(this, L"ComboBoxBpp", 96, 96, 145, {});
  LabelFormat = AddLabel(this, L"LabelFormat", 16, 128, ja ? L"画像形式" : L"File Format");
  ComboBoxFormat = AddCombo(this, L"ComboBoxFormat", 96, 124, 145, {L"PNG", L"JPEG"});
  GroupBoxRange = AddGroupBox(this, L"GroupBoxRange", 16, 152, 281, 49, ja ? L"出力範囲" : L"Export Range");
  EditBegin = AddEdit(GroupBoxRange, L"EditBegin", 16, 18, 57, L"1");
  // Both up-downs start with the range 1 to 1, and nothing in this class widens it; the page count
  // has to come from the caller.
  UpDownBegin = AddUpDown(GroupBoxRange, L"UpDownBegin", EditBegin, 1, 1, 1);
  LabelKara = AddLabel(GroupBoxRange, L"LabelKara", 104, 22, ja ? L"から" : L"to");
  EditTo = AddEdit(GroupBoxRange, L"EditTo", 144, 18, 57, L"1");
  UpDownTo = AddUpDown(GroupBoxRange, L"UpDownTo", EditTo, 1, 1, 1);
  CheckBoxCut = AddCheckBox(this, L"CheckBoxCut", 16, 212, 281, ja ? L"仕上がり枠内を出力" : L"Export Within Finish Line", true);
  CheckBoxNombre = AddCheckBox(this, L"CheckBoxNombre", 16, 232, 281, ja ? L"ノンブルを出力" : L"Draw Nombre", false);
  CheckBoxIgnoreHalftone = AddCheckBox(this, L"CheckBoxIgnoreHalftone", 16, 252, 281,
                                       ja ? L"ハーフトーン情報を無視する" : L"Ignore Halftone", true);
  CheckBoxIgnoreLayercolor = AddCheckBox(this, L"CheckBoxIgnoreLayercolor", 16, 272, 281,
                                         ja ? L"レイヤーカラーを黒か白に強制する" : L"Ignore LayerColor", true);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 120, 212, 300, 89, 25);
  // OK decides itself whether the dialog may close.
  BitBtnOk->ModalResult = mrNone;
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };

  // A pick from the list and typed text arrive as different events, so each side box needs both
  // hooks to keep the cap and the mirroring working.
  ComboBoxWidth->OnSelect = [this](TObject*) { WidthChanged(); };
  ComboBoxWidth->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { WidthChanged(); };
  ComboBoxHeight->OnSelect = [this](TObject*) { HeightChanged(); };
  ComboBoxHeight->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { HeightChanged(); };
  ComboBoxFormat->OnSelect = [this](TObject*) { UpdateDepthEnabled(); };
  CheckBoxAspect->OnClick = [this](TObject* s) { CheckBoxAspectClick(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  // Has to follow the creation of the controls, because it writes to the combo boxes and the check
  // box.
  FormCreate(this);
}

TFormProjectWeb::~TFormProjectWeb() {
  if (FormProjectWeb == this) FormProjectWeb = nullptr;
}

void TFormProjectWeb::FormCreate(TObject*) {
  ComboBoxBpp->Clear();
  ComboBoxBpp->AddItem(ProjectWebMessageText(0));
  ComboBoxBpp->AddItem(ProjectWebMessageText(1));
  ComboBoxBpp->SetItemIndex(0);
  const reru::CConfigFile* config = ToolWindowHost().Settings();
  if (config == nullptr) return;
  // Each key is read on its own, so a missing one keeps the constructor's default. Stored sides go
  // in as they are; their range is checked at OK.
  std::int32_t value = 0;
  if (config->GetNum(kSection, "ExportWidth", value)) ComboBoxWidth->SetText(std::to_wstring(value));
  if (config->GetNum(kSection, "ExportHeight", value)) ComboBoxHeight->SetText(std::to_wstring(value));
  bool square = false;
  if (config->GetBool(kSection, "ExportSquare", square)) CheckBoxAspect->SetChecked(square);
}

// The width is what the user most often changes: typing replaces it.
void TFormProjectWeb::FormActivate(TObject*) {
  ComboBoxWidth->SetFocus();
  ComboBoxWidth->SelectAll();
}

namespace {

// Caps first and copies afterwards, so the other side gets the capped text: 6000 becomes 5000 in
// both boxes when square is checked. Only the upper limit acts during typing; a 0 stays in the box
// until OK refuses it.
void SideChanged(TComboBox& side, TComboBox& other, const TCheckBox& square) {
  int value = 0;
  if (!BoxNumber(side, value)) return;
  if (value > TFormProjectWeb::kMaxSide) side.SetText(std::to_wstring(TFormProjectWeb::kMaxSide));
  if (square.Checked()) other.SetText(side.Text());
}

}  // namespace

void TFormProjectWeb::WidthChanged() { SideChanged(*ComboBoxWidth, *ComboBoxHeight, *CheckBoxAspect); }

void TFormProjectWeb::HeightChanged() { SideChanged(*ComboBoxHeight, *ComboBoxWidth, *CheckBoxAspect); }

// Switching the lock on makes the width win: 800 by 1000 becomes 800 by 800. Switching it off
// leaves both sides alone.
void TFormProjectWeb::CheckBoxAspectClick(TObject*) {
  int value = 0;
  if (CheckBoxAspect->Checked() && BoxNumber(*ComboBoxWidth, value)) ComboBoxHeight->SetText(std::to_wstring(value));
}

// Index 0 is PNG, and every other index counts as JPEG. Going back to PNG enables the list again
// but leaves it on entry 0, as the earlier choice is not kept.
void TFormProjectWeb::UpdateDepthEnabled() {
  const bool jpeg = ComboBoxFormat->ItemIndex() != 0;
  if (jpeg) ComboBoxBpp->SetItemIndex(0);
  ComboBoxBpp->SetEnabled(!jpeg);
}

void TFormProjectWeb::BitBtnOkClick(TObject*) {
  // The dialog stays open with the text to mend selected; a page cannot be fitted into a box of
  // no pixels.
  if (!NumberBoxesHold({{ComboBoxWidth, LabelWidth, TNumberKind::kWhole, 1, kMaxSide},
                        {ComboBoxHeight, LabelHeight, TNumberKind::kWhole, 1, kMaxSide},
                        {EditBegin, GroupBoxRange, TNumberKind::kClampedWhole},
                        {EditTo, GroupBoxRange, TNumberKind::kClampedWhole}})) {
    return;
  }
  // Since the button's own result is mrNone, this line is what ends the dialog with OK.
  SetModalResult(mrOk);
}

// Parses into locals first, so the caller's width and height stay untouched when either text
// fails. The range is not checked here.
bool TFormProjectWeb::ReadBox(int& width, int& height) const {
  int w = 0;
  int h = 0;
  if (!BoxNumber(*ComboBoxWidth, w) || !BoxNumber(*ComboBoxHeight, h)) return false;
  width = w;
  height = h;
  return true;
}

// The two ends are read separately and not put in order: 5 to 2 comes back as 5 and 2.
int TFormProjectWeb::RangeBegin() const { return UpDownPosition(*UpDownBegin, *EditBegin); }
int TFormProjectWeb::RangeEnd() const { return UpDownPosition(*UpDownTo, *EditTo); }

void TFormProjectWeb::SaveSettings() {
  reru::CConfigFile* config = ToolWindowHost().Settings();
  if (config == nullptr) return;
  int width = 0;
  int height = 0;
  // The sides are stored as a pair or not at all; if one is unreadable, the pair stored earlier
  // stays.
  if (ReadBox(width, height)) {
    config->SetNum(kSection, "ExportWidth", width);
    config->SetNum(kSection, "ExportHeight", height);
  }
  config->SetBool(kSection, "ExportSquare", CheckBoxAspect->Checked());
}
