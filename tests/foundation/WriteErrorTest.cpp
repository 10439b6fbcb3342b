// Why a file could not be written: each step of a replacing write that fails says the system's
// reason to the innermost scope, whichever way the bytes went (the counting stream, the whole-file
// helpers, or a library printing into the stream itself), and the old file stays whole.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/FileHelpers.h"
#include "foundation/FileSeek.h"
#include "foundation/SafeReplace.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteError.h"
#include "tests/foundation/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using reru::TWriteStep;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WriteError : public ::testing::Test {
 protected:
  void TearDown() override { reru::InstallWriteFault({}); }
  // Every write into `target` fails at `step` with `code`.
  static void FailAt(const std::string& target, TWriteStep step, int code) {
    reru::InstallWriteFault([target, step, code](const std::string& t, TWriteStep s) {
      return t == target && s == step ? code : 0;
    });
  }
  std::size_t FilesIn() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_.P()), fs::directory_iterator()));
  }
  tvtest::TempFolder dir_;
};

// The ways a file is written: the counting stream, the whole-file helper, and a library that
// prints into the stream it is handed (as the PNG, JPEG and XML writers do).
struct Writer {
  const char* name;
  std::function<bool(const std::wstring& path)> write;
};

std::vector<Writer> Writers() {
  const std::string bytes(100000, 'n');
  return {
      {"stream",
       [bytes](const std::wstring& path) {
         reru::CFileSeek file;
         if (!file.OpenWrite(path)) return false;
         file.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
         return file.Close();
       }},
      {"whole file", [bytes](const std::wstring& path) { return reru::WriteFileSafely(path, bytes.data(), bytes.size()); }},
      {"library",
       [bytes](const std::wstring& path) {
         reru::CFileSeek file;
         if (!file.OpenWrite(path)) return false;
         const bool printed = std::fwrite(bytes.data(), 1, bytes.size(), file.GetFilePointer()) == bytes.size() &&
                              std::fflush(file.GetFilePointer()) == 0;
         if (!printed) {
           file.Discard();
           return false;
         }
         return file.Close();
       }},
  };
}

TEST_F(WriteError, EachFailedStepSaysTheSystemsReasonAndLeavesTheOldFile) {
  struct Case {
    const char* name;
    TWriteStep step;
    int code;
    bool readOnlyFile;
  };
  const Case cases[] = {
      {"read-only file", TWriteStep::kTarget, EACCES, true},
      {"read-only disk at the target", TWriteStep::kTarget, EROFS, false},
      {"protected folder", TWriteStep::kCreate, EACCES, false},
      {"read-only disk", TWriteStep::kCreate, EROFS, false},
      {"full disk", TWriteStep::kWrite, ENOSPC, false},
      {"disk error", TWriteStep::kWrite, EIO, false},
      {"not allowed to replace", TWriteStep::kReplace, EPERM, false},
  };
  const std::string target = reru::WideToUtf8(dir_.W("doc.bin"));
  for (const Writer& w : Writers()) {
    for (const Case& c : cases) {
      std::ofstream(target, std::ios::binary) << "old";
      FailAt(target, c.step, c.code);
      reru::CWriteErrorScope scope;
      EXPECT_FALSE(w.write(dir_.W("doc.bin"))) << w.name << ", " << c.name;
      EXPECT_EQ(scope.Error().code, c.code) << w.name << ", " << c.name;
      EXPECT_EQ(scope.Error().readOnlyFile, c.readOnlyFile) << w.name << ", " << c.name;
      EXPECT_EQ(scope.Error().target, target) << w.name << ", " << c.name;
      EXPECT_EQ(ReadText(target), "old") << w.name << ", " << c.name;
      EXPECT_EQ(FilesIn(), 1u) << w.name << ", " << c.name << ": nothing left beside it";
    }
  }
}

