#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/panels/brush/BrushWindowsFixture.h"

namespace {

using BrushControl = bw::BrushWindows;
using View = reru::CMangaBrushControlView;

// Presses the size bar at its left end plus dx, drags nowhere and lets go.
double DragSizeBarTo(TFormBrushControl& form, int dx) {
  form.FormMouseDown(&form, mbLeft, TShiftState() << ssLeft, View::kBarLeft + 1, 8);
  form.FormMouseMove(&form, TShiftState() << ssLeft, View::kBarLeft + dx, 8);
  const double size = form.view.Brush()->size;
  form.FormMouseUp(&form, mbLeft, TShiftState(), View::kBarLeft + dx, 8);
  return size;
}

TEST_F(BrushControl, TheSizeBarFollowsItsScaleBeyondItsEnd) {
  const struct {
    int dx;
    double size;
  } cases[] = {{0, 0.1}, {30, 12.5}, {60, 25}, {90, 50}, {120, 100}, {150, 300}, {180, 500}, {240, 2000}, {400, 2000},
               {-20, 0.1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DragSizeBarTo(*control_, c.dx), c.size) << c.dx;
  // The stored size is not touched.
  EXPECT_DOUBLE_EQ(brush_->brushes[0].savedSize, 15.0);
}

TEST_F(BrushControl, TheSizeShowsOnTheCanvasWhileDraggedWithADocument) {
  DragSizeBarTo(*control_, 60);
  EXPECT_TRUE(host_->shownSizes.empty());
  OpenDocument();
  DragSizeBarTo(*control_, 240);
  ASSERT_FALSE(host_->shownSizes.empty());
  EXPECT_DOUBLE_EQ(host_->shownSizes.back(), 2000);
  EXPECT_EQ(host_->calls.back(), "present document");
}

TEST_F(BrushControl, StatusTexts) {
  reru::CBrushInfo& pen = brush_->brushes[0];
  pen.size = 12;
  control_->ShowStatus(0);
  EXPECT_EQ(control_->StatusBar->SimpleText(), L"Diameter: 12.0 [px]");
  pen.size = 150.7;
  control_->ShowStatus(0);
  EXPECT_EQ(control_->StatusBar->SimpleText(), L"Diameter: 150 [px]");
  OpenDocument();
  pen.size = 12;
  control_->ShowStatus(0);
  // 12 px at 600 dpi.
  EXPECT_EQ(control_->StatusBar->SimpleText(), L"Diameter: 12.0 [px]  0.51 [mm]");
  pen.minR = 0.3;
  control_->ShowStatus(1);
  EXPECT_EQ(control_->StatusBar->SimpleText(), L"Min Width: 30 [%]");
  pen.alpha = 0.5;
  control_->ShowStatus(2);
  EXPECT_EQ(control_->StatusBar->SimpleText(), L"Opacity: 50 [%]");
  control_->ShowStatus(7);
  EXPECT_EQ(control_->statusKind, 2);
  pen.alpha = 0.25;
  control_->RefreshStatus();
  EXPECT_EQ(control_->StatusBar->SimpleText(), L"Opacity: 25 [%]");
}

TEST_F(BrushControl, TheWindowHeightCountsTheOptionSlots) {
  const int status = control_->StatusBar->Height();
  EXPECT_EQ(control_->Height(), status + 64);
  reru::CBrushInfo& pen = brush_->brushes[0];
  pen.SetKind(reru::BrushScatter);
  ASSERT_EQ(pen.property.count, 9);
  control_->SyncFromTool();
  EXPECT_EQ(control_->Height(), status + 64 + 145);
  pen.SetKind(reru::BrushWatercolour);
  control_->SyncFromTool();
  EXPECT_EQ(control_->Height(), status + 64 + 33);
}

TEST_F(BrushControl, TheEraserAndTheStampShowTheirOwnBrushes) {
  reru::GetMangaTool().SetEraser();
  control_->SyncFromTool();
  EXPECT_EQ(control_->view.Brush(), &host_->control.GetEraserInfo());
  EXPECT_DOUBLE_EQ(control_->view.SizeBar().GetValue(), host_->control.GetEraserInfo().size);
  reru::GetMangaTool().SetStamp();
  control_->SyncFromTool();
  EXPECT_EQ(control_->view.Brush(), &host_->control.GetStampInfo());
  EXPECT_DOUBLE_EQ(control_->view.SizeBar().GetValue(), 30.0);
  // The bars edit the shown brush, not the palette's.
  DragSizeBarTo(*control_, 90);
  EXPECT_DOUBLE_EQ(host_->control.GetStampInfo().size, 50.0);
  EXPECT_DOUBLE_EQ(brush_->brushes[0].size, 15.0);
  reru::GetMangaTool().SetBrush();
  control_->SyncFromTool();
  EXPECT_EQ(control_->view.Brush(), &brush_->brushes[0]);
}

TEST_F(BrushControl, AClickOnThePreviewBringsTheStoredSizeBackAndOpensThePopUp) {
  reru::CBrushInfo& pen = brush_->brushes[0];
  pen.size = 40;
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, 20, 20);
  EXPECT_DOUBLE_EQ(pen.size, 15.0);
  EXPECT_DOUBLE_EQ(control_->view.SizeBar().GetValue(), 15.0);
  EXPECT_EQ(control_->StatusBar->SimpleText(), L"Size has been reset");
  EXPECT_TRUE(sizePopup_->Visible());
  EXPECT_EQ(sizePopup_->view.Rows(), 6);
  // Releasing over a cell of the pop-up takes its candidate (the 13th: 20).
  sizePopup_->TrackPointer({2 * 40 + 5, 2 * 50 + 5});
  control_->FormMouseUp(control_, mbLeft, TShiftState(), 20, 20);
  EXPECT_DOUBLE_EQ(pen.size, 20.0);
  EXPECT_FALSE(sizePopup_->Visible());
  // Releasing without a cell leaves the size.
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, 20, 20);
  EXPECT_DOUBLE_EQ(pen.size, 15.0);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), 20, 20);
  EXPECT_DOUBLE_EQ(pen.size, 15.0);
  // With the stored size the click only opens the pop-up; an empty cell of its last row (27
  // candidates) chooses nothing.
  brush_->sizes.resize(27);
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, 20, 20);
  EXPECT_TRUE(sizePopup_->Visible());
  sizePopup_->TrackPointer({2 * 40 + 5, 5 * 50 + 5});
  EXPECT_EQ(sizePopup_->view.Chosen(), 27);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), 20, 20);
  EXPECT_DOUBLE_EQ(pen.size, 15.0);
}

