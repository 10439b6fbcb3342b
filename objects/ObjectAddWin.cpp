/*
 * Builds the dialog for the place and size of a new object and checks its input. posEdit and
 * sizeEdit each tie two boxes and two unit lists to a pair of pixel values; key releases and unit
 * changes feed them, and the getters read them. The chosen preset decides whether the position
 * boxes are enabled and whether they are read on OK. On OK the texts are checked, read once more,
 * and only then is the modal result set.
 */
#include "objects/ObjectAddWin.h"

#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/ControlBuilder.h"
#include "forms/helpers/NumberBoxes.h"

TFormObjectAdd* FormObjectAdd = nullptr;

TFormObjectAdd::TFormObjectAdd(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormObjectAdd = this;
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormObjectAdd", ja ? L"オブジェクトの追加" : L"Add Object", 261, 286);

  PageControl = MakeControl<TPageControl>(*this, this, L"PageControl", 8, 8, 245, 236);
  TabSheet = new TTabSheet(this);
  TabSheet->Name = L"TabSheet";
  TabSheet->SetCaption(ja ? L"矩形" : L"Rect");
  TabSheet->SetPageControl(PageControl);
  PageControl->SetActivePageIndex(0);

  ComboBoxPos = AddCombo(TabSheet, L"ComboBoxPos", 12, 10, 145,
                         {ja ? L"位置指定" : L"Designation", ja ? L"表示中心" : L"View Center",
                          ja ? L"キャンバス中心" : L"Canvas Center"});
  LabelPos = AddLabel(TabSheet, L"LabelPos", 12, 42, ja ? L"位置" : L"Position");
  // The row labels stand a little in from the headings, clear of the edits ("Height").
  LabelX = AddLabel(TabSheet, L"LabelX", 20, 64, L"X");
  EditX = AddEdit(TabSheet, L"EditX", 60, 60, 89, L"0");
  ComboBoxX = AddCombo(TabSheet, L"ComboBoxX", 156, 60, 72, {L"pixel", L"cm", L"inch"});
  LabelY = AddLabel(TabSheet, L"LabelY", 20, 92, L"Y");
  EditY = AddEdit(TabSheet, L"EditY", 60, 88, 89, L"0");
  ComboBoxY = AddCombo(TabSheet, L"ComboBoxY", 156, 88, 72, {L"pixel", L"cm", L"inch"});
  LabelSize = AddLabel(TabSheet, L"LabelSize", 12, 120, ja ? L"サイズ" : L"Size");
  LabelW = AddLabel(TabSheet, L"LabelW", 20, 142, ja ? L"幅" : L"Width");
  EditW = AddEdit(TabSheet, L"EditW", 60, 138, 89, L"100");
  ComboBoxW = AddCombo(TabSheet, L"ComboBoxW", 156, 138, 72, {L"pixel", L"cm", L"inch"});
  LabelH = AddLabel(TabSheet, L"LabelH", 20, 170, ja ? L"高さ" : L"Height");
  EditH = AddEdit(TabSheet, L"EditH", 60, 166, 89, L"100");
  ComboBoxH = AddCombo(TabSheet, L"ComboBoxH", 156, 166, 72, {L"pixel", L"cm", L"inch"});
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 70, 164, 252, 83, 25);
  // OK decides itself whether the dialog may close.
  BitBtnOk->ModalResult = mrNone;

  posEdit.Attach(EditX, ComboBoxX, EditY, ComboBoxY);
  sizeEdit.Attach(EditW, ComboBoxW, EditH, ComboBoxH);
  posEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, 0, 0, resolution);
  sizeEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, 100, 100, resolution);
  // Must come before UpdatePosEnabled, which reads the list. The starting preset is the view
  // centre, so the four position controls begin disabled.
  ComboBoxPos->SetItemIndex(presetIndex);
  UpdatePosEnabled();

  // The handlers read resolution when they run, so a value set later through SetResolution applies
  // to them too.
  EditX->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { posEdit.EditXChanged(resolution); };
  EditY->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { posEdit.EditYChanged(resolution); };
  EditW->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { sizeEdit.EditXChanged(resolution); };
  EditH->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { sizeEdit.EditYChanged(resolution); };
  ComboBoxX->OnChange = [this](TObject*) { posEdit.UnitXChanged(resolution); };
  ComboBoxY->OnChange = [this](TObject*) { posEdit.UnitYChanged(resolution); };
  ComboBoxW->OnChange = [this](TObject*) { sizeEdit.UnitXChanged(resolution); };
  ComboBoxH->OnChange = [this](TObject*) { sizeEdit.UnitYChanged(resolution); };
  ComboBoxPos->OnChange = [this](TObject* s) { ComboBoxPosChange(s); };
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormObjectAdd::~TFormObjectAdd() {
  if (FormObjectAdd == this) FormObjectAdd = nullptr;
}

