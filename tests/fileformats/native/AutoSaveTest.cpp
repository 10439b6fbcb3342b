#include <gtest/gtest.h>

#include <fstream>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/MangaUndo.h"
#include "fileformats/native/AutoSave.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/ChunkPack.h"
#include "platform/Clock.h"
#include "tests/fileformats/native/TvrTestSupport.h"

// The auto-save pass: when it is due, one layer per step, the files it leaves, how it stops for
// good without memory, and how a failed write waits for the next turn and tries again.
namespace {

using namespace reru;
namespace fs = std::filesystem;

class AutoSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = plat::InstallTickSource([this] { return now_; });
    engine_ = tvtest::NewEngine(300, 200);
    tvtest::Paint(tvtest::AddLayer(*engine_, CMangaLayer::k32bpp)->GetTile32(), 0, 0, 300, 200, 7);
    tvtest::AddLayer(*engine_, CMangaLayer::kVector);
    tvtest::Paint(tvtest::AddLayer(*engine_, CMangaLayer::k32bpp)->GetTile32(), 10, 20, 140, 90, 3);
    save_ = std::make_unique<CMangaAutoSave>();
  }
  void TearDown() override {
    save_.reset();
    CMangaAutoSave::InstallMemoryProbe({});
    plat::InstallTickSource(previous_);
  }

  void Edit() {
    undo_.PushLayerAdd(0, "edit");
    engine_->SetModified();
  }
  int Step() { return save_->Step(*engine_, undo_, Xml(), Pack(), 0); }
  std::wstring Xml() const { return dir_.W("auto_save.tvr"); }
  std::wstring Pack() const { return dir_.W("auto_save.tvrbin"); }
  int Layers() const { return engine_->GetLayers().Count(); }
  // Steps until the pass ends; the statuses seen.
  std::vector<int> RunPass() {
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i) {
      seen.push_back(Step());
      if (seen.back() != CMangaAutoSave::kPassBegun && seen.back() != CMangaAutoSave::kLayerWritten) break;
    }
    return seen;
  }
  std::vector<int> FullPass() const {
    std::vector<int> s{CMangaAutoSave::kPassBegun};
    s.insert(s.end(), std::size_t(Layers()), CMangaAutoSave::kLayerWritten);
    s.push_back(CMangaAutoSave::kPassComplete);
    return s;
  }
  // A change noticed now and aged past the minute, with the user idle.
  void AgeChange() {
    EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);
    now_ += 60000;
  }

  std::uint32_t now_ = 0xFFFF0000u;  // close to the clock's wrap
  plat::TickSource previous_;
  tvtest::TempFolder dir_;
  std::unique_ptr<CMangaEngine> engine_;
  CMangaUndo undo_;
  std::unique_ptr<CMangaAutoSave> save_;
};

TEST_F(AutoSaveTest, DueOnlyForAModifiedChangeOlderThanAMinuteWithTheUserIdle) {
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue) << "nothing changed";
  now_ += 100000;
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue) << "still nothing changed";
  Edit();
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);  // the change is noticed here
  now_ += 59999;
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue) << "a change of exactly 59999 ms";
  now_ += 1;
  save_->TouchInput();
  now_ += 4999;
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue) << "a pointer release 4999 ms ago";
  now_ += 1;
  EXPECT_EQ(RunPass(), FullPass());
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue) << "the copy is current";
  EXPECT_EQ(save_->SavedSerial(), std::uint32_t(undo_.GetSerial()));
}

TEST_F(AutoSaveTest, AnUnmodifiedDocumentStartsNoPassAndForgetsAPausedOne) {
  Edit();
  AgeChange();
  EXPECT_EQ(Step(), CMangaAutoSave::kPassBegun);
  EXPECT_EQ(Step(), CMangaAutoSave::kLayerWritten);
  engine_->ClearModified();  // saved by hand
  save_->ResetChange();
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);  // the change is noticed afresh
  now_ += 60000;
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue) << "old enough, but not modified";
  EXPECT_EQ(save_->SavingSerial(), CMangaAutoSave::kNoSerial);
  now_ += 600000;
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);
  engine_->SetModified();
  EXPECT_EQ(RunPass(), FullPass()) << "the paused pass starts again from layer 0";
}

TEST_F(AutoSaveTest, InputPausesAPassAndANewEditRestartsIt) {
  Edit();
  AgeChange();
  EXPECT_EQ(Step(), CMangaAutoSave::kPassBegun);
  EXPECT_EQ(Step(), CMangaAutoSave::kLayerWritten);
  save_->TouchInput();
  now_ += 3000;
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);
  now_ += 2000;
  EXPECT_EQ(Step(), CMangaAutoSave::kLayerWritten);
  EXPECT_EQ(save_->NextLayer(), 2) << "resumed at the next layer";
  Edit();
  EXPECT_EQ(Step(), CMangaAutoSave::kPassBegun) << "the change was already old";
  EXPECT_EQ(save_->NextLayer(), 0);
  EXPECT_EQ(RunPass().back(), CMangaAutoSave::kPassComplete);
}

