#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
