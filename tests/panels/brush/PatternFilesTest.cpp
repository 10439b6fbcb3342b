/*
 * Tests the file side of a folder of pattern pictures: naming rules, thumbnail and loop images,
 * listing, loading an entry through its caches, and moving files. The plain tests check pure name
 * functions, while the fixture tests work on real files in a scratch folder with "thumb" and
 * "loop" subfolders. The loading tests follow one path: a source picture yields a PNG in each
 * subfolder, a later load takes those instead of the source, and caches that do not fit are
 * rebuilt from it. Helpers in pt write samples and read results back, so the files on disk are
 * checked as well as the images in memory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TextConvert.h"
#include "panels/brush/PatternFiles.h"
#include "tests/foundation/ResourceUse.h"
#include "tests/panels/brush/PatternFilesTest.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch folder, laid out like a pattern folder, so that no test sees
// files left by another.
class PatternFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    // The process id keeps test programs running side by side apart, and the serial does the same
    // for tests within one process. A process id can come round again, so leftovers under the same
    // name are cleared before the folders are made.
    dir_ = fs::temp_directory_path() /
           ("tovrin-patternfiles-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "thumb");
    fs::create_directories(dir_ / "loop");
  }
  // GoogleTest also runs this after a failed ASSERT has ended the test body early, so the folder
  // goes away in that case too.
  void TearDown() override { fs::remove_all(dir_); }
  // The closing slash matters: file names are appended directly, and the entry's Path is expected
  // to be exactly this string plus the name.
  std::wstring Folder() const { return dir_.wstring() + L"/"; }
  fs::path dir_;
};

// The name is split at its last dot and rejoined with an underscore before ".png" is added, so
// a.png and a.jpg do not share a cache. The underscore stays when there is no extension: "stone"
// gives "stone_.png", which differs from the "stone_png.png" of stone.png. Letter case is kept, as
// in "a.b_PNG.png".
TEST(PatternNames, CacheNamesKeepTheExtensionApartFromTheName) {
  const struct {
    const wchar_t* name;
    const wchar_t* cache;
  } rows[] = {
      {L"a.png", L"a_png.png"},    {L"a.jpg", L"a_jpg.png"},         {L"stone", L"stone_.png"},
      {L"stone.jpg", L"stone_jpg.png"}, {L"a.b.PNG", L"a.b_PNG.png"}, {L".png", L"_png.png"},
      {L"x.", L"x_.png"},
  };
  for (const auto& r : rows) EXPECT_EQ(reru::PatternCacheName(r.name), r.cache);
}

TEST(PatternNames, FolderNamesAndFileKindsFollowOneRule) {
  for (const wchar_t* bad : {L"", L".", L"..", L"a/b", L"a\\b", L"a?", L"a*", L"a:b", L"<a>", L"a|b"}) {
    EXPECT_FALSE(reru::IsValidPatternFolderName(bad)) << bad;
  }
  // Only the exact names "." and ".." are refused for their dots; "..." and a leading dot are
  // ordinary names, and so is text outside ASCII.
  for (const wchar_t* good : {L"--", L"A", L"Folder", L"...", L".hidden", L"木目"}) {
    EXPECT_TRUE(reru::IsValidPatternFolderName(good)) << good;
  }
  EXPECT_EQ(reru::PatternExtensions(),
            (std::vector<std::wstring>{L".bmp", L".jpg", L".jpeg", L".png", L".psd", L".tif", L".tiff"}));
  // The listed extensions are lower case, but matching ignores case. Only the end of the last path
  // component counts, so "/x.png/a" and "a.png.txt" are refused below, as is "png" without its
  // dot.
  for (const wchar_t* listed : {L"a.png", L"/x/a.PNG", L"b.Tiff", L"c.jpeg", L"d.psd", L"e.bmp"}) {
    EXPECT_TRUE(reru::IsPatternFile(listed)) << listed;
  }
  for (const wchar_t* other : {L"a.tga", L"a.gif", L"png", L"a.png.txt", L"/x.png/a"}) {
    EXPECT_FALSE(reru::IsPatternFile(other)) << other;
  }
}

TEST_F(PatternFiles, TheThumbnailFitsThePictureAndFramesIt) {
  reru::CImage32 source;
  pt::Gradient(source, 200, 100);
  reru::CImage32 thumb;
  const fs::path path = dir_ / "thumb" / "t.png";
  ASSERT_TRUE(reru::MakePatternThumbnail(source, thumb, path.wstring()));
  ASSERT_EQ(thumb.Width(), 50);
  ASSERT_EQ(thumb.Height(), 50);
  // Content 50 x 25 at (0, 12); transparent above and below.
  for (int x : {0, 25, 49}) {
    EXPECT_EQ(thumb.GetPixel(x, 11), 0u) << x;
    EXPECT_EQ(thumb.GetPixel(x, 37), 0u) << x;
    EXPECT_EQ(thumb.GetPixel(x, 12) >> 24, 0xFFu) << x;
    EXPECT_EQ(thumb.GetPixel(x, 36) >> 24, 0xFFu) << x;
  }
  // Inside: the averaged picture (4 x 4 source pixels a thumbnail pixel).
  const std::uint32_t inside = thumb.GetPixel(25, 24);
  EXPECT_EQ(inside >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 101, 2);
  EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 49, 2);
  // The frame darkens the picture's edge by half.
  const std::uint32_t corner = thumb.GetPixel(49, 24);
  const std::uint32_t inner = thumb.GetPixel(48, 24);
  EXPECT_NEAR(static_cast<int>((corner >> 16) & 0xFF), static_cast<int>((inner >> 16) & 0xFF) / 2, 4);

  const pt::Png png = pt::ReadPng(path);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 50u);
  EXPECT_EQ(png.height, 50u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
  // The sBIT chunk is optional in a PNG, so its presence is asserted before its values are
  // compared.
  ASSERT_TRUE(png.hasSbit);
  EXPECT_EQ(png.sbit.red, 8);
  EXPECT_EQ(png.sbit.green, 8);
  EXPECT_EQ(png.sbit.blue, 8);
  EXPECT_EQ(png.sbit.alpha, 8);
  // The file must equal the image in memory in every pixel, transparent bands included. ASSERT
  // stops at the first difference instead of reporting up to 2500 of them.
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) ASSERT_EQ(png.Pixel(x, y), thumb.GetPixel(x, y)) << x << ", " << y;
  }
}

TEST_F(PatternFiles, ThumbnailsOfOtherShapes) {
  // The longer side is scaled to 50 and the other follows, centred with the remainder rounded
  // down: 100 x 200 becomes 25 x 50 at left (50 - 25) / 2 = 12. For 1000 x 3 the height would be
  // 0.15, so it is held at 1 and placed at top 24.
  const struct {
    int width, height;
    int left, top, w, h;
  } rows[] = {
      {100, 200, 12, 0, 25, 50},  // tall
      {10, 10, 0, 0, 50, 50},     // small ones grow
      {1000, 3, 0, 24, 50, 1},    // a line stays a pixel high
      {1, 1, 0, 0, 50, 50},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.width << " x " << r.height);
    reru::CImage32 source;
    pt::Gradient(source, r.width, r.height);
    reru::CImage32 thumb;
    ASSERT_TRUE(reru::MakePatternThumbnail(source, thumb, (dir_ / "thumb" / "s.png").wstring()));
    // Opposite corners of the content must be opaque, and the pixels just outside it fully clear,
    // which pins both position and size. Where the content touches the edge there is no outside
    // pixel to look at, hence the conditions.
    EXPECT_EQ(thumb.GetPixel(r.left, r.top) >> 24, 0xFFu);
    EXPECT_EQ(thumb.GetPixel(r.left + r.w - 1, r.top + r.h - 1) >> 24, 0xFFu);
    if (r.left > 0) {
      EXPECT_EQ(thumb.GetPixel(r.left - 1, r.top), 0u);
    }
    if (r.top > 0) {
      EXPECT_EQ(thumb.GetPixel(r.left, r.top - 1), 0u);
    }
  }
  // Enlarged by the nearest pixel: a 10 x 10 picture in blocks of 5.
  reru::CImage32 source;
  pt::Gradient(source, 10, 10);
  reru::CImage32 thumb;
  reru::MakePatternThumbnail(source, thumb, (dir_ / "thumb" / "s.png").wstring());
  // Column 22 falls in block 22 / 5 = 4 and column 26 in block 5. Both points lie away from the
  // darkened frame, so the source colours must come through unchanged.
  EXPECT_EQ(thumb.GetPixel(22, 22), source.GetPixel(4, 4));
  EXPECT_EQ(thumb.GetPixel(26, 22), source.GetPixel(5, 4));
}

TEST_F(PatternFiles, TheLoopRepeatsThePictureFromTheCorner) {
  reru::CImage32 source;
  pt::Gradient(source, 200, 100);
  reru::CImage32 loop;
  const fs::path path = dir_ / "loop" / "l.png";
  ASSERT_TRUE(reru::MakePatternLoop(source, loop, path.wstring()));
  ASSERT_EQ(loop.Width(), 256);
  ASSERT_EQ(loop.Height(), 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) ASSERT_EQ(loop.GetPixel(x, y), source.GetPixel(x % 200, y % 100)) << x << ", " << y;
  }
  // Worked by hand as a check on the formula above: 255 - 200 = 55 and 127 - 100 = 27.
  EXPECT_EQ(loop.GetPixel(255, 127), source.GetPixel(55, 27));
  const pt::Png png = pt::ReadPng(path);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 256u);
  EXPECT_EQ(png.height, 128u);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(png.sbit.alpha, 8);
  EXPECT_EQ(png.Pixel(230, 110), loop.GetPixel(230, 110));
}

TEST_F(PatternFiles, FilesAndFoldersAreListedByNameInCodePointOrder) {
  for (const char* name : {"b.png", "a.png", "a.jpg", "C.PNG", "z.tga", "t.tif", "n.txt", "stone"}) {
    pt::WriteBytes(dir_ / name, "x");
  }
  // A folder with a picture's extension must appear among the folders and not among the files.
  fs::create_directories(dir_ / "sub.png");
  // Upper case sorts before lower case by code point, so "C.PNG" comes ahead of "a.jpg".
  EXPECT_EQ(reru::ListPatternFiles(Folder()),
            (std::vector<std::wstring>{L"C.PNG", L"a.jpg", L"a.png", L"b.png", L"t.tif"}));
  EXPECT_EQ(reru::ListPatternFolders(Folder()), (std::vector<std::wstring>{L"loop", L"sub.png", L"thumb"}));
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(reru::ListPatternFiles(Folder() + L"missing/").empty());
}

TEST_F(PatternFiles, AnEntryReadsItsCachesOrMakesThemFromTheSource) {
  ASSERT_TRUE(pt::WritePicture(dir_ / "a.png", 200, 100));
  reru::CTextureInfo entry;
  reru::LoadPatternEntry(Folder(), L"a.png", entry);
  EXPECT_EQ(entry.Name, L"a.png");
  EXPECT_EQ(entry.Path, Folder() + L"a.png");
  EXPECT_EQ(entry.Thumbnail.Width(), 50);
  EXPECT_EQ(entry.LoopImage.Width(), 256);
  EXPECT_EQ(entry.SmallThumbnail.Width(), 25);
  EXPECT_EQ(entry.SmallLoop.Width(), 25);
  const fs::path thumb = dir_ / "thumb" / "a_png.png";
  const fs::path loop = dir_ / "loop" / "a_png.png";
  ASSERT_TRUE(fs::exists(thumb));
  ASSERT_TRUE(fs::exists(loop));

  // A cache that is there is used as it is, without the source.
  const std::string thumbBytes = pt::ReadBytes(thumb);
  fs::remove(dir_ / "a.png");
  // With text in place of the source, a rebuild could not produce the same pixels, so matching
  // ones must have come from the cache. The unchanged bytes show that loading did not replace the
  // file either.
  pt::WriteBytes(dir_ / "a.png", "no longer a picture");
  reru::CTextureInfo again;
  reru::LoadPatternEntry(Folder(), L"a.png", again);
  EXPECT_EQ(again.Thumbnail.GetPixel(25, 24), entry.Thumbnail.GetPixel(25, 24));
  EXPECT_EQ(pt::ReadBytes(thumb), thumbBytes);
}

TEST_F(PatternFiles, DamagedCachesAreMadeAgainAndNeverShown) {
  ASSERT_TRUE(pt::WritePicture(dir_ / "a.png", 200, 100));
  const fs::path thumb = dir_ / "thumb" / "a_png.png";
  const fs::path loop = dir_ / "loop" / "a_png.png";
  // Each case spoils both caches in its own way. The "wrong size" files are sound pictures that
  // miss the expected 50 x 50 and 256 x 128 in one dimension only. In "cut short", 60 bytes of the
  // loop still hold the complete PNG signature and IHDR chunk (8 + 25 bytes), so the size looks
  // right and the damage shows only later in the file.
  const struct {
    const char* what;
    void (*spoil)(const fs::path& thumb, const fs::path& loop);
  } cases[] = {
      {"deleted", [](const fs::path& t, const fs::path& l) { fs::remove(t); fs::remove(l); }},
      {"garbage", [](const fs::path& t, const fs::path& l) { pt::WriteBytes(t, "\x89PNG\r\n\x1a\n junk"); pt::WriteBytes(l, ""); }},
      {"wrong size", [](const fs::path& t, const fs::path& l) { pt::WritePicture(t, 49, 50); pt::WritePicture(l, 300, 128); }},
      {"cut short", [](const fs::path& t, const fs::path& l) {
         const std::string b = pt::ReadBytes(t);
         pt::WriteBytes(t, b.substr(0, b.size() / 2));
         pt::WriteBytes(l, pt::ReadBytes(l).substr(0, 60));
       }},
  };
  reru::CTextureInfo reference;
  // This first load also creates the good caches that the cases then spoil.
  reru::LoadPatternEntry(Folder(), L"a.png", reference);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(thumb, loop);
    reru::CTextureInfo entry;
    reru::LoadPatternEntry(Folder(), L"a.png", entry);
    // Sizes are asserted first because the pixel reads below rely on a full image; a source that
    // cannot be read yields one only 1 pixel wide.
    ASSERT_EQ(entry.Thumbnail.Width(), 50);
    ASSERT_EQ(entry.LoopImage.Height(), 128);
    EXPECT_EQ(entry.Thumbnail.GetPixel(25, 24), reference.Thumbnail.GetPixel(25, 24));
    EXPECT_EQ(entry.LoopImage.GetPixel(230, 110), reference.LoopImage.GetPixel(230, 110));
    // The repaired files must be on disk too, which also hands the next case a good pair to start
    // from.
    EXPECT_EQ(pt::ReadPng(thumb).width, 50u);
    EXPECT_EQ(pt::ReadPng(loop).width, 256u);
  }
}

// A cache file is refused by the size its header claims: a blank 30000 x 30000 picture of under a
// megabyte would take gigabytes and a minute to decode. The entry is read within a fraction of a
// second and of the memory, with both caches made again from the source.
TEST_F(PatternFiles, ACacheClaimingAHugeSizeIsRefusedBeforeItIsDecoded) {
  ASSERT_TRUE(pt::WritePicture(dir_ / "a.png", 200, 100));
  const std::string huge = pt::BlankGreyPng(30000, 30000);
  // The file itself is small, so its length gives no hint of the cost; at 32 bits a pixel the
  // picture would fill 3.6 GB.
  ASSERT_LT(huge.size(), 1u << 20);
  ASSERT_EQ(pt::ReadPng(dir_ / "a.png").width, 200u);  // the writer of samples is read back
  pt::WriteBytes(dir_ / "thumb" / "a_png.png", huge);
  pt::WriteBytes(dir_ / "loop" / "a_png.png", huge);
  // Created after the samples are written, so that the limits apply to loading the entry and not
  // to preparing it.
  const tvtest::ResourceMeter meter;
  reru::CTextureInfo entry;
  reru::LoadPatternEntry(Folder(), L"a.png", entry);
  EXPECT_LT(meter.Seconds(), 2.0);
  EXPECT_LT(meter.PeakGrowth(), 256 * tvtest::kMiB);
  EXPECT_EQ(entry.Thumbnail.Width(), 50);
  EXPECT_EQ(entry.LoopImage.Width(), 256);
  EXPECT_EQ(pt::ReadPng(dir_ / "thumb" / "a_png.png").width, 50u);
  EXPECT_EQ(pt::ReadPng(dir_ / "loop" / "a_png.png").height, 128u);
}

TEST_F(PatternFiles, ADamagedSourceIsListedEmptyWithoutCaches) {
  // The length 24 is passed explicitly because the sample contains zero bytes, which would
  // otherwise end the string early.
  const std::string samples[] = {
      "", "not a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xff\xff\xff\0\0\0\x01", 24),
      std::string("BM") + std::string(60, '\xff'),
  };
  for (const std::string& bytes : samples) {
    // Each sample is tried under each extension, so contents that do not match the file's name are
    // covered as well.
    for (const char* name : {"bad.png", "bad.bmp", "bad.jpg", "bad.psd", "bad.tif"}) {
      SCOPED_TRACE(testing::Message() << name << ", " << bytes.size() << " bytes");
      pt::WriteBytes(dir_ / name, bytes);
      reru::CTextureInfo entry;
      reru::LoadPatternEntry(Folder(), reru::Utf8ToWide(name), entry);
      // An unreadable source still gives an entry, with images 1 pixel wide and a small loop of
      // the usual 25. No cache may be written for it, or a later load could take the placeholder
      // for the real picture.
      EXPECT_EQ(entry.Thumbnail.Width(), 1);
      EXPECT_EQ(entry.LoopImage.Width(), 1);
      EXPECT_EQ(entry.SmallLoop.Width(), 25);
      EXPECT_TRUE(fs::is_empty(dir_ / "thumb"));
      EXPECT_TRUE(fs::is_empty(dir_ / "loop"));
      fs::remove(dir_ / name);
    }
  }
}

TEST_F(PatternFiles, MovingNeverOverwrites) {
  pt::WriteBytes(dir_ / "a.png", "A");
  pt::WriteBytes(dir_ / "b.png", "B");
  EXPECT_FALSE(reru::MovePatternFile(Folder() + L"a.png", Folder() + L"b.png"));
  EXPECT_EQ(pt::ReadBytes(dir_ / "a.png"), "A");
  EXPECT_EQ(pt::ReadBytes(dir_ / "b.png"), "B");
  // A missing source and a missing target folder both fail by return value, and the file that was
  // to be moved stays intact.
  EXPECT_FALSE(reru::MovePatternFile(Folder() + L"gone.png", Folder() + L"c.png"));
  EXPECT_FALSE(reru::MovePatternFile(Folder() + L"a.png", Folder() + L"missing/a.png"));
  EXPECT_EQ(pt::ReadBytes(dir_ / "a.png"), "A");
  ASSERT_TRUE(reru::MovePatternFile(Folder() + L"a.png", Folder() + L"c.png"));
  EXPECT_FALSE(fs::exists(dir_ / "a.png"));
  EXPECT_EQ(pt::ReadBytes(dir_ / "c.png"), "A");
  // Names are taken literally: "?" is no pattern here.
  EXPECT_FALSE(reru::PathTaken(Folder() + L"?.png"));
  EXPECT_TRUE(reru::PathTaken(Folder() + L"c.png"));
}

TEST_F(PatternFiles, AMoveToAnotherFileSystemCopiesThenDeletes) {
  // /dev/shm is a file system of its own on most machines; where it is not, there is nothing to
  // cross.
  const fs::path other = fs::path("/dev/shm") / ("tovrin-patternmove-" + std::to_string(::getpid()));
  struct stat a {}, b {};
  // Differing device numbers show that the two folders are on separate file systems, where a plain
  // rename cannot work.
  if (::stat("/dev/shm", &b) != 0 || ::stat(dir_.c_str(), &a) != 0 || a.st_dev == b.st_dev) {
    GTEST_SKIP() << "no second file system";
  }
  fs::create_directories(other);
  pt::WriteBytes(dir_ / "a.png", std::string(100000, 'p'));
  const std::wstring target = other.wstring() + L"/a.png";
  // EXPECT rather than ASSERT lets a failure run on to the removal of the second folder, which
  // TearDown does not know about.
  EXPECT_TRUE(reru::MovePatternFile(Folder() + L"a.png", target));
  EXPECT_FALSE(fs::exists(dir_ / "a.png"));
  EXPECT_EQ(pt::ReadBytes(other / "a.png"), std::string(100000, 'p'));
  fs::remove_all(other);
}

}  // namespace
