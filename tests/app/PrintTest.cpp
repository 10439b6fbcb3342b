// Printing a document: the band path at the printer's own resolution, scaled strips at any
// other, the print dialog's answers, and the scaled blit the strips are drawn with; a grey page
// printed from its ink as the document print prints it; the pictures in the PDF file exactly as
// drawn; and, on a desktop without printers, the PDF file the user names. The printer is a PDF
// printer (no real printer is needed) whose drawing is recorded.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteError.h"
#include "platform/AppDataFolder.h"
#include "platform/Printer.h"
#include "forms/Dialogs.h"
#include "platform/qt/QtPrinter.h"
#include "project/engine/PagePrint.h"
#include "project/engine/StretchTile.h"
#include "tests/app/CommandFixture.h"
#include "tests/app/PdfImages.h"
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
  // No desktop printer: prints go through `filePrinter` into the PDF file `name` of the folder,
  // which the file dialog answers, the print dialog showing that printer's settings.
  void PrintIntoFileNamed(const char* name, decltype(plat::PrinterService::filePrinter) filePrinter) {
    plat::PrinterService service;
    service.hasSystemPrinter = [] { return false; };
    service.filePrinter = std::move(filePrinter);
    plat::InstallPrinterService(service);
    SetFileDialogScript([this, file = folder_.W(name)](TFileDialogRequest& request) {
      request.Files = {file};
      return true;
    });
    dialogs_->preparePrint = [](TPrintRequest& r) {
      std::unique_ptr<plat::Printer> printer = plat::CurrentPrinter();
      if (!printer) return false;
      r.settings = printer->Caps();
      return true;
    };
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

// A grey page, every ink value in every band, a band without ink and one of paper alone.
void InkPage(reru::CImageTile8& ink) {
  ink.Resize(257, 3 * 128 + 44);
  for (int y = 0; y < ink.Height(); ++y)
    for (int x = 0; x < ink.Width(); ++x)
      if (y < 128 || y >= 256) ink.SetPixel(x, y, std::uint8_t((x + 7 * y) & 255));
}

// The project print sends a page's ink straight to the printer: the same dots the document print
// gives the grey one-layer page made of it, at the printer's own resolution and scaled, at the
// margin and centred.
TEST_F(PrintTest, AnInkPageIsPrintedAsTheDocumentOfItWouldBe) {
  reru::CImageTile8 ink;
  InkPage(ink);
  reru::CImageTile8 copy;
  copy.Copy(ink);
  std::unique_ptr<reru::CMangaEngine> page = reru::LumbraManager::GetInstance()->CreateEngine();
  ASSERT_TRUE(page->NewTakingTiles(copy));
  page->SetDpi(300);
  for (const int dpi : {300, 600, 150}) {
    for (const int position : {0, 1}) {
      SCOPED_TRACE(dpi * 10 + position);
      auto fromDocument = std::make_shared<TPrintLog>();
      auto fromInk = std::make_shared<TPrintLog>();
      TRecordingPrinter a(folder_.W("a.pdf"), dpi, fromDocument);
      TRecordingPrinter b(folder_.W("b.pdf"), dpi, fromInk);
      ASSERT_TRUE(form_->PrintDocument(a, *page, a.Caps(), position));
      ASSERT_TRUE(reru::PrintInkPage(b, ink, 300, L"ink", b.Caps(), position));
      ASSERT_EQ(fromInk->draws.size(), fromDocument->draws.size());
      EXPECT_FALSE(fromInk->draws.empty());
      for (std::size_t i = 0; i < fromInk->draws.size(); ++i) {
        const TDraw& want = fromDocument->draws[i];
        const TDraw& got = fromInk->draws[i];
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        EXPECT_TRUE(got.pixels == want.pixels) << "draw " << i;
      }
    }
  }
}

// What is drawn reaches the PDF file sample for sample: a grey job as grey pictures, a colour page
// as colour pictures, each kept with a lossless coding.
TEST_F(PrintTest, PicturesReachThePdfFileWithoutLoss) {
  reru::CImageTile8 ink;
  InkPage(ink);
  {
    std::unique_ptr<plat::Printer> printer = plat::MakePdfPrinter(folder_.W("grey.pdf"), 300, 257, 428);
    ASSERT_NE(printer, nullptr);
    printer->SetGreyscale(true);
    ASSERT_TRUE(reru::PrintInkPage(*printer, ink, 300, L"grey", printer->Caps(), 0));
  }
  const std::vector<pdftest::TPdfImage> grey = pdftest::ReadPdfImages(folder_.P("grey.pdf"));
  // Bands 0, 2 and 3; band 1 is paper alone and is not sent.
  ASSERT_EQ(grey.size(), 3u);
  const int firstRows[] = {0, 256, 384};
  for (std::size_t i = 0; i < grey.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grey[i].colorSpace, "DeviceGray");
    EXPECT_EQ(grey[i].filter, "FlateDecode");
    ASSERT_EQ(grey[i].width, 257);
    ASSERT_EQ(grey[i].samples.size(), std::size_t(257) * std::size_t(grey[i].height));
    int wrong = 0;
    for (int y = 0; y < grey[i].height; ++y)
      for (int x = 0; x < 257; ++x)
        wrong += grey[i].samples[std::size_t(y) * 257 + std::size_t(x)] != 255 - ink.GetPixel(x, firstRows[i] + y);
    EXPECT_EQ(wrong, 0);
  }

  TMDIChild* child = OpenDocument(200, 300);
  reru::CMangaEngine& document = *child->Document();
  document.SetCheckerBG(false);
  document.BgColor() = 0xFFFFFFFFu;
  reru::CImageTile32& plane = document.GetCurrentLayer()->GetTile32();
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) plane.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 977 + y * 131071) % 0xFFFFFFu);
  {
    std::unique_ptr<plat::Printer> printer =
        plat::MakePdfPrinter(folder_.W("colour.pdf"), document.GetDpi(), 200, 300);
    ASSERT_TRUE(form_->PrintDocument(*printer, document, printer->Caps(), 0));
  }
  const std::vector<pdftest::TPdfImage> colour = pdftest::ReadPdfImages(folder_.P("colour.pdf"));
  ASSERT_EQ(colour.size(), 3u);
  int row = 0, wrong = 0;
  for (const pdftest::TPdfImage& band : colour) {
    EXPECT_EQ(band.colorSpace, "DeviceRGB");
    EXPECT_EQ(band.filter, "FlateDecode");
    ASSERT_EQ(band.samples.size(), std::size_t(200) * std::size_t(band.height) * 3);
    for (int y = 0; y < band.height; ++y, ++row)
      for (int x = 0; x < 200; ++x) {
        const std::uint32_t want = plane.GetPixel(x, row);
        const std::uint8_t* got = &band.samples[(std::size_t(y) * 200 + std::size_t(x)) * 3];
        wrong += got[0] != ((want >> 16) & 0xFF) || got[1] != ((want >> 8) & 0xFF) || got[2] != (want & 0xFF);
      }
  }
  EXPECT_EQ(row, 300);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(pdftest::ReadFileText(folder_.P("colour.pdf")).find("DCTDecode"), std::string::npos);
}

