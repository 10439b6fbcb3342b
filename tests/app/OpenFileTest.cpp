// The frame's open path by extension, its checks and reports, the open dialog with its previews,
// and files dropped on a document window.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/ImageImport.h"
#include "app/OpenHooks.h"
#include "app/PictureFormats.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "fileformats/export/TiffWriter.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/pictures/FileTypes.h"
#include "foundation/LittleEndian.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "image/ImageBase.h"
#include "image/ImageTile.h"
#include "objects/text/FontList.h"
#include "platform/Clock.h"
#include "forms/Dialogs.h"
#include "tests/app/MainFormFixture.h"
#include "tests/fileformats/native/TvrTestSupport.h"
#include "tests/fileformats/pictures/PictureFiles.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"

namespace {

using pictest::Bytes;
using reru::CMangaLayer;

// What the later windows were asked, and what they answer.
struct TOpenRecord {
  std::vector<std::wstring> scripts;
  std::vector<std::wstring> vectorFiles;
  int projectsClosed = 0;
  int projectsShown = 0;
  bool missingPages = false;
  bool projectRead = true;
  int vectorWidth = 0;  // 0: the vector reader fails
  int vectorHeight = 0;
  bool commit = true;
};

class TRecordingOpenServices : public IOpenServices {
 public:
  explicit TRecordingOpenServices(TOpenRecord& r) : r_(r) {}
  void LoadBrushScript(const std::wstring& path) override { r_.scripts.push_back(path); }
  bool LoadProject(const std::wstring&, bool& missingPages) override {
    missingPages = r_.missingPages;
    return r_.projectRead;
  }
  void CloseProject() override { ++r_.projectsClosed; }
  void ShowProject() override { ++r_.projectsShown; }
  bool LoadVectorFile(CMangaLayer& layer, const std::wstring& path, const reru::CFontList*,
                      reru::TProgressFunc) override {
    r_.vectorFiles.push_back(path);
    if (r_.vectorWidth == 0) return false;
    layer.SetSize(r_.vectorWidth, r_.vectorHeight);
    return true;
  }
  bool CommitPendingEdit() override { return r_.commit; }

 private:
  TOpenRecord& r_;
};

// A font list holding the names given, whatever is installed.
class TFixedFonts : public IFontList {
 public:
  explicit TFixedFonts(std::vector<std::wstring> names) {
    for (const std::wstring& n : names) list_.Add(n, reru::TFontRecord{n, n, 0});
  }
  void Enumerate() override {}
  const reru::CFontList* List() override { return &list_; }

 private:
  reru::CFontList list_;
};

Bytes Utf16Bytes(const std::u16string& s) {
  Bytes b;
  for (char16_t c : s) pictest::Put16(b, c);
  return b;
}

// A 3 x 2 RGBA picture, alpha running over the pixels.
pictest::PngSpec RgbaPng() {
  pictest::PngSpec s;
  s.width = 3;
  s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  s.rows = {{10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  return s;
}

class OpenFileTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    InstallOpenServices(std::make_unique<TRecordingOpenServices>(record_));
    ShellHooks().system->SetFitZoom(false);
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
  }
  void TearDown() override {
    reru::SetLanguage(language_);
    InstallOpenServices(nullptr);
    SetFileDialogScript({});
    MainFormFixture::TearDown();
  }
  // A file in the test's folder.
  std::wstring Write(const std::string& name, const Bytes& bytes) { return dir_.Write(name, bytes); }
  std::wstring Png(const std::string& name, const pictest::PngSpec& spec) {
    EXPECT_TRUE(pictest::WritePng(dir_.Utf8(name), spec));
    return dir_.Path(name);
  }
  // A saved document of two named layers: ink (1 bit) and colour (32 bits).
  std::wstring SavedTvp(const std::string& name) {
    auto engine = tvtest::NewEngine(40, 30);
    engine->SetDpi(350);
    CMangaLayer* ink = tvtest::AddLayer(*engine, CMangaLayer::k1bpp);
    ink->GetTile1().SetPixel(3, 4, 1);
    ink->SetName(L"ink");
    CMangaLayer* colour = tvtest::AddLayer(*engine, CMangaLayer::k32bpp);
    colour->GetTile32().SetPixel(5, 6, 0xFF112233u);
    colour->SetName(L"colour");
    EXPECT_TRUE(reru::SaveTvp(*engine, dir_.Path(name), {}));
    return dir_.Path(name);
  }
  reru::CMangaEngine* ActiveDocument() {
    TMDIChild* child = form_->ActiveChild();
    return child != nullptr ? child->Document() : nullptr;
  }

  pictest::TempFolder dir_;
  TOpenRecord record_;
  int language_ = 1;
};

// --- Dispatch by extension ------------------------------------------------------------------------

TEST_F(OpenFileTest, EachPictureKindOpensAsOneLayerOfItsDepthAtItsResolution) {
  pictest::PngSpec grey;
  grey.width = 2;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  grey.rows = {{0, 200}, {255, 55}};
  pictest::BmpSpec bmp24;
  bmp24.width = 5;
  bmp24.height = 1;
  bmp24.pelsPerMeter = 3937;  // 100 dpi
  bmp24.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
  pictest::BmpSpec bmp8;
  bmp8.bitCount = 8;
  bmp8.width = 2;
  bmp8.height = 1;
  bmp8.palette = pictest::GreyPalette(256);
  bmp8.rows = {{0, 255}};
  pictest::BmpSpec bmp1;
  bmp1.bitCount = 1;
  bmp1.width = 9;
  bmp1.height = 1;
  bmp1.pelsPerMeter = 11811;  // 300 dpi
  bmp1.palette = {0x000000u, 0xFFFFFFu};
  bmp1.rows = {{0x7F, 0xFF}};  // pixel 0 black
  pictest::BmpSpec bmp32;  // not a depth the probe takes: the general loader reads it
  bmp32.bitCount = 32;
  bmp32.width = 1;
  bmp32.height = 1;
  bmp32.rows = {{9, 8, 7, 0}};
  const Bytes tiff1 = pictest::MakePlainTiff(
      {{256, 3, 1, 9}, {257, 3, 1, 1}, {258, 3, 1, 1}, {259, 3, 1, 1}, {262, 3, 1, 0}, {273, 4, 1, pictest::PlainTiffTail(9)},
       {277, 3, 1, 1}, {282, 5, 1, pictest::PlainTiffTail(9) + 4}, {283, 5, 1, pictest::PlainTiffTail(9) + 4}},
      {0x80, 0x00, 0x00, 0x00, 200, 0, 0, 0, 1, 0, 0, 0});
  const Bytes jpeg = pictest::MakeJpeg(4, 2, 3, Bytes(4 * 2 * 3, 200));

  struct Case {
    std::wstring path;
    int kind;
    int width, height, dpi;
  };
  const Case cases[] = {
      {Png("upper.PNG", RgbaPng()), CMangaLayer::k32bpp, 3, 2, 600},
      {Png("grey.png", grey), CMangaLayer::k8bpp, 2, 2, 600},
      {Write("c.bmp", pictest::MakeBmp(bmp24)), CMangaLayer::k32bpp, 5, 1, 100},
      {Write("g.Bmp", pictest::MakeBmp(bmp8)), CMangaLayer::k8bpp, 2, 1, 600},
      {Write("m.bmp", pictest::MakeBmp(bmp1)), CMangaLayer::k1bpp, 9, 1, 300},
      {Write("wide.bmp", pictest::MakeBmp(bmp32)), CMangaLayer::k32bpp, 1, 1, 600},
      {Write("ink.tif", tiff1), CMangaLayer::k1bpp, 9, 1, 200},
      {Write("photo.JPEG", jpeg), CMangaLayer::k32bpp, 4, 2, 600},
  };
  for (const Case& c : cases) {
    const std::string name = reru::WideToUtf8(c.path);
    const int windows = form_->MDIChildCount();
    ASSERT_TRUE(form_->OpenFile(c.path, true)) << name;
    EXPECT_TRUE(messages_.empty()) << name << " " << reru::WideToUtf8(messages_.empty() ? L"" : messages_[0]);
    EXPECT_EQ(form_->MDIChildCount(), windows + 1) << name;
    reru::CMangaEngine* document = ActiveDocument();
    ASSERT_NE(document, nullptr) << name;
    ASSERT_EQ(document->GetLayers().Count(), 1) << name;
    EXPECT_EQ(document->GetLayer(0)->Type(), c.kind) << name;
    EXPECT_EQ(document->GetWidth(), c.width) << name;
    EXPECT_EQ(document->GetHeight(), c.height) << name;
    EXPECT_EQ(document->GetDpi(), c.dpi) << name;
    // The document is named after its file, which heads the recent lists.
    EXPECT_EQ(document->GetName(), c.path) << name;
    EXPECT_EQ(form_->FMRUFiles.Entries()[0], c.path) << name;
    EXPECT_EQ(form_->FMRUFolders.Entries()[0], reru::Utf8ToWide(dir_.Utf8("").substr(0, dir_.Utf8("").size() - 1)));
    EXPECT_EQ(form_->FConfig.LastOpenFile, c.path) << name;
    EXPECT_TRUE(form_->ActiveChild()->IsReady()) << name;
  }
  // Pixels arrive as read: colour with its alpha, grey as ink, 1 bit as ink.
  form_->OpenFile(cases[0].path, false);
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->GetTile32().GetPixel(1, 0), 0x8028323Cu);
  form_->OpenFile(cases[1].path, false);
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->GetTile8().GetPixel(1, 0), 55);
  form_->OpenFile(cases[4].path, false);
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->GetTile1().GetPixel(0, 0), 1);
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->GetTile1().GetPixel(1, 0), 0);
}

