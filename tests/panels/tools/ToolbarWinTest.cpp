/*
 * Checks the toolbar by calling its methods and form handlers and then reading what they left
 * behind: the global tool record, the host's list of calls, the label and panels of the tool
 * options window, and pixels of the toolbar's back buffer. Many tests turn on SelectTool, which
 * takes a button index and a flag for a temporary choice; a temporary one changes the tool but
 * leaves rememberedTool as it was. No document is open unless a test calls OpenDocument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaSelect.h"
#include "foundation/ConfigFile.h"
#include "image/DrawMode.h"
#include "tests/panels/tools/ToolWindowsFixture.h"
#include "tests/forms/PointerMoves.h"

namespace {

using Toolbar = tw::ToolWindows;

// The object tool has a mode as well, in objectVariant, but the last choice made in the options
// window decides it, so its row has -1 and no fixed value is expected.
struct ToolRow {
  int index;
  int kind;
  int variant;  // of the kind's own variant field; -1 for kinds without one
  const wchar_t* name;
};

// The record has a separate variant field for each of these kinds, so kind has to pick the one to
// compare.
int VariantOf(const reru::CMangaTool& t) {
  switch (t.kind) {
    case reru::ToolBrushKind: return t.brushVariant;
    case reru::ToolShapeKind: return t.shapeVariant;
    case reru::ToolSelectKind: return t.selectVariant;
    case reru::ToolMove: return t.moveVariant;
    case reru::ToolViewKind: return t.viewVariant;
    default: return -1;
  }
}

// Rows follow the buttons, not the variants: button 1 is variant 3 and button 2 is variant 1 of
// kind 0. The numbers are written out, so a changed constant shows up as a failure, and a new
// button needs a row here to be covered.
const ToolRow kTools[] = {
    {0, 0, 0, L"Brush"},           {1, 0, 3, L"Eraser"},          {2, 0, 1, L"Dot"},
    {3, 0, 2, L"Stamp"},           {4, 1, 0, L"Fill Rect"},       {5, 1, 1, L"Fill Ellipse"},
    {6, 1, 2, L"Fill Polygon"},    {7, 1, 3, L"Fill Line"},       {8, 1, 5, L"Fill Frame"},
    {9, 1, 6, L"Fill Frame Rect"}, {10, 3, -1, L"Object"},        {11, 4, -1, L"Divide Frame"},
    {12, 1, 4, L"Bucket"},         {13, 9, -1, L"Gradient"},      {14, 8, -1, L"Text"},
    {15, 6, 0, L"Move"},           {16, 5, 0, L"Select Rect"},    {17, 5, 1, L"Select Ellipse"},
    {18, 5, 2, L"Select Polygon"}, {19, 5, 3, L"Lasso"},          {20, 5, 4, L"Select Auto"},
    {21, 5, 5, L"Select Pen"},     {22, 7, 2, L"Eyedropper"},     {23, 7, 5, L"Ruler"},
    {24, 7, 0, L"Hand"},           {25, 7, 1, L"Hand (Rotation)"},
};

// The rows share one fixture, so each starts from the tool before it; row 22 thereby shows that
// leaving button 21 turns the pen mode off. ToolbarIndexOf works from the record alone, so two
// buttons with the same kind and variant would fail.
TEST_F(Toolbar, EveryButtonSetsItsToolItsNameAndThePenModeOnlyForTheSelectionPen) {
  for (const ToolRow& row : kTools) {
    SCOPED_TRACE(row.index);
    toolbar_->SelectTool(row.index, false);
    EXPECT_EQ(Tool().kind, row.kind);
    if (row.variant >= 0) {
      EXPECT_EQ(VariantOf(Tool()), row.variant);
    }
    EXPECT_EQ(host_->system.SelectPenMode(), row.index == 21);
    EXPECT_EQ(toolbar_->CurrentToolIndex(), row.index);
    EXPECT_EQ(ToolbarIndexOf(Tool()), row.index);
    EXPECT_EQ(control_->LabelTool->Caption(), row.name);
    EXPECT_EQ(TFormToolbar::MessageTextU(row.index), row.name);
  }
}

TEST_F(Toolbar, TheIssueCasesAndTheObjectToolKeepingItsVertexMode) {
  toolbar_->SelectTool(12, false);
  EXPECT_EQ(Tool().kind, 1);
  EXPECT_EQ(Tool().shapeVariant, 4);
  toolbar_->SelectTool(19, false);
  EXPECT_EQ(Tool().kind, 5);
  EXPECT_EQ(Tool().selectVariant, 3);
  toolbar_->SelectTool(21, false);
  EXPECT_EQ(Tool().selectVariant, 5);
  EXPECT_TRUE(host_->system.SelectPenMode());
  toolbar_->SelectTool(22, false);
  EXPECT_EQ(Tool().kind, 7);
  EXPECT_EQ(Tool().viewVariant, 2);
  EXPECT_FALSE(host_->system.SelectPenMode());

  // The mode is set through the options window's radio button, which writes 2 into objectVariant.
  // Going to the brush and back has to leave that field alone.
  toolbar_->SelectTool(10, false);
  control_->RadioButtonVertexDelete->SetChecked(true);
  EXPECT_EQ(Tool().objectVariant, 2);
  toolbar_->SelectTool(0, false);
  toolbar_->SelectTool(10, false);
  EXPECT_TRUE(Tool().IsObjectVertexDelete());
}

TEST_F(Toolbar, NothingChangesForAnIndexOutsideTheBarOrWhileTheDocumentIsBusy) {
  OpenDocument();
  // Button 16 and the refused button 21 share kind 5, so a choice let through would show in
  // selectVariant, 0 becoming 5, and in the pen mode, though not in kind.
  toolbar_->SelectTool(16, false);
  host_->calls.clear();
  const reru::CMangaTool before = Tool();
  const std::wstring label = control_->LabelTool->Caption();
  const int clientHeight = control_->ClientHeight();
  struct Case {
    const char* what;
    int index;
    // A null pointer marks the cases that must be refused for their index alone; 26 buttons have
    // the indexes 0 to 25.
    bool tw::Host::*flag;
  };
  const Case cases[] = {
      {"below the bar", -1, nullptr},       {"past the bar", 26, nullptr},
      {"stroke", 21, &tw::Host::stroke},          {"resize", 21, &tw::Host::processing},
      {"filter preview", 21, &tw::Host::filter},  {"floating transform", 21, &tw::Host::floating},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.flag != nullptr) host_->*c.flag = true;
    toolbar_->SelectTool(c.index, false);
    toolbar_->SelectTool(c.index, true);
    if (c.flag != nullptr) host_->*c.flag = false;
    EXPECT_EQ(Tool().kind, before.kind);
    EXPECT_EQ(Tool().selectVariant, before.selectVariant);
    EXPECT_FALSE(host_->system.SelectPenMode());
    EXPECT_EQ(toolbar_->rememberedTool.kind, before.kind);
    EXPECT_EQ(control_->LabelTool->Caption(), label);
    EXPECT_EQ(control_->ClientHeight(), clientHeight);
  }
  // A refused choice has to stop before its first step: not even a commit is asked for.
  EXPECT_TRUE(host_->calls.empty());
}

TEST_F(Toolbar, AStrokeBeingDrawnInTheDocumentKeepsTheTool) {
  tw::Document& doc = OpenDocument();
  // No flag of the host is set here, so the refusal has to come from the document's own stroke.
  doc.event.GetMouse()->dragging = 1;
  std::uint32_t time = 1000;
  for (int i = 0; i < 4; ++i) {
    reru::TStrokePoint p;
    p.x = 20 + 10 * i;
    p.y = 30;
    p.pressure = 1.0;
    p.time = time += 30;
    doc.event.GetBrush()->AddSample(&doc.window, p, true);
  }
  ASSERT_TRUE(doc.event.GetBrush()->IsDrawing());
  toolbar_->SelectTool(1, false);
  EXPECT_TRUE(Tool().IsBrush());
  doc.event.GetBrush()->EndStroke(&doc.window, 60, 30, 1.0);
  toolbar_->SelectTool(1, false);
  EXPECT_TRUE(Tool().IsEraser());
}

TEST_F(Toolbar, LeavingTheSelectionPenCompactsTheMaskAndRebuildsTheAnts) {
  tw::Document& doc = OpenDocument();
  reru::CMangaSelect* select = doc.engine.GetSelects().ActiveItem();
  ASSERT_NE(select, nullptr);
  toolbar_->SelectTool(21, false);
  // Entering the pen puts a redraw before the four calls that a plain change of tool makes.
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"redraw", "commit", "brush mode", "snap bar",
                                                    "brush control"}));
  // What the pen paints: the first tile whole, pixel by pixel.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) select->GetImage().SetPixel(x, y, 255);
  }
  // Painting pixel by pixel leaves the tile with an image of its own and the ants unbuilt, though
  // its values are all 255. Both must hold here for the checks after the switch to mean something.
  ASSERT_TRUE(select->GetImage().HasTileImage(0, 0));
  ASSERT_TRUE(select->GetAnts().Edges().empty());
  host_->calls.clear();
  toolbar_->SelectTool(22, false);
  EXPECT_FALSE(select->GetImage().HasTileImage(0, 0));
  // The pixel still reads 255 without a tile image: a tile of one value needs no image, so
  // compacting loses nothing.
  EXPECT_EQ(select->GetImage().GetPixel(5, 5), 255);
  EXPECT_FALSE(select->GetAnts().Edges().empty());
  EXPECT_EQ(host_->calls.front(), "redraw");

  // Between two tools that are not the pen, nothing is redrawn.
  host_->calls.clear();
  toolbar_->SelectTool(0, false);
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"commit", "brush mode", "snap bar", "brush control"}));
}

TEST_F(Toolbar, AToolChoiceRefreshesTheOtherWindowsAndTheRememberedToolOnlyWhenNotTemporary) {
  toolbar_->SelectTool(5, false);
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"commit", "brush mode", "snap bar", "brush control"}));
  EXPECT_TRUE(control_->PanelFill->Visible());
  EXPECT_TRUE(toolbar_->rememberedTool.IsFillEllipse());
  toolbar_->SelectTool(24, true);
  EXPECT_TRUE(Tool().IsHandMove());
  EXPECT_TRUE(control_->PanelNone->Visible());
  EXPECT_TRUE(toolbar_->rememberedTool.IsFillEllipse());
}

TEST_F(Toolbar, ThePensEraserEndIsATemporaryEraserAndTheTipBringsTheToolBack) {
  // These are kinds 1, 5 and 9, with variants 2 and 1 and none, so the way back has to restore
  // kind and variant together.
  for (int index : {6, 17, 13}) {
    SCOPED_TRACE(index);
    toolbar_->SelectTool(index, false);
    toolbar_->SwitchToEraserEnd();
    EXPECT_TRUE(Tool().IsEraser());
    EXPECT_TRUE(control_->PanelErase->Visible());
    EXPECT_EQ(control_->LabelTool->Caption(), L"Eraser");
    toolbar_->RestoreFromEraserEnd();
    EXPECT_EQ(toolbar_->CurrentToolIndex(), index);
    EXPECT_FALSE(control_->PanelErase->Visible());
  }
  // The selection pen keeps its tool: its eraser end already takes from the mask.
  toolbar_->SelectTool(21, false);
  toolbar_->SwitchToEraserEnd();
  EXPECT_TRUE(Tool().IsSelectPen());
  EXPECT_TRUE(host_->system.SelectPenMode());
  toolbar_->RestoreFromEraserEnd();
  EXPECT_TRUE(Tool().IsSelectPen());
}

TEST_F(Toolbar, ARecordNoButtonStandsForFramesTheBrushAndShowsNoSettings) {
  toolbar_->SelectTool(16, false);
  // The record is written past SelectTool, so the windows are brought up to date by hand with
  // ShowToolPanel and UpdateToolLabel below. Buttons of this kind use variants 0, 1, 2 and 5, so 3
  // matches none.
  Tool().kind = reru::ToolViewKind;
  Tool().viewVariant = 3;  // zoom in
  EXPECT_EQ(ToolbarIndexOf(Tool()), -1);
  EXPECT_EQ(toolbar_->CurrentToolIndex(), 0);
  control_->ShowToolPanel();
  toolbar_->UpdateToolLabel();
  EXPECT_TRUE(control_->PanelNone->Visible());
  EXPECT_EQ(control_->LabelNoToolOption->Caption(), L"No Tool Settings");
  EXPECT_EQ(control_->LabelTool->Caption(), L"");
  EXPECT_EQ(control_->ClientWidth(), 185);
  EXPECT_EQ(control_->ClientHeight(), 65);
  // The frame is drawn around the brush button.
  toolbar_->PaintButtons();
  EXPECT_EQ(toolbar_->backBuffer->GetPixel(1 + 2, 1), TFormToolbar::kFrameColour);
  // 8 * 24 + 1 is the top of row 8, where button 16 sits; it was the last one chosen and must not
  // be framed now.
  EXPECT_NE(toolbar_->backBuffer->GetPixel(1 + 2, 8 * 24 + 1), TFormToolbar::kFrameColour);
}

TEST_F(Toolbar, ClientSizeAndHitTestWithPointsLeftOfOrAboveTheGrid) {
  // 26 icons in 2 columns make 13 rows of 24 pixels, 312 in all. A margin of 1 on each side gives
  // 50 across, and 312 + 2 + the status bar's 19 gives 333.
  EXPECT_EQ(toolbar_->iconCount, 26);
  EXPECT_EQ(toolbar_->columns, 2);
  EXPECT_EQ(toolbar_->ClientWidth(), 50);
  EXPECT_EQ(toolbar_->ClientHeight(), 333);
  EXPECT_EQ(toolbar_->StatusBar->Height(), 19);
  EXPECT_EQ(toolbar_->backBuffer->Width(), 50);
  EXPECT_EQ(toolbar_->backBuffer->Height(), 333);
  // An index is row * 2 + column with cells of 24: (25, 311) is column 1, row 12, so 25, while y
  // 312 would be row 13, past the last button. Hit cells start at 0, one pixel before the drawn
  // ones.
  const struct {
    int x, y, index;
  } cases[] = {
      {0, 0, 0},      {47, 0, 1},    {48, 0, -1},   {23, 23, 0},  {24, 24, 3},
      {25, 311, 25},  {0, 311, 24},  {0, 312, -1},  {49, 332, -1},
      // Integer division would send these to column or row 0.
      {-1, 0, -1},    {-23, 5, -1},  {5, -1, -1},   {30, -20, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(toolbar_->HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST_F(Toolbar, AClickSelectsTheButtonUnderItOnlyWithTheLeftButtonAndACommittedEdit) {
  // (30, 2) is column 1, row 0, the eraser; (5, 30) below is column 0, row 1, the dot.
  toolbar_->FormMouseDown(toolbar_, mbLeft, TShiftState(), 30, 2);
  EXPECT_TRUE(Tool().IsEraser());
  toolbar_->FormMouseDown(toolbar_, mbRight, TShiftState(), 5, 30);
  EXPECT_TRUE(Tool().IsEraser());
  host_->commit = false;
  toolbar_->FormMouseDown(toolbar_, mbLeft, TShiftState(), 5, 30);
  EXPECT_TRUE(Tool().IsEraser());
  host_->commit = true;
  // Below the last row and in the status bar nothing is hit.
  toolbar_->FormMouseDown(toolbar_, mbLeft, TShiftState(), 5, 320);
  EXPECT_TRUE(Tool().IsEraser());
  toolbar_->FormMouseDown(toolbar_, mbLeft, TShiftState(), -3, 30);
  EXPECT_TRUE(Tool().IsEraser());
  // The point refused twice above now selects, so those refusals came from the mouse button and
  // the commit, not from the place.
  toolbar_->FormMouseDown(toolbar_, mbLeft, TShiftState(), 5, 30);
  EXPECT_TRUE(Tool().IsDot());
}

TEST_F(Toolbar, ButtonsAreDrawnWithTheSelectionFrameAndHalfStrengthHover) {
  toolbar_->SelectTool(3, false);
  toolbar_->PaintButtons();
  reru::CImageViewWin32& b = *toolbar_->backBuffer;
  const std::uint32_t panel = host_->system.PanelColor();
  // Column 1, row 1: 1 * 24 + 1 = 25 both ways. The frame runs on the outermost pixels of the 24
  // pixel cell, offsets 0 and 23.
  const int x = 25, y = 25;  // button 3
  EXPECT_EQ(b.GetPixel(x + 2, y), TFormToolbar::kFrameColour);
  EXPECT_EQ(b.GetPixel(x + 21, y + 23), TFormToolbar::kFrameColour);
  EXPECT_EQ(b.GetPixel(x, y + 2), TFormToolbar::kFrameColour);
  EXPECT_EQ(b.GetPixel(x + 23, y + 21), TFormToolbar::kFrameColour);
  // The very corner stays the panel colour; the ones beside it are half-way.
  EXPECT_EQ(b.GetPixel(x, y), panel);
  reru::CImage32 half(1, 1);
  half.SetPixel(0, 0, panel);
  half.BlendPixelColor(0, 0, TFormToolbar::kFrameColour, 128);
  EXPECT_EQ(b.GetPixel(x + 1, y), half.GetPixel(0, 0));
  EXPECT_EQ(b.GetPixel(x + 22, y + 23), half.GetPixel(0, 0));
  // No other button has a frame.
  EXPECT_EQ(b.GetPixel(1 + 2, 1), panel);

  // Hovering over button 6 draws its icon at half strength; hovering over the current one does not.
  auto iconPixels = [&](int index) {
    std::vector<std::uint32_t> out;
    const int ix = (index % 2) * 24 + 1, iy = (index / 2) * 24 + 1;
    // Offsets 2 to 21 keep clear of the frame, so a difference means that the icon itself changed.
    for (int yy = 2; yy < 22; ++yy)
      for (int xx = 2; xx < 22; ++xx) out.push_back(b.GetPixel(ix + xx, iy + yy));
    return out;
  };
  const std::vector<std::uint32_t> plain6 = iconPixels(6), plain3 = iconPixels(3);
  // y is 77, and 77 / 24 gives row 3, so button 6. The handler repaints by itself, without a
  // PaintButtons call from the test.
  toolbar_->FormMouseMove(toolbar_, TShiftState(), 5, 3 * 24 + 5);
  EXPECT_EQ(toolbar_->hoverIndex, 6);
  const std::vector<std::uint32_t> hover6 = iconPixels(6);
  EXPECT_NE(hover6, plain6);
  reru::CImage32 expected(24, 24);
  expected.Fill(panel);
  reru::TDrawMode mode;
  mode.mode = 6;
  mode.opacity = 128;
  expected.BltEx(mode, 0, 0, toolbar_->icons[6]);
  EXPECT_EQ(b.GetPixel(1 + 12, 3 * 24 + 1 + 12), expected.GetPixel(12, 12));
  toolbar_->FormMouseMove(toolbar_, TShiftState(), 30, 30);
  EXPECT_EQ(toolbar_->hoverIndex, 3);
  EXPECT_EQ(iconPixels(3), plain3);
  EXPECT_EQ(iconPixels(6), plain6);
  // Leaving the window clears the hover.
  toolbar_->FormMouseMove(toolbar_, TShiftState(), 5, 3 * 24 + 5);
  toolbar_->FormMouseLeave(toolbar_);
  EXPECT_EQ(toolbar_->hoverIndex, -1);
  EXPECT_EQ(iconPixels(6), plain6);
}

TEST_F(Toolbar, ThePointerPassingOverAButtonDrawsItAtHalfStrengthUntilItLeavesTheWindow) {
  // This test moves the pointer instead of calling the handlers, so the other windows are hidden
  // to keep them from lying over the buttons.
  control_->Hide();
  resource_->Hide();
  ShowApart(toolbar_);
  reru::CImageViewWin32& b = *toolbar_->backBuffer;
  const std::uint32_t panel = host_->system.PanelColor();
  // The middle of button 6 (column 0, row 3), drawn alone and at half strength.
  const int cx = 1 + 12, cy = 3 * 24 + 1 + 12;
  const std::uint32_t plain = b.GetPixel(cx, cy);
  reru::CImage32 expected(24, 24);
  expected.Fill(panel);
  reru::TDrawMode mode;
  mode.mode = 6;
  mode.opacity = 128;
  expected.BltEx(mode, 0, 0, toolbar_->icons[6]);

  HoverAt(toolbar_->PaintBoxButtons, 5, 3 * 24 + 5);
  EXPECT_EQ(toolbar_->hoverIndex, 6);
  EXPECT_EQ(b.GetPixel(cx, cy), expected.GetPixel(12, 12));
  EXPECT_NE(b.GetPixel(cx, cy), plain);
  HoverAway();
  EXPECT_EQ(toolbar_->hoverIndex, -1);
  EXPECT_EQ(b.GetPixel(cx, cy), plain);
}

TEST_F(Toolbar, TheCurrentToolIconIsTheButtonOnWhiteWithAFaintOutline) {
  toolbar_->SelectTool(12, false);
  const reru::CImageViewWin32& icon = toolbar_->toolIcon;
  ASSERT_EQ(icon.Width(), 24);
  ASSERT_EQ(icon.Height(), 22);
  reru::CImage32 expected(24, 22);
  expected.Fill(0xFFFFFFFFu);
  reru::TDrawMode mode;
  mode.mode = 6;
  expected.BltEx(mode, 0, 0, toolbar_->icons[12]);
  EXPECT_EQ(icon.GetPixel(12, 12), expected.GetPixel(12, 12));
  EXPECT_EQ(icon.GetPixel(10, 20), expected.GetPixel(10, 20));
  // The outline: black at a quarter over white.
  reru::CImage32 edge(1, 1);
  edge.Fill(0xFFFFFFFFu);
  // 64 of 256 is the quarter; (0, 0) and (23, 21) are the first and last pixel of the 24 x 22
  // icon.
  edge.BlendPixel(0, 0, 0xFF000000u, 64);
  EXPECT_EQ(icon.GetPixel(0, 0), edge.GetPixel(0, 0));
  EXPECT_EQ(icon.GetPixel(23, 21), edge.GetPixel(0, 0));
  // The tool options window's header shows it.
  EXPECT_EQ(control_->toolIconView.GetPixel(12, 12), icon.GetPixel(12, 12));
}

TEST_F(Toolbar, KeysAndWheelGoToTheDocument) {
  std::uint16_t key = 0x42;
  toolbar_->FormKeyDown(toolbar_, key, TShiftState());
  toolbar_->FormKeyUp(toolbar_, key, TShiftState());
  EXPECT_EQ(host_->keys, (std::vector<int>{0x42, -0x42}));
  bool handled = false;
  toolbar_->FormMouseWheelDown(toolbar_, TShiftState(), TPoint{1, 2}, handled);
  EXPECT_TRUE(handled);
  toolbar_->FormMouseWheelUp(toolbar_, TShiftState(), TPoint{1, 2}, handled);
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"wheel down", "wheel up"}));
  // Its first showing was its first activation (and translated it): later ones translate nothing.
  toolbar_->FormActivate(toolbar_);
  toolbar_->FormActivate(toolbar_);
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"wheel down", "wheel up"}));
}

TEST_F(Toolbar, PlacementAndSettings) {
  // Without a stored place: beside the colour window's default place, shown.
  const TRect colour = host_->ColourWindowRect();
  // 1300 is the right edge of the host's frame, giving 856; the 30 added to the top of 40 comes
  // from ClampToolWindowTop.
  EXPECT_EQ(colour.Left, 1300 - 230 - 2 - 212);
  EXPECT_EQ(colour.Top, 40 + 30);
  EXPECT_EQ(toolbar_->Left(), colour.Left - toolbar_->Width() - 2);
  EXPECT_EQ(toolbar_->Top(), colour.Top);
  EXPECT_TRUE(toolbar_->visibleSetting);
  EXPECT_TRUE(toolbar_->Visible());
  EXPECT_EQ(toolbar_->Caption(), L"Tools");

  toolbar_->SetBounds(300, 200, toolbar_->Width(), toolbar_->Height());
  TCloseAction action = caHide;
  // Closing is what turns the stored visibility off; SaveSettings then writes it with the new
  // place.
  toolbar_->FormClose(toolbar_, action);
  toolbar_->SaveSettings();
  std::int32_t left = 0, top = 0;
  bool visible = true;
  ASSERT_TRUE(host_->config.GetNum("ToolWindow", "Left", left));
  ASSERT_TRUE(host_->config.GetNum("ToolWindow", "Top", top));
  ASSERT_TRUE(host_->config.GetBool("ToolWindow", "Visible", visible));
  EXPECT_EQ(left, 300);
  EXPECT_EQ(top, 200);
  EXPECT_FALSE(visible);
}

class ToolbarFromSettings : public tw::ToolWindows {
 protected:
  // These are the keys that SaveSettings writes; left and top differ, so a mix-up of the two would
  // show.
  void BeforeForms() override {
    host_->config.SetNum("ToolWindow", "Left", 321);
    host_->config.SetNum("ToolWindow", "Top", 123);
    host_->config.SetBool("ToolWindow", "Visible", false);
  }
};

TEST_F(ToolbarFromSettings, AStoredPlaceIsTakenAndAHiddenWindowStaysHidden) {
  EXPECT_EQ(toolbar_->Left(), 321);
  EXPECT_EQ(toolbar_->Top(), 123);
  EXPECT_FALSE(toolbar_->visibleSetting);
  EXPECT_FALSE(toolbar_->Visible());
}

}  // namespace