enum class EPage { kShades, kBlackAndWhite, kColour };

// A page of the layers a grey page is drawn with, ink in every band and strip, at 300 dpi over
// white paper. Shades: an 8-bit layer of grey steps over the whole page, a 1-bit layer of black
// lines and the anti-aliased edge of a vector ellipse. Black and white: the lines alone. Colour:
// the shades with a red dot of 3 x 3 pixels on top in the last corner.
void GreyPage(reru::CMangaEngine& document, EPage kind) {
  document.SetDpi(300);
  document.SetCheckerBG(false);
  document.BgColor() = 0xFFFFFFFFu;
  const int width = document.GetWidth(), height = document.GetHeight();
  int index = 0;
  if (kind != EPage::kBlackAndWhite) {
    reru::CImageTile8& grey = document.AddLayer8(index, false, 0)->GetTile8();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) grey.SetPixel(x, y, std::uint8_t((x / 7 * 13 + y / 5 * 29) % 200));
  }
  reru::CImageTile1& lines = document.AddLayer1(index, false)->GetTile1();
  for (int y = 3; y < height; y += 40) lines.FillRect(0, y, width, 2, 1);
  if (kind == EPage::kBlackAndWhite) return;
  reru::CMangaLayer* vectors = document.AddVectorLayer(index, false);
  vectors->SetAA(1);
  int at = 0;
  reru::CMangaVector* ellipse = vectors->GetVectors().Add(at);
  ellipse->SetEngine(&document);
  ellipse->SetEllipse(20.5, 30.25, width - 45.0, height - 70.0);
  if (kind != EPage::kColour) return;
  reru::CImageTile32& dot = document.AddLayer32(index, false)->GetTile32();
  for (int y = height - 3; y < height; ++y)
    for (int x = width - 3; x < width; ++x) dot.SetPixel(x, y, 0xFFFF0000u);
}

