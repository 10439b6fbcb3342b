#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <unistd.h>

#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/ConfigFile.h"
#include "foundation/TextConvert.h"
#include "project/NewWin.h"
#include "tests/app/MainFormFixture.h"

namespace {

// File > New with the dialog answered from a queued step once it is up.
class FileNewTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    SetNewFormSettings({&config_, L"", L""});
    dialog_ = NewForm<TFormNew>(App());
    form_->Show();
    form_->FReady = true;
  }
  void TearDown() override {
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    TObject::Free(dialog_);
    SetNewFormSettings({});
    MainFormFixture::TearDown();
  }
  // Runs File > New; `answer` fills the dialog while it is shown and returns its result.
  void FileNew(std::function<TModalResult(TFormNew&)> answer) {
    QTimer::singleShot(0, [this, answer] { dialog_->SetModalResult(answer(*dialog_)); });
    form_->FindAction(L"ActionFileNew")->Execute();
    Pump();
  }
  static void Type(TEdit* edit, const wchar_t* text, TFormNew& d) {
    edit->SetText(text);
    std::uint16_t key = 0;
    if (edit == d.EditWidth)
      d.EditWidthKeyUp(edit, key, {});
    else
      d.EditHeightKeyUp(edit, key, {});
  }
  reru::CMangaEngine* Document() const {
    TMDIChild* child = form_->ActiveChild();
    return child != nullptr ? child->Document() : nullptr;
  }

  reru::CConfigFile config_;
  TFormNew* dialog_ = nullptr;
};

TEST_F(FileNewTest, TheDialogsDefaultsGiveATransparent2000PixelPage) {
  FileNew([](TFormNew&) { return mrOk; });
  reru::CMangaEngine* doc = Document();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetWidth(), 2000);
  EXPECT_EQ(doc->GetHeight(), 2000);
  EXPECT_EQ(doc->GetDpi(), 600);
  EXPECT_TRUE(doc->IsTransBG());
  ASSERT_EQ(doc->GetLayers().Count(), 1);
  EXPECT_TRUE(doc->GetLayer(0)->Is32bpp());
  EXPECT_EQ(dialog_->styles.Count(), 1);
}

TEST_F(FileNewTest, A4At350DpiWithAGreyLayerAndColouredBackground) {
  FileNew([](TFormNew& d) {
    d.ComboBoxDpi->SetText(L"350");
    d.ComboBoxType->SetItemIndex(9);
    d.ComboBoxTypeSelect(d.ComboBoxType);
    d.ComboBoxLayer->SetItemIndex(1);
    d.ComboBoxAlpha->SetItemIndex(1);
    d.bgColor = 0xFF336699;
    return mrOk;
  });
  reru::CMangaEngine* doc = Document();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetWidth(), 2893);
  EXPECT_EQ(doc->GetHeight(), 4092);
  EXPECT_EQ(doc->GetDpi(), 350);
  EXPECT_FALSE(doc->IsTransBG());
  EXPECT_EQ(doc->BgColor(), 0xFF336699u);
  ASSERT_EQ(doc->GetLayers().Count(), 1);
  EXPECT_TRUE(doc->GetLayer(0)->Is8bpp());
}

