#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "platform/MessageBox.h"
#include "project/NewWin.h"
#include "project/PageAddWin.h"
#include "project/engine/MangaProjectView.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/DesktopMessages.h"
#include "tests/forms/FormsTestApp.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

std::wstring W(const fs::path& p) { return reru::Utf8ToWide(p.string()); }

// A document whose left half is red, so that its thumbnail can be told from the backdrop.
void SaveDocument(const fs::path& path, int width, int height) {
  reru::CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.NewDocument(width, height, 2));
  reru::CImageTile32& tiles = engine.GetCurrentLayer()->GetTile32();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width / 2; ++x) tiles.SetPixel(x, y, 0xFFFF0000u);
  }
  ASSERT_TRUE(reru::SaveTvp(engine, W(path), {}));
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// A project folder with good, damaged and misplaced documents, and a template folder.
class PageAddDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    root_ = fs::temp_directory_path() /
            ("tv-pageadd-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "project" / "sub");
    fs::create_directories(root_ / "project" / "folder.tvp");
    fs::create_directories(root_ / "template");
    SaveDocument(root_ / "project" / "0001.tvp", 600, 300);
    SaveDocument(root_ / "project" / "0002.TVP", 300, 900);
    SaveDocument(root_ / "project" / "sub" / "0003.tvp", 300, 300);
    fs::copy_file(fs::path(TV_PROJECT_CORPUS) / "templates" / "zeros.tvp",
                  root_ / "project" / "broken.tvp");
    WriteText(root_ / "project" / "notes.txt", "not a page");
    SaveDocument(root_ / "template" / "plain.tvp", 300, 600);
    fs::copy_file(fs::path(TV_PROJECT_CORPUS) / "templates" / "header-only.tvp",
                  root_ / "template" / "damaged.tvp");
    SetNewFormSettings({nullptr, W(root_) + L"/", W(root_ / "template") + L"/"});
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return int(plat::kMsgOk);
    });
    // The project's paper: the first preset at 600 dpi.
    project_.SetWidth(25.8);
    project_.SetHeight(36.4);
    project_.SetUnitX(1);
    project_.SetUnitY(1);
    project_.SetDpi(600);
    project_.SetType(0);
    project_.SetLayerKind(0);
  }
  void TearDown() override {
    form_.reset();
    plat::InstallMessageBox(previousBox_);
    SetNewFormSettings({});
    reru::SetLanguage(language_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // As the project window shows it for a page named `name`.
  TFormPageAdd& Open(const std::wstring& name = L"0004") {
    form_.reset(NewForm<TFormPageAdd>(nullptr));
    form_->Prepare(W(root_ / "project"), &project_, name);
    form_->Show();
    form_->FormActivate(form_.get());
    return *form_;
  }
  void ChoosePage(int index) {
    form_->PageControl->SetActivePageIndex(index);
    form_->PageControlChange(form_->PageControl);
  }
  void TypeName(const std::wstring& name) {
    form_->EditFilename->SetText(name);
    std::uint16_t key = 0;
    form_->EditFilenameKeyUp(form_->EditFilename, key, {});
  }
  void ClickFile(TListBox* list, const std::wstring& name) {
    for (int i = 0; i < list->Count(); ++i) {
      if (list->Item(i) == name) list->SetItemIndex(i);
    }
    ASSERT_EQ(list->Item(list->ItemIndex()), name);
    if (list == form_->ListBox)
      form_->ListBoxClick(list);
    else
      form_->ListBoxTemplateClick(list);
  }
  bool PressOk() {
    form_->SetModalResult(mrNone);
    form_->BitBtnOkClick(form_->BitBtnOk);
    return form_->ModalResult() == mrOk;
  }
  std::wstring Status() const { return form_->StatusBar->SimpleText(); }
  // Under a real display, TV_SCREENSHOT names a file for a picture of the dialog with the
  // document selected again once the window manager has activated it (which clears selections).
  void SaveScreenshot(const std::wstring& selected) {
    const char* path = std::getenv("TV_SCREENSHOT");
    if (path == nullptr) return;
    Pump(300);
    ClickFile(form_->ListBox, selected);
    Pump(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap shot = screen != nullptr ? screen->grabWindow(0) : QPixmap();
    if (shot.isNull() || shot.toImage().allGray()) shot = form_->Widget()->window()->grab();
    shot.save(QString::fromUtf8(path));
  }
  static std::vector<std::wstring> Items(const TListBox* list) {
    std::vector<std::wstring> items;
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->Item(i));
    return items;
  }

  fs::path root_;
  reru::CMangaProjectView project_;
  std::unique_ptr<TFormPageAdd> form_;
  std::vector<std::wstring> messages_;
  plat::MessageBoxImpl previousBox_;
  int language_ = 0;
};

TEST_F(PageAddDialog, TheSizeBoxesKeepTheInputMethodAway) {
  TFormPageAdd& f = Open();
  EXPECT_FALSE(TakesInputMethod(f.EditWidth));
  EXPECT_FALSE(TakesInputMethod(f.EditHeight));
}

TEST_F(PageAddDialog, ListsHoldTheDocumentsDirectlyInTheFoldersByName) {
  TFormPageAdd& f = Open();
  EXPECT_EQ(Items(f.ListBox), (std::vector<std::wstring>{L"0001.tvp", L"0002.TVP", L"broken.tvp"}));
  EXPECT_EQ(Items(f.ListBoxTemplate), (std::vector<std::wstring>{L"damaged.tvp", L"plain.tvp"}));
  EXPECT_EQ(f.projectFolder, W(root_ / "project") + L"/");
  EXPECT_EQ(f.EditFilename->Text(), L"0004");
  EXPECT_EQ(f.Caption(), L"Add Page");
  EXPECT_EQ(f.PageControl->PageCount(), 3);
  EXPECT_EQ(f.ComboBoxType->Item(0), L"投稿漫画 ( 25.8 x 36.4 cm )");
  EXPECT_EQ(f.ComboBoxLayer->Item(1), L"8bpp (グレースケール)");
}

TEST_F(PageAddDialog, TheNameIsCheckedAgainstTheProjectFolder) {
  TFormPageAdd& f = Open();
  WriteText(root_ / "project" / "x.tvp.tvp", "");
  const struct {
    const wchar_t* name;
    const wchar_t* status;
  } cases[] = {
      {L"0004", L""},
      {L"0001", L"ファイル名が重複しています"},
      {L"0002", L""},  // "0002.TVP" is another file on this system
      {L"0001.tvp", L""},  // looked up as "0001.tvp.tvp"
      {L"x.tvp", L"ファイル名が重複しています"},
      {L"a:b", L"無効なファイル名です"},
      {L"a?b", L"無効なファイル名です"},
      {L"a/b", L"無効なファイル名です"},
      {L"", L"無効なファイル名です"},
      {L"say \"hi\"", L""},  // a legal file-name character here
  };
  for (int page : {0, 1}) {
    ChoosePage(page);
    // The template page also needs its template.
    if (page == 1) ClickFile(f.ListBoxTemplate, L"plain.tvp");
    for (const auto& c : cases) {
      TypeName(c.name);
      EXPECT_EQ(Status(), c.status) << reru::WideToUtf8(c.name);
      EXPECT_EQ(f.BitBtnOk->Enabled(), std::wstring(c.status).empty()) << reru::WideToUtf8(c.name);
      EXPECT_TRUE(f.EditFilename->Enabled());
    }
  }
  TypeName(L"0001.tvp");
  EXPECT_EQ(f.NewFileName(), L"0001.tvp.tvp");
  // A file that appears after the last key is still caught by OK.
  TypeName(L"0009");
  WriteText(root_ / "project" / "0009.tvp", "");
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(Status(), L"ファイル名が重複しています");
}

TEST_F(PageAddDialog, ProjectSettingsAndAResolutionThatKeepsThePixels) {
  TFormPageAdd& f = Open();
  EXPECT_TRUE(f.CheckBoxProject->Checked());
  EXPECT_FALSE(f.GroupBoxPage->Enabled());
  EXPECT_FALSE(f.EditWidth->Enabled());
  EXPECT_FALSE(f.ComboBoxDpi->Enabled());
  EXPECT_EQ(f.EditWidth->Text(), L"25.8");
  EXPECT_EQ(f.EditHeight->Text(), L"36.4");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), 0);

  f.CheckBoxProject->SetChecked(false);
  EXPECT_TRUE(f.EditWidth->Enabled());
  EXPECT_TRUE(f.ComboBoxLayer->Enabled());
  EXPECT_EQ(f.EditWidth->Text(), L"25.8");
  f.ComboBoxDpi->SetItemIndex(4);
  ASSERT_EQ(f.ComboBoxDpi->Text(), L"300");
  f.ComboBoxDpiSelect(f.ComboBoxDpi);
  EXPECT_EQ(f.EditWidth->Text(), L"51.6");
  EXPECT_EQ(f.EditHeight->Text(), L"72.8");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  f.ComboBoxLayer->SetItemIndex(3);
  TPageAddChoice choice = f.TakeNewPage();
  EXPECT_EQ(choice.width, 6094);
  EXPECT_EQ(choice.height, 8598);
  EXPECT_EQ(choice.dpi, 300);
  EXPECT_EQ(choice.layerKind, 4);
  EXPECT_EQ(choice.preset, -1);

  // A preset is taken in cm at the resolution shown; a typed size clears it again.
  f.ComboBoxType->SetItemIndex(3);
  f.ComboBoxTypeSelect(f.ComboBoxType);
  EXPECT_EQ(f.EditWidth->Text(), L"42.0");
  EXPECT_EQ(f.TakeNewPage().width, 4960);
  EXPECT_EQ(f.TakeNewPage().preset, 3);
  f.EditHeight->SetText(L"10");
  std::uint16_t key = 0;
  f.EditHeightKeyUp(f.EditHeight, key, {});
  EXPECT_EQ(f.TakeNewPage().height, 1181);
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  // A resolution that is no number gives a 600-dpi page.
  f.ComboBoxDpi->SetText(L"abc");
  EXPECT_EQ(f.TakeNewPage().dpi, 600);

  // Checking the box again brings the project's values back.
  f.CheckBoxProject->SetChecked(true);
  EXPECT_EQ(f.EditWidth->Text(), L"25.8");
  EXPECT_EQ(f.ComboBoxDpi->Text(), L"600");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), 0);
  EXPECT_EQ(f.ComboBoxLayer->ItemIndex(), 0);
  choice = f.TakeNewPage();
  EXPECT_EQ(choice.width, 6094);
  EXPECT_EQ(choice.height, 8598);
  EXPECT_EQ(choice.dpi, 600);
  EXPECT_EQ(choice.layerKind, 0);
  EXPECT_EQ(choice.preset, 0);
  EXPECT_TRUE(PressOk());
}