// The pictures of a PDF file as rows of 0xRRGGBB, one picture after another: grey samples are
// spread over the three channels.
std::vector<std::vector<std::uint32_t>> PictureRows(const std::vector<pdftest::TPdfImage>& images) {
  std::vector<std::vector<std::uint32_t>> rows;
  for (const pdftest::TPdfImage& image : images) {
    const int components = image.colorSpace == "DeviceRGB" ? 3 : 1;
    for (int y = 0; y < image.height; ++y) {
      std::vector<std::uint32_t> row;
      for (int x = 0; x < image.width; ++x) {
        const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * std::size_t(components);
        if (at + std::size_t(components) > image.samples.size()) return {};
        const std::uint8_t* sample = &image.samples[at];
        row.push_back(components == 1 ? sample[0] * 0x010101u
                                      : std::uint32_t(sample[0]) << 16 | std::uint32_t(sample[1]) << 8 | sample[2]);
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// File > Print of a grey page into a PDF file writes grey pictures losslessly, the page's own
// pixels, and of a page of black and white alone 1-bit pictures; the grey page with one red dot
// stays in colour and gives the same pixels but the dot.
TEST_F(PrintTest, FilePrintOfAGreyPageWritesGreyPicturesOfThePage) {
  plat::PrinterService service;
  service.hasSystemPrinter = [] { return false; };
  service.filePrinter = [](const std::wstring& path, int dpi, int width, int height) {
    return plat::MakePdfPrinter(path, dpi, width, height);
  };
  plat::InstallPrinterService(service);
  dialogs_->preparePrint = [&](TPrintRequest& r) {
    std::unique_ptr<plat::Printer> printer = plat::CurrentPrinter();
    if (!printer) return false;
    r.settings = printer->Caps();
    return true;
  };
  dialogs_->printOptions = [](TPrintRequest&) { return true; };
  const struct {
    EPage kind;
    const char* name;
    const char* colorSpace;
    int bits;
    bool shades;
  } cases[] = {
      {EPage::kShades, "grey.pdf", "DeviceGray", 8, true},
      {EPage::kBlackAndWhite, "lines.pdf", "DeviceGray", 1, false},
      {EPage::kColour, "colour.pdf", "DeviceRGB", 8, true},
  };
  std::vector<std::vector<std::uint32_t>> printed[3];
  for (std::size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(cases[c].name);
    TMDIChild* child = OpenDocument(300, 300);
    reru::CMangaEngine& document = *child->Document();
    GreyPage(document, cases[c].kind);
    SetFileDialogScript([&](TFileDialogRequest& request) {
      request.Files = {folder_.W(cases[c].name)};
      return true;
    });
    form_->PrintActive();
    SetFileDialogScript({});
    ASSERT_TRUE(messages_.empty());
    const std::vector<pdftest::TPdfImage> images = pdftest::ReadPdfImages(folder_.P(cases[c].name));
    // Bands of 128, 128 and 44 rows.
    ASSERT_EQ(images.size(), 3u);
    for (const pdftest::TPdfImage& image : images) {
      EXPECT_EQ(image.colorSpace, cases[c].colorSpace);
      EXPECT_EQ(image.bits, cases[c].bits);
      EXPECT_EQ(image.filter, "FlateDecode");
      EXPECT_EQ(image.width, 300);
    }
    printed[c] = PictureRows(images);
    ASSERT_EQ(printed[c].size(), 300u);
    // The page as the compositor flattens it over white paper.
    reru::CImage32 page;
    ASSERT_TRUE(page.Resize(300, 300));
    page.Fill(0);
    reru::TRasterInfo info;
    info.background = 0xFFFFFFFFu;
    ASSERT_TRUE(document.GetRaster()->RenderImage(page, info, nullptr));
    int wrong = 0, greys = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        wrong += printed[c][std::size_t(y)][std::size_t(x)] != (page.GetPixel(x, y) & 0xFFFFFFu);
        greys += (page.GetPixel(x, y) & 0xFF) % 255 != 0;
      }
    EXPECT_EQ(wrong, 0);
    // The steps and the ellipse's edge are shades of grey.
    EXPECT_EQ(greys > 1000, cases[c].shades);
  }
  for (std::size_t y = 297; y < 300; ++y)
    for (std::size_t x = 297; x < 300; ++x) {
      EXPECT_EQ(printed[2][y][x], 0xFF0000u);
      printed[2][y][x] = printed[0][y][x];
    }
  EXPECT_TRUE(printed[2] == printed[0]);
}

// Scaled to other printer resolutions, at the margin and centred, a grey page gives every dot the
// page's own pixel over white paper, in grey pictures: the dots a colour print of the page flattened
// into one opaque layer gives, but for a red dot on it that keeps that print in colour.
TEST_F(PrintTest, AScaledGreyPagePrintsThePagesPixelsInGrey) {
  std::unique_ptr<reru::CMangaEngine> grey = reru::LumbraManager::GetInstance()->CreateEngine();
  ASSERT_TRUE(grey->NewDocument(300, 300, reru::CMangaLayer::k32bpp));
  GreyPage(*grey, EPage::kShades);
  reru::CImage32 page;
  ASSERT_TRUE(page.Resize(300, 300));
  page.Fill(0);
  reru::TRasterInfo info;
  info.background = 0xFFFFFFFFu;
  ASSERT_TRUE(grey->GetRaster()->RenderImage(page, info, nullptr));
  std::unique_ptr<reru::CMangaEngine> flat = reru::LumbraManager::GetInstance()->CreateEngine();
  ASSERT_TRUE(flat->NewDocument(300, 300, reru::CMangaLayer::k32bpp));
  flat->SetDpi(300);
  flat->SetCheckerBG(false);
  flat->BgColor() = 0xFFFFFFFFu;
  reru::CImageTile32& plane = flat->GetLayer(0)->GetTile32();
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) plane.SetPixel(x, y, y >= 297 && x >= 297 ? 0xFFFF0000u : page.GetPixel(x, y));
  for (const int dpi : {150, 600, 200}) {
    for (const int position : {0, 1}) {
      SCOPED_TRACE(dpi * 10 + position);
      std::vector<std::vector<std::uint32_t>> printed[2];
      for (const bool colour : {false, true}) {
        const std::wstring path = folder_.W(colour ? "colour.pdf" : "grey.pdf");
        {
          std::unique_ptr<plat::Printer> printer = plat::MakePdfPrinter(path, dpi, 700, 800);
          ASSERT_NE(printer, nullptr);
          ASSERT_TRUE(form_->PrintDocument(*printer, colour ? *flat : *grey, printer->Caps(), position));
        }
        const std::vector<pdftest::TPdfImage> images = pdftest::ReadPdfImages(folder_.P(colour ? "colour.pdf" : "grey.pdf"));
        ASSERT_FALSE(images.empty());
        for (const pdftest::TPdfImage& image : images)
          EXPECT_EQ(image.colorSpace, colour ? "DeviceRGB" : "DeviceGray");
        printed[colour] = PictureRows(images);
      }
      ASSERT_EQ(printed[true].size(), printed[false].size());
      int dots = 0, wrong = 0;
      for (std::size_t y = 0; y < printed[true].size(); ++y) {
        ASSERT_EQ(printed[true][y].size(), printed[false][y].size());
        for (std::size_t x = 0; x < printed[true][y].size(); ++x) {
          const std::uint32_t c = printed[true][y][x];
          if (c == 0xFF0000u)
            ++dots;
          else
            wrong += c != printed[false][y][x];
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_GE(dots, 1);
      EXPECT_LE(dots, 36);
    }
  }
}

// A file printer's sheet is the page's size, rounded up to whole points, without margins.
TEST_F(PrintTest, AFilePrinterHasSheetsOfThePagesSize) {
  for (const auto& [dpi, width, height] : {std::tuple{350, 4299, 6071}, std::tuple{72, 300, 400}, std::tuple{600, 1, 1}}) {
    std::unique_ptr<plat::Printer> printer = plat::MakePdfPrinter(folder_.W("sheet.pdf"), dpi, width, height);
    ASSERT_NE(printer, nullptr);
    const plat::PrinterCaps caps = printer->Caps();
    EXPECT_EQ(caps.dpiX, dpi);
    EXPECT_GE(caps.paperWidth, width);
    EXPECT_GE(caps.paperHeight, height);
    EXPECT_LT(caps.paperWidth, width + dpi / 72 + 2);
    EXPECT_LT(caps.paperHeight, height + dpi / 72 + 2);
    EXPECT_EQ(caps.offsetX, 0);
    EXPECT_EQ(caps.offsetY, 0);
  }
  EXPECT_EQ(plat::MakePdfPrinter(folder_.W("sheet.pdf"), 0, 10, 10), nullptr);
  EXPECT_EQ(plat::MakePdfPrinter(folder_.W("sheet.pdf"), 72, 0, 10), nullptr);
}

// A file printer gives each page of a job the sheet fitted to it, also between two pages of the
// job, and what is drawn in the sheet's last corner is on the page; a printer with paper of its own
// keeps its paper.
TEST_F(PrintTest, AFilePrinterFitsEachPagesSheetAPrintersPaperStays) {
  std::unique_ptr<plat::Printer> file = plat::MakePdfPrinter(folder_.W("fit.pdf"), 144, 600, 800);
  ASSERT_NE(file, nullptr);
  const std::uint32_t black[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  // In dots at 144 dpi, and the sheet in points that holds them.
  const struct {
    int width, height;
    double points[2];
  } pages[] = {{1200, 800, {600, 400}}, {600, 800, {300, 400}}, {301, 3000, {151, 1500}}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(file->FitSheet(pages[i].width, pages[i].height));
    const plat::PrinterCaps caps = file->Caps();
    EXPECT_EQ(caps.dpiX, 144);
    EXPECT_GE(caps.paperWidth, pages[i].width);
    EXPECT_LT(caps.paperWidth, pages[i].width + 3);
    EXPECT_GE(caps.paperHeight, pages[i].height);
    EXPECT_LT(caps.paperHeight, pages[i].height + 3);
    ASSERT_TRUE(i == 0 ? file->BeginDoc(L"fit") : file->NewPage());
    file->Draw(pages[i].width - 2, pages[i].height - 2, black, 2, 2, 2);
  }
  ASSERT_TRUE(file->EndDoc());
  const std::vector<pdftest::TPdfSheet> sheets = pdftest::ReadPdfSheets(folder_.P("fit.pdf"));
  ASSERT_EQ(sheets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sheets[i].width, pages[i].points[0]) << i;
    EXPECT_EQ(sheets[i].height, pages[i].points[1]) << i;
  }
  EXPECT_EQ(pdftest::ReadPdfImages(folder_.P("fit.pdf")).size(), 3u);

  std::unique_ptr<plat::Printer> paper = plat::MakePdfPrinter(folder_.W("a4.pdf"), 300);
  const plat::PrinterCaps before = paper->Caps();
  EXPECT_FALSE(paper->FitSheet(5000, 5000));
  const plat::PrinterCaps after = paper->Caps();
  EXPECT_EQ(after.paperWidth, before.paperWidth);
  EXPECT_EQ(after.paperHeight, before.paperHeight);
  EXPECT_EQ(after.offsetX, before.offsetX);
}

// On a printer's own paper a page larger than the paper is printed at its size from the margin or
// centred, and what lies beyond the printable area is not printed; in a file the page's sheet is
// cut to it and the page lands whole, also when it is centred.
TEST_F(PrintTest, APageLargerThanThePaperIsCutOnlyOnAPrintersOwnPaper) {
  reru::CImageTile8 ink;
  ink.Resize(700, 900);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{699, 0}, std::pair{0, 899}, std::pair{699, 899}})
    ink.SetPixel(x, y, 255);
  for (const int position : {0, 1}) {
    SCOPED_TRACE(position);
    // A paper of 400 x 500 dots with 10 dots of margin, at the page's resolution.
    auto onPaper = std::make_shared<TPrintLog>();
    TRecordingPrinter printer(folder_.W("paper.pdf"), 300, onPaper);
    const plat::PrinterCaps paper{300, 300, 400, 500, 10, 10};
    ASSERT_TRUE(reru::PrintInkPage(printer, ink, 300, L"large", paper, position));
    int corners = 0;
    for (const TDraw& d : onPaper->draws)
      for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
          corners += d.At(x, y) == 0xFF000000u;
    // The bands are drawn whole from the margin or from the centre of the printable area: the
    // printer's paper cuts them.
    ASSERT_FALSE(onPaper->draws.empty());
    EXPECT_EQ(onPaper->draws[0].x, position == 0 ? 10 : 380 / 2 - 700 / 2);
    EXPECT_EQ(corners, 4);

    std::unique_ptr<plat::Printer> file = plat::MakePdfPrinter(folder_.W("file.pdf"), 300, 400, 500);
    ASSERT_TRUE(reru::PrintInkPage(*file, ink, 300, L"large", paper, position));
    file.reset();
    const std::vector<pdftest::TPdfSheet> sheets = pdftest::ReadPdfSheets(folder_.P("file.pdf"));
    ASSERT_EQ(sheets.size(), 1u);
    // 700 x 900 dots at 300 dpi: 168 x 216 points.
    EXPECT_EQ(sheets[0].width, 168);
    EXPECT_EQ(sheets[0].height, 216);
  }
}

// Without a printer of the desktop's own, File > Print asks for a PDF file and prints into it; its
// print dialog shows that file. Cancel there prints nothing and says nothing.
// Passes everything on to a PDF printer and notes, at each drawing, what the file `watched` held
// ("-" for no file).
class TWatchingPrinter : public plat::Printer {
 public:
  TWatchingPrinter(std::unique_ptr<plat::Printer> pdf, std::filesystem::path watched, std::vector<std::string>* seen)
      : pdf_(std::move(pdf)), watched_(std::move(watched)), seen_(seen) {}
  plat::PrinterCaps Caps() const override { return pdf_->Caps(); }
  std::wstring Name() const override { return pdf_->Name(); }
  int Copies() const override { return pdf_->Copies(); }
  void SetCopies(int copies) override { pdf_->SetCopies(copies); }
  void SetGreyscale(bool grey) override { pdf_->SetGreyscale(grey); }
  bool FitSheet(int width, int height) override { return pdf_->FitSheet(width, height); }
  bool BeginDoc(const std::wstring& title) override { return pdf_->BeginDoc(title); }
  bool NewPage() override { return pdf_->NewPage(); }
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    pdf_->Draw(x, y, pixels, width, height, stride);
    seen_->push_back(std::filesystem::exists(watched_) ? FileBytes(watched_) : "-");
  }
  bool EndDoc() override { return pdf_->EndDoc(); }
  std::wstring OutputFile() const override { return pdf_->OutputFile(); }
  bool SetOutputFile(const std::wstring& path) override { return pdf_->SetOutputFile(path); }

  static std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::unique_ptr<plat::Printer> pdf_;
  std::filesystem::path watched_;
  std::vector<std::string>* seen_;
};

// A print into a PDF file is written beside it and takes its place once whole: while the page is
// drawn the file named holds what it held, afterwards a whole PDF file (its trailer at its end).
// One whose file cannot be put in place leaves it as it was, nothing beside it, and says why.
// (It once wrote the file in place, unreadable until the print ended, and said nothing when it
// failed.)
TEST_F(PrintTest, APrintIntoAFileReplacesTheFileOnlyOnceWhole) {
  TMDIChild* child = Page();
  child->Document()->SetName(folder_.W("drawing.tvp"));
  const std::filesystem::path named = folder_.P("named.pdf");
  std::vector<std::string> seen;
  PrintIntoFileNamed("named.pdf", [&](const std::wstring& path, int dpi, int width, int height) {
    return std::make_unique<TWatchingPrinter>(plat::MakePdfPrinter(path, dpi, width, height), named, &seen);
  });
  dialogs_->printOptions = [](TPrintRequest&) { return true; };
  for (const bool replaceFails : {false, true}) {
    SCOPED_TRACE(replaceFails ? "its file not put in place" : "printed whole");
    std::ofstream(named, std::ios::binary) << "earlier";
    seen.clear();
    messages_.clear();
    if (replaceFails)
      reru::InstallWriteFault([](const std::string&, reru::TWriteStep step) {
        return step == reru::TWriteStep::kReplace ? EIO : 0;
      });
    form_->PrintActive();
    reru::InstallWriteFault({});
    ASSERT_FALSE(seen.empty());
    for (const std::string& during : seen) EXPECT_EQ(during, "earlier");
    const std::string now = TWatchingPrinter::FileBytes(named);
    if (replaceFails) {
      EXPECT_EQ(now, "earlier");
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0], L"Failed to save the file\n\n" + folder_.W("named.pdf") +
                                  L"\nThe system reported an error (EIO: Input/output error)");
    } else {
      EXPECT_EQ(now.substr(0, 5), "%PDF-");
      EXPECT_NE(now.find("%%EOF", now.size() - 8), std::string::npos);
      EXPECT_EQ(pdftest::ReadPdfImages(named).size(), 2u);
      EXPECT_TRUE(messages_.empty());
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.P(""))) {
      ++files;
      EXPECT_EQ(entry.path().filename(), "named.pdf");
    }
    EXPECT_EQ(files, 1);
  }
  SetFileDialogScript({});
}

