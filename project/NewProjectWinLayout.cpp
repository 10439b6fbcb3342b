// The controls of the new-project dialog at their design places, with the design texts of the
// interface language. The form has no title of its own: each caller sets it.

#include "foundation/MessageTable.h"
#include "forms/ControlBuilder.h"
#include "project/NewProjectWin.h"

// Groups are created before the controls inside them, because each control is given its parent
// when it is made. The lists made here without rows get them in FormCreate, from the message
// table.
void TFormNewProject::BuildControls() {
  // The language is read once, so the captions stay as they were when the dialog was built.
  const bool japanese = reru::GetLanguage() == 0;
  SetClientSize(329, 372);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetAlign(alBottom);

  GroupBoxProject = MakeControl<TGroupBox>(*this, this, L"GroupBoxProject", 8, 8, 313, 132);
  LabelPageNum = MakeLabel(*this, GroupBoxProject, L"LabelPageNum", 12, 26, L"");
  ComboBoxPageNum = MakeControl<TComboBox>(*this, GroupBoxProject, L"ComboBoxPageNum", 96, 22, 80, 21);
  ComboBoxPageNum->SetEditable(true);
  for (const wchar_t* n : {L"15", L"19", L"31"}) ComboBoxPageNum->AddItem(n);
  // The starting text need not be one of the rows: the box is editable, and 8 is not in its list.
  ComboBoxPageNum->SetText(L"8");
  LabelPageBegin = MakeLabel(*this, GroupBoxProject, L"LabelPageBegin", 12, 53, L"");
  ComboBoxPageBegin =
      MakeControl<TComboBox>(*this, GroupBoxProject, L"ComboBoxPageBegin", 96, 49, 80, 21);
  ComboBoxPageBegin->SetEditable(true);
  for (const wchar_t* n : {L"1", L"2", L"3", L"4", L"5"}) ComboBoxPageBegin->AddItem(n);
  ComboBoxPageBegin->SetText(L"1");
  ComboBoxFeed = MakeControl<TComboBox>(*this, GroupBoxProject, L"ComboBoxFeed", 12, 77, 290, 21);
  CheckBoxNombre = MakeControl<TCheckBox>(*this, GroupBoxProject, L"CheckBoxNombre", 12, 104, 200, 17);

  GroupBoxPage = MakeControl<TGroupBox>(*this, this, L"GroupBoxPage", 8, 146, 313, 158);
  LabelDpiUnit = BuildPaperRows(206, L"LabelDpiUnit");

  BitBtnOk = MakeControl<TBitBtn>(*this, this, L"BitBtnOk", 148, 312, 84, 27);
  BitBtnOk->SetCaption(L"OK");
  // OK gets no modal result here: its click runs the checks in BitBtnOkClick, which sets mrOk
  // itself. Cancel carries mrCancel and needs no handler.
  BitBtnOk->SetDefault(true);
  BitBtnCancel = MakeControl<TBitBtn>(*this, this, L"BitBtnCancel", 237, 312, 84, 27);
  BitBtnCancel->ModalResult = mrCancel;

  // The table copies the control pointers, so it has to stand below the creation of each control
  // it names.
  const struct {
    TControl* control;
    const wchar_t* japanese;
    const wchar_t* english;
  } captions[] = {
      {GroupBoxProject, L"プロジェクト設定", L"Project Settings"},
      {LabelPageNum, L"ページ数", L"Page Num"},
      {LabelPageBegin, L"開始ページ", L"Begin Page"},
      {CheckBoxNombre, L"ノンブル出力", L"Show Nombre"},
      {BitBtnCancel, L"キャンセル", L"Cancel"},
  };
  for (const auto& c : captions) c.control->SetCaption(japanese ? c.japanese : c.english);
  SetPaperCaptions(japanese);
}