// A PNG's transparency opens with it: a palette's alpha values, and a grey file's transparent
// colour, which makes the grey picture a colour layer instead of ink.
TEST_F(OpenFileTest, PngTransparencyChunkOpensAsAlpha) {
  pictest::PngSpec palette;
  palette.width = 3;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {{0, 0, 0}, {0, 200, 0}, {9, 9, 9}};
  palette.trns = {0, 77};
  palette.rows = {{0, 1, 2}, {2, 1, 0}};
  pictest::PngSpec grey;
  grey.width = 2;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  grey.keyed = true;
  grey.key.gray = 200;
  grey.rows = {{0, 200}, {200, 55}};
  struct Case {
    std::wstring path;
    std::uint32_t pixels[2][3];
  };
  const Case cases[] = {
      {Png("palette.png", palette), {{0x00000000u, 0x4D00C800u, 0xFF090909u}, {0xFF090909u, 0x4D00C800u, 0x00000000u}}},
      {Png("keyed.png", grey), {{0xFF000000u, 0x00C8C8C8u}, {0x00C8C8C8u, 0xFF373737u}}},
  };
  for (const Case& c : cases) {
    const std::string name = reru::WideToUtf8(c.path);
    ASSERT_TRUE(form_->OpenFile(c.path, false)) << name;
    reru::CMangaEngine* document = ActiveDocument();
    ASSERT_NE(document, nullptr) << name;
    ASSERT_EQ(document->GetLayers().Count(), 1) << name;
    const CMangaLayer& layer = *document->GetLayer(0);
    ASSERT_EQ(layer.Type(), CMangaLayer::k32bpp) << name;
    for (int y = 0; y < document->GetHeight(); ++y)
      for (int x = 0; x < document->GetWidth(); ++x)
        EXPECT_EQ(layer.GetTile32().GetPixel(x, y), c.pixels[y][x]) << name << " " << x << "," << y;
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(OpenFileTest, WithoutAddToRecentTheListsAndLastFileStay) {
  const std::wstring path = Png("a.png", RgbaPng());
  ASSERT_TRUE(form_->OpenFile(path, false));
  EXPECT_EQ(form_->FMRUFiles.Count(), 0);
  EXPECT_EQ(form_->FMRUFolders.Count(), 0);
  EXPECT_TRUE(form_->FConfig.LastOpenFile.empty());
  // The document is still named after its file.
  EXPECT_EQ(ActiveDocument()->GetName(), path);
}

TEST_F(OpenFileTest, FitZoomSnapsALargeDocumentToAZoomStepBelowTheFit) {
  ShellHooks().system->SetFitZoom(true);
  form_->Show();
  pictest::PngSpec big;
  big.width = 3000;
  big.height = 2000;
  big.rows.assign(2000, Bytes(3000 * 3, 90));
  ASSERT_TRUE(form_->OpenFile(Png("big.png", big), false));
  reru::CMangaView& view = form_->ActiveChild()->View();
  const double fit = std::min(double(view.ViewWidth()) / 3000, double(view.ViewHeight()) / 2000);
  const double zoom = view.GetInfo()->Zoom();
  EXPECT_LE(zoom, fit);
  int index = 0;
  bool exact = false;
  view.GetInfo()->FindZoomLevel(zoom, index, exact);
  EXPECT_TRUE(exact) << zoom;
  EXPECT_GT(view.GetInfo()->ZoomLevel(index + 1), fit);
  // A picture smaller than the window keeps 100 %.
  ASSERT_TRUE(form_->OpenFile(Png("small.png", RgbaPng()), false));
  EXPECT_EQ(form_->ActiveChild()->View().GetInfo()->Zoom(), 1.0);
}

// --- Failures ------------------------------------------------------------------------------------

TEST_F(OpenFileTest, EveryDamagedSampleIsReportedWithItsPathAndOpensNothing) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TV_PICTURE_CORPUS)) {
    if (!entry.is_regular_file() || entry.path().filename().string().rfind("ok-", 0) == 0) continue;
    ++files;
    messages_.clear();
    const std::wstring path = reru::Utf8ToWide(entry.path().string());
    EXPECT_FALSE(form_->OpenFile(path, true)) << entry.path();
    // One message: a reader's that an absurd size does not fit in memory, or the failed read.
    ASSERT_EQ(messages_.size(), 1u) << entry.path();
    // A sample of a depth or a compression that no reader here reads is named as such after the
    // path.
    const std::wstring why =
        entry.path().filename() == "depth-16.psd"
            ? L"\n\nThe file has 16 bits per channel; only files of 8 bits per channel can be read"
        : entry.path().filename() == "compression-5.psd"
            ? L"\n\nThe image data is compressed with method 5, which cannot be read"
            : L"";
    if (messages_[0].rfind(L"Not enough memory", 0) != 0) {
      EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + path + why) << entry.path();
    }
  }
  EXPECT_GT(files, 10);
  EXPECT_EQ(form_->MDIChildCount(), 0);
  EXPECT_EQ(form_->FMRUFiles.Count(), 0);
}

