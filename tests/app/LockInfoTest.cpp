#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/LockInfo.h"

namespace {

namespace fs = std::filesystem;

// A settings folder and a shared folder with documents, both in a fresh temporary folder; the
// names hold characters beyond ASCII, so the list's paths must survive UTF-8 both ways.
class LockInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = fs::path(dir_.path().toStdString());
    fs::create_directories(root_ / "\xE8\xA8\xAD\xE5\xAE\x9A");  // 設定
    fs::create_directories(root_ / "shared");
    settings_ = Wide(root_ / "\xE8\xA8\xAD\xE5\xAE\x9A") + L"/";
    lock_.FileLock = true;
  }
  static std::wstring Wide(const fs::path& p) { return QString::fromStdString(p.string()).toStdWString(); }
  static fs::path Narrow(const std::wstring& p) { return fs::path(QString::fromStdWString(p).toStdString()); }
  std::wstring Doc(const char* name) const { return Wide(root_ / "shared" / name); }
  static std::string Bytes(const std::wstring& path) {
    std::ifstream in(Narrow(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::wstring& path, const std::string& bytes) {
    std::ofstream(Narrow(path), std::ios::binary) << bytes;
  }
  std::vector<CLockInfo::Entry> List() const {
    std::vector<CLockInfo::Entry> list;
    lock_.ReadList(settings_, list);
    return list;
  }
  static bool Exists(const std::wstring& path) {
    std::error_code ec;
    return fs::symlink_status(Narrow(path), ec).type() != fs::file_type::not_found;
  }

  QTemporaryDir dir_;
  fs::path root_;
  std::wstring settings_;
  CLockInfo lock_;
};

TEST_F(LockInfoTest, ALockFileHoldsTheUserNameAsUtf16WithNothingElse) {
  const std::wstring doc = Doc("page01.tvp");
  lock_.Lock(settings_, doc);
  const std::string expected("U\0s\0e\0r\0N\0a\0m\0e\0", 16);
  EXPECT_EQ(Bytes(doc + L".lock"), expected);
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0].lockPath, doc + L".lock");

  // A name beyond the basic plane takes a surrogate pair; an empty name an empty file.
  EXPECT_EQ(CLockInfo::LockBytes(L"\U0001F58C"), std::string("\x3D\xD8\x8C\xDD", 4));
  EXPECT_EQ(CLockInfo::LockBytes(L""), "");
}

TEST_F(LockInfoTest, UntitledDocumentsAndLockingOffLeaveNoTrace) {
  lock_.Lock(settings_, L"Untitled");
  EXPECT_FALSE(Exists(L"Untitled.lock"));
  EXPECT_FALSE(Exists(CLockInfo::ListPath(settings_)));
  lock_.FileLock = false;
  const std::wstring doc = Doc("a.tvp");
  lock_.Lock(settings_, doc);
  lock_.Unlock(settings_, doc);
  EXPECT_FALSE(Exists(doc + L".lock"));
  EXPECT_FALSE(Exists(CLockInfo::ListPath(settings_)));
}

TEST_F(LockInfoTest, ADocumentOpenInTwoWindowsKeepsItsLockUntilTheLastCloses) {
  const std::wstring doc = Doc("twice.tvp");
  lock_.Lock(settings_, doc);
  lock_.Lock(settings_, doc);
  EXPECT_EQ(List().size(), 1u);
  lock_.Unlock(settings_, doc);
  EXPECT_TRUE(Exists(doc + L".lock"));
  EXPECT_EQ(List().size(), 1u);
  lock_.Unlock(settings_, doc);
  EXPECT_FALSE(Exists(doc + L".lock"));
  EXPECT_TRUE(List().empty());
  // The list stays a well-formed, empty one.
  EXPECT_TRUE(Exists(CLockInfo::ListPath(settings_)));
}

