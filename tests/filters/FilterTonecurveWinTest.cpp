// The tone curve dialog: curves shaped through the form's mouse handlers, the RGB curve copied
// into red, green and blue, the channel box on 8-bit layers, and the preview on release.

#include "filters/FilterTonecurveWin.h"

#include <cmath>

#include "tests/filters/FilterDialogFixture.h"

namespace {

// Drives the tone curve dialog by calling its mouse handlers with form coordinates and reading the
// curve tables back. FormX and FormY turn curve values into those coordinates, and Drag strings
// together press, move and release. Some tests open the dialog modally through Run to check the
// applied layer and the undo steps. Others call Begin and End on the view's filter themselves and
// use the form without a modal loop.
class TonecurveDialog : public fd::FilterDialogs {
 protected:
  // The view's top-left corner is the curve's (0, 255); the view sits at (4, 4).
  static int FormX(int x) { return 4 + x; }
  // Curve values grow upwards and form rows downwards: value 255 lies at row 4, 200 at row 59 and
  // 0 at row 259.
  static int FormY(int y) { return 4 + 255 - y; }
  // Picks the curve at (x, y) and drags it to (toX, toY).
  void Drag(TFormFilterTonecurve* form, int x, int y, int toX, int toY) {
    form->FormMouseDown(form, mbLeft, TShiftState(), FormX(x), FormY(y));
    form->FormMouseMove(form, TShiftState() << ssLeft, FormX(toX), FormY(toY));
    form->FormMouseUp(form, mbLeft, TShiftState(), FormX(toX), FormY(toY));
  }
  // Compares the doubles exactly, with no tolerance, so curves that are merely close count as
  // different.
  static bool SameTable(reru::CToneCurveData& a, reru::CToneCurveData& b) {
    for (int i = 0; i < 256; ++i)
      if (a.Table()[i] != b.Table()[i]) return false;
    return true;
  }
  static void OpenTonecurve() { TFormFilterTonecurve::Run(); }
};

TEST_F(TonecurveDialog, AnRgbEditChangesRedGreenAndBlueAlike) {
  auto* form = Make<TFormFilterTonecurve>();
  const std::uint32_t before = Layer()->GetTile32().GetPixel(170, 100);  // 0xFF2040C0
  Run(form, &OpenTonecurve, [&] {
    EXPECT_TRUE(form->ComboBoxCh->Enabled());
    Drag(form, 128, 128, 128, 200);
    return mrOk;
  });
  // The point was dragged to 200; the bound leaves some room instead of demanding that exact
  // value.
  EXPECT_GT(form->curve.Curve(0).Table()[128], 190.0);
  for (int channel = 1; channel <= 3; ++channel)
    EXPECT_TRUE(SameTable(form->curve.Curve(channel), form->curve.Curve(0))) << channel;
  EXPECT_EQ(LastLabel(), "Filter (Tonecurve)");
  const double* t = form->curve.Curve(0).Table();
  // The table holds fractions and the layer whole values, cut towards zero: an entry of 190.9
  // would give 190.
  auto mapped = [&](std::uint32_t v) { return static_cast<std::uint32_t>(std::trunc(t[v])); };
  // Each colour byte is looked up separately and put back in its place, here red 0x20, green 0x40
  // and blue 0xC0. Alpha stays opaque and does not pass through the curve.
  const std::uint32_t expected =
      0xFF000000u | mapped(before >> 16 & 0xFF) << 16 | mapped(before >> 8 & 0xFF) << 8 | mapped(before & 0xFF);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(170, 100), expected);
  EXPECT_NE(expected, before);
}

TEST_F(TonecurveDialog, EditingRgbAfterRedDiscardsTheRedEdit) {
  auto* form = Make<TFormFilterTonecurve>();
  // The form is not run modally here, so the test opens the preview itself and closes it with End.
  View().GetFilter()->Begin(kFilterPreviewMargin);
  form->ComboBoxCh->SetItemIndex(1);
  form->ComboBoxChSelect(form->ComboBoxCh);
  Drag(form, 64, 64, 64, 10);
  EXPECT_FALSE(SameTable(form->curve.Curve(1), form->curve.Curve(0)));
  // Green still equals the RGB curve, so the drag on channel 1 stayed in red.
  EXPECT_TRUE(SameTable(form->curve.Curve(2), form->curve.Curve(0)));
  form->ComboBoxCh->SetItemIndex(0);
  form->ComboBoxChSelect(form->ComboBoxCh);
  Drag(form, 200, 200, 200, 230);
  EXPECT_TRUE(SameTable(form->curve.Curve(1), form->curve.Curve(0)));
  // Red's entry 64 had been pulled towards 10. A value above 60 shows that the RGB edit at 200
  // replaced the whole red curve, not just the part near the new point.
  EXPECT_GT(form->curve.Curve(1).Table()[64], 60.0);
  View().GetFilter()->End();
}

