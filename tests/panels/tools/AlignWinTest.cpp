// The snap bar: its pages, the modes its icons choose, the definition button and the defining
// flag of guides that are not complete, the caption, the curve handles and its settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/tools/AlignWin.h"
#include "tests/panels/tools/ToolWindowsFixture.h"

namespace {

class SnapBar : public tw::ToolWindows {
 protected:
  void SetUp() override {
    tw::ToolWindows::SetUp();
    align_ = NewForm<TFormAlign>(FormsApp());
    host_->calls.clear();
  }
  void TearDown() override {
    TObject::Free(align_);
    tw::ToolWindows::TearDown();
  }
  reru::CMangaAlign& Snap() { return host_->align; }
  void ClickStrip(int x) { align_->PaintBoxBrushMouseDown(align_->PaintBoxBrush, mbLeft, TShiftState(), x, 9); }

  TFormAlign* align_ = nullptr;
};

TEST_F(SnapBar, CaptionNamesTheModeOfThePage) {
  EXPECT_EQ(align_->Caption(), L"Snap: off");
  const struct {
    int page;
    int mode;
    const wchar_t* caption;
  } cases[] = {
      {0, 1, L"Snap: Parallel"},     {0, 2, L"Snap: Crisscross"}, {0, 3, L"Snap: Vanishing Point"},
      {0, 4, L"Snap: Radial"},       {0, 5, L"Snap: Circle"},     {0, 6, L"Snap: Curve"},
      {0, 7, L"Snap: 3D Perspective"}, {1, 1, L"Snap: Grid"},     {1, 2, L"Snap: Ruler (cm)"},
      {1, 3, L"Snap: Ruler (mm)"},   {1, 0, L"Snap: off"},
  };
  for (const auto& c : cases) {
    align_->page = c.page;
    Snap().SetSnapMode(c.page == 0 ? c.mode : 0);
    Snap().SetGridMode(c.page == 1 ? c.mode : 0);
    align_->UpdateState();
    EXPECT_EQ(align_->Caption(), c.caption) << c.page << " " << c.mode;
  }
}

TEST_F(SnapBar, IconClicksChooseTheModeOfThePageAndEndADefinition) {
  // Brush page: seven icons of 18 pixels, mode = icon + 1.
  for (int icon = 0; icon < 7; ++icon) {
    Snap().SetEditMode(true);
    ClickStrip(icon * 18 + 9);
    EXPECT_EQ(Snap().GetSnapMode(), icon + 1);
    // The vanishing point and the curve start their definition at once.
    const bool incomplete = icon + 1 == reru::SnapVanishing || icon + 1 == reru::SnapCurve;
    EXPECT_EQ(Snap().IsEditMode(), incomplete) << icon;
  }
  EXPECT_EQ(Snap().GetGridMode(), 0);
  align_->PaintBoxBrushOffMouseDown(align_->PaintBoxBrushOff, mbRight, TShiftState(), 3, 3);
  EXPECT_EQ(Snap().GetSnapMode(), 0);

  // Shape page: three modes; a click beyond the third icon changes no mode but still clears the
  // defining flag.
  align_->page = 1;
  ClickStrip(2 * 18 + 1);
  EXPECT_EQ(Snap().GetGridMode(), reru::GridModeRulerMm);
  Snap().SetEditMode(true);
  ClickStrip(3 * 18 + 5);
  EXPECT_EQ(Snap().GetGridMode(), reru::GridModeRulerMm);
  EXPECT_FALSE(Snap().IsEditMode());
  EXPECT_EQ(Snap().GetSnapMode(), 0);
  align_->PaintBoxBrushOffMouseDown(align_->PaintBoxBrushOff, mbLeft, TShiftState(), 3, 3);
  EXPECT_EQ(Snap().GetGridMode(), 0);
}

TEST_F(SnapBar, TheDefinitionButtonOnlyForGuidesThatCanBeDefinedNow) {
  OpenDocument();
  const struct {
    int mode;
    int vanishing;
    int curvePoints;
    bool flagBefore;
    bool enabled;
    bool flagAfter;
  } cases[] = {
      {reru::SnapNone, 0, 0, true, false, false},          // nothing to define; the flag goes
      {reru::SnapAxis, 0, 0, true, false, false},          // crisscross: never
      {reru::SnapParallel, 0, 0, false, true, false},
      {reru::SnapParallel, 0, 0, true, false, true},       // being defined already
      {reru::SnapVanishing, 3, 0, false, false, true},     // below four positions: defining
      {reru::SnapVanishing, 4, 0, false, true, false},
      {reru::SnapCurve, 0, 1, false, false, true},         // one point: defining
      {reru::SnapCurve, 0, 2, false, true, false},
      {reru::SnapRadial, 0, 0, false, true, false},
      {reru::SnapPerspective3D, 0, 0, false, true, false},
  };
  for (const auto& c : cases) {
    Snap().SetSnapMode(c.mode);
    Snap().vanishingCount = c.vanishing;
    Snap().curve.assign(static_cast<std::size_t>(c.curvePoints), reru::CVector2<double>(5.0, 5.0));
    Snap().SetEditMode(c.flagBefore);
    align_->UpdateState();
    EXPECT_EQ(align_->SpeedButtonBrush->Enabled(), c.enabled) << c.mode << " " << c.vanishing << " " << c.curvePoints;
    EXPECT_EQ(Snap().IsEditMode(), c.flagAfter) << c.mode << " " << c.vanishing << " " << c.curvePoints;
  }
  // Every state change redraws the document, whose guides show the snap state.
  EXPECT_EQ(host_->calls.back(), "redraw document");

  // Without a document nothing can be defined.
  host_->document.reset();
  Snap().SetSnapMode(reru::SnapParallel);
  Snap().SetEditMode(false);
  align_->UpdateState();
  EXPECT_FALSE(align_->SpeedButtonBrush->Enabled());
}

TEST_F(SnapBar, DefiningTheParallelPivotAndANewCurve) {
  // No document: the button does nothing.
  Snap().SetSnapMode(reru::SnapParallel);
  align_->SpeedButtonBrushClick(align_->SpeedButtonBrush);
  EXPECT_FALSE(Snap().IsEditMode());

  tw::Document& doc = OpenDocument();
  doc.view.CenterOn(100.7, 60.2);
  const reru::NPOINT centre = doc.view.CenterToCanvas();
  host_->calls.clear();
  align_->SpeedButtonBrushClick(align_->SpeedButtonBrush);
  EXPECT_EQ(Snap().GetSnapMode(), reru::SnapParallel);
  EXPECT_TRUE(Snap().IsEditMode());
  EXPECT_EQ(Snap().editOrigin.x, static_cast<int>(centre.x));
  EXPECT_EQ(Snap().editOrigin.y, static_cast<int>(centre.y));
  EXPECT_FALSE(align_->SpeedButtonBrush->Enabled());
  EXPECT_EQ(host_->calls.back(), "focus main");

  // A curve is defined anew: its points go and the flag stays until two exist.
  Snap().SetSnapMode(reru::SnapCurve);
  Snap().SetEditMode(false);
  Snap().curve = {{1, 1}, {20, 20}, {40, 5}};
  Snap().curveClosed = 1;
  Snap().vanishingCount = 4;
  align_->SpeedButtonBrushClick(align_->SpeedButtonBrush);
  EXPECT_TRUE(Snap().curve.empty());
  EXPECT_EQ(Snap().curveClosed, 0);
  EXPECT_EQ(Snap().vanishingCount, 0);
  EXPECT_TRUE(Snap().IsEditMode());
  EXPECT_FALSE(align_->SpeedButtonBrush->Enabled());
}

TEST_F(SnapBar, ThePageFollowsTheTool) {
  const struct {
    int tool;
    int page;
  } cases[] = {
      {4, 1},   // filled rectangle
      {24, 1},  // the hand keeps the page
      {0, 0},   // brush
      {23, 0},  // the ruler keeps it too
      {16, 1},  // rectangle selection
      {21, 0},  // the selection pen draws like a brush
      {13, 1},  // gradation
      {10, 1},  // object
      {1, 0},   // eraser
  };
  for (const auto& c : cases) {
    toolbar_->SelectTool(c.tool, false);
    align_->SyncWithTool();
    EXPECT_EQ(align_->page, c.page) << c.tool;
    EXPECT_EQ(align_->SpeedButtonBrush->Visible(), c.page == 0) << c.tool;
  }
  Snap().SetGridMode(reru::GridModeRulerCm);
  toolbar_->SelectTool(7, false);
  align_->SyncWithTool();
  EXPECT_EQ(align_->Caption(), L"Snap: Ruler (cm)");
}

TEST_F(SnapBar, OnlyTheActiveModesIconIsUndimmed) {
  Snap().SetSnapMode(reru::SnapRadial);
  align_->DrawIcons();
  // A cell drawn at full strength against the same cell dimmed: dimming blends white, then black,
  // over every pixel, so the two differ wherever the icon has ink.
  auto differs = [&](int cell, const reru::CImage32& icon) {
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < 18; ++x) {
        if (align_->stripSurface.GetPixel(cell * 18 + x, y) != icon.GetPixel(x, y)) return true;
      }
    }
    return false;
  };
  for (int mode = 1; mode <= 7; ++mode) {
    EXPECT_EQ(differs(mode - 1, align_->brushIcons[static_cast<std::size_t>(mode)]), mode != reru::SnapRadial) << mode;
  }
  EXPECT_NE(align_->offSurface.GetPixel(9, 9), align_->brushIcons[0].GetPixel(9, 9));

  // The shape page: three icons, the rest of the strip in the panel colour.
  align_->page = 1;
  Snap().SetGridMode(reru::GridModeNone);
  align_->DrawIcons();
  EXPECT_EQ(align_->offSurface.GetPixel(9, 9), align_->shapeIcons[0].GetPixel(9, 9));
  EXPECT_EQ(align_->stripSurface.GetPixel(100, 9), host_->system.PanelColor() | 0xFF000000u);
}

