#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "filters/engine/GradMapMaker.h"
#include "input/state/MangaControl.h"
#include "panels/brush/GradientViews.h"
#include "forms/ListCtrls.h"
#include "tests/forms/FormsTestApp.h"

namespace {

using reru::CGradMapMaker32;
using reru::CImage32;
using reru::CMangaControl;
using reru::CMangaGradEdit;
using reru::CMangaGradList;
using reru::NRECT;
using reru::TGradientLine;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Black to white over stops at the given positions (the middle ones grey).
CGradMapMaker32 Gradient(std::vector<double> positions, int shape = 0, int repeat = 0) {
  CGradMapMaker32 g;
  g.Reset(L"g", shape, repeat);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::uint32_t c = i == 0 ? kBlack : (i + 1 == positions.size() ? kWhite : 0xFF808080u);
    g.AddAnchorColor(c, 1.0, 1, positions[i]);
  }
  return g;
}

int Red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

// --- The list -------------------------------------------------------------------------------------

class GradList : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    bar = new TScrollBar(nullptr, sbVertical);
  }
  void TearDown() override { TObject::Free(bar); }
  void Make(int count) {
    gradients.assign(static_cast<std::size_t>(count), Gradient({0.0, 1.0}));
    list.Setup(bar, &gradients);
    list.Resize(120, 100);
  }

  TScrollBar* bar = nullptr;
  std::vector<CGradMapMaker32> gradients;
  CMangaGradList list;
  CMangaControl control;
};

TEST_F(GradList, ScrollRangeFollowsTheRowsOfThirtyPixels) {
  Make(5);
  EXPECT_TRUE(bar->Enabled());
  EXPECT_EQ(bar->Max(), 150);
  Make(3);
  EXPECT_FALSE(bar->Enabled());
}

TEST_F(GradList, ClickSelectsTheRowUnderThePointAndIgnoresTheRest) {
  Make(5);
  list.MouseDown(10, 95);
  EXPECT_EQ(list.SelectedIndex(), 3);
  EXPECT_EQ(list.Current(), &gradients[3]);
  list.MouseDown(10, 150);  // below the last row
  EXPECT_EQ(list.SelectedIndex(), 3);
  list.MouseDown(10, -5);  // above the first
  EXPECT_EQ(list.SelectedIndex(), 3);
  bar->SetPosition(30);
  list.MouseDown(10, 5);  // scrolled by one row
  EXPECT_EQ(list.SelectedIndex(), 1);
}

TEST_F(GradList, RowsShowTheRampFramedAndTheSelectionInTheAccent) {
  Make(5);
  list.MouseDown(0, 35);  // row 1
  CImage32 window(200, 200);
  window.Fill(0xFF00FF00u);
  list.Draw(&window, control, 10, 20);
  const CImage32& image = list.Image();
  // Row 0: outline, black at the left end and white at the right, over the whole width.
  EXPECT_EQ(image.GetPixel(0, 0), 0xFF404040u);
  EXPECT_LT(Red(image.GetPixel(1, 15)), 4);
  EXPECT_GT(Red(image.GetPixel(118, 15)), 240);
  EXPECT_LT(Red(image.GetPixel(30, 15)), Red(image.GetPixel(90, 15)));
  // Row 1 (top 30): two accent pixels, then the white line.
  EXPECT_EQ(image.GetPixel(0, 45), 0xFF3399FFu);
  EXPECT_EQ(image.GetPixel(1, 45), 0xFF3399FFu);
  EXPECT_EQ(image.GetPixel(2, 45), kWhite);
  EXPECT_EQ(image.GetPixel(60, 30), 0xFF3399FFu);
  // Presented at (10, 20).
  EXPECT_EQ(window.GetPixel(10 + 60, 20 + 30), 0xFF3399FFu);
  EXPECT_EQ(window.GetPixel(5, 5), 0xFF00FF00u);
}

TEST(GradListEmpty, DrawsTheBackgroundAndHasNoCurrent) {
  std::vector<CGradMapMaker32> none;
  CMangaGradList list;
  list.Setup(nullptr, &none);
  list.Resize(50, 40);
  CMangaControl control;
  list.Draw(nullptr, control, 0, 0);
  EXPECT_EQ(list.Image().GetPixel(25, 35), 0xFF808080u);
  EXPECT_EQ(list.Current(), nullptr);
}

// --- The stop editor -------------------------------------------------------------------------------

struct GradEdit : ::testing::Test {
  GradEdit() {
    edit.Resize(220, 30);  // strip 200 wide
  }
  CMangaGradEdit edit;
  CMangaControl control;
};

