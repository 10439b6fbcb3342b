// The project window's PSD export and print commands, through their menu handlers: folder,
// overwrite question, option presets, which pages give output, and the failures told.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/MessageTable.h"
#include "foundation/ProgressWindow.h"
#include "foundation/WriteError.h"
#include "i18n/messages/MessageTables.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "platform/AppDataFolder.h"
#include "platform/FolderPicker.h"
#include "platform/Keys.h"
#include "platform/Printer.h"
#include "project/PrintOutWin.h"
#include "project/ProjectWebWin.h"
#include "project/engine/ProjectExport.h"
#include "tests/foundation/ProgressReports.h"
#include "tests/project/ProjectWindowFixture.h"
#include "tests/forms/DesktopMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace projecttest {
namespace {

// What the project's print sent to the printer.
struct PrintLog {
  int jobs = 0;
  int pages = 0;
  int draws = 0;
  bool grey = false;
  bool begins = true;
  // A printer that writes a file (as a PDF printer does: emptied when the job begins, a line a
  // page, the trailer at its end) prints into this one; empty for a printer of the desktop. What
  // the file named `watched` held at each page ("-" for no file).
  std::wstring file;
  fs::path watched;
  std::vector<std::string> during;
  // Called with the page's number as each page begins, on the thread that prints it.
  std::function<void(int)> onPage;
};

class RecordingPrinter : public plat::Printer {
 public:
  RecordingPrinter(plat::PrinterCaps caps, std::shared_ptr<PrintLog> log) : caps_(caps), log_(std::move(log)) {}
  plat::PrinterCaps Caps() const override { return caps_; }
  int Copies() const override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  void SetGreyscale(bool grey) override { log_->grey = grey; }
  bool BeginDoc(const std::wstring&) override {
    if (!log_->begins) return false;
    ++log_->jobs;
    if (!log_->file.empty()) out_.open(reru::WideToUtf8(log_->file), std::ios::binary | std::ios::trunc);
    return Page();
  }
  bool NewPage() override { return Page(); }
  void Draw(int, int, const std::uint32_t*, int, int, int) override { ++log_->draws; }
  bool EndDoc() override {
    if (out_.is_open()) {
      out_ << "%%EOF\n";
      out_.close();
    }
    return true;
  }
  std::wstring OutputFile() const override { return log_->file; }
  bool SetOutputFile(const std::wstring& path) override {
    if (log_->file.empty()) return false;
    log_->file = path;
    return true;
  }

 private:
  bool Page() {
    ++log_->pages;
    if (out_.is_open()) {
      out_ << "page\n";
      out_.flush();
    }
    if (!log_->watched.empty())
      log_->during.push_back(fs::exists(log_->watched) ? ReadBytes(log_->watched) : "-");
    if (log_->onPage) log_->onPage(log_->pages);
    return true;
  }

