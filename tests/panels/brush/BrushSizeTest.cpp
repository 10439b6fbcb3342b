/*
 * Checks brush size candidates from the grid that shows them to the dialog that edits them. The
 * first two tests drive a bare grid view: Layout fixes the rows and the panel, HitTest moves the
 * chosen cell and Draw paints the result. The others take their windows from the shared fixture,
 * where the pop-up wraps the same grid, the list dialog turns sizes into lines of text and back,
 * and the palette holds the vector that OK replaces.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "foundation/TextConvert.h"
#include "panels/brush/BrushSizeView.h"
#include "platform/MessageBox.h"
#include "tests/panels/brush/BrushWindowsFixture.h"

// After the program's headers: Qt's keyword macros ("slots") would rename their members.
#include <QTimer>

namespace {

using SizeWindows = bw::BrushWindows;
using reru::CMangaBrushSizeView;

std::vector<double> Sizes(int n) {
  std::vector<double> sizes;
  for (int i = 0; i < n; ++i) sizes.push_back(i + 1);
  return sizes;
}

// Cells are 40 by 50 pixels. 27 candidates fill five rows and spill two into a sixth, so the panel
// is 6 * 50 = 300 high; 150 would need 30 rows and are held to 20, which gives 1000.
TEST(BrushSizeView, TheGridHasFiveColumnsAndAtMostTwentyRows) {
  FormsApp();
  const struct {
    int count;
    int rows;
    int width;
    int height;
  } cases[] = {{27, 6, 200, 300}, {150, 20, 200, 1000}, {5, 1, 200, 50}, {6, 2, 200, 100}};
  for (const auto& c : cases) {
    CMangaBrushSizeView view;
    view.Layout(c.count);
    EXPECT_EQ(view.Rows(), c.rows) << c.count;
    EXPECT_EQ(view.Panel().Width(), c.width) << c.count;
    EXPECT_EQ(view.Panel().Height(), c.height) << c.count;
  }
  // Columns of 0 become 1.
  CMangaBrushSizeView one;
  one.SetColumns(0);
  one.Layout(3);
  EXPECT_EQ(one.Columns(), 1);
  EXPECT_EQ(one.Rows(), 3);
}

TEST(BrushSizeView, LabelsDiscsAndTheChosenCell) {
  FormsApp();
  EXPECT_EQ(CMangaBrushSizeView::SizeLabel(0.5), L"0.5");
  EXPECT_EQ(CMangaBrushSizeView::SizeLabel(12.5), L"12.5");
  EXPECT_EQ(CMangaBrushSizeView::SizeLabel(40), L"40");
  // From 100 up the fraction is cut, not rounded, as in the palette's own rows.
  EXPECT_EQ(CMangaBrushSizeView::SizeLabel(150.5), L"150");

  const std::vector<double> sizes = {0.5, 6, 40, 12.5};
  CMangaBrushSizeView view;
  view.Layout(static_cast<int>(sizes.size()));
  // Over the fifth cell of the row of four: an index past the candidates.
  EXPECT_TRUE(view.HitTest(4 * 40 + 5, 10));
  EXPECT_EQ(view.Chosen(), 4);
  // Column 45 / 40 = 1 and row 60 / 50 = 1 give 1 * 5 + 1 = 6, although four candidates fill one
  // row. Chosen can thus lie past the candidates, and whoever uses it as an index has to check it.
  EXPECT_TRUE(view.HitTest(45, 60));
  EXPECT_EQ(view.Chosen(), 6);
  // The result tells whether the chosen cell changed, not whether a cell was hit: the same point
  // again gives false, and leaving the panel gives true.
  EXPECT_FALSE(view.HitTest(45, 60));
  EXPECT_TRUE(view.HitTest(-1, 10));
  EXPECT_EQ(view.Chosen(), -1);
  // Cell 1 has to be chosen before Draw, which paints the highlight into the panel.
  view.HitTest(45, 10);
  view.Draw(sizes);
  const reru::CImage32& img = view.Panel();
  // The panel between cells, the cell's white, the chosen cell's light blue (weak highlight).
  EXPECT_EQ(img.GetPixel(0, 0), 0xFFF0F0F0u);
  EXPECT_EQ(img.GetPixel(2, 2), 0xFFFFFFFFu);
  EXPECT_NE(img.GetPixel(42, 2), 0xFFFFFFFFu);
  // Discs: 6 has radius 3, 40 is held to 14.
  EXPECT_EQ(img.GetPixel(40 + 20, 20), 0xFF202020u);
  // Cell 1 has its disc's centre at x 60. Five pixels to the right is outside radius 3, so the
  // cell's highlight shows there.
  EXPECT_EQ(img.GetPixel(40 + 20 + 5, 20), img.GetPixel(42, 2));
  EXPECT_EQ(img.GetPixel(80 + 20 + 12, 20), 0xFF202020u);
  EXPECT_EQ(img.GetPixel(80 + 20 + 16, 20), 0xFFFFFFFFu);
  // After the last candidate the row keeps the panel colour.
  EXPECT_EQ(img.GetPixel(160 + 20, 20), 0xFFF0F0F0u);
}

TEST_F(SizeWindows, ThePopUpTakesItsGridSizeAndHighlightsStrongly) {
  std::vector<double> sizes = Sizes(27);
  sizePopup_->Layout(&sizes);
  EXPECT_EQ(sizePopup_->Width(), 200);
  EXPECT_EQ(sizePopup_->Height(), 300);
  EXPECT_TRUE(sizePopup_->view.StrongHighlight());
  sizePopup_->Show();
  sizePopup_->TrackPointer({45, 60});
  EXPECT_EQ(sizePopup_->view.Chosen(), 6);
  // Cell 6 starts at (40, 50), so this pixel lies just inside its corner, clear of the disc.
  EXPECT_EQ(sizePopup_->view.Panel().GetPixel(42, 52), 0xFFC8E3F3u);
  sizePopup_->Hide();
  EXPECT_EQ(sizePopup_->view.Chosen(), -1);
  EXPECT_EQ(sizePopup_->Timer->Interval(), 50);
}

// Numbers are written with up to 15 significant digits and no trailing zeros, so the fourth size
// loses its last digits.
TEST_F(SizeWindows, TheListDialogShowsOneCandidatePerLine) {
  sizeList_->LoadSizes({1, 2.5, 0.1, 12.345678901234567, 2000});
  EXPECT_EQ(sizeList_->Memo->Lines(),
            (std::vector<std::wstring>{L"1", L"2.5", L"0.1", L"12.3456789012346", L"2000"}));
}

// Order and duplicates survive. A line must be a finite number as a whole: "5px" is dropped, while
// -3 is a number and is raised to 0.1.
TEST_F(SizeWindows, StoringSkipsWhatIsNoNumberAndClampsTheRest) {
  const struct {
    const wchar_t* text;
    std::vector<double> sizes;
  } cases[] = {
      {L"3\nx\n5000\n0.01\n", {3, 2000, 0.1}},
      {L"nan\ninf\n-inf\n7\n", {7}},
      {L" 12 \n5px\n1e2\n+4\n\n-3\n", {12, 100, 4, 0.1}},
      {L"5\n5\n1\n", {5, 5, 1}},
  };
  for (const auto& c : cases) {
    sizeList_->Memo->SetText(c.text);
    // The 99 must be gone afterwards, which shows that storing replaces the vector instead of
    // adding to it.
    std::vector<double> sizes = {99};
    sizeList_->StoreSizes(sizes);
    EXPECT_EQ(sizes, c.sizes);
  }
  std::vector<double> defaults;
  TFormBrush::SetDefaultSizes(defaults);
  for (const wchar_t* empty : {L"", L"x\ny\n"}) {
    sizeList_->Memo->SetText(empty);
    std::vector<double> sizes = {99};
    sizeList_->StoreSizes(sizes);
    EXPECT_EQ(sizes, defaults);
  }
}

// OK refuses a line that holds a size no brush can have, naming the list by the dialog's caption
// and the range, and the dialog stays; the ends of the range are taken.
TEST_F(SizeWindows, OkRefusesALineBeyondTheBrushRange) {
  std::vector<std::wstring> said;
  // The handler refers to the local list of messages, so the previous one has to be put back
  // before this test ends.
  const plat::MessageBoxImpl previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    said.push_back(r.text);
    return int(plat::kMsgOk);
  });
  const struct {
    const wchar_t* text;
    bool taken;
  } cases[] = {{L"3\n-5\n", false}, {L"0\n", false}, {L"2000.5\n", false}, {L"－２\n", false},
               {L"0.1\n2000\n\n", true}, {L"１２\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(reru::WideToUtf8(c.text));
    // An accepted case leaves mrOk behind, which would make a later refusal look like an
    // acceptance.
    sizeList_->SetModalResult(mrNone);
    sizeList_->Memo->SetText(c.text);
    said.clear();
    sizeList_->BitBtnOk->Click();
    EXPECT_EQ(sizeList_->ModalResult(), c.taken ? mrOk : mrNone);
    const std::wstring range = L"Please type a number from 0.1 to 2000 into \"Brush Size Candidate\"";
    EXPECT_EQ(said, c.taken ? std::vector<std::wstring>{} : std::vector<std::wstring>{range});
  }
  plat::InstallMessageBox(previous);
}

TEST_F(SizeWindows, NumbersAreReadTheSameWhateverTheLocale) {
  // Copied into a string because later setlocale calls may overwrite the returned buffer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
  sizeList_->LoadSizes({2.5});
  EXPECT_EQ(sizeList_->Memo->Lines(), (std::vector<std::wstring>{L"2.5"}));
  // German writes the decimal sign as a comma. Still the point is read and the comma line is
  // dropped as no number.
  sizeList_->Memo->SetText(L"2.5\n2,5\n");
  std::vector<double> sizes;
  sizeList_->StoreSizes(sizes);
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(sizes, (std::vector<double>{2.5}));
}

TEST_F(SizeWindows, TheDiameterListItemEditsThePalettesCandidates) {
  // The item's handler runs the dialog and returns when it closes, so the typing and the click are
  // queued beforehand and run from the dialog's event loop.
  QTimer::singleShot(0, [this] {
    sizeList_->Memo->SetText(L"7\n3\n");
    sizeList_->BitBtnOk->Click();
  });
  brush_->BrushSizeListItemClick(brush_->BrushSizeListItem);
  EXPECT_EQ(brush_->sizes, (std::vector<double>{7, 3}));
  QTimer::singleShot(0, [this] {
    sizeList_->Memo->SetText(L"1\n");
    sizeList_->BitBtnCancel->Click();
  });
  brush_->BrushSizeListItemClick(brush_->BrushSizeListItem);
  EXPECT_EQ(brush_->sizes, (std::vector<double>{7, 3}));
  // They reach "brush_size.xml" and come back at the next start.
  Restart();
  EXPECT_EQ(brush_->sizes, (std::vector<double>{7, 3}));
}

}  // namespace
