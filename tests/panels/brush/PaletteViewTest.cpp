#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panels/brush/PaletteView.h"
#include "forms/ListCtrls.h"
#include "tests/forms/FormsTestApp.h"

namespace {

using reru::CMangaPalette;
using reru::CMangaPaletteView;
using reru::TPaletteAction;

std::vector<CMangaPalette> Page(int n) {
  std::vector<CMangaPalette> page;
  for (int i = 0; i < n; ++i) page.push_back({0xFF000000u | static_cast<std::uint32_t>(i * 0x010203), L"c" + std::to_wstring(i)});
  return page;
}

std::wstring Names(const std::vector<CMangaPalette>& page) {
  std::wstring all;
  for (const CMangaPalette& e : page) all += e.name + L",";
  return all;
}

// A 188-pixel wide grid (13 cells a row) of 30 pixels' height below a 25-pixel panel.
class PaletteGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    bar = new TScrollBar(nullptr, sbVertical);
    page = Page(30);
    view.Init(bar, 25, &page);
    view.Resize(188, 30);
    view.Draw(nullptr);
  }
  void TearDown() override { TObject::Free(bar); }
  // Client point of cell (column, row).
  static int X(int column) { return column * 14 + 7; }
  static int Y(int row) { return 25 + row * 14 + 7; }
  TPaletteAction Click(int fromColumn, int fromRow, int toColumn, int toRow, int button = 1) {
    view.MouseDown(X(fromColumn), Y(fromRow), button);
    view.MouseMove(X(toColumn), Y(toRow));
    return view.MouseUp();
  }

  TScrollBar* bar = nullptr;
  std::vector<CMangaPalette> page;
  CMangaPaletteView view;
};

TEST_F(PaletteGrid, CellsWrapIntoRowsOfTheWidth) {
  EXPECT_EQ(CMangaPaletteView::CellSize(), 14);
  EXPECT_EQ(view.Columns(), 13);
  EXPECT_EQ(view.Rows(), 3);
  EXPECT_EQ(view.HitTest(X(0), Y(0)), 0);
  EXPECT_EQ(view.HitTest(X(12), Y(1)), 25);
  EXPECT_EQ(view.HitTest(X(3), Y(2)), 29);
  // Right of the last column, after the last entry, below the last row, above the grid.
  EXPECT_EQ(view.HitTest(13 * 14 + 1, Y(0)), -1);
  EXPECT_EQ(view.HitTest(X(4), Y(2)), -1);
  EXPECT_EQ(view.HitTest(X(0), Y(3)), -1);
  EXPECT_EQ(view.HitTest(X(0), 20), -1);

  // Each cell: white rim, the colour inside.
  const reru::CImage32& img = view.Image();
  EXPECT_EQ(img.GetPixel(14 + 5, 5), page[1].colour);
  EXPECT_GT(img.GetPixel(14 + 13, 5) & 0xFF, 200u);
  // Right of the last column the checkerboard shows.
  const std::uint32_t right = img.GetPixel(13 * 14 + 1, 5);
  EXPECT_TRUE(right == 0xFFFFFFFFu || right == 0xFFE8E8E8u);

  // Widths: two cells or fewer give one column; an empty page has no column and one row.
  const struct {
    int width;
    int columns;
  } widths[] = {{20, 1}, {28, 1}, {29, 2}, {42, 2}, {43, 3}};
  for (const auto& w : widths) {
    view.Resize(w.width, 30);
    view.Draw(nullptr);
    EXPECT_EQ(view.Columns(), w.columns) << w.width;
  }
  std::vector<CMangaPalette> empty;
  view.Init(bar, 25, &empty);
  view.Draw(nullptr);
  EXPECT_EQ(view.Columns(), 0);
  EXPECT_EQ(view.Rows(), 1);
  EXPECT_EQ(view.HitTest(X(0), Y(0)), -1);
}

TEST_F(PaletteGrid, TheScrollBarReachesEveryRowAndShiftsTheCells) {
  EXPECT_TRUE(bar->Enabled());
  EXPECT_EQ(bar->Max(), 3 * 14);
  EXPECT_EQ(bar->PageSize(), 31);
  bar->SetPosition(0);
  // 13 entries more: four rows; the range follows at once.
  for (const CMangaPalette& e : Page(13)) page.push_back(e);
  view.UpdateScrollRange();
  EXPECT_EQ(bar->Max(), 4 * 14);
  bar->SetPosition(7);
  view.Draw(nullptr);
  // Scrolled by 7: the view's top edge is half-way into the first row.
  EXPECT_EQ(view.HitTest(X(0), 25), 0);
  EXPECT_EQ(view.HitTest(X(0), 25 + 7), 13);
  EXPECT_EQ(view.Image().GetPixel(5, 0), page[0].colour);
  EXPECT_EQ(view.Image().GetPixel(5, 7 + 5), page[13].colour);
}