TEST_F(OpenFileTest, APictureTooLargeForMemoryIsReportedOnce) {
  // 300 x 200 at 32 bits is 240,000 bytes: above a limit of 100,000.
  const std::wstring path = Write("large.jpg", pictest::MakeJpeg(300, 200, 3, Bytes(300 * 200 * 3, 90)));
  const uint64_t limit = reru::ImageAllocLimit();
  reru::SetImageAllocLimit(100000);
  EXPECT_FALSE(form_->OpenFile(path, true));
  reru::SetImageAllocLimit(limit);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Not enough memory\n\n0 MB");
  EXPECT_EQ(form_->MDIChildCount(), 0);
  // The same file within the limit opens without a word.
  EXPECT_TRUE(form_->OpenFile(path, true));
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(OpenFileTest, UnknownOrMismatchedFilesFallThroughToTheGeneralLoaderThenFail) {
  // A PNG named .gif is no kind the program opens; PNG bytes named .bmp fail the probe and the
  // general BMP reader; a 16-bit grey TIFF is not the plain layout but the general reader takes it.
  const std::wstring gif = Png("x.gif", RgbaPng());
  const std::wstring fake = Png("x.bmp", RgbaPng());
  pictest::LibTiffSpec deep;
  deep.samples = 1;
  deep.bits = 16;
  deep.photometric = PHOTOMETRIC_MINISBLACK;
  deep.rows = {Bytes(6, 0x80), Bytes(6, 0x40)};
  ASSERT_TRUE(pictest::WriteLibTiff(dir_.Utf8("deep.tif"), deep));
  EXPECT_FALSE(form_->OpenFile(gif, true));
  EXPECT_FALSE(form_->OpenFile(fake, true));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + gif);
  EXPECT_EQ(messages_[1], L"Failed to read the file\n\n" + fake);
  messages_.clear();
  EXPECT_TRUE(form_->OpenFile(dir_.Path("deep.tif"), true));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->Type(), CMangaLayer::k32bpp);
  EXPECT_EQ(ActiveDocument()->GetDpi(), 150);
}

TEST_F(OpenFileTest, MessagesFollowTheInterfaceLanguage) {
  const std::wstring missing = dir_.Path("none.png");
  reru::SetLanguage(0);
  form_->OpenFile(missing, true);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], missing + L"\n\n\u30d5\u30a1\u30a4\u30eb\u304c\u5b58\u5728\u3057\u307e\u305b\u3093");
}

// --- Native documents ------------------------------------------------------------------------------

TEST_F(OpenFileTest, ASavedTvpReopensWithItsLayersPixelsAndResolution) {
  const std::wstring path = SavedTvp("page.tvp");
  ASSERT_TRUE(form_->OpenFile(path, true));
  EXPECT_TRUE(messages_.empty());
  reru::CMangaEngine* document = ActiveDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetWidth(), 40);
  EXPECT_EQ(document->GetHeight(), 30);
  EXPECT_EQ(document->GetDpi(), 350);
  ASSERT_EQ(document->GetLayers().Count(), 2);
  EXPECT_EQ(document->GetLayer(0)->GetName(), L"ink");
  EXPECT_EQ(document->GetLayer(0)->GetTile1().GetPixel(3, 4), 1);
  EXPECT_EQ(document->GetLayer(1)->GetTile32().GetPixel(5, 6), 0xFF112233u);
  EXPECT_EQ(document->GetName(), path);
  // A fast save right after opening rewrites this file from its unchanged layers.
  EXPECT_EQ(form_->ActiveChild()->LastFilePath(), path);
}

TEST_F(OpenFileTest, NativeOpensReportTheirTimesToTheDebugLog) {
  struct TLog : IDebugLog {
    explicit TLog(std::vector<std::wstring>& l) : lines(l) {}
    void Line(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring>& lines;
  };
  std::vector<std::wstring> lines;
  ShellHooks().debugLog = std::make_unique<TLog>(lines);
  ASSERT_TRUE(form_->OpenFile(SavedTvp("timed.tvp"), false));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].rfind(L"Extract: ", 0), 0u);
  EXPECT_EQ(lines[1].rfind(L"MM: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind(L"Extract + MM: ", 0), 0u);
  EXPECT_EQ(lines[2].substr(lines[2].size() - 3), L" ms");
  EXPECT_EQ(lines[3], L"");
  EXPECT_EQ(lines[4].rfind(L"Layer [ink] ", 0), 0u);
  EXPECT_EQ(lines[5].rfind(L"Layer [colour] ", 0), 0u);
  EXPECT_EQ(lines[6].rfind(L"Total: ", 0), 0u);
  EXPECT_EQ(lines[7], L"");
  // Pictures are not timed.
  lines.clear();
  ASSERT_TRUE(form_->OpenFile(Png("quiet.png", RgbaPng()), false));
  EXPECT_TRUE(lines.empty());
}

TEST_F(OpenFileTest, ATvpLackingALayersPixelsOpensAndNamesTheLayer) {
  const std::wstring path = SavedTvp("page.tvp");
  const Bytes b = pictest::ReadAll(reru::WideToUtf8(path));
  const std::uint32_t x = reru::LoadLE32(&b[12]);
  tvtest::Description d(std::string(b.begin() + 20, b.begin() + 20 + x));
  d.Layer(0)->SetAttribute("bin", "layer9img");
  const std::string xml = d.Text();
  Bytes out(b.begin(), b.begin() + 20);
  reru::StoreLE32(&out[12], std::uint32_t(xml.size()));
  out.insert(out.end(), xml.begin(), xml.end());
  out.insert(out.end(), b.begin() + 20 + x, b.end());
  Write("page.tvp", out);

  ASSERT_TRUE(form_->OpenFile(path, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Layer data is missing\n\nink, ");
  EXPECT_EQ(ActiveDocument()->GetLayers().Count(), 2);
}

// The layer information page draws the current layer's histograms. An opened document's layers
// must show the counts of the pixels they hold, as the watch brings them up to date after a
// quiet second, for the layer shown first and for each one turned to later.
TEST_F(OpenFileTest, AnOpenedTvpShowsTheHistogramsOfEachLayerItTurnsTo) {
  std::uint32_t now = 50000;
  struct TClockBack {
    plat::TickSource previous;
    ~TClockBack() { plat::InstallTickSource(previous); }
  } clockBack{plat::InstallTickSource([&now] { return now; })};
  auto source = tvtest::NewEngine(40, 30);
  CMangaLayer* grey = tvtest::AddLayer(*source, CMangaLayer::k8bpp);
  grey->GetTile8().FillRect(0, 0, 10, 30, 90);
  CMangaLayer* colour = tvtest::AddLayer(*source, CMangaLayer::k32bpp);
  colour->GetTile32().FillRect(2, 3, 7, 5, 0xFF112233u);
  colour->GetTile32().FillRect(20, 10, 4, 4, 0x80405060u);
  CMangaLayer* top = tvtest::AddLayer(*source, CMangaLayer::k32bpp);
  top->GetTile32().FillRect(0, 0, 40, 30, 0xFFC0D0E0u);
  std::vector<std::array<std::vector<std::uint32_t>, 4>> expected;
  for (CMangaLayer* layer : {grey, colour, top}) {
    layer->UpdateHistogram();
    expected.push_back({layer->GetHistogramAll(), layer->GetHistogram(0), layer->GetHistogram(1),
                        layer->GetHistogram(2)});
  }
  ASSERT_EQ(expected[0][0][90], 300u);
  ASSERT_EQ(expected[1][1][0x11], 35u);
  const std::wstring path = dir_.Path("levels.tvp");
  ASSERT_TRUE(reru::SaveTvp(*source, path, {}));

  ASSERT_TRUE(form_->OpenFile(path, true));
  reru::CMangaEngine* document = ActiveDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->GetLayers().Count(), 3);
  for (int i : {2, 0, 1}) {
    SCOPED_TRACE(i);
    document->SetCurrentLayer(i);
    now += 1500;
    form_->TimerWatchTimer(form_);
    const CMangaLayer& layer = *document->GetLayer(i);
    EXPECT_EQ(layer.GetHistogramAll(), expected[std::size_t(i)][0]);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_EQ(layer.GetHistogram(channel), expected[std::size_t(i)][std::size_t(channel) + 1]) << channel;
    EXPECT_FALSE(layer.IsHistogramStale());
  }
  // Opening marks nothing as changed.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(document->GetLayer(i)->IsModified()) << i;
}

TEST_F(OpenFileTest, APairNeedsBothPartsAndOpensUnderItsXmlName) {
  auto engine = tvtest::NewEngine(20, 10);
  tvtest::AddLayer(*engine, CMangaLayer::k8bpp);
  ASSERT_TRUE(reru::SaveTvr(*engine, dir_.Path("pair.tvr"), {}));
  ASSERT_TRUE(form_->OpenFile(dir_.Path("pair.tvrbin"), true));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(ActiveDocument()->GetName(), dir_.Path("pair.tvr"));
  EXPECT_EQ(ActiveDocument()->GetWidth(), 20);

  // Each missing part is named alone; the general failure does not follow.
  std::filesystem::copy_file(dir_.Utf8("pair.tvrbin"), dir_.Utf8("lone.tvrbin"));
  std::filesystem::copy_file(dir_.Utf8("pair.tvr"), dir_.Utf8("half.tvr"));
  messages_.clear();
  EXPECT_FALSE(form_->OpenFile(dir_.Path("lone.tvrbin"), true));
  EXPECT_FALSE(form_->OpenFile(dir_.Path("half.tvr"), true));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], L"XML part not found\n\n" + dir_.Path("lone.tvr"));
  EXPECT_EQ(messages_[1], L"BINARY part not found\n\n" + dir_.Path("half.tvrbin"));
  EXPECT_EQ(form_->MDIChildCount(), 1);
}