TEST_F(AutoSaveTest, ChangesThatReturnTheRingToItsSlotAreStillChanges) {
  Edit();
  AgeChange();
  ASSERT_EQ(RunPass().back(), CMangaAutoSave::kPassComplete);
  const int head = undo_.GetHead();
  for (int i = 0; i < CMangaUndo::kSlots; ++i) Edit();
  ASSERT_EQ(undo_.GetHead(), head) << "the ring is back at the slot of the saved copy";
  AgeChange();
  EXPECT_EQ(RunPass(), FullPass());

  // An undo and a new edit put the head back where the saved copy was taken, but the document
  // is another one.
  const int saved = undo_.GetHead();
  ASSERT_NE(undo_.Back(engine_.get()), nullptr);
  Edit();
  ASSERT_EQ(undo_.GetHead(), saved);
  AgeChange();
  EXPECT_EQ(RunPass(), FullPass());
  // And so do an undo and its redo: the pass may repeat a copy, it must never skip a change.
  ASSERT_NE(undo_.Back(engine_.get()), nullptr);
  ASSERT_NE(undo_.Forward(engine_.get()), nullptr);
  ASSERT_EQ(undo_.GetHead(), saved);
  AgeChange();
  EXPECT_EQ(RunPass(), FullPass());
}

TEST_F(AutoSaveTest, ThePassWritesEveryPixelLayerAndADescriptionThatReadsBack) {
  Edit();
  AgeChange();
  ASSERT_EQ(RunPass(), FullPass());
  CPackerDecode pack;
  ASSERT_TRUE(pack.Open(Pack()));
  TPackerHeader header;
  EXPECT_TRUE(pack.FindHeader("layer0img", header));
  EXPECT_FALSE(pack.FindHeader("layer1img", header)) << "a vector layer has no pixel chunk";
  EXPECT_TRUE(pack.FindHeader("layer2img", header));
  pack.Close();

  const std::wstring tvp = dir_.W("auto_save.tvp");
  ASSERT_TRUE(PackAutoSave(Xml(), Pack(), tvp));
  EXPECT_TRUE(ValidateTvp(tvp));
  auto back = tvtest::NewEngine(1, 1);
  CTVROpenInfo info;
  ASSERT_TRUE(LoadTvpFile(*back, tvp, nullptr, info, nullptr));
  ASSERT_EQ(back->GetLayers().Count(), Layers());
  EXPECT_TRUE(info.missingData.empty());
  for (int i : {0, 2}) {
    tvtest::ExpectSameImage(back->GetLayer(i)->GetTile32(), engine_->GetLayer(i)->GetTile32(),
                            "layer " + std::to_string(i));
  }
}

TEST_F(AutoSaveTest, ADocumentWithoutLayersGoesStraightToTheDescription) {
  engine_ = tvtest::NewEngine(40, 30);
  ASSERT_EQ(Layers(), 0);
  Edit();
  AgeChange();
  EXPECT_EQ(RunPass(), (std::vector<int>{CMangaAutoSave::kPassBegun, CMangaAutoSave::kPassComplete}));
  EXPECT_TRUE(fs::exists(dir_.P("auto_save.tvr")));
}

TEST_F(AutoSaveTest, AFailedMemoryProbeDisablesTheWindowForGood) {
  Edit();
  AgeChange();
  EXPECT_EQ(Step(), CMangaAutoSave::kPassBegun);
  std::size_t asked = 0;
  CMangaAutoSave::InstallMemoryProbe([&](std::size_t n) { asked = n; return false; });
  EXPECT_EQ(Step(), CMangaAutoSave::kFailed);
  EXPECT_EQ(asked, 33554432u);
  EXPECT_TRUE(save_->Disabled());
  EXPECT_FALSE(save_->WriteFailed());
  CMangaAutoSave::InstallMemoryProbe({});
  Edit();
  now_ += 600000;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);
  EXPECT_FALSE(fs::exists(dir_.P("auto_save.tvrbin"))) << "no half pack put in place";
}

