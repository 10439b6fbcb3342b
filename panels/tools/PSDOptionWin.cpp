/*
 * Runs the PSD options dialog and keeps one set of choices for a document's save and another for a
 * project's export. BeginUse selects a set and loads it into the controls; the caller then adjusts
 * what depends on its document or pages, and KeepChoices reads the controls back into the same set
 * once the dialog is confirmed. The merge box steers the rest: UpdateControls follows it to enable
 * the depth and text options, pick a depth and show or hide the note above the buttons. Of all the
 * choices only the save's merge setting is written to the settings file, and the constructor
 * restores it.
 */
#include "panels/tools/PSDOptionWin.h"

#include <algorithm>

#include "document/MangaEngine.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormPSDOption* FormPSDOption = nullptr;

namespace {

constexpr const char* kSection = "PSDOptionWindow";

}  // namespace

TFormPSDOption::TFormPSDOption(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormPSDOption = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormPSDOption", japanese ? L"PSD オプション" : L"PSD Option", 252, 265);

  CheckBoxCompress = AddCheckBox(this, L"CheckBoxCompress", 8, 8, 225,
                                 japanese ? L"圧縮 (PackBits)" : L"Compression (PackBits)", true);
  CheckBoxCombine = AddCheckBox(this, L"CheckBoxCombine", 8, 32, 225,
                                japanese ? L"全レイヤーを結合" : L"Merge All Layers", true);
  LabelDepth = AddLabel(this, L"LabelDepth", 24, 59, japanese ? L"色深度" : L"Color Depth");
  // Room for "8 bpp (グレースケール)"; the window is a little wider than the design for it.
  ComboBoxBpp = AddCombo(this, L"ComboBoxBpp", 96, 56, 149, {});
  for (int i = 0; i < 2; ++i) ComboBoxBpp->AddItem(PSDOptionMessageText(i));
  ComboBoxBpp->SetItemIndex(0);
  CheckBoxColor = AddCheckBox(this, L"CheckBoxColor", 8, 84, 225,
                              japanese ? L"白黒に強制 (レイヤーカラー)" : L"Force Black/White (LayerColor)", false);
  CheckBoxHalftone = AddCheckBox(this, L"CheckBoxHalftone", 8, 108, 225,
                                 japanese ? L"トーンを無視" : L"Ignore Halftone", false);
  CheckBoxIgnoreText = AddCheckBox(this, L"CheckBoxIgnoreText", 24, 132, 209,
                                   japanese ? L"テキストオブジェクトを無視" : L"Ignore Text Object", false);
  GroupBoxRange = AddGroupBox(this, L"GroupBoxRange", 8, 156, 225, 57, japanese ? L"出力範囲" : L"Export Range");
  EditBegin = AddEdit(GroupBoxRange, L"EditBegin", 16, 24, 49, L"1");
  UpDownBegin = AddUpDown(GroupBoxRange, L"UpDownBegin", EditBegin, 1, 9999, 1);
  LabelKara = AddLabel(GroupBoxRange, L"LabelKara", 92, 27, L"-");
  EditTo = AddEdit(GroupBoxRange, L"EditTo", 112, 24, 49, L"1");
  UpDownTo = AddUpDown(GroupBoxRange, L"UpDownTo", EditTo, 1, 9999, 1);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 124, 228, 109, 25);
  LabelUnkept = AddLabel(this, L"LabelUnkept", 8, 220, L"");
  LabelUnkept->SetVisible(false);
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditBegin, GroupBoxRange, TNumberKind::kClampedWhole},
                                   {EditTo, GroupBoxRange, TNumberKind::kClampedWhole}});

  // An export's pages are merged into grey pages with black and white ink unless the user
  // says otherwise.
  TPSDOptionChoices& exportChoices = choices_[Index(TPSDOptionUse::kProjectExport)];
  // Entry 1 is the one UpdateControls also picks for a document that does not need 32-bit depth.
  exportChoices.bppIndex = 1;
  exportChoices.color = true;
  // FormCreate: the remembered merge choice, which is the document save's.
  if (reru::CConfigFile* config = ToolWindowHost().Settings()) {
    bool combine = true;
    // Without a stored value both the box and the save's choices keep their default, which is
    // merged.
    if (config->GetBool(kSection, "LayerCombine", combine)) {
      // The box and the stored set are changed together, because the next BeginUse overwrites the
      // box from the set.
      CheckBoxCombine->SetChecked(combine);
      choices_[Index(TPSDOptionUse::kDocumentSave)].combine = combine;
    }
  }

  // Connected after the stored merge choice is restored, so restoring it cannot run UpdateControls
  // while the form is still being built.
  CheckBoxCombine->OnClick = [this](TObject* s) { CheckBoxCombineClick(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormPSDOption::~TFormPSDOption() {
  if (FormPSDOption == this) FormPSDOption = nullptr;
}

void TFormPSDOption::SetUnkept(const std::wstring& text) {
  unkept_ = text;
  PlaceUnkept();
}

// Also works as the dialog's layout step, since the buttons and the client size follow the note.
// It is run when the text changes and, through UpdateControls, when the merge box is clicked.
void TFormPSDOption::PlaceUnkept() {
  const bool shown = !unkept_.empty() && !CheckBoxCombine->Checked();
  // The caption is set before the label's size is read below, because the positions depend on the
  // text being shown.
  LabelUnkept->SetCaption(shown ? unkept_ : std::wstring());
  LabelUnkept->SetVisible(shown);
  // Without a note the buttons sit at 228 and the client height is 228 + 37 = 265, as the
  // constructor set it. A 13-pixel-high note at 220 moves them to 241 and makes the height 278.
  const int buttons = shown ? LabelUnkept->Top() + LabelUnkept->Height() + 8 : 228;
  BitBtnOk->SetTop(buttons);
  BitBtnCancel->SetTop(buttons);
  // The window widens for a long note but is never narrower than 252: a 300-pixel label gives 316.
  SetClientSize(std::max(252, shown ? LabelUnkept->Width() + 16 : 252), buttons + 37);
}

void TFormPSDOption::UpdateControls() {
  PlaceUnkept();
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  // Without a document the note is still placed, but the enabled states and the depth stay as they
  // were.
  if (document == nullptr) return;
  const bool combine = CheckBoxCombine->Checked();
  LabelDepth->SetEnabled(combine);
  ComboBoxBpp->SetEnabled(combine);
  CheckBoxIgnoreText->SetEnabled(combine);
  // This replaces the depth that ShowChoices loaded or the user picked, so each click that turns
  // merging on starts again from what the document needs. While not merging, the selection is left
  // alone.
  if (combine) ComboBoxBpp->SetItemIndex(document->RequiredDepth() == 32 ? 0 : 1);
  CheckBoxHalftone->SetEnabled(document->UsesHalftone());
}

void TFormPSDOption::SetRangeEnabled(bool on) {
  for (TControl* c : std::initializer_list<TControl*>{GroupBoxRange, EditBegin, UpDownBegin, LabelKara, EditTo,
                                                      UpDownTo})
    c->SetEnabled(on);
}

// While the save's controls are showing, the box is read directly, so the result does not depend
// on KeepChoices having run. During an export the box belongs to the export, and the save's set is
// used instead. Without a settings file nothing is written.
void TFormPSDOption::SaveSettings() {
  // The export always merges: the stored choice is the document save's own, as its controls
  // show it while they are the save's.
  const bool combine = use_ == TPSDOptionUse::kDocumentSave ? CheckBoxCombine->Checked()
                                                            : choices_[Index(TPSDOptionUse::kDocumentSave)].combine;
  if (reru::CConfigFile* config = ToolWindowHost().Settings()) config->SetBool(kSection, "LayerCombine", combine);
}

// Loads the controls without enabling or disabling them and without moving the buttons itself;
// UpdateControls and SetRangeEnabled do that. Changes not yet passed to KeepChoices are lost here,
// because the controls are overwritten.
void TFormPSDOption::BeginUse(TPSDOptionUse use) {
  use_ = use;
  // What one document's save would not keep is no other use's.
  unkept_.clear();
  ShowChoices(choices_[Index(use)]);
}

// Has to run before the next BeginUse, which changes use_ and with it the set written here.
void TFormPSDOption::KeepChoices() { choices_[Index(use_)] = ReadChoices(); }

void TFormPSDOption::ShowChoices(const TPSDOptionChoices& c) {
  CheckBoxCompress->SetChecked(c.compress);
  CheckBoxCombine->SetChecked(c.combine);
  ComboBoxBpp->SetItemIndex(c.bppIndex);
  CheckBoxColor->SetChecked(c.color);
  CheckBoxHalftone->SetChecked(c.halftone);
  CheckBoxIgnoreText->SetChecked(c.ignoreText);
  // The designed range; an export sets its pages' own after this.
  for (TUpDown* upDown : {UpDownBegin, UpDownTo}) {
    // The limits are put back before the positions are set, so that a narrower range left by an
    // earlier export does not apply to these values.
    upDown->Min = 1;
    upDown->Max = 9999;
  }
  UpDownBegin->SetPosition(c.rangeBegin);
  UpDownTo->SetPosition(c.rangeEnd);
}

TPSDOptionChoices TFormPSDOption::ReadChoices() const {
  TPSDOptionChoices c;
  c.compress = CheckBoxCompress->Checked();
  c.combine = CheckBoxCombine->Checked();
  // An index of -1 means nothing is selected; it is stored as the first entry so that a set always
  // holds a usable index.
  c.bppIndex = ComboBoxBpp->ItemIndex() < 0 ? 0 : ComboBoxBpp->ItemIndex();
  c.color = CheckBoxColor->Checked();
  c.halftone = CheckBoxHalftone->Checked();
  c.ignoreText = CheckBoxIgnoreText->Checked();
  c.rangeBegin = RangeBegin();
  c.rangeEnd = RangeEnd();
  return c;
}

int TFormPSDOption::RangeBegin() const { return UpDownPosition(*UpDownBegin, *EditBegin); }
int TFormPSDOption::RangeEnd() const { return UpDownPosition(*UpDownTo, *EditTo); }

void TFormPSDOption::FormActivate(TObject*) {
  // A disabled button cannot take the focus, hence the test.
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormPSDOption::CheckBoxCombineClick(TObject*) { UpdateControls(); }
