// The print options dialog on a scripted printer: the page values it shows, the document drawn
// to scale on the paper, the frame that follows the position, and no printer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/MessageTable.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "forms/CaptionFit.h"
#include "project/PrintOutWin.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/DesktopMessages.h"
#include "tests/forms/FormsTestApp.h"

namespace {

class ScriptedPrinter : public plat::Printer {
 public:
  explicit ScriptedPrinter(plat::PrinterCaps caps, std::wstring name = L"Scripted 600")
      : caps_(caps), name_(std::move(name)) {}
  plat::PrinterCaps Caps() const override { return caps_; }
  std::wstring Name() const override { return name_; }
  int Copies() const override { return 1; }
  void SetCopies(int) override {}
  bool BeginDoc(const std::wstring&) override { return true; }
  void Draw(int, int, const std::uint32_t*, int, int, int) override {}
  bool EndDoc() override { return true; }

 private:
  plat::PrinterCaps caps_;
  std::wstring name_;
};

// A 600-dpi printer on A4: 4960 x 7016 dots with 100 dots it cannot print on at each side.
constexpr plat::PrinterCaps kA4At600{600, 600, 4960, 7016, 100, 100};

bool Bluish(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, b = pixel & 0xFF;
  return b == 0xFF && r < 0xC0;
}

class PrintOutDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return int(plat::kMsgOk);
    });
    InstallPrinter(kA4At600);
    form_.reset(NewForm<TFormPrintOut>(nullptr));
  }
  void TearDown() override {
    form_.reset();
    plat::InstallPrinterService({});
    plat::InstallMessageBox(previousBox_);
    reru::SetLanguage(language_);
  }
  static void InstallPrinter(plat::PrinterCaps caps, std::wstring name = L"Scripted 600") {
    plat::InstallPrinterService(
        {[caps, name] { return std::make_unique<ScriptedPrinter>(caps, name); }, [] { return false; }});
  }
  // A white document of the size at the resolution; a 32-bit layer so that tests can mark it.
  static std::unique_ptr<reru::CMangaEngine> Document(int width, int height, int dpi) {
    std::unique_ptr<reru::CMangaEngine> engine = reru::LumbraManager::GetInstance()->CreateEngine();
    engine->NewDocument(width, height, reru::CMangaLayer::k32bpp);
    engine->SetDpi(dpi);
    engine->SetCheckerBG(false);
    engine->BgColor() = 0xFFFFFFFFu;
    return engine;
  }
  // A preview pixel of the paper: the paper picture sits centred in the preview.
  std::uint32_t PaperPixel(int x, int y) const {
    const int px = form_->PreviewImage().Width() / 2 - form_->PaperImage().Width() / 2;
    const int py = form_->PreviewImage().Height() / 2 - form_->PaperImage().Height() / 2;
    return form_->PreviewImage().GetPixel(px + x, py + y);
  }
  void ChoosePosition(int index) {
    form_->ComboBoxPos->SetItemIndex(index);
    form_->ComboBoxPosChange(form_->ComboBoxPos);
  }

  std::unique_ptr<TFormPrintOut> form_;
  std::vector<std::wstring> messages_;
  plat::MessageBoxImpl previousBox_;
  int language_ = 0;
};

TEST_F(PrintOutDialog, DesignState) {
  EXPECT_EQ(form_->Caption(), L"Print Option");
  EXPECT_EQ(form_->PaintBox->Width(), 200);
  EXPECT_EQ(form_->PaintBox->Height(), 256);
  ASSERT_EQ(form_->ComboBoxPos->Count(), 2);
  EXPECT_EQ(form_->ComboBoxPos->Item(0), L"Upper Left");
  EXPECT_EQ(form_->ComboBoxPos->Item(1), L"Center");
  EXPECT_EQ(form_->ComboBoxPos->ItemIndex(), 0);
  EXPECT_EQ(form_->UpDownNum->Min, 1);
  EXPECT_EQ(form_->UpDownNum->Max, 1000);
  EXPECT_EQ(form_->Copies(), 1);
  // Only OK and Cancel close it; the copies are typed without the input method.
  EXPECT_FALSE(HasCloseBox(form_.get()));
  EXPECT_FALSE(TakesInputMethod(form_->EditNum));
}