TEST_F(OpenFileTest, ScriptsProjectsAndVectorFilesGoToTheirWindows) {
  const std::wstring script = Write("brush.BS", Bytes{1});
  EXPECT_FALSE(form_->OpenFile(script, true));
  EXPECT_EQ(record_.scripts, std::vector<std::wstring>{script});
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(form_->FMRUFiles.Count(), 0);

  // A vector file the reader cannot read is reported, not opened as an empty page.
  const std::wstring vectors = Write("frames.rvl", Bytes{1, 2});
  EXPECT_FALSE(form_->OpenFile(vectors, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + vectors);
  EXPECT_EQ(form_->MDIChildCount(), 0);
  messages_.clear();
  record_.vectorWidth = 120;
  record_.vectorHeight = 80;
  ASSERT_TRUE(form_->OpenFile(vectors, true));
  reru::CMangaEngine* document = ActiveDocument();
  EXPECT_EQ(document->GetWidth(), 120);
  EXPECT_EQ(document->GetHeight(), 80);
  EXPECT_EQ(document->GetDpi(), 300);
  ASSERT_EQ(document->GetLayers().Count(), 1);
  EXPECT_EQ(document->GetLayer(0)->Type(), CMangaLayer::kVector);
  EXPECT_EQ(document->GetName(), vectors);
  EXPECT_FALSE(form_->ActiveChild()->CanUndo());

  // A project with missing pages asks; Cancel closes it and says nothing more.
  const std::wstring project = Write("book.tvps", Bytes{1});
  record_.missingPages = true;
  answer_ = plat::kMsgCancel;
  messages_.clear();
  EXPECT_FALSE(form_->OpenFile(project, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"There is a page that cannot be found. Proceed anyway?\n\nA link will be removed if you continue.");
  EXPECT_EQ(record_.projectsClosed, 1);
  EXPECT_EQ(record_.projectsShown, 0);
  answer_ = plat::kMsgOk;
  messages_.clear();
  EXPECT_TRUE(form_->OpenFile(project, true));
  EXPECT_EQ(record_.projectsShown, 1);
  EXPECT_EQ(form_->FMRUFiles.Entries()[0], project);
}

// --- PSD -------------------------------------------------------------------------------------------

TEST_F(OpenFileTest, AGreyPsdAsksWhetherToDropColourAndCmykReportsItsColourManagement) {
  pictest::PsdSpec grey;
  grey.channels = 1;
  grey.mode = 1;
  grey.planes = {{0, 255, 100, 50}};
  const std::wstring path = Write("grey.psd", pictest::MakePsd(grey));
  answer_ = plat::kMsgYes;
  ASSERT_TRUE(form_->OpenFile(path, true)) << (messages_.empty() ? "" : reru::WideToUtf8(messages_.back()));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            L"Ignore the color information? (memory saving mode)\n\n White will be treated as transparent.");
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->Type(), CMangaLayer::k8bpp);
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->GetTile8().GetPixel(1, 0), 0);  // white: no ink
  EXPECT_EQ(ActiveDocument()->GetName(), path);
  // Colour files are not asked about.
  pictest::PsdSpec rgb;
  rgb.planes = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  messages_.clear();
  ASSERT_TRUE(form_->OpenFile(Write("rgb.psd", pictest::MakePsd(rgb)), true));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(ActiveDocument()->GetLayer(0)->GetTile32().GetPixel(0, 1), 0xFF03070Bu);

  // A CMYK file without a profile opens and says why its colours may be off.
  pictest::PsdSpec cmyk;
  cmyk.channels = 4;
  cmyk.mode = 4;
  cmyk.planes.assign(4, Bytes(4, 0));
  messages_.clear();
  ASSERT_TRUE(form_->OpenFile(Write("print.psd", pictest::MakePsd(cmyk)), true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind(L"Color Management could not be done\n\n- ICC Profile is not embedded\n", 0), 0u)
      << reru::WideToUtf8(messages_[0]);

  // A damaged PSD is not handed to the general loader: message 34 at once.
  const std::wstring cut = Write("cut.psd", Bytes{'8', 'B', 'P', 'S', 0, 1});
  messages_.clear();
  EXPECT_FALSE(form_->OpenFile(cut, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + cut);

  // Image data in a compression no reader here knows: the refusal names its code.
  pictest::PsdSpec unknown = rgb;
  unknown.compression = 9;
  const std::wstring nine = Write("nine.psd", pictest::MakePsd(unknown));
  messages_.clear();
  EXPECT_FALSE(form_->OpenFile(nine, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + nine +
                              L"\n\nThe image data is compressed with method 9, which cannot be read");

  // Samples deeper than 8 bits: the refusal names the depth; a depth no PSD has is damage.
  const struct {
    int depth;
    std::wstring why;
  } depths[] = {
      {16, L"\n\nThe file has 16 bits per channel; only files of 8 bits per channel can be read"},
      {32, L"\n\nThe file has 32 bits per channel; only files of 8 bits per channel can be read"},
      {12, L""},
  };
  for (const auto& d : depths) {
    SCOPED_TRACE(d.depth);
    pictest::PsdSpec deep = rgb;
    deep.depth = d.depth;
    deep.planes.assign(3, Bytes(8, 0));
    const std::wstring file = Write("deep" + std::to_string(d.depth) + ".psd", pictest::MakePsd(deep));
    messages_.clear();
    EXPECT_FALSE(form_->OpenFile(file, true));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + file + d.why);
  }
}

// --- Locks and duplicates --------------------------------------------------------------------------

TEST_F(OpenFileTest, ALockFileAsksWithTheLockingUsersName) {
  form_->FLockInfo.FileLock = true;
  form_->FSettingsFolder = reru::Utf8ToWide(dir_.Utf8(""));
  const std::wstring path = Png("shared.png", RgbaPng());
  Write("shared.png.lock", Utf16Bytes(u"\u6c34\u91ce taro"));
  answer_ = plat::kMsgCancel;
  EXPECT_FALSE(form_->OpenFile(path, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"The file is locked by other user. \n Continue?\n\n\u6c34\u91ce taro");
  EXPECT_EQ(form_->MDIChildCount(), 0);
  // The other user's lock is left as it was.
  EXPECT_EQ(pictest::ReadAll(dir_.Utf8("shared.png.lock")), Utf16Bytes(u"\u6c34\u91ce taro"));

  // OK opens it; a file without a lock is locked by this user on opening.
  answer_ = plat::kMsgOk;
  EXPECT_TRUE(form_->OpenFile(path, true));
  const std::wstring free = Png("free.png", RgbaPng());
  messages_.clear();
  form_->FLockInfo.FileLockUser = L"me";
  ASSERT_TRUE(form_->OpenFile(free, true));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(pictest::ReadAll(dir_.Utf8("free.png.lock")), Utf16Bytes(u"me"));
  // Opening it again meets this user's own lock.
  answer_ = plat::kMsgCancel;
  EXPECT_FALSE(form_->OpenFile(free, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"The file is locked by other user. \n Continue?\n\nme");
}

TEST_F(OpenFileTest, WithoutLockingAnOpenDocumentAsksBeforeASecondWindow) {
  const std::wstring path = Png("twice.png", RgbaPng());
  ASSERT_TRUE(form_->OpenFile(path, true));
  EXPECT_TRUE(form_->IsAlreadyOpen(path));
  // Exact: another letter case is another file.
  EXPECT_FALSE(form_->IsAlreadyOpen(dir_.Path("Twice.png")));
  answer_ = plat::kMsgCancel;
  EXPECT_FALSE(form_->OpenFile(path, true));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], path + L"\n\nIt is alreay opened. Proceed?");
  EXPECT_EQ(form_->MDIChildCount(), 1);
  answer_ = plat::kMsgOk;
  EXPECT_TRUE(form_->OpenFile(path, true));
  EXPECT_EQ(form_->MDIChildCount(), 2);
  // A pair's binary part stands for its XML part.
  form_->ActiveChild()->Document()->SetName(dir_.Path("pair.tvr"));
  EXPECT_TRUE(form_->IsAlreadyOpen(dir_.Path("pair.TVRBIN")));
}

// --- Fonts -----------------------------------------------------------------------------------------

TEST_F(OpenFileTest, FontsTheTextObjectsUseButTheSystemLacksAreListed) {
  ShellHooks().fonts = std::make_unique<TFixedFonts>(std::vector<std::wstring>{L"Sans", L"@Sans"});
  auto engine = tvtest::NewEngine(20, 20);
  CMangaLayer* layer = tvtest::AddLayer(*engine, CMangaLayer::kVector);
  for (const wchar_t* face : {L"Sans", L"Mincho", L"Gothic", L"Mincho"}) {
    int index = 0;
    reru::CMangaVector* text = layer->GetVectors().Add(index);
    text->GetProp().type = reru::TMangaVectorProp::kText;
    text->GetTextBalloon().SetFontName(face);
  }
  EXPECT_TRUE(form_->HasMissingFonts(*engine));
  form_->ReportMissingFonts(*engine);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"The following font does not exist\n\nMincho\nGothic");
  // The warning can be switched off; the question for the resolution command still answers.
  form_->FConfig.FontCaution = false;
  form_->ReportMissingFonts(*engine);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(form_->HasMissingFonts(*engine));
  ShellHooks().fonts = std::make_unique<TFixedFonts>(std::vector<std::wstring>{L"Sans", L"Mincho", L"Gothic"});
  EXPECT_FALSE(form_->HasMissingFonts(*engine));
}

