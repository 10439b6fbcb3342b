// The live canvas preview of a paste: the record at the view's level, the anchor, the preview
// plane by layer kind, the selection, and threaded runs giving the serial bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "document/MangaSelect.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "panels/brush/PatternPreview.h"
#include "tests/edit/EditTestSupport.h"
#include "view/MangaViewFilter.h"
#include "view/MangaViewInfo.h"

namespace {

using reru::CMangaLayer;

// A w x h page with one layer of the kind, shown in a vw x vh view at the zoom, centred.
struct PreviewFixture : et::EditFixture {
  PreviewFixture(int kind, int w, int h, int vw, int vh, double zoom) : et::EditFixture(w, h) {
    layer = AddLayer(kind);
    view.Resize(vw, vh);
    view.GetInfo()->SetZoom(zoom);
    view.CenterCanvas();
  }
  reru::CMangaViewFilter& Filter() { return *view.GetFilter(); }
  CMangaLayer* layer;
};

// A 64 x 64 colour pattern with every pixel different, tiled as a paste tiles it.
void ColourSource(reru::CPatternPasteSource& source) {
  source.picture32.Resize(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      source.picture32.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
                                          static_cast<std::uint32_t>(y * 4) << 8 | 0x40);
  ASSERT_TRUE(source.BuildTiled(32));
}

std::vector<std::uint32_t> Pixels(const reru::CImageTile32& image) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.GetPixel(x, y));
  return out;
}

TEST(PatternPreview, TheRecordIsAtTheViewsLevel) {
  reru::TPasteSettings s;
  s.density = 50;
  s.hue = 30;
  s.zoom = 200;
  s.angle = 90;
  s.offsetX = -7.9;
  s.offsetY = 3.9;
  const reru::TFilterTextureInfo fast = reru::PreviewPasteInfo(s, 0.5, 10, 20, 300, 400, true, true);
  EXPECT_EQ(fast.density, 128);
  EXPECT_EQ(fast.hue, 30.0);
  EXPECT_EQ(fast.zoom, 0.5);
  EXPECT_EQ(fast.maskOffsetX, 10);
  EXPECT_EQ(fast.maskOffsetY, 20);
  EXPECT_EQ(fast.textureOffsetX, -7);
  EXPECT_EQ(fast.textureOffsetY, 3);
  EXPECT_EQ(fast.scale, 2.0);  // the view's level takes care of the zoom: no level factor here
  EXPECT_NEAR(fast.angle, 3.14159265358979 / 2, 1e-12);
  EXPECT_EQ(fast.posX, 300);
  EXPECT_EQ(fast.posY, 400);
  EXPECT_TRUE(fast.keepAlpha);
  EXPECT_FALSE(fast.bilinear);
  EXPECT_TRUE(reru::PreviewPasteInfo(s, 1.0, 0, 0, 0, 0, false, false).bilinear);
}

TEST(PatternPreview, TheOriginIsTheViewCentreOrTheSelectionsCentre) {
  PreviewFixture f(CMangaLayer::k32bpp, 800, 600, 400, 300, 1.0);
  f.view.CenterOn(500, 200);
  int x = 0, y = 0;
  reru::PasteOriginOf(f.view, x, y);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 200);
  // A selection of columns 100 .. 109 and rows 50 .. 53: its centre, in whole pixels.
  for (int py = 50; py < 54; ++py)
    for (int px = 100; px < 110; ++px) f.Selection().SetPixel(px, py, 255);
  reru::PasteOriginOf(f.view, x, y);
  EXPECT_EQ(x, 105);
  EXPECT_EQ(y, 52);
}

TEST(PatternPreview, EachLayerKindIsPreviewedInItsPlaneAndTheSelectionLimitsIt) {
  struct Case {
    int kind;
    double zoom;
    int plane;  // 32, 8 or 1
  } cases[] = {
      {CMangaLayer::k32bpp, 1.0, 32}, {CMangaLayer::k8bpp, 1.0, 8}, {CMangaLayer::k1bpp, 1.0, 1},
      {CMangaLayer::k1bpp, 0.5, 8},  // zoomed out, a 1-bit layer previews its coverage level
  };
  reru::CPatternPasteSource source;  // the default pattern: black with white squares
  reru::CMangaSystem system;
  for (const Case& c : cases) {
    PreviewFixture f(c.kind, 512, 512, 512, 512, c.zoom);
    ASSERT_TRUE(reru::DrawPatternPastePreview(f.view, source, {}, 0, 0, true, false, system.GetDither()));
    reru::CMangaViewFilter& filter = f.Filter();
    EXPECT_TRUE(filter.IsActive());
    auto inked = [&](int x, int y) {
      switch (c.plane) {
        case 32: return filter.GetImage32().GetPixel(x, y) == 0xFF000000u;
        case 8: return filter.GetImage8().GetPixel(x, y) > 0;
        default: return filter.GetImage1().GetPixel(x, y) != 0;
      }
    };
    int count = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) count += inked(x, y);
    // The pattern is half black (in 8 bits the level pixels straddle the squares' edges).
    EXPECT_GE(count, 64 * 64 / 2 - 64 * 2) << c.kind << " " << c.zoom;
    EXPECT_LE(count, 64 * 64 / 2 + 64 * 4) << c.kind << " " << c.zoom;

    // With a selection in the tile at (128, 128) only its pixels are drawn; without the box
    // ticked the whole region is.
    for (bool useSelection : {true, false}) {
      PreviewFixture g(c.kind, 512, 512, 512, 512, c.zoom);
      for (int y = 128; y < 256; ++y)
        for (int x = 128; x < 256; ++x) g.Selection().SetPixel(x, y, 255);
      g.engine.GetSelects().ActiveItem()->UpdateAll();
      ASSERT_TRUE(reru::DrawPatternPastePreview(g.view, source, {}, 0, 0, useSelection, false, system.GetDither()));
      reru::CMangaViewFilter& h = g.Filter();
      int outside = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          outside += c.plane == 32 ? h.GetImage32().GetPixel(x, y) == 0xFF000000u
                     : c.plane == 8 ? h.GetImage8().GetPixel(x, y) > 0
                                    : h.GetImage1().GetPixel(x, y) != 0;
      EXPECT_EQ(outside > 0, !useSelection) << c.kind << " " << c.zoom;
    }
  }
}

TEST(PatternPreview, ThreadedRunsGiveTheSerialBytes) {
  reru::CPatternPasteSource source;
  ColourSource(source);
  reru::CMangaSystem system;
  const bool was = reru::IsMultiThread();
  for (double zoom : {1.0, 0.5}) {
    for (double hue : {0.0, 30.0}) {
      for (bool fast : {true, false}) {
        reru::TPasteSettings s;
        s.hue = hue;
        s.angle = 20;
        s.zoom = 150;
        std::vector<std::uint32_t> bytes[2];
        for (int threaded = 0; threaded < 2; ++threaded) {
          reru::SetMultiThread(threaded == 1);
          PreviewFixture f(CMangaLayer::k32bpp, 1024, 768, 600, 450, zoom);
          ASSERT_TRUE(reru::DrawPatternPastePreview(f.view, source, s, 37, 11, true, fast, system.GetDither()));
          bytes[threaded] = Pixels(f.Filter().GetImage32());
        }
        EXPECT_FALSE(bytes[0].empty());
        EXPECT_EQ(bytes[0], bytes[1]) << zoom << " " << hue << " " << fast;
      }
    }
  }
  reru::SetMultiThread(was);
}

}  // namespace
