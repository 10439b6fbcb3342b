// The caption translation of the running shell: the main menu and the dialogs through the
// frame's TranslateForms, the tool windows through their first activation, in Japanese, English
// and Chinese, checked entry by entry against the caption tables; then the once-per-run rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "panels/brush/BrushWindowHost.h"
#include "tests/app/BrushWindowsCleanUp.h"

#include "app/About3.h"
#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/Mainmenutranslate.h"
#include "app/ParameterDialogs.h"
#include "app/ProjectDialogs.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/about.h"
#include "app/main.h"
#include "foundation/MessageTable.h"
#include "foundation/MangaTool.h"
#include "forms/helpers/ApplyCaptions.h"
#include "i18n/captions/CaptionTable.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "project/ProjectWin.h"
#include "forms/ActnList.h"
#include "forms/ComCtrls.h"
#include "forms/ListView.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "project/NewWin.h"
#include "tests/app/MainFormFixture.h"

namespace {

using reru::CaptionProperty;

// What the component shows of the property; nothing when it has no such property.
std::optional<std::wstring> Shown(TComponent& component, CaptionProperty property) {
  auto joined = [](int count, auto text) {
    std::wstring out;
    for (int i = 0; i < count; ++i) out += (i > 0 ? L"\n" : L"") + text(i);
    return out;
  };
  auto* item = dynamic_cast<TMenuItem*>(&component);
  auto* control = dynamic_cast<TControl*>(&component);
  switch (property) {
    case CaptionProperty::Caption:
      if (item != nullptr) return item->Caption();
      if (control != nullptr) return control->Caption();
      return std::nullopt;
    case CaptionProperty::Hint:
      if (item != nullptr) return item->Hint;
      if (control != nullptr) return control->Hint();
      return std::nullopt;
    case CaptionProperty::SimpleText:
      if (auto* bar = dynamic_cast<TStatusBar*>(&component)) return bar->SimpleText();
      return std::nullopt;
    case CaptionProperty::Items:
      if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
        return joined(combo->Count(), [combo](int i) { return combo->Item(i); });
      }
      return std::nullopt;
    case CaptionProperty::Columns:
      if (auto* list = dynamic_cast<TListView*>(&component)) {
        return joined(list->ColumnCount(), [list](int i) { return list->ColumnCaption(i); });
      }
      return std::nullopt;
  }
  return std::nullopt;
}

class CaptionTranslation : public MainFormFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    reru::SetLanguage(GetParam());
    ResetCaptionTranslation();
    reru::GetMangaTool().SetRuler();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallParameterDialogs();
    InstallProjectDialogs();
    InstallCaptionTranslation();
    InstallFormCreators();
    for (int i = 0; i < App()->ComponentCount(); ++i) before_.insert(App()->Components(i));
    CreateRegisteredForms(*App());
    windows_ = {{L"TMainForm", form_},          {L"TFormColor", FormColor},
                {L"TFormPalette", FormPalette}, {L"TFormToolbar", FormToolbar},
                {L"TFormNavi", FormNavi},       {L"TFormControl", FormControl},
                {L"TFormBrush", FormBrush},     {L"TFormBrushControl", FormBrushControl},
                {L"TFormLayer", FormLayer},     {L"TFormProject", FormProject},
                {L"TFormObject", FormObject}};
    for (const auto& [name, window] : windows_) ASSERT_NE(window, nullptr) << name;
    // The dialogs, by the name of their one window.
    for (const reru::CaptionTable& table : reru::CaptionTables()) {
      const std::wstring form = table.form;
      if (Window(form) != nullptr) continue;
      auto* window = dynamic_cast<TForm*>(FindOwnedComponent(*App(), form.substr(1)));
      ASSERT_NE(window, nullptr) << form;
      windows_.emplace_back(form, window);
      dialogs_.push_back(window);
    }
  }
  void TearDown() override {
    for (TForm* form : std::initializer_list<TForm*>{FormObject, FormLayer, FormControl, FormToolbar, FormNavi,
                                                     FormResource, FormNew, FormLast, AboutBox, AboutBox3}) {
      if (form != nullptr) TObject::Free(form);
    }
    FreeBrushWindows();
    // Every other window that start-up made here, the dialogs among them, latest first.
    for (int i = App()->ComponentCount() - 1; i >= 0; --i) {
      if (i >= App()->ComponentCount()) continue;
      TComponent* c = App()->Components(i);
      if (!before_.contains(c) && dynamic_cast<TForm*>(c) != nullptr) TObject::Free(c);
    }
    ClearFormCreators();
    InstallToolWindowHost(nullptr);
    InstallBrushWindowHost(nullptr);
    ResetCaptionTranslation();
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
    reru::SetLanguage(0);
  }
  TForm* Window(const std::wstring& table) {
    for (const auto& [name, window] : windows_) {
      if (name == table) return window;
    }
    return nullptr;
  }
  // The main window's first activation, and each tool window's.
  void Translate() {
    if (reru::GetLanguage() != 0) ShellHooks().frame->TranslateForms();
    for (const auto& [name, window] : windows_) {
      if (window != form_ && window->OnActivate) window->OnActivate(window);
    }
  }
  std::vector<std::pair<std::wstring, TForm*>> windows_;
  std::vector<TForm*> dialogs_;
  std::set<TComponent*> before_;
};