TEST_F(GradEdit, DraggingAStopKeepsItBetweenItsNeighbours) {
  struct Case {
    int stop;
    int x;
    double first, middle, last;
  } cases[] = {
      {1, 10 + 60, 0.0, 0.3, 1.0},    // moves to 0.3
      {1, 5, 0.0, 0.5, 1.0},          // onto or past the first stop: stays
      {1, 10 + 200, 0.0, 0.5, 1.0},   // onto the last stop: stays
      {1, 10 + 199, 0.0, 0.995, 1.0}, // just before it: moves
      {0, 10 + 40, 0.0, 0.5, 1.0},    // the first stop never moves
      {2, 10 + 160, 0.0, 0.5, 1.0},   // nor the last
  };
  for (const Case& c : cases) {
    CGradMapMaker32 g = Gradient({0.0, 0.5, 1.0});
    const int px = static_cast<int>(200 * g.AnchorAt(c.stop).pos);
    ASSERT_EQ(edit.MouseDown(g, px + 10, 15), c.stop);
    EXPECT_EQ(edit.SelectedStop(), c.stop);
    edit.MouseMove(g, c.x);
    edit.MouseUp();
    EXPECT_EQ(edit.DraggedStop(), -1);
    EXPECT_DOUBLE_EQ(g.AnchorAt(0).pos, c.first) << c.stop << " " << c.x;
    EXPECT_DOUBLE_EQ(g.AnchorAt(1).pos, c.middle) << c.stop << " " << c.x;
    EXPECT_DOUBLE_EQ(g.AnchorAt(2).pos, c.last) << c.stop << " " << c.x;
  }
}

