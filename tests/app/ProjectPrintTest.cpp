// The print options and panel division dialogs behind the frame's seams, and the project's Print
// on a printer that writes a PDF file (no real printer is needed): the PDF's pages are counted.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/ChildHooks.h"
#include "app/CommandHooks.h"
#include "app/FormRegistry.h"
#include "app/ProjectDialogs.h"
#include "app/ShellHooks.h"
#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/MessageTable.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "platform/Printer.h"
#include "forms/Dialogs.h"
#include "platform/qt/QtPrinter.h"
#include "project/KomaDivWin.h"
#include "project/PrintOutWin.h"
#include "project/ProjectWin.h"
#include "project/engine/MangaProjectView.h"
#include "tests/app/MainFormFixture.h"
#include "tests/app/PdfImages.h"
#include "tests/foundation/TempFolder.h"

namespace {

class TLogLines : public IDebugLog {
 public:
  explicit TLogLines(std::vector<std::wstring>* lines) : lines_(lines) {}
  void Line(const std::wstring& text) override { lines_->push_back(text); }

 private:
  std::vector<std::wstring>* lines_;
};

// The pages of a PDF file: its page objects.
int PdfPages(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  const std::regex page("/Type\\s*/Page[^s]");
  return int(std::distance(std::sregex_iterator(text.begin(), text.end(), page), std::sregex_iterator()));
}

class ProjectPrint : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    reru::SetLanguage(1);
    previousDialogs_ = InstallCommandDialogs(nullptr);
    ClearFormCreators();
    InstallProjectDialogs();
    form_->FReady = true;
    NewForm<TFormPrintOut>(nullptr);
    NewForm<TFormKomaDiv>(nullptr);
    ShellHooks().debugLog = std::make_unique<TLogLines>(&log_);
  }
  void TearDown() override {
    SetProjectModalRunner({});
    if (project_ != nullptr) TObject::Free(project_);
    if (rasterize_ != nullptr) TObject::Free(rasterize_);
    for (TForm* form : {static_cast<TForm*>(FormPrintOut), static_cast<TForm*>(FormKomaDiv)})
      if (form != nullptr) TObject::Free(form);
    plat::InstallPrinterService({});
    InstallCommandDialogs(std::move(previousDialogs_));
    ClearFormCreators();
    reru::SetLanguage(0);
    MainFormFixture::TearDown();
  }
  static void WhileOpen(std::function<void()> play) {
    QTimer::singleShot(0, [play = std::move(play)] {
      QCoreApplication::processEvents();
      play();
    });
  }
  void InstallPdfPrinter(const std::string& name, int dpi) {
    const std::wstring path = folder_.W(name);
    plat::InstallPrinterService({[path, dpi] { return plat::MakePdfPrinter(path, dpi); }, nullptr});
  }
  static std::unique_ptr<reru::CMangaEngine> Document(int width, int height, int dpi) {
    std::unique_ptr<reru::CMangaEngine> engine = reru::LumbraManager::GetInstance()->CreateEngine();
    engine->NewDocument(width, height, reru::CMangaLayer::k1bpp);
    engine->SetDpi(dpi);
    return engine;
  }
  // The project window and the rasterise options over a project of four pages from 1, in the
  // test's folder, none with a document yet.
  reru::CMangaProjectView& NewProjectWindow() {
    project_ = NewForm<TFormProject>(nullptr);
    rasterize_ = NewForm<TFormRasterizeOption>(nullptr);
    reru::CMangaProjectView& model = project_->Model();
    model.SetPageCount(4);
    model.SetBegin(1);
    model.SetDir(0);
    model.SetPath(folder_.W("comic.tvps"));
    model.SetCurrentIndex(0);
    return model;
  }
  // Begin 1, four pages: page 1 a document, page 2 a spread document holding page 3, page 4
  // without a document; three-digit names.
  void MakeProject() {
    reru::CMangaProjectView& model = NewProjectWindow();
    for (const auto& [index, name, width] : {std::tuple{0, "p1.tvp", 300}, std::tuple{1, "p2.tvp", 600}}) {
      std::unique_ptr<reru::CMangaEngine> page = Document(width, 400, 72);
      ASSERT_TRUE(reru::SaveTvp(*page, folder_.W(name), {}));
      model.GetPage(index)->filename = reru::Utf8ToWide(name);
    }
    model.GetPage(1)->spread = true;
    ASSERT_TRUE(model.Save());
    project_->ManageExportDigit3ItemClick(nullptr);
  }

  tvtest::TempFolder folder_;
  std::vector<std::wstring> log_;
  TFormProject* project_ = nullptr;
  TFormRasterizeOption* rasterize_ = nullptr;
  std::unique_ptr<ICommandDialogs> previousDialogs_;
};

