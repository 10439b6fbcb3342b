// The caption translation of the running shell: the main menu through the frame's
// TranslateForms, the tool windows through their first activation, in Japanese, English and
// Chinese, checked entry by entry against the caption tables; then the once-per-run rules.

#include <gtest/gtest.h>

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
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/about.h"
#include "app/main.h"
#include "foundation/MessageTable.h"
#include "foundation/MangaTool.h"
#include "foundation/forms/ApplyCaptions.h"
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
#include "platform/forms/ActnList.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"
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

// Components of the tables whose windows have not been built yet (none now). Each must really be
// missing, so that this list shrinks when they arrive.
bool AwaitsItsWindow(const std::wstring&, const std::wstring&) { return false; }

class CaptionTranslation : public MainFormFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    reru::SetLanguage(GetParam());
    ResetCaptionTranslation();
    reru::GetMangaTool().SetRuler();
    InstallToolWindowHooks();
    InstallCaptionTranslation();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    windows_ = {{L"TMainForm", form_},          {L"TFormColor", FormColor},
                {L"TFormPalette", FormPalette}, {L"TFormToolbar", FormToolbar},
                {L"TFormNavi", FormNavi},       {L"TFormControl", FormControl},
                {L"TFormBrush", FormBrush},     {L"TFormBrushControl", FormBrushControl},
                {L"TFormLayer", FormLayer},     {L"TFormProject", FormProject},
                {L"TFormObject", FormObject}};
    for (const auto& [name, window] : windows_) ASSERT_NE(window, nullptr) << name;
  }
  void TearDown() override {
    for (TForm* form : std::initializer_list<TForm*>{FormObject, FormLayer, FormControl, FormToolbar, FormNavi,
                                                     FormResource, FormNew, FormLast, AboutBox, AboutBox3}) {
      if (form != nullptr) TObject::Free(form);
    }
    FreeBrushWindows();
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
  // some texts since; translate again from here and look at once.
  ResetCaptionTranslation();
  if (language != 0) ShellHooks().frame->TranslateForms();
  for (const auto& [name, window] : windows_) {
    if (window == form_) continue;
    // What it could not apply is only what has not been built yet.
    for (const std::wstring& missed : TranslateWindow(*window)) {
      EXPECT_TRUE(AwaitsItsWindow(name, missed.substr(0, missed.find(L'.')))) << missed;
    }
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
      if (AwaitsItsWindow(form, name)) {
        EXPECT_EQ(component, nullptr) << "arrived: drop it from AwaitsItsWindow: " << name;
        continue;
      }
      ASSERT_NE(component, nullptr) << form << " " << name;
      const std::optional<std::wstring> shown = Shown(*component, entry.property);
      ASSERT_TRUE(shown.has_value()) << form << " " << name << " has not the property";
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
  EXPECT_GE(checked, 193 + 8 + 58 + 71 + 1 + 1 + 1 + 1);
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

}  // namespace
