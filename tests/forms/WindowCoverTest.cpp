#include "forms/WindowCover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "forms/ScreenFit.h"

namespace {

TRect Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

TDeskWindow At(const TRect& frame, bool byTop = true, int grownHeight = 0) { return {frame, 24, byTop, grownHeight}; }

// A window of 200 x 100 at the desk's corner: 20000 pixels, of which a fifth is 4000.
const TDeskWindow kWindow = At(Rect(0, 0, 200, 100));

// The windows stacked by their tops, the lower one above: only those whose frames begin as far
// down or further lie over the window, each pixel counted once, a shared border not at all.
TEST(WindowCover, TheCoverIsWhatTheWindowsStackedAboveItLayOverOnce) {
  struct Case {
    const char* what;
    std::vector<TDeskWindow> others;
    std::int64_t covered;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"one further down, over the lower rows", {At(Rect(0, 60, 200, 100))}, 200 * 40},
      {"one further up, stacked under it", {At(Rect(0, -60, 200, 100))}, 0},
      {"one stacked anyhow, further up", {At(Rect(0, -60, 200, 100), false)}, 200 * 40},
      {"one at the same top", {At(Rect(150, 0, 200, 100))}, 50 * 100},
      {"two over the same corner, once", {At(Rect(100, 50, 200, 100)), At(Rect(150, 80, 200, 100))}, 100 * 50},
      {"two side by side", {At(Rect(0, 80, 100, 100)), At(Rect(100, 80, 100, 100))}, 200 * 20},
      {"a neighbour sharing a border", {At(Rect(196, 50, 200, 100))}, 0},
      {"a neighbour a pixel further in", {At(Rect(195, 50, 200, 100))}, 5 * 50},
      {"one that grows down over it", {At(Rect(100, 40, 100, 20), true, 60)}, 100 * 60},
  };
  for (const Case& c : cases) EXPECT_EQ(CoveredArea(kWindow, c.others), c.covered) << c.what;
}

// More than the bound is mostly covered, the bound itself not; a window that grows counts at its
// tallest too.
TEST(WindowCover, MostlyCoveredIsMoreThanTheBoundAtItsHeightOrGrown) {
  struct Case {
    const char* what;
    TDeskWindow window;
    std::vector<TDeskWindow> others;
    int percent;
    bool mostly;
  };
  const TDeskWindow grows = At(Rect(0, 0, 200, 100), true, 200);
  const Case cases[] = {
      {"a fifth", kWindow, {At(Rect(0, 80, 200, 100))}, kMostCoveredPercent, false},
      {"a row more than a fifth", kWindow, {At(Rect(0, 79, 200, 100))}, kMostCoveredPercent, true},
      {"a half, crowded", kWindow, {At(Rect(0, 50, 200, 100))}, kCrowdedCoveredPercent, false},
      {"a row more than a half, crowded", kWindow, {At(Rect(0, 49, 200, 100))}, kCrowdedCoveredPercent, true},
      // 80 of its 200 rows at its tallest, none at its height now.
      {"grown, two fifths", grows, {At(Rect(0, 120, 200, 100))}, kMostCoveredPercent, true},
      {"grown, two fifths, crowded", grows, {At(Rect(0, 120, 200, 100))}, kCrowdedCoveredPercent, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MostlyCovered(c.window, c.others, c.percent), c.mostly) << c.what;
}

// A window stands reachable where no title bar is covered, it is not mostly under the others, and
// it puts none of them mostly under it; one already mostly covered keeps it away only where it
// covers more of it.
TEST(WindowCover, AWindowStandsReachableWhereItAndTheOthersStaySeen) {
  struct Case {
    const char* what;
    TDeskWindow window;
    std::vector<TDeskWindow> others;
    int percent;
    bool reachable;
  };
  const TDeskWindow upper = At(Rect(0, 0, 200, 100));
  // The upper one's lower two fifths lie under these two already.
  const std::vector<TDeskWindow> coveredUpper{upper, At(Rect(0, 60, 100, 100)), At(Rect(100, 60, 100, 100))};
  const Case cases[] = {
      {"alone", kWindow, {}, kMostCoveredPercent, true},
      {"on another's title bar", At(Rect(50, 10, 200, 100)), {upper}, kMostCoveredPercent, false},
      {"over the lower fifth of the one above", At(Rect(0, 80, 200, 100)), {upper}, kMostCoveredPercent, true},
      {"over a quarter of the one above", At(Rect(0, 75, 200, 100)), {upper}, kMostCoveredPercent, false},
      {"over a quarter of the one above, crowded", At(Rect(0, 75, 200, 100)), {upper}, kCrowdedCoveredPercent,
       true},
      {"a quarter under the one below", kWindow, {At(Rect(0, 75, 200, 100))}, kMostCoveredPercent, false},
      // 6 pixels wide across the two that lie over the upper one, overlapping neither by more than a
      // shared border: over the upper one only where they already are, or higher.
      {"over what already lies under others", At(Rect(98, 70, 6, 50)), coveredUpper, kMostCoveredPercent, true},
      {"over more of what lies mostly under others", At(Rect(98, 40, 6, 50)), coveredUpper, kMostCoveredPercent,
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(StandsReachable(c.window, c.others, c.percent), c.reachable) << c.what;
}

}  // namespace