TEST_F(LockInfoTest, OnlyOurOwnUnchangedLockFilesAreDeleted) {
  struct Case {
    const char* what;
    // Turns the freshly written lock into what another user or program left there.
    void (*change)(const std::wstring& lock);
    bool deleted;
  };
  const Case cases[] = {
      {"untouched", [](const std::wstring&) {}, true},
      {"taken over by another user",
       [](const std::wstring& l) { Write(l, CLockInfo::LockBytes(L"Someone")); }, false},
      {"replaced by a folder",
       [](const std::wstring& l) {
         fs::remove(Narrow(l));
         fs::create_directory(Narrow(l));
       },
       false},
      {"replaced by a link to the same bytes",
       [](const std::wstring& l) {
         const fs::path target = Narrow(l).string() + ".real";
         fs::rename(Narrow(l), target);
         fs::create_symlink(target, Narrow(l));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring doc = Doc(c.what);
    lock_.Lock(settings_, doc);
    c.change(doc + L".lock");
    lock_.Unlock(settings_, doc);
    EXPECT_EQ(!Exists(doc + L".lock"), c.deleted);
    // Either way the entry is gone: the file is not ours to remember.
    EXPECT_TRUE(List().empty());
  }
}

TEST_F(LockInfoTest, UnlockAllRemovesOldLocksEvenUnderAnotherUserNameAndTheList) {
  const std::wstring a = Doc("a.tvp");
  const std::wstring b = Doc("b.tvp");
  lock_.Lock(settings_, a);
  // The user renames themselves in the settings; the lock written before still goes.
  lock_.FileLockUser = L"Renamed";
  lock_.Lock(settings_, b);
  // An entry that names no lock file is never deleted as a file.
  const std::wstring other = Doc("notes.txt");
  Write(other, "keep");
  std::vector<CLockInfo::Entry> list = List();
  list.push_back({other, L"Renamed"});
  ASSERT_TRUE(lock_.WriteList(settings_, list));

  CLockInfo nextRun;  // locking off: the clean-up does not depend on it
  nextRun.UnlockAll(settings_);
  EXPECT_FALSE(Exists(a + L".lock"));
  EXPECT_FALSE(Exists(b + L".lock"));
  EXPECT_TRUE(Exists(other));
  EXPECT_FALSE(Exists(CLockInfo::ListPath(settings_)));
}

TEST_F(LockInfoTest, TheListIsUtf8XmlAndADamagedOneReadsEmpty) {
  const std::wstring doc = Doc("\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8.tvp");  // ページ
  lock_.Lock(settings_, Wide(Narrow(doc)));
  const std::string xml = Bytes(CLockInfo::ListPath(settings_));
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u) << xml;
  EXPECT_NE(xml.find("<Files>"), std::string::npos);
  EXPECT_NE(xml.find("\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8.tvp.lock"), std::string::npos);
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0].user, L"UserName");

  Write(CLockInfo::ListPath(settings_), "<Files><File name=\"/x.lock\"");
  EXPECT_TRUE(List().empty());
  const std::wstring next = Doc("next.tvp");
  lock_.Lock(settings_, next);
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0].lockPath, next + L".lock");
}

}  // namespace

// --- The name read back for the warning ---------------------------------------------------------

TEST(LockOwner, TheNameIsReadAsWholeCharactersUpToItsBound) {
  struct Case {
    std::u16string units;
    std::string tail;  // raw bytes after the units
    std::wstring name;
  };
  const Case cases[] = {
      {u"\u6c34\u91ce taro", "", L"\u6c34\u91ce taro"},
      {u"ab", "C", L"ab"},                                  // a torn last unit is dropped
      {u"\U0001F600!", "", L"\U0001F600!"},                 // a pair is one character
      {std::u16string(1, u'\xD83D') + u"x", "", L"\xFFFDx"},  // a lone half is replaced
      {std::u16string(3000, u'n'), "", std::wstring(CLockInfo::kOwnerUnits, L'n')},
      {u"", "", L""},
  };
  for (const Case& c : cases) {
    std::string bytes;
    for (char16_t u : c.units) {
      bytes.push_back(static_cast<char>(u & 0xFF));
      bytes.push_back(static_cast<char>(u >> 8));
    }
    bytes += c.tail;
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/doc.tvp.lock";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(CLockInfo::ReadOwner(QString::fromStdString(path).toStdWString()), c.name) << c.units.size();
  }
  EXPECT_EQ(CLockInfo::ReadOwner(L"/nonexistent/x.lock"), L"");
}
