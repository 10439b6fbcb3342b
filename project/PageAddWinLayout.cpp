// The controls of the page-add dialog at their design places, with the design texts of the
// interface language. The paper preset and layer lists keep their texts in every language.

#include "foundation/MessageTable.h"
#include "project/PageAddWin.h"

namespace {

template <class T>
T* Make(TFormPageAdd& form, TControl* parent, const wchar_t* name, int left, int top, int width,
        int height) {
  T* control = new T(&form);
  control->Name = name;
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* MakeLabel(TFormPageAdd& form, TControl* parent, const wchar_t* name, int left, int top) {
  TLabel* label = new TLabel(&form);
  label->Name = name;
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

}  // namespace

void TFormPageAdd::BuildControls() {
  const bool japanese = reru::GetLanguage() == 0;
  SetCaption(japanese ? L"ページの作成" : L"Add Page");
  SetClientSize(393, 352);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetAlign(alBottom);

  PageControl = Make<TPageControl>(*this, this, L"PageControl", 8, 8, 377, 250);
  TabSheetNew = new TTabSheet(this);
  TabSheetNew->Name = L"TabSheetNew";
  TabSheetNew->SetPageControl(PageControl);
  TabSheetTemplate = new TTabSheet(this);
  TabSheetTemplate->Name = L"TabSheetTemplate";
  TabSheetTemplate->SetPageControl(PageControl);
  TabSheetFile = new TTabSheet(this);
  TabSheetFile->Name = L"TabSheetFile";
  TabSheetFile->SetPageControl(PageControl);
  PageControl->SetActivePageIndex(0);

  // New page.
  CheckBoxProject = Make<TCheckBox>(*this, TabSheetNew, L"CheckBoxProject", 8, 8, 250, 17);
  CheckBoxProject->SetChecked(true);
  GroupBoxPage = Make<TGroupBox>(*this, TabSheetNew, L"GroupBoxPage", 8, 30, 353, 160);
  TControl* group = GroupBoxPage;
  LabelWidth = MakeLabel(*this, group, L"LabelWidth", 12, 26);
  EditWidth = Make<TEdit>(*this, group, L"EditWidth", 96, 22, 80, 21);
  ComboBoxX = Make<TComboBox>(*this, group, L"ComboBoxX", 182, 22, 64, 21);
  LabelHeight = MakeLabel(*this, group, L"LabelHeight", 12, 53);
  EditHeight = Make<TEdit>(*this, group, L"EditHeight", 96, 49, 80, 21);
  ComboBoxY = Make<TComboBox>(*this, group, L"ComboBoxY", 182, 49, 64, 21);
  for (TComboBox* units : {ComboBoxX, ComboBoxY}) {
    for (const wchar_t* unit : {L"pixel", L"cm", L"inch"}) units->AddItem(unit);
  }
  LabelType = MakeLabel(*this, group, L"LabelType", 12, 80);
  ComboBoxType = Make<TComboBox>(*this, group, L"ComboBoxType", 96, 76, 240, 21);
  for (const wchar_t* preset : {L"投稿漫画 ( 25.8 x 36.4 cm )", L"同人漫画 ( 21.0 x 29.8 cm )",
                                L"投稿漫画・見開き", L"同人漫画・見開き"}) {
    ComboBoxType->AddItem(preset);
  }
  LabelReso = MakeLabel(*this, group, L"LabelReso", 12, 107);
  ComboBoxDpi = Make<TComboBox>(*this, group, L"ComboBoxDpi", 96, 103, 80, 21);
  ComboBoxDpi->SetEditable(true);
  for (const wchar_t* dpi : {L"1200", L"720", L"600", L"350", L"300", L"150", L"96"})
    ComboBoxDpi->AddItem(dpi);
  ComboBoxDpi->SetText(L"600");
  LabelDpi = MakeLabel(*this, group, L"LabelDpi", 182, 107);
  LabelDpi->SetCaption(L"dpi");
  LabelLayer = MakeLabel(*this, group, L"LabelLayer", 12, 134);
  ComboBoxLayer = Make<TComboBox>(*this, group, L"ComboBoxLayer", 96, 130, 240, 21);
  for (const wchar_t* layer :
       {L"1bpp (モノクロ)", L"8bpp (グレースケール)", L"32bpp (カラー)", L"Vector"}) {
    ComboBoxLayer->AddItem(layer);
  }

  // Template page.
  LabelTemplate = MakeLabel(*this, TabSheetTemplate, L"LabelTemplate", 8, 8);
  ListBoxTemplate = Make<TListBox>(*this, TabSheetTemplate, L"ListBoxTemplate", 8, 26, 190, 187);
  PaintBoxTemplate =
      Make<TPaintBox>(*this, TabSheetTemplate, L"PaintBoxTemplate", 207, 26, 154, 187);
  PaintBoxTemplate->SetPicture(&preview);

  // File page.
  LabelTvp = MakeLabel(*this, TabSheetFile, L"LabelTvp", 8, 8);
  ListBox = Make<TListBox>(*this, TabSheetFile, L"ListBox", 8, 26, 190, 187);
  PaintBox = Make<TPaintBox>(*this, TabSheetFile, L"PaintBox", 207, 26, 154, 187);
  PaintBox->SetPicture(&preview);

  LabelFilename = MakeLabel(*this, this, L"LabelFilename", 8, 270);
  EditFilename = Make<TEdit>(*this, this, L"EditFilename", 96, 266, 160, 21);
  LabelExt = MakeLabel(*this, this, L"LabelExt", 262, 270);
  LabelExt->SetCaption(L".tvp");

  BitBtnOk = Make<TBitBtn>(*this, this, L"BitBtnOk", 212, 298, 84, 27);
  BitBtnOk->SetCaption(L"OK");
  BitBtnOk->SetDefault(true);
  BitBtnCancel = Make<TBitBtn>(*this, this, L"BitBtnCancel", 301, 298, 84, 27);
  BitBtnCancel->ModalResult = mrCancel;

  const struct {
    TControl* control;
    const wchar_t* japanese;
    const wchar_t* english;
  } captions[] = {
      {TabSheetNew, L"新規作成", L"New"},
      {TabSheetTemplate, L"テンプレートから新規作成", L"New (from template)"},
      {TabSheetFile, L"ファイルから作成", L"New (from file)"},
      {CheckBoxProject, L"プロジェクト設定を使用", L"Use Project Settings"},
      {GroupBoxPage, L"用紙設定", L"Page Settings"},
      {LabelWidth, L"幅", L"Width"},
      {LabelHeight, L"高さ", L"Height"},
      {LabelType, L"定型", L"Template"},
      {LabelReso, L"解像度", L"Resolution"},
      {LabelLayer, L"レイヤー", L"Layer"},
      {LabelTemplate, L"テンプレート一覧", L"Template"},
      {LabelTvp, L"*.tvp形式ファイル一覧", L"*.tvp files"},
      {LabelFilename, L"ファイル名", L"Filename"},
      {BitBtnCancel, L"キャンセル", L"Cancel"},
  };
  for (const auto& c : captions) c.control->SetCaption(japanese ? c.japanese : c.english);
}