  plat::PrinterCaps caps_;
  std::shared_ptr<PrintLog> log_;
  int copies_ = 3;
  std::ofstream out_;
};

class ProjectExportCommands : public ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    psd_.reset(NewForm<TFormPSDOption>(nullptr));
    web_.reset(NewForm<TFormProjectWeb>(nullptr));
    rasterize_.reset(NewForm<TFormRasterizeOption>(nullptr));
    printOut_.reset(NewForm<TFormPrintOut>(nullptr));
    out_ = root_ / "out";
    fs::create_directories(out_);
    plat::SetFolderPicker([this](const plat::FolderRequest& request, fs::path& chosen) {
      folderTitles_.push_back(request.title);
      folderStarts_.push_back(request.start);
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
    printOut_.reset();
    rasterize_.reset();
    web_.reset();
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
    plat::InstallPrinterService(
        {[caps, log = printLog_] { return std::make_unique<RecordingPrinter>(caps, log); }, [] { return false; }});
  }

  std::unique_ptr<TFormPSDOption> psd_;
  std::unique_ptr<TFormRasterizeOption> rasterize_;
  std::unique_ptr<TFormPrintOut> printOut_;
  std::unique_ptr<TFormProjectWeb> web_;
  fs::path out_;
  std::shared_ptr<PrintLog> printLog_ = std::make_shared<PrintLog>();
  bool pickFolder_ = true;
  std::vector<std::wstring> folderTitles_;
  std::vector<fs::path> folderStarts_;
};

TEST_F(ProjectExportCommands, MenuItemsOfTheExportsAreConnected) {
  EXPECT_TRUE(window_->ManageExportPSDItem->Enabled());
  EXPECT_TRUE(window_->ManageExportWebItem->Enabled());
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
    host_->loadReports = 0;
    window_->ManageExportPSDItemClick(nullptr);
    EXPECT_EQ(OutFiles(), c.files);
    EXPECT_TRUE(messages_.empty());
    // Each page document read is reported to the debug log; the empty page reads none.
    EXPECT_EQ(host_->loadReports, 2);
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

// The exports' folder picker opens in the folder chosen last, else in the project's folder, else
// in the user's own folders; never in the process's working folder.
TEST_F(ProjectExportCommands, TheFolderPickerOpensInTheLastExportFolderElseTheProjectsFolder) {
  pickFolder_ = false;
  window_->ManageExportPSDItemClick(nullptr);
  ASSERT_EQ(folderStarts_.size(), 1u);
  EXPECT_EQ(folderStarts_.back(), root_);
  // A cancelled picker leaves nothing to remember.
  window_->ManageExportWebItemClick(nullptr);
  EXPECT_EQ(folderStarts_.back(), root_);
  // A folder chosen is where both exports start next, even when the export was then cancelled.
  pickFolder_ = true;
  Answer([](TForm&) { return TModalResult(mrCancel); });
  window_->ManageExportPSDItemClick(nullptr);
  pickFolder_ = false;
  window_->ManageExportWebItemClick(nullptr);
  EXPECT_EQ(folderStarts_.back(), out_);
  window_->ManageExportPSDItemClick(nullptr);
  EXPECT_EQ(folderStarts_.back(), out_);
  // Once it has gone, the project's folder again; with that gone too, the user's own folders.
  fs::remove_all(out_);
  window_->ManageExportPSDItemClick(nullptr);
  EXPECT_EQ(folderStarts_.back(), root_);
  Model().SetPath(W(root_ / "gone" / "comic.tvps"));
  window_->ManageExportPSDItemClick(nullptr);
  EXPECT_EQ(folderStarts_.back(), plat::DialogStartFolder({}));
  EXPECT_NE(folderStarts_.back(), fs::current_path());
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

// One warning names the folder, why the system refused the files and the files that failed, in
// each language (it once listed the files alone, without the folder or the reason).
TEST_F(ProjectExportCommands, FailedWritesAreToldOnceWithTheFolderTheReasonAndTheirNames) {
  const std::wstring folder = W(out_);
  // A folder in place of each file cannot be written over: the system's own words, in English.
  fs::create_directories(out_ / "001.psd");
  fs::create_directories(out_ / "002.psd");
  Answer([](TForm&) { return TModalResult(mrOk); });
  window_->ManageExportPSDItemClick(nullptr);
  ASSERT_EQ(messages_.size(), 2u);  // the overwrite question, then the failure
  EXPECT_EQ(messages_[1], L"Failed to save the file\n\n" + folder +
                              L"\nThe system reported an error (EISDIR: Is a directory)\n\n001.psd\n002.psd");
  fs::remove_all(out_);
  fs::create_directories(out_);

  // A full disk, for the web pictures.
  const int language = reru::GetLanguage();
  reru::InstallWriteFault([](const std::string&, reru::TWriteStep step) {
    return step == reru::TWriteStep::kWrite ? ENOSPC : 0;
  });
  const std::wstring expected[] = {
      L"ファイルの保存に失敗しました\n\n" + folder + L"\nディスクの空き容量が不足しています\n\n001.png\n002.png",
      L"Failed to save the file\n\n" + folder + L"\nThere is not enough free space on the disk\n\n001.png\n002.png",
      L"未能保存文件\n\n" + folder + L"\n磁盘空间不足\n\n001.png\n002.png",
  };
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(lang);
    reru::SetLanguage(lang);
    messages_.clear();
    Answer([](TForm&) { return TModalResult(mrOk); });
    window_->ManageExportWebItemClick(nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], expected[lang]);
    EXPECT_TRUE(OutFiles().empty());
  }
  reru::InstallWriteFault({});
  reru::SetLanguage(language);
}

// The files or pages that failed are listed up to ten; a longer list ends with a line that says
// how many more there are, in the interface's language, so that the message fits the screen. (A
// failed export of 200 pages once named them all: a message 4,700 pixels high, its OK button off
// the screen.)
TEST_F(ProjectExportCommands, ALongListOfFailuresIsCutShortWithACount) {
  window_->ManageExportEmptyItem->SetChecked(true);
  const int language = reru::GetLanguage();
  // A full disk for the files exported.
  const std::string out = out_.string() + "/";
  reru::InstallWriteFault([out](const std::string& target, reru::TWriteStep step) {
    return step == reru::TWriteStep::kWrite && target.compare(0, out.size(), out) == 0 ? ENOSPC : 0;
  });
  const std::wstring more[] = {L"…ほか 190 件", L"… and 190 more", L"…另外 190 项"};
  struct TCase {
    const char* what;
    int pages;
    int language;
    std::function<void()> run;
    std::function<std::wstring(int)> entry;
    int listed;
    std::wstring last;
  };
  auto web = [&] { window_->ManageExportWebItemClick(nullptr); };
  auto psd = [&] { window_->ManageExportPSDItemClick(nullptr); };
  auto print = [&] {
    Answer([](TForm&) { return TModalResult(mrOk); });
    window_->ManageExportPrintItemClick(nullptr);
  };
  auto png = [](int n) { return reru::ExportFileName(n, false, L".png"); };
  auto psdName = [](int n) { return reru::ExportFileName(n, false, L".psd"); };
  auto number = [](int n) { return std::to_wstring(n); };
  const TCase cases[] = {
      {"11 web pictures", 11, 1, web, png, 11, png(11)},
      {"12 web pictures", 12, 1, web, png, 10, L"… and 2 more"},
      {"200 web pictures, Japanese", 200, 0, web, png, 10, more[0]},
      {"200 web pictures, English", 200, 1, web, png, 10, more[1]},
      {"200 web pictures, Chinese", 200, 2, web, png, 10, more[2]},
      {"200 PSD files", 200, 1, psd, psdName, 10, more[1]},
      {"200 printed pages", 200, 1, print, number, 10, more[1]},
  };
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  printLog_->begins = false;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeProject(c.pages, 1);
    // Every page blank paper, each output on its own.
    for (int i = 0; i < c.pages; ++i) {
      Page(i).filename.clear();
      Page(i).spread = false;
    }
    Model().SetDpi(72);
    Model().SetWidth(32);
    Model().SetHeight(45);
    reru::SetLanguage(c.language);
    messages_.clear();
    Answer([](TForm&) { return TModalResult(mrOk); });
    c.run();
    ASSERT_EQ(messages_.size(), 1u);
    std::vector<std::wstring> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = messages_[0].find(L'\n', from)) != std::wstring::npos; from = at + 1)
      lines.push_back(messages_[0].substr(from, at - from));
    lines.push_back(messages_[0].substr(from));
    // The entries come after the message's own lines and a blank one.
    const auto blank = std::find(lines.rbegin(), lines.rend(), L"");
    ASSERT_NE(blank, lines.rend());
    const std::vector<std::wstring> entries(blank.base(), lines.end());
    const std::size_t expected = std::size_t(c.listed) + (c.listed < c.pages ? 1 : 0);
    ASSERT_EQ(entries.size(), expected);
    for (int i = 0; i < c.listed; ++i) EXPECT_EQ(entries[std::size_t(i)], c.entry(i + 1));
    EXPECT_EQ(entries.back(), c.last);
  }
  reru::InstallWriteFault({});
  reru::SetLanguage(language);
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