TEST_F(TonecurveDialog, ThePreviewFollowsTheReleaseNotTheDrag) {
  auto* form = Make<TFormFilterTonecurve>();
  View().GetFilter()->Begin(kFilterPreviewMargin);
  const int before = host_->Redraws();
  form->FormMouseDown(form, mbLeft, TShiftState(), FormX(100), FormY(100));
  form->FormMouseMove(form, TShiftState() << ssLeft, FormX(100), FormY(150));
  form->FormMouseMove(form, TShiftState() << ssLeft, FormX(100), FormY(160));
  // Two moves with the button held have not redrawn anything; the single redraw comes with the
  // release.
  EXPECT_EQ(host_->Redraws(), before);
  // A placeholder text, so that the empty status bar found later proves the handlers cleared it.
  form->StatusBar->SetSimpleText(L"x");
  form->FormMouseUp(form, mbLeft, TShiftState(), FormX(100), FormY(160));
  EXPECT_EQ(host_->Redraws(), before + 1);
  // The cursor tells a point from the curve and from empty space.
  form->FormMouseMove(form, TShiftState(), FormX(100), FormY(160));
  EXPECT_EQ(form->PaintBoxView->Cursor(), crSizeAll);
  EXPECT_EQ(form->StatusBar->SimpleText(), L"");
  form->FormMouseMove(form, TShiftState(), FormX(10), FormY(240));
  EXPECT_EQ(form->PaintBoxView->Cursor(), crDefault);
  View().GetFilter()->End();
}

TEST_F(TonecurveDialog, ARightClickOnAnEndPointChangesNothingAndTheCurvesResetAtEntry) {
  auto* form = Make<TFormFilterTonecurve>();
  Run(form, &OpenTonecurve, [&] {
    Drag(form, 128, 128, 128, 60);
    // Counted after the drag, so the comparison below concerns the right clicks alone.
    const std::size_t points = form->curve.Curve(0).Points().size();
    form->FormMouseDown(form, mbRight, TShiftState(), FormX(0), FormY(0));
    form->FormMouseUp(form, mbRight, TShiftState(), FormX(0), FormY(0));
    form->FormMouseDown(form, mbRight, TShiftState(), FormX(255), FormY(255));
    form->FormMouseUp(form, mbRight, TShiftState(), FormX(255), FormY(255));
    EXPECT_EQ(form->curve.Curve(0).Points().size(), points);
    // Leaves the box on another channel before cancelling, so the next opening has something to
    // reset.
    form->ComboBoxCh->SetItemIndex(2);
    form->ComboBoxChSelect(form->ComboBoxCh);
    return mrCancel;
  });
  EXPECT_EQ(Steps(), 0);
  Run(form, &OpenTonecurve, [&] {
    EXPECT_EQ(form->ComboBoxCh->ItemIndex(), 0);
    EXPECT_EQ(form->curve.Channel(), 0);
    // Two points and 128 mapping to 128 mean a straight curve: the point dragged in the cancelled
    // run is gone.
    EXPECT_EQ(form->curve.Curve(0).Points().size(), 2u);
    EXPECT_DOUBLE_EQ(form->curve.Curve(0).Table()[128], 128.0);
    return mrCancel;
  });
}

TEST_F(TonecurveDialog, An8BitLayerDisablesTheChannelBoxAndTakesTheRgbCurve) {
  auto* form = Make<TFormFilterTonecurve>();
  int index = 0;
  reru::CMangaLayer* grey = Engine().AddLayer8(index, false, 0);
  ASSERT_NE(grey, nullptr);
  // The dialog decides from the current layer whether to offer the channels, so the grey layer is
  // made current before Run.
  Engine().SetCurrentLayer(index);
  PaintSquare(grey, 0, 0, 16, 0);
  Run(form, &OpenTonecurve, [&] {
    EXPECT_FALSE(form->ComboBoxCh->Enabled());
    EXPECT_FALSE(form->LabelEdit->Enabled());
    // Full ink (255) pulled down to about 128.
    Drag(form, 255, 255, 255, 128);
    return mrOk;
  });
  EXPECT_EQ(LastLabel(), "Filter (Tonecurve)");
  // The grey pixel held 255, so it must now hold the table's last entry, cut to a whole number.
  // The next check bounds it independently of the table.
  EXPECT_EQ(grey->GetTile8().GetPixel(4, 4), static_cast<int>(std::trunc(form->curve.Curve(0).Table()[255])));
  EXPECT_LT(grey->GetTile8().GetPixel(4, 4), 140);
  // Back on the colour layer the box is offered again.
  Engine().SetCurrentLayer(0);
  Run(form, &OpenTonecurve, [&] {
    EXPECT_TRUE(form->ComboBoxCh->Enabled());
    return mrCancel;
  });
}

}  // namespace