TEST_F(PaletteGrid, LeftPressPicksAtOnceAndADragMovesTheSwatch) {
  EXPECT_EQ(view.MouseDown(X(2), Y(0), 1).action, 1);
  view.MouseMove(X(2), Y(0));
  TPaletteAction up = view.MouseUp();
  EXPECT_EQ(up.action, 1);
  EXPECT_EQ(up.index, 2);
  EXPECT_EQ(Names(page), Names(Page(30)));

  // Forward: c2 to c5's place, c3 .. c5 shift left.
  up = Click(2, 0, 5, 0);
  EXPECT_EQ(up.action, 1);
  EXPECT_EQ(up.index, 5);
  EXPECT_EQ(page[5].name, L"c2");
  EXPECT_EQ(page[2].name, L"c3");
  EXPECT_EQ(page[4].name, L"c5");
  // Back: c14 to the front.
  up = Click(1, 1, 0, 0);
  EXPECT_EQ(up.index, 0);
  EXPECT_EQ(page[0].name, L"c14");
  EXPECT_EQ(page[1].name, L"c0");
  // A release off the grid does nothing.
  const std::wstring before = Names(page);
  view.MouseDown(X(0), Y(0), 1);
  view.MouseMove(300, Y(0));
  EXPECT_EQ(view.MouseUp().action, 0);
  EXPECT_EQ(Names(page), before);
}

TEST_F(PaletteGrid, RightClickGivesTheBackgroundAndARightDragMoves) {
  EXPECT_EQ(view.MouseDown(X(3), Y(0), 2).action, 0);
  view.MouseMove(X(3), Y(0));
  const TPaletteAction up = view.MouseUp();
  EXPECT_EQ(up.action, 2);
  EXPECT_EQ(up.index2, 3);
  const TPaletteAction moved = Click(3, 0, 6, 0, 2);
  EXPECT_EQ(moved.action, 1);
  EXPECT_EQ(page[6].name, L"c3");
}

TEST_F(PaletteGrid, ALockedPaletteKeepsItsOrderButStillPicks) {
  view.SetLocked(true);
  const std::wstring before = Names(page);
  EXPECT_EQ(view.MouseDown(X(2), Y(0), 1).action, 1);
  view.MouseMove(X(7), Y(1));
  view.Draw(nullptr);
  // No drag feedback: the cells are not washed.
  EXPECT_EQ(view.Image().GetPixel(14 * 9 + 5, 5), page[9].colour);
  EXPECT_EQ(view.MouseUp().action, 0);
  EXPECT_EQ(Names(page), before);
  EXPECT_EQ(Click(4, 0, 4, 0, 2).action, 2);
}

TEST_F(PaletteGrid, DragFeedbackMarksAndDeletion) {
  view.MouseDown(X(2), Y(0), 1);
  view.MouseMove(X(6), Y(0));
  view.Draw(nullptr);
  // The page is washed and the pressed swatch sits at the drop place, framed in blue.
  EXPECT_NE(view.Image().GetPixel(14 * 9 + 5, 5), page[9].colour);
  EXPECT_EQ(view.Image().GetPixel(14 * 6 + 5, 5), page[2].colour);
  EXPECT_EQ(view.Image().GetPixel(14 * 6, 5), 0xFF0000FFu);
  view.MouseUp();

  view.ClearMarks();
  view.DeleteSelected();
  EXPECT_EQ(page.size(), 30u);
  EXPECT_FALSE(view.HasSelection());
  view.SelectColor(page[7].colour);
  EXPECT_EQ(view.SelectedIndex(), 7);
  view.SelectColor(0xFF123456u);
  EXPECT_EQ(view.SelectedIndex(), 7);
  view.SetHover(7);
  view.DeleteSelected();
  EXPECT_EQ(page.size(), 29u);
  EXPECT_EQ(view.SelectedIndex(), -1);
  EXPECT_EQ(view.HoverIndex(), -1);
  view.Select(40);
  EXPECT_EQ(view.SelectedIndex(), -1);
  view.SkipNextMouseDown();
  EXPECT_EQ(view.MouseDown(X(0), Y(0), 1).action, 0);
  EXPECT_EQ(view.MouseDown(X(0), Y(0), 1).action, 1);
}

}  // namespace