TEST_F(ProjectExportCommands, PrintShowsTheOptionsAndGivesEveryOutputPageOnce) {
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  rasterize_->ComboBoxBpp->SetItemIndex(2);
  printOut_->UpDownNum->SetPosition(5);
  Answer([](TForm& dialog) {
    auto& d = dynamic_cast<TFormRasterizeOption&>(dialog);
    EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 1);
    EXPECT_FALSE(d.ComboBoxBpp->Enabled());
    return TModalResult(mrOk);
  });
  Answer([](TForm& dialog) {
    auto& d = dynamic_cast<TFormPrintOut&>(dialog);
    // One copy of each page; the preview shows the first page with a document (300 x 400 at
    // 72 dpi: 4.2 x 5.6 inches of the 8.3 x 11.7 inch paper).
    EXPECT_EQ(d.UpDownNum->Position(), 1);
    EXPECT_FALSE(d.UpDownNum->Enabled());
    EXPECT_FALSE(d.EditNum->Enabled());
    EXPECT_EQ(d.LabelDpi->Caption(), L"600 dpi");
    EXPECT_EQ(d.PageImageWidth(), 90);
    d.ComboBoxPos->SetItemIndex(1);
    return TModalResult(mrOk);
  });
  window_->ManageExportPrintItemClick(nullptr);
  EXPECT_EQ(shown_, (std::vector<std::wstring>{L"FormRasterizeOption", L"FormPrintOut"}));
  // One grey job of two pages (blank paper: nothing is drawn on them).
  EXPECT_EQ(printLog_->jobs, 1);
  EXPECT_EQ(printLog_->pages, 2);
  EXPECT_TRUE(printLog_->grey);
  EXPECT_EQ(printLog_->draws, 0);
  // The page shown in the options, then the two printed.
  EXPECT_EQ(host_->loadReports, 3);
  EXPECT_TRUE(host_->printed.empty());

  *printLog_ = PrintLog();
  window_->ManageExportEmptyItem->SetChecked(true);
  Answer([](TForm&) { return TModalResult(mrOk); });
  Answer([](TForm&) { return TModalResult(mrOk); });
  window_->ManageExportPrintItemClick(nullptr);
  EXPECT_EQ(printLog_->pages, 3);
  EXPECT_TRUE(messages_.empty());

  *printLog_ = PrintLog();
  printLog_->begins = false;
  Answer([](TForm&) { return TModalResult(mrOk); });
  Answer([](TForm&) { return TModalResult(mrOk); });
  window_->ManageExportPrintItemClick(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"The printer could not be obtained.\n\n1\n2\n4");
}