// Zero or below falls back to 600. The pixel values stay and only their display changes: 600
// pixels shown in inches read 1 at 600 dpi and 2 at 300 dpi.
void TFormObjectAdd::SetResolution(int dpi) {
  resolution = dpi > 0 ? dpi : 600;
  posEdit.Refresh(resolution);
  sizeEdit.Refresh(resolution);
}

// Kept in tabCaption_ as well, because the translation on the first activation may overwrite the
// page's caption; FormActivate then puts it back.
void TFormObjectAdd::SetTabCaption(const std::wstring& caption) {
  tabCaption_ = caption;
  TabSheet->SetCaption(caption);
}

void TFormObjectAdd::UpdatePosEnabled() {
  const bool given = ComboBoxPos->ItemIndex() == kPosGiven;
  // The casts give the list one element type, as edits and combo boxes would not deduce to a
  // common one.
  for (TControl* c : {static_cast<TControl*>(EditX), static_cast<TControl*>(EditY),
                      static_cast<TControl*>(ComboBoxX), static_cast<TControl*>(ComboBoxY)}) {
    c->SetEnabled(given);
  }
}

// Goes through the boxes from top to bottom, so the first bad one gets the focus. It asks only
// whether the text is a number and sets no range.
TEdit* TFormObjectAdd::InvalidField() const {
  double value = 0;
  if (ComboBoxPos->ItemIndex() == kPosGiven) {
    for (TEdit* edit : {EditX, EditY}) {
      if (!ParseEditNumber(edit->Text(), value)) return edit;
    }
  }
  for (TEdit* edit : {EditW, EditH}) {
    if (!ParseEditNumber(edit->Text(), value)) return edit;
  }
  return nullptr;
}

// The order matters: translating can reset the preset list, so the choice is restored before
// UpdatePosEnabled reads it, and the focus comes last because it depends on EditX being enabled.
void TFormObjectAdd::FormActivate(TObject*) {
  if (!translated_) {
    translated_ = true;
    ToolWindowHost().TranslateCaptions(*this);
    if (!tabCaption_.empty()) TabSheet->SetCaption(tabCaption_);
  }
  // A translation refills the preset list and with it the choice.
  if (ComboBoxPos->ItemIndex() != presetIndex) ComboBoxPos->SetItemIndex(presetIndex);
  UpdatePosEnabled();
  if (EditX->Enabled()) {
    EditX->SetFocus();
    EditX->SelectAll();
  }
}

void TFormObjectAdd::ComboBoxPosChange(TObject*) {
  presetIndex = ComboBoxPos->ItemIndex();
  UpdatePosEnabled();
}

void TFormObjectAdd::BitBtnOkClick(TObject*) {
  // The position boxes count only where the position is given (they are disabled otherwise).
  if (!NumberBoxesHold({{EditX, LabelX, TNumberKind::kSize},
                        {EditY, LabelY, TNumberKind::kSize},
                        {EditW, LabelW, TNumberKind::kSize},
                        {EditH, LabelH, TNumberKind::kSize}})) {
    return;
  }
  // Both checks leave by a plain return, and with mrNone on the button the dialog then stays open.
  if (TEdit* bad = InvalidField()) {
    bad->SetFocus();
    bad->SelectAll();
    return;
  }
  // What was typed counts, also where no key release followed (a paste by the mouse).
  if (ComboBoxPos->ItemIndex() == kPosGiven) {
    // With another preset InvalidField has not looked at the position boxes, so their text is not
    // taken over.
    posEdit.EditXChanged(resolution);
    posEdit.EditYChanged(resolution);
  }
  sizeEdit.EditXChanged(resolution);
  sizeEdit.EditYChanged(resolution);
  SetModalResult(mrOk);
}
