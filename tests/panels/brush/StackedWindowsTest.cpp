// A window right below another in a column gives way when the upper one grows or shrinks.

#include <gtest/gtest.h>

#include <optional>

#include "panels/brush/StackedWindows.h"

namespace {

// The upper window 212 wide, its frame 108 high; the lower one meets it and ends at 353.
constexpr TRect kUpper{1156, 375, 1368, 483};
constexpr TRect kLower{1156, 483, 1368, 728};
constexpr int kShortest = 150;
constexpr int kScreen = 1000;

TRect Taller(TRect r, int by) {
  r.Bottom += by;
  return r;
}

TRect Moved(TRect r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TEST(StackedWindows, TheWindowRightBelowFollowsTheUpperLowerEdgeAndKeepsItsOwn) {
  const struct {
    const char* what;
    TRect lower, before, after;
    std::optional<TRect> moved;
  } cases[] = {
      {"two option rows more", kLower, kUpper, Taller(kUpper, 33), TRect{1156, 516, 1368, 728}},
      {"the rows gone again", TRect{1156, 516, 1368, 728}, Taller(kUpper, 33), kUpper, kLower},
      {"a few pixels apart", Moved(kLower, 0, 3), kUpper, Taller(kUpper, 33), TRect{1156, 516, 1368, 731}},
      // Placed anew for a window that already has its rows: the lower one reached over them.
      {"reaching over the rows", kLower, Taller(kUpper, 33), Taller(kUpper, 33), TRect{1156, 516, 1368, 728}},
      {"shifted a little sideways", Moved(kLower, 40, 0), kUpper, Taller(kUpper, 33), TRect{1196, 516, 1408, 728}},
      {"left shorter than it may be", kLower, kUpper, Taller(kUpper, 145), TRect{1156, 628, 1368, 778}},
      {"at the screen's lower edge", Moved(kLower, 0, 250), Moved(kUpper, 0, 250), Moved(Taller(kUpper, 145), 0, 250),
       TRect{1156, 878, 1368, kScreen}},
      // Windows that do not stand right below it keep their frames.
      {"beside it", Moved(kLower, 214, 0), kUpper, Taller(kUpper, 33), std::nullopt},
      {"sharing a border pixel", Moved(kLower, 211, 0), kUpper, Taller(kUpper, 33), std::nullopt},
      {"above it", Moved(kLower, 0, -400), kUpper, Taller(kUpper, 33), std::nullopt},
      {"level with it", Moved(kLower, 0, -108), kUpper, Taller(kUpper, 33), std::nullopt},
      {"further down", Moved(kLower, 0, 40), kUpper, Taller(kUpper, 33), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TRect> moved = GiveWayBelow(c.lower, c.before, c.after, kShortest, kScreen);
    ASSERT_EQ(moved.has_value(), c.moved.has_value());
    if (!moved) continue;
    EXPECT_EQ(moved->Left, c.moved->Left);
    EXPECT_EQ(moved->Top, c.moved->Top);
    EXPECT_EQ(moved->Right, c.moved->Right);
    EXPECT_EQ(moved->Bottom, c.moved->Bottom);
  }
}

}  // namespace
