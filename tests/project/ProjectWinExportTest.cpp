// The project window's PSD export and print commands, through their menu handlers: folder,
// overwrite question, option presets, which pages give output, and the failures told.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "i18n/messages/MessageTables.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "platform/FolderPicker.h"
#include "platform/Printer.h"
#include "tests/project/ProjectWindowFixture.h"

namespace projecttest {
namespace {

class RecordingPrinter : public plat::Printer {
 public:
  explicit RecordingPrinter(plat::PrinterCaps caps) : caps_(caps) {}
  plat::PrinterCaps Caps() const override { return caps_; }
  int Copies() const override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  bool BeginDoc(const std::wstring&) override { return true; }
  void Draw(int, int, const std::uint32_t*, int, int, int) override {}
  bool EndDoc() override { return true; }

 private:
  plat::PrinterCaps caps_;
  int copies_ = 3;
};

class ProjectExportCommands : public ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    psd_.reset(NewForm<TFormPSDOption>(nullptr));
    rasterize_.reset(NewForm<TFormRasterizeOption>(nullptr));
    out_ = root_ / "out";
    fs::create_directories(out_);
    plat::SetFolderPicker([this](const plat::FolderRequest& request, fs::path& chosen) {
      folderTitles_.push_back(request.title);
      if (!pickFolder_) return false;
      chosen = out_;
      return true;
    });
    // Begin 1, four pages: page 1 a document, page 2 a spread document holding page 3, page 4
    // without a document.
    MakeProject(4, 1);
    SavePage(0, "p1.tvp", 300, 400);
    SavePage(1, "p2.tvp", 600, 400);
    Page(1).spread = true;
    window_->ManageExportDigit3ItemClick(nullptr);
  }
  void TearDown() override {
    plat::SetFolderPicker({});
    plat::InstallPrinterService({});
    rasterize_.reset();
    psd_.reset();
    ProjectWindow::TearDown();
  }

  void SavePage(int index, const std::string& name, int width, int height) {
    std::unique_ptr<reru::CMangaEngine> engine = reru::LumbraManager::GetInstance()->CreateEngine();
    engine->NewDocument(width, height, reru::CMangaLayer::k1bpp);
    engine->SetDpi(72);
    ASSERT_TRUE(reru::SaveTvp(*engine, W(root_ / name), {}));
    Page(index).filename = reru::Utf8ToWide(name);
  }

  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  void InstallPrinter(plat::PrinterCaps caps) {
    plat::InstallPrinterService({[caps] { return std::make_unique<RecordingPrinter>(caps); }, [] { return false; }});
  }

  std::unique_ptr<TFormPSDOption> psd_;
  std::unique_ptr<TFormRasterizeOption> rasterize_;
  fs::path out_;
  bool pickFolder_ = true;
  std::vector<std::wstring> folderTitles_;
};

TEST_F(ProjectExportCommands, MenuItemsOfTheExportsAreConnected) {
  EXPECT_TRUE(window_->ManageExportPSDItem->Enabled());
  EXPECT_TRUE(window_->ManageExportPrintItem->Enabled());
}

TEST_F(ProjectExportCommands, PsdExportWritesOutputPagesWithPaddedNames) {
  struct Case {
    bool empty;
    std::vector<std::string> files;
  };
  for (const Case& c : {Case{false, {"001.psd", "002.psd"}}, Case{true, {"001.psd", "002.psd", "004.psd"}}}) {
    SCOPED_TRACE(c.empty);
    fs::remove_all(out_);
    fs::create_directories(out_);
    window_->ManageExportEmptyItem->SetChecked(c.empty);
    Answer([](TForm&) { return TModalResult(mrOk); });
    window_->ManageExportPSDItemClick(nullptr);
    EXPECT_EQ(OutFiles(), c.files);
    EXPECT_TRUE(messages_.empty());
  }
  ASSERT_FALSE(folderTitles_.empty());
  EXPECT_EQ(folderTitles_[0], L"フォルダを選択してください");
}

