// File > Open cancelled in its progress window: a click on Cancel while the file is read ends the
// open as a file that cannot be read: no document window, no recent entry, no lock file and no
// "opened" line in the test log, and the one message that the file could not be read. The same
// open without the click opens the file, with all of them and no message. Every kind of file the
// open path reads under a progress window that offers Cancel.

#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "panels/tools/ProgressWin.h"
#include "platform/MessagePump.h"
#include "tests/app/MainFormFixture.h"
#include "tests/fileformats/native/TvrTestSupport.h"
#include "tests/fileformats/pictures/PictureFiles.h"
#include "tests/foundation/ProgressReports.h"

namespace {

using pictest::Bytes;
using reru::CMangaLayer;

// Rows of a picture large enough to report several times: the progress window shows after a
// second of the clock below, and a report while it shows is where a click is seen.
constexpr int kWidth = 40;
constexpr int kHeight = 64;

// Samples that do not repeat along a row or from row to row.
std::vector<Bytes> NoiseRows(int width, int height, int samplesPerPixel) {
  std::vector<Bytes> rows;
  std::uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    Bytes row;
    for (int i = 0; i < width * samplesPerPixel; ++i) {
      state = state * 1103515245u + 12345u;
      row.push_back(std::uint8_t(state >> 16));
    }
    rows.push_back(row);
  }
  return rows;
}

class OpenCancel : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    ShellHooks().system->SetFitZoom(false);
    progress_ = NewForm<TFormProgress>(App());
    // The events a report hands over while the window shows: the user's click on Cancel.
    previousPump_ = plat::InstallMessagePump([this] {
      if (!clickCancel_ || !progress_->Visible() || !progress_->BitBtnCancel->Enabled()) return;
      QTest::mouseClick(progress_->BitBtnCancel->Widget(), Qt::LeftButton);
      clicked_ = true;
    });
    form_->FLockInfo.FileLock = true;
    form_->FSettingsFolder = reru::Utf8ToWide(dir_.Utf8(""));
    ::setenv("TOVRIN_TEST_LOG", dir_.Utf8("test.log").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TOVRIN_TEST_LOG");
    plat::InstallMessagePump(previousPump_);
    TObject::Free(progress_);
    MainFormFixture::TearDown();
  }

  std::wstring Picture(const std::string& name, const Bytes& bytes) { return dir_.Write(name, bytes); }
  std::wstring Png(const std::string& name, int colorType, int samples) {
    pictest::PngSpec s;
    s.width = kWidth;
    s.height = kHeight;
    s.colorType = colorType;
    s.rows = NoiseRows(kWidth, kHeight, samples);
    EXPECT_TRUE(pictest::WritePng(dir_.Utf8(name), s));
    return dir_.Path(name);
  }
  std::wstring Bmp(const std::string& name, int bitCount, std::vector<std::uint32_t> palette) {
    pictest::BmpSpec s;
    s.width = kWidth;
    s.height = kHeight;
    s.bitCount = bitCount;
    s.palette = std::move(palette);
    if (bitCount == 8) s.colorsUsed = std::uint32_t(s.palette.size());
    s.rows = NoiseRows(bitCount == 1 ? (kWidth + 7) / 8 : kWidth, kHeight, bitCount == 24 ? 3 : 1);
    return Picture(name, pictest::MakeBmp(s));
  }
  // The program's own plain TIFF layout: 8-bit grey in one strip.
  std::wstring PlainTiff(const std::string& name) {
    return Picture(name, pictest::MakePlainGreyTiff(kWidth, kHeight, NoiseRows(kWidth, kHeight, 1), 300));
  }
  // A compressed TIFF, which libtiff's general reader takes in bands of 16 MB of pixels: tall
  // enough for four of them, flat so that it stays small.
  std::wstring CompressedTiff(const std::string& name) {
    pictest::LibTiffSpec s;
    s.width = 2048;
    s.height = 8192;
    s.compression = COMPRESSION_LZW;
    s.rowsPerStrip = 64;
    s.rows.assign(std::size_t(s.height), Bytes(std::size_t(s.width) * 3, 90));
    EXPECT_TRUE(pictest::WriteLibTiff(dir_.Utf8(name), s));
    return dir_.Path(name);
  }
  std::wstring Jpeg(const std::string& name) {
    Bytes samples;
    for (const Bytes& row : NoiseRows(kWidth, kHeight, 3)) pictest::Append(samples, row);
    return Picture(name, pictest::MakeJpeg(kWidth, kHeight, 3, samples));
  }
  // A page of six painted layers of every raster kind.
  std::unique_ptr<reru::CMangaEngine> Page() {
    auto engine = tvtest::NewEngine(kWidth, kHeight);
    unsigned seed = 3;
    for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp, CMangaLayer::k32bpp,
                     CMangaLayer::k8bpp, CMangaLayer::k32bpp}) {
      CMangaLayer* layer = tvtest::AddLayer(*engine, kind);
      if (kind == CMangaLayer::k32bpp) tvtest::Paint(layer->GetTile32(), 0, 0, kWidth, kHeight, seed++);
      if (kind == CMangaLayer::k8bpp) tvtest::Paint(layer->GetTile8(), 0, 0, kWidth, kHeight, seed++);
      if (kind == CMangaLayer::k1bpp) tvtest::Paint(layer->GetTile1(), 0, 0, kWidth, kHeight, seed++);
    }
    return engine;
  }
  std::wstring Tvp(const std::string& name) {
    EXPECT_TRUE(reru::SaveTvp(*Page(), dir_.Path(name), {}));
    return dir_.Path(name);
  }
  std::wstring Tvr(const std::string& name) {
    EXPECT_TRUE(reru::SaveTvr(*Page(), dir_.Path(name), {}));
    return dir_.Path(name);
  }
  std::wstring Psd(const std::string& name) {
    auto page = tvtest::NewEngine(kWidth, kHeight);
    for (unsigned seed = 1; seed <= 4; ++seed) {
      tvtest::Paint(tvtest::AddLayer(*page, CMangaLayer::k32bpp)->GetTile32(), 0, 0, kWidth, kHeight, seed);
    }
    EXPECT_TRUE(reru::SavePsd(dir_.Path(name), page.get(), nullptr, nullptr, nullptr, nullptr));
    return dir_.Path(name);
  }
  // A vector layer file of a dozen frames.
  std::wstring Rvl(const std::string& name) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<VL w=\"40\" h=\"64\">\n";
    for (int i = 0; i < 12; ++i) text += "<S type=\"rect\" x=\"" + std::to_string(i) + "\" y=\"2\" w=\"9\" h=\"9\" />\n";
    text += "</VL>\n";
    return Picture(name, Bytes(text.begin(), text.end()));
  }

  std::string Log() const {
    std::ifstream in(dir_.Utf8("test.log"));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Recent(const std::wstring& path) const {
    for (const std::wstring& entry : form_->FMRUFiles.Entries()) {
      if (entry == path) return true;
    }
    return false;
  }
  // Closes every document window; their locks go with them.
  void CloseDocuments() {
    while (TMDIChild* child = form_->ActiveChild()) {
      child->Close();
      Pump();
    }
  }
  bool Locked(const std::wstring& path) const {
    return std::filesystem::exists(std::filesystem::path(reru::WideToUtf8(path) + ".lock"));
  }

  pictest::TempFolder dir_;
  TFormProgress* progress_ = nullptr;
  plat::MessagePumpImpl previousPump_;
  bool clickCancel_ = false;
  bool clicked_ = false;
};

