// The hover marks of the brush palette and the brush control panel, reached the way the user
// reaches them: the pointer passing over the windows with no button held.

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/panels/brush/BrushWindowsFixture.h"
#include "tests/forms/PointerMoves.h"

namespace {

class PointerHover : public bw::BrushWindows {
 protected:
  // Only the window under test is on the screen.
  void ShowOnly(TForm* form) {
    for (TForm* other : std::initializer_list<TForm*>{color_, brush_, control_, sizeList_, sizePopup_}) {
      if (other != form) other->Hide();
    }
    ShowApart(form);
  }
};

TEST_F(PointerHover, TheBrushListTintsTheRowUnderThePointerUntilThePointerLeaves) {
  ShowOnly(brush_);
  const reru::CImage32& list = brush_->listView->ListImage();
  const int top = TFormBrush::kPreviewPanelHeight;
  // Row 2 (the selected row is 0), right of its texts and inside its grey outline.
  const int x = list.Width() - 3, y = 2 * 20 + 10;
  const std::uint32_t plain = list.GetPixel(x, y);
  HoverAt(brush_, 30, top + y);
  EXPECT_EQ(brush_->listView->HoverBrush(), 2);
  const std::uint32_t tinted = list.GetPixel(x, y);
  EXPECT_NE(tinted, plain);
  // The selection colour at a low opacity: blue leads.
  EXPECT_GT(tinted & 0xFF, (tinted >> 16) & 0xFF);
  HoverAt(brush_, 30, top + y + 20);
  EXPECT_EQ(brush_->listView->HoverBrush(), 3);
  EXPECT_EQ(list.GetPixel(x, y), plain);

  // Out of the window: no row is marked and the caption is the palette's.
  HoverAway();
  EXPECT_EQ(brush_->listView->HoverBrush(), -1);
  EXPECT_EQ(list.GetPixel(x, y + 20), list.GetPixel(x, y));
  EXPECT_EQ(brush_->Caption(), L"Brush");
}

TEST_F(PointerHover, TheBrushControlOutlinesItsSizePreviewInRedWhileThePointerIsOverIt) {
  ShowOnly(control_);
  const reru::CImage32& panel = control_->view.Panel();
  const std::uint32_t plain = panel.GetPixel(0, 32);
  HoverAt(control_, 30, 30);
  EXPECT_EQ(control_->view.HoverX(), 30);
  EXPECT_EQ(control_->view.HoverY(), 30);
  const std::uint32_t outlined = panel.GetPixel(0, 32);
  EXPECT_NE(outlined, plain);
  EXPECT_GT((outlined >> 16) & 0xFF, (outlined >> 8) & 0xFF);
  // Beside the preview, over the bars, the outline is gone.
  HoverAt(control_, reru::CMangaBrushControlView::kBarLeft + 20, 30);
  EXPECT_EQ(panel.GetPixel(0, 32), plain);
}

}  // namespace