TEST_F(ProjectExportCommands, PsdDialogIsPresetForTheProject) {
  Model().SetBegin(5);
  psd_->CheckBoxCombine->SetChecked(false);
  psd_->ComboBoxBpp->SetItemIndex(2);
  psd_->CheckBoxColor->SetChecked(false);
  Answer([](TForm& dialog) {
    auto& d = dynamic_cast<TFormPSDOption&>(dialog);
    EXPECT_TRUE(d.CheckBoxCombine->Checked());
    EXPECT_FALSE(d.CheckBoxCombine->Enabled());
    EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 1);
    EXPECT_TRUE(d.ComboBoxBpp->Enabled());
    EXPECT_TRUE(d.CheckBoxColor->Checked());
    EXPECT_TRUE(d.CheckBoxHalftone->Enabled());
    EXPECT_TRUE(d.GroupBoxRange->Enabled());
    EXPECT_EQ(d.UpDownBegin->Min, 5);
    EXPECT_EQ(d.UpDownBegin->Max, 8);
    EXPECT_EQ(d.RangeBegin(), 5);
    EXPECT_EQ(d.RangeEnd(), 8);
    // Only the first page of the range.
    d.UpDownTo->SetPosition(5);
    return TModalResult(mrOk);
  });
  window_->ManageExportPSDItemClick(nullptr);
  EXPECT_EQ(OutFiles(), std::vector<std::string>{"005.psd"});
}

TEST_F(ProjectExportCommands, NothingIsWrittenWithoutFolderOrAfterCancel) {
  pickFolder_ = false;
  window_->ManageExportPSDItemClick(nullptr);
  EXPECT_TRUE(shown_.empty());
  pickFolder_ = true;
  Answer([](TForm&) { return TModalResult(mrCancel); });
  window_->ManageExportPSDItemClick(nullptr);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(OutFiles().empty());
}

TEST_F(ProjectExportCommands, OverwriteQuestionSeesPaddedNamesOutsideTheRange) {
  // "003.psd" is the name of a page that gives no output of its own; an unpadded "1.psd" is no
  // export file.
  std::ofstream(out_ / "1.psd") << "keep";
  Answer([](TForm&) { return TModalResult(mrOk); });
  window_->ManageExportPSDItemClick(nullptr);
  EXPECT_TRUE(messages_.empty());

  std::ofstream(out_ / "003.psd") << "keep";
  fs::remove(out_ / "001.psd");
  answer_ = plat::kMsgCancel;
  window_->ManageExportPSDItemClick(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Proceed to overwrite the file?");
  EXPECT_FALSE(fs::exists(out_ / "001.psd"));
  EXPECT_EQ(ReadBytes(out_ / "003.psd"), "keep");
}

TEST_F(ProjectExportCommands, FailedWritesAreToldOnceWithTheirNames) {
  // A folder in place of each file cannot be written over.
  fs::create_directories(out_ / "001.psd");
  fs::create_directories(out_ / "002.psd");
  Answer([](TForm&) { return TModalResult(mrOk); });
  window_->ManageExportPSDItemClick(nullptr);
  ASSERT_EQ(messages_.size(), 2u);  // the overwrite question, then the failure
  EXPECT_EQ(messages_[1], MainMessageText(46) + L"\n\n001.psd\n002.psd");
}

TEST_F(ProjectExportCommands, PrintWithoutPrinterTellsAndStops) {
  for (const plat::PrinterCaps& caps : {plat::PrinterCaps{}, plat::PrinterCaps{600, 600, 0, 7016, 100, 100}}) {
    messages_.clear();
    if (caps.dpiX == 0) {
      plat::InstallPrinterService({});
    } else {
      InstallPrinter(caps);
    }
    window_->ManageExportPrintItemClick(nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], L"The printer could not be obtained.");
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(host_->printed.empty());
  }
}

TEST_F(ProjectExportCommands, PrintGivesEveryOutputPageOnce) {
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  rasterize_->ComboBoxBpp->SetItemIndex(2);
  Answer([](TForm& dialog) {
    auto& d = dynamic_cast<TFormRasterizeOption&>(dialog);
    EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 1);
    EXPECT_FALSE(d.ComboBoxBpp->Enabled());
    return TModalResult(mrOk);
  });
  window_->ManageExportPrintItemClick(nullptr);
  EXPECT_EQ(host_->printed, (std::vector<std::wstring>{L"300x400 at 0", L"600x400 at 0"}));

  host_->printed.clear();
  window_->ManageExportEmptyItem->SetChecked(true);
  Answer([](TForm&) { return TModalResult(mrOk); });
  window_->ManageExportPrintItemClick(nullptr);
  EXPECT_EQ(host_->printed.size(), 3u);
  EXPECT_TRUE(messages_.empty());

  host_->printed.clear();
  host_->prints = false;
  Answer([](TForm&) { return TModalResult(mrOk); });
  window_->ManageExportPrintItemClick(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind(MainMessageText(46), 0), 0u);
}

}  // namespace
}  // namespace projecttest
