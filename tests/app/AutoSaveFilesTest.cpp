#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/AutoSaveFiles.h"
#include "document/MangaEngine.h"
#include "fileformats/native/AutoSave.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "tests/foundation/TempFolder.h"

// The auto-save folders: window ids, the set's files, backups and their pruning.
namespace {

using namespace reru;
namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

// A valid container for the set `id`.
void WriteContainer(const std::wstring& autoSave, const std::string& id) {
  CMangaEngine engine(nullptr, nullptr);
  engine.NewDocument(20, 10, CMangaLayer::k32bpp);
  const TAutoSavePaths paths = AutoSavePathsIn(autoSave, id);
  ASSERT_TRUE(SaveTvp(engine, paths.container, CTVRSaveOption{}));
}

// The last id given is kept for the whole process, and windows made by earlier tests of the same
// process took ids too: the times below are relative to what the process has given so far.
TEST(AutoSaveFiles, WindowIdsStayUniqueAndIncreasingWithinOneSecond) {
  const std::string a = NextAutoSaveId(1700000000);
  const std::string b = NextAutoSaveId(1700000000);
  const std::string c = NextAutoSaveId(1699999990);  // the clock went back
  const std::int64_t later = std::stoll(a) + 100000000;
  const std::string d = NextAutoSaveId(later);
  EXPECT_EQ(b, std::to_string(std::stoll(a) + 1));
  EXPECT_EQ(c, std::to_string(std::stoll(a) + 2));
  EXPECT_EQ(d, std::to_string(later));
  EXPECT_GE(std::stoll(a), 1700000000);
}

TEST(AutoSaveFiles, ANewWindowNeverTakesTheNumberOfASetLeftBehind) {
  tvtest::TempFolder dir;
  // A clock ahead of every id the process has given.
  const std::int64_t now = std::stoll(NextAutoSaveId(1900000000)) + 1000;
  // A run that ended a moment ago left sets numbered ahead of the clock.
  fs::create_directories(dir.P(std::to_string(now)));
  fs::create_directories(dir.P(std::to_string(now + 1)));
  const std::string id = FreshAutoSaveId(dir.W(), now);
  EXPECT_EQ(id, std::to_string(now + 2));
  EXPECT_EQ(FreshAutoSaveId(dir.W(), now), std::to_string(now + 3));
  EXPECT_EQ(FreshAutoSaveId(L"", now + 50000000), std::to_string(now + 50000000));
}

TEST(AutoSaveFiles, PathsMakeTheFolderAndDeletingTakesThePairOrTheWholeSet) {
  tvtest::TempFolder dir;
  const TAutoSavePaths p = AutoSavePathsIn(dir.W(), "123");
  EXPECT_EQ(p.description, dir.W("123/auto_save.tvr"));
  EXPECT_EQ(p.pack, dir.W("123/auto_save.tvrbin"));
  EXPECT_EQ(p.info, dir.W("123/auto_save_path.xml"));
  EXPECT_EQ(p.container, dir.W("123/auto_save.tvp"));
  ASSERT_TRUE(fs::is_directory(dir.P("123")));
  for (const char* f : {"auto_save.tvr", "auto_save.tvrbin", "auto_save_path.xml", "auto_save.tvp"}) {
    Touch(dir.P("123") / f);
  }
  DeleteAutoSaveSet(dir.W(), "123", false);
  EXPECT_EQ(Names(dir.P("123")), (std::set<std::string>{"auto_save.tvp", "auto_save_path.xml"}));
  DeleteAutoSaveSet(dir.W(), "123", true);
  EXPECT_FALSE(fs::exists(dir.P("123")));
  DeleteAutoSaveSet(dir.W(), "404", true);  // no folder: nothing happens
  EXPECT_FALSE(fs::exists(dir.P("404")));
  // A folder holding a foreign file keeps it.
  AutoSavePathsIn(dir.W(), "7");
  Touch(dir.P("7/mine.txt"));
  DeleteAutoSaveSet(dir.W(), "7", true);
  EXPECT_EQ(Names(dir.P("7")), (std::set<std::string>{"mine.txt"}));
}

TEST(AutoSaveFiles, PruningDropsTheSmallestNumberOncePerCallAndNeverAName) {
  struct Case {
    std::set<std::string> before;
    std::set<std::string> after;
  } cases[] = {
      {{"5.tvp", "40.tvp", "300.tvp", "2000.tvp", "10000.tvp"},
       {"5.tvp", "40.tvp", "300.tvp", "2000.tvp", "10000.tvp"}},
      {{"5.tvp", "40.tvp", "300.tvp", "2000.tvp", "10000.tvp", "100000.tvp"},
       {"40.tvp", "300.tvp", "2000.tvp", "10000.tvp", "100000.tvp"}},
      {{"a.tvp", "b.tvp", "c.tvp", "d.tvp", "e.tvp", "f.tvp", "g.TVP"},
       {"a.tvp", "b.tvp", "c.tvp", "d.tvp", "e.tvp", "f.tvp", "g.TVP"}},
      {{"1.txt", "2.tvp", "3.tvp", "4.tvp", "5.tvp", "6.tvp"},
       {"1.txt", "2.tvp", "3.tvp", "4.tvp", "5.tvp", "6.tvp"}},
      {{"9.TVP", "x.tvp", "12.tvp", "13.tvp", "14.tvp", "15.tvp", "16.tvp"},
       {"x.tvp", "12.tvp", "13.tvp", "14.tvp", "15.tvp", "16.tvp"}},
  };
  for (const Case& c : cases) {
    tvtest::TempFolder dir;
    for (const std::string& n : c.before) Touch(dir.P(n));
    PruneAutoSaveBackups(dir.W());
    EXPECT_EQ(Names(dir.P()), c.after) << *c.before.begin();
  }
}

TEST(AutoSaveFiles, OnlyAValidContainerIsBackedUpAndTheSixthBackupDropsTheOldest) {
  tvtest::TempFolder autoSave;
  tvtest::TempFolder backup;
  for (int id = 101; id <= 106; ++id) {
    WriteContainer(autoSave.W(), std::to_string(id));
    EXPECT_TRUE(BackupAutoSaveSet(autoSave.W(), backup.W(), std::to_string(id)));
  }
  EXPECT_EQ(Names(backup.P()),
            (std::set<std::string>{"102.tvp", "103.tvp", "104.tvp", "105.tvp", "106.tvp"}));
  // A damaged container leaves the window's good backup as it was.
  const auto good = fs::file_size(backup.P("106.tvp"));
  fs::resize_file(autoSave.P("106/auto_save.tvp"), 30);
  EXPECT_FALSE(BackupAutoSaveSet(autoSave.W(), backup.W(), "106"));
  EXPECT_EQ(fs::file_size(backup.P("106.tvp")), good);
}

}  // namespace