// OK on the file page waits for a document whose thumbnail was read; a selection that cannot be
// read takes that away again.
TEST_F(PageAddDialog, FilePageNeedsAReadableThumbnail) {
  TFormPageAdd& f = Open();
  ChoosePage(2);
  EXPECT_EQ(Status(), L"プロジェクトと同一フォルダのファイルのみ、追加できます");
  EXPECT_FALSE(f.EditFilename->Enabled());
  EXPECT_FALSE(f.LabelExt->Enabled());
  EXPECT_FALSE(f.BitBtnOk->Enabled());
  EXPECT_FALSE(PressOk());

  ClickFile(f.ListBox, L"broken.tvp");
  EXPECT_FALSE(f.hasFileThumb);
  EXPECT_FALSE(f.BitBtnOk->Enabled());
  // Only the checkerboard: white at the corner, grey five pixels on.
  EXPECT_EQ(f.preview.GetPixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(f.preview.GetPixel(5, 0), 0xFFE0E0E0u);
  EXPECT_EQ(f.preview.GetPixel(5, 5), 0xFFFFFFFFu);

  ClickFile(f.ListBox, L"0001.tvp");
  ASSERT_TRUE(f.hasFileThumb);
  EXPECT_TRUE(f.BitBtnOk->Enabled());
  EXPECT_EQ(f.SelectedFileName(), L"0001.tvp");
  // 600 x 300 fitted into 154 x 187, centred.
  ASSERT_EQ(f.preview.Width(), 154);
  ASSERT_EQ(f.preview.Height(), 187);
  ASSERT_EQ(f.fileThumb.Width(), 154);
  ASSERT_EQ(f.fileThumb.Height(), 77);
  const int top = 187 / 2 - 77 / 2;
  // The red half as it is, the transparent half over the checkerboard, which the rows above
  // and below show too.
  auto checker = [](int x, int y) { return ((x / 5) + (y / 5)) % 2 == 0 ? 0xFFFFFFFFu : 0xFFE0E0E0u; };
  for (int x : {0, 20, 50, 70}) {
    for (int y : {top, top + 38, top + 76}) EXPECT_EQ(f.preview.GetPixel(x, y), 0xFFFF0000u) << x << " " << y;
  }
  for (int x : {90, 120, 153}) EXPECT_EQ(f.preview.GetPixel(x, top + 38), checker(x, top + 38)) << x;
  EXPECT_EQ(f.preview.GetPixel(20, top - 1), checker(20, top - 1));
  EXPECT_EQ(f.preview.GetPixel(20, top + 77), checker(20, top + 77));
  SaveScreenshot(L"0001.tvp");
  EXPECT_TRUE(PressOk());

  // The damaged one after the good one: no longer acceptable.
  ClickFile(f.ListBox, L"broken.tvp");
  EXPECT_FALSE(f.hasFileThumb);
  EXPECT_FALSE(f.BitBtnOk->Enabled());
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(f.preview.GetPixel(20, 93), checker(20, 93));

  // A document that vanished after the listing is no readable selection either.
  ClickFile(f.ListBox, L"0002.TVP");
  EXPECT_TRUE(f.BitBtnOk->Enabled());
  fs::remove(root_ / "project" / "0001.tvp");
  ClickFile(f.ListBox, L"0001.tvp");
  EXPECT_FALSE(f.BitBtnOk->Enabled());

  // Each showing starts without a selection; coming back from another window keeps it.
  ClickFile(f.ListBox, L"0002.TVP");
  f.FormActivate(&f);
  EXPECT_TRUE(f.hasFileThumb);
  f.Hide();
  f.Show();
  f.FormActivate(&f);
  EXPECT_EQ(f.ListBox->ItemIndex(), -1);
  EXPECT_FALSE(f.hasFileThumb);
  EXPECT_FALSE(f.BitBtnOk->Enabled());
}

TEST_F(PageAddDialog, TemplatePageNeedsATemplate) {
  TFormPageAdd& f = Open();
  ChoosePage(1);
  EXPECT_EQ(Status(), L"");
  EXPECT_FALSE(f.BitBtnOk->Enabled());
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(f.TemplatePath(), L"");

  ClickFile(f.ListBoxTemplate, L"damaged.tvp");
  EXPECT_FALSE(f.hasTemplateThumb);
  // Every damaged sample: no thumbnail, the checkerboard alone.
  for (const auto& entry : fs::directory_iterator(fs::path(TV_PROJECT_CORPUS) / "templates")) {
    const std::wstring name = L"corpus-" + W(entry.path().filename());
    fs::copy_file(entry.path(), root_ / "template" / reru::WideToUtf8(name));
    f.ListFiles(f.projectFolder);
    ClickFile(f.ListBoxTemplate, L"plain.tvp");
    ASSERT_TRUE(f.hasTemplateThumb);
    ClickFile(f.ListBoxTemplate, name);
    EXPECT_FALSE(f.hasTemplateThumb) << entry.path();
    EXPECT_EQ(f.preview.GetPixel(77, 93), 0xFFE0E0E0u) << entry.path();
  }
  ClickFile(f.ListBoxTemplate, L"plain.tvp");
  EXPECT_TRUE(f.hasTemplateThumb);
  EXPECT_EQ(f.templateThumb.Width(), 93);  // 300 x 600 in 154 x 187
  EXPECT_EQ(f.templateThumb.Height(), 187);
  EXPECT_TRUE(f.BitBtnOk->Enabled());
  EXPECT_EQ(f.TemplatePath(), W(root_ / "template") + L"/plain.tvp");
  EXPECT_TRUE(PressOk());
  TypeName(L"0001");
  EXPECT_FALSE(f.BitBtnOk->Enabled());
}

// A paste with the mouse or a drop changes a box without a key release: OK takes what it shows.
TEST_F(PageAddDialog, OkTakesTheWidthTheBoxShowsHoweverItGotThere) {
  TFormPageAdd& f = Open();
  f.CheckBoxProject->SetChecked(false);
  f.ComboBoxDpi->SetText(L"600");
  f.ComboBoxX->SetItemIndex(0);
  f.ComboBoxXSelect(f.ComboBoxX);
  f.EditWidth->SetText(L"1000");
  std::uint16_t key = 0;
  f.EditWidthKeyUp(f.EditWidth, key, {});
  f.EditWidth->SetText(L"1500");
  EXPECT_TRUE(PressOk());
  EXPECT_EQ(f.TakeNewPage().width, 1500);
  f.EditWidth->SetText(L"40000");
  EXPECT_FALSE(PressOk());
}

TEST_F(PageAddDialog, OkRefusesAPaperNoPageCanHave) {
  TFormPageAdd& f = Open();
  f.CheckBoxProject->SetChecked(false);
  const struct {
    int unit;
    const wchar_t* width;
    const wchar_t* dpi;
    std::wstring message;
  } cases[] = {
      {0, L"32760", L"600", L""},
      {0, L"32761", L"600", L"Width and height of the page must be between 1 and 32760 pixels"},
      {0, L"0", L"600", L"Width and height of the page must be between 1 and 32760 pixels"},
      {1, L"200", L"600", L"Width and height of the page must be between 1 and 32760 pixels"},
      {1, L"25.8", L"0", L"The resolution must be between 1 and 10000 dpi"},
      {1, L"25.8", L"20000", L"The resolution must be between 1 and 10000 dpi"},
      // Texts that are no numbers are refused by the name of their box.
      {1, L"25.8", L"x", L"Please type a whole number into \"Resolution\" (\"x\" is not a whole number)"},
      {1, L"２５．８ｃｍ", L"600", L"Please type a number into \"Width\" (\"２５．８ｃｍ\" is not a number)"},
      // An input method's full-width digits and point are numbers.
      {1, L"２５．８", L"６００", L""},
      {1, L"25.8", L"２００００", L"The resolution must be between 1 and 10000 dpi"},
  };
  for (const auto& c : cases) {
    messages_.clear();
    f.ComboBoxDpi->SetText(L"600");
    f.ComboBoxX->SetItemIndex(c.unit);
    f.ComboBoxXSelect(f.ComboBoxX);
    f.EditWidth->SetText(c.width);
    std::uint16_t key = 0;
    f.EditWidthKeyUp(f.EditWidth, key, {});
    f.ComboBoxDpi->SetText(c.dpi);
    EXPECT_EQ(PressOk(), c.message.empty()) << reru::WideToUtf8(c.width);
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0], c.message);
      // The box to mend has the keyboard, its text selected.
      const bool resolution = c.message.find(L"esolution") != std::wstring::npos;
      TControl* box = resolution ? static_cast<TControl*>(f.ComboBoxDpi) : f.EditWidth;
      QWidget* focus = forms_test::KeyTarget(f.Window());
      EXPECT_TRUE(focus == box->Widget() || box->Widget()->isAncestorOf(focus)) << reru::WideToUtf8(c.width);
      EXPECT_EQ(forms_test::LineEditOf(box->Widget())->selectedText().toStdWString(),
                box == f.EditWidth ? std::wstring(c.width) : std::wstring(c.dpi));
      // Back from the message box the dialog keeps the paper to be mended.
      f.FormActivate(&f);
      EXPECT_FALSE(f.CheckBoxProject->Checked());
      EXPECT_EQ(f.EditWidth->Text(), c.width);
    }
  }
}

}  // namespace