TEST_F(ProjectPrint, FilePrintAsksThePrintOptionsDialog) {
  ASSERT_NE(FormPrintOut, nullptr);
  InstallPdfPrinter("file.pdf", 300);
  std::unique_ptr<reru::CMangaEngine> document = Document(1240, 1754, 300);
  TPrintRequest request;
  request.document = document.get();
  ASSERT_TRUE(CommandDialogs().PreparePrint(request));
  EXPECT_EQ(request.settings.dpiX, 300);
  EXPECT_EQ(request.settings.paperWidth, plat::MakePdfPrinter(folder_.W("file.pdf"), 300)->Caps().paperWidth);
  // The label shows a long path shortened; its hint holds the whole of it.
  EXPECT_EQ(FormPrintOut->LabelPrinterName->Hint(), folder_.W("file.pdf"));
  EXPECT_EQ(FormPrintOut->LabelDpi->Caption(), L"300 dpi");
  // Half the A4 page in each direction.
  EXPECT_EQ(FormPrintOut->PageImageWidth(), FormPrintOut->PaperImage().Width() / 2);

  request.copies = 1;
  request.copiesEnabled = true;
  bool shown = false;
  WhileOpen([&] {
    shown = FormPrintOut->Visible();
    EXPECT_TRUE(FormPrintOut->EditNum->Enabled());
    FormPrintOut->EditNum->SetText(L"3");
    FormPrintOut->ComboBoxPos->SetItemIndex(1);
    FormPrintOut->BitBtnOk->Click();
  });
  ASSERT_TRUE(CommandDialogs().PrintOptions(request));
  EXPECT_TRUE(shown);
  EXPECT_EQ(request.copies, 3);
  EXPECT_EQ(request.position, 1);

  WhileOpen([] { FormPrintOut->BitBtnCancel->Click(); });
  EXPECT_FALSE(CommandDialogs().PrintOptions(request));

  plat::InstallPrinterService({});
  EXPECT_FALSE(CommandDialogs().PreparePrint(request));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Cannot get printer");
}

TEST_F(ProjectPrint, DivisionAsksThePanelDivisionDialog) {
  ASSERT_NE(FormKomaDiv, nullptr);
  IChildPanels::TDivision division;
  bool okWithOnePanel = true;
  bool refusedGapStayed = false;
  WhileOpen([&] {
    FormKomaDiv->EditRow->SetText(L"1");
    FormKomaDiv->EditColumn->SetText(L"1");
    FormKomaDiv->CountChanged(FormKomaDiv->EditRow);
    okWithOnePanel = FormKomaDiv->BitBtnOk->Enabled();
    FormKomaDiv->BitBtnCancel->Click();
  });
  EXPECT_FALSE(AskFrameDivision(division));
  EXPECT_FALSE(okWithOnePanel);

  WhileOpen([&] {
    FormKomaDiv->EditRow->SetText(L"2");
    FormKomaDiv->EditColumn->SetText(L"3");
    FormKomaDiv->EditFrameMarginX->SetText(L"x");
    FormKomaDiv->EditFrameMarginY->SetText(L"6");
    FormKomaDiv->ComboBoxFrameMarginUnit->SetItemIndex(1);
    FormKomaDiv->CountChanged(FormKomaDiv->EditRow);
    // A gap that is no number is refused and the dialog stays for a correction, which may be
    // typed full-width.
    FormKomaDiv->BitBtnOk->Click();
    refusedGapStayed = FormKomaDiv->ModalResult() == mrNone;
    FormKomaDiv->EditFrameMarginX->SetText(L"４");
    FormKomaDiv->BitBtnOk->Click();
  });
  ASSERT_TRUE(AskFrameDivision(division));
  EXPECT_TRUE(refusedGapStayed);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Please type a whole number into \"Left/Right\" (\"x\" is not a whole number)");
  EXPECT_EQ(division.rows, 2);
  EXPECT_EQ(division.columns, 3);
  EXPECT_EQ(division.gapX, L"4");
  EXPECT_EQ(division.gapY, L"6");
  EXPECT_EQ(division.gapUnit, 1);
}

