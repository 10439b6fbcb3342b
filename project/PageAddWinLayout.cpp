// The controls of the page-add dialog at their design places, with the design texts of the
// interface language. The paper preset and layer lists keep their texts in every language.

#include "foundation/MessageTable.h"
#include "forms/ControlBuilder.h"
#include "project/PageAddWin.h"

// The order matters: the page control comes before its sheets, each sheet before its controls, and
// the captions last, because the table at the end reads the finished pointers.
void TFormPageAdd::BuildControls() {
  // Language 0 takes the Japanese texts; every other language gets the English ones.
  const bool japanese = reru::GetLanguage() == 0;
  SetCaption(japanese ? L"ページの作成" : L"Add Page");
  SetClientSize(393, 352);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetAlign(alBottom);

  PageControl = MakeControl<TPageControl>(*this, this, L"PageControl", 8, 8, 377, 250);
  // The sheets are attached in the order New, Template, File, and index 0 below opens the first.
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
  CheckBoxProject = MakeControl<TCheckBox>(*this, TabSheetNew, L"CheckBoxProject", 8, 8, 250, 17);
  CheckBoxProject->SetChecked(true);
  GroupBoxPage = MakeControl<TGroupBox>(*this, TabSheetNew, L"GroupBoxPage", 8, 30, 353, 160);
  // GroupBoxPage must exist by now: BuildPaperRows uses it as the parent of the rows.
  LabelDpi = BuildPaperRows(240, L"LabelDpi");
  // The position in this list is the preset number that LoadPaper selects by, GetPresetSize
  // receives and TPageAddChoice hands on, so the order must not change.
  for (const wchar_t* preset : {L"投稿漫画 ( 25.8 x 36.4 cm )", L"同人漫画 ( 21.0 x 29.8 cm )",
                                L"投稿漫画・見開き", L"同人漫画・見開き"}) {
    ComboBoxType->AddItem(preset);
  }
  // The order matches kLayerKinds, which TakeNewPage indexes with the selected row.
  for (const wchar_t* layer :
       {L"1bpp (モノクロ)", L"8bpp (グレースケール)", L"32bpp (カラー)", L"Vector"}) {
    ComboBoxLayer->AddItem(layer);
  }

  // Template page.
  LabelTemplate = MakeLabel(*this, TabSheetTemplate, L"LabelTemplate", 8, 8, L"");
  ListBoxTemplate = MakeControl<TListBox>(*this, TabSheetTemplate, L"ListBoxTemplate", 8, 26, 190, 187);
  PaintBoxTemplate =
      MakeControl<TPaintBox>(*this, TabSheetTemplate, L"PaintBoxTemplate", 207, 26, 154, 187);
  PaintBoxTemplate->SetPicture(&preview);

  // File page.
  LabelTvp = MakeLabel(*this, TabSheetFile, L"LabelTvp", 8, 8, L"");
  ListBox = MakeControl<TListBox>(*this, TabSheetFile, L"ListBox", 8, 26, 190, 187);
  PaintBox = MakeControl<TPaintBox>(*this, TabSheetFile, L"PaintBox", 207, 26, 154, 187);
  // Both paint boxes show the same picture, so this one must keep the size of PaintBoxTemplate;
  // FormCreate sizes preview by it.
  PaintBox->SetPicture(&preview);

  // The name row belongs to the form and not to a sheet, so it stays in view on all tabs.
  LabelFilename = MakeLabel(*this, this, L"LabelFilename", 8, 270, L"");
  EditFilename = MakeControl<TEdit>(*this, this, L"EditFilename", 96, 266, 160, 21);
  LabelExt = MakeLabel(*this, this, L"LabelExt", 262, 270, L"");
  LabelExt->SetCaption(L".tvp");

  BitBtnOk = MakeControl<TBitBtn>(*this, this, L"BitBtnOk", 212, 298, 84, 27);
  BitBtnOk->SetCaption(L"OK");
  BitBtnOk->SetDefault(true);
  BitBtnCancel = MakeControl<TBitBtn>(*this, this, L"BitBtnCancel", 301, 298, 84, 27);
  // Cancel closes through its modal result alone. OK is given none here, because BitBtnOkClick
  // sets it only after its checks.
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
      {LabelTemplate, L"テンプレート一覧", L"Template"},
      {LabelTvp, L"*.tvp形式ファイル一覧", L"*.tvp files"},
      {LabelFilename, L"ファイル名", L"Filename"},
      {BitBtnCancel, L"キャンセル", L"Cancel"},
  };
  for (const auto& c : captions) c.control->SetCaption(japanese ? c.japanese : c.english);
  SetPaperCaptions(japanese);
}