// Every entry of the main menu's and the tool windows' tables names a component of its window
// with the property's kind, which shows the table's text: in Japanese the designed one (the
// navigator's tooltips excepted, which are set), in English and Chinese the table's.
TEST_P(CaptionTranslation, EveryEntryShowsItsTextOnItsComponent) {
  const int language = GetParam();
  std::map<std::pair<std::wstring, std::wstring>, std::wstring> designed;
  for (const reru::CaptionTable& table : reru::CaptionTables()) {
    TForm* window = Window(table.form);
    if (window == nullptr) continue;
    for (const reru::CaptionEntry& entry : table.entries) {
      TComponent* c = *entry.component == 0 ? window : FindOwnedComponent(*window, entry.component);
      if (c != nullptr) designed[{table.form, entry.component}] = Shown(*c, entry.property).value_or(L"");
    }
  }
  // Start-up has shown (and so translated) some tool windows, and their own code may have set
  // some texts since; translate again from here and look at once. TranslateForms has translated
  // the dialogs; ask them again, each with a fresh start, for what could not be applied.
  ResetCaptionTranslation();
  if (language != 0) ShellHooks().frame->TranslateForms();
  ResetCaptionTranslation();
  for (const auto& [name, window] : windows_) {
    if (window == form_) continue;
    // Every entry finds its component.
    for (const std::wstring& missed : TranslateWindow(*window)) ADD_FAILURE() << name << ": " << missed;
  }
  int checked = 0;
  for (const reru::CaptionTable& table : reru::CaptionTables()) {
    const std::wstring form = table.form;
    TForm* window = Window(form);
    for (const reru::CaptionEntry& entry : table.entries) {
      const std::wstring name = entry.component;
      TComponent* component = window == nullptr ? nullptr
                              : name.empty()    ? window
                                                : FindOwnedComponent(*window, name);
      EXPECT_NE(component, nullptr) << form << " " << name;
      if (component == nullptr) continue;
      const std::optional<std::wstring> shown = Shown(*component, entry.property);
      EXPECT_TRUE(shown.has_value()) << form << " " << name << " has not the property";
      if (!shown) continue;
      ++checked;
      const std::optional<std::wstring> expected = reru::CaptionText(entry, language);
      if (expected) {
        EXPECT_EQ(*shown, *expected) << form << " " << name;
        EXPECT_FALSE(expected->empty()) << form << " " << name;
      } else {
        EXPECT_EQ(*shown, (designed[{form, name}])) << form << " " << name;
        if (*entry.japanese != 0 && language == 0) {
          EXPECT_EQ(*shown, entry.japanese) << form << " " << name;
        }
      }
    }
  }
  // The main menu and the tool windows, then the entries of every dialog.
  EXPECT_GE(checked, 193 + 8 + 58 + 71 + 1 + 1 + 1 + 1 + 378 + 24 + 20 + 13 + 7);
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionTranslation, ::testing::Values(0, 1, 2));

