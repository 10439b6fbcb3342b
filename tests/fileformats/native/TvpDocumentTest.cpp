/*
 * Saves an engine's document as a .tvp container, then loads it, reads its quick information and
 * takes out its thumbnail. The fixture saves a page of two layers before each test, and several
 * tests then damage that file or swap its XML through Rewrite, which keeps the pack and a matching
 * header. The last test uses a larger page of its own and watches what the progress window shows
 * during a save and the open that follows.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <string>

#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrObjectHooks.h"
#include "foundation/LittleEndian.h"
#include "image/Image32.h"
#include "tests/foundation/DeadlineClock.h"
#include "tests/foundation/ShownReports.h"
#include "tests/fileformats/native/TvrTestSupport.h"

namespace {

using namespace reru;
namespace fs = std::filesystem;

class TvpDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = tvtest::NewEngine(400, 100);
    engine_->SetDpi(300);
    // One layer of each sort: the ink layer has pixels stored in a chunk of the pack, the vector
    // layer passes validation without one.
    CMangaLayer* ink = tvtest::AddLayer(*engine_, CMangaLayer::k1bpp);
    tvtest::Paint(ink->GetTile1(), 0, 0, 400, 100, 3);
    ink->SetName(L"ink");
    CMangaLayer* vector = tvtest::AddLayer(*engine_, CMangaLayer::kVector);
    vector->SetName(L"frames");
    ASSERT_TRUE(SaveTvp(*engine_, Path(), {}));
  }
  // An empty set replaces whatever hooks a test installed, so they do not reach the next test.
  void TearDown() override { InstallTvrObjectHooks({}); }

  std::wstring Path() const { return dir_.W("page.tvp"); }
  tvtest::Bytes Bytes() const { return tvtest::ReadAll(dir_.P("page.tvp")); }
  std::string XmlPart() const {
    const tvtest::Bytes b = Bytes();
    return std::string(b.begin() + 20, b.begin() + 20 + LoadLE32(&b[12]));
  }
  // The container rebuilt around another description and the same pack.
  void Rewrite(const std::string& xml) const {
    const tvtest::Bytes b = Bytes();
    const std::uint32_t x = LoadLE32(&b[12]);
    tvtest::Bytes out(b.begin(), b.begin() + 20);
    // The old length x located the pack; the new one takes its place at byte 12. P at byte 16
    // stays right because the pack is copied unchanged, so the result still passes the size check.
    StoreLE32(&out[12], static_cast<std::uint32_t>(xml.size()));
    out.insert(out.end(), xml.begin(), xml.end());
    out.insert(out.end(), b.begin() + 20 + x, b.end());
    tvtest::WriteAll(dir_.P("page.tvp"), out);
  }

  std::unique_ptr<CMangaEngine> engine_;
  tvtest::TempFolder dir_;
};

TEST_F(TvpDocument, ASavedContainerIsHeaderDescriptionAndPackAndLoadsBack) {
  const tvtest::Bytes b = Bytes();
  ASSERT_GE(b.size(), 20u);
  // The explicit length of 8 keeps the closing zero byte, at which a string built from the literal
  // alone would end.
  EXPECT_EQ(std::string(b.begin(), b.begin() + 8), std::string("tvrpack\0", 8));
  const std::uint32_t x = LoadLE32(&b[12]);
  const std::uint32_t p = LoadLE32(&b[16]);
  EXPECT_GT(x, 0u);
  EXPECT_EQ(b.size(), 20u + x + p);
  EXPECT_TRUE(CheckTvpSize(Path()));

  CMangaEngine loaded(nullptr, nullptr);
  CTVROpenInfo info;
  ASSERT_TRUE(LoadTvpFile(loaded, Path(), nullptr, info, nullptr));
  EXPECT_EQ(loaded.GetWidth(), 400);
  EXPECT_EQ(loaded.GetDpi(), 300);
  ASSERT_EQ(loaded.GetLayers().Count(), 2);
  EXPECT_EQ(loaded.GetLayer(1)->Type(), CMangaLayer::kVector);
  tvtest::ExpectSameImage(engine_->GetLayer(0)->GetTile1(), loaded.GetLayer(0)->GetTile1(), "ink");
  EXPECT_EQ(info.loadedNames, (std::vector<std::wstring>{L"ink", L"frames"}));
}

TEST_F(TvpDocument, AContainerOfAnotherSizeOrHeaderDoesNotLoad) {
  const tvtest::Bytes good = Bytes();
  tvtest::Bytes longer = good;
  longer.push_back(0);
  tvtest::Bytes reserved = good;
  reserved[8] = 1;
  tvtest::Bytes shorter(good.begin(), good.end() - 1);
  // One byte too many, a reserved word of 1, one byte too few, and a file one byte short of a
  // whole header.
  const tvtest::Bytes cases[] = {longer, reserved, shorter, tvtest::Bytes(good.begin(), good.begin() + 19)};
  auto target = tvtest::NewEngine(30, 30);
  tvtest::AddLayer(*target, CMangaLayer::k8bpp);
  // The target already holds a document of another size and layer type, so a failed load that had
  // touched it would differ from this snapshot.
  const tvtest::DocumentState before(*target);
  for (const tvtest::Bytes& bytes : cases) {
    tvtest::WriteAll(dir_.P("page.tvp"), bytes);
    CTVROpenInfo info;
    EXPECT_FALSE(LoadTvpFile(*target, Path(), nullptr, info, nullptr)) << bytes.size();
    EXPECT_EQ(tvtest::DocumentState(*target), before);
    CTVRFileInfo fileInfo;
    // Quick information does without the length check, so the longer and the shorter file still
    // answer. The case is recognised by its address, which works because bytes is a reference into
    // the array, not a copy.
    EXPECT_EQ(ReadTvpInfo(Path(), fileInfo), &bytes == &cases[0] || &bytes == &cases[2]) << bytes.size();
  }
  CTVROpenInfo info;
  EXPECT_FALSE(LoadTvpFile(*target, dir_.W("none.tvp"), nullptr, info, nullptr));
}

TEST_F(TvpDocument, AMissingPixelChunkFailsValidationButTheLayerStillLoads) {
  tvtest::Description d(XmlPart());
  // Rewrite keeps the lengths consistent, so what fails below is the search for the chunk and not
  // the size check.
  d.Layer(0)->SetAttribute("bin", "layer7img");
  Rewrite(d.Text());
  EXPECT_TRUE(CheckTvpSize(Path()));
  EXPECT_FALSE(ValidateTvp(Path()));
  CMangaEngine loaded(nullptr, nullptr);
  CTVROpenInfo info;
  ASSERT_TRUE(LoadTvpFile(loaded, Path(), nullptr, info, nullptr));
  // The load names the layer whose pixels it could not find instead of failing, and the layer
  // keeps its full width.
  EXPECT_EQ(info.missingData, std::vector<std::wstring>{L"ink"});
  EXPECT_EQ(loaded.GetLayer(0)->Width(), 400);
}

TEST_F(TvpDocument, QuickInformationCountsLayersAndComicTemplates) {
  CTVRFileInfo info;
  ASSERT_TRUE(ReadTvpInfo(Path(), info));
  EXPECT_EQ(info.width, 400);
  EXPECT_EQ(info.height, 100);
  EXPECT_EQ(info.dpi, 300);
  EXPECT_EQ(info.layerCount, 2);
  EXPECT_EQ(info.comicCount, 0);

  tvtest::Description d(XmlPart());
  // An image element between two comic ones shows that the type decides what is counted: 2, not 3.
  // Its innerWidth of 1 would give it away if it were read as a template.
  for (const char* type : {"comic", "image", "comic"}) {
    TiXmlElement s("S");
    s.SetAttribute("type", type);
    s.SetAttribute("innerWidth", type[0] == 'c' ? "17.5" : "1");
    // TinyXML inserts a clone, so the local element may go out of scope.
    d.Layer(1)->InsertEndChild(s);
  }
  // Without the attribute the result is 600 and not the 300 saved earlier; the fresh CTVRFileInfo
  // below rules out a leftover value.
  d.Root()->RemoveAttribute("dpi");
  Rewrite(d.Text());
  TTvrObjectHooks hooks;
  hooks.readComicTemplate = [](const TiXmlElement* e, TComicTemplate& comic) {
    comic.innerWidth = std::stod(e->Attribute("innerWidth"));
  };
  InstallTvrObjectHooks(hooks);
  CTVRFileInfo withComics;
  ASSERT_TRUE(ReadTvpInfo(Path(), withComics));
  EXPECT_EQ(withComics.comicCount, 2);
  EXPECT_EQ(withComics.comic.innerWidth, 17.5);
  EXPECT_EQ(withComics.dpi, 600);

  Rewrite("<Other/>");
  EXPECT_FALSE(ReadTvpInfo(Path(), withComics));
}

TEST_F(TvpDocument, TheThumbnailComesStraightOutOfTheContainer) {
  CImage32 thumb;
  int w = 0, h = 0;
  ASSERT_TRUE(LoadTvpThumbnail(thumb, Path(), w, h));
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 100);
  // A page of 400 by 100 scaled to a width of 256 gets a height of 100 * 256 / 400 = 64. The sizes
  // w and h are those of the page, not of the thumbnail.
  EXPECT_EQ(thumb.Width(), 256);
  EXPECT_EQ(thumb.Height(), 64);
  CImage32 expected;
  expected.Resize(256, 64);
  RenderThumbnail(*engine_, expected);
  EXPECT_EQ(thumb.GetPixel(100, 30), expected.GetPixel(100, 30));

  tvtest::Description d(XmlPart());
  // The pack is kept as it was, so the missing Thumb element alone makes the next call fail.
  d.Root()->RemoveChild(d.Child("Thumb"));
  Rewrite(d.Text());
  EXPECT_FALSE(LoadTvpThumbnail(thumb, Path(), w, h));
}

// A large document of one layer is read and written in one layer step: the window that shows
// during its open or its save counts through the layer's chunk and tiles and shows its clock all
// the while, never an empty line (as a first layer step's 0 % made it) nor an empty bar. On the
// worker pool (rounds cut short at once) and serially.
TEST(TvpProgress, TheOpenAndTheSaveOfASingleLayerCountWithTheirClock) {
  tvtest::TempFolder dir;
  const std::unique_ptr<CMangaEngine> engine = tvtest::NewEngine(1536, 1024);
  CMangaLayer* layer = tvtest::AddLayer(*engine, CMangaLayer::k32bpp);
  tvtest::Paint(layer->GetTile32(), 0, 0, 1536, 1024, 5);
  const tvtest::CTimeUpAtOnce timeUp;
  for (const bool pooled : {true, false}) {
    SCOPED_TRACE(pooled ? "on the worker pool" : "serially");
    const tvtest::MultiThreadScope threads(pooled);
    const std::wstring path = dir.W(pooled ? "pooled.tvp" : "serial.tvp");
    struct TRun {
      const char* what;
      std::function<bool(TProgressFunc)> run;
    };
    // Lives outside the lambdas because the open fills it and the comparison after both runs reads
    // it.
    CMangaEngine loaded(nullptr, nullptr);
    // The order matters: the open reads the file that the save has just written to the same path.
    const TRun runs[] = {
        {"save", [&](TProgressFunc progress) {
           CTVRSaveOption options;
           options.progress = progress;
           return SaveTvp(*engine, path, options);
         }},
        {"open", [&](TProgressFunc progress) {
           CTVROpenInfo info;
           return LoadTvpFile(loaded, path, nullptr, info, progress);
         }},
    };
    for (const TRun& run : runs) {
      SCOPED_TRACE(run.what);
      // A save cannot be cancelled, so its window shows at once; an open's after a second.
      const bool save = std::string(run.what) == "save";
      // Made anew for each run, so reports from the save do not count towards the open.
      const tvtest::CShownReports window(!save);
      ASSERT_TRUE(run.run(GetProgressCallback()));
      EXPECT_TRUE(window.NeverLostItsClock());
      // Not even at the start: the save's window is on the screen with its clock before the
      // first layer begins.
      EXPECT_EQ(window.ShownFromTheStartWithItsClock(), save);
      EXPECT_TRUE(window.LineNeverEmpty());
      EXPECT_TRUE(window.ShowedAPercentage());
      // Counting finished layers would give a single step here, so three advances call for
      // progress from within the layer.
      EXPECT_GE(window.BarAdvances(), 3);
    }
    tvtest::ExpectSameImage(layer->GetTile32(), loaded.GetLayer(0)->GetTile32(), "read back");
  }
}

}  // namespace