TEST_F(ProjectExportCommands, PrintStopsAtCancelInEitherDialog) {
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  Answer([](TForm&) { return TModalResult(mrCancel); });
  window_->ManageExportPrintItemClick(nullptr);
  Answer([](TForm&) { return TModalResult(mrOk); });
  Answer([](TForm&) { return TModalResult(mrCancel); });
  window_->ManageExportPrintItemClick(nullptr);
  EXPECT_EQ(shown_, (std::vector<std::wstring>{L"FormRasterizeOption", L"FormRasterizeOption", L"FormPrintOut"}));
  EXPECT_TRUE(host_->printed.empty());
  EXPECT_TRUE(messages_.empty());
}

// A progress window that stands on the screen from the start and whose Cancel the user clicks in
// the events of the first report it is given.
class CCancelledWindow : public reru::CProgressWindowBase {
 public:
  CCancelledWindow() : previous_(reru::InstallProgressWindow(this)) {}
  ~CCancelledWindow() override { reru::InstallProgressWindow(previous_); }
  CCancelledWindow(const CCancelledWindow&) = delete;
  CCancelledWindow& operator=(const CCancelledWindow&) = delete;

  bool IsWindowVisible() const override { return true; }
  void ShowWindow() override {}
  void HideWindow() override {}
  void SetCancelEnabled(bool enabled) override { cancelEnabled_ = enabled; }
  int BarMaximum() const override { return 100; }
  void SetBarPosition(int) override {}
  std::wstring StatusText() const override { return {}; }
  void SetStatusText(const std::wstring&) override {}
  void RefreshWindow() override {}
  void PumpMessages() override {
    if (cancelEnabled_) CancelClick();
  }

 private:
  reru::CProgressWindowBase* previous_;
  bool cancelEnabled_ = false;
};

// Cancel clicked while the first page is read for the print options: the print stops there, before
// its options are asked and anything is printed.
TEST_F(ProjectExportCommands, PrintStopsWhenTheReadOfItsFirstPageIsCancelled) {
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  Answer([](TForm&) { return TModalResult(mrOk); });
  Answer([](TForm&) { return TModalResult(mrOk); });
  {
    const tvtest::CSteppingTicks clock(200);
    const CCancelledWindow window;
    window_->ManageExportPrintItemClick(nullptr);
    EXPECT_TRUE(window.IsCancelled());
  }
  EXPECT_EQ(shown_, (std::vector<std::wstring>{L"FormRasterizeOption"}));
  EXPECT_EQ(printLog_->jobs, 0);
  EXPECT_TRUE(host_->printed.empty());
  EXPECT_TRUE(messages_.empty());
}

// A progress window on the screen from the start whose Cancel the user clicks in the events of
// the report it is given as the `at`-th (counted from 1). It keeps what its status line says right
// after the click.
class CCancelAtWindow : public CCancelledWindow {
 public:
  explicit CCancelAtWindow(int at) : at_(at) {}
  void SetCancelEnabled(bool enabled) override { enabled_ = enabled; }
  std::wstring StatusText() const override { return status_; }
  void SetStatusText(const std::wstring& text) override { status_ = text; }
  void PumpMessages() override {
    if (enabled_ && ++pumps_ == at_) {
      CancelClick();
      atCancel_ = status_;
    }
  }
  const std::wstring& StatusAtCancel() const { return atCancel_; }

 private:
  int at_;
  int pumps_ = 0;
  bool enabled_ = false;
  std::wstring status_;
  std::wstring atCancel_;
};

// Cancel clicked while forty blank pages are exported or printed: no page is begun after it, and
// the command says how many of its pages were written or printed (they are in the folder or on the
// printer), where it once ended without a word.
// Each tells at once, from the click on, that it stops after the page under way, or, for the
// exports, after the pages being written.
TEST_F(ProjectExportCommands, ACancelledExportSaysHowManyOfItsPagesWereWritten) {
  MakeProject(40, 1);
  Model().SetDpi(72);
  Model().SetWidth(320);
  Model().SetHeight(450);
  window_->ManageExportEmptyItem->SetChecked(true);
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  struct TCommand {
    const char* what;
    std::function<void()> run;
    std::function<int()> output;
    const wchar_t* before;
    const wchar_t* after;
    const wchar_t* notice;
  };
  const TCommand commands[] = {
      {"PSD export", [&] { window_->ManageExportPSDItemClick(nullptr); }, [&] { return int(OutFiles().size()); },
       L"The export was cancelled: ", L" of 40 pages were written.", L"Export stops after these pages ("},
      {"web export", [&] { window_->ManageExportWebItemClick(nullptr); }, [&] { return int(OutFiles().size()); },
       L"The export was cancelled: ", L" of 40 pages were written.", L"Export stops after these pages ("},
      {"print", [&] {
         // The print options first, read under a progress window of their own.
         Answer([](TForm&) { return TModalResult(mrOk); });
         window_->ManageExportPrintItemClick(nullptr);
       },
       [&] { return printLog_->pages; }, L"Printing was cancelled: ", L" of 40 pages were printed.",
       L"Print stops after this page ("},
  };
  for (const TCommand& command : commands) {
    SCOPED_TRACE(command.what);
    fs::remove_all(out_);
    fs::create_directories(out_);
    *printLog_ = PrintLog();
    messages_.clear();
    Answer([](TForm&) { return TModalResult(mrOk); });
    std::wstring atCancel;
    {
      const tvtest::CSteppingTicks clock(200);
      const CCancelAtWindow window(12);
      command.run();
      EXPECT_TRUE(window.IsCancelled());
      atCancel = window.StatusAtCancel();
    }
    const std::wstring notice = command.notice;
    EXPECT_EQ(atCancel.substr(0, notice.size()), notice) << reru::WideToUtf8(atCancel);
    // The number told is the files in the folder, or the pages the printer took.
    const int done = command.output();
    EXPECT_LT(done, 40);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], command.before + std::to_wstring(done) + command.after);
  }
}