TEST_F(BrushControl, OptionRowsSliderStepperAndCheckBox) {
  reru::CBrushInfo& pen = brush_->brushes[0];
  pen.SetKind(reru::BrushScatter);  // 9 slots: strength 1..100, particle size 5..100, ...
  control_->SyncFromTool();
  const reru::CBrushProperty& p = pen.property;
  EXPECT_EQ(control_->view.OptionKind(0), View::OptionSlider);
  EXPECT_EQ(control_->view.OptionKind(3), View::OptionCheck);
  // English captions replace the kind's own names for display.
  control_->Redraw();
  EXPECT_EQ(p.names[0], L"Strength");
  EXPECT_EQ(p.names[8], L"Hue Jitter");

  // Slider: the pointer's offset from the slider's left is the value, held within the bounds.
  const int y0 = 64 + 5;
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, View::kBarLeft + 1, y0);
  EXPECT_EQ(p.values[0], 1);
  control_->FormMouseMove(control_, TShiftState() << ssLeft, View::kBarLeft + 42, y0 + 30);
  EXPECT_EQ(p.values[0], 42);
  control_->FormMouseMove(control_, TShiftState() << ssLeft, View::kBarLeft + 300, y0);
  EXPECT_EQ(p.values[0], 100);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), View::kBarLeft + 300, y0);
  // Particle size has a minimum of 5: a click 1 pixel in gives 5.
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, View::kBarLeft + 1, 64 + 16 + 5);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), View::kBarLeft + 1, 64 + 16 + 5);
  EXPECT_EQ(p.values[1], 5);

  // Check box: toggles on a click and nowhere else.
  const int check = 64 + 16 * 3 + 5;
  const int before = p.values[3];
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, View::kBarLeft + 5, check);
  control_->FormMouseMove(control_, TShiftState() << ssLeft, View::kBarLeft + 15, check);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), View::kBarLeft + 15, check);
  EXPECT_EQ(p.values[3], 1 - before);
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, View::kBarLeft + 30, check);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), View::kBarLeft + 30, check);
  EXPECT_EQ(p.values[3], 1 - before);

  // A slot whose switch is off gets no control: colour jitter follows "Fore Color" (slot 6).
  ASSERT_EQ(p.dependsOn[7], 6);
  pen.property.values[6] = 0;
  const int jitter = pen.property.values[7];
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, View::kBarLeft + 60, 64 + 16 * 7 + 5);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), View::kBarLeft + 60, 64 + 16 * 7 + 5);
  EXPECT_EQ(pen.property.values[7], jitter);
  control_->Redraw();
  // Its label is grey and nothing is drawn where its slider would be.
  EXPECT_EQ(control_->view.Panel().GetPixel(View::kBarLeft + 50, 64 + 16 * 7 + 8), View::kPanelColour);
}

