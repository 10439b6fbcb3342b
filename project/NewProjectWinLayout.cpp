// The controls of the new-project dialog at their design places, with the design texts of the
// interface language. The form has no title of its own: each caller sets it.

#include "foundation/MessageTable.h"
#include "project/NewProjectWin.h"

namespace {

template <class T>
T* Make(TFormNewProject& form, TControl* parent, const wchar_t* name, int left, int top, int width,
        int height) {
  T* control = new T(&form);
  control->Name = name;
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* MakeLabel(TFormNewProject& form, TControl* parent, const wchar_t* name, int left, int top) {
  TLabel* label = new TLabel(&form);
  label->Name = name;
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

}  // namespace

void TFormNewProject::BuildControls() {
  const bool japanese = reru::GetLanguage() == 0;
  SetClientSize(329, 372);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetAlign(alBottom);

  GroupBoxProject = Make<TGroupBox>(*this, this, L"GroupBoxProject", 8, 8, 313, 132);
  LabelPageNum = MakeLabel(*this, GroupBoxProject, L"LabelPageNum", 12, 26);
  ComboBoxPageNum = Make<TComboBox>(*this, GroupBoxProject, L"ComboBoxPageNum", 96, 22, 80, 21);
  ComboBoxPageNum->SetEditable(true);
  for (const wchar_t* n : {L"15", L"19", L"31"}) ComboBoxPageNum->AddItem(n);
  ComboBoxPageNum->SetText(L"8");
  LabelPageBegin = MakeLabel(*this, GroupBoxProject, L"LabelPageBegin", 12, 53);
  ComboBoxPageBegin =
      Make<TComboBox>(*this, GroupBoxProject, L"ComboBoxPageBegin", 96, 49, 80, 21);
  ComboBoxPageBegin->SetEditable(true);
  for (const wchar_t* n : {L"1", L"2", L"3", L"4", L"5"}) ComboBoxPageBegin->AddItem(n);
  ComboBoxPageBegin->SetText(L"1");
  ComboBoxFeed = Make<TComboBox>(*this, GroupBoxProject, L"ComboBoxFeed", 12, 77, 290, 21);
  CheckBoxNombre = Make<TCheckBox>(*this, GroupBoxProject, L"CheckBoxNombre", 12, 104, 200, 17);

  GroupBoxPage = Make<TGroupBox>(*this, this, L"GroupBoxPage", 8, 146, 313, 158);
  TControl* page = GroupBoxPage;
  LabelWidth = MakeLabel(*this, page, L"LabelWidth", 12, 26);
  EditWidth = Make<TEdit>(*this, page, L"EditWidth", 96, 22, 80, 21);
  ComboBoxX = Make<TComboBox>(*this, page, L"ComboBoxX", 182, 22, 64, 21);
  LabelHeight = MakeLabel(*this, page, L"LabelHeight", 12, 53);
  EditHeight = Make<TEdit>(*this, page, L"EditHeight", 96, 49, 80, 21);
  ComboBoxY = Make<TComboBox>(*this, page, L"ComboBoxY", 182, 49, 64, 21);
  for (TComboBox* units : {ComboBoxX, ComboBoxY}) {
    for (const wchar_t* unit : {L"pixel", L"cm", L"inch"}) units->AddItem(unit);
  }
  LabelType = MakeLabel(*this, page, L"LabelType", 12, 80);
  ComboBoxType = Make<TComboBox>(*this, page, L"ComboBoxType", 96, 76, 206, 21);
  LabelReso = MakeLabel(*this, page, L"LabelReso", 12, 107);
  ComboBoxDpi = Make<TComboBox>(*this, page, L"ComboBoxDpi", 96, 103, 80, 21);
  ComboBoxDpi->SetEditable(true);
  for (const wchar_t* dpi : {L"1200", L"720", L"600", L"350", L"300", L"150", L"96"})
    ComboBoxDpi->AddItem(dpi);
  ComboBoxDpi->SetText(L"600");
  LabelDpiUnit = MakeLabel(*this, page, L"LabelDpiUnit", 182, 107);
  LabelDpiUnit->SetCaption(L"dpi");
  LabelLayer = MakeLabel(*this, page, L"LabelLayer", 12, 134);
  ComboBoxLayer = Make<TComboBox>(*this, page, L"ComboBoxLayer", 96, 130, 206, 21);

  BitBtnOk = Make<TBitBtn>(*this, this, L"BitBtnOk", 148, 312, 84, 27);
  BitBtnOk->SetCaption(L"OK");
  BitBtnOk->SetDefault(true);
  BitBtnCancel = Make<TBitBtn>(*this, this, L"BitBtnCancel", 237, 312, 84, 27);
  BitBtnCancel->ModalResult = mrCancel;

  const struct {
    TControl* control;
    const wchar_t* japanese;
    const wchar_t* english;
  } captions[] = {
      {GroupBoxProject, L"プロジェクト設定", L"Project Settings"},
      {LabelPageNum, L"ページ数", L"Page Num"},
      {LabelPageBegin, L"開始ページ", L"Begin Page"},
      {CheckBoxNombre, L"ノンブル出力", L"Show Nombre"},
      {GroupBoxPage, L"用紙設定", L"Page Settings"},
      {LabelWidth, L"幅", L"Width"},
      {LabelHeight, L"高さ", L"Height"},
      {LabelType, L"定型", L"Template"},
      {LabelReso, L"解像度", L"Resolution"},
      {LabelLayer, L"レイヤー", L"Layer"},
      {BitBtnCancel, L"キャンセル", L"Cancel"},
  };
  for (const auto& c : captions) c.control->SetCaption(japanese ? c.japanese : c.english);
}
