// Writing a caption table over a form: every kind of property, the entries that cannot be
// applied, the languages that set nothing, and the menu item that keeps its action's caption
// apart from its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/helpers/ApplyCaptions.h"
#include "forms/ActnList.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListView.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"

namespace {

using P = reru::CaptionProperty;

// The application object must exist before the form member is made.
struct AppFirst {
  AppFirst() { FormsApp(); }
};

// Every kind of component a table can name, designed with Japanese texts.
struct DesignedForm : AppFirst {
  DesignedForm() {
    form.Name = L"FormSample";
    form.SetCaption(L"見本");
    auto named = [](TComponent* c, const wchar_t* name) { c->Name = name; };
    named(menu, L"MainMenu");
    named(fileItem, L"FileItem");
    fileItem->SetCaption(L"ファイル(&F)");
    menu->Items()->Add(fileItem);
    named(action, L"ActionOpen");
    action->SetCaption(L"開く(&O)...");
    named(openItem, L"OpenItem");
    openItem->SetAction(action);
    fileItem->Add(openItem);
    named(label, L"LabelSize");
    label->SetParent(&form);
    label->SetCaption(L"サイズ");
    named(check, L"CheckBoxAA");
    check->SetParent(&form);
    check->SetCaption(L"アンチエイリアス");
    check->SetChecked(true);
    named(button, L"SpeedButtonAdd");
    button->SetParent(&form);
    button->SetHint(L"追加");
    named(bar, L"StatusBar");
    bar->SetParent(&form);
    bar->SimplePanel = true;
    bar->SetSimpleText(L"準備完了");
    named(combo, L"ComboBoxMode");
    combo->SetParent(&form);
    for (const wchar_t* item : {L"通常", L"乗算", L"スクリーン"}) combo->AddItem(item);
    combo->SetItemIndex(2);
    named(list, L"ListViewKeys");
    list->SetParent(&form);
    list->AddColumn(L"コマンド", 120);
    list->AddColumn(L"キー", 80);
    // A panel that owns a control of its own: names are found below the form's own components.
    named(panel, L"PanelInner");
    panel->SetParent(&form);
    named(inner, L"LabelInner");
    inner->SetParent(panel);
    inner->SetCaption(L"内側");
  }
  TForm form{nullptr};
  TMainMenu* menu = new TMainMenu(&form);
  TMenuItem* fileItem = new TMenuItem(&form);
  TAction* action = new TAction(&form);
  TMenuItem* openItem = new TMenuItem(&form);
  TLabel* label = new TLabel(&form);
  TCheckBox* check = new TCheckBox(&form);
  TSpeedButton* button = new TSpeedButton(&form);
  TStatusBar* bar = new TStatusBar(&form);
  TComboBox* combo = new TComboBox(&form);
  TListView* list = new TListView(&form);
  TPanel* panel = new TPanel(&form);
  TLabel* inner = new TLabel(panel);
};

constexpr reru::CaptionEntry kEntries[] = {
    {L"", P::Caption, L"見本", L"Sample", L"样本", false, false},
    {L"FileItem", P::Caption, L"ファイル(&F)", L"&File", L"文件(&F)", false, false},
    {L"OpenItem", P::Caption, L"開く(&O)...", L"&Open...", L"打开(&O)...", false, false},
    {L"LabelSize", P::Caption, L"サイズ", L"Size", L"大小", false, false},
    {L"CheckBoxAA", P::Caption, L"", L"", L"", false, true},
    {L"SpeedButtonAdd", P::Hint, L"追加", L"Add", L"添加", true, false},
    {L"StatusBar", P::SimpleText, L"", L"Ready", L"就绪", false, false},
    {L"ComboBoxMode", P::Items, L"", L"Normal\nMultiply", L"正常\n正片叠底", false, false},
    {L"ListViewKeys", P::Columns, L"", L"Command\nKey\nNote", L"命令\n按键\n备注", false, false},
    {L"LabelInner", P::Caption, L"", L"Inside", L"内侧", false, false},
};
constexpr reru::CaptionTable kTable{L"TFormSample", kEntries};

std::vector<std::wstring> Columns(const TListView& list) {
  std::vector<std::wstring> out;
  for (int i = 0; i < list.ColumnCount(); ++i) out.push_back(list.ColumnCaption(i));
  return out;
}

TEST(ApplyCaptions, SetsEveryKindOfPropertyInEnglishAndChinese) {
  struct Case {
    int language;
    std::vector<std::wstring> texts;  // form, file, open, label, check, hint, status, inner
    std::vector<std::wstring> items;
    std::vector<std::wstring> columns;
  } cases[] = {
      {1, {L"Sample", L"&File", L"&Open...", L"Size", L"Anti-aliasing", L"Add", L"Ready", L"Inside"},
       {L"Normal", L"Multiply"}, {L"Command", L"Key", L"Note"}},
      {2, {L"样本", L"文件(&F)", L"打开(&O)...", L"大小", L"消除锯齿", L"添加", L"就绪", L"内侧"},
       {L"正常", L"正片叠底"}, {L"命令", L"按键", L"备注"}},
  };
  for (const Case& c : cases) {
    DesignedForm d;
    EXPECT_TRUE(ApplyCaptions(d.form, kTable, c.language).empty());
    const std::vector<std::wstring> shown = {
        d.form.Caption(), d.fileItem->Caption(), d.openItem->Caption(), d.label->Caption(),
        d.check->Caption(), d.button->Hint(), d.bar->SimpleText(), d.inner->Caption()};
    EXPECT_EQ(shown, c.texts) << c.language;
    ASSERT_EQ(d.combo->Count(), 2);
    EXPECT_EQ(d.combo->Item(0), c.items[0]);
    EXPECT_EQ(d.combo->Item(1), c.items[1]);
    EXPECT_EQ(d.combo->ItemIndex(), 0);
    EXPECT_EQ(Columns(*d.list), c.columns);
    // The widths of the columns that stood there stay; a new column gets a width of its own.
    EXPECT_EQ(d.list->ColumnWidth(0), 120);
    EXPECT_EQ(d.list->ColumnWidth(1), 80);
    EXPECT_GT(d.list->ColumnWidth(2), 0);
    // Texts only: the check mark stays, and the action keeps its designed caption while its
    // item keeps the translated one even when the action changes.
    EXPECT_TRUE(d.check->Checked());
    EXPECT_EQ(d.action->Caption(), L"開く(&O)...");
    EXPECT_EQ(d.openItem->Action(), d.action);
    d.action->SetEnabled(false);
    EXPECT_EQ(d.openItem->Caption(), c.texts[2]);
    EXPECT_FALSE(d.openItem->Enabled());
  }
}

TEST(ApplyCaptions, JapaneseSetsOnlyTheEntriesThatSetItAndOtherLanguagesNothing) {
  for (int language : {0, 3, -1, 42}) {
    DesignedForm d;
    d.button->SetHint(L"");
    EXPECT_TRUE(ApplyCaptions(d.form, kTable, language).empty());
    EXPECT_EQ(d.form.Caption(), L"見本");
    EXPECT_EQ(d.fileItem->Caption(), L"ファイル(&F)");
    EXPECT_EQ(d.check->Caption(), L"アンチエイリアス");
    EXPECT_EQ(d.bar->SimpleText(), L"準備完了");
    EXPECT_EQ(d.combo->Count(), 3);
    EXPECT_EQ(d.combo->ItemIndex(), 2);
    EXPECT_EQ(Columns(*d.list), (std::vector<std::wstring>{L"コマンド", L"キー"}));
    EXPECT_EQ(d.button->Hint(), language == 0 ? L"追加" : L"") << language;
  }
}

TEST(ApplyCaptions, ReportsMissingComponentsAndWrongKindsAndAppliesTheRest) {
  constexpr reru::CaptionEntry entries[] = {
      {L"NoSuchItem", P::Caption, L"", L"Gone", L"无", false, false},
      {L"LabelSize", P::Items, L"", L"A\nB", L"甲\n乙", false, false},
      {L"ComboBoxMode", P::Columns, L"", L"A", L"甲", false, false},
      {L"ListViewKeys", P::SimpleText, L"", L"A", L"甲", false, false},
      {L"MainMenu", P::Caption, L"", L"Menu", L"菜单", false, false},
      {L"LabelSize", P::Caption, L"", L"Size", L"大小", false, false},
  };
  const reru::CaptionTable table{L"TFormSample", entries};
  DesignedForm d;
  const std::vector<std::wstring> missed = ApplyCaptions(d.form, table, 1);
  EXPECT_EQ(missed, (std::vector<std::wstring>{L"NoSuchItem.Caption", L"LabelSize.Items",
                                               L"ComboBoxMode.Columns", L"ListViewKeys.SimpleText",
                                               L"MainMenu.Caption"}));
  EXPECT_EQ(d.label->Caption(), L"Size");
  EXPECT_EQ(d.combo->Count(), 3);
  // Nothing is reported where the language sets nothing.
  EXPECT_TRUE(ApplyCaptions(d.form, table, 0).empty());
  EXPECT_EQ(FindOwnedComponent(d.form, L"LabelInner"), d.inner);
  EXPECT_EQ(FindOwnedComponent(d.form, L"Nothing"), nullptr);
}

}  // namespace