class CaptionTranslationRules : public CaptionTranslation {};

TEST_P(CaptionTranslationRules, MenuItemsChangeWhileTheirActionsKeepTheDesignAndHelpStays) {
  auto item = [this](const wchar_t* name) { return dynamic_cast<TMenuItem*>(FindOwnedComponent(*form_, name)); };
  TMenuItem* fileNew = item(L"FileNewItem");
  ASSERT_NE(fileNew, nullptr);
  ASSERT_NE(fileNew->Action(), nullptr);
  const std::wstring action = fileNew->Action()->Caption();
  const std::wstring help = item(L"HelpItem")->Caption();
  const std::wstring gradientMap = item(L"FilterColorGradmapItem")->Caption();
  Translate();
  EXPECT_EQ(fileNew->Action()->Caption(), action);
  EXPECT_EQ(fileNew->Action(), form_->FindAction(L"ActionFileNew"));
  EXPECT_EQ(fileNew->Caption(), GetParam() == 1 ? L"&New..." : L"新建(&N)...");
  EXPECT_EQ(item(L"HelpItem")->Caption(), help);
  EXPECT_EQ(item(L"FilterColorGradmapItem")->Caption(), gradientMap);
  // The action's later changes leave the item's translated caption alone.
  fileNew->Action()->SetEnabled(false);
  fileNew->Action()->SetEnabled(true);
  EXPECT_EQ(fileNew->Caption(), GetParam() == 1 ? L"&New..." : L"新建(&N)...");
}

TEST_P(CaptionTranslationRules, EachWindowIsTranslatedOnceAndItsOwnLaterTextWins) {
  Translate();
  auto item = [this](const wchar_t* name) { return dynamic_cast<TMenuItem*>(FindOwnedComponent(*form_, name)); };
  // The window sets these itself later; a second activation or TranslateForms changes nothing.
  item(L"FileItem")->SetCaption(L"mine");
  FormPalette->SetCaption(L"mine too");
  FormNavi->ToolButtonZoomIn->SetHint(L"and mine");
  ShellHooks().frame->TranslateForms();
  for (const auto& [name, window] : windows_) {
    if (window != form_ && window->OnActivate) window->OnActivate(window);
    EXPECT_TRUE(TranslateWindow(*window).empty());
  }
  EXPECT_EQ(item(L"FileItem")->Caption(), L"mine");
  EXPECT_EQ(FormPalette->Caption(), L"mine too");
  EXPECT_EQ(FormNavi->ToolButtonZoomIn->Hint(), L"and mine");
  // The Window menu writes main message 4 or 5 over the table's "Show/Hide Window".
  form_->WindowItemClick(item(L"WindowItem"));
  const std::wstring tab = item(L"WindowTabItem")->Caption();
  EXPECT_TRUE(tab == TMainForm::MessageTextU(4) || tab == TMainForm::MessageTextU(5)) << tab.size();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionTranslationRules, ::testing::Values(1, 2));

// A tool window that start-up shows is translated by its first showing, before any activation.
TEST_P(CaptionTranslation, ToolWindowsShownAtStartUpAreTranslatedBeforeTheyAreActivated) {
  int shown = 0;
  for (const auto& [name, window] : windows_) {
    // The palette's title is the hovered colour's name or its message 0, which its own code
    // sets as soon as it draws.
    if (window == form_ || !window->Visible() || window == FormPalette) continue;
    ++shown;
    const reru::CaptionTable* table = reru::FindCaptionTable(name);
    ASSERT_NE(table, nullptr);
    const reru::CaptionEntry& first = table->entries.front();
    const std::optional<std::wstring> text = reru::CaptionText(first, GetParam());
    if (!text) continue;
    TComponent* c = *first.component == 0 ? window : FindOwnedComponent(*window, first.component);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Shown(*c, first.property).value_or(L""), *text) << name;
  }
  EXPECT_GT(shown, 0);
}

