#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TextConvert.h"
#include "fuzz/native/NativeInputs.h"
#include "tests/fileformats/native/NativeTestSupport.h"

// Every sample of the damaged-sample corpus through its reader. A sample's name says what the
// reader must answer ("ok-" true, "bad-" false; in tvp/ "bad-" fails validation only and
// "unreadable-" fails every reader); none may crash or read out of bounds.
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Samples(const std::string& reader) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(TV_NATIVE_CORPUS) / reader)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool StartsWith(const fs::path& p, const char* prefix) {
  return p.filename().string().rfind(prefix, 0) == 0;
}

class DamagedSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", dir_.P().c_str(), 1), 0);
  }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }
  tvtest::TempFolder dir_;
};

TEST_F(DamagedSamples, EachImageAndPackReaderAnswersAsTheSampleSays) {
  using Feed = bool (*)(const std::uint8_t*, std::size_t);
  struct Reader {
    const char* folder;
    Feed feed;
    std::size_t atLeast;  // samples expected, so that a lost corpus does not pass silently
  };
  const Reader readers[] = {
      {"pack", tvfuzz::FeedPack, 15}, {"tiles", tvfuzz::FeedTiles, 15}, {"rows", tvfuzz::FeedRows, 8}};
  for (const Reader& r : readers) {
    const auto files = Samples(r.folder);
    EXPECT_GE(files.size(), r.atLeast) << r.folder;
    for (const fs::path& file : files) {
      const tvtest::Bytes data = tvtest::ReadAll(file);
      const bool expected = StartsWith(file, "ok-");
      ASSERT_TRUE(expected || StartsWith(file, "bad-")) << file;
      EXPECT_EQ(r.feed(data.data(), data.size()), expected) << file;
    }
  }
}

TEST_F(DamagedSamples, EveryTvpReaderAnswersAsTheSampleSays) {
  const auto files = Samples("tvp");
  EXPECT_GE(files.size(), 12u);
  for (const fs::path& file : files) {
    const tvtest::Bytes data = tvtest::ReadAll(file);
    const tvfuzz::TTvpResult r = tvfuzz::FeedTvp(data.data(), data.size());
    const bool ok = StartsWith(file, "ok-");
    const bool unreadable = StartsWith(file, "unreadable-");
    ASSERT_TRUE(ok || unreadable || StartsWith(file, "bad-")) << file;
    EXPECT_EQ(r.valid, ok) << file;
    EXPECT_EQ(r.readable, !unreadable) << file;
    if (ok) {
      EXPECT_TRUE(r.sizeOk) << file;
    }
  }
  // Nothing is left in the private temporary folder.
  EXPECT_TRUE(fs::is_empty(dir_.P("tovrin++")));
}

TEST_F(DamagedSamples, EveryDescriptionLoadsOrIsRefusedAsTheSampleSays) {
  const auto files = Samples("description");
  EXPECT_GE(files.size(), 16u);
  for (const fs::path& file : files) {
    const tvtest::Bytes data = tvtest::ReadAll(file);
    const bool ok = StartsWith(file, "ok-");
    ASSERT_TRUE(ok || StartsWith(file, "bad-")) << file;
    // The feed itself stops the program where a document breaks its bounds or a refused file
    // changed the document.
    const tvfuzz::TDescriptionResult r = tvfuzz::FeedDescription(data.data(), data.size());
    EXPECT_EQ(r.loaded, ok) << file;
    if (ok) {
      EXPECT_TRUE(r.appended) << file;
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_.P("tovrin++")));
}

// The sample the others are damaged from is itself whole: every kind of layer, with pixels.
TEST_F(DamagedSamples, TheCompleteDescriptionSampleLoadsEveryLayerWithItsPixels) {
  reru::CMangaEngine engine(nullptr, nullptr);
  reru::CTVROpenInfo info;
  const fs::path file = fs::path(TV_NATIVE_CORPUS) / "description" / "ok-complete.tvp";
  ASSERT_TRUE(reru::LoadTvpFile(engine, reru::Utf8ToWide(file.string()), nullptr, info, nullptr));
  const int kinds[] = {2, 1, 0, 5, 6, 4};
  ASSERT_EQ(engine.GetLayers().Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(engine.GetLayer(i)->Type(), kinds[i]) << i;
  EXPECT_TRUE(info.missingData.empty());
  EXPECT_EQ(info.stampFlag, 1);
  EXPECT_EQ(engine.GetLayers().ActiveIndex(), 2);
  EXPECT_TRUE(engine.GetLayer(0)->GetTile32().HasTileImage(1, 1));
  EXPECT_TRUE(engine.GetLayer(1)->GetTile8().HasTileImage(1, 1));
  EXPECT_TRUE(engine.GetLayer(2)->GetTile1().HasTileImage(1, 1));
  EXPECT_EQ(engine.GetLayer(0)->GetEffect(), 1);
  EXPECT_EQ(engine.GetLayer(1)->GetProp().halftoneDensityType, 1);
  EXPECT_EQ(engine.GetLayer(3)->GetTextBalloon().GetLines(), (std::vector<std::wstring>{L"a < b", L""}));
  EXPECT_EQ(engine.GetLayer(3)->GetTextBalloon().GetAlign(), 2);
  EXPECT_EQ(engine.GetLayer(5)->GetVectorSerial(), 4);
  ASSERT_EQ(engine.GetSnaps().size(), 2u);
  EXPECT_EQ(engine.GetSnaps()[1].count, 4);
  EXPECT_EQ(engine.GetRevision(), 3);
  EXPECT_EQ(engine.GetDpi(), 350);
}

}  // namespace

// Recovery reads the info file of every set a crash left behind: a damaged one names the copy
// "Untitled" ("untitled-" samples), one without the attribute gives no name ("empty-"), and a
// readable attribute is the name ("path-").
TEST_F(DamagedSamples, AutoSaveInfoFilesNameTheCopyAsTheSampleSays) {
  const auto files = Samples("autosave_path");
  EXPECT_GE(files.size(), 8u);
  for (const fs::path& file : files) {
    const tvtest::Bytes data = tvtest::ReadAll(file);
    const std::wstring path = tvfuzz::FeedAutoSavePath(data.data(), data.size());
    if (StartsWith(file, "untitled-")) {
      EXPECT_EQ(path, L"Untitled") << file;
    } else if (StartsWith(file, "empty-")) {
      EXPECT_EQ(path, L"") << file;
    } else {
      ASSERT_TRUE(StartsWith(file, "path-")) << file;
      EXPECT_NE(path, L"Untitled") << file;
      EXPECT_EQ(path.rfind(L"/", 0), 0u) << file;
    }
  }
}
