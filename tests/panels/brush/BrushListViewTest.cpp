#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panels/brush/BrushListView.h"
#include "forms/ListCtrls.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/objects/text/ScriptedFont.h"

namespace {

using reru::CBrushInfo;
using reru::CBrushListGroup;
using reru::CMangaBrushListView;

CBrushInfo Brush(const wchar_t* name, int group, int kind = reru::BrushPen, double size = 10.0) {
  CBrushInfo b;
  b.name = name;
  b.group = group;
  b.SetKind(kind);
  b.SetBasic(size, true, false, 0.0);
  return b;
}

// Groups "A" (open) and "B" (open); brushes b0..b6 with groups 0, 0, 0, -1, 1, 1, -1:
// rows are  A, b0, b1, b2, B, b4, b5, b3, b6.
class ListView : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    bar = new TScrollBar(nullptr, sbVertical);
    const int groups[] = {0, 0, 0, -1, 1, 1, -1};
    for (int i = 0; i < 7; ++i) brushes.push_back(Brush((L"b" + std::to_wstring(i)).c_str(), groups[i]));
    view.Setup(bar, 70, &brushes);
    view.Groups() = {CBrushListGroup{true, L"A"}, CBrushListGroup{true, L"B"}};
    view.Resize(158, 400, 170, 64);
  }
  void TearDown() override { TObject::Free(bar); }

  // A release after a vertical drag of the given distance ending on window y.
  CMangaBrushListView::TResult Drag(int fromY, int toY, int button = 1) {
    view.MouseDown(30, fromY, button);
    view.MouseMove(30, toY);
    return view.MouseUp(30, toY);
  }
  static int RowY(int row) { return 70 + row * 20 + 5; }

  TScrollBar* bar = nullptr;
  std::vector<CBrushInfo> brushes;
  CMangaBrushListView view;
};

TEST(BrushListViewStatics, KindColoursAndSizeTexts) {
  const std::uint32_t colours[] = {0xFF303030, 0xFFD0D0D0, 0xFF83E6FF, 0xFFFFFFFF, 0xFF1BBB00, 0xFF107300,
                                   0xFFFFB4FE, 0xFFFFE4CF, 0xFFC0B5FF, 0xFFFF3A3A, 0xFFEEE323, 0xFFC6ED74,
                                   0xFF3A59F8, 0xFFBE22FF, 0xFFFFAC00, 0xFFC7AA72};
  for (int kind = 0; kind < 16; ++kind) EXPECT_EQ(CMangaBrushListView::KindColor(kind), colours[kind]) << kind;
  EXPECT_EQ(CMangaBrushListView::KindColor(16), 0xFFFFFFFFu);
  EXPECT_EQ(CMangaBrushListView::KindColor(-1), 0xFFFFFFFFu);

  const struct {
    double size;
    const wchar_t* text;
  } sizes[] = {{8.5, L"8.5"}, {15, L"15.0"}, {0.1, L"0.1"}, {99.96, L"100.0"}, {100, L"100"}, {150.7, L"150"},
               {2000, L"2000"}};
  for (const auto& s : sizes) EXPECT_EQ(CMangaBrushListView::SizeText(s.size), s.text) << s.size;
}

TEST_F(ListView, RowsFollowGroupsAndFolding) {
  EXPECT_EQ(view.RowCount(), 9);
  bool header = false;
  const int expected[] = {0, 0, 1, 2, 1, 4, 5, 3, 6};
  const bool headers[] = {true, false, false, false, true, false, false, false, false};
  for (int row = 0; row < 9; ++row) {
    EXPECT_EQ(view.HitTest(RowY(row), header), expected[row]) << row;
    EXPECT_EQ(header, headers[row]) << row;
  }
  EXPECT_EQ(view.HitTest(RowY(9), header), -1);
  EXPECT_EQ(view.HitTest(60, header), -1);
  EXPECT_EQ(view.RowOf(4), 5);
  EXPECT_EQ(view.RowOf(6), 8);

  // A press on an open header folds it; its brushes stay in the navigation order.
  view.MouseDown(30, RowY(0), 1);
  view.MouseUp(30, RowY(0));
  EXPECT_FALSE(view.Groups()[0].expand);
  EXPECT_EQ(view.RowCount(), 6);
  EXPECT_EQ(view.HitTest(RowY(1), header), 1);
  EXPECT_TRUE(header);
  EXPECT_EQ(view.NavigationOrder(), (std::vector<int>{0, 1, 2, 4, 5, 3, 6}));

  // An empty group has nothing to show: its header does not fold.
  view.Groups().push_back(CBrushListGroup{false, L"C"});
  view.MouseDown(30, RowY(3), 1);
  view.MouseUp(30, RowY(3));
  EXPECT_FALSE(view.Groups()[2].expand);
}