TEST_F(AutoSaveTest, WriteFailuresLeaveTheLastCompleteCopyAndWaitForTheNextTurn) {
  Edit();
  AgeChange();
  ASSERT_EQ(RunPass().back(), CMangaAutoSave::kPassComplete);
  const tvtest::Bytes xml = tvtest::ReadAll(dir_.P("auto_save.tvr"));
  const tvtest::Bytes pack = tvtest::ReadAll(dir_.P("auto_save.tvrbin"));
  Edit();
  AgeChange();
  // The description cannot be written (its folder is gone), after every layer was.
  std::vector<int> seen;
  for (int i = 0; i < 10 && (seen.empty() || seen.back() < CMangaAutoSave::kPassComplete); ++i) {
    seen.push_back(save_->Step(*engine_, undo_, dir_.W("gone/auto_save.tvr"), Pack(), 0));
  }
  EXPECT_EQ(seen.back(), CMangaAutoSave::kFailed);
  EXPECT_TRUE(save_->WriteFailed());
  EXPECT_FALSE(save_->Disabled());
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);
  EXPECT_EQ(tvtest::ReadAll(dir_.P("auto_save.tvr")), xml);
  EXPECT_EQ(tvtest::ReadAll(dir_.P("auto_save.tvrbin")), pack) << "the unfinished pack never replaced it";
  // Not at every tick onto the disk that refused: a quiet minute later, a whole pass again.
  now_ += 59000;
  EXPECT_EQ(Step(), CMangaAutoSave::kNotDue);
  now_ += 1000;
  EXPECT_EQ(RunPass(), FullPass());
  EXPECT_NE(tvtest::ReadAll(dir_.P("auto_save.tvr")), xml);
  // One failure of a run is told; the next run is news again once a copy was kept.
  EXPECT_TRUE(save_->FirstFailureOfRun());
  EXPECT_FALSE(save_->FirstFailureOfRun());
  save_->CopyKept();
  EXPECT_TRUE(save_->FirstFailureOfRun());

  // A pack that cannot be opened fails the first step.
  CMangaAutoSave other;
  Edit();
  EXPECT_EQ(other.Step(*engine_, undo_, Xml(), dir_.W("gone/p.tvrbin"), 0), CMangaAutoSave::kNotDue);
  now_ += 60000;
  EXPECT_EQ(other.Step(*engine_, undo_, Xml(), dir_.W("gone/p.tvrbin"), 0), CMangaAutoSave::kFailed);
  EXPECT_TRUE(other.WriteFailed());
}

TEST(AutoSavePath, InfoFileBytesAndReadBack) {
  tvtest::TempFolder dir;
  const std::wstring info = dir.W("auto_save_path.xml");
  ASSERT_TRUE(WriteAutoSavePath(info, L"/home/u/\u6f2b\u753b & p.tvp"));
  EXPECT_EQ(tvtest::TextOf(dir.P("auto_save_path.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
            "<Tovrin path=\"/home/u/\xE6\xBC\xAB\xE7\x94\xBB &amp; p.tvp\" />\n");
  EXPECT_EQ(ReadAutoSavePath(info), L"/home/u/\u6f2b\u753b & p.tvp");
  ASSERT_TRUE(WriteAutoSavePath(info, L"/home/u/\u6f2b\u753b & \"p\".tvp"));
  EXPECT_EQ(ReadAutoSavePath(info), L"/home/u/\u6f2b\u753b & \"p\".tvp");
  ASSERT_TRUE(WriteAutoSavePath(info, L"Untitled"));
  EXPECT_EQ(ReadAutoSavePath(info), L"Untitled");
  EXPECT_FALSE(WriteAutoSavePath(dir.W("gone/auto_save_path.xml"), L"x"));
}

TEST(AutoSavePath, DamagedInfoFiles) {
  struct Case {
    const char* text;
    const wchar_t* path;
  } cases[] = {
      {"", L"Untitled"},
      {"<?xml version=\"1.0\"?><Tovrin path=\"a", L"Untitled"},
      {"<Other path=\"a\"/>", L"Untitled"},
      {"<Tovrin/>", L""},
      {"<Tovrin name=\"a\"></Tovrin>", L""},
      {"<Tovrin path=\"\"/>", L""},
      {"<Tovrin path=\"a\"><Tovrin path=\"b\"/></Tovrin>", L"a"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAutoSavePathText(c.text), c.path) << c.text;
  EXPECT_EQ(ReadAutoSavePathText(std::string(100000, '<') ), L"Untitled") << "deep nesting";
  tvtest::TempFolder dir;
  EXPECT_EQ(ReadAutoSavePath(dir.W("missing.xml")), L"Untitled");
}

// An info file holds one path: a file up to the bound reads, one byte more is not read at all,
// and a device that never ends (the walk at start-up follows links) is refused at the bound.
TEST(AutoSavePath, InfoFilesLongerThanTheBoundAreNotRead) {
  tvtest::TempFolder dir;
  const std::string head = "<Tovrin path=\"/a.tvp\"/>";
  for (const auto& [size, path] : {std::pair{kAutoSaveInfoMaxBytes, L"/a.tvp"}, {kAutoSaveInfoMaxBytes + 1, L"Untitled"}}) {
    std::string text = head + std::string(size - head.size(), ' ');
    ASSERT_EQ(text.size(), size);
    {
      std::ofstream out(dir.P("info.xml"), std::ios::binary);
      out << text;
    }
    EXPECT_EQ(ReadAutoSavePath(dir.W("info.xml")), path) << size;
  }
  EXPECT_EQ(ReadAutoSavePath(L"/dev/zero"), L"Untitled");
}

}  // namespace