// An auto-save taken while the text dialog was adding an object keeps the dialog's stand-in, which
// has no face yet; the recovered document must not warn about a font with no name.
TEST_F(OpenFileTest, ATextObjectWithoutAFaceIsNoMissingFont) {
  ShellHooks().fonts = std::make_unique<TFixedFonts>(std::vector<std::wstring>{L"Sans"});
  auto engine = tvtest::NewEngine(20, 20);
  CMangaLayer* layer = tvtest::AddLayer(*engine, CMangaLayer::kVector);
  auto addText = [layer](const wchar_t* face) {
    int index = 0;
    reru::CMangaVector* text = layer->GetVectors().Add(index);
    text->GetProp().type = reru::TMangaVectorProp::kText;
    text->GetTextBalloon().SetFontName(face);
  };
  addText(L"");
  addText(L"Sans");
  EXPECT_FALSE(form_->HasMissingFonts(*engine));
  form_->ReportMissingFonts(*engine);
  EXPECT_TRUE(messages_.empty());
  // Beside a face that is missing, the nameless one still adds no empty line.
  addText(L"Mincho");
  form_->ReportMissingFonts(*engine);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"The following font does not exist\n\nMincho");
}

// --- The open dialog -------------------------------------------------------------------------------

TEST_F(OpenFileTest, TheDialogOpensEveryChosenFileAndKeepsTheIndexOnlyWhenTheLastOpened) {
  const std::wstring a = Png("a.png", RgbaPng());
  const std::wstring b = Png("b.png", RgbaPng());
  const std::wstring bad = Write("bad.png", Bytes{0x89, 'P', 'N', 'G'});
  TFileDialogRequest seen;
  std::vector<std::wstring> chosen;
  int index = 6;
  SetFileDialogScript([&](TFileDialogRequest& r) {
    seen = r;
    r.Files = chosen;
    r.FilterIndex = index;
    return true;
  });
  chosen = {a, b, bad};
  EXPECT_FALSE(form_->OpenWithDialog(L""));
  EXPECT_EQ(form_->MDIChildCount(), 2);
  EXPECT_EQ(form_->FConfig.LastOpenIndex, 0);
  // Index 0 leaves the dialog on its first entry; no folder leaves its own.
  EXPECT_EQ(seen.FilterIndex, 0);
  EXPECT_TRUE(seen.InitialDir.empty());
  EXPECT_TRUE(seen.Options & ofAllowMultiSelect);
  EXPECT_FALSE(seen.Save);
  ASSERT_EQ(seen.Filters.size(), 9u);
  // The entry the dialog starts on offers projects too.
  EXPECT_EQ(seen.Filters[0].Patterns.size(), 12u);
  EXPECT_EQ(seen.Filters[0].Patterns.back(), L"*.tvps");
  EXPECT_EQ(seen.Filters[3].Description, L"tovrin+Project (*.tvps)");
  EXPECT_TRUE(static_cast<bool>(seen.Preview));

  chosen = {bad, a};
  EXPECT_TRUE(form_->OpenWithDialog(reru::Utf8ToWide(dir_.Utf8(""))));
  EXPECT_EQ(form_->FConfig.LastOpenIndex, 6);
  EXPECT_EQ(seen.InitialDir, reru::Utf8ToWide(dir_.Utf8("")));
  EXPECT_EQ(form_->FMRUFiles.Entries()[0], a);
  index = 2;
  chosen = {b};
  form_->OpenWithDialog(L"");
  EXPECT_EQ(seen.FilterIndex, 6);
  EXPECT_EQ(form_->FConfig.LastOpenIndex, 2);
  // A cancelled dialog opens nothing.
  SetFileDialogScript([](TFileDialogRequest&) { return false; });
  const int windows = form_->MDIChildCount();
  EXPECT_FALSE(form_->OpenWithDialog(L""));
  EXPECT_EQ(form_->MDIChildCount(), windows);
}

