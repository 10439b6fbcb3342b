#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/objects/text/ScriptedFont.h"
#include "tests/objects/text/TextInk.h"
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

// The option names of the brush in `kind` as the panel shows them in `language` (0 Japanese, 1
// English, 2 Chinese); the kind is set anew, so that Japanese gets the kind's own names back.
void ShowOptionsIn(TFormBrushControl& control, reru::CBrushInfo& brush, int kind, int language) {
  reru::SetLanguage(language);
  brush.SetKind(reru::BrushPen);
  brush.SetKind(kind);
  control.SyncFromTool();
  control.Redraw();
}

TEST_F(BrushControl, TheRotationNamesOfTheImageAndScatterBrushesInEveryLanguage) {
  const struct {
    int kind, slot;
    const wchar_t* names[3];  // Japanese, English, Chinese
  } cases[] = {
      {reru::BrushBitmap, 1, {L"沿って回転", L"Rotate Along", L"向前旋转"}},
      {reru::BrushBitmap, 2, {L"回転角", L"Rotate Angle", L"旋转角度"}},
      {reru::BrushBitmap, 3, {L"ランダム回転", L"Rotate Random", L"随机旋转"}},
      {reru::BrushBitmapWatercolour, 3, {L"ランダム回転", L"Rotate Random", L"随机旋转"}},
      {reru::BrushScatter, 5, {L"ランダム回転", L"Rotate Random", L"随机旋转"}},
      {reru::BrushScatterWatercolour, 5, {L"ランダム回転", L"Rotate Random", L"随机旋转"}},
  };
  reru::CBrushInfo& pen = brush_->brushes[0];
  for (const auto& c : cases) {
    for (int language = 0; language < 3; ++language) {
      ShowOptionsIn(*control_, pen, c.kind, language);
      EXPECT_EQ(pen.property.names[c.slot], c.names[language]) << c.kind << " slot " << c.slot << " language " << language;
    }
  }
}

// Every option name of the brushes with fixed options, in the three languages, is drawn whole in its
// label, smoothed as the lists beside the panel draw their names. ("Rotate Random" ran past the
// label's edge and lost the foot of its "m", reading "Randon"; the names were drawn jagged, small
// CJK ones partly blotted.)
TEST_F(BrushControl, EveryOptionNameIsDrawnWholeAndSmoothedInItsLabel) {
  constexpr int kLabelLeft = 1;
  constexpr int kLabelWidth = 80;
  constexpr int kLabelHeight = 14;
  constexpr std::uint32_t kLabel = 0xFFF0F0F0u;
  reru::CBrushInfo& pen = brush_->brushes[0];
  const reru::CImage32& panel = control_->view.Panel();
  for (const int kind : {int{reru::BrushWatercolour}, int{reru::BrushEdge}, int{reru::BrushBlur},
                         int{reru::BrushBitmap}, int{reru::BrushBitmapWatercolour}, int{reru::BrushScatter},
                         int{reru::BrushScatterWatercolour}, int{reru::BrushPattern}, int{reru::BrushRoller}}) {
    for (int language = 0; language < 3; ++language) {
      ShowOptionsIn(*control_, pen, kind, language);
      for (int slot = 0; slot < pen.property.count; ++slot) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", language " << language << ", slot " << slot);
        const int top = View::kPreviewSide + View::kRowHeight * slot + 1;
        // The name is black where its switch is on and grey where not: read against its own ink.
        const bool met = control_->view.DependencyMet(slot) && !control_->view.LacksTips(slot);
        const std::uint32_t ink = met ? 0xFF000000u : 0xFFB0B0B0u;
        const reru::test::TTextInk text =
            reru::test::InkOfText(panel, kLabelLeft, top, kLabelWidth, kLabelHeight, kLabel, ink);
        EXPECT_GT(text.strokes, 4) << "a name is drawn";
        EXPECT_GT(text.edges * 4, text.strokes) << "smoothed";
        // Nothing of it at the label's right edge: it ends within the label.
        const reru::test::TTextInk edge =
            reru::test::InkOfText(panel, kLabelLeft + kLabelWidth - 1, top, 1, kLabelHeight, kLabel, ink);
        EXPECT_LT(edge.amount, 0.5) << "the name runs past the label";
      }
    }
  }

  reru::test::CScriptedFontScope font;
  ShowOptionsIn(*control_, pen, reru::BrushBitmap, 2);
  EXPECT_TRUE(font->AllInListStyle()) << "the panel's text in the lists' look";
  EXPECT_TRUE(control_->PaintBoxView->SmoothAtFractionalScale()) << "names keep their shapes at 125 % and 150 %";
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
// Only a palette that would be left shorter than its menu, preview and four rows of its list goes down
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