// A PDF file that could not be written whole (a full disk) is no finished job.
TEST_F(PrintTest, APdfFileNotWrittenWholeIsNoFinishedJob) {
  const struct {
    const char* what;
    std::wstring path;
    bool ends;
  } cases[] = {
      {"a file", folder_.W("whole.pdf"), true},
      {"a full disk", L"/dev/full", false},
  };
  const std::uint32_t pixels[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<plat::Printer> printer = plat::MakePdfPrinter(c.path, 72, 2, 2);
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->OutputFile(), c.path);
    ASSERT_TRUE(printer->BeginDoc(L"job"));
    printer->Draw(0, 0, pixels, 2, 2, 2);
    EXPECT_EQ(printer->EndDoc(), c.ends);
  }
}

TEST_F(PrintTest, WithoutADesktopPrinterTheDocumentGoesIntoAPdfFileTheUserNames) {
  TMDIChild* child = Page();
  child->Document()->SetName(folder_.W("drawing.tvp"));
  plat::PrinterService service;
  service.hasSystemPrinter = [] { return false; };
  service.filePrinter = [](const std::wstring& path, int dpi, int width, int height) {
    return plat::MakePdfPrinter(path, dpi, width, height);
  };
  plat::InstallPrinterService(service);
  std::vector<TFileDialogRequest> asked;
  bool answer = true;
  SetFileDialogScript([&](TFileDialogRequest& request) {
    asked.push_back(request);
    if (answer) request.Files = {folder_.W("named.pdf")};
    return answer;
  });
  std::wstring shownPrinter;
  plat::PrinterCaps shownCaps;
  dialogs_->preparePrint = [&](TPrintRequest& r) {
    std::unique_ptr<plat::Printer> printer = plat::CurrentPrinter();
    if (!printer) return false;
    shownPrinter = printer->Name();
    r.settings = printer->Caps();
    shownCaps = r.settings;
    return true;
  };
  dialogs_->printOptions = [](TPrintRequest&) { return true; };
  form_->PrintActive();
  SetFileDialogScript({});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].Save);
  EXPECT_EQ(asked[0].InitialDir, folder_.W(""));
  EXPECT_EQ(asked[0].FileName, L"drawing.pdf");
  EXPECT_EQ(shownPrinter, folder_.W("named.pdf"));
  EXPECT_EQ(shownCaps.dpiX, child->Document()->GetDpi());
  EXPECT_GE(shownCaps.paperWidth, 300);
  EXPECT_TRUE(messages_.empty());
  // The page with its two black pixels, pixel for pixel, in grey.
  const std::vector<pdftest::TPdfImage> images = pdftest::ReadPdfImages(folder_.P("named.pdf"));
  ASSERT_EQ(images.size(), 2u);
  ASSERT_EQ(images[0].width, 300);
  EXPECT_EQ(images[0].colorSpace, "DeviceGray");
  EXPECT_EQ(images[0].samples[std::size_t(4) * 300 + 10], 0);
  EXPECT_EQ(images[0].samples[std::size_t(4) * 300 + 11], 255);
  // After the print the file printer is gone again.
  EXPECT_EQ(plat::CurrentPrinter(), nullptr);

  // Cancel in the file dialog: nothing printed, nothing said.
  std::filesystem::remove(folder_.P("named.pdf"));
  answer = false;
  SetFileDialogScript([&](TFileDialogRequest& request) {
    asked.push_back(request);
    return false;
  });
  form_->PrintActive();
  SetFileDialogScript({});
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(folder_.P("named.pdf")));
  EXPECT_TRUE(messages_.empty());

  // A document never saved has no folder: the dialog opens where file dialogs start, not in the
  // process's working folder.
  child->Document()->SetName(L"Untitled");
  SetFileDialogScript([&](TFileDialogRequest& request) {
    asked.push_back(request);
    return false;
  });
  form_->PrintActive();
  SetFileDialogScript({});
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2].InitialDir, reru::Utf8ToWide(plat::DialogStartFolder({}).string()));
  EXPECT_FALSE(asked[2].InitialDir.empty());
  EXPECT_EQ(asked[2].FileName, L"Untitled.pdf");
}

