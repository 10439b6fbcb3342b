#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvpFastSave.h"
#include "foundation/ChunkPack.h"
#include "tests/fileformats/native/TvrTestSupport.h"
#include "tests/foundation/ShownReports.h"

namespace {

using namespace reru;
namespace fs = std::filesystem;

// A chunk of a .tvp's pack part as stored: its header and its inflated bytes.
struct TChunk {
  bool found = false;
  TPackerHeader header{};
  std::vector<std::uint8_t> bytes;
};

TChunk ReadTvpChunk(const std::wstring& path, const std::string& name) {
  TChunk chunk;
  std::string xml;
  std::uint64_t offset = 0;
  std::uint64_t end = 0;
  if (!ReadTvpXmlText(path, xml, offset, end)) return chunk;
  CPackerDecode pack;
  pack.SetOffset(offset);
  if (!pack.Open(path)) return chunk;
  std::uint8_t* data = nullptr;
  chunk.found = pack.ReadChunk(name, chunk.header, data);
  if (chunk.found && data != nullptr) chunk.bytes.assign(data, data + chunk.header.rawSize);
  std::free(data);
  return chunk;
}

class TvpFastSave : public ::testing::Test {
 protected:
  // Six 8-bit layers, each with its own pattern, saved as the previous file; no layer is
  // marked modified afterwards.
  void SetUp() override {
    engine_ = tvtest::NewEngine(300, 200);
    for (int i = 0; i < 6; ++i) {
      CMangaLayer* layer = tvtest::AddLayer(*engine_, CMangaLayer::k8bpp);
      layer->SetName(L"L" + std::to_wstring(i));
      tvtest::Paint(layer->GetTile8(), 10 * i, 5 * i, 150, 90, 11 + i);
    }
    ASSERT_TRUE(SaveTvp(*engine_, Prev(), {}));
    engine_->ClearLayerModifiedFlags();
  }

  std::wstring Prev() const { return dir_.W("page.tvp"); }
  std::wstring Next() const { return dir_.W("next.tvp"); }
  bool Fast(CTVRSaveFastInfo& info) {
    return SaveTvpFast(*engine_, info, Prev(), dir_.W("t.tvr"), dir_.W("t.tvrbin"), Next());
  }
  void ExpectLoadsLikeTheDocument(const std::wstring& path) {
    auto loaded = tvtest::NewEngine(1, 1);
    CTVROpenInfo info;
    ASSERT_TRUE(LoadTvpFile(*loaded, path, nullptr, info, nullptr));
    ASSERT_EQ(loaded->GetLayers().Count(), engine_->GetLayers().Count());
    for (int i = 0; i < engine_->GetLayers().Count(); ++i) {
      EXPECT_EQ(loaded->GetLayer(i)->GetName(), engine_->GetLayer(i)->GetName());
      tvtest::ExpectSameImage(loaded->GetLayer(i)->GetTile8(), engine_->GetLayer(i)->GetTile8(),
                              "layer " + std::to_string(i));
    }
  }