TEST_F(SnapBar, TheCurveGuideGetsItsHandlePicturesByMeaning) {
  // Each handle is an opaque picture of the curve guide's button size, with ink on white.
  const struct {
    int button;
    const wchar_t* picture;
  } handles[] = {
      {reru::CMangaAlign::kButtonSnapOff, L"ImageCurveClose"},
      {reru::CMangaAlign::kButtonFlipVertical, L"ImageCurveUpdown"},
      {reru::CMangaAlign::kButtonFlipHorizontal, L"ImageCurveMirror"},
      {reru::CMangaAlign::kButtonRotate, L"ImageCurveRotate"},
  };
  std::vector<reru::CImage32*> seen;
  for (const auto& h : handles) {
    reru::CImage32& image = Snap().guideImages[static_cast<std::size_t>(h.button)].image;
    ASSERT_EQ(image.Width(), reru::CMangaAlign::kButtonSize);
    int ink = 0;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        const std::uint32_t p = image.GetPixel(x, y);
        EXPECT_EQ(p >> 24, 0xFFu);
        if ((p & 0xFF) < 128) ++ink;
      }
    }
    EXPECT_GT(ink, 10) << h.button;
    for (reru::CImage32* other : seen) {
      bool same = true;
      for (int y = 0; y < 20 && same; ++y) {
        for (int x = 0; x < 20 && same; ++x) same = other->GetPixel(x, y) == image.GetPixel(x, y);
      }
      EXPECT_FALSE(same) << "two handles with one picture";
    }
    seen.push_back(&image);
  }
}

