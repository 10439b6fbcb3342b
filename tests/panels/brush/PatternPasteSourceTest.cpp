/*
 * Checks how a picture file becomes a paste source and how paste settings turn into fill
 * parameters. Small BMP and PSD files are built in memory, written to a temporary folder and
 * classed by PatternSourceDepth as 1, 8 or 32 bits. The tiling and settings tests call free
 * functions with worked numbers and need no files. The last two tests drive CPatternPasteSource
 * through Prepare, which keeps the picture, its tiled copy and its path from call to call, so the
 * order of their steps matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panels/brush/PatternPasteSource.h"
#include "tests/fileformats/pictures/PictureFiles.h"


namespace {

using reru::CImage1;
using reru::CImage32;
using reru::CImage8;
using reru::CPatternPasteSource;
using namespace pictest;

// A 16 x 2 1-bit BMP: the first stored row (the bottom one) 0xF0 0x0F, the top row all zero.
Bytes Bmp1(std::vector<uint32_t> palette) {
  BmpSpec s;
  s.width = 16;
  s.height = 2;
  s.bitCount = 1;
  s.palette = std::move(palette);
  s.rows = {Bytes{0xF0, 0x0F}, Bytes{0x00, 0x00}};
  return MakeBmp(s);
}

// A 3 x 1 8-bit BMP with indices 0, 1, 2.
Bytes Bmp8(std::vector<uint32_t> palette) {
  BmpSpec s;
  s.width = 3;
  s.height = 1;
  s.bitCount = 8;
  s.palette = std::move(palette);
  // The palette holds only the colours passed in, three in these tests, so the count has to be
  // stored: zero in this BMP field means a full table of 256.
  s.colorsUsed = static_cast<uint32_t>(s.palette.size());
  s.rows = {Bytes{0, 1, 2}};
  return MakeBmp(s);
}

// Rows run from the top down and each ends in a slash, so one string comparison covers both pixels
// and size: a 16 x 2 image gives 34 characters.
std::string Bits(const CImage1& image) {
  std::string s;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) s += image.GetPixel(x, y) ? '1' : '0';
    s += '/';
  }
  return s;
}

TEST(PatternSourceDepth, OneBitBmpsGiveTheDarkerColourAsInkWhateverThePaletteOrder) {
  TempFolder dir;
  // Index 0 is white here, so the all-zero top row has no ink and the stored 0xF0 0x0F reads
  // 1111000000001111. The second file has the same bits with the palette swapped and gives the
  // inverse, because ink follows the darker colour and not the bit value.
  const std::wstring a = dir.Write("wb.bmp", Bmp1({0xFFFFFF, 0x000000}));
  const std::wstring b = dir.Write("bw.BMP", Bmp1({0x000000, 0xFFFFFF}));
  CImage1 one, two;
  CImage8 eight;
  ASSERT_EQ(reru::PatternSourceDepth(a, one, eight), 1);
  ASSERT_EQ(reru::PatternSourceDepth(b, two, eight), 1);
  EXPECT_EQ(Bits(one), "0000000000000000/1111000000001111/");
  EXPECT_EQ(Bits(two), "1111111111111111/0000111111110000/");
}

TEST(PatternSourceDepth, EightBitBmpsByPaletteAndOtherFiles) {
  TempFolder dir;
  CImage1 one;
  CImage8 eight;
  const std::wstring grey = dir.Write("grey.bmp", Bmp8({0x000000, 0x808080, 0xFFFFFF}));
  ASSERT_EQ(reru::PatternSourceDepth(grey, one, eight), 8);
  // Grey becomes ink as 255 minus the grey value: black gives 255, 0x80 is 128 and gives 127,
  // white gives 0.
  EXPECT_EQ(eight.GetPixel(0, 0), 255);
  EXPECT_EQ(eight.GetPixel(1, 0), 127);
  EXPECT_EQ(eight.GetPixel(2, 0), 0);
  const Bytes whole = Bmp1({0xFFFFFF, 0});
  // 32 is also the answer for files that cannot be read, so it does not promise a picture that
  // loads. The red palette entry rules out grey, and 40 bytes end inside the 54 that the two BMP
  // headers take.
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"colour.bmp", Bmp8({0x000000, 0xFF0000, 0xFFFFFF})},
      {"truncated.bmp", Bytes(whole.begin(), whole.begin() + 40)},
      {"empty.bmp", Bytes{}},
      {"notabmp.bmp", Bytes{'B', 'M', 1, 2, 3}},
      {"junk.psd", Bytes{'8', 'B', 'P', 'S', 0, 1}},
      {"picture.png", Bytes{1, 2, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reru::PatternSourceDepth(dir.Write(c.name, c.bytes), one, eight), 32) << c.name;
  }
  // Absurd sizes in a 1-bit header do not read.
  BmpSpec huge;
  // One row of this many 1-bit pixels takes 2^28 bytes and the whole picture nearly 2^59, far
  // beyond a 32-bit product, while the file supplies a single two-byte row.
  huge.width = 0x7FFFFFFF;
  huge.height = 0x7FFFFFFF;
  huge.bitCount = 1;
  huge.palette = {0, 0xFFFFFF};
  huge.rows = {Bytes{0, 0}};
  EXPECT_EQ(reru::PatternSourceDepth(dir.Write("huge.bmp", MakeBmp(huge)), one, eight), 32);
}

TEST(PatternSourceDepth, PsdPlanesByMode) {
  TempFolder dir;
  CImage1 one;
  CImage8 eight;
  PsdSpec bitmap;
  bitmap.width = 8;
  bitmap.height = 1;
  bitmap.channels = 1;
  bitmap.depth = 1;
  bitmap.mode = 0;
  // 0xA0 is 1010 0000 in binary, so pixel 0 is ink and pixel 1 is not: a set bit counts as ink
  // directly, with no palette to consult.
  bitmap.planes = {Bytes{0xA0}};
  ASSERT_EQ(reru::PatternSourceDepth(dir.Write("b.psd", MakePsd(bitmap)), one, eight), 1);
  EXPECT_EQ(one.Width(), 8);
  EXPECT_EQ(one.GetPixel(0, 0), 1);
  EXPECT_EQ(one.GetPixel(1, 0), 0);
  PsdSpec grey;
  grey.channels = 1;
  grey.mode = 1;
  grey.planes = {Bytes{0, 255, 255, 0}};
  EXPECT_EQ(reru::PatternSourceDepth(dir.Write("g.psd", MakePsd(grey)), one, eight), 8);
  PsdSpec rgb;
  rgb.planes = {Bytes(4, 1), Bytes(4, 2), Bytes(4, 3)};
  EXPECT_EQ(reru::PatternSourceDepth(dir.Write("c.psd", MakePsd(rgb)), one, eight), 32);
}

TEST(TiledSource, SmallPicturesAreRepeatedByTheirSize) {
  // One short side is enough to cause repeating: 128 x 64 and 31 x 200 both give 4, while 128 x
  // 128 stays single. The same factor applies to both axes.
  struct Case {
    int w, h, factor;
  } cases[] = {{20, 40, 8}, {40, 40, 8}, {100, 100, 4}, {128, 64, 4}, {128, 128, 1}, {10, 10, 16}, {31, 200, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(reru::TiledSourceFactor(c.w, c.h), c.factor) << c.w << " x " << c.h;
    CImage32 picture(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) picture.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x << 8 | y));
    reru::CImageTile32 tiled;
    ASSERT_TRUE(reru::BuildTiledSource(tiled, picture));
    EXPECT_EQ(tiled.Width(), c.w * c.factor);
    EXPECT_EQ(tiled.Height(), c.h * c.factor);
    // The last pixel shows that whole copies fill the result: 20 x 40 times 8 is 160 x 320, and
    // (159, 319) wraps to (19, 39), the picture's own last pixel.
    const int x = tiled.Width() - 1, y = tiled.Height() - 1;
    EXPECT_EQ(tiled.GetPixel(x, y), picture.GetPixel(x % c.w, y % c.h));
  }
}

TEST(PasteSettings, StripsDensityScaleAndDrag) {
  // The strip has two linear halves that meet at 100 percent in the middle: 45 of 90 gives 50, and
  // 135 gives 100 + 300 / 2 = 250. The left end gives 5, not 0.
  struct Zoom {
    int x, zoom;
  } zooms[] = {{45, 50}, {90, 100}, {135, 250}, {0, 5}, {180, 400}};
  for (const Zoom& z : zooms) EXPECT_EQ(reru::ZoomFromStrip(z.x, 180), z.zoom) << z.x;
  EXPECT_EQ(reru::ZoomMarker(50, 180), 45);
  EXPECT_EQ(reru::ZoomMarker(250, 180), 135);
  struct Angle {
    // Across 180 pixels a step is worth two degrees, so the last pixel, 179, gives 178 and not
    // 180.
    int x, angle;
  } angles[] = {{0, -180}, {45, -90}, {90, 0}, {179, 178}};
  for (const Angle& a : angles) EXPECT_EQ(reru::AngleFromStrip(a.x, 180), a.angle) << a.x;
  EXPECT_EQ(reru::AngleMarker(-90, 180), 45);
  // Half of 255 is 127.5, which rounds up.
  EXPECT_EQ(reru::Density255(50), 128);
  EXPECT_EQ(reru::Density255(0), 0);
  EXPECT_EQ(reru::Density255(100), 255);
  EXPECT_DOUBLE_EQ(reru::PasteScale(1000), 10.0);
  // The percentage is divided by 100 and then held between 0.05 and 100, so 1 percent does not
  // give 0.01.
  EXPECT_DOUBLE_EQ(reru::PasteScale(1), 0.05);
  EXPECT_DOUBLE_EQ(reru::PasteScale(100000), 100.0);
  // The drag is divided by the view zoom and by the pattern scale: 100 / 0.5 / 2 = 100. A zoom of
  // zero returns the drag unchanged, without dividing by either.
  EXPECT_DOUBLE_EQ(reru::OffsetDragDelta(100, 0.5, reru::PasteScale(200)), 100.0);
  EXPECT_DOUBLE_EQ(reru::OffsetDragDelta(100, 0, 2.0), 100.0);  // no document
}

TEST(PasteSettings, MipmapLevelOfTheScale) {
  // Factor times rest gives back the scale. The level halves the picture until the rest lies above
  // one half: 0.2 takes two halvings, leaving 0.8, while 0.51 takes none.
  struct Case {
    double scale;
    int level;
    double factor, rest;
  } cases[] = {{0.3, 1, 0.5, 0.6}, {1.0, 0, 1.0, 1.0}, {0.51, 0, 1.0, 0.51}, {0.2, 2, 0.25, 0.8}, {0.05, 4, 0.0625, 0.8}};
  for (const Case& c : cases) {
    const reru::TPasteLevel l = reru::PasteMipmapLevel(c.scale);
    EXPECT_EQ(l.level, c.level) << c.scale;
    EXPECT_DOUBLE_EQ(l.factor, c.factor) << c.scale;
    EXPECT_NEAR(l.rest, c.rest, 1e-12) << c.scale;
  }
  // A scale this small has no level, which -1 reports.
  EXPECT_EQ(reru::PasteMipmapLevel(1.0 / 256).level, -1);
}

TEST(PasteSettings, FillRecordByDepth) {
  reru::TPasteSettings s;
  s.density = 50;
  s.hue = 30;
  s.zoom = 30;
  s.offsetX = -7.9;
  s.offsetY = 9.9;
  int level = -1;
  const reru::TFilterTextureInfo a = reru::PasteFillInfo(s, 32, 11, 12, true, level);
  EXPECT_EQ(level, 1);
  EXPECT_NEAR(a.scale, 0.6, 1e-12);
  EXPECT_TRUE(a.bilinear);
  EXPECT_EQ(a.textureOffsetX, -3);  // trunc(-7.9) = -7, times 0.5, truncated
  EXPECT_EQ(a.textureOffsetY, 4);
  EXPECT_EQ(a.density, 128);
  EXPECT_DOUBLE_EQ(a.hue, 30.0);
  EXPECT_EQ(a.posX, 11);
  EXPECT_EQ(a.posY, 12);
  EXPECT_TRUE(a.keepAlpha);
  EXPECT_TRUE(a.wrap);
  // A 1-bit pattern stays at level 0 without smoothing, so the scale remains 0.3 and the offset is
  // only truncated, not halved.
  const reru::TFilterTextureInfo one = reru::PasteFillInfo(s, 1, 0, 0, false, level);
  EXPECT_EQ(level, 0);
  EXPECT_NEAR(one.scale, 0.3, 1e-12);
  EXPECT_FALSE(one.bilinear);
  EXPECT_EQ(one.textureOffsetX, -7);
  s.zoom = 100;
  const reru::TFilterTextureInfo plain = reru::PasteFillInfo(s, 8, 0, 0, false, level);
  EXPECT_EQ(level, 0);
  EXPECT_FALSE(plain.bilinear);
  // Turning alone switches smoothing on, even at 100 percent.
  s.angle = 90;
  const reru::TFilterTextureInfo turned = reru::PasteFillInfo(s, 8, 0, 0, false, level);
  EXPECT_TRUE(turned.bilinear);
  EXPECT_NEAR(turned.angle, 1.5707963267948966, 1e-12);
}

TEST(PasteSettings, AreaAsksFromFourMegapixelsAndFollowsSelectionTiles) {
  // 2048 x 2048 is 4194304 pixels, exactly the limit, and already asks; one row fewer does not.
  EXPECT_TRUE(reru::PasteAreaAsks(reru::PasteArea(2048, 2048, nullptr)));
  EXPECT_FALSE(reru::PasteAreaAsks(reru::PasteArea(2048, 2047, nullptr)));
  EXPECT_TRUE(reru::PasteAreaAsks(reru::PasteArea(3000, 2000, nullptr)));
  reru::CImageTile8 selection;
  ASSERT_TRUE(selection.Resize(3000, 2000));
  // A selection with no pixels set counts as the whole canvas.
  reru::TPasteArea empty = reru::PasteArea(3000, 2000, &selection);
  EXPECT_EQ(empty.width, 3000);
  EXPECT_EQ(empty.height, 2000);
  selection.SetPixel(300, 300, 255);
  selection.SetPixel(310, 350, 255);
  // Both pixels lie in the 128-pixel tile that starts at (256, 256), so the area is that one tile
  // and not the 11 x 51 box around them.
  const reru::TPasteArea one = reru::PasteArea(3000, 2000, &selection);
  EXPECT_EQ(one.width, 128);
  EXPECT_EQ(one.height, 128);
  EXPECT_FALSE(reru::PasteAreaAsks(one));
  selection.SetPixel(1000, 10, 255);
  const reru::TPasteArea two = reru::PasteArea(3000, 2000, &selection);
  EXPECT_EQ(two.width, 128 * 6);   // columns 2 .. 7
  EXPECT_EQ(two.height, 128 * 3);  // rows 0 .. 2
}

TEST(PasteSource, StartsWithTheDefaultPatternAndReadsEachPatternOnce) {
  CPatternPasteSource source;
  EXPECT_EQ(source.depth, 32);
  EXPECT_EQ(source.picture32.GetPixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(source.picture32.GetPixel(16, 0), 0xFF000000u);
  EXPECT_EQ(source.picture32.GetPixel(20, 20), 0xFFFFFFFFu);
  EXPECT_EQ(source.picture8.Width(), 32);
  EXPECT_EQ(source.picture1.Width(), 32);

  TempFolder dir;
  const std::wstring one = dir.Write("one.bmp", Bmp1({0xFFFFFF, 0}));
  const std::wstring grey = dir.Write("grey.bmp", Bmp8({0x000000, 0x808080, 0xFFFFFF}));
  ASSERT_TRUE(source.Prepare(one));
  EXPECT_EQ(source.depth, 1);
  // Only the picture of the current depth keeps its size; the other two shrink to one pixel wide.
  EXPECT_EQ(source.picture32.Width(), 1);
  EXPECT_EQ(source.picture8.Width(), 1);
  EXPECT_EQ(source.tiled1.Width(), 16 * 16);  // 16 x 2 repeated 16 times
  EXPECT_EQ(source.filesRead, 1);
  ASSERT_TRUE(source.Prepare(one));
  EXPECT_EQ(source.filesRead, 1);
  // Without this call the same path would be served from memory, as the unchanged filesRead above
  // shows.
  source.ForgetCachedPath();  // a pattern was added
  ASSERT_TRUE(source.Prepare(one));
  EXPECT_EQ(source.filesRead, 2);
  ASSERT_TRUE(source.Prepare(grey));
  EXPECT_EQ(source.depth, 8);
  EXPECT_EQ(source.picture1.Width(), 1);
  EXPECT_EQ(source.tiled8.Width(), 3 * 16);
}

TEST(PasteSource, AFailingSourceKeepsTheOneInUse) {
  TempFolder dir;
  CPatternPasteSource source;
  const std::wstring one = dir.Write("one.bmp", Bmp1({0xFFFFFF, 0}));
  ASSERT_TRUE(source.Prepare(one));
  const std::string before = Bits(source.picture1);
  // A 1-bit file cut inside its rows, then a 32-bit picture that does not load.
  const Bytes whole = Bmp1({0xFFFFFF, 0});
  // The cut removes the last three bytes, so header and palette are still whole and the failure
  // comes from the rows.
  EXPECT_FALSE(source.Prepare(dir.Write("cut.bmp", Bytes(whole.begin(), whole.end() - 3))));
  EXPECT_FALSE(source.Prepare(dir.Write("broken.png", Bytes{0x89, 'P', 'N', 'G'})));
  EXPECT_EQ(source.depth, 1);
  EXPECT_EQ(Bits(source.picture1), before);
  // Path, depth, picture and tiled copy must stay a matching set after a failure.
  EXPECT_EQ(source.cachedPath, one);
  EXPECT_EQ(source.tiled1.Width(), 16 * 16);
}

}  // namespace
