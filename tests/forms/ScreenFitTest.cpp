#include <gtest/gtest.h>

#include <QMainWindow>
#include <optional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/ScreenFit.h"
#include "tests/forms/FormsTestApp.h"

namespace {

TRect Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

std::string Text(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

// Screens in interface pixels as the desktop gives them: one of 3200 x 2000 at 100 % is 1600 x
// 1000 at 200 % and 2133 x 1333 at 150 %; work areas leave a panel out.
const std::vector<TRect> kSmall{Rect(0, 0, 1600, 1000)};
const std::vector<TRect> kPanelled{Rect(0, 0, 1600, 960)};
const std::vector<TRect> kAtOneAndAHalf{Rect(0, 0, 2133, 1333)};
const std::vector<TRect> kBesidePrimary{Rect(0, 0, 1600, 1000), Rect(1600, -200, 1280, 1024)};
const std::vector<TRect> kLeftOfPrimary{Rect(0, 0, 1600, 1000), Rect(-1280, 0, 1280, 984)};

constexpr TFrameLimits kSizeable{true, 0, 0};
constexpr TFrameLimits kFixed{false, 0, 0};

struct FitCase {
  const char* what;
  const std::vector<TRect>* areas;
  TRect frame;
  TFrameLimits limits;
  TRect fitted;
};

TEST(ScreenFit, AFrameIsBroughtOntoItsScreenNoFurtherThanItTakes) {
  const FitCase cases[] = {
      {"inside stays", &kSmall, Rect(100, 80, 400, 300), kSizeable, Rect(100, 80, 400, 300)},
      {"filling the screen exactly stays", &kSmall, Rect(0, 0, 1600, 1000), kSizeable, Rect(0, 0, 1600, 1000)},
      // The main window of a 3200 x 2000 screen at 100 %, started again at 200 %.
      {"main window of the larger screen", &kSmall, Rect(0, 0, 3202, 2002), kSizeable, Rect(0, 0, 1600, 1000)},
      {"larger than a work area with a panel", &kPanelled, Rect(0, 0, 1602, 1000), kSizeable,
       Rect(0, 0, 1600, 960)},
      {"at 150 %", &kAtOneAndAHalf, Rect(0, 0, 3202, 2002), kSizeable, Rect(0, 0, 2133, 1333)},
      // Tool windows along the larger screen's right edge: right of the smaller screen altogether.
      {"right of the screen", &kSmall, Rect(2900, 60, 250, 400), kFixed, Rect(1350, 60, 250, 400)},
      {"reaching past the right edge", &kSmall, Rect(1500, 60, 250, 400), kFixed, Rect(1350, 60, 250, 400)},
      {"below the screen", &kSmall, Rect(40, 1700, 200, 300), kFixed, Rect(40, 700, 200, 300)},
      {"right of and below", &kSmall, Rect(3000, 1900, 200, 300), kSizeable, Rect(1400, 700, 200, 300)},
      {"above and left of the screen", &kSmall, Rect(-300, -50, 200, 300), kFixed, Rect(0, 0, 200, 300)},
      {"partly off the left edge", &kSmall, Rect(-20, 100, 200, 300), kFixed, Rect(0, 100, 200, 300)},
      {"title bar above the top", &kSmall, Rect(500, -10, 200, 300), kSizeable, Rect(500, 0, 200, 300)},
      {"taller than the screen, sizeable", &kSmall, Rect(1200, 300, 300, 1400), kSizeable,
       Rect(1200, 0, 300, 1000)},
      // A window that cannot be made smaller shows its title bar's start, its top left corner.
      {"taller than the screen, fixed", &kSmall, Rect(1200, 300, 300, 1400), kFixed, Rect(1200, 0, 300, 1400)},
      {"wider than the screen, fixed", &kSmall, Rect(900, 100, 1800, 200), kFixed, Rect(0, 100, 1800, 200)},
      {"held by its least size", &kSmall, Rect(10, 10, 2000, 1200), TFrameLimits{true, 1700, 500},
       Rect(0, 0, 1700, 1000)},
      // Two monitors: each window stays on the one it is on, or goes to the nearest.
      {"on the second monitor", &kBesidePrimary, Rect(2000, 100, 300, 400), kFixed, Rect(2000, 100, 300, 400)},
      {"mostly on the second monitor", &kBesidePrimary, Rect(1500, 100, 300, 400), kFixed,
       Rect(1600, 100, 300, 400)},
      {"mostly on the primary", &kBesidePrimary, Rect(1400, 100, 300, 400), kFixed, Rect(1300, 100, 300, 400)},
      {"above the second monitor", &kBesidePrimary, Rect(2000, -700, 300, 400), kFixed,
       Rect(2000, -200, 300, 400)},
      {"far right of both", &kBesidePrimary, Rect(5000, 300, 300, 400), kFixed, Rect(2580, 300, 300, 400)},
      {"left of both, nearer the left one", &kLeftOfPrimary, Rect(-2000, 900, 300, 400), kSizeable,
       Rect(-1280, 584, 300, 400)},
      {"below both, nearer the primary", &kLeftOfPrimary, Rect(100, 1500, 300, 400), kFixed,
       Rect(100, 600, 300, 400)},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(Text(FitFrameOnScreen(c.frame, *c.areas, c.limits)), Text(c.fitted)) << c.what;
  }
}

TEST(ScreenFit, AFrameBelongsToTheMonitorItOverlapsMostElseTheNearestElseThePrimary) {
  struct Case {
    const char* what;
    const std::vector<TRect>* areas;
    TRect frame;
    int area;
  };
  const std::vector<TRect> none;
  const std::vector<TRect> emptyFirst{Rect(0, 0, 0, 0), Rect(0, 0, 800, 600)};
  const std::vector<TRect> apart{Rect(0, 0, 1600, 1000), Rect(1800, 0, 1000, 1000)};
  const Case cases[] = {
      {"no monitors", &none, Rect(0, 0, 100, 100), -1},
      {"inside the primary", &kBesidePrimary, Rect(10, 10, 100, 100), 0},
      {"across both, more on the second", &kBesidePrimary, Rect(1550, 0, 200, 100), 1},
      {"across both, as much on each", &kBesidePrimary, Rect(1500, 0, 200, 100), 0},
      {"nearer the second", &kBesidePrimary, Rect(3000, 0, 100, 100), 1},
      {"as near to each", &apart, Rect(1650, 1100, 100, 100), 0},
      {"nearer the left one", &kLeftOfPrimary, Rect(-400, 1100, 100, 100), 1},
      {"an area without room is passed over", &emptyFirst, Rect(900, 700, 10, 10), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkAreaOf(c.frame, *c.areas), c.area) << c.what;
  // Without a desktop nothing moves.
  EXPECT_EQ(FitFrameOnScreen(Rect(5000, 5000, 10, 10), none, kSizeable), Rect(5000, 5000, 10, 10));
}

// A frame is on the screen where all of it lies on the monitors' work areas, on one or across two.
TEST(ScreenFit, AFrameIsOnTheScreenWhereAllOfItLiesOnTheWorkAreas) {
  struct Case {
    const char* what;
    const std::vector<TRect>* areas;
    TRect frame;
    bool on;
  };
  const std::vector<TRect> none;
  const Case cases[] = {
      {"inside", &kPanelled, Rect(100, 80, 400, 300), true},
      {"filling the work area", &kPanelled, Rect(0, 0, 1600, 960), true},
      {"over the panel", &kPanelled, Rect(100, 800, 400, 200), false},
      {"past the right edge", &kSmall, Rect(1500, 60, 250, 400), false},
      {"beyond it altogether", &kSmall, Rect(2900, 60, 250, 400), false},
      {"across two monitors side by side", &kBesidePrimary, Rect(1500, 100, 300, 400), true},
      // The second monitor starts 200 above the primary: the part above the primary lies on it.
      {"across them, above the primary", &kBesidePrimary, Rect(1500, -100, 300, 400), false},
      {"on the second only", &kBesidePrimary, Rect(2000, -150, 300, 400), true},
      {"no desktop", &none, Rect(5000, 5000, 10, 10), true},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameOnScreen(c.frame, *c.areas), c.on) << c.what;
}

// Windows stacked by their tops, the lower above: a title bar is covered only where a frame further
// down begins within it, more of it across than a shared border.
TEST(ScreenFit, TitleBarsClashWhereALowerFrameBeginsWithinAnUpperTitleBar) {
  struct Case {
    const char* what;
    TDeskWindow a, b;
    bool clash;
  };
  const TDeskWindow upper{Rect(100, 100, 200, 300), 24};
  const auto at = [](int left, int top, bool byTop = true) { return TDeskWindow{Rect(left, top, 200, 300), 24, byTop}; };
  const Case cases[] = {
      {"side by side, sharing a border", upper, at(296, 100), false},
      {"side by side, overlapping", upper, at(290, 100), true},
      {"the lower one within the title bar", upper, at(150, 110), true},
      {"the lower one just below the title bar", upper, at(150, 124), false},
      {"frame on frame", upper, at(100, 400), false},
      {"apart across", upper, at(300, 110), false},
      {"one stacked anyhow, over the lower part", upper, at(150, 300, false), true},
      {"one stacked anyhow, frame on frame", upper, at(100, 400, false), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleBarsClash(c.a, c.b), c.clash) << c.what;
    EXPECT_EQ(TitleBarsClash(c.b, c.a), c.clash) << c.what << ", the other way round";
  }
}

// The nearest place apart from the others, else the nearest where each window keeps all but a
// fifth of itself seen (a half, where not even that is to be had), else the nearest where no title
// bar is covered, within the work area and clear of the main window's bars; the windows as tall as
// they may grow, and the windows that stand apart never overlapped.
TEST(ScreenFit, TheNearestFreePlaceIsApartElseReachableElseWithTitleBarsFree) {
  struct Case {
    const char* what;
    TDeskWindow window;
    std::vector<TDeskWindow> others;
    TRect keepClear;
    TRect area;
    std::optional<TRect> place;
    std::vector<TDeskWindow> apart = {};
  };
  const TRect area = Rect(0, 0, 1000, 800);
  const TRect bars = Rect(0, 0, 1000, 40);
  const TDeskWindow block{Rect(100, 100, 300, 300), 24};
  const Case cases[] = {
      {"free where it is", {Rect(500, 100, 200, 100), 24}, {block}, bars, area, Rect(500, 100, 200, 100)},
      {"beside a shared border", {Rect(396, 100, 200, 100), 24}, {block}, bars, area, Rect(396, 100, 200, 100)},
      {"a little over the lower edge", {Rect(150, 396, 200, 100), 24}, {block}, bars, area, Rect(150, 400, 200, 100)},
      {"over another: to its nearer edge", {Rect(300, 150, 200, 100), 24}, {block}, bars, area,
       Rect(400, 150, 200, 100)},
      {"on the main window's bars", {Rect(600, 10, 200, 100), 24}, {block}, bars, area, Rect(600, 40, 200, 100)},
      {"past the area's edge, onto another", {Rect(850, 300, 200, 100), 24}, {{Rect(600, 260, 250, 200), 24}},
       TRect{}, area, Rect(800, 160, 200, 100)},
      // No room apart: on the lower part of the one above, a third of it, at the area's foot.
      {"no room apart", {Rect(0, 10, 400, 200), 24}, {{Rect(0, 0, 400, 150), 24}}, TRect{}, Rect(0, 0, 400, 300),
       Rect(0, 100, 400, 200)},
      // The lower tenth of the one above rather than staying on half of it.
      {"no room apart, a tenth over the one above", {Rect(0, 50, 200, 100), 24}, {{Rect(0, 0, 200, 100), 24}},
       TRect{}, Rect(0, 0, 200, 190), Rect(0, 90, 200, 100)},
      {"room for no less than two fifths over the one above", {Rect(0, 30, 200, 100), 24},
       {{Rect(0, 0, 200, 100), 24}}, TRect{}, Rect(0, 0, 200, 160), Rect(0, 60, 200, 100)},
      // Not even half of the one above stays seen: just below its title bar.
      {"no room for half of it", {Rect(0, 10, 400, 180), 24}, {{Rect(0, 0, 400, 150), 24}}, TRect{},
       Rect(0, 0, 400, 210), Rect(0, 24, 400, 180)},
      // Three fifths under one stacked above it (its frame begins further down): over half of
      // that one instead.
      {"mostly under one below", {Rect(0, 0, 200, 100), 24}, {{Rect(0, 40, 200, 100), 24}}, TRect{},
       Rect(0, 0, 200, 190), Rect(0, 90, 200, 100)},
      // A window that grows downwards keeps room below for its tallest: off the one under it.
      {"grown, onto the one below", {Rect(0, 0, 100, 50), 24, true, 150}, {{Rect(0, 100, 100, 100), 24}}, TRect{},
       Rect(0, 0, 300, 300), Rect(100, 0, 100, 50)},
      {"beside one grown over its place", {Rect(0, 100, 100, 100), 24}, {{Rect(0, 0, 100, 50), 24, true, 150}},
       TRect{}, Rect(0, 0, 300, 300), Rect(0, 150, 100, 100)},
      // One that stands where the user put it is overlapped by no part where there is room; where
      // there is none, it is only kept off its title bar, not given a fifth of itself.
      {"no room apart from one the user put", {Rect(0, 10, 200, 100), 24}, {}, TRect{}, Rect(0, 0, 200, 190),
       Rect(0, 24, 200, 100), {{Rect(0, 0, 200, 100), 24}}},
      {"no room apart, stacked anyhow", {Rect(0, 10, 400, 200), 24, false}, {{Rect(0, 0, 400, 150), 24}}, TRect{},
       Rect(0, 0, 400, 300), std::nullopt},
      {"larger than the area", {Rect(0, 0, 1200, 100), 24}, {}, TRect{}, area, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TRect> place = NearestFreePlace(c.window, c.others, c.keepClear, c.area, c.apart);
    EXPECT_EQ(place ? Text(*place) : "none", c.place ? Text(*c.place) : "none") << c.what;
  }
}

// A window's frame, title bar and borders included, is what is fitted, and what the window is
// given back is its own size within that frame; a tool window of fixed size keeps its size.
TEST(ScreenFit, AFormIsFittedByItsFrameAndAFixedOneOnlyMoved) {
  FormsApp();
  const std::vector<TRect> areas{Rect(0, 0, 1000, 700)};
  TForm sizeable(nullptr, fsNormal, bsSizeable);
  sizeable.SetBounds(2500, 1500, 1900, 1300);
  const int extraWidth = sizeable.FrameExtraWidth();
  const int extraHeight = sizeable.FrameExtraHeight();
  ASSERT_GT(extraHeight, 0);
  EXPECT_TRUE(FitFormOnScreen(sizeable, areas));
  EXPECT_EQ(Text(Rect(sizeable.Left(), sizeable.Top(), sizeable.Width() + extraWidth, sizeable.Height() + extraHeight)),
            Text(Rect(0, 0, 1000, 700)));
  EXPECT_FALSE(FitFormOnScreen(sizeable, areas)) << "a fitted window stays";

  TForm fixed(nullptr, fsNormal, bsToolWindow);
  fixed.SetBounds(1200, 40, 200, 300);
  EXPECT_TRUE(FitFormOnScreen(fixed, areas));
  EXPECT_EQ(fixed.Width(), 200);
  EXPECT_EQ(fixed.Height(), 300);
  EXPECT_EQ(fixed.Left(), 1000 - 200 - fixed.FrameExtraWidth());
  EXPECT_EQ(fixed.Top(), 40);

  // A maximised window is the desk's to place.
  TForm maximised(nullptr, fsNormal, bsSizeable);
  maximised.SetBounds(3000, 40, 200, 300);
  maximised.Show();
  maximised.SetWindowState(wsMaximized);
  EXPECT_FALSE(FitFormOnScreen(maximised, areas));
}

}  // namespace