// A progress window, hidden until shown, that notes what `state` said when it was shown.
class CShowingWindow : public CCancelledWindow {
 public:
  explicit CShowingWindow(std::function<std::string()> state) : state_(std::move(state)) {}
  bool IsWindowVisible() const override { return visible_; }
  void ShowWindow() override {
    if (!visible_) shownAt.push_back(state_());
    visible_ = true;
  }
  void HideWindow() override { visible_ = false; }
  void PumpMessages() override {}
  std::wstring StatusText() const override { return status_; }
  void SetStatusText(const std::wstring& text) override { status_ = text; }
  // Paints on the screen with an empty status line (no clock).
  void RefreshWindow() override {
    if (visible_ && status_.empty()) ++blankPaints;
  }
  std::vector<std::string> shownAt;
  int blankPaints = 0;

 private:
  std::function<std::string()> state_;
  bool visible_ = false;
  std::wstring status_;
};

// The exports and the print of a project's pages show their window at once, before their first
// page is read: the user sees from the click on OK that they run, and the window shows its clock
// until the first page is counted. (The window once waited for a second, or for the first report
// after it, while the first files were written.) Shift held keeps it away, as it does for every
// operation.
TEST_F(ProjectExportCommands, TheExportsShowTheirWindowAtOnce) {
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  struct TCommand {
    const char* what;
    std::function<void()> run;
  };
  const TCommand commands[] = {
      {"PSD export", [&] { window_->ManageExportPSDItemClick(nullptr); }},
      {"web export", [&] { window_->ManageExportWebItemClick(nullptr); }},
      {"print", [&] {
         Answer([](TForm&) { return TModalResult(mrOk); });
         window_->ManageExportPrintItemClick(nullptr);
       }},
  };
  for (const bool quiet : {false, true}) {
    for (const TCommand& command : commands) {
      SCOPED_TRACE(std::string(command.what) + (quiet ? ", Shift held" : ""));
      fs::remove_all(out_);
      fs::create_directories(out_);
      *printLog_ = PrintLog();
      host_->loadReports = 0;
      Answer([](TForm&) { return TModalResult(mrOk); });
      // The clock stands still: a window that waits for its second never shows.
      const tvtest::CSteppingTicks clock(0);
      if (quiet) plat::SetKeyDown(plat::kVkShift, true);
      std::vector<std::string> shownAt;
      {
        CShowingWindow window([&] {
          return std::to_string(host_->loadReports) + " read, " + std::to_string(OutFiles().size() + printLog_->pages) +
                 " out";
        });
        command.run();
        shownAt = window.shownAt;
        EXPECT_EQ(window.blankPaints, 0);
      }
      if (quiet) plat::SetKeyDown(plat::kVkShift, false);
      EXPECT_GT(OutFiles().size() + std::size_t(printLog_->pages), 0u);
      if (quiet) {
        EXPECT_TRUE(shownAt.empty());
      } else {
        // The print reads its first page for its options first, under a window of its own that
        // waits as any other.
        const std::string before = command.what == std::string("print") ? "1 read, 0 out" : "0 read, 0 out";
        EXPECT_EQ(shownAt, std::vector<std::string>{before});
      }
    }
  }
}

// A progress window on the screen whose Cancel the user clicks as soon as `now` says so.
class CCancelWhenWindow : public CCancelledWindow {
 public:
  explicit CCancelWhenWindow(std::function<bool()> now) : now_(std::move(now)) {}
  void PumpMessages() override {
    if (!IsCancelled() && now_()) {
      CancelClick();
      clicked_ = true;
    }
  }
  // Whether Cancel was clicked; may be asked from any thread.
  bool Clicked() const { return clicked_; }

 private:
  std::function<bool()> now_;
  std::atomic<bool> clicked_ = false;
};