TEST_F(WriteError, TheSystemsOwnRefusalsAreNotedToo) {
  // A folder that is not there.
  {
    reru::CWriteErrorScope scope;
    EXPECT_FALSE(reru::WriteFileSafely(dir_.W("gone/doc.bin"), "x", 1));
    EXPECT_EQ(scope.Error().code, ENOENT);
  }
  // A folder where the file must go.
  fs::create_directory(dir_.P("doc.bin"));
  {
    reru::CWriteErrorScope scope;
    EXPECT_FALSE(reru::WriteFileSafely(dir_.W("doc.bin"), "x", 1));
    EXPECT_EQ(scope.Error().code, EISDIR);
  }
  fs::remove(dir_.P("doc.bin"));
  // A file made read-only: refused rather than replaced behind its back, by the superuser too
  // (whom the system would let write it).
  std::ofstream(dir_.P("ro.bin")) << "old";
  fs::permissions(dir_.P("ro.bin"), fs::perms::owner_read | fs::perms::group_read);
  {
    reru::CWriteErrorScope scope;
    EXPECT_FALSE(reru::WriteFileSafely(dir_.W("ro.bin"), "new", 3));
    EXPECT_EQ(scope.Error().code, EACCES);
    EXPECT_TRUE(scope.Error().readOnlyFile);
    EXPECT_EQ(ReadText(dir_.P("ro.bin")), "old");
  }
  // Writable by its group alone: the owner's own permission decides, as the system's does.
  fs::permissions(dir_.P("ro.bin"), fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write);
  reru::CWriteErrorScope scope;
  const bool written = reru::WriteFileSafely(dir_.W("ro.bin"), "new", 3);
  if (::geteuid() == 0) {
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadText(dir_.P("ro.bin")), "new");
  } else {
    EXPECT_FALSE(written);
    EXPECT_EQ(scope.Error().code, EACCES);
    EXPECT_EQ(ReadText(dir_.P("ro.bin")), "old");
  }
}

TEST_F(WriteError, TheFirstFailureOfAScopeIsKeptAndScopesDoNotLeak) {
  const std::string a = reru::WideToUtf8(dir_.W("a.bin"));
  const std::string b = reru::WideToUtf8(dir_.W("b.bin"));
  reru::InstallWriteFault([a, b](const std::string& t, TWriteStep s) {
    if (t == a && s == TWriteStep::kWrite) return ENOSPC;
    if (t == b && s == TWriteStep::kCreate) return EACCES;
    return 0;
  });
  // Without a scope a failure goes nowhere, and a later scope starts clean.
  EXPECT_FALSE(reru::WriteFileSafely(dir_.W("a.bin"), "x", 1));
  reru::CWriteErrorScope outer;
  EXPECT_FALSE(outer.Error().Known());
  {
    // An inner scope takes what fails inside it; the outer one never hears of it.
    reru::CWriteErrorScope inner;
    EXPECT_FALSE(reru::WriteFileSafely(dir_.W("b.bin"), "x", 1));
    EXPECT_EQ(inner.Error().code, EACCES);
  }
  EXPECT_FALSE(outer.Error().Known());
  EXPECT_FALSE(reru::WriteFileSafely(dir_.W("a.bin"), "x", 1));
  EXPECT_FALSE(reru::WriteFileSafely(dir_.W("b.bin"), "x", 1));
  EXPECT_EQ(outer.Error().code, ENOSPC) << "the first failure is the cause";
  EXPECT_EQ(outer.Error().target, a);
}

TEST_F(WriteError, AWriteThatSucceedsNotesNothingAndKeepsItsBytes) {
  std::ofstream(dir_.P("doc.bin")) << "old";
  reru::CWriteErrorScope scope;
  for (const Writer& w : Writers()) {
    ASSERT_TRUE(w.write(dir_.W("doc.bin"))) << w.name;
    EXPECT_EQ(ReadText(dir_.P("doc.bin")), std::string(100000, 'n')) << w.name;
  }
  // Streams that step back to patch what they wrote, as the packs do.
  reru::CFileSeek file;
  ASSERT_TRUE(file.OpenWrite(dir_.W("doc.bin")));
  ASSERT_TRUE(file.Write("abcdef", 6));
  ASSERT_TRUE(file.Rewind() && file.Skip(2));
  ASSERT_TRUE(file.Write("XY", 2));
  ASSERT_TRUE(file.Rewind() && file.Skip(6));
  ASSERT_TRUE(file.Write("g", 1));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadText(dir_.P("doc.bin")), "abXYefg");
  EXPECT_FALSE(scope.Error().Known());
  EXPECT_EQ(FilesIn(), 1u);
}

}  // namespace
