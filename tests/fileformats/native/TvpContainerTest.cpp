/*
 * Joins an XML description and a chunk pack into one .tvp container and takes it apart again,
 * comparing the results with headers built by hand. The fixture writes a small pack and a matching
 * description into a temporary folder, and points XDG_RUNTIME_DIR at a folder inside it so that
 * files left by unpacking can be counted. A header has 20 bytes in little-endian order, with the
 * XML length X at byte 12 and the pack length P at byte 16. The last test does without the fixture
 * and checks how the private temporary folder is chosen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "fileformats/native/PrivateTemp.h"
#include "fileformats/native/TvpContainer.h"
#include "foundation/ChunkPack.h"
#include "foundation/FileHelpers.h"
#include "tests/fileformats/native/NativeTestSupport.h"

namespace {

using tvtest::Bytes;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The raster layer's bin names a chunk that the fixture's pack holds, while layer1img of the
// vector layer is in no pack here. The document still validates, since a vector layer needs no
// pixel chunk.
const std::string kXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Tovrin width=\"10\" height=\"10\">"
    "<Layers active=\"1\">"
    "<Layer type=\"32bpp\" binType=\"2\" bin=\"layer0img\" />"
    "<Layer type=\"vector\" binType=\"2\" bin=\"layer1img\" />"
    "</Layers></Tovrin>\n";

// A pack holding the named chunks, each a few bytes.
void WritePack(const std::filesystem::path& p, const std::vector<std::string>& names) {
  // ASSERT macros return from the function they stand in, which is why this helper returns void.
  reru::CPackerEncode pack;
  ASSERT_TRUE(pack.Open(reru::Utf8ToWide(p.string())));
  const Bytes data = {1, 2, 3, 4, 5};
  for (const std::string& name : names) ASSERT_TRUE(pack.AddChunk(data.data(), data.size(), name, 1));
  ASSERT_TRUE(pack.Close());
}

// Put together without EncodeTvpHeader, so a mistake there cannot hide in both sides of a
// comparison. Eight magic bytes, the last one zero, and three 32-bit words make 20 bytes.
Bytes Header(std::uint32_t reserved, std::uint32_t x, std::uint32_t p) {
  Bytes b = {'t', 'v', 'r', 'p', 'a', 'c', 'k', 0};
  tvtest::AppendLE32(b, reserved);
  tvtest::AppendLE32(b, x);
  tvtest::AppendLE32(b, p);
  return b;
}

// Builds a .tvp by hand: header fields as given, then the parts.
Bytes TvpFile(const std::string& xml, const Bytes& pack, std::uint32_t reserved = 0) {
  // The lengths are taken from the parts themselves, so they fit. Damaged cases change bytes
  // afterwards or call Header with lengths of their own.
  Bytes b = Header(reserved, static_cast<std::uint32_t>(xml.size()), static_cast<std::uint32_t>(pack.size()));
  tvtest::Append(b, Text(xml));
  tvtest::Append(b, pack);
  return b;
}

class Tvp : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePack(dir_.P("pack.tvrbin"), {"thumb", "layer0img"});
    tvtest::WriteAll(dir_.P("doc.tvr"), Text(kXml));
    // Read back so that tests can compare a container's tail with exactly what the packer wrote.
    pack_ = tvtest::ReadAll(dir_.P("pack.tvrbin"));
    // Temporary files go to a private folder of this test.
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", dir_.P("run").c_str(), 1), 0);
    std::filesystem::create_directory(dir_.P("run"));
    ::chmod(dir_.P("run").c_str(), 0700);
  }
  // The environment belongs to the process and outlives the fixture, so later tests would
  // otherwise be sent to this test's folder.
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

  std::wstring W(const std::string& name) const { return dir_.W(name); }
  // Counts direct entries, subfolders included, without descending. The iterator's constructor
  // throws if the folder does not exist.
  std::size_t FilesIn(const std::filesystem::path& folder) const {
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
  }

  tvtest::TempFolder dir_;
  Bytes pack_;
};

TEST_F(Tvp, HeaderStartsWithTheMagicAndZeros) {
  reru::TTvpHeader h;
  // Filled with junk first, so a field that InitTvpHeader left unset would show as 0x77 bytes
  // instead of passing as a lucky zero.
  std::memset(&h, 0x77, sizeof h);
  reru::InitTvpHeader(h);
  std::uint8_t bytes[reru::kTvpHeaderSize];
  reru::EncodeTvpHeader(h, bytes);
  EXPECT_EQ(Bytes(bytes, bytes + 20), Header(0, 0, 0));
}

TEST_F(Tvp, JoinWritesHeaderXmlAndPackByteForByte) {
  ASSERT_TRUE(reru::PackTvp(W("doc.tvr"), W("pack.tvrbin"), W("doc.tvp")));
  const Bytes file = tvtest::ReadAll(dir_.P("doc.tvp"));
  EXPECT_EQ(file, TvpFile(kXml, pack_));
  EXPECT_EQ(file.size(), 20 + kXml.size() + pack_.size());
  EXPECT_TRUE(reru::CheckTvpSize(W("doc.tvp")));
  EXPECT_TRUE(reru::ValidateTvp(W("doc.tvp")));

  // Chunks are found by starting the pack reader after the XML part.
  std::string text;
  std::uint64_t offset = 0, end = 0;
  ASSERT_TRUE(reru::ReadTvpXmlText(W("doc.tvp"), text, offset, end));
  EXPECT_EQ(text, kXml);
  // Both positions count from the start of the container, not of the text: the pack begins at 20 +
  // X and ends at the file size.
  EXPECT_EQ(offset, 20 + kXml.size());
  EXPECT_EQ(end, file.size());
  reru::TPackerHeader h;
  std::uint8_t* data = nullptr;
  ASSERT_TRUE(reru::ReadPackedChunk(W("doc.tvp"), offset, "layer0img", h, data));
  // The chunk comes back in a buffer that the caller must release with free; rawSize gives its
  // length, 5 here.
  EXPECT_EQ(Bytes(data, data + h.rawSize), (Bytes{1, 2, 3, 4, 5}));
  std::free(data);
  EXPECT_EQ(FilesIn(dir_.P()), 4u);  // doc.tvr, pack.tvrbin, doc.tvp and run: no temporary file
}

// Three checks of differing strictness see the same files. The size check compares lengths and
// lets a wrong magic or reserved word pass. Validation also wants those right and the XML
// parsable. Unpacking needs a good header and a complete XML part, but accepts a pack of the wrong
// length.
TEST_F(Tvp, SizeCheckValidationAndUnpackingOfDamagedHeaders) {
  struct Case {
    const char* what;
    Bytes file;
    bool sizeOk, valid, unpacks;
  };
  Bytes appended = TvpFile(kXml, pack_);
  appended.push_back(0);
  Bytes badMagic = TvpFile(kXml, pack_);
  badMagic[6] = 'x';
  // 20 + X + P wraps to the file's size in 32-bit arithmetic: 20 + 0xFFFFFFFF + 0x1C = 2^32 + 47.
  Bytes wrapped = Header(0, 0xFFFFFFFFu, 0x1C);
  tvtest::Append(wrapped, Bytes(27, ' '));
  // X claims 1000 bytes but 9 follow the header, so unpacking must fail rather than return a short
  // text.
  Bytes xmlPastEnd = Header(0, 1000, 0);
  tvtest::Append(xmlPastEnd, Text("<Tovrin/>"));
  // Dropping two bytes from the appended copy leaves the good file without its last byte. That
  // byte belongs to the pack, so the XML part is still whole and unpacks.
  const Case cases[] = {
      {"well formed", TvpFile(kXml, pack_), true, true, true},
      {"one byte appended", appended, false, false, true},
      {"one byte missing", Bytes(appended.begin(), appended.end() - 2), false, false, true},
      {"reserved 1", TvpFile(kXml, pack_, 1), true, false, false},
      {"wrong magic", badMagic, true, false, false},
      {"sizes that wrap in 32 bits", wrapped, false, false, false},
      {"XML part past the end", xmlPastEnd, false, false, false},
      {"header cut short", Bytes(appended.begin(), appended.begin() + 19), false, false, false},
      {"empty file", Bytes{}, false, false, false},
      {"XML that does not parse", TvpFile("<Tovrin><Layers>", pack_), true, false, true},
  };
  for (const Case& c : cases) {
    tvtest::WriteAll(dir_.P("t.tvp"), c.file);
    EXPECT_EQ(reru::CheckTvpSize(W("t.tvp")), c.sizeOk) << c.what;
    EXPECT_EQ(reru::ValidateTvp(W("t.tvp")), c.valid) << c.what;
    std::string text;
    std::uint64_t offset = 0, end = 0;
    EXPECT_EQ(reru::ReadTvpXmlText(W("t.tvp"), text, offset, end), c.unpacks) << c.what;
    std::wstring xmlPath;
    EXPECT_EQ(reru::UnpackTvp(W("t.tvp"), xmlPath, offset, end), c.unpacks) << c.what;
    if (c.unpacks) {
      // The expected text is the X bytes after the header, copied unchanged even where they do not
      // parse.
      EXPECT_EQ(tvtest::ReadAll(reru::WideToUtf8(xmlPath)), Bytes(c.file.begin() + 20, c.file.begin() + 20 + reru::LoadLE32(&c.file[12])));
      reru::RemoveFile(xmlPath);
    } else {
      EXPECT_TRUE(xmlPath.empty()) << c.what;
    }
    // The well formed case has to come first: its unpacking creates this folder, and the iterator
    // would throw on a missing one.
    EXPECT_EQ(FilesIn(dir_.P("run") / "tovrin++"), 0u) << c.what;  // nothing left behind
  }
  EXPECT_FALSE(reru::CheckTvpSize(W("missing.tvp")));
  EXPECT_FALSE(reru::ValidateTvp(W("missing.tvp")));
}

// The pack holds thumb and layer0img, so other names in bin stand for missing chunks. The lookup
// covers layers under a Tovrin root: a Thumb with an unknown bin, or layers under another root, do
// not make a file invalid.
TEST_F(Tvp, ValidationLooksForThePixelChunkOfEveryRasterAndTextLayer) {
  struct Case {
    const char* what;
    std::string xml;
    bool valid;
  };
  auto layer = [](const std::string& type, const std::string& bin) {
    return "<Layer type=\"" + type + "\" bin=\"" + bin + "\" />";
  };
  auto doc = [](const std::string& layers) { return "<Tovrin><Layers>" + layers + "</Layers></Tovrin>"; };
  const Case cases[] = {
      {"32bpp present", doc(layer("32bpp", "layer0img")), true},
      {"32bpp missing", doc(layer("32bpp", "layer0img") + layer("32bpp", "layer1img")), false},
      {"8bpp missing", doc(layer("8bpp", "layer7img")), false},
      {"1bpp missing", doc(layer("1bpp", "layer7img")), false},
      {"text missing", doc(layer("text", "layer7img")), false},
      {"bin absent", doc("<Layer type=\"32bpp\" />"), false},
      {"vector needs none", doc(layer("vector", "layer7img")), true},
      {"folder needs none", doc(layer("folder", "layer7img")), true},
      {"no Layers", "<Tovrin><Thumb bin=\"nothing\" /></Tovrin>", true},
      {"another root", "<Other><Layers>" + layer("32bpp", "layer7img") + "</Layers></Other>", true},
  };
  for (const Case& c : cases) {
    tvtest::WriteAll(dir_.P("v.tvp"), TvpFile(c.xml, pack_));
    EXPECT_EQ(reru::ValidateTvp(W("v.tvp")), c.valid) << c.what;
  }
}

TEST_F(Tvp, FailedJoinKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const Bytes old = {'o', 'l', 'd'};
  tvtest::WriteAll(dir_.P("doc.tvp"), old);
  WritePack(dir_.P("nolayer.tvrbin"), {"thumb"});
  struct Case {
    const char* what;
    std::string xml, pack, target;
  };
  const Case cases[] = {
      {"XML missing", "missing.tvr", "pack.tvrbin", "doc.tvp"},
      {"pack missing", "doc.tvr", "missing.tvrbin", "doc.tvp"},
      {"pack lacks a layer's pixels", "doc.tvr", "nolayer.tvrbin", "doc.tvp"},
      {"folder missing", "doc.tvr", "pack.tvrbin", "no/such/doc.tvp"},
      {"a folder as source", "run", "pack.tvrbin", "doc.tvp"},
  };
  // Taken once the sources are in place: doc.tvr, pack.tvrbin, nolayer.tvrbin, doc.tvp and run
  // make 5. A temporary file left beside the target would raise the count.
  const std::size_t files = FilesIn(dir_.P());
  for (const Case& c : cases) {
    EXPECT_FALSE(reru::PackTvp(W(c.xml), W(c.pack), W(c.target))) << c.what;
    EXPECT_EQ(tvtest::ReadAll(dir_.P("doc.tvp")), old) << c.what;
    EXPECT_EQ(FilesIn(dir_.P()), files) << c.what;
  }
  // With good sources the same target is replaced, so the existing file was not what made the
  // joins above fail.
  ASSERT_TRUE(reru::PackTvp(W("doc.tvr"), W("pack.tvrbin"), W("doc.tvp")));
  EXPECT_EQ(tvtest::ReadAll(dir_.P("doc.tvp")), TvpFile(kXml, pack_));
}

TEST_F(Tvp, PartsTooLargeForTheHeaderAreRefusedNotWrapped) {
  {
    // The enclosing block closes the stream before PackTvp opens the file.
    std::ofstream big(dir_.P("big.tvrbin"), std::ios::binary);
    // One byte written at 2^32 + 5 makes the length 2^32 + 6. Cut to 32 bits that would be 6, a
    // believable but wrong P.
    big.seekp(static_cast<std::streamoff>((std::uint64_t(1) << 32) + 5));
    big.put('\0');
    if (!big) GTEST_SKIP() << "no room for a sparse file here";
  }
  EXPECT_FALSE(reru::PackTvp(W("doc.tvr"), W("big.tvrbin"), W("doc.tvp")));
  EXPECT_FALSE(std::filesystem::exists(dir_.P("doc.tvp")));
}

TEST_F(Tvp, UnpackedXmlGoesToAFreshFileInAPrivateFolder) {
  tvtest::WriteAll(dir_.P("doc.tvp"), TvpFile(kXml, pack_));
  std::wstring a, b;
  std::uint64_t offset = 0, end = 0;
  ASSERT_TRUE(reru::UnpackTvp(W("doc.tvp"), a, offset, end));
  ASSERT_TRUE(reru::UnpackTvp(W("doc.tvp"), b, offset, end));
  EXPECT_NE(a, b);
  const std::filesystem::path pa(reru::WideToUtf8(a));
  EXPECT_EQ(pa.parent_path(), dir_.P("run") / "tovrin++");
  EXPECT_EQ(pa.extension(), ".tvr");
  EXPECT_EQ(tvtest::ReadAll(pa), Text(kXml));
  struct stat st {};
  ASSERT_EQ(::stat(pa.parent_path().c_str(), &st), 0);
  // The mask removes the file type bits that st_mode also carries. The folder must be exactly
  // 0700, while the file below must merely give nothing to group and others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(pa.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(offset, 20 + kXml.size());
  EXPECT_EQ(end, 20 + kXml.size() + pack_.size());
  reru::RemoveFile(a);
  reru::RemoveFile(b);
}

TEST(PrivateTemp, SharedFolderNameHeldByALinkOrByOthersIsNotUsed) {
  tvtest::TempFolder dir;
  ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_EQ(::setenv("TMPDIR", dir.P().c_str(), 1), 0);
  const std::string shared = "tovrin++-" + std::to_string(::getuid());

  // A folder of ours that others may enter is closed first.
  std::filesystem::create_directory(dir.P(shared));
  ::chmod(dir.P(shared).c_str(), 0755);
  EXPECT_EQ(reru::PrivateTempFolder(), dir.W(shared + "/"));
  struct stat st {};
  ASSERT_EQ(::stat(dir.P(shared).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link in its place (someone else's trap) is passed by for a fresh folder.
  std::filesystem::remove(dir.P(shared));
  std::filesystem::create_directory(dir.P("elsewhere"));
  std::filesystem::create_directory_symlink(dir.P("elsewhere"), dir.P(shared));
  // The link leads to a real folder, so a check that followed it would accept the name; the link
  // itself has to be noticed.
  const std::wstring folder = reru::PrivateTempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder, dir.W(shared + "/"));
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test.
  EXPECT_EQ(folder.rfind(dir.W(shared + "-"), 0), 0u);
  std::wstring path;
  std::FILE* f = reru::CreatePrivateTempFile("x", ".tvr", path);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // The new file lies in the folder returned before, so the fallback must stay the same from one
  // call to the next.
  EXPECT_EQ(path.rfind(folder, 0), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.P("elsewhere")));
  ::unsetenv("TMPDIR");
}

}  // namespace
