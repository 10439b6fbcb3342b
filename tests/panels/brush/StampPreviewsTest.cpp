/*
 * Checks the two functions that fill a 50 x 50 stamp preview, one from a pattern source and one
 * from the surroundings of a point in a layer. A preview starts filled with a marker colour, so a
 * pixel that still holds it afterwards was not drawn. The expected pixels depend on the depth: 32,
 * 8 or 1 bit, and an unsupported kind leaves the marker.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "document/MangaLayer.h"
#include "panels/brush/StampPreviews.h"

namespace {

using reru::CImage1;
using reru::CImage32;
using reru::CImage8;
using reru::CMangaLayer;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kMarker = 0xFF00FF00u;  // what the preview held before

CImage32 Preview() {
  CImage32 p(50, 50);
  p.Fill(kMarker);
  return p;
}

TEST(PatternStampPreview, EachDepthDrawsOnlyThePixelsItsSourceHas) {
  // A 32 x 32 source, and released 1 x 1 ones: the rest of the preview is left alone.
  CImage32 s32(32, 32);
  s32.Fill(0xFF112233u);
  CImage8 s8(1, 1);
  s8.SetPixel(0, 0, 55);
  CImage1 s1;
  ASSERT_TRUE(s1.Resize(60, 60));
  s1.Fill(0);
  // The single set bit beside cleared ones shows both values of a 1-bit source: 0 at (0, 0) draws
  // white and 1 at (1, 0) draws black.
  s1.SetPixel(1, 0, 1);
  struct Case {
    int depth;
    std::uint32_t at00, at10;
    int covered;
  } cases[] = {
      {32, 0xFF112233u, 0xFF112233u, 32},
      {8, 0xFFC8C8C8u, kMarker, 1},  // 255 - 55 = 200 grey
      {1, kWhite, kBlack, 50},       // a larger source stops at the preview's edge
  };
  for (const Case& c : cases) {
    CImage32 p = Preview();
    reru::DrawPatternStampPreview(p, c.depth, s32, s8, s1);
    EXPECT_EQ(p.GetPixel(0, 0), c.at00) << c.depth;
    EXPECT_EQ(p.GetPixel(1, 0), c.at10) << c.depth;
    EXPECT_NE(p.GetPixel(c.covered - 1, c.covered - 1), kMarker) << c.depth;
    // A source that covers all 50 pixels has no pixel beyond it to look at, since (50, 50) lies
    // outside the preview.
    if (c.covered < 50) {
      EXPECT_EQ(p.GetPixel(c.covered, c.covered), kMarker) << c.depth;
    }
  }
  CImage32 p = Preview();
  reru::DrawPatternStampPreview(p, 16, s32, s8, s1);  // no such depth: nothing
  EXPECT_EQ(p.GetPixel(0, 0), kMarker);
}

std::unique_ptr<CMangaLayer> Layer(int kind) {
  auto layer = std::make_unique<CMangaLayer>();
  layer->SetSize(100, 100);
  layer->SetType(kind);
  return layer;
}

TEST(CopyStampPreview, CentresTheReferencePointAndFillsBeyondTheLayerByDepth) {
  auto l32 = Layer(CMangaLayer::k32bpp);
  l32->GetTile32().SetPixel(10, 10, 0xFF0000FFu);
  CImage32 p = Preview();
  reru::DrawLayerAround(p, *l32, 10, 10);
  EXPECT_EQ(p.GetPixel(25, 25), 0xFF0000FFu);  // the reference point at the centre
  EXPECT_EQ(p.GetPixel(0, 0), kWhite);         // (-15, -15): outside a 32-bit layer, white

  auto l8 = Layer(CMangaLayer::k8bpp);
  l8->GetTile8().SetPixel(99, 99, 255);
  p.Fill(kMarker);
  reru::DrawLayerAround(p, *l8, 99, 99);
  // The alpha byte is forced to 255 on both sides, so just the colour parts are compared.
  EXPECT_EQ(p.GetPixel(25, 25) | 0xFF000000u, l8->GetColor() | 0xFF000000u);
  // Preview (49, 49) is 24 right of and below the centre, which makes it layer (123, 123) in a 100
  // x 100 layer.
  EXPECT_EQ(p.GetPixel(49, 49), kMarker);  // outside the layer: transparent

  auto l1 = Layer(CMangaLayer::k1bpp);
  l1->GetTile1().SetPixel(50, 50, 1);
  p.Fill(kMarker);
  reru::DrawLayerAround(p, *l1, 50, 50);
  EXPECT_EQ(p.GetPixel(25, 25) | 0xFF000000u, l1->GetColor() | 0xFF000000u);
  // This is layer (51, 50), inside the layer but with its bit clear, so the marker shows through
  // there too.
  EXPECT_EQ(p.GetPixel(26, 25), kMarker);

  auto vector = Layer(CMangaLayer::kVector);
  p.Fill(kMarker);
  reru::DrawLayerAround(p, *vector, 50, 50);
  EXPECT_EQ(p.GetPixel(25, 25), kMarker);
}

}  // namespace