TEST_F(BrushControl, AStepperHasABoxPerUnit) {
  // A script's slot of a small range, 2 .. 8.
  reru::CBrushInfo& pen = brush_->brushes[0];
  pen.property.count = 1;
  pen.property.SetOption(0, 2, 8, 3);
  pen.property.names[0] = L"Lines";
  control_->SyncFromTool();
  const reru::CBrushProperty& p = pen.property;
  EXPECT_EQ(control_->view.OptionKind(0), View::OptionStepper);
  control_->FormMouseDown(control_, mbLeft, TShiftState() << ssLeft, View::kBarLeft + 35, 64 + 5);
  control_->FormMouseUp(control_, mbLeft, TShiftState(), View::kBarLeft + 35, 64 + 5);
  EXPECT_EQ(p.values[0], 5);
  control_->Redraw();
  const reru::CImage32& img = control_->view.Panel();
  // Boxes below the value are filled, the others white.
  EXPECT_NE(img.GetPixel(View::kBarLeft + 2, 64 + 5), 0xFFFFFFFFu);
  EXPECT_EQ(img.GetPixel(View::kBarLeft + 10 * (p.values[0] - p.mins[0]) + 2, 64 + 5), 0xFFFFFFFFu);
}

TEST_F(BrushControl, RowsThatNeedSeveralTipsAreGreyWithOneTip) {
  reru::CBrushInfo& pen = brush_->brushes[0];
  pen.SetKind(reru::BrushRoller);
  control_->SyncFromTool();
  EXPECT_FALSE(control_->view.LacksTips(3));
  EXPECT_TRUE(control_->view.LacksTips(4));
  EXPECT_TRUE(control_->view.LacksTips(5));
  EXPECT_EQ(reru::CBrushInfo::MinWidthLimit(), 0.0);
}