// A brush chosen in the last row the list shows, whose option rows lower the palette's top: the
// palette keeps its list four rows high at least (where the screen lets it go down), and the chosen
// brush's row stays in sight, whole, in the shorter list, also while the press is held above the
// list that went down under it. The list showed three rows, the chosen brush scrolled out of sight
// below them, and a press held there scrolled the list up as a drag does.
TEST_F(BrushControl, TheChosenBrushStaysInSightOfTheListLeftToThePalette) {
  const TRect first = FrameOf(*brush_);
  constexpr int kRow = reru::CMangaBrushListView::kRowHeight;
  reru::CMangaBrushListView& list = *brush_->listView;
  ASSERT_GE(list.ListHeight(), 6 * kRow);
  const struct {
    const char* what;
    int kind;
    int screen;  // the screen's lower edge; 0 for the fixture's, far below
    int rows;    // the list's least height in rows
  } cases[] = {
      {"image brush", reru::BrushBitmap, 0, 4},
      {"image watercolour brush", reru::BrushBitmapWatercolour, 0, 4},
      {"scatter brush", reru::BrushScatter, 0, 4},
      {"image brush by the screen's lower edge", reru::BrushBitmap, first.Bottom + 40, 2},
  };
  const int screen = host_->screenHeight;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The plain pen again: the palette back where it stood, its list from the top.
    host_->screenHeight = screen;
    list.Select(0);
    brush_->ApplyBrush();
    ASSERT_EQ(FrameOf(*brush_), first);
    host_->screenHeight = c.screen != 0 ? c.screen : screen;
    // Brush 10 in the list's last whole row.
    const int chosen = 10;
    brush_->brushes[chosen].SetKind(c.kind);
    brush_->ScrollBarY->SetPosition((list.RowOf(chosen) + 1) * kRow - list.ListHeight());
    const int rowTop = list.RowOf(chosen) * kRow - list.ScrollPosition();
    ASSERT_GE(rowTop, 0);
    ASSERT_LE(rowTop + kRow, list.ListHeight());
    const int y = brush_->PaintBoxList->Top() + rowTop + kRow / 2;
    brush_->FormMouseDown(brush_, mbLeft, TShiftState() << ssLeft, 60, y);
    ASSERT_EQ(list.Selected(), chosen);
    ASSERT_EQ(brush_->Top(), FrameOf(*control_).Bottom) << "the palette gave way";
    // The press still held where it was, now above the lowered list: the drag timer's ticks.
    for (int tick = 0; tick < 3; ++tick) brush_->AutoScrollDragAt({60, brush_->PaintBoxList->Top() - 5});
    brush_->FormMouseUp(brush_, mbLeft, TShiftState(), 60, y);
    EXPECT_EQ(list.ListHeight(), brush_->PaintBoxList->Height());
    EXPECT_GE(list.ListHeight(), c.rows * kRow);
    const int top = list.RowOf(chosen) * kRow - list.ScrollPosition();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + kRow, list.ListHeight());
  }
  host_->screenHeight = screen;
}

// A brush dragged above the list scrolls it up a step at each tick of the drag timer, below it
// down; a press not dragged yet scrolls nothing.
TEST_F(BrushControl, ADragHeldBeyondTheListScrollsIt) {
  constexpr int kRow = reru::CMangaBrushListView::kRowHeight;
  const int top = brush_->PaintBoxList->Top();
  const int bottom = top + brush_->PaintBoxList->Height();
  const struct {
    const char* what;
    int travel;  // how far the pointer went up (less than 0: down) before the tick
    int tickY;
    int scrolled;
  } cases[] = {
      {"pressed only, above", 0, top - 5, 0},
      {"pressed only, below", 0, bottom + 5, 0},
      {"a short way up", reru::CMangaBrushListView::kDragThreshold, top - 5, 0},
      {"dragged up above", 2 * kRow, top - 5, -TFormBrush::kAutoScrollStep},
      {"dragged down below", -2 * kRow, bottom + 5, TFormBrush::kAutoScrollStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    brush_->ScrollBarY->SetPosition(60);
    const int y = top + 2 * kRow + kRow / 2;
    brush_->FormMouseDown(brush_, mbLeft, TShiftState() << ssLeft, 60, y);
    const int up = c.travel < 0 ? -1 : 1;
    for (int d = 1; d <= std::abs(c.travel); ++d) brush_->FormMouseMove(brush_, TShiftState() << ssLeft, 60, y - up * d);
    brush_->AutoScrollDragAt({60, c.tickY});
    EXPECT_EQ(brush_->ScrollBarY->Position(), 60 + c.scrolled);
    // Let go over the dragged brush's own row: nothing moves.
    brush_->FormMouseMove(brush_, TShiftState() << ssLeft, 60, y - c.scrolled);
    brush_->FormMouseUp(brush_, mbLeft, TShiftState(), 60, y - c.scrolled);
  }
}

}  // namespace