TEST_F(FileNewTest, ComicPresetsAddTheirGuideOnABottomVectorLayer) {
  const struct {
    int preset;
    bool guide;
    double outerWidth;
    bool spread;
    const wchar_t* name;
  } cases[] = {
      {0, true, 22.0, false, L"Pro Manga"},
      {1, true, 18.2, false, L"Doujin Manga"},
      {2, true, 22.0, true, L"Pro Manga (2-Page Spread)"},
      {3, true, 18.2, true, L"Doujin Manga (2-Page Spread)"},
      {4, false, 0, false, L""},
      {9, false, 0, false, L""},
      {-1, false, 0, false, L""},
  };
  reru::SetLanguage(1);
  for (const auto& c : cases) {
    FileNew([&c](TFormNew& d) {
      d.ComboBoxDpi->SetText(L"150");
      d.ComboBoxType->SetItemIndex(c.preset);
      d.ComboBoxTypeSelect(d.ComboBoxType);
      d.ComboBoxLayer->SetItemIndex(0);
      return mrOk;
    });
    reru::CMangaEngine* doc = Document();
    ASSERT_NE(doc, nullptr);
    if (!c.guide) {
      ASSERT_EQ(doc->GetLayers().Count(), 1) << c.preset;
      EXPECT_EQ(doc->CountComicTemplates(), 0);
      continue;
    }
    ASSERT_EQ(doc->GetLayers().Count(), 2) << c.preset;
    reru::CMangaLayer* bottom = doc->GetLayer(0);
    EXPECT_TRUE(bottom->IsVector());
    EXPECT_TRUE(doc->GetLayer(1)->Is1bpp());
    EXPECT_EQ(doc->GetCurrentLayer(), doc->GetLayer(1));
    ASSERT_EQ(bottom->GetVectors().Count(), 1);
    const reru::CMangaVector* guide = bottom->GetVectors().Get(0);
    EXPECT_EQ(guide->GetProp().type, reru::TMangaVectorProp::kComicTemplate);
    EXPECT_EQ(guide->GetProp().name, c.name);
    EXPECT_EQ(guide->GetProp().comic.outerWidth, c.outerWidth);
    EXPECT_EQ(guide->GetProp().comic.open, c.spread);
    EXPECT_EQ(doc->CountComicTemplates(), 1);
  }
  reru::SetLanguage(0);
}

TEST_F(FileNewTest, CancelAndTextsThatAreNoNumbersCreateNothing) {
  FileNew([](TFormNew&) { return mrCancel; });
  EXPECT_EQ(form_->MDIChildCount(), 0);
  FileNew([](TFormNew& d) {
    Type(d.EditHeight, L"tall", d);
    return mrOk;
  });
  EXPECT_EQ(form_->MDIChildCount(), 0);
  EXPECT_EQ(dialog_->styles.Count(), 0);
}

// The template chosen when OK is pressed is the one that opens. The dialog lists the template
// folder anew at every activation, dropping the selection, and an activation may reach it only
// after OK (the window system's events come late on a busy machine). Here that activation is held
// back and delivered right after the click, before the main window reads the choice; a template
// that goes away between OK and the open is told, not passed over.
TEST_F(FileNewTest, TheTemplateChosenAtOkOpensThoughTheListIsRebuiltAfterIt) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("tv-filenew-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, width, height] : {std::tuple{"a.tvp", 320, 240}, std::tuple{"b.tvp", 300, 200}}) {
    reru::CMangaEngine engine(nullptr, nullptr);
    ASSERT_TRUE(engine.NewDocument(width, height, 2));
    ASSERT_TRUE(reru::SaveTvp(engine, reru::Utf8ToWide((folder / name).string()), {}));
  }
  SetNewFormSettings({&config_, L"", reru::Utf8ToWide(folder.string()) + L"/"});

  // Picks the template, presses OK, then lets the late activation in; `afterOk` runs last.
  auto chooseAndOk = [](const std::wstring& name, std::function<void()> afterOk) {
    return [name, afterOk](TFormNew& d) {
      d.PageControl->SetActivePageIndex(1);
      d.PageControlChange(d.PageControl);
      d.FillTemplateList();
      for (int i = 0; i < d.ListBoxTemplate->Count(); ++i)
        if (d.ListBoxTemplate->Item(i) == name) d.ListBoxTemplate->SetItemIndex(i);
      d.ListBoxTemplateClick(d.ListBoxTemplate);
      EXPECT_FALSE(d.GetTemplatePath().empty());
      d.BitBtnOk->Click();
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(d.Window(), &activate);
      // The activation did reach the dialog: its list has no selection now.
      EXPECT_EQ(d.ListBoxTemplate->ItemIndex(), -1);
      if (afterOk) afterOk();
      return d.ModalResult();
    };
  };

  FileNew(chooseAndOk(L"b.tvp", {}));
  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(form_->MDIChildCount(), 1);
  reru::CMangaEngine* doc = Document();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetWidth(), 300);
  EXPECT_EQ(doc->GetHeight(), 200);
  EXPECT_EQ(doc->GetName(), L"Untitled");

  // Gone between OK and the open: a message names it, and no window opens.
  FileNew(chooseAndOk(L"a.tvp", [&] { fs::remove(folder / "a.tvp"); }));
  EXPECT_EQ(form_->MDIChildCount(), 1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(L"a.tvp"), std::wstring::npos);

  fs::remove_all(folder);
}

}  // namespace