TEST_F(ProjectPrint, ProjectPrintGivesOnePdfPageForEveryOutputPage) {
  MakeProject();
  InstallPdfPrinter("project.pdf", 300);
  std::vector<std::wstring> shown;
  std::wstring printerName;
  SetProjectModalRunner([&](TForm& dialog) {
    shown.push_back(dialog.Name);
    if (&dialog == FormPrintOut) printerName = FormPrintOut->LabelPrinterName->Hint();
    return TModalResult(mrOk);
  });
  project_->ManageExportPrintItemClick(nullptr);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"FormRasterizeOption", L"FormPrintOut"}));
  EXPECT_EQ(printerName, folder_.W("project.pdf"));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(PdfPages(folder_.P("project.pdf")), 2);
  // Each page document read (the one the options show, then the two printed) is timed into
  // the debug log.
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::wstring& l) { return l.rfind(L"Total: ", 0) == 0; }),
            3);

  project_->ManageExportEmptyItem->SetChecked(true);
  project_->ManageExportPrintItemClick(nullptr);
  EXPECT_EQ(PdfPages(folder_.P("project.pdf")), 3);
}

// On a desktop without printers the project's pages go into a PDF file the user names; the print
// options show the first page with a document on its sheet. Cancel there prints nothing and says
// nothing.
TEST_F(ProjectPrint, WithoutADesktopPrinterThePagesGoIntoAPdfFileTheUserNames) {
  MakeProject();
  plat::PrinterService service;
  service.hasSystemPrinter = [] { return false; };
  service.filePrinter = [](const std::wstring& path, int dpi, int width, int height) {
    return plat::MakePdfPrinter(path, dpi, width, height);
  };
  plat::InstallPrinterService(service);
  std::vector<TFileDialogRequest> asked;
  SetFileDialogScript([&](TFileDialogRequest& request) {
    asked.push_back(request);
    request.Files = {folder_.W("named.pdf")};
    return true;
  });
  std::vector<std::wstring> shown;
  std::wstring printerName;
  std::wstring paperWidth;
  SetProjectModalRunner([&](TForm& dialog) {
    shown.push_back(dialog.Name);
    if (&dialog == FormPrintOut) {
      printerName = FormPrintOut->LabelPrinterName->Hint();
      paperWidth = FormPrintOut->LabelPaperX->Caption();
    }
    return TModalResult(mrOk);
  });
  project_->ManageExportPrintItemClick(nullptr);
  SetFileDialogScript({});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].Save);
  EXPECT_EQ(asked[0].FileName, L"comic.pdf");
  EXPECT_EQ(asked[0].InitialDir, folder_.W(""));
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"FormRasterizeOption", L"FormPrintOut"}));
  EXPECT_EQ(printerName, folder_.W("named.pdf"));
  // 300 pixels at 72 dpi: 10.6 cm, the sheet rounded up to whole points.
  EXPECT_EQ(paperWidth, L"10.6 cm (300 px)");
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(PdfPages(folder_.P("named.pdf")), 2);

  std::filesystem::remove(folder_.P("named.pdf"));
  shown.clear();
  SetFileDialogScript([&](TFileDialogRequest& request) {
    asked.push_back(request);
    return false;
  });
  project_->ManageExportPrintItemClick(nullptr);
  SetFileDialogScript({});
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_.P("named.pdf")));
}

// What a file printer was given page by page: the sheet each page began on and the black dots
// drawn on it, in device dots.
struct TPrintedSheet {
  plat::PrinterCaps sheet;
  std::set<std::pair<int, int>> black;
};

class TSheetRecorder : public plat::Printer {
 public:
  TSheetRecorder(std::unique_ptr<plat::Printer> pdf, std::vector<TPrintedSheet>* pages)
      : pdf_(std::move(pdf)), pages_(pages) {}
  plat::PrinterCaps Caps() const override { return pdf_->Caps(); }
  std::wstring Name() const override { return pdf_->Name(); }
  int Copies() const override { return pdf_->Copies(); }
  void SetCopies(int copies) override { pdf_->SetCopies(copies); }
  void SetGreyscale(bool grey) override { pdf_->SetGreyscale(grey); }
  bool FitSheet(int width, int height) override { return pdf_->FitSheet(width, height); }
  bool BeginDoc(const std::wstring& title) override { return Began(pdf_->BeginDoc(title)); }
  bool NewPage() override { return Began(pdf_->NewPage()); }
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        if (pixels[std::ptrdiff_t(row) * stride + column] == 0xFF000000u) pages_->back().black.insert({x + column, y + row});
    pdf_->Draw(x, y, pixels, width, height, stride);
  }
  bool EndDoc() override { return pdf_->EndDoc(); }

 private:
  bool Began(bool began) {
    if (began) pages_->push_back({pdf_->Caps(), {}});
    return began;
  }
  std::unique_ptr<plat::Printer> pdf_;
  std::vector<TPrintedSheet>* pages_;
};

