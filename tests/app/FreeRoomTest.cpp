// The free part of a view that windows floating over it leave for a page: the rectangle clear of
// them in which the page is shown largest, or none when what they leave is too small.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/FreeRoom.h"

// Found by the test's messages beside the rectangle's type.
static void PrintTo(const TRect& r, std::ostream* out) {
  *out << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

namespace {

TEST(FreeRoom, ThePageGoesWhereItIsShownLargest) {
  constexpr TRect kView{0, 0, 1000, 800};
  constexpr TRect kNone{};
  struct Case {
    const char* what;
    TRect room;
    std::vector<TRect> covers;
    int pageWidth, pageHeight, minSide;
    TRect want;
  };
  const Case cases[] = {
      {"nothing over the view", kView, {}, 2000, 1000, 200, kView},
      {"windows beside the view only", kView, {{1000, 0, 1300, 800}, {-300, 0, 0, 400}, {0, 800, 500, 900}}, 2000,
       1000, 200, kView},
      {"columns at the left and right", kView, {{0, 0, 200, 800}, {800, 0, 1000, 800}}, 2000, 1000, 200,
       {200, 0, 800, 800}},
      {"a wide page goes below a window at the top right", kView, {{700, 0, 1000, 300}}, 2000, 1000, 200,
       {0, 300, 1000, 800}},
      {"a tall page goes beside it", kView, {{700, 0, 1000, 300}}, 1000, 2000, 200, {0, 0, 700, 800}},
      {"overlapping windows", kView, {{700, 0, 1000, 500}, {650, 400, 900, 800}}, 2000, 1000, 100,
       {0, 0, 700, 400}},
      {"the room the rulers leave", {20, 20, 1000, 800}, {{0, 0, 220, 800}}, 2000, 1000, 200,
       {220, 20, 1000, 800}},
      {"a window over the whole view", kView, {{-10, -10, 1010, 810}}, 2000, 1000, 200, kNone},
      {"only a strip narrower than the least useful side", kView, {{150, 0, 1000, 800}}, 2000, 1000, 200, kNone},
      {"an empty page", kView, {}, 0, 1000, 200, kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LargestFreeRoom(c.room, c.covers, c.pageWidth, c.pageHeight, c.minSide), c.want) << c.what;
  }
}

}  // namespace