TEST_F(PrintOutDialog, PrepareShowsThePrintersPage) {
  std::unique_ptr<reru::CMangaEngine> document = Document(2480, 3508, 300);
  ASSERT_TRUE(form_->Prepare(*document));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(form_->PaperImage().Width(), 180);
  EXPECT_EQ(form_->PaperImage().Height(), 256);
  EXPECT_EQ(form_->LabelPrinterName->Caption(), L"Scripted 600");
  EXPECT_EQ(form_->LabelDpi->Caption(), L"600 dpi");
  EXPECT_EQ(form_->LabelPaperX->Caption(), L"21.0 cm (4960 px)");
  EXPECT_EQ(form_->LabelPaperY->Caption(), L"29.7 cm (7016 px)");
  EXPECT_EQ(form_->LabelMarginX->Caption(), L"0.4 cm (100 px)");
  EXPECT_EQ(form_->LabelMarginY->Caption(), L"0.4 cm (100 px)");
  const plat::PrinterCaps settings = form_->PrinterSettings();
  EXPECT_EQ(settings.paperWidth, 4960);
  EXPECT_EQ(settings.offsetY, 100);
  EXPECT_EQ(settings.dpiY, 600);
}

// A name longer than the room up to the dialog's edge (a file printer's path) keeps its start and
// its end, shortened in the middle, and the whole name shows on hovering; it used to be cut at
// the edge.
TEST_F(PrintOutDialog, ALongPrinterNameIsShortenedInTheMiddleWithinTheDialog) {
  const std::wstring path = L"/home/someone/Documents/comics/first project/print outs/page 01 of the story.pdf";
  InstallPrinter(kA4At600, path);
  std::unique_ptr<reru::CMangaEngine> document = Document(2480, 3508, 300);
  ASSERT_TRUE(form_->Prepare(*document));
  TLabel& label = *form_->LabelPrinterName;
  const std::wstring shown = label.Caption();
  EXPECT_LE(CaptionWidth(label), label.Width()) << shown.size();
  EXPECT_LE(label.Left() + label.Width(), form_->ClientWidth());
  ASSERT_NE(shown.find(L"\u2026"), std::wstring::npos);
  EXPECT_EQ(shown.substr(0, 6), path.substr(0, 6));
  EXPECT_EQ(shown.substr(shown.size() - 4), L".pdf");
  EXPECT_EQ(label.Hint(), path);
}

TEST_F(PrintOutDialog, DocumentIsDrawnToScaleOfThePaper) {
  struct Case {
    int width, height, dpi;
    int pageWidth, pageHeight;
  };
  const Case cases[] = {
      {2480, 3508, 300, 180, 256},  // half the dots at half the resolution: the whole paper
      {4960, 7016, 600, 180, 256},  // the printer's own resolution and size
      {1000, 1000, 300, 72, 72},    // twice its pixels on the paper
      {1000, 1000, 600, 36, 36},
      {9920, 14032, 600, 360, 512},  // larger than the paper: kept, clipped when drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 10000 + c.dpi);
    std::unique_ptr<reru::CMangaEngine> document = Document(c.width, c.height, c.dpi);
    ASSERT_TRUE(form_->Prepare(*document));
    EXPECT_EQ(form_->PageImageWidth(), c.pageWidth);
    EXPECT_EQ(form_->PageImageHeight(), c.pageHeight);
  }
}