  std::unique_ptr<CMangaEngine> engine_;
  tvtest::TempFolder dir_;
};

TEST_F(TvpFastSave, AnUnchangedLayerThatMovedGetsItsOldChunkUnderItsNewIndex) {
  // The layer at position 5 moves down to position 2; nothing is repainted.
  ASSERT_TRUE(engine_->GetLayers().Move(2, 5));
  CTVRSaveFastInfo info;
  ASSERT_TRUE(Fast(info));
  const TChunk before = ReadTvpChunk(Prev(), "layer5img");
  const TChunk after = ReadTvpChunk(Next(), "layer2img");
  ASSERT_TRUE(before.found);
  ASSERT_TRUE(after.found);
  EXPECT_EQ(after.header.storedSize, before.header.storedSize);
  EXPECT_EQ(after.header.method, before.header.method);
  EXPECT_EQ(after.bytes, before.bytes);
  // Every raster layer was copied, none encoded.
  EXPECT_EQ(info.copyTimes.size(), 6u);
  EXPECT_EQ(info.stepTimes.size(), 4u);
  ExpectLoadsLikeTheDocument(Next());
}

TEST_F(TvpFastSave, AChangedLayerIsEncodedAgainAndTheRestCopied) {
  CMangaLayer* changed = engine_->GetLayer(3);
  tvtest::Paint(changed->GetTile8(), 0, 0, 300, 200, 99);
  changed->SetModifiedFlag(true);
  CTVRSaveFastInfo info;
  ASSERT_TRUE(Fast(info));
  EXPECT_EQ(info.copyTimes.size(), 5u);
  EXPECT_NE(ReadTvpChunk(Next(), "layer3img").bytes, ReadTvpChunk(Prev(), "layer3img").bytes);
  EXPECT_EQ(ReadTvpChunk(Next(), "layer4img").bytes, ReadTvpChunk(Prev(), "layer4img").bytes);
  ExpectLoadsLikeTheDocument(Next());
  // Only a save that went through clears the marks.
  EXPECT_FALSE(changed->IsModified());
  EXPECT_FALSE(fs::exists(dir_.P("t.tvr")));
  EXPECT_FALSE(fs::exists(dir_.P("t.tvrbin")));
}

// The save's window counts through the layers written and keeps its clock while the others are
// copied: the layer list it reads back from the previous file (no pixels, no time worth telling)
// does not take the bar back to its start and the line to nothing.
TEST_F(TvpFastSave, TheWindowCountsOnAndNeverGoesBack) {
  CMangaLayer* changed = engine_->GetLayer(3);
  tvtest::Paint(changed->GetTile8(), 0, 0, 300, 200, 99);
  changed->SetModifiedFlag(true);
  CTVRSaveFastInfo info;
  {
    const tvtest::CShownReports window(false);
    info.progress = GetProgressCallback();
    ASSERT_TRUE(Fast(info));
    EXPECT_TRUE(window.NeverLostItsClock());
    EXPECT_TRUE(window.BarNeverWentBack());
    EXPECT_GE(window.BarAdvances(), 3);
  }
  ExpectLoadsLikeTheDocument(Next());
}

TEST_F(TvpFastSave, AFailedSaveKeepsTheModifiedMarksAndTheDocumentsStamps) {
  CMangaLayer* changed = engine_->GetLayer(1);
  changed->SetModifiedFlag(true);
  const std::int32_t revision = engine_->GetRevision();
  CTVRSaveFastInfo info;
  // The join has nowhere to go.
  EXPECT_FALSE(SaveTvpFast(*engine_, info, Prev(), dir_.W("t.tvr"), dir_.W("t.tvrbin"),
                           dir_.W("missing/next.tvp")));
  EXPECT_TRUE(changed->IsModified());
  EXPECT_EQ(engine_->GetRevision(), revision);
  EXPECT_FALSE(fs::exists(dir_.P("t.tvr")));
}

TEST_F(TvpFastSave, ALayerThePreviousFileLacksFailsTheCheckInsteadOfWritingAHole) {
  // A new layer that nobody marked modified has no chunk to copy: the result must not be a file
  // that opens with a blank layer.
  CMangaLayer* added = tvtest::AddLayer(*engine_, CMangaLayer::k8bpp);
  tvtest::Paint(added->GetTile8(), 0, 0, 50, 50, 5);
  added->SetModifiedFlag(false);
  CTVRSaveFastInfo info;
  EXPECT_FALSE(Fast(info));
  EXPECT_FALSE(fs::exists(dir_.P("next.tvp")));
}

TEST_F(TvpFastSave, SamePathIsRefusedAndAMissingPreviousFileGivesAWholeSave) {
  CTVRSaveFastInfo info;
  const tvtest::Bytes old = tvtest::ReadAll(dir_.P("page.tvp"));
  EXPECT_FALSE(SaveTvpFast(*engine_, info, Prev(), dir_.W("t.tvr"), dir_.W("t.tvrbin"), Prev()));
  EXPECT_EQ(tvtest::ReadAll(dir_.P("page.tvp")), old);

  engine_->GetLayer(0)->SetModifiedFlag(true);
  CTVRSaveFastInfo whole;
  ASSERT_TRUE(SaveTvpFast(*engine_, whole, dir_.W("gone.tvp"), dir_.W("t.tvr"), dir_.W("t.tvrbin"), Next()));
  EXPECT_TRUE(whole.copyTimes.empty());
  EXPECT_TRUE(ValidateTvp(Next()));
  ExpectLoadsLikeTheDocument(Next());
}

TEST_F(TvpFastSave, AWriteThatFailsMidwayLeavesTheOldTargetByteIdentical) {
  CTVRSaveFastInfo first;
  ASSERT_TRUE(Fast(first));
  const tvtest::Bytes old = tvtest::ReadAll(dir_.P("next.tvp"));
  // Repaint everything so that the new file is large, then cap the size of any file written.
  for (int i = 0; i < 6; ++i) {
    tvtest::Paint(engine_->GetLayer(i)->GetTile8(), 0, 0, 300, 200, 200 + i);
    engine_->GetLayer(i)->SetModifiedFlag(true);
  }
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit cap = saved;
  cap.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cap), 0);
  CTVRSaveFastInfo info;
  const bool ok = Fast(info);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(ok);
  EXPECT_EQ(tvtest::ReadAll(dir_.P("next.tvp")), old);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(engine_->GetLayer(i)->IsModified()) << i;
}

}  // namespace