TEST_F(OpenFileTest, FileOpenIsEnabledAndRunsTheDialogInTheLastFilesFolder) {
  TAction* open = form_->FindAction(L"ActionFileOpen");
  ASSERT_NE(open, nullptr);
  form_->FReady = true;
  form_->FConfig.LastOpenFile = reru::Utf8ToWide(dir_.Utf8("last.tvp"));
  std::wstring folder = L"?";
  SetFileDialogScript([&](TFileDialogRequest& r) {
    folder = r.InitialDir;
    return false;
  });
  form_->ActionFileOpenExecute(form_);
  EXPECT_EQ(folder, reru::Utf8ToWide(dir_.Utf8("").substr(0, dir_.Utf8("").size() - 1)));
}

// --- Previews --------------------------------------------------------------------------------------

TEST_F(OpenFileTest, PreviewsFlattenPngOntoWhiteAndShowPsdWithoutThumbnailAsChecks) {
  RegisterPictureFormats();
  const auto& formats = PictureFormats();
  ASSERT_EQ(formats.size(), 3u);
  EXPECT_EQ(formats.at(L"tvp").description, L"Tovrin Packed");
  EXPECT_EQ(formats.at(L"png").description, L"PNG Format");
  EXPECT_EQ(formats.at(L"psd").description, L"PSD");

  TPreviewPicture p;
  ASSERT_TRUE(LoadPicturePreview(Png("see.png", RgbaPng()), p));
  ASSERT_EQ(p.Width, 3);
  ASSERT_EQ(p.Height, 2);
  // Opaque stays, half alpha mixes with white, clear is white; stored B, G, R.
  EXPECT_EQ((Bytes{p.Bgr[0], p.Bgr[1], p.Bgr[2]}), (Bytes{30, 20, 10}));
  EXPECT_EQ((Bytes{p.Bgr[3], p.Bgr[4], p.Bgr[5]}), (Bytes{157, 152, 147}));
  EXPECT_EQ((Bytes{p.Bgr[6], p.Bgr[7], p.Bgr[8]}), (Bytes{255, 255, 255}));

  pictest::PsdSpec plain;
  plain.planes.assign(3, Bytes(4, 9));
  ASSERT_TRUE(LoadPicturePreview(Write("plain.psd", pictest::MakePsd(plain)), p));
  ASSERT_EQ(p.Width, 128);
  ASSERT_EQ(p.Height, 128);
  auto bgrAt = [&](int x, int y) {
    const std::size_t i = (std::size_t(y) * 128 + x) * 3;
    return std::uint32_t(p.Bgr[i]) | (std::uint32_t(p.Bgr[i + 1]) << 8) | (std::uint32_t(p.Bgr[i + 2]) << 16);
  };
  EXPECT_EQ(bgrAt(0, 0), 0xF0F0F0u);
  EXPECT_EQ(bgrAt(16, 0), 0xD0D0D0u);
  EXPECT_EQ(bgrAt(15, 15), 0xF0F0F0u);
  EXPECT_EQ(bgrAt(16, 16), 0xF0F0F0u);

  // A native document previews its stored thumbnail: 256 on its longer side.
  ASSERT_TRUE(LoadPicturePreview(SavedTvp("thumb.tvp"), p));
  EXPECT_EQ(p.Width, 256);
  EXPECT_EQ(p.Height, 192);
  // Its clear page shows white, as a PNG's does, not black.
  EXPECT_EQ((Bytes{p.Bgr[0], p.Bgr[1], p.Bgr[2]}), (Bytes{255, 255, 255}));
  const std::size_t last = p.Bgr.size() - 3;
  EXPECT_EQ((Bytes{p.Bgr[last], p.Bgr[last + 1], p.Bgr[last + 2]}), (Bytes{255, 255, 255}));
  // Nothing for what cannot be read, or is not a picture at all.
  EXPECT_FALSE(LoadPicturePreview(Write("broken.png", Bytes{0x89, 'P'}), p));
  EXPECT_FALSE(LoadPicturePreview(Write("notes.txt", Bytes{'a'}), p));
}

// A picture longer than the pane needs is shrunk on its way in: 512 pixels on its longer side,
// each of them the mean of the box it covers, alpha mixed over white first.
TEST_F(OpenFileTest, LargePicturesPreviewShrunkToBoxMeans) {
  RegisterPictureFormats();
  pictest::PngSpec s;
  s.width = 2048;
  s.height = 1024;
  s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  // Columns 0-3 black, 4-7 clear; the rest white, opaque.
  Bytes row(std::size_t(s.width) * 2, 255);
  for (int x = 0; x < 8; ++x) {
    row[std::size_t(x) * 2] = 0;
    row[std::size_t(x) * 2 + 1] = x < 4 ? 255 : 0;
  }
  s.rows.assign(std::size_t(s.height), row);
  TPreviewPicture p;
  ASSERT_TRUE(LoadPicturePreview(Png("wide.png", s), p));
  EXPECT_EQ(p.Width, 512);
  EXPECT_EQ(p.Height, 256);
  ASSERT_EQ(p.Bgr.size(), std::size_t(512) * 256 * 3);
  // Each preview pixel is a 4 x 4 box: the first all black, the second clear (white), then white.
  EXPECT_EQ((Bytes{p.Bgr[0], p.Bgr[1], p.Bgr[2]}), (Bytes{0, 0, 0}));
  EXPECT_EQ((Bytes{p.Bgr[3], p.Bgr[4], p.Bgr[5]}), (Bytes{255, 255, 255}));
  const std::size_t last = p.Bgr.size() - 3;
  EXPECT_EQ(p.Bgr[last], 255);

  // Columns 0-1 black and 2-3 white average to the middle grey in the first preview pixel.
  for (int x = 0; x < 8; ++x) {
    row[std::size_t(x) * 2] = x < 2 ? 0 : 255;
    row[std::size_t(x) * 2 + 1] = 255;
  }
  s.rows.assign(std::size_t(s.height), row);
  ASSERT_TRUE(LoadPicturePreview(Png("grey.png", s), p));
  EXPECT_EQ((Bytes{p.Bgr[0], p.Bgr[1], p.Bgr[2]}), (Bytes{128, 128, 128}));

  // A tall one keeps its shape.
  s.width = 100;
  s.height = 1000;
  s.rows.assign(std::size_t(s.height), Bytes(200, 255));
  ASSERT_TRUE(LoadPicturePreview(Png("tall.png", s), p));
  EXPECT_EQ(p.Width, 51);
  EXPECT_EQ(p.Height, 512);
}

