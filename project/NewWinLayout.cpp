// The controls of the new-image dialog at their design places, with the design texts of the
// interface language.

#include "foundation/MessageTable.h"
#include "project/NewWin.h"

namespace {

// Creates the whole component tree of the dialog at fixed coordinates and gives it its captions in
// one of two languages. Two small factories make a control owned by the form, name it, attach it
// to its parent and then place it; BuildControls runs them page by page and keeps the results in
// the form's public pointers, through which the handlers reach the controls. The paint boxes are
// tied here to bitmaps held by the form, so painting means drawing into a bitmap and then
// presenting it. Captions come last, from one table.
template <class T>
T* Make(TFormNew& form, TControl* parent, const wchar_t* name, int left, int top, int width,
        int height) {
  T* control = new T(&form);
  control->Name = name;
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// Unlike Make, this sets only the position and leaves width and height alone, so the coordinates
// passed here say nothing about how much room a caption takes.
TLabel* MakeLabel(TFormNew& form, TControl* parent, const wchar_t* name, int left, int top) {
  TLabel* label = new TLabel(&form);
  label->Name = name;
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

}  // namespace

// The component pointers have no initial value in the class, so this must run before a handler or
// operation touches one of them.
void TFormNew::BuildControls() {
  // Language 0 selects Japanese; every other value falls to the English texts.
  const bool japanese = reru::GetLanguage() == 0;
  SetCaption(japanese ? L"画像の新規作成" : L"New Document");
  // The preset list holds names such as "Doujin Manga (2-Page Spread)": the lists on the left are
  // wide enough for them, the previews and the buttons beside them stand further right.
  SetClientSize(447, 590);

  // The bar gets no bounds of its own: its place comes from the bottom alignment, below the
  // buttons that end at 528 + 27 = 555 of 590.
  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetAlign(alBottom);

  // 8 + 431 = 439 leaves the same margin of 8 on the right of the 447 wide client area; the
  // profile boxes use the same span.
  PageControl = Make<TPageControl>(*this, this, L"PageControl", 8, 8, 431, 362);
  TabSheetSize = new TTabSheet(this);
  TabSheetSize->Name = L"TabSheetSize";
  TabSheetSize->SetPageControl(PageControl);
  TabSheetTemplate = new TTabSheet(this);
  TabSheetTemplate->Name = L"TabSheetTemplate";
  TabSheetTemplate->SetPageControl(PageControl);
  PageControl->SetActivePageIndex(0);

  // Size page.
  TControl* page = TabSheetSize;
  LabelWidth = MakeLabel(*this, page, L"LabelWidth", 8, 12);
  EditWidth = Make<TEdit>(*this, page, L"EditWidth", 72, 8, 80, 21);
  ComboBoxX = Make<TComboBox>(*this, page, L"ComboBoxX", 158, 8, 64, 21);
  LabelHeight = MakeLabel(*this, page, L"LabelHeight", 8, 38);
  EditHeight = Make<TEdit>(*this, page, L"EditHeight", 72, 34, 80, 21);
  ComboBoxY = Make<TComboBox>(*this, page, L"ComboBoxY", 158, 34, 64, 21);
  // Both axes get the same entries in the same order, so an index means the same unit in either
  // list: 0 pixel, 1 cm, 2 inch.
  for (TComboBox* units : {ComboBoxX, ComboBoxY}) {
    for (const wchar_t* unit : {L"pixel", L"cm", L"inch"}) units->AddItem(unit);
  }
  LabelReso = MakeLabel(*this, page, L"LabelReso", 8, 64);
  ComboBoxDpi = Make<TComboBox>(*this, page, L"ComboBoxDpi", 72, 60, 80, 21);
  // Editable, so a resolution outside the list can be typed; the text may therefore be no number,
  // which is why GetDpi can fail.
  ComboBoxDpi->SetEditable(true);
  for (const wchar_t* dpi : {L"1200", L"720", L"600", L"350", L"300", L"150", L"96"})
    ComboBoxDpi->AddItem(dpi);
  ComboBoxDpi->SetText(L"600");
  LabelDpiUnit = MakeLabel(*this, page, L"LabelDpiUnit", 158, 64);
  LabelDpiUnit->SetCaption(L"dpi");
  LabelType = MakeLabel(*this, page, L"LabelType", 8, 90);
  // This list and the layer, background and profile lists get no entries here; whoever fills them
  // must do so after this method.
  ComboBoxType = Make<TComboBox>(*this, page, L"ComboBoxType", 72, 86, 214, 21);
  // 25 rows hold all 23 presets (kPresetCount) without scrolling.
  ComboBoxType->SetMaxVisibleItems(25);
  LabelLayer = MakeLabel(*this, page, L"LabelLayer", 8, 116);
  ComboBoxLayer = Make<TComboBox>(*this, page, L"ComboBoxLayer", 72, 112, 214, 21);
  LabelBG = MakeLabel(*this, page, L"LabelBG", 8, 142);
  // Narrower than the lists above to make room for the swatch: 72 + 179 = 251, a gap of 6, then
  // 257 + 29 = 286, the same right edge as 72 + 214.
  ComboBoxAlpha = Make<TComboBox>(*this, page, L"ComboBoxAlpha", 72, 138, 179, 21);
  PaintBoxColor = Make<TPaintBox>(*this, page, L"PaintBoxColor", 257, 138, 29, 21);
  PaintBoxColor->SetHint(japanese ? L"クリックで色指定" : L"Click to choose the colour");
  // The box is given the address of a member bitmap, so `swatch` has to stay in place for as long
  // as the box may draw it.
  PaintBoxColor->SetPicture(&swatch);
  LabelPreview = MakeLabel(*this, page, L"LabelPreview", 294, 8);
  PaintBoxPreview = Make<TPaintBox>(*this, page, L"PaintBoxPreview", 294, 26, 121, 153);
  PaintBoxPreview->SetPicture(&preview);
  LabelStyle = MakeLabel(*this, page, L"LabelStyle", 8, 176);
  ListBoxStyle = Make<TListBox>(*this, page, L"ListBoxStyle", 8, 194, 407, 100);
  ButtonDelete = Make<TButton>(*this, page, L"ButtonDelete", 295, 300, 120, 25);
  // Disabled at the start, because the style list is still empty and has nothing to delete.
  ButtonDelete->SetEnabled(false);

  // Template page.
  page = TabSheetTemplate;
  LabelTemplateFile = MakeLabel(*this, page, L"LabelTemplateFile", 8, 8);
  ListBoxTemplate = Make<TListBox>(*this, page, L"ListBoxTemplate", 8, 26, 278, 268);
  LabelPreview2 = MakeLabel(*this, page, L"LabelPreview2", 294, 8);
  PaintBoxPreview2 = Make<TPaintBox>(*this, page, L"PaintBoxPreview2", 294, 26, 121, 153);
  // The same bitmap as on the size page. Only one page shows at a time, so PaintPreview has to
  // redraw it when the page changes.
  PaintBoxPreview2->SetPicture(&preview);
  ButtonTemplate = Make<TButton>(*this, page, L"ButtonTemplate", 8, 300, 278, 25);

  // Profiles, for both pages.
  GroupBoxRGB = Make<TGroupBox>(*this, this, L"GroupBoxRGB", 8, 376, 431, 68);
  GroupBoxRGB->SetCaption(L"RGB プロファイル");
  LabelProfileRGB = MakeLabel(*this, GroupBoxRGB, L"LabelProfileRGB", 10, 18);
  ComboBoxProfileRGB = Make<TComboBox>(*this, GroupBoxRGB, L"ComboBoxProfileRGB", 10, 38, 411, 21);
  GroupBoxCMYK = Make<TGroupBox>(*this, this, L"GroupBoxCMYK", 8, 450, 431, 68);
  GroupBoxCMYK->SetCaption(L"CMYK プロファイル");
  LabelProfileCMYK = MakeLabel(*this, GroupBoxCMYK, L"LabelProfileCMYK", 10, 18);
  ComboBoxProfileCMYK =
      Make<TComboBox>(*this, GroupBoxCMYK, L"ComboBoxProfileCMYK", 10, 38, 411, 21);
  // The dashes stand for "no profile chosen"; SelectProfile puts the same text back when a choice
  // is cleared.
  for (TLabel* label : {LabelProfileRGB, LabelProfileCMYK}) {
    label->SetCaption(L"-----");
    label->SetFontBold(true);
  }
  for (TComboBox* list : {ComboBoxProfileRGB, ComboBoxProfileCMYK}) list->SetMaxVisibleItems(30);

  // OK gets no ModalResult here, unlike Cancel below, so accepting the dialog is left to code that
  // sets the result itself, as ListBoxTemplateDblClick does.
  BitBtnOk = Make<TBitBtn>(*this, this, L"BitBtnOk", 266, 528, 84, 27);
  BitBtnOk->SetCaption(L"OK");
  BitBtnOk->SetDefault(true);
  BitBtnCancel = Make<TBitBtn>(*this, this, L"BitBtnCancel", 355, 528, 84, 27);
  BitBtnCancel->ModalResult = mrCancel;

  // Japanese design texts and their English counterparts; the unit lists and the profile group
  // boxes are not translated.
  const struct {
    // The table copies the pointers when it is initialised, so it must stay below the creation of
    // every control it names.
    TControl* control;
    const wchar_t* japanese;
    const wchar_t* english;
  } captions[] = {
      {TabSheetSize, L"サイズ指定", L"Size"},
      {TabSheetTemplate, L"テンプレートから", L"Template"},
      {LabelWidth, L"幅", L"Width"},
      {LabelHeight, L"高さ", L"Height"},
      {LabelType, L"定型", L"Template"},
      {LabelReso, L"解像度", L"Resolution"},
      {LabelLayer, L"レイヤー", L"Layer"},
      {LabelBG, L"背景色", L"BG"},
      {LabelPreview, L"プレビュー", L"Preview"},
      {LabelStyle, L"最近使ったスタイル", L"Recent Styles"},
      {ButtonDelete, L"スタイルの削除", L"Delete Style"},
      {LabelTemplateFile, L"テンプレートファイル", L"Template"},
      {LabelPreview2, L"プレビュー", L"Preview"},
      {ButtonTemplate, L"テンプレートフォルダを開く", L"Open Template Folder"},
      {BitBtnCancel, L"キャンセル", L"Cancel"},
  };
  for (const auto& c : captions) c.control->SetCaption(japanese ? c.japanese : c.english);
}