TEST_F(OpenCancel, CancelClickedDuringTheReadOpensNothingAndSaysTheFileWasNotRead) {
  struct Case {
    const char* what;
    std::wstring path;
  };
  const Case cases[] = {
      {"PNG colour", Png("noise.png", PNG_COLOR_TYPE_RGB, 3)},
      {"PNG grey", Png("grey.png", PNG_COLOR_TYPE_GRAY, 1)},
      {"BMP 24", Bmp("colour.bmp", 24, {})},
      {"BMP 8 colour", Bmp("palette.bmp", 8, {0xFF0000u, 0x00FF00u, 0x0000FFu})},
      {"BMP 8 grey", Bmp("grey.bmp", 8, pictest::GreyPalette(256))},
      {"BMP 1", Bmp("ink.bmp", 1, {0x000000u, 0xFFFFFFu})},
      {"TIFF in the plain layout", PlainTiff("ink.tif")},
      {"TIFF through libtiff", CompressedTiff("lzw.tiff")},
      {"JPEG", Jpeg("photo.jpg")},
      {"PSD", Psd("layers.psd")},
      {"document", Tvp("page.tvp")},
      {"document pair", Tvr("pair.tvr")},
      {"vector layer file", Rvl("frames.rvl")},
  };
  for (const Case& c : cases) {
    const std::string opened = "opened " + reru::WideToUtf8(c.path);
    {
      const tvtest::CSteppingTicks clock(500);
      clickCancel_ = true;
      clicked_ = false;
      EXPECT_FALSE(form_->OpenFile(c.path, true)) << c.what;
      clickCancel_ = false;
    }
    ASSERT_TRUE(clicked_) << c.what << ": the progress window never offered Cancel";
    EXPECT_FALSE(progress_->Visible()) << c.what;
    EXPECT_EQ(form_->MDIChildCount(), 0) << c.what;
    // The one message of a file that could not be read.
    EXPECT_EQ(messages_, std::vector<std::wstring>{L"Failed to read the file\n\n" + c.path}) << c.what;
    EXPECT_FALSE(Recent(c.path)) << c.what;
    EXPECT_NE(form_->FConfig.LastOpenFile, c.path) << c.what;
    EXPECT_FALSE(Locked(c.path)) << c.what;
    EXPECT_EQ(Log().find(opened), std::string::npos) << c.what;
    CloseDocuments();
    messages_.clear();

    // Let run, the same open opens it.
    {
      const tvtest::CSteppingTicks clock(500);
      EXPECT_TRUE(form_->OpenFile(c.path, true)) << c.what;
    }
    EXPECT_EQ(form_->MDIChildCount(), 1) << c.what;
    EXPECT_TRUE(messages_.empty()) << c.what << ": " << reru::WideToUtf8(messages_.empty() ? L"" : messages_[0]);
    EXPECT_TRUE(Recent(c.path)) << c.what;
    EXPECT_TRUE(Locked(c.path)) << c.what;
    EXPECT_NE(Log().find(opened), std::string::npos) << c.what;
    messages_.clear();
    // The next case starts without a document.
    CloseDocuments();
    ASSERT_EQ(form_->MDIChildCount(), 0) << c.what;
  }
}

}  // namespace