// The open dialog's preview over every sample of the picture and native corpora: each answers at
// once, says nothing (a preview that cannot be made shows an empty pane) and leaves the open
// document as it was; the sound pictures show.
TEST_F(OpenFileTest, PreviewsOfDamagedSamplesSayNothingAndTouchNoDocument) {
  RegisterPictureFormats();
  TMDIChild* child = form_->NewDocumentWindow(L"");
  ASSERT_TRUE(child->NewDocument(20, 10));
  child->Document()->GetLayer(0)->GetTile32().SetPixel(1, 2, 0xFF102030u);
  std::vector<std::filesystem::path> files;
  for (const char* root : {TV_PICTURE_CORPUS, TV_NATIVE_CORPUS})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
      if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int shown = 0;
  for (const std::filesystem::path& file : files) {
    TPreviewPicture p;
    const bool read = LoadPicturePreview(reru::Utf8ToWide(file.string()), p);
    shown += read;
    const std::string name = file.filename().string();
    const std::string ext = file.extension().string();
    if (name.rfind("ok-", 0) == 0 && (ext == ".png" || ext == ".bmp" || ext == ".jpg")) {
      EXPECT_TRUE(read) << file;
    }
    if (read) {
      EXPECT_GT(p.Width, 0) << file;
      EXPECT_EQ(p.Bgr.size(), std::size_t(p.Width) * std::size_t(p.Height) * 3) << file;
    }
  }
  EXPECT_GE(shown, 10);
  for (const std::wstring& m : messages_) ADD_FAILURE() << reru::WideToUtf8(m);
  EXPECT_EQ(child->Document()->GetLayers().Count(), 1);
  EXPECT_EQ(child->Document()->GetLayer(0)->GetTile32().GetPixel(1, 2), 0xFF102030u);
  EXPECT_EQ(form_->MDIChildCount(), 1);
}

TEST(CopyImageToBitmap, DropsAlphaWithoutBlending) {
  reru::CImage32 image;
  ASSERT_TRUE(image.Resize(2, 1));
  image.SetPixel(0, 0, 0x00102030u);
  image.SetPixel(1, 0, 0x80FFEEDDu);
  TPictureBitmap bitmap;
  CopyImageToBitmap(bitmap, image);
  EXPECT_EQ(bitmap.Picture().Width, 2);
  EXPECT_EQ(bitmap.Picture().Bgr, (Bytes{0x30, 0x20, 0x10, 0xDD, 0xEE, 0xFF}));
}

// --- Dropped files -----------------------------------------------------------------------------------

class DropTest : public OpenFileTest {
 protected:
  void SetUp() override {
    OpenFileTest::SetUp();
    child_ = form_->NewDocumentWindow(L"");
    ASSERT_TRUE(child_->NewDocument(6, 4));
  }
  reru::CMangaEngine& Doc() { return *child_->Document(); }
  reru::CMangaUndo& History() { return *child_->Controller().GetUndo(); }
  TMDIChild* child_ = nullptr;
};

TEST_F(DropTest, PicturesBecomeOneLayerAndOneUndoStepEach) {
  const std::wstring a = Png("a.png", RgbaPng());
  pictest::PngSpec grey;
  grey.width = 2;
  grey.height = 1;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  grey.rows = {{0, 255}};
  const std::wstring g = Png("g.PNG", grey);
  child_->DropFiles(child_, {a, g}, TPoint{});
  ASSERT_EQ(Doc().GetLayers().Count(), 3);
  EXPECT_EQ(Doc().GetLayer(1)->Type(), CMangaLayer::k32bpp);
  EXPECT_EQ(Doc().GetLayer(1)->GetTile32().GetPixel(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(Doc().GetLayer(2)->Type(), CMangaLayer::k8bpp);
  EXPECT_EQ(Doc().GetLayer(2)->GetTile8().GetPixel(0, 0), 255);
  // Layers keep the canvas size; the picture sits at the origin.
  EXPECT_EQ(Doc().GetLayer(2)->Width(), 6);
  EXPECT_EQ(History().GetCount(), 2);
  EXPECT_EQ(History().NextUndo()->label, "Add 8bpp Image");
  EXPECT_TRUE(messages_.empty());
  // Undo takes the last picture out again.
  int kind = -1;
  reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, &child_->Target(), &Doc(), &child_->View(), &History(), kind);
  EXPECT_EQ(Doc().GetLayers().Count(), 2);
}

TEST_F(DropTest, AOneBitTiffWrittenByTheProgramComesBackAsTheSameInk) {
  reru::CImageTile1 ink;
  ASSERT_TRUE(ink.Resize(13, 5));
  for (int i = 0; i < 5; ++i) ink.SetPixel(i * 3, i, 1);
  const std::wstring path = dir_.Path("ink.tif");
  ASSERT_TRUE(reru::WriteTiffLayer(ink, path, 600, nullptr));
  child_->DropFiles(child_, {path}, TPoint{});
  ASSERT_EQ(Doc().GetLayers().Count(), 2);
  const CMangaLayer& layer = *Doc().GetLayer(1);
  EXPECT_EQ(layer.Type(), CMangaLayer::k1bpp);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(layer.GetTile1().GetPixel(x, y), ink.GetPixel(x, y)) << x << "," << y;
  EXPECT_EQ(History().NextUndo()->label, "Add 1bpp Image");
}

TEST_F(DropTest, PsdUnreadableAndDeclinedDropsAddNothing) {
  pictest::PsdSpec plain;
  plain.planes.assign(3, Bytes(4, 9));
  const std::wstring psd = Write("p.psd", pictest::MakePsd(plain));
  std::vector<UnicodeString> files = {psd, Write("bad.png", Bytes{0x89, 'P', 'N', 'G', 0}), dir_.Path("none.bmp")};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TV_PICTURE_CORPUS)) {
    if (entry.is_regular_file() && entry.path().filename().string().rfind("ok-", 0) != 0) {
      files.push_back(reru::Utf8ToWide(entry.path().string()));
    }
  }
  child_->DropFiles(child_, files, TPoint{});
  EXPECT_EQ(Doc().GetLayers().Count(), 1);
  EXPECT_EQ(History().GetCount(), 0);
  // Each refused file is said once: a PSD is a document to open, not a picture layer; otherwise
  // the reader's own word that an absurd size does not fit in memory, or that the file could not
  // be read, with its path.
  ASSERT_EQ(messages_.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::wstring& m = messages_[i];
    if (LowerExtension(files[i]) == L".psd") {
      EXPECT_EQ(m, L"This kind of file cannot be added as a layer; open it with File > Open\n\n" + files[i]);
      continue;
    }
    EXPECT_TRUE(m.rfind(L"Not enough memory", 0) == 0 || m == L"Failed to read the file\n\n" + files[i])
        << reru::WideToUtf8(m);
  }
  messages_.clear();
  // A pending edit the user will not finish drops the whole drop.
  record_.commit = false;
  child_->DropFiles(child_, {Png("a.png", RgbaPng())}, TPoint{});
  EXPECT_EQ(Doc().GetLayers().Count(), 1);
  EXPECT_TRUE(messages_.empty());
}

