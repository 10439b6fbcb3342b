#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <set>

#include "foundation/FileEnum.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileRead.h"
#include "foundation/FileSeek.h"
#include "foundation/SafeReplace.h"
#include "foundation/TextConvert.h"
#include "tests/foundation/FileSizeCap.h"
#include "tests/foundation/TempFolder.h"

namespace {

void Touch(const std::filesystem::path& p, const std::string& content = "x") {
  std::ofstream(p, std::ios::binary) << content;
}

TEST(FileRead, ReadsWholeFilesAndKeepsTheOldBufferOnFailure) {
  tvtest::TempFolder dir;
  Touch(dir.P("a.txt"), "hello");
  Touch(dir.P("empty.txt"), "");
  reru::CFileRead r;
  ASSERT_TRUE(r.Read(dir.W("a.txt")));
  ASSERT_EQ(r.m_size, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.m_buffer), 5), "hello");

  for (const char* bad : {"empty.txt", "missing.txt", ""}) {
    EXPECT_FALSE(r.Read(dir.W(bad))) << bad;
    ASSERT_EQ(r.m_size, 5) << bad;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.m_buffer), 5), "hello");
  }
  EXPECT_FALSE(r.Read(dir.W()));  // a folder is no file
  EXPECT_EQ(r.m_size, 5);
}

TEST(FileRead, ShortReadIsAFailure) {
  // Kernel attribute files announce a size of one page but deliver a few bytes: a short read.
  const std::filesystem::path f = "/sys/kernel/mm/transparent_hugepage/enabled";
  std::error_code ec;
  if (!std::filesystem::exists(f, ec) || std::filesystem::file_size(f, ec) != 4096) {
    GTEST_SKIP() << "no file that reads shorter than its size here";
  }
  reru::CFileRead r;
  EXPECT_FALSE(r.Read(reru::Utf8ToWide(f.string())));
  EXPECT_EQ(r.m_buffer, nullptr);
  EXPECT_EQ(r.m_size, 0);
}

TEST(FileHelpers, ExistenceSizeCopyAndFolders) {
  tvtest::TempFolder dir;
  Touch(dir.P("f.bin"), "12345");
  EXPECT_TRUE(reru::FileExists(dir.W("f.bin")));
  EXPECT_TRUE(reru::FileExists(dir.W()));  // folders exist too
  EXPECT_TRUE(reru::FileExists(dir.W("*.bin")));
  EXPECT_FALSE(reru::FileExists(dir.W("*.png")));
  EXPECT_FALSE(reru::FileExists(dir.W("nothing")));
  EXPECT_TRUE(reru::FolderExists(dir.W()));
  EXPECT_FALSE(reru::FolderExists(dir.W("f.bin")));
  EXPECT_EQ(reru::FileSize(dir.W("f.bin")), 5u);
  EXPECT_EQ(reru::FileSize(dir.W("nothing")), 0u);

  Touch(dir.P("g.bin"), "old content");
  EXPECT_TRUE(reru::CopyFileTo(dir.W("f.bin"), dir.W("g.bin")));
  EXPECT_EQ(reru::FileSize(dir.W("g.bin")), 5u);
  EXPECT_FALSE(reru::CopyFileTo(dir.W("nothing"), dir.W("g.bin")));
  EXPECT_EQ(reru::FileSize(dir.W("g.bin")), 5u);

  reru::MakeFolder(dir.W("sub"));
  EXPECT_TRUE(reru::FolderExists(dir.W("sub")));
  reru::RemoveFolder(dir.W("sub"));
  EXPECT_FALSE(reru::FileExists(dir.W("sub")));
  reru::RemoveFile(dir.W("g.bin"));
  EXPECT_FALSE(reru::FileExists(dir.W("g.bin")));

  const std::wstring temp = reru::GetTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'/');
  EXPECT_TRUE(reru::FolderExists(temp));

  std::FILE* f = reru::OpenCFile(dir.W("f.bin"), L"rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(reru::OpenCFile(dir.W("nothing"), L"rb"), nullptr);
}

TEST(FileHelpers, APathWithANulNamesNoFile) {
  // The system ends a name at a NUL: "f.bin<NUL>x" would act on f.bin, and "<NUL>" on nothing
  // or on the folder itself.
  tvtest::TempFolder dir;
  Touch(dir.P("f.bin"), "12345");
  const std::wstring cut = dir.W("f.bin") + L'\0' + L"x";
  const std::wstring folderCut = dir.W() + L'\0';
  EXPECT_FALSE(reru::FileExists(cut));
  EXPECT_FALSE(reru::FileExists(folderCut));
  EXPECT_FALSE(reru::FileExists(dir.W("*.bin") + L'\0'));
  EXPECT_FALSE(reru::FolderExists(folderCut));
  EXPECT_EQ(reru::FileSize(cut), 0u);
  EXPECT_EQ(reru::OpenCFile(cut, L"rb"), nullptr);
  EXPECT_EQ(reru::OpenCFile(dir.W("f.bin"), std::wstring(L"rb\0w", 4)), nullptr);

  EXPECT_FALSE(reru::CopyFileTo(cut, dir.W("copy.bin")));
  EXPECT_FALSE(reru::CopyFileTo(dir.W("f.bin"), dir.W("g.bin") + L'\0' + L"x"));
  EXPECT_FALSE(reru::WriteFileSafely(dir.W("g.bin") + L'\0', "abc", 3));
  reru::CFileSeek seek;
  EXPECT_FALSE(seek.OpenWrite(cut));
  EXPECT_FALSE(seek.OpenRead(cut));
  reru::RemoveFile(cut);
  reru::MakeFolder(dir.W("sub") + L'\0' + L"x");
  reru::RemoveFolder(folderCut);

  // f.bin is untouched and nothing else was made.
  EXPECT_EQ(reru::FileSize(dir.W("f.bin")), 5u);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.P())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(reru::FileExists(dir.W("*.bin")));  // patterns still match where they are asked for
}

