/*
 * Drives the texture list view over made-up entries: its layout, hit tests, mouse and selection
 * results, the drawn list and the preview. Most tests go through a helper that initialises, sizes
 * and draws a view once, because hit tests answer from the last drawn layout. The view works on
 * the caller's entry vector through a pointer, so changes to the vector show at the next update.
 * The tile fill functions and the entries' reduced pictures are checked on their own, and the last
 * test reads entries on demand under a bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "panels/brush/TextureView.h"
#include "tests/objects/text/ScriptedFont.h"

namespace {

using reru::CMangaTextureView;
using reru::CTextureInfo;

constexpr int kTop = 90;

// Entries whose pictures are a solid colour each, at the cache sizes.
std::vector<CTextureInfo> Entries(int count) {
  std::vector<CTextureInfo> entries(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    CTextureInfo& e = entries[static_cast<std::size_t>(i)];
    e.Name = L"p" + std::to_wstring(i) + L".png";
    e.Thumbnail.Resize(50, 50);
    // The index is added to the lowest byte, so neighbouring entries differ in blue and a tile can
    // be told from the next.
    e.Thumbnail.Fill(0xFF102030u + static_cast<std::uint32_t>(i));
    e.LoopImage.Resize(256, 128);
    for (int y = 0; y < 128; ++y) {
      // Each loop pixel holds its own x in the green byte and its y in blue, so a pixel found in
      // the preview tells which source pixel it came from.
      for (int x = 0; x < 256; ++x) e.LoopImage.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
    }
    e.MakeSmallImages();
  }
  return entries;
}

// Builds a view that is ready for hit tests. The entries are declared before the view, so they
// exist before Init takes their address and outlive the view when both are destroyed.
struct View {
  View(int count, int width, int mode = 0) : entries(Entries(count)) {
    view.Init(nullptr, kTop, &entries);
    view.SetMode(mode);
    view.Resize(width, 300, 170, 62);
    view.Draw();
  }
  std::vector<CTextureInfo> entries;
  CMangaTextureView view;
};

// Tiles are 50 pixels wide in mode 0 and 25 in mode 2. At width 150 a third 50-pixel tile would
// end exactly at the edge and wraps; one pixel more lets it stay. A single tile is still placed in
// a width of 40, and an empty list has no columns but one row.
TEST(TextureView, TilesWrapWhenTheNextTileWouldReachTheEdge) {
  const struct {
    int count, width, mode, columns, rows;
  } rows[] = {
      {3, 150, 0, 2, 2},  {3, 151, 0, 3, 1},  {7, 150, 0, 2, 4},  {6, 150, 0, 2, 3},  {0, 150, 0, 0, 1},
      {1, 40, 0, 1, 1},   {12, 150, 2, 5, 3}, {5, 150, 2, 5, 1},  {2, 151, 0, 2, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.count << " entries, width " << r.width << ", mode " << r.mode);
    View v(r.count, r.width, r.mode);
    EXPECT_EQ(v.view.Columns(), r.columns);
    EXPECT_EQ(v.view.Rows(), r.rows);
  }
}

// With seven entries in two columns, index 6 stands alone in the fourth row, so the place to its
// right would be index 7 and gives -1. The y passed in counts from the window, with the list
// starting at kTop.
TEST(TextureView, HitTestsFollowTheLastDrawnLayout) {
  View normal(7, 150);
  const struct {
    int x, y, index;
  } points[] = {
      {0, kTop, 0},         {49, kTop + 49, 0},  {50, kTop, 1},       {120, kTop, -1},  {0, kTop + 50, 2},
      {49, kTop + 150, 6},  {50, kTop + 150, -1}, {0, kTop + 200, -1}, {-1, kTop, -1},
  };
  for (const auto& p : points) EXPECT_EQ(normal.view.HitTest(p.x, p.y), p.index) << p.x << ", " << p.y;

  // In mode 1 an entry is a row 25 pixels high that answers across the width, so three rows end at
  // 75.
  View list(3, 150, 1);
  EXPECT_EQ(list.view.HitTest(140, kTop + 24), 0);
  EXPECT_EQ(list.view.HitTest(0, kTop + 25), 1);
  EXPECT_EQ(list.view.HitTest(0, kTop + 75), -1);

  // Five columns of 25 pixels end at 125. The third row starts with index 10, and x 50 there would
  // be index 12, one past the last entry.
  View catalogue(12, 150, 2);
  EXPECT_EQ(catalogue.view.HitTest(100, kTop), 4);
  EXPECT_EQ(catalogue.view.HitTest(125, kTop), -1);
  EXPECT_EQ(catalogue.view.HitTest(24, kTop + 50), 10);
  EXPECT_EQ(catalogue.view.HitTest(50, kTop + 50), -1);

  View empty(0, 150);
  for (const auto& p : points) EXPECT_EQ(empty.view.HitTest(p.x, p.y), -1);
}

// The first number of the result is 1 for a new selection, 2 for a press on the entry already
// selected and 0 for nothing; the second is 1 here just when the selection changed. Moving the
// pointer reports nothing but still sets the hover.
TEST(TextureView, ASecondPressOnTheSelectedEntryAsksForThePaste) {
  View v(7, 150);
  using R = std::pair<int, int>;
  EXPECT_EQ(v.view.MouseDown(60, kTop + 10, 1), (R{1, 1}));
  EXPECT_EQ(v.view.GetSelected(), 1);
  EXPECT_EQ(v.view.MouseDown(60, kTop + 10, 1), (R{2, 0}));
  EXPECT_EQ(v.view.GetSelected(), 1);
  // The right button never selects; a press beside the tiles does nothing.
  EXPECT_EQ(v.view.MouseDown(10, kTop + 10, 2), (R{0, 0}));
  EXPECT_EQ(v.view.MouseDown(120, kTop + 10, 1), (R{0, 0}));
  EXPECT_EQ(v.view.GetSelected(), 1);
  EXPECT_EQ(v.view.MouseMove(10, kTop + 60), (R{0, 0}));
  EXPECT_EQ(v.view.GetHover(), 2);
}

// SetMode hands back its argument even when it refuses it, so the mode in force has to be asked
// from GetMode. An index past the end clears the selection but leaves the hover as it was; the
// hover goes with -1 or with a new selection.
TEST(TextureView, ModeSelectionAndHoverKeepTheirRanges) {
  View v(3, 150);
  EXPECT_EQ(v.view.SetMode(2), 2);
  EXPECT_EQ(v.view.SetMode(3), 3);
  EXPECT_EQ(v.view.GetMode(), 2);
  EXPECT_EQ(v.view.SetMode(-1), -1);
  EXPECT_EQ(v.view.GetMode(), 2);

  v.view.SetHover(1);
  v.view.Select(2);
  EXPECT_EQ(v.view.GetHover(), -1);
  EXPECT_EQ(v.view.GetSelected(), 2);
  v.view.Select(3);
  EXPECT_EQ(v.view.GetSelected(), -1);
  v.view.SetHover(2);
  v.view.SetHover(5);
  EXPECT_EQ(v.view.GetHover(), 2);
  v.view.SetHover(-1);
  EXPECT_EQ(v.view.GetHover(), -1);
}

TEST(TextureView, TheRowsNamesAreSmoothedWithTheListsBold) {
  // The scripted font is set up before the view because the helper's constructor already draws.
  reru::test::CScriptedFontScope font;
  View v(3, 150, 1);
  v.view.Select(1);
  v.view.Draw();
  EXPECT_TRUE(font->AllInListStyle());
  EXPECT_TRUE(font->AnyBold()) << "the selected pattern's name";
}

TEST(TextureView, ThePreviewRepeatsTheSelectedLoopInsideAFrame) {
  View v(2, 150);
  reru::CImage32& preview = v.view.PreviewImage();
  v.view.Select(-1);
  v.view.UpdatePreview();
  // Checkerboard of 4-pixel squares, white at the origin, under a black frame at 128.
  EXPECT_EQ(preview.GetPixel(5, 2), 0xFFE8E8E8u);
  // (5, 2) lies in square (1, 0), an odd sum and so grey; (9, 9) lies in square (2, 2), an even
  // sum and so white.
  EXPECT_EQ(preview.GetPixel(9, 9), 0xFFFFFFFFu);
  // The square under (0, 10) is white, so black at opacity 128 leaves about 127; the range allows
  // one step of rounding either way.
  const std::uint32_t frame = preview.GetPixel(0, 10) & 0xFFu;
  EXPECT_GE(frame, 0x7Eu);
  EXPECT_LE(frame, 0x80u);

  v.view.Select(1);
  v.view.UpdatePreview();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {100, 40}, {168, 60}}) {
    EXPECT_EQ(preview.GetPixel(x, y), v.entries[1].LoopImage.GetPixel(x % 256, y % 128)) << x << ", " << y;
  }
  // Entries that went away take the selection with them.
  v.entries.pop_back();
  // One entry is left, so the selected index 1 is now past the end and must be dropped before the
  // preview looks it up.
  v.view.UpdatePreview();
  EXPECT_EQ(v.view.GetSelected(), -1);
  EXPECT_EQ(preview.GetPixel(5, 2), 0xFFE8E8E8u);
}

TEST(TextureView, TilesShowTheirThumbnailsWithTheSelectionFramed) {
  View v(3, 150);
  v.view.Select(1);
  v.view.SetHover(2);
  v.view.Draw();
  const reru::CImage32& list = v.view.ListImage();
  // The list image has its own origin, so kTop is not added here as it is for hit tests.
  EXPECT_EQ(list.GetPixel(25, 25), v.entries[0].Thumbnail.GetPixel(0, 0));
  EXPECT_EQ(list.GetPixel(75, 25), v.entries[1].Thumbnail.GetPixel(0, 0));
  // The selection's two frames are red over the picture; the hover frame is lighter.
  const std::uint32_t outer = list.GetPixel(50, 20);
  const std::uint32_t inner = list.GetPixel(51, 20);
  const std::uint32_t hover = list.GetPixel(0, 70);
  // The thumbnails have just 0x10 in their red byte, so a high red value can come from the frames
  // alone.
  EXPECT_GT((outer >> 16) & 0xFF, 150u);
  EXPECT_EQ(outer, inner);
  EXPECT_GT((hover >> 16) & 0xFF, 100u);
  EXPECT_LT((hover >> 16) & 0xFF, (outer >> 16) & 0xFF);
  EXPECT_EQ(list.GetPixel(52, 20), v.entries[1].Thumbnail.GetPixel(0, 0));
  // Past the last tile: the list's checkerboard.
  EXPECT_EQ(list.GetPixel(60, 60), 0xFFFFFFFFu);
  EXPECT_EQ(list.GetPixel(64, 60), 0xFFE8E8E8u);
}

TEST(TextureView, TileFillsRepeatTheirSourceFromTheCorner) {
  reru::CImage8 grey(2, 1);
  grey.SetPixel(0, 0, 0);
  grey.SetPixel(1, 0, 255);
  reru::CImage1 bits;
  bits.Resize(3, 1);
  bits.SetPixel(0, 0, 0);
  bits.SetPixel(1, 0, 1);
  bits.SetPixel(2, 0, 0);
  reru::CImage32 colour(2, 2);
  colour.SetPixel(0, 0, 0xFF112233u);
  colour.SetPixel(1, 0, 0x80445566u);
  colour.SetPixel(0, 1, 0x00000000u);
  colour.SetPixel(1, 1, 0xFFFFFFFFu);

  reru::CImage32 target(5, 3);
  target.Fill(0);
  reru::TileFill32(target, colour);
  EXPECT_EQ(target.GetPixel(4, 2), 0xFF112233u);
  // x 3 wraps to source column 1, and the pixel arrives with its alpha of 0x80 unchanged.
  EXPECT_EQ(target.GetPixel(3, 0), 0x80445566u);
  EXPECT_EQ(target.GetPixel(2, 1), 0u);

  target.Fill(0xFFFFFFFFu);
  reru::TileFill8(target, grey);
  EXPECT_EQ(target.GetPixel(2, 2), 0xFFFFFFFFu);
  // In an 8-bit source 255 is full ink and comes out black, while 0 reads as white.
  EXPECT_EQ(target.GetPixel(3, 2), 0xFF000000u);

  target.Fill(0xFFFFFFFFu);
  reru::TileFill1(target, bits);
  EXPECT_EQ(target.GetPixel(3, 0), 0xFFFFFFFFu);
  EXPECT_EQ(target.GetPixel(4, 1), 0xFF000000u);
}

TEST(TextureView, SmallPicturesShowTheThumbnailAndAQuarterOfTheLoop) {
  CTextureInfo e;
  EXPECT_EQ(e.Thumbnail.Width(), 1);
  EXPECT_TRUE(e.Name.empty());
  // An entry that has no pictures yet still gets small ones of the full 25 x 25 size.
  e.MakeSmallImages();
  EXPECT_EQ(e.SmallThumbnail.Width(), 25);
  EXPECT_EQ(e.SmallLoop.Height(), 25);

  e.Thumbnail.Resize(50, 50);
  e.Thumbnail.Fill(0xFF00FF00u);
  e.LoopImage.Resize(256, 128);
  e.LoopImage.Fill(0xFF0000FFu);
  // Only the top-left 100 x 100 reach the small loop.
  e.LoopImage.FillRect(100, 0, 156, 128, 0xFFFF0000u);
  e.LoopImage.FillRect(0, 100, 256, 28, 0xFFFF0000u);
  e.MakeSmallImages();
  EXPECT_EQ(e.SmallThumbnail.GetPixel(12, 12), 0xFF00FF00u);
  // At a quarter of the size this last pixel stands for source pixels 96 to 99, right beside the
  // red, so a wider reach would show here.
  EXPECT_EQ(e.SmallLoop.GetPixel(24, 24), 0xFF0000FFu);

  // Entries copy and assign with their pictures (the browser's vector erases from the middle).
  std::vector<CTextureInfo> list{e, e};
  list[0].Name = L"first";
  // Erasing the first element assigns the second one over it, so the pictures checked below have
  // gone through assignment.
  list.erase(list.begin());
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].LoopImage.Width(), 256);
  EXPECT_EQ(list[0].SmallLoop.GetPixel(0, 0), 0xFF0000FFu);
}

// With a reader the view reads the entries it draws and the preview's, once each while they are
// held, and lets go of the ones drawn longest ago beyond its bound: going through the previews of a
// thousand entries holds no more than the bound.
TEST(TextureView, EntriesAreReadWhenDrawnAndTheOldestLetGoPastTheBound) {
  std::vector<CTextureInfo> entries(1000);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].Name = L"p" + std::to_wstring(i);
  std::vector<int> reads(entries.size(), 0);
  CMangaTextureView view;
  view.Init(nullptr, kTop, &entries);
  view.SetReader([&](CTextureInfo& e) {
    // The reader is handed just the entry, so it takes the index back out of the name, as in "p12"
    // for 12.
    const std::size_t i = std::stoul(e.Name.substr(1));
    ++reads[i];
    e.Thumbnail.Resize(50, 50);
    e.Thumbnail.Fill(0xFF000000u | static_cast<std::uint32_t>(i));
    e.LoopImage.Resize(256, 128);
    e.LoopImage.Fill(0xFF000000u | static_cast<std::uint32_t>(i));
    e.MakeSmallImages();
    e.Loaded = true;
  });
  view.Resize(150, 300, 170, 62);
  view.Draw();
  const auto loaded = [&] {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const CTextureInfo& e) { return e.Loaded; }));
  };
  // Two columns of six rows are shown; nothing else was read.
  EXPECT_EQ(loaded(), 12);
  // Index 11 is the last tile of the sixth row and 12 would start the seventh, below the 300
  // pixels of the list.
  EXPECT_EQ(reads[11], 1);
  EXPECT_EQ(reads[12], 0);
  EXPECT_EQ(view.ListImage().GetPixel(25, 25), entries[0].Thumbnail.GetPixel(0, 0));

  int most = 0;
  for (int i = 0; i < 1000; ++i) {
    view.Select(i);
    view.UpdatePreview();
    // Drawing in every round renews the twelve visible tiles, so they never become the ones drawn
    // longest ago.
    view.Draw();
    most = std::max(most, loaded());
  }
  // Equality shows both that the bound is reached and that no round ended above it.
  EXPECT_EQ(most, CMangaTextureView::kKeptEntries);
  // The tiles shown stayed read all along; an early preview was let go and is read again.
  EXPECT_EQ(reads[0], 1);
  EXPECT_EQ(reads[100], 1);
  EXPECT_FALSE(entries[100].Loaded);
  view.Select(100);
  view.UpdatePreview();
  EXPECT_EQ(reads[100], 2);
  EXPECT_EQ(view.PreviewImage().GetPixel(10, 10), 0xFF000000u | 100u);
}

}  // namespace