// Pictures wider, taller and smaller than the canvas, edges inside tiles, flat ones the reader
// compacted into fill values: the layer holds the whole picture and nothing else.
TEST_F(DropTest, PicturesMeetTheCanvasEdgesInsideTiles) {
  ASSERT_TRUE(child_->NewDocument(200, 150));
  auto colourAt = [](int x, int y) {
    return 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t((x * y) & 0xFF);
  };
  auto colourPng = [&](int w, int h) {
    pictest::PngSpec s;
    s.width = w;
    s.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < h; ++y) {
      Bytes row;
      for (int x = 0; x < w; ++x) {
        const uint32_t c = colourAt(x, y);
        row.insert(row.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
      }
      s.rows.push_back(row);
    }
    s.height = h;
    return s;
  };
  pictest::PngSpec flatGrey;
  flatGrey.width = 140;
  flatGrey.height = 131;
  flatGrey.colorType = PNG_COLOR_TYPE_GRAY;
  flatGrey.rows.assign(131, Bytes(140, 0));  // black: ink 255 everywhere, one fill value a tile
  const std::pair<int, int> sizes[] = {{300, 100}, {130, 260}, {77, 33}};
  int layers = 1;
  for (const auto& [w, h] : sizes) {
    child_->DropFiles(child_, {Png("c.png", colourPng(w, h))}, TPoint{});
    ASSERT_EQ(Doc().GetLayers().Count(), ++layers) << w << "x" << h;
    const CMangaLayer& layer = *Doc().GetLayer(layers - 1);
    // A picture larger than the canvas widens its layer, as a paste does.
    ASSERT_EQ(layer.Width(), std::max(200, w));
    ASSERT_EQ(layer.Height(), std::max(150, h));
    for (int y = 0; y < layer.Height(); ++y)
      for (int x = 0; x < layer.Width(); ++x)
        ASSERT_EQ(layer.GetTile32().GetPixel(x, y), x < w && y < h ? colourAt(x, y) : 0u)
            << w << "x" << h << " at " << x << "," << y;
  }
  child_->DropFiles(child_, {Png("g.png", flatGrey)}, TPoint{});
  ASSERT_EQ(Doc().GetLayers().Count(), ++layers);
  const CMangaLayer& ink = *Doc().GetLayer(layers - 1);
  ASSERT_EQ(ink.Type(), CMangaLayer::k8bpp);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      ASSERT_EQ(ink.GetTile8().GetPixel(x, y), x < 140 && y < 131 ? 255 : 0) << x << "," << y;
  EXPECT_TRUE(messages_.empty());
}

// Peak resident memory of the process in KB after setting it back to what is resident now; -1
// where the system does not allow the reset.
long ResetPeakKb() {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (f == nullptr) return -1;
  const bool reset = std::fputs("5", f) >= 0;
  if (std::fclose(f) != 0 || !reset) return -1;
  FILE* s = std::fopen("/proc/self/status", "r");
  if (s == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, s) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  std::fclose(s);
  return kb;
}

long PeakKb() {
  FILE* s = std::fopen("/proc/self/status", "r");
  if (s == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, s) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  std::fclose(s);
  return kb;
}

// An 8192 x 8192 flat picture (192 MB of rows from 220 KB) dropped on a small page: read into
// tiles that stay compacted and moved into the layer, never held as one whole picture (256 MB at
// 32 bits). The layer takes the picture's size, and its reduced levels are built as for any
// layer of that size (the first of them a quarter of the picture): the bound leaves room for
// those, not for a second copy.
TEST_F(DropTest, ALargeFlatPictureIsImportedWithoutAWholeCopy) {
  ASSERT_TRUE(child_->NewDocument(300, 200));
  const std::filesystem::path file = std::filesystem::path(TV_PICTURE_LARGE) / "interlaced-flat-8192.png";
  const long before = ResetPeakKb();
  child_->DropFiles(child_, {reru::Utf8ToWide(file.string())}, TPoint{});
  const long after = PeakKb();
  ASSERT_EQ(Doc().GetLayers().Count(), 2);
  EXPECT_EQ(Doc().GetLayer(1)->Width(), 8192);
  EXPECT_EQ(Doc().GetLayer(1)->GetTile32().GetPixel(299, 199), 0xFF336699u);
  EXPECT_EQ(Doc().GetLayer(1)->GetTile32().GetPixel(8191, 8191), 0xFF336699u);
  // The flat tiles moved in as fill values: the layer's own picture holds next to no pixels.
  EXPECT_LT(Doc().GetLayer(1)->GetTile32().MemorySize(), 4u << 20);
  EXPECT_TRUE(messages_.empty());
  if (before > 0 && after > 0) {
    EXPECT_LT(after - before, 128L * 1024) << "peak grew by " << (after - before) << " kB";
  }
}

TEST_F(DropTest, ATvpAddsItsLayersAsOneStep) {
  const std::wstring path = SavedTvp("more.tvp");
  child_->DropFiles(child_, {path}, TPoint{});
  ASSERT_EQ(Doc().GetLayers().Count(), 3);
  EXPECT_EQ(Doc().GetLayer(1)->GetName(), L"ink");
  EXPECT_EQ(Doc().GetLayer(2)->GetName(), L"colour");
  EXPECT_EQ(History().GetCount(), 1);
  EXPECT_EQ(History().NextUndo()->label, "Import Layers");
  int kind = -1;
  reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, &child_->Target(), &Doc(), &child_->View(), &History(), kind);
  EXPECT_EQ(Doc().GetLayers().Count(), 1);
  // A damaged one adds nothing, records nothing and says so once.
  messages_.clear();
  const std::wstring broken = Write("broken.tvp", Bytes(30, 7));
  child_->DropFiles(child_, {broken}, TPoint{});
  EXPECT_EQ(Doc().GetLayers().Count(), 1);
  EXPECT_EQ(messages_, std::vector<std::wstring>{L"Failed to read the file\n\n" + broken});
  // So does one whose description lost its layer list: it used to add nothing but a step to the
  // history, silently.
  messages_.clear();
  std::ifstream in(std::string(TV_FUZZ_CORPUS) + "/DropImport/bad-missing-chunk.tvp", std::ios::binary);
  const Bytes sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(sample.size(), 1u);  // the harness's extension byte, then the file
  const std::wstring layerless = Write("layerless.tvp", Bytes(sample.begin() + 1, sample.end()));
  child_->DropFiles(child_, {layerless}, TPoint{});
  EXPECT_EQ(Doc().GetLayers().Count(), 1);
  EXPECT_EQ(History().GetCount(), 1);
  EXPECT_FALSE(History().CanUndo());
  EXPECT_EQ(messages_, std::vector<std::wstring>{L"Failed to read the file\n\n" + layerless});
}

}  // namespace