TEST_F(BrushControl, ThePreviewShowsTheSizeAndTheChangedMark) {
  reru::CBrushInfo& pen = brush_->brushes[0];
  pen.minR = 0.5;
  control_->Redraw();
  const reru::CImage32& img = control_->view.Panel();
  // 15 px: a grey disc of radius 7.5 with a black one of 3.75 inside.
  EXPECT_EQ(img.GetPixel(32, 32), 0xFF000000u);
  EXPECT_EQ(img.GetPixel(32 + 6, 32), 0xFF808080u);
  EXPECT_EQ(img.GetPixel(32 + 12, 32), 0xFFFFFFFFu);
  bool mark = false;
  for (int y = 2; y < 14; ++y) {
    for (int x = 3; x < 12; ++x) mark = mark || img.GetPixel(x, y) == 0xFF404040u;
  }
  EXPECT_FALSE(mark);
  pen.size = 30;
  control_->Redraw();
  EXPECT_EQ(img.GetPixel(32 + 12, 32), 0xFF808080u);
  for (int y = 2; y < 14; ++y) {
    for (int x = 3; x < 12; ++x) mark = mark || img.GetPixel(x, y) == 0xFF404040u;
  }
  EXPECT_TRUE(mark);
}

TEST_F(BrushControl, PlacementAboveThePaletteAndItsSettings) {
  EXPECT_EQ(control_->Left(), brush_->Left());
  EXPECT_EQ(control_->Top(), brush_->Top() - control_->Height() - control_->FrameExtraHeight());
  control_->SaveSettings();
  EXPECT_EQ(bw::SectionKeys(host_->config, "BrushControlWindow"),
            (std::vector<std::string>{"Left", "Top", "Visible", "ClientWidth", "ClientHeight"}));
}

// A window on the desk, title bar and borders included.
TRect FrameOf(const TForm& form) {
  return {form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.FrameExtraHeight() + form.Height()};
}

// The option rows of a brush make the control taller; the palette right below it gives way, so
// that the control is seen whole while the palette's lower edge, over the window below it, stays.
// Only a palette that would be left shorter than its panel and two rows of its list goes down
// (within the screen); once the rows go, it comes back to the frame it had. Each move is told to the
// windows below the palette, which give way to it in turn. A palette the user put elsewhere stays
// there.
TEST_F(BrushControl, ThePaletteBelowGivesWayToTheRowsOfTheBrush) {
  const TRect first = FrameOf(*brush_);
  ASSERT_EQ(first.Top, FrameOf(*control_).Bottom);
  const int shortest = brush_->FrameExtraHeight() + brush_->ShortestHeight();
  const int screen = BrushWindowHost().VirtualScreenHeight();
  reru::CBrushInfo& pen = brush_->brushes[0];
  const int plain = pen.Type();
  // Scatter's nine rows leave the palette too short: it goes down.
  bool lowered = false;
  for (const int kind : {int{reru::BrushWatercolour}, int{reru::BrushScatter}, int{reru::BrushWatercolour}, plain}) {
    SCOPED_TRACE(kind);
    const TRect before = FrameOf(*brush_);
    host_->gaveWay.clear();
    pen.SetKind(kind);
    control_->SyncFromTool();
    const TRect palette = FrameOf(*brush_);
    ASSERT_EQ(host_->gaveWay.size(), 1u);
    EXPECT_EQ(host_->gaveWay[0].first, brush_);
    EXPECT_EQ(host_->gaveWay[0].second, before);
    EXPECT_EQ(palette.Top, FrameOf(*control_).Bottom);
    EXPECT_EQ(palette.Bottom, std::max(first.Bottom, std::min(palette.Top + shortest, screen)));
    EXPECT_EQ(palette.Left, first.Left);
    EXPECT_EQ(palette.Right, first.Right);
    lowered = lowered || palette.Bottom > first.Bottom;
  }
  EXPECT_TRUE(lowered);
  EXPECT_EQ(FrameOf(*brush_), first);

  brush_->SetBounds(first.Left + 300, first.Top, brush_->Width(), brush_->Height());
  host_->gaveWay.clear();
  pen.SetKind(reru::BrushWatercolour);
  control_->SyncFromTool();
  EXPECT_TRUE(host_->gaveWay.empty());
  EXPECT_EQ(brush_->Top(), first.Top);
  EXPECT_EQ(brush_->Height(), first.Height() - brush_->FrameExtraHeight());
}

}  // namespace