// A print into a file (a desktop printer set to print into one, or the file printer of a desktop
// without printers) writes a file beside it, which takes its place only once the job has ended
// whole: until then the file named keeps what it held. A print cancelled part of the way, or one
// whose file cannot be put in place, leaves it so, and nothing of its own beside it; the message
// then says that none of the pages were printed. (Such a print once wrote the file in place, which
// stayed unreadable, without its trailer, until the print ended.)
TEST_F(ProjectExportCommands, APrintIntoAFileReplacesTheFileOnlyOnceWhole) {
  MakeProject(40, 1);
  Model().SetDpi(72);
  Model().SetWidth(320);
  Model().SetHeight(450);
  window_->ManageExportEmptyItem->SetChecked(true);
  InstallPrinter({600, 600, 4960, 7016, 100, 100});
  const fs::path named = out_ / "print.pdf";
  struct TCase {
    const char* what;
    bool cancel;
    bool replaceFails;
    bool replaced;
    std::wstring message;
  };
  std::wstring unsent = L"The printer could not be obtained.\n";
  for (int number = 1; number <= 10; ++number) unsent += L"\n" + std::to_wstring(number);
  unsent += L"\n… and 30 more";
  const TCase cases[] = {
      {"printed whole", false, false, true, L""},
      {"cancelled", true, false, false, L"Printing was cancelled: 0 of 40 pages were printed."},
      {"its file not put in place", false, true, false, unsent},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out_);
    fs::create_directories(out_);
    std::ofstream(named, std::ios::binary) << "earlier";
    *printLog_ = PrintLog();
    printLog_->file = W(named);
    printLog_->watched = named;
    messages_.clear();
    if (c.replaceFails)
      reru::InstallWriteFault([](const std::string&, reru::TWriteStep step) {
        return step == reru::TWriteStep::kReplace ? EIO : 0;
      });
    Answer([](TForm&) { return TModalResult(mrOk); });
    Answer([](TForm&) { return TModalResult(mrOk); });
    {
      const tvtest::CSteppingTicks clock(200);
      // Cancel once some of the pages have been printed. The pages are printed beside the reading
      // of the next ones, far faster than the window is pumped: the third page waits for the click,
      // so that the print cannot have ended before it.
      std::atomic<bool> third = false;
      const CCancelWhenWindow window([&] { return c.cancel && third; });
      if (c.cancel)
        printLog_->onPage = [&](int page) {
          if (page != 3) return;
          third = true;
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (!window.Clicked() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
      window_->ManageExportPrintItemClick(nullptr);
      printLog_->onPage = nullptr;
      EXPECT_EQ(window.IsCancelled(), c.cancel);
    }
    reru::InstallWriteFault({});
    // Pages went to the printer, while the file named kept what it held.
    ASSERT_GE(printLog_->during.size(), 1u);
    for (const std::string& seen : printLog_->during) EXPECT_EQ(seen, "earlier");
    // The printer writes into the file named again for the next print.
    EXPECT_EQ(printLog_->file, W(named));
    const std::string now = ReadBytes(named);
    if (c.replaced) {
      EXPECT_EQ(now.substr(0, 5), "page\n");
      EXPECT_EQ(now.substr(now.size() - 6), "%%EOF\n");
      EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 41);
    } else {
      EXPECT_EQ(now, "earlier");
    }
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"print.pdf"});
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0], c.message);
    }
  }
}

// --- Web export ---------------------------------------------------------------------------------

TEST_F(ProjectExportCommands, WebExportIsPresetAndWritesFittedPictures) {
  web_->ComboBoxFormat->SetItemIndex(1);
  web_->UpdateDepthEnabled();
  web_->CheckBoxNombre->SetEnabled(true);
  web_->ComboBoxWidth->SetText(L"100");
  web_->ComboBoxHeight->SetText(L"100");
  Model().SetNombre(false);
  Answer([](TForm& dialog) {
    auto& d = dynamic_cast<TFormProjectWeb&>(dialog);
    EXPECT_EQ(d.ComboBoxFormat->ItemIndex(), 0);
    EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 1);
    EXPECT_TRUE(d.ComboBoxBpp->Enabled());
    EXPECT_FALSE(d.CheckBoxNombre->Enabled());  // the project has no page numbers
    EXPECT_EQ(d.RangeBegin(), 1);
    EXPECT_EQ(d.RangeEnd(), 4);
    d.CheckBoxCut->SetChecked(false);
    return TModalResult(mrOk);
  });
  window_->ManageExportWebItemClick(nullptr);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"001.png", "002.png"}));
  EXPECT_TRUE(messages_.empty());

  Model().SetNombre(true);
  fs::remove_all(out_);
  Answer([](TForm& dialog) {
    EXPECT_TRUE(dynamic_cast<TFormProjectWeb&>(dialog).CheckBoxNombre->Enabled());
    return TModalResult(mrCancel);
  });
  window_->ManageExportWebItemClick(nullptr);
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(ProjectExportCommands, WebExportStartsNothingWithABoxThatIsNotANumber) {
  for (TComboBox* TFormProjectWeb::*box : {&TFormProjectWeb::ComboBoxWidth, &TFormProjectWeb::ComboBoxHeight}) {
    Answer([box](TForm& dialog) {
      auto& d = dynamic_cast<TFormProjectWeb&>(dialog);
      (d.*box)->SetText(L"x");
      return TModalResult(mrOk);
    });
    window_->ManageExportWebItemClick(nullptr);
    EXPECT_TRUE(OutFiles().empty());
    (web_.get()->*box)->SetText(L"512");
  }
  EXPECT_EQ(shown_.size(), 2u);
}