TEST_F(PrintOutDialog, CenterMovesTheBlueFrame) {
  std::unique_ptr<reru::CMangaEngine> document = Document(1000, 1000, 300);
  ASSERT_TRUE(form_->Prepare(*document));
  form_->DrawPreview();
  // Upper left: at the printer's unprintable margin, 100 dots = 3 preview pixels, not at the
  // paper's corner.
  int x = 0, y = 0;
  form_->PagePlace(0, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
  EXPECT_TRUE(Bluish(PaperPixel(3, 3)));
  EXPECT_TRUE(Bluish(PaperPixel(3 + 71, 3 + 71)));
  EXPECT_FALSE(Bluish(PaperPixel(2, 2)));
  EXPECT_EQ(PaperPixel(1, 1), 0xFFFFFFFFu);
  // Centre: 180 / 2 - 72 / 2 = 54, 256 / 2 - 72 / 2 = 92.
  ChoosePosition(1);
  EXPECT_TRUE(Bluish(PaperPixel(54, 92)));
  EXPECT_TRUE(Bluish(PaperPixel(54 + 71, 92 + 71)));
  EXPECT_FALSE(Bluish(PaperPixel(3, 3)));
  ChoosePosition(0);
  EXPECT_TRUE(Bluish(PaperPixel(3, 3)));
  EXPECT_FALSE(Bluish(PaperPixel(54, 92)));
  // The paper's grey outline and the checkerboard around it.
  EXPECT_NE(form_->PreviewImage().GetPixel(0, 100), 0xFFFFFFFFu);
}

TEST_F(PrintOutDialog, AHugeDocumentDrawsOnlyWhatLandsOnThePaper) {
  // 20000 pixels at 10 dpi are 2 metres wide, 242 times the paper's width: a picture of
  // 43548 x 21892 preview pixels (3.8 GB) of which only the paper's 180 x 256 are drawn.
  std::unique_ptr<reru::CMangaEngine> document = Document(20000, 10000, 10);
  reru::CImageTile32& plane = document->GetCurrentLayer()->GetTile32();
  // A black square at the top-left corner and one where the centred paper shows the middle.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      plane.SetPixel(x, y, 0xFF000000u);
      plane.SetPixel(10000 + x, 5000 + y, 0xFF000000u);
    }
  ASSERT_TRUE(form_->Prepare(*document));
  EXPECT_EQ(form_->PageImageWidth(), 43548);
  EXPECT_EQ(form_->PageImageHeight(), 21892);
  form_->DrawPreview();
  // Upper left: the document's corner at the margin (3, 3); 8 pixels are 17 preview pixels.
  EXPECT_EQ(PaperPixel(10, 10), 0xFF000000u);
  EXPECT_EQ(PaperPixel(30, 30), 0xFFFFFFFFu);
  // Centred: the middle of the document is the middle of the paper.
  ChoosePosition(1);
  EXPECT_EQ(PaperPixel(90 + 8, 128 + 8), 0xFF000000u);
  EXPECT_EQ(PaperPixel(90 - 10, 128 - 10), 0xFFFFFFFFu);
  EXPECT_EQ(PaperPixel(10, 10), 0xFFFFFFFFu);
}

TEST_F(PrintOutDialog, WithoutAPrinterItSaysSoAndAnswersFalse) {
  std::unique_ptr<reru::CMangaEngine> document = Document(100, 100, 300);
  // No printer, and printers that report no paper or no resolution.
  const std::vector<plat::PrinterCaps> printers = {
      {}, {600, 600, 0, 7016, 100, 100}, {600, 600, 4960, 0, 100, 100}, {0, 600, 4960, 7016, 100, 100}};
  for (std::size_t i = 0; i < printers.size(); ++i) {
    SCOPED_TRACE(i);
    messages_.clear();
    if (i == 0) {
      plat::InstallPrinterService({});
    } else {
      InstallPrinter(printers[i]);
    }
    EXPECT_FALSE(form_->Prepare(*document));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], L"Cannot get printer");
    EXPECT_EQ(form_->LabelDpi->Caption(), L"");
  }
}

}  // namespace

namespace {

// OK refuses a count of copies that is no number; the desktop activates the dialog again once the
// message has gone, and the copies box, not OK, has the keyboard with its text selected.
TEST_F(PrintOutDialog, TheRefusedCopiesBoxKeepsTheKeyboard) {
  std::unique_ptr<reru::CMangaEngine> document = Document(2480, 3508, 300);
  ASSERT_TRUE(form_->Prepare(*document));
  for (const char* typed : {"abc", "２x"}) {
    SCOPED_TRACE(typed);
    const QString text = QString::fromUtf8(typed);
    forms_test::ExpectRefusedKeepingTheBox(
        forms_test::TypeAndPressEnter(*form_, *form_->EditNum, text),
        L"Please type a whole number into \"Num\" (\"" + text.toStdWString() + L"\" is not a whole number)", text);
  }
}

}  // namespace