// A write that the file system refuses only when the buffered bytes go out (a full disk, a quota)
// is a failed save: the old file stays as it was and no temporary file is left beside it.
TEST(SafeReplace, AWriteRefusedAtTheFlushFailsAndKeepsTheOldFile) {
  const std::string old = "the old content";
  const std::string fresh(100, 'n');  // well within the stream's buffer: nothing leaves before the end
  struct Case {
    const char* how;
    bool (*save)(const std::wstring& path, const std::string& bytes);
  };
  const Case cases[] = {
      {"temporary beside the target",
       [](const std::wstring& path, const std::string& bytes) {
         const std::string target = reru::WideToUtf8(path);
         reru::TTempBeside temp = reru::CreateTempBeside(target);
         if (temp.stream == nullptr) return true;  // reported below: nothing may pass as saved
         const bool buffered = std::fwrite(bytes.data(), 1, bytes.size(), temp.stream) == bytes.size();
         return reru::FinishTempBeside(temp, target, true) && buffered;
       }},
      {"file stream",
       [](const std::wstring& path, const std::string& bytes) {
         reru::CFileSeek file;
         if (!file.OpenWrite(path)) return true;
         const bool written = file.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
         return file.Close() && written;
       }},
      {"whole file", [](const std::wstring& path, const std::string& bytes) {
         return reru::WriteFileSafely(path, bytes.data(), bytes.size());
       }},
  };
  for (const Case& c : cases) {
    tvtest::TempFolder dir;
    Touch(dir.P("page.bin"), old);
    bool saved = true;
    {
      // Fewer bytes than the new content: the write fails part way.
      tvtest::TFileSizeCap cap(10);
      saved = c.save(dir.W("page.bin"), fresh);
    }
    EXPECT_FALSE(saved) << c.how;
    std::ifstream in(dir.P("page.bin"), std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, old) << c.how;
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.P())) {
      EXPECT_EQ(e.path().filename(), "page.bin") << c.how << ": left behind";
      ++entries;
    }
    EXPECT_EQ(entries, 1) << c.how;
    // Without the cap the same save goes through.
    EXPECT_TRUE(c.save(dir.W("page.bin"), fresh)) << c.how;
    EXPECT_EQ(reru::FileSize(dir.W("page.bin")), fresh.size()) << c.how;
  }
}

TEST(FileEnum, ExtensionFilterIsCaseInsensitiveOnTheFileSide) {
  tvtest::TempFolder dir;
  for (const char* name : {"a.PNG", "b.jpg", "a.png.bak", "noext", "c.Jpg"}) Touch(dir.P(name));
  reru::CFileEnum e;
  e.AddExtension(L".png");
  e.AddExtension(L".jpg");
  e.Search(dir.W(), false);
  std::set<std::wstring> found(e.m_files.begin(), e.m_files.end());
  EXPECT_EQ(found, (std::set<std::wstring>{dir.W("a.PNG"), dir.W("b.jpg"), dir.W("c.Jpg")}));

  reru::CFileEnum all;
  all.Search(dir.W(), false);
  EXPECT_EQ(all.Count(), 5);
  EXPECT_EQ(all.GetFile(-1), L"");
  EXPECT_EQ(all.GetFile(all.Count()), L"");
}

TEST(FileEnum, RecursiveSearchAccumulatesAndKeepsSubfolderFilesTogether) {
  tvtest::TempFolder dir;
  std::filesystem::create_directories(dir.P("sub/deeper"));
  for (const char* name : {"1.png", "2.png", "3.png", "4.png"}) Touch(dir.P(name));
  Touch(dir.P("sub/s1.png"));
  Touch(dir.P("sub/s2.png"));
  Touch(dir.P("sub/deeper/d.png"));
  Touch(dir.P("sub/skip.txt"));
  // A link back up must not make the search endless.
  std::filesystem::create_directory_symlink(dir.P(), dir.P("sub/loop"));

  reru::CFileEnum e;
  e.AddExtension(L".png");
  e.Search(dir.W(), true);
  ASSERT_EQ(e.Count(), 7);
  // The subfolder's files (its own subfolder included) form one block.
  std::vector<int> inSub;
  for (int i = 0; i < e.Count(); ++i) {
    if (e.GetFile(i).find(L"/sub/") != std::wstring::npos) inSub.push_back(i);
  }
  ASSERT_EQ(inSub.size(), 3u);
  EXPECT_EQ(inSub.back() - inSub.front(), 2);

  e.Search(dir.W("sub/"), false);  // no Clear: appended
  EXPECT_EQ(e.Count(), 9);
  e.Clear();
  EXPECT_EQ(e.Count(), 0);
  e.Search(dir.W("sub/"), false);
  EXPECT_EQ(e.Count(), 2);  // the extension filter survived Clear

  reru::CFolderEnum folders;
  folders.Search(dir.W("sub/"));
  std::set<std::wstring> found(folders.m_folders.begin(), folders.m_folders.end());
  EXPECT_EQ(found, (std::set<std::wstring>{dir.W("sub/deeper"), dir.W("sub/loop")}));
  EXPECT_EQ(folders.GetFolder(2), L"");
}

}  // namespace
