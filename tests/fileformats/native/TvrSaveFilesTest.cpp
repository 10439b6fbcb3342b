/*
 * Runs saves that succeed and saves that are made to fail, then compares the folder listing, the
 * file bytes and the engine's creation time and revision. The fixture gives each test a fresh
 * folder and an engine with a painted 32-bit layer 0 and a vector layer 1. FailObjects swaps in a
 * vector writer that reports failure, and TearDown takes it out again because the hooks are shared
 * beyond one test.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <set>
#include <string>

#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrObjectHooks.h"
#include "foundation/ChunkPack.h"
#include "tests/fileformats/native/TvrTestSupport.h"

// What a save leaves on disk: the targets replaced only by a complete save, nothing else left
// behind, and the document's save facts kept only when the save succeeded.
namespace {

using namespace reru;
namespace fs = std::filesystem;

// Lists one level of the folder. As a set, the result does not depend on the order of the
// directory entries, and a leftover temporary file shows up as an extra name.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = tvtest::NewEngine(200, 100);
    tvtest::Paint(tvtest::AddLayer(*engine_, CMangaLayer::k32bpp)->GetTile32(), 0, 0, 200, 100, 5);
    // Gives the failing vector writer of FailObjects a layer to act on.
    tvtest::AddLayer(*engine_, CMangaLayer::kVector);
  }
  // Runs after a failed ASSERT too, so a broken hook cannot reach the next test.
  void TearDown() override { InstallTvrObjectHooks({}); }

  // Vector objects whose chunks cannot be written: the save must fail.
  static void FailObjects() {
    TTvrObjectHooks hooks;
    hooks.writeVectors = [](CMangaLayer&, TiXmlElement*, CPackerEncode&, const std::string&) { return false; };
    InstallTvrObjectHooks(hooks);
  }

  std::unique_ptr<CMangaEngine> engine_;
  tvtest::TempFolder dir_;
};

TEST_F(SaveFiles, ATvrSaveLeavesExactlyTheDescriptionAndItsPack) {
  const CTVRSaveOption options;
  ASSERT_TRUE(SaveTvr(*engine_, dir_.W("page.v1.tvr"), options));
  // Just the last extension is replaced: the ".v1" in the name stays in the pack's name.
  EXPECT_EQ(FilesIn(dir_.P()), (std::set<std::string>{"page.v1.tvr", "page.v1.tvrbin"}));
}

TEST_F(SaveFiles, AFailedTvrSaveKeepsTheOldPairByteForByteAndTheSaveFacts) {
  ASSERT_TRUE(SaveTvr(*engine_, dir_.W("page.tvr"), {}));
  const tvtest::Bytes xml = tvtest::ReadAll(dir_.P("page.tvr"));
  const tvtest::Bytes pack = tvtest::ReadAll(dir_.P("page.tvrbin"));
  const std::int32_t created = engine_->GetCreateTime();
  const std::int32_t revision = engine_->GetRevision();
  // Changes the pixels after the good save, so a pack that was wrongly replaced would differ from
  // the old bytes.
  tvtest::Paint(engine_->GetLayer(0)->GetTile32(), 0, 0, 50, 50, 9);

  FailObjects();
  EXPECT_FALSE(SaveTvr(*engine_, dir_.W("page.tvr"), {}));
  EXPECT_EQ(tvtest::ReadAll(dir_.P("page.tvr")), xml);
  EXPECT_EQ(tvtest::ReadAll(dir_.P("page.tvrbin")), pack);
  EXPECT_EQ(FilesIn(dir_.P()), (std::set<std::string>{"page.tvr", "page.tvrbin"}));
  EXPECT_EQ(engine_->GetCreateTime(), created);
  EXPECT_EQ(engine_->GetRevision(), revision);

  // Puts the engine back to the state of a document without a creation time, and a new file name
  // means there is no old pair to keep.
  engine_->SetCreateTime(0);
  EXPECT_FALSE(SaveTvr(*engine_, dir_.W("new.tvr"), {}));
  EXPECT_EQ(engine_->GetCreateTime(), 0) << "a first save that failed sets no creation time";
  EXPECT_FALSE(fs::exists(dir_.P("new.tvr")));
  EXPECT_FALSE(fs::exists(dir_.P("new.tvrbin")));
}

TEST_F(SaveFiles, SavesIntoAFolderThatDoesNotExistFailAndCreateNothing) {
  EXPECT_FALSE(SaveTvr(*engine_, dir_.W("missing/page.tvr"), {}));
  EXPECT_FALSE(SaveTvp(*engine_, dir_.W("missing/page.tvp"), {}));
  EXPECT_TRUE(FilesIn(dir_.P()).empty());
  EXPECT_EQ(engine_->GetRevision(), 0);
}

TEST_F(SaveFiles, AnOutsidePackTakesEveryChunkAndTheWriterLeavesItOpen) {
  CPackerEncode pack;
  ASSERT_TRUE(pack.Open(dir_.W("shared.tvrbin")));
  CTVRSaveOption options;
  options.pack = &pack;
  // With options.pack set, the chunks go to that pack and the pack path in the call is not used,
  // so no file appears there.
  ASSERT_TRUE(WriteTvrXml(*engine_, dir_.W("page.tvr"), dir_.W("unused.tvrbin"), options));
  EXPECT_FALSE(fs::exists(dir_.P("unused.tvrbin")));
  // Adding a chunk works only while the pack is open. Closing it stays the caller's task.
  ASSERT_TRUE(pack.AddChunk("x", 1, "after", kPackMethodStored)) << "still open";
  ASSERT_TRUE(pack.Close());
  CPackerDecode read;
  ASSERT_TRUE(read.Open(dir_.W("shared.tvrbin")));
  TPackerHeader header;
  EXPECT_TRUE(read.FindHeader("thumb", header));
  EXPECT_TRUE(read.FindHeader("layer0img", header));
}

TEST_F(SaveFiles, ATvpSaveLeavesOnlyTheContainerWhetherItSucceedsOrNot) {
  ASSERT_TRUE(SaveTvp(*engine_, dir_.W("page.tvp"), {}));
  EXPECT_EQ(FilesIn(dir_.P()), (std::set<std::string>{"page.tvp"}));
  EXPECT_TRUE(ValidateTvp(dir_.W("page.tvp")));
  const tvtest::Bytes old = tvtest::ReadAll(dir_.P("page.tvp"));
  // Taken after the good save, so the failed one below must leave this count alone.
  const std::int32_t revision = engine_->GetRevision();

  FailObjects();
  EXPECT_FALSE(SaveTvp(*engine_, dir_.W("page.tvp"), {}));
  EXPECT_EQ(FilesIn(dir_.P()), (std::set<std::string>{"page.tvp"}));
  EXPECT_EQ(tvtest::ReadAll(dir_.P("page.tvp")), old);
  EXPECT_EQ(engine_->GetRevision(), revision);
}

TEST_F(SaveFiles, WritePixelsOffLeavesPixelChunksToAnotherWriter) {
  CTVRSaveOption options;
  options.writePixels = 0;
  ASSERT_TRUE(SaveTvr(*engine_, dir_.W("page.tvr"), options));
  CPackerDecode read;
  ASSERT_TRUE(read.Open(dir_.W("page.tvrbin")));
  TPackerHeader header;
  // The option covers layer pixels but not the thumbnail, which is still written.
  EXPECT_TRUE(read.FindHeader("thumb", header));
  EXPECT_FALSE(read.FindHeader("layer0img", header));
  tvtest::Description d(tvtest::TextOf(dir_.P("page.tvr")));
  // The description names the chunk all the same, so whoever writes the pixels has to use exactly
  // this name.
  EXPECT_STREQ(d.Layer(0)->Attribute("bin"), "layer0img");
}

}  // namespace