TEST_F(SnapBar, PlacementSettingsAndKeys) {
  // First start: right below the navigator, shown.
  const TRect navi = host_->NavigatorRect();
  EXPECT_EQ(align_->Left(), navi.Left);
  EXPECT_EQ(align_->Top(), navi.Bottom);
  EXPECT_TRUE(align_->Visible());
  EXPECT_TRUE(align_->visibleSetting);
  align_->SetBounds(333, 222, align_->Width(), align_->Height());
  align_->visibleSetting = false;
  align_->SaveSettings();
  std::int32_t left = 0, top = 0;
  bool visible = true;
  ASSERT_TRUE(host_->config.GetNum("AlignWindow", "Left", left));
  ASSERT_TRUE(host_->config.GetNum("AlignWindow", "Top", top));
  ASSERT_TRUE(host_->config.GetBool("AlignWindow", "Visible", visible));
  EXPECT_EQ(left, 333);
  EXPECT_EQ(top, 222);
  EXPECT_FALSE(visible);
  TObject::Free(align_);
  align_ = NewForm<TFormAlign>(FormsApp());
  EXPECT_EQ(align_->Left(), 333);
  EXPECT_FALSE(align_->Visible());

  std::uint16_t key = 'G';
  align_->FormKeyDown(align_, key, TShiftState());
  align_->FormKeyUp(align_, key, TShiftState());
  EXPECT_EQ(host_->keys, (std::vector<int>{'G', -'G'}));
}

}  // namespace
