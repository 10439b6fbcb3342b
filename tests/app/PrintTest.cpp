// Printing a document: the band path at the printer's own resolution, scaled strips at any
// other, the print dialog's answers, and the scaled blit the strips are drawn with. The printer
// is a PDF printer (no real printer is needed) whose drawing is recorded.

#include <gtest/gtest.h>

#include <filesystem>

#include "project/engine/StretchTile.h"
#include "platform/Printer.h"
#include "platform/qt/QtPrinter.h"
#include "tests/app/CommandFixture.h"
#include "tests/foundation/TempFolder.h"

namespace {

struct TDraw {
  int x, y, width, height;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int px, int py) const { return pixels[std::size_t(py) * std::size_t(width) + std::size_t(px)]; }
};

struct TPrintLog {
  std::vector<TDraw> draws;
  int copies = 0;
  std::wstring title;
  bool ended = false;
};

// Passes everything on to a PDF printer and keeps a copy of each drawing.
class TRecordingPrinter : public plat::Printer {
 public:
  TRecordingPrinter(const std::wstring& path, int dpi, std::shared_ptr<TPrintLog> log)
      : pdf_(plat::MakePdfPrinter(path, dpi)), log_(std::move(log)) {}
  plat::PrinterCaps Caps() const override { return pdf_->Caps(); }
  int Copies() const override { return pdf_->Copies(); }
  void SetCopies(int copies) override {
    log_->copies = copies;
    pdf_->SetCopies(copies);
  }
  bool BeginDoc(const std::wstring& title) override {
    log_->title = title;
    return pdf_->BeginDoc(title);
  }
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    TDraw d{x, y, width, height, {}};
    for (int row = 0; row < height; ++row)
      d.pixels.insert(d.pixels.end(), pixels + std::ptrdiff_t(row) * stride, pixels + std::ptrdiff_t(row) * stride + width);
    log_->draws.push_back(std::move(d));
    pdf_->Draw(x, y, pixels, width, height, stride);
  }
  bool EndDoc() override {
    log_->ended = pdf_->EndDoc();
    return log_->ended;
  }

 private:
  std::unique_ptr<plat::Printer> pdf_;
  std::shared_ptr<TPrintLog> log_;
};

class PrintTest : public CommandFixture {
 protected:
  void TearDown() override {
    plat::InstallPrinterService({});
    CommandFixture::TearDown();
  }
  // A 300 x 300 page at 600 dpi, white, with black pixels at (10, 4) and (20, 260).
  TMDIChild* Page() {
    TMDIChild* child = OpenDocument(300, 300);
    child->Document()->SetCheckerBG(false);
    child->Document()->BgColor() = 0xFFFFFFFFu;
    reru::CImageTile32& plane = child->Document()->GetCurrentLayer()->GetTile32();
    plane.SetPixel(10, 4, 0xFF000000u);
    plane.SetPixel(20, 260, 0xFF000000u);
    return child;
  }
  tvtest::TempFolder folder_;
  std::shared_ptr<TPrintLog> log_ = std::make_shared<TPrintLog>();
};

TEST_F(PrintTest, AtTheDocumentsOwnResolutionTheBandsGoStraightToThePage) {
  TMDIChild* child = Page();
  TRecordingPrinter printer(folder_.W("bands.pdf"), 600, log_);
  const plat::PrinterCaps caps = printer.Caps();
  ASSERT_EQ(caps.dpiX, 600);
  ASSERT_TRUE(form_->PrintDocument(printer, *child->Document(), caps, 0));
  EXPECT_TRUE(log_->ended);
  // Band 1 (rows 128 .. 255) is all white and is not sent; the last band has its 44 rows.
  ASSERT_EQ(log_->draws.size(), 2u);
  const TDraw& first = log_->draws[0];
  EXPECT_EQ(first.x, caps.offsetX);
  EXPECT_EQ(first.y, caps.offsetY);
  EXPECT_EQ(first.width, 300);
  EXPECT_EQ(first.height, 128);
  EXPECT_EQ(first.At(10, 4), 0xFF000000u);
  EXPECT_EQ(first.At(11, 4), 0xFFFFFFFFu);
  const TDraw& last = log_->draws[1];
  EXPECT_EQ(last.y, caps.offsetY + 256);
  EXPECT_EQ(last.height, 44);
  EXPECT_EQ(last.At(20, 4), 0xFF000000u);
  EXPECT_GT(std::filesystem::file_size(folder_.P("bands.pdf")), 0u);
}