TEST_F(ListView, ABrushOfAGroupThatDoesNotExistIsListedAndNavigatedAsUngrouped) {
  brushes[6].group = 5;
  EXPECT_EQ(view.RowCount(), 9);
  bool header = false;
  EXPECT_EQ(view.HitTest(RowY(8), header), 6);
  EXPECT_EQ(view.GroupBrushes(-1), (std::vector<int>{3, 6}));
  view.Select(3);
  EXPECT_EQ(view.NextBrush(), 6);
  // Its stored group is kept, for the file.
  EXPECT_EQ(brushes[6].group, 5);
}

TEST_F(ListView, PressSelectsAndRightPressOnlyDrags) {
  EXPECT_EQ(view.MouseDown(30, RowY(2), 1), (CMangaBrushListView::TResult{1, 1}));
  EXPECT_EQ(view.Selected(), 1);
  EXPECT_TRUE(view.IsDragging());
  EXPECT_EQ(view.DragSource(), 1);
  view.MouseUp(30, RowY(2));
  // A second press on the selected row changes nothing.
  EXPECT_EQ(view.MouseDown(30, RowY(2), 1), (CMangaBrushListView::TResult{0, 0}));
  view.MouseUp(30, RowY(2));
  EXPECT_EQ(view.MouseDown(30, RowY(5), 2), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(view.Selected(), 1);
  EXPECT_EQ(view.DragSource(), 4);
  view.MouseUp(30, RowY(5));
  EXPECT_FALSE(view.IsDragging());
  EXPECT_EQ(view.DragSource(), -1);

  // The press that belongs to a double click does nothing.
  view.SkipNextMouseDown();
  EXPECT_EQ(view.MouseDown(30, RowY(3), 1), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(view.Selected(), 1);
  EXPECT_FALSE(view.IsDragging());
}

TEST_F(ListView, DroppingABrushOfOneGroupOnABrushOfAnotherMovesItThere) {
  // b5 (group 1) sits at row 6, b2 (group 0) at row 3.
  EXPECT_EQ(view.RowOf(5), 6);
  EXPECT_EQ(view.RowOf(2), 3);
  const auto result = Drag(RowY(6), RowY(3));
  EXPECT_EQ(result, (CMangaBrushListView::TResult{1, 2}));
  EXPECT_EQ(brushes[2].name, L"b5");
  EXPECT_EQ(brushes[2].group, 0);
  EXPECT_EQ(brushes[3].name, L"b2");
  EXPECT_EQ(brushes[4].name, L"b3");
  EXPECT_EQ(brushes[5].name, L"b4");
  EXPECT_EQ(brushes[6].name, L"b6");
  EXPECT_EQ(view.Selected(), 2);

  // Downwards: b0 dropped on b2 (now at index 3, row 4) moves b1, b5 and b2 up one place.
  const auto down = Drag(RowY(1), RowY(4));
  EXPECT_EQ(down.first, 1);
  EXPECT_EQ(brushes[down.second].name, L"b0");
}

TEST_F(ListView, ShortDragsAndDropsOnTheOwnRowNeverReorder) {
  const std::vector<CBrushInfo> before = brushes;
  const auto names = [](const std::vector<CBrushInfo>& v) {
    std::wstring all;
    for (const CBrushInfo& b : v) all += b.name + L",";
    return all;
  };
  // 13 pixels of travel onto the row above is no drag.
  view.MouseDown(30, RowY(6), 1);
  view.MouseMove(30, RowY(6) - 7);
  view.MouseMove(30, RowY(6) - 13);
  view.MouseUp(30, RowY(6) - 13);
  EXPECT_EQ(names(brushes), names(before));
  // 14 pixels onto the row above is.
  view.MouseDown(30, RowY(6), 1);
  view.MouseMove(30, RowY(6) - 14);
  EXPECT_EQ(view.MouseUp(30, RowY(6) - 14).first, 1);
  EXPECT_NE(names(brushes), names(before));
  brushes = before;
  // A long drag back onto its own row.
  view.MouseDown(30, RowY(6), 1);
  view.MouseMove(30, RowY(1));
  view.MouseMove(30, RowY(6));
  EXPECT_EQ(view.MouseUp(30, RowY(6)), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(names(brushes), names(before));
}

TEST_F(ListView, ADropOnAGroupHeaderRegroupsWithoutMoving) {
  view.Groups()[1].expand = false;
  view.Select(6);
  // b3 (row 5 now that B is folded: A, b0, b1, b2, B, b3, b6) onto header A.
  bool header = false;
  ASSERT_EQ(view.HitTest(RowY(5), header), 3);
  view.MouseDown(30, RowY(5), 2);
  view.MouseMove(30, RowY(0));
  EXPECT_EQ(view.MouseUp(30, RowY(0)), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(brushes[3].name, L"b3");
  EXPECT_EQ(brushes[3].group, 0);
  EXPECT_TRUE(view.Groups()[0].expand);
  EXPECT_EQ(view.Selected(), 6);
  // Into the folded group: it opens.
  view.MouseDown(30, RowY(1), 1);
  view.MouseMove(30, RowY(5));
  view.MouseUp(30, RowY(5));
  EXPECT_EQ(brushes[0].group, 1);
  EXPECT_TRUE(view.Groups()[1].expand);
}

TEST_F(ListView, ReleasingOverTheGearGivesActionTwoOnBrushRowsOnly) {
  reru::CImage32 gear(12, 12);
  view.SetIcon(&gear);
  const int gearX = 158 - 12 - 4;
  view.MouseDown(gearX + 2, RowY(2), 1);
  EXPECT_EQ(view.MouseUp(gearX + 2, RowY(2)), (CMangaBrushListView::TResult{2, 0}));
  view.MouseDown(gearX - 1, RowY(2), 1);
  EXPECT_EQ(view.MouseUp(gearX - 1, RowY(2)).first, 0);
  view.MouseDown(gearX + 2, RowY(0), 1);
  EXPECT_EQ(view.MouseUp(gearX + 2, RowY(0)).first, 0);
}

TEST_F(ListView, PreviousAndNextFollowTheNavigationOrder) {
  // Order: 0, 1, 2, 4, 5, 3, 6.
  view.Select(-1);
  EXPECT_EQ(view.NextBrush(), 0);
  view.Select(2);
  EXPECT_EQ(view.NextBrush(), 4);
  EXPECT_EQ(view.PrevBrush(), 1);
  view.Select(3);
  EXPECT_EQ(view.PrevBrush(), 5);
  view.Select(6);
  EXPECT_EQ(view.NextBrush(), -1);
  view.Select(0);
  EXPECT_EQ(view.PrevBrush(), -1);

  brushes.resize(1);
  EXPECT_EQ(view.NextBrush(), -1);
  brushes.clear();
  view.Select(0);
  EXPECT_EQ(view.Selected(), -1);
  EXPECT_EQ(view.PrevBrush(), -1);
  EXPECT_EQ(view.RowCount(), 2);
}

TEST_F(ListView, TheScrollBarCoversTheRows) {
  view.Resize(158, 100, 170, 64);
  EXPECT_TRUE(bar->Enabled());
  EXPECT_EQ(bar->Max(), 9 * 20);
  EXPECT_EQ(bar->PageSize(), 101);
  view.ScrollToEnd();
  EXPECT_EQ(bar->Position(), 180 - 101);
  // Scrolled by 79: 80 pixels into the list is row 4 (group B), 100 pixels row 5 (b4).
  bool header = false;
  EXPECT_EQ(view.HitTest(70 + 1, header), 1);
  EXPECT_TRUE(header);
  EXPECT_EQ(view.HitTest(70 + 21, header), 4);
  EXPECT_FALSE(header);
  view.Resize(158, 400, 170, 64);
  EXPECT_FALSE(bar->Enabled());
  EXPECT_EQ(bar->Position(), 0);
}

// A list area of 100 pixels over the nine rows (180 pixels): a brush is brought into sight by the
// least scroll that shows its row whole, down to the last row at the list's very end; a row seen
// whole stays put, and a brush of a folded group has no row to show.
TEST_F(ListView, ScrollingToABrushShowsItsRowWhole) {
  view.Resize(158, 100, 170, 64);
  const struct {
    const char* what;
    int from, brush;
    bool inSight;
    int to;
  } cases[] = {
      {"just below the area", 0, 4, false, 20},        // b4, row 5 (100 .. 120)
      {"its top pixel seen", 1, 4, true, 20},
      {"the last row", 0, 6, false, 80},               // b6, row 8 (160 .. 180)
      {"above the area", 50, 0, false, 20},            // b0, row 1 (20 .. 40)
      {"its lower pixel seen", 39, 0, true, 20},
      {"seen whole", 10, 2, true, 10},                 // b2, row 3 (60 .. 80)
      {"seen whole at the lower edge", 60, 5, true, 60},  // b5, row 6 (120 .. 140)
      {"none chosen", 30, -1, false, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bar->SetPosition(c.from);
    ASSERT_EQ(view.ScrollPosition(), c.from);
    EXPECT_EQ(view.BrushRowInSight(c.brush), c.inSight);
    view.ScrollToBrush(c.brush);
    EXPECT_EQ(view.ScrollPosition(), c.to);
    if (c.brush != -1) {
      EXPECT_TRUE(view.BrushRowInSight(c.brush));
    }
  }
  view.Groups()[1].expand = false;
  view.UpdateScrollRange();
  bar->SetPosition(0);
  EXPECT_FALSE(view.BrushRowInSight(4));
  view.ScrollToBrush(4);
  EXPECT_EQ(view.ScrollPosition(), 0);
}

TEST_F(ListView, RowsAreDrawnWithTheirColoursMarksAndVeil) {
  brushes[1].SetKind(reru::BrushScript);
  brushes[1].size = 12.0;  // stored 10: the size shows red
  view.Select(1);
  view.DrawList(false);
  const reru::CImage32& img = view.ListImage();
  // Header A and its outline.
  EXPECT_EQ(img.GetPixel(60, 2), 0xFFDBDBDBu);
  EXPECT_EQ(img.GetPixel(60, 0), 0xFF808080u);
  // b1's row (row 2, indented): its kind marker, the selection blend over white, the red size.
  EXPECT_EQ(img.GetPixel(20 + 3 + 7, 40 + 3 + 7), 0xFFFF3A3Au);
  const std::uint32_t selected = img.GetPixel(150, 50);
  EXPECT_NE(selected, 0xFFFFFFFFu);
  // The text is smoothed: the middles of its strokes are red all but through.
  bool red = false;
  for (int y = 41; y < 59; ++y) {
    for (int x = 42; x < 72; ++x) {
      const std::uint32_t p = img.GetPixel(x, y);
      red = red || (((p >> 16) & 0xFF) >= 0xF0 && ((p >> 8) & 0xFF) <= 0x10 && (p & 0xFF) <= 0x10);
    }
  }
  EXPECT_TRUE(red);
  // An unselected ungrouped row starts at x 0 and is white.
  EXPECT_EQ(img.GetPixel(150, 7 * 20 + 10), 0xFFFFFFFFu);
  // Below the rows the checkerboard of 4-pixel squares shows.
  const std::uint32_t a = img.GetPixel(0, 9 * 20 + 1);
  const std::uint32_t b = img.GetPixel(4, 9 * 20 + 1);
  EXPECT_TRUE((a == 0xFFFFFFFFu && b == 0xFFE8E8E8u) || (a == 0xFFE8E8E8u && b == 0xFFFFFFFFu));
  EXPECT_EQ(img.GetPixel(3, 9 * 20 + 1), a);

  reru::test::CScriptedFontScope font;
  view.DrawList(false);
  EXPECT_TRUE(font->AllInListStyle()) << "smoothed, with the lists' light bold";
  EXPECT_TRUE(font->AnyBold()) << "the selected brush's size and name";

  view.DrawList(true);
  // White over the header grey at opacity 192.
  const std::uint32_t veiled = view.ListImage().GetPixel(60, 2);
  EXPECT_GT(veiled & 0xFF, 0xDBu + (0xFF - 0xDB) / 2);
}

}  // namespace