// The web export's box refuses a side that is no number, or one a page cannot be fitted into,
// naming the box; the desktop activates the dialog again once the message has gone, and the
// refused box, not the width that the dialog's activation gives the keyboard to, keeps it.
TEST_F(ProjectExportCommands, WebExportRefusesABoxSideBeyondItsRangeAndTheBoxKeepsTheKeyboard) {
  const struct {
    TComboBox* TFormProjectWeb::*box;
    const char* typed;
    const wchar_t* message;
  } cases[] = {
      {&TFormProjectWeb::ComboBoxWidth, "-5", L"Please type a number from 1 to 5000 into \"Width\""},
      {&TFormProjectWeb::ComboBoxWidth, "0", L"Please type a number from 1 to 5000 into \"Width\""},
      {&TFormProjectWeb::ComboBoxHeight, "－５", L"Please type a number from 1 to 5000 into \"Height\""},
      {&TFormProjectWeb::ComboBoxHeight, "0", L"Please type a number from 1 to 5000 into \"Height\""},
      {&TFormProjectWeb::ComboBoxHeight, "x", L"Please type a whole number into \"Height\" (\"x\" is not a whole number)"},
  };
  web_->CheckBoxAspect->SetChecked(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    web_->ComboBoxWidth->SetText(L"512");
    web_->ComboBoxHeight->SetText(L"512");
    TComboBox& box = *(web_.get()->*c.box);
    const QString typed = QString::fromUtf8(c.typed);
    forms_test::ExpectRefusedKeepingTheBox(forms_test::TypeAndPressEnter(*web_, box, typed), c.message, typed);
  }
  // The ends of the range are taken.
  web_->ComboBoxHeight->SetText(L"1");
  const forms_test::TypedAtOk taken = forms_test::TypeAndPressEnter(*web_, *web_->ComboBoxWidth, "5000");
  EXPECT_TRUE(taken.messages.empty());
  EXPECT_EQ(web_->ModalResult(), mrOk);
}

TEST_F(ProjectExportCommands, WebOverwriteQuestionLooksForBothFormats) {
  std::ofstream(out_ / "004.jpg") << "keep";
  answer_ = plat::kMsgCancel;
  window_->ManageExportWebItemClick(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Proceed to overwrite the file?");
  EXPECT_TRUE(shown_.empty());
}

class ProjectWebDialog : public ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    web_.reset(NewForm<TFormProjectWeb>(nullptr));
  }
  void TearDown() override {
    web_.reset();
    ProjectWindow::TearDown();
  }
  void KeyUp(TComboBox* box, const wchar_t* text) {
    box->SetText(text);
    std::uint16_t key = '0';
    box->OnKeyUp(box, key, TShiftState());
  }
  std::unique_ptr<TFormProjectWeb> web_;
};

TEST_F(ProjectWebDialog, DesignState) {
  EXPECT_EQ(web_->Caption(), L"Web Export");
  EXPECT_EQ(web_->ComboBoxWidth->Text(), L"512");
  EXPECT_EQ(web_->ComboBoxHeight->Text(), L"512");
  EXPECT_TRUE(web_->CheckBoxAspect->Checked());
  ASSERT_EQ(web_->ComboBoxBpp->Count(), 2);
  EXPECT_EQ(web_->ComboBoxBpp->Item(0), L"32bpp (Color)");
  EXPECT_EQ(web_->ComboBoxBpp->Item(1), L"8bpp (Grayscale)");
  EXPECT_EQ(web_->ComboBoxFormat->Item(1), L"JPEG");
}

// Activating the dialog gives the width box the keyboard with its whole text selected, so a width
// typed at once replaces the one shown (and the square box's height follows it).
TEST_F(ProjectWebDialog, TypingAtActivationReplacesTheWidth) {
  web_->Show();
  QWidget* window = web_->Window();
  window->activateWindow();
  for (int i = 0; i < 100 && !web_->Active(); ++i) Pump(10);
  ASSERT_TRUE(web_->Active());
  EXPECT_EQ(web_->ComboBoxWidth->SelectedText(), L"512");
  for (const char digit : std::string("1000")) {
    const QString text(QChar::fromLatin1(digit));
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QWidget* target = window->focusWidget();
      ASSERT_NE(target, nullptr);
      QKeyEvent key(type, Qt::Key_0 + (digit - '0'), Qt::NoModifier, text);
      QApplication::sendEvent(target, &key);
    }
  }
  EXPECT_EQ(web_->ComboBoxWidth->Text(), L"1000");
  EXPECT_EQ(web_->ComboBoxHeight->Text(), L"1000");
  web_->Hide();
}