// Into a PDF file every page goes whole, on a sheet of its own size: a spread twice as wide as the
// first page, and a page at twice the resolution, of which the file keeps every pixel (it takes
// the highest resolution of the pages printed, the others keeping their size). The dot in the
// last corner of each page lands in the last corner of its sheet, at the margin and centred.
TEST_F(ProjectPrint, EveryPageGoesIntoThePdfFileWholeOnASheetOfItsOwnSize) {
  reru::CMangaProjectView& model = NewProjectWindow();
  const struct {
    int index;
    const char* name;
    int width, height, dpi;
  } pages[] = {{0, "p1.tvp", 300, 400, 72}, {1, "p2.tvp", 600, 400, 72}, {3, "p4.tvp", 600, 800, 144}};
  for (const auto& p : pages) {
    std::unique_ptr<reru::CMangaEngine> page = Document(p.width, p.height, p.dpi);
    page->GetLayer(0)->GetTile1().SetPixel(p.width - 1, p.height - 1, 1);
    ASSERT_TRUE(reru::SaveTvp(*page, folder_.W(p.name), {}));
    model.GetPage(p.index)->filename = reru::Utf8ToWide(p.name);
  }
  // The second page is a spread holding the third.
  model.GetPage(1)->spread = true;
  ASSERT_TRUE(model.Save());

  std::vector<TPrintedSheet> printed;
  plat::PrinterService service;
  service.hasSystemPrinter = [] { return false; };
  service.filePrinter = [&printed](const std::wstring& path, int dpi, int width, int height) {
    return std::make_unique<TSheetRecorder>(plat::MakePdfPrinter(path, dpi, width, height), &printed);
  };
  plat::InstallPrinterService(service);
  SetFileDialogScript([&](TFileDialogRequest& request) {
    request.Files = {folder_.W("sheets.pdf")};
    return true;
  });
  for (const int position : {0, 1}) {
    SCOPED_TRACE(position);
    printed.clear();
    SetProjectModalRunner([&](TForm& dialog) {
      if (&dialog == FormPrintOut) FormPrintOut->ComboBoxPos->SetItemIndex(position);
      return TModalResult(mrOk);
    });
    project_->ManageExportPrintItemClick(nullptr);
    EXPECT_TRUE(messages_.empty());
    // At 144 dpi, the file's: 600 x 800 dots, 1200 x 800, 600 x 800; in points half of it.
    const int dots[3][2] = {{600, 800}, {1200, 800}, {600, 800}};
    ASSERT_EQ(printed.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const TPrintedSheet& page = printed[i];
      EXPECT_EQ(page.sheet.dpiX, 144);
      EXPECT_GE(page.sheet.paperWidth, dots[i][0]);
      EXPECT_LT(page.sheet.paperWidth, dots[i][0] + 3);
      EXPECT_GE(page.sheet.paperHeight, dots[i][1]);
      EXPECT_LT(page.sheet.paperHeight, dots[i][1] + 3);
      // The corner dot at the sheet's corner: 2 x 2 dots of a page at 72 dpi, one of the other.
      EXPECT_TRUE(page.black.count({dots[i][0] - 1, dots[i][1] - 1}));
      const int size = i == 2 ? 1 : 4;
      EXPECT_EQ(int(page.black.size()), size);
      for (const auto& [x, y] : page.black) {
        EXPECT_GE(x, dots[i][0] - 2);
        EXPECT_GE(y, dots[i][1] - 2);
      }
    }
    const std::vector<pdftest::TPdfSheet> sheets = pdftest::ReadPdfSheets(folder_.P("sheets.pdf"));
    ASSERT_EQ(sheets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(sheets[i].width, dots[i][0] / 2) << i;
      EXPECT_EQ(sheets[i].height, dots[i][1] / 2) << i;
    }
  }
  SetFileDialogScript({});
}

TEST_F(ProjectPrint, ProjectPrintWithoutAPrinterSaysSo) {
  MakeProject();
  plat::InstallPrinterService({});
  std::vector<std::wstring> shown;
  SetProjectModalRunner([&](TForm& dialog) {
    shown.push_back(dialog.Name);
    return TModalResult(mrOk);
  });
  project_->ManageExportPrintItemClick(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"The printer could not be obtained.");
  EXPECT_TRUE(shown.empty());
}

}  // namespace