TEST_F(GradEdit, MarkersAreHitWithinSevenPixelsAndTheEarlierWins) {
  CGradMapMaker32 g = Gradient({0.0, 0.5, 0.51, 1.0});
  int index = -2;
  EXPECT_TRUE(edit.HitTest(g, 110 + 7, 15, index));  // centre of stop 1 is (110, 15)
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(edit.HitTest(g, 111, 15, index));  // stop 2 at 112 is nearer, stop 1 comes first
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(edit.HitTest(g, 60, 15, index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(edit.HitTest(g, 10 + 5, 15 + 4, index));  // distance 6.4
  EXPECT_EQ(index, 0);
  EXPECT_EQ(edit.MouseDown(g, 60, 15), -1);
  EXPECT_EQ(edit.DraggedStop(), -1);
  edit.MouseMove(g, 70);  // nothing dragged: nothing moves
  EXPECT_DOUBLE_EQ(g.AnchorAt(1).pos, 0.5);
}

TEST_F(GradEdit, DrawsTheStripAndTheMarkers) {
  CGradMapMaker32 g = Gradient({0.0, 0.5, 1.0});
  edit.SetSelectedStop(1);
  edit.Draw(nullptr, control, g, 0xFFF0F0F0u, 0, 0);
  const CImage32& image = edit.Image();
  EXPECT_EQ(image.GetPixel(2, 2), 0xFFF0F0F0u);       // panel colour left of the strip
  EXPECT_EQ(image.GetPixel(10, 2), kBlack);           // the strip from x 10
  EXPECT_EQ(image.GetPixel(100 + 6, 15 - 4), kBlack); // marker frame of stop 1 at px 100
  EXPECT_EQ(image.GetPixel(100 + 10, 15), 0xFF3399FFu);
  EXPECT_EQ(image.GetPixel(0 + 10, 15), kWhite);      // stop 0 not selected
}

// --- Renderers and the tool preview ---------------------------------------------------------------

TEST(GradientColors, CircleClampGrowsWithTheSquareOfTheDistance) {
  CImage32 target(201, 1);
  target.Fill(0);
  TGradientLine line;
  line.x0 = 0, line.y0 = 0, line.x1 = 200, line.y1 = 0;
  line.type = 1;
  // Kind 2 draws the foreground at opacity n, so the alpha reads n back.
  ASSERT_TRUE(reru::DrawGradientColors(target, nullptr, NRECT(0, 0, 201, 1), 0, 0, line, kBlack, kWhite, 2));
  EXPECT_EQ(target.GetPixel(100, 0) >> 24, 63u);
  EXPECT_EQ(target.GetPixel(200, 0) >> 24, 255u);
  EXPECT_EQ(target.GetPixel(0, 0) >> 24, 0u);
}

TEST(GradientColors, ZeroLengthAndMaskedPixelsDrawNothing) {
  CImage32 target(10, 1);
  target.Fill(0);
  TGradientLine line;
  line.x0 = line.x1 = 3;
  EXPECT_FALSE(reru::DrawGradientColors(target, nullptr, NRECT(0, 0, 10, 1), 0, 0, line, kBlack, kWhite, 0));
  reru::CGradMap<reru::TBpp32> ramp;
  EXPECT_FALSE(reru::DrawGradientMap(target, nullptr, NRECT(0, 0, 10, 1), 0, 0, line, ramp));
  line.x1 = 10;
  reru::CImage8 mask(20, 1);
  mask.Fill(255);
  mask.SetPixel(7, 0, 0);  // pixel 2 with the offset 5
  ASSERT_TRUE(reru::DrawGradientColors(target, &mask, NRECT(0, 0, 10, 1), 5, 0, line, kBlack, kWhite, 0));
  EXPECT_EQ(target.GetPixel(2, 0), 0u);
  EXPECT_NE(target.GetPixel(3, 0), 0u);
}

TEST(GradientPreview, LinePlacementFollowsTypeAndWrap) {
  CMangaControl control;
  control.SetForeColor(kBlack);
  control.SetBackColor(kWhite);
  control.gradColor = 0;
  CImage32 preview(100, 20);
  // Linear clamp: black at the left edge to white at the right.
  control.gradType = 0, control.gradWrap = 0;
  reru::DrawGradientPreview(preview, control, nullptr);
  EXPECT_EQ(preview.GetPixel(0, 10), kBlack);
  EXPECT_GT(Red(preview.GetPixel(99, 10)), 250);
  // Repeat: starts at 0.2 of the width, period 0.6 of it (the tool's truncated coefficients put
  // the wrap one pixel after each line end).
  control.gradWrap = 1;
  reru::DrawGradientPreview(preview, control, nullptr);
  EXPECT_LT(Red(preview.GetPixel(21, 10)), 8);
  EXPECT_LT(Red(preview.GetPixel(81, 10)), 8);
  EXPECT_GT(Red(preview.GetPixel(79, 10)), 240);
  EXPECT_EQ(preview.GetPixel(30, 10), preview.GetPixel(90, 10));
  // Circle: centred at (20, 4).
  control.gradType = 1, control.gradWrap = 0;
  reru::DrawGradientPreview(preview, control, nullptr);
  EXPECT_EQ(preview.GetPixel(20, 4), kBlack);
  EXPECT_EQ(preview.GetPixel(99, 19), kWhite);
  // The second circle kind previews as the tool paints it: the linear ramp of the circle line.
  control.gradType = 2;
  reru::DrawGradientPreview(preview, control, nullptr);
  EXPECT_EQ(preview.GetPixel(20, 4), kBlack);
  EXPECT_LT(Red(preview.GetPixel(30, 4)), Red(preview.GetPixel(50, 4)));
}

TEST(GradientPreview, TransparentKindsShowTheCheckerboard) {
  CMangaControl control;
  control.SetForeColor(kBlack);
  control.gradType = 0, control.gradWrap = 0;
  CImage32 preview(100, 20);
  control.gradColor = 1;  // fore to transparent: opaque at the start
  reru::DrawGradientPreview(preview, control, nullptr);
  EXPECT_EQ(preview.GetPixel(0, 0), kBlack);
  EXPECT_GT(Red(preview.GetPixel(99, 0)), 0xF8);
  control.gradColor = 2;  // transparent to fore: the checkerboard of 4-pixel squares at the start
  reru::DrawGradientPreview(preview, control, nullptr);
  EXPECT_EQ(preview.GetPixel(0, 0), kWhite);
  EXPECT_EQ(preview.GetPixel(0, 4), 0xFFD0D0D0u);
  EXPECT_LT(Red(preview.GetPixel(99, 0)), 8);
}

TEST(GradientPreview, CustomKindTakesTheGradientsTypeAndRefreshesTheToolsRamp) {
  CMangaControl control;
  control.gradColor = 3;
  control.gradType = 0, control.gradWrap = 0;
  CImage32 preview(100, 20);
  // Without a custom gradient: the checkerboard only.
  reru::DrawGradientPreview(preview, control, nullptr);
  EXPECT_EQ(preview.GetPixel(0, 0), kWhite);
  EXPECT_EQ(preview.GetPixel(4, 0), 0xFFD0D0D0u);
  // Red to blue, repeating: the line runs from 0.2 to 0.8 of the width.
  CGradMapMaker32 g;
  g.Reset(L"c", 0, 1);
  g.AddAnchorColor(0xFFFF0000u, 1.0, 1, 0.0);
  g.AddAnchorColor(0xFF0000FFu, 1.0, 1, 1.0);
  reru::DrawGradientPreview(preview, control, &g);
  EXPECT_EQ(control.gradMap.param1, 0);
  EXPECT_EQ(control.gradMap.param2, 1);
  ASSERT_NE(control.gradMap.table, nullptr);
  EXPECT_EQ(control.gradMap.table[0], 0xFFFF0000u);
  EXPECT_GT(control.gradMap.table[65535] & 0xFF, 0xF0u);
  EXPECT_EQ(preview.GetPixel(20, 10), 0xFFFF0000u);
  EXPECT_EQ(preview.GetPixel(50, 10), 0xFF80007Fu);    // halfway
  EXPECT_GT(preview.GetPixel(80, 10) & 0xFF, 0xF0u);  // the end of the first period
  EXPECT_EQ(preview.GetPixel(0, 10), preview.GetPixel(60, 10));  // repeats every 60
  EXPECT_EQ(control.gradType, 0);  // the tool's own settings stay
  EXPECT_EQ(control.gradWrap, 0);
}

}  // namespace