// Copies asked for in the print options reach a PDF file as pages: its writer makes one of each
// page whatever copy count it is given. Each copy is the page, pixel for pixel, grey or in colour.
TEST_F(PrintTest, APrintIntoAFileWritesItsCopiesAsPages) {
  TMDIChild* child = Page();
  child->Document()->SetName(folder_.W("drawing.tvp"));
  PrintIntoFileNamed("copies.pdf", [](const std::wstring& path, int dpi, int width, int height) {
    return plat::MakePdfPrinter(path, dpi, width, height);
  });
  int copies = 1;
  dialogs_->printOptions = [&](TPrintRequest& r) {
    r.copies = copies;
    return true;
  };
  for (const bool colour : {false, true}) {
    if (colour) child->Document()->GetCurrentLayer()->GetTile32().SetPixel(30, 5, 0xFFFF0000u);
    for (const int asked : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << (colour ? "colour" : "grey") << ", " << asked << " copies");
      copies = asked;
      std::filesystem::remove(folder_.P("copies.pdf"));
      form_->PrintActive();
      EXPECT_TRUE(messages_.empty());
      const std::vector<pdftest::TPdfSheet> sheets = pdftest::ReadPdfSheets(folder_.P("copies.pdf"));
      ASSERT_EQ(sheets.size(), std::size_t(asked));
      for (const pdftest::TPdfSheet& sheet : sheets) {
        EXPECT_EQ(sheet.width, sheets[0].width);
        EXPECT_EQ(sheet.height, sheets[0].height);
      }
      // Two bands with ink a page, the same on every page.
      const std::vector<pdftest::TPdfImage> images = pdftest::ReadPdfImages(folder_.P("copies.pdf"));
      ASSERT_EQ(images.size(), 2u * std::size_t(asked));
      ASSERT_EQ(images[0].width, 300);
      EXPECT_EQ(images[0].colorSpace, colour ? "DeviceRGB" : "DeviceGray");
      for (std::size_t i = 2; i < images.size(); ++i) {
        EXPECT_EQ(images[i].width, images[i % 2].width) << i;
        EXPECT_EQ(images[i].height, images[i % 2].height) << i;
        EXPECT_EQ(images[i].colorSpace, images[i % 2].colorSpace) << i;
        EXPECT_TRUE(images[i].samples == images[i % 2].samples) << i;
      }
    }
  }
  SetFileDialogScript({});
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