// What a translator may not change: where a control stands and whether it shows, works and is
// checked; a drop-down list's selection and a list's columns only where the table refills them.
struct TControlState {
  int left, top, width, height;
  bool visible, enabled, checked;
  int itemIndex, columns;
  bool operator==(const TControlState&) const = default;
};

std::map<TComponent*, TControlState> States(TForm& form) {
  std::map<TComponent*, TControlState> states;
  std::vector<TComponent*> pending{&form};
  while (!pending.empty()) {
    TComponent* c = pending.back();
    pending.pop_back();
    for (int i = 0; i < c->ComponentCount(); ++i) pending.push_back(c->Components(i));
    auto* control = dynamic_cast<TControl*>(c);
    if (control == nullptr) continue;
    TControlState state{control->Left(), control->Top(), control->Width(), control->Height(),
                        control->Visible(), control->Enabled(), false, -2, -1};
    // A label sizes itself to its text.
    if (auto* label = dynamic_cast<TLabel*>(c); label != nullptr && label->AutoSize) state.width = state.height = 0;
    if (auto* box = dynamic_cast<TCheckBox*>(c)) state.checked = box->Checked();
    if (auto* radio = dynamic_cast<TRadioButton*>(c)) state.checked = radio->Checked();
    if (auto* combo = dynamic_cast<TComboBox*>(c)) state.itemIndex = combo->ItemIndex();
    if (auto* list = dynamic_cast<TListView*>(c)) state.columns = list->ColumnCount();
    states[c] = state;
  }
  return states;
}

TEST_P(CaptionTranslationRules, DialogTranslatorsChangeTextsOnly) {
  ResetCaptionTranslation();
  std::map<TForm*, std::map<TComponent*, TControlState>> before;
  for (TForm* dialog : dialogs_) before[dialog] = States(*dialog);
  ShellHooks().frame->TranslateForms();
  for (TForm* dialog : dialogs_) {
    const reru::CaptionTable* table = reru::FindCaptionTable(L"T" + dialog->Name);
    ASSERT_NE(table, nullptr);
    std::map<TComponent*, TControlState> after = States(*dialog);
    for (const reru::CaptionEntry& entry : table->entries) {
      if (entry.property != CaptionProperty::Items) continue;
      auto* combo = dynamic_cast<TComboBox*>(FindOwnedComponent(*dialog, entry.component));
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->ItemIndex(), 0) << entry.component;
      const std::wstring items = entry.english;
      EXPECT_EQ(combo->Count(), static_cast<int>(std::count(items.begin(), items.end(), L'\n')) + 1);
      after[combo].itemIndex = before[dialog][combo].itemIndex;
    }
    for (const auto& [component, state] : before[dialog]) {
      EXPECT_TRUE(after[component] == state) << dialog->Name << " " << component->Name;
    }
  }
}