TEST_F(ProjectWebDialog, SidesAreLimitedAndFollowEachOtherWhenSquare) {
  struct Case {
    bool square;
    bool widthTyped;
    const wchar_t* typed;
    const wchar_t* width;
    const wchar_t* height;
  };
  const Case cases[] = {
      {true, true, L"6000", L"5000", L"5000"},  {true, false, L"6000", L"5000", L"5000"},
      {true, true, L"700", L"700", L"700"},     {false, true, L"6000", L"5000", L"512"},
      {false, false, L"9000", L"512", L"5000"}, {true, true, L"abc", L"abc", L"512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    web_->ComboBoxWidth->SetText(L"512");
    web_->ComboBoxHeight->SetText(L"512");
    web_->CheckBoxAspect->SetChecked(c.square);
    KeyUp(c.widthTyped ? web_->ComboBoxWidth : web_->ComboBoxHeight, c.typed);
    EXPECT_EQ(web_->ComboBoxWidth->Text(), c.width);
    EXPECT_EQ(web_->ComboBoxHeight->Text(), c.height);
  }
}

TEST_F(ProjectWebDialog, CheckingSquareCopiesTheWidth) {
  web_->CheckBoxAspect->SetChecked(false);
  KeyUp(web_->ComboBoxWidth, L"800");
  KeyUp(web_->ComboBoxHeight, L"300");
  EXPECT_EQ(web_->ComboBoxHeight->Text(), L"300");
  web_->CheckBoxAspect->SetChecked(true);  // runs the click handler
  EXPECT_EQ(web_->ComboBoxHeight->Text(), L"800");
}

TEST_F(ProjectWebDialog, JpegTakesTheDepthListAway) {
  web_->ComboBoxBpp->SetItemIndex(1);
  web_->ComboBoxFormat->SetItemIndex(1);
  web_->ComboBoxFormat->OnSelect(web_->ComboBoxFormat);
  EXPECT_FALSE(web_->ComboBoxBpp->Enabled());
  EXPECT_EQ(web_->ComboBoxBpp->ItemIndex(), 0);
  web_->ComboBoxFormat->SetItemIndex(0);
  web_->ComboBoxFormat->OnSelect(web_->ComboBoxFormat);
  EXPECT_TRUE(web_->ComboBoxBpp->Enabled());
  EXPECT_EQ(web_->ComboBoxBpp->ItemIndex(), 0);
}

TEST_F(ProjectWebDialog, OkNeedsNumbersInBothBoxes) {
  const std::tuple<const wchar_t*, const wchar_t*, bool, std::wstring> cases[] = {
      {L"800", L"600", true, L""},
      {L"x", L"600", false, L"Please type a whole number into \"Width\" (\"x\" is not a whole number)"},
      {L"800", L"", false, L"Please type a whole number into \"Height\" (\"\" is not a whole number)"},
      // An input method's full-width digits are numbers.
      {L"８００", L"\u3000６００", true, L""},
  };
  for (const auto& [width, height, closes, message] : cases) {
    messages_.clear();
    web_->SetModalResult(mrNone);
    web_->ComboBoxWidth->SetText(width);
    web_->ComboBoxHeight->SetText(height);
    web_->BitBtnOk->Click();
    EXPECT_EQ(web_->ModalResult(), closes ? mrOk : mrNone) << width << L" " << height;
    EXPECT_EQ(messages_, closes ? std::vector<std::wstring>{} : std::vector{message}) << width << L" " << height;
    // The box to mend has its text selected, so that typing replaces it.
    if (!closes && *width == L'x') {
      EXPECT_EQ(web_->ComboBoxWidth->SelectedText(), L"x");
    }
  }
}

TEST_F(ProjectWebDialog, SettingsAreKeptAndOnlyNumbersStored) {
  reru::CConfigFile& config = toolHost_->config;
  web_->CheckBoxAspect->SetChecked(false);
  web_->ComboBoxWidth->SetText(L"800");
  web_->ComboBoxHeight->SetText(L"600");
  web_->SaveSettings();
  web_.reset(NewForm<TFormProjectWeb>(nullptr));
  EXPECT_EQ(web_->ComboBoxWidth->Text(), L"800");
  EXPECT_EQ(web_->ComboBoxHeight->Text(), L"600");
  EXPECT_FALSE(web_->CheckBoxAspect->Checked());

  web_->CheckBoxAspect->SetChecked(true);
  web_->ComboBoxWidth->SetText(L"1500");
  web_->ComboBoxHeight->SetText(L"abc");
  web_->SaveSettings();
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool square = false;
  EXPECT_TRUE(config.GetNum("ProjectWebWindow", "ExportWidth", width));
  EXPECT_TRUE(config.GetNum("ProjectWebWindow", "ExportHeight", height));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_TRUE(config.GetBool("ProjectWebWindow", "ExportSquare", square));
  EXPECT_TRUE(square);
}

}  // namespace
}  // namespace projecttest