TEST_F(PrintTest, AtHalfTheResolutionThePageIsScaledToHalfAndSentIn256RowStrips) {
  TMDIChild* child = Page();
  TRecordingPrinter printer(folder_.W("strips.pdf"), 300, log_);
  const plat::PrinterCaps caps = printer.Caps();
  ASSERT_EQ(caps.dpiX, 300);
  const int printableWidth = caps.paperWidth - 2 * caps.offsetX;
  const int printableHeight = caps.paperHeight - 2 * caps.offsetY;
  for (const int position : {0, 1}) {
    SCOPED_TRACE(position);
    log_->draws.clear();
    ASSERT_TRUE(form_->PrintDocument(printer, *child->Document(), caps, position));
    // 150 x 150 dots on the page; every strip is the printable width, white strips are left out.
    const int x = position == 0 ? caps.offsetX : printableWidth / 2 - 75;
    const int y = position == 0 ? caps.offsetY : printableHeight / 2 - 75;
    const int firstStrip = y / 256;
    const int lastStrip = (y + 149) / 256;
    ASSERT_EQ(int(log_->draws.size()), lastStrip - firstStrip + 1);
    for (std::size_t i = 0; i < log_->draws.size(); ++i) {
      const TDraw& strip = log_->draws[i];
      EXPECT_EQ(strip.x, 0);
      EXPECT_EQ(strip.y, 256 * (firstStrip + int(i)));
      EXPECT_EQ(strip.width, printableWidth);
      EXPECT_EQ(strip.height, 256);
    }
    // Canvas pixel (10, 4) lands on dot (x + 5, y + 2), (20, 260) on (x + 10, y + 130).
    auto dot = [&](int px, int py) {
      for (const TDraw& strip : log_->draws)
        if (py >= strip.y && py < strip.y + strip.height) return strip.At(px, py - strip.y);
      return 0u;
    };
    EXPECT_EQ(dot(x + 5, y + 2), 0xFF000000u);
    EXPECT_EQ(dot(x + 10, y + 130), 0xFF000000u);
    EXPECT_EQ(dot(x + 6, y + 2), 0xFFFFFFFFu);
  }
}

TEST_F(PrintTest, TheDialogsAnswersReachThePrinter) {
  Page();
  int made = 0;
  plat::InstallPrinterService({[&]() -> std::unique_ptr<plat::Printer> {
                                 ++made;
                                 return std::make_unique<TRecordingPrinter>(folder_.W("active.pdf"), 600, log_);
                               },
                               nullptr});
  dialogs_->preparePrint = [](TPrintRequest& r) {
    r.settings.dpiX = 600;
    r.settings.dpiY = 600;
    r.settings.paperWidth = 4000;
    r.settings.paperHeight = 5000;
    r.settings.offsetX = 100;
    r.settings.offsetY = 120;
    return true;
  };
  TPrintRequest seen;
  dialogs_->printOptions = [&](TPrintRequest& r) {
    seen = r;
    r.copies = 3;
    r.position = 0;
    return true;
  };
  form_->FindAction(L"ActionFilePrint")->Execute();
  EXPECT_EQ(seen.copies, 1);
  EXPECT_TRUE(seen.copiesEnabled);
  EXPECT_EQ(log_->copies, 3);
  ASSERT_FALSE(log_->draws.empty());
  EXPECT_EQ(log_->draws[0].x, 100);
  EXPECT_EQ(log_->draws[0].y, 120);

  // Cancel in either dialog prints nothing.
  log_->draws.clear();
  dialogs_->printOptions = nullptr;
  form_->PrintActive();
  dialogs_->preparePrint = nullptr;
  dialogs_->shown.clear();
  form_->PrintActive();
  EXPECT_EQ(dialogs_->shown, std::vector<std::string>{"PreparePrint"});
  EXPECT_TRUE(log_->draws.empty());
  EXPECT_EQ(made, 1);
}

TEST_F(PrintTest, WithoutAPrinterTheDefaultDialogSaysSo) {
  Page();
  InstallCommandDialogs(nullptr);
  plat::InstallPrinterService({});
  form_->PrintActive();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Cannot get printer");
}

TEST(StretchTile, NearestPixelsCopiedOrBlendedAndClipped) {
  reru::CImageTile32 source;
  source.Resize(4, 2);
  source.SetPixel(0, 0, 0xFFFF0000u);
  source.SetPixel(3, 1, 0x800000FFu);
  reru::CImage32 target;
  target.Resize(8, 4);
  reru::TDrawMode copy;
  const struct {
    int mode;
    double x, y, w, h;
    bool drawn;
    int px, py;
    std::uint32_t want;
  } cases[] = {
      {0, 0, 0, 8, 4, true, 1, 1, 0xFFFF0000u},   // doubled: the top-left 2 x 2 block
      {0, 0, 0, 8, 4, true, 7, 3, 0x800000FFu},   // copy keeps the source alpha
      {6, 0, 0, 8, 4, true, 7, 3, 0xFF7F0080u},   // half blue over opaque red keeps the alpha
      {0, -4, 0, 8, 4, true, 2, 2, 0x800000FFu},  // moved out to the left and clipped
      {0, 0, 0, 0, 4, false, 0, 0, 0},
      {0, 0, 0, 8, -1, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.px * 10 + c.py + c.mode * 100);
    target.Fill(0xFFFF0000u);
    if (c.mode == 0) target.Fill(0);
    copy.mode = c.mode;
    EXPECT_EQ(reru::StretchTile32(copy, target, c.x, c.y, c.w, c.h, source), c.drawn);
    if (c.drawn) {
      EXPECT_EQ(target.GetPixel(c.px, c.py), c.want);
    }
  }
}

}  // namespace