// TranslateForms runs the dialogs' translators in their fixed order, each on its own window.
TEST_P(CaptionTranslationRules, DialogTranslatorsRunInTheirOrderEachOnItsWindow) {
  const wchar_t* order[] = {
      L"FormBgColor", L"FormBrushDesign", L"FormBrushSizeList", L"FormCustomLayer", L"FormCanvasReso",
      L"FormCanvasSize", L"FormColorManagement", L"FormDither", L"FormEnv", L"FormExport",
      L"FormGridSet", L"FormHomo", L"FormKomaDiv", L"FormLayerHalftone", L"FormLayerProperty",
      L"FormMove", L"FormMoveItem", L"FormName", L"FormNew", L"FormNewProject",
      L"FormObject3D", L"FormObject3DProperty", L"FormObjectAdd", L"FormObjectAddPolygon", L"FormObjectComic",
      L"FormObjectImg", L"FormObjectProperty", L"FormObjectText", L"FormOffset", L"FormPageAdd",
      L"FormPaletteProp", L"FormPrintOut", L"FormProgress", L"FormProjectDelete", L"FormProjectExport",
      L"FormProjectInsert", L"FormProjectWeb", L"FormPSDOption", L"FormRasterizeOption", L"FormRot",
      L"FormSelectBorder", L"FormSelectExtend", L"FormSelectMode", L"FormShortcut", L"FormShortcutInput",
      L"FormTab", L"FormTextureName", L"FormTextureProperty", L"FormZoom", L"FormFilterARGB",
      L"FormFilterBalance", L"FormFilterChannel", L"FormFilterConcent", L"FormFilterGauss", L"FormFilterHSV",
      L"FormFilterLevel", L"FormFilterMosaic", L"FormFilterMotion", L"FormFilterNoise", L"FormFilterPoster",
      L"FormFilterRadial", L"FormFilterRyusen", L"FormFilterTonecurve", L"FormFilterUni", L"FormFilterUnsharp",
      L"FormFilterLens", L"FormFilterWagara"};
  ASSERT_EQ(DialogTranslators().size(), std::size(order));
  ResetCaptionTranslation();
  // Each dialog's first entry shows a mark until its translator has run.
  std::vector<std::pair<TComponent*, CaptionProperty>> marked;
  for (const wchar_t* name : order) {
    TComponent* component = nullptr;
    CaptionProperty property = CaptionProperty::Caption;
    if (auto* dialog = dynamic_cast<TForm*>(FindOwnedComponent(*App(), name))) {
      const reru::CaptionEntry& first = reru::FindCaptionTable(std::wstring(L"T") + name)->entries.front();
      component = *first.component == 0 ? dialog : FindOwnedComponent(*dialog, first.component);
      property = first.property;
      if (auto* control = dynamic_cast<TControl*>(component)) control->SetCaption(L"-");
      if (auto* item = dynamic_cast<TMenuItem*>(component)) item->SetCaption(L"-");
    }
    marked.emplace_back(component, property);
  }
  for (std::size_t i = 0; i < std::size(order); ++i) {
    DialogTranslators()[i]();
    for (std::size_t j = 0; j < marked.size(); ++j) {
      if (marked[j].first == nullptr) continue;
      EXPECT_EQ(Shown(*marked[j].first, marked[j].second) == L"-", j > i) << order[i] << " ran; " << order[j];
    }
  }
}

// The shortcut list's columns are made anew by each translation, two of them however often it
// runs, and the dialog's activation then shares the list's width out as 60 and 40 per cent.
TEST_P(CaptionTranslationRules, ShortcutColumnsStayTwoAndActivationSizesThem) {
  TForm* shortcut = dynamic_cast<TForm*>(FindOwnedComponent(*App(), L"FormShortcut"));
  ASSERT_NE(shortcut, nullptr);
  auto* list = dynamic_cast<TListView*>(FindOwnedComponent(*shortcut, L"ListView"));
  ASSERT_NE(list, nullptr);
  for (int run = 0; run < 2; ++run) {
    ResetCaptionTranslation();
    TranslateFormShortcut();
  }
  ASSERT_EQ(list->ColumnCount(), 2);
  EXPECT_EQ(list->ColumnCaption(0), GetParam() == 1 ? L"Action" : L"动作");
  EXPECT_EQ(list->ColumnCaption(1), GetParam() == 1 ? L"Shortcut" : L"快捷键");
  list->SetColumnWidth(0, 7);
  list->SetColumnWidth(1, 9);
  shortcut->OnActivate(shortcut);
  EXPECT_EQ(list->Width(), 325);
  EXPECT_EQ(list->ColumnWidth(0), 195);
  EXPECT_EQ(list->ColumnWidth(1), 130);
}

}  // namespace
