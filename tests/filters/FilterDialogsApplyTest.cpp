// Every dialog's OK: one undo step under the filter's label, the layer changed, the preview
// ended and the layer panel and navigator refreshed; Undo gives the layer back.

#include <cmath>
#include <functional>

#include "filters/FilterARGBWin.h"
#include "filters/FilterBalanceWin.h"
#include "filters/FilterChromaticAbeWin.h"
#include "filters/FilterDialogs.h"
#include "filters/FilterGaussWin.h"
#include "filters/FilterHSVWin.h"
#include "filters/FilterLensWin.h"
#include "filters/FilterMosaicWin.h"
#include "filters/FilterMotionWin.h"
#include "filters/FilterNoiseWin.h"
#include "filters/FilterRadialWin.h"
#include "filters/FilterUnsharpWin.h"
#include "filters/engine/ChannelShift.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/LensBlur.h"
#include "filters/engine/Noise.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

using DialogApply = fd::FilterDialogs;

// One dialog's run: the id given to RunFilterDialog, a change made to a control while the dialog
// is up, and the label its undo step must carry.
struct TCase {
  int id;
  std::function<void()> set;
  std::string label;
};

// Stops at the first differing pixel. The loops take their bounds from the first image and sizes
// are not compared, so pass two images of the same size.
bool SameLayer(const reru::CImageTile32& a, const reru::CImageTile32& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

// The cases share one layer and one history. Each ends by undoing its own step and checking that
// the pixels came back, so the next starts from the same picture.
TEST_F(DialogApply, EveryOkIsOneUndoStepUnderItsLabel) {
  // The table's functions reach the dialogs through the FormFilter globals, so the forms have to
  // exist before a case runs.
  Make<TFormFilterGauss>();
  Make<TFormFilterLens>();
  Make<TFormFilterUnsharp>();
  Make<TFormFilterMotion>();
  Make<TFormFilterRadial>();
  Make<TFormFilterHSV>();
  Make<TFormFilterBalance>();
  Make<TFormFilterMosaic>();
  Make<TFormFilterNoise>();
  Make<TFormFilterChromaticAbe>();
  Make<TFormFilterARGB>();
  const TCase cases[] = {
      {12, [] { FormFilterGauss->TrackBarRadius->SetPosition(40); }, "Filter (Gauss)"},
      {15, [] { FormFilterLens->TrackBarRadius->SetPosition(20); }, "Filter (Lens Blur)"},
      {24, [] { FormFilterUnsharp->TrackBarRadius->SetPosition(60); }, "Filter (UnsharpMask)"},
      {13, [] { FormFilterMotion->TrackBarStrength->SetPosition(8); }, "Filter (MotionBlur)"},
      {14, [] { FormFilterRadial->TrackBarStrength->SetPosition(60); }, "Filter (RadialBlur)"},
      {5, [] { FormFilterHSV->TrackBarH->SetPosition(300); }, "Filter (HSV)"},
      {6, [] { FormFilterBalance->barCyanRed.SetValueUnordered(0, 200); }, "Filter (Balance)"},
      {16, [] { FormFilterMosaic->UpDownX->SetPosition(7); }, "Filter (Mosaic)"},
      {17, [] { FormFilterNoise->TrackBar->SetPosition(64); }, "Filter (Noise)"},
      {7, [] { FormFilterChromaticAbe->TrackBarValueX->SetPosition(9); }, "Filter (Chromatic)"},
      {4, [] { FormFilterARGB->ComboBoxR->SetItemIndex(3); }, "Filter (ARGB)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    reru::CImageTile32 before;
    before.Copy(Layer()->GetTile32());
    const int steps = Steps();
    // Masks from earlier cases would otherwise spoil the exact comparison below.
    host_->masks.clear();
    // Queued before the dialog opens, because RunFilterDialog does not return until the dialog
    // closes. The timer fires inside the modal loop, changes the control and then answers OK.
    // Capturing the case by reference is fine, as the table outlives the call.
    QTimer::singleShot(0, [&c] {
      c.set();
      for (TForm* f : TForm::AllForms())
        if (f->Modal()) f->SetModalResult(mrOk);
    });
    ASSERT_TRUE(RunFilterDialog(c.id));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastLabel(), c.label);
    EXPECT_FALSE(SameLayer(before, Layer()->GetTile32()));
    // Comparing the whole list also checks the count: one UpdateForms call with bits 0x20 and
    // 0x01, and no second one.
    EXPECT_EQ(host_->masks, std::vector<std::uint32_t>{0x21u});
    EXPECT_FALSE(View().GetFilter()->IsPreviewing());
    Undo();
    EXPECT_TRUE(SameLayer(before, Layer()->GetTile32()));
  }
  // The monochrome filters run without a dialog.
  EXPECT_FALSE(RunFilterDialog(8));
  // 112 belongs to no case of the table, so an unknown id must be answered with false rather than
  // open a dialog.
  EXPECT_FALSE(RunFilterDialog(12 + 100));
}

// OK with both shifts at zero would change no pixel, so the history stays empty, yet UpdateForms
// is still called once.
TEST_F(DialogApply, ChromaticWithNoShiftRecordsNothing) {
  auto* form = Make<TFormFilterChromaticAbe>();
  Run(form, &TFormFilterChromaticAbe::Run, [form] {
    form->TrackBarValueX->SetPosition(0);
    form->TrackBarValueY->SetPosition(0);
    return mrOk;
  });
  EXPECT_EQ(Steps(), 0);
  EXPECT_TRUE(host_->masks.size() == 1u);
}

// The pixels are set without the RefreshLayer call that PaintSquare makes, which is what leaves
// the backup behind. The dialog's answer changes no bar, so the expected shift of 5, 0 is also a
// check of the values it opens with.
TEST_F(DialogApply, ChromaticReadsTheLayerAsItIsNotAStaleBackup) {
  auto* form = Make<TFormFilterChromaticAbe>();
  // Painted behind the document's back: its layer backup no longer matches the layer.
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) Layer()->GetTile32().SetPixel(x, y, 0xFFFFFFFFu);
  reru::CImageTile32 expected;
  expected.Copy(Layer()->GetTile32());
  // The engine reads one image while writing the other, so the source needs a copy of its own.
  reru::CImageTile32 source;
  source.Copy(expected);
  reru::CFilterInfo info;
  info.Setup32(expected, 0, 0, nullptr, nullptr);
  // With a shift of 5, column 37 takes its red from column 42, beyond the last white column at 39,
  // while green and blue stay at 255.
  reru::FilterChromaticAberration32(info, expected, source, 5, 0);
  Run(form, &TFormFilterChromaticAbe::Run, [] { return mrOk; });
  EXPECT_TRUE(SameLayer(expected, Layer()->GetTile32()));
  // The white square's right rim lost its red.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(37, 30), 0xFF00FFFFu);
}

// At zoom 0.5 the preview is compared with the engine run on mipmap level 1, which is half the
// size. The bar's 10 pixels therefore become a shift of 5 there.
TEST_F(DialogApply, ChromaticPreviewShiftsByTheLevelScale) {
  auto* form = Make<TFormFilterChromaticAbe>();
  View().GetInfo()->SetZoom(0.5);
  reru::CMangaViewFilter& filter = *View().GetFilter();
  filter.Begin(kFilterPreviewMargin);
  form->TrackBarValueX->SetPosition(10);
  form->Preview();
  // Copied now because the engine's own pass below draws into the same preview image.
  reru::CImageTile32 previewed;
  previewed.Copy(filter.GetImage32());
  filter.Begin(kFilterPreviewMargin);
  reru::CFilterInfo info;
  View().GetFilterArgs(info);
  reru::FilterChromaticAberration32(info, filter.GetImage32(), *Layer()->GetMipmap32().Level(1), 5, 0);
  EXPECT_TRUE(SameLayer(previewed, filter.GetImage32()));
  // The preview was begun by hand and not through the dialog's Run, so the test has to end it as
  // well.
  filter.End();
}

// The seed is the clock's tick count at the opening. Sample and applied noise agree only if that
// seed lasts until OK, so the test moves the clock while the dialog is up.
TEST_F(DialogApply, NoiseTakesOneSeedPerOpeningForSampleAndApply) {
  auto* form = Make<TFormFilterNoise>();
  now = 4321;
  Run(form, &TFormFilterNoise::Run, [&] {
    EXPECT_EQ(reru::GetNoiseSeed(), 4321u);
    // The sample centres on the layer's first tile with pixels, (0, 0), which the square
    // reaches into.
    EXPECT_EQ(form->panX, 75 - 64);
    EXPECT_EQ(form->panY, 75 - 64);
    // A seed taken again at OK would be 9999 and fail the check after Run.
    now = 9999;
    form->TrackBar->SetPosition(100);
    return mrOk;
  });
  EXPECT_EQ(reru::GetNoiseSeed(), 4321u);
  now = 5000;
  // Prepare takes a fresh seed from the clock, as an opening does.
  form->Prepare();
  EXPECT_EQ(reru::GetNoiseSeed(), 5000u);
}

// The dial's centre is (32, 32) and y grows downwards. The press at (40, 20) gives atan2(-12, 8).
// The move to (32, 60) has a horizontal distance of zero, where a plain quotient of the two
// distances would divide by zero; the angle must be exactly half pi.
TEST_F(DialogApply, MotionDialDraggedStraightDownPointsAtHalfPi) {
  auto* form = Make<TFormFilterMotion>();
  form->PaintBoxDirMouseDown(form, mbLeft, TShiftState(), 40, 20);
  EXPECT_NEAR(form->Angle(), std::atan2(20 - 32, 40 - 32), 1e-12);
  // The time of the last change follows the fixture's clock, so 50 ticks later the move must
  // record exactly 50 more.
  const std::uint32_t pressed = form->rest.lastChange;
  now += 50;
  form->PaintBoxDirMouseMove(form, TShiftState(), 32, 60);
  EXPECT_DOUBLE_EQ(form->Angle(), std::acos(0.0));
  EXPECT_EQ(form->rest.lastChange, pressed + 50);
  // Ends the drag. Were it still on, the move to (0, 32) would turn the dial to point left.
  form->PaintBoxDirMouseUp(form, mbLeft, TShiftState(), 32, 60);
  // Moves without the button change nothing.
  form->PaintBoxDirMouseMove(form, TShiftState(), 0, 32);
  EXPECT_DOUBLE_EQ(form->Angle(), std::acos(0.0));
}

// The sample offset is 75 less the selection's centre. For x that is 10 + 30 / 2 = 25, giving 50;
// for y it is 20 + 40 / 2 = 40, giving 35.
TEST_F(DialogApply, MotionSampleCentresOnTheSelection) {
  auto* form = Make<TFormFilterMotion>();
  Select(10, 20, 30, 40);
  form->CenterSample();
  EXPECT_EQ(form->sampleX, 75 - (10 + 15));
  EXPECT_EQ(form->sampleY, 75 - (20 + 20));
}

// With the check box off, dragging one bar puts the others back to zero; with it on, they keep
// their values. The mouse events go to the form, so their coordinates are built from the paint
// boxes' positions.
TEST_F(DialogApply, BalanceKeepsOneChannelUnlessMultiChannel) {
  auto* form = Make<TFormFilterBalance>();
  form->barCyanRed.SetValueUnordered(0, 120);
  // A drag on the magenta-green bar, from its middle to the left.
  const int y = form->PaintBox2->Top() + 10;
  const int middle = form->PaintBox2->Left() + 100;
  form->FormMouseDown(form, mbLeft, TShiftState(), middle, y);
  form->FormMouseMove(form, TShiftState(), middle - 40, y);
  form->FormMouseUp(form, mbLeft, TShiftState(), middle - 40, y);
  EXPECT_EQ(form->barCyanRed.GetValue(0), 0.0);
  EXPECT_LT(form->barMagentaGreen.GetValue(0), -90.0);
  // A bar has one signed value, while the parameters hold its two ends as separate amounts. Below
  // zero the magenta-green bar fills magenta with a positive number and leaves green at 0.
  const reru::TBalanceParam p = form->GetParam();
  EXPECT_EQ(p.red, 0);
  EXPECT_EQ(p.green, 0);
  EXPECT_GT(p.magenta, 90);
  EXPECT_EQ(form->Edit1->Text(), L"0");

  form->CheckBox->SetChecked(true);
  // Set again because the first drag cleared it; this time the drag on another bar must leave the
  // 120 alone.
  form->barCyanRed.SetValueUnordered(0, 120);
  form->FormMouseDown(form, mbLeft, TShiftState(), middle, form->PaintBox3->Top() + 10);
  form->FormMouseMove(form, TShiftState(), middle + 60, form->PaintBox3->Top() + 10);
  form->FormMouseUp(form, mbLeft, TShiftState(), middle + 60, form->PaintBox3->Top() + 10);
  EXPECT_EQ(form->barCyanRed.GetValue(0), 120.0);
  EXPECT_GT(form->GetParam().blue, 50);
}

// The bar's middle, 180, means no shift. The shift is the position less 180, wrapped into 0 to
// 359, while the text keeps the sign: 179 gives 359 and "-1". Both ends give a shift of 180 but
// read "-180" and "180".
TEST_F(DialogApply, HsvHueShiftWrapsAndResetsAtEveryEntry) {
  auto* form = Make<TFormFilterHSV>();
  const struct {
    int position;
    int shift;
    const wchar_t* text;
  } cases[] = {{180, 0, L"0"}, {300, 120, L"120"}, {0, 180, L"-180"}, {360, 180, L"180"}, {179, 359, L"-1"}};
  for (const auto& c : cases) {
    form->TrackBarH->SetPosition(c.position);
    EXPECT_EQ(form->HueShift(), c.shift);
    EXPECT_EQ(form->HueText(), c.text);
  }
  // The loop left the hue bar at 179, so finding 180 here shows that the opening reset it.
  Run(form, &TFormFilterHSV::Run, [form] {
    EXPECT_EQ(form->TrackBarH->Position(), 180);
    EXPECT_EQ(form->TrackBarS->Position(), 100);
    EXPECT_EQ(form->Label2->Caption(), L"100 %");
    return mrCancel;
  });
}

// Setting a position or text is followed by a direct call of the control's handler, which is where
// the sizes are taken over and synced.
TEST_F(DialogApply, MosaicSizesFollowEachOtherWhileSynced) {
  auto* form = Make<TFormFilterMosaic>();
  form->UpDownX->SetPosition(9);
  form->UpDownXClick(form);
  EXPECT_EQ(form->CellHeight(), 9);
  // With syncing off, the typed 12 changes the height and the width stays at 9.
  form->CheckBoxSync->SetChecked(false);
  form->EditY->SetText(L"12");
  std::uint16_t key = 0;
  form->EditYKeyUp(form, key, TShiftState());
  EXPECT_EQ(form->CellHeight(), 12);
  EXPECT_EQ(form->CellWidth(), 9);
  // Text that is no number leaves the last good height in place.
  form->EditY->SetText(L"x");
  form->EditYKeyUp(form, key, TShiftState());
  EXPECT_EQ(form->CellHeight(), 12);
  // The fixture sets language 1, for which these messages are the English ones.
  EXPECT_EQ(TFormFilterMosaic::MessageText(0), L"Prioritize Selected Area");
  EXPECT_EQ(TFormFilterMosaic::MessageText(1), L"Keep the Square");
  // The shape choice is offered only with a selection.
  Run(form, &TFormFilterMosaic::Run, [form] {
    EXPECT_FALSE(form->ComboBoxType->Enabled());
    return mrCancel;
  });
  Select(0, 0, 50, 50);
  Run(form, &TFormFilterMosaic::Run, [form] {
    EXPECT_TRUE(form->ComboBoxType->Enabled());
    EXPECT_TRUE(form->LabelShape->Enabled());
    return mrCancel;
  });
}

// The identity has each channel taking itself, which for green is index 2. The count is asserted
// first because items 10 and 11 are read next.
TEST_F(DialogApply, ChannelOperationOffersResetOnlyAwayFromTheIdentity) {
  auto* form = Make<TFormFilterARGB>();
  ASSERT_EQ(form->ComboBoxA->Count(), 12);
  EXPECT_EQ(form->ComboBoxB->Item(10), L"(R + G + B) / 3");
  EXPECT_EQ(form->ComboBoxB->Item(11), L"255 - (R + G + B) / 3");
  EXPECT_FALSE(form->ButtonReset->Enabled());
  form->ComboBoxG->SetItemIndex(11);
  // Called by hand after the index is set from code; it compares the choices with the identity and
  // enables the button.
  form->UpdateReset();
  EXPECT_TRUE(form->ButtonReset->Enabled());
  form->ButtonResetClick(form);
  EXPECT_EQ(form->ComboBoxG->ItemIndex(), 2);
  EXPECT_FALSE(form->ButtonReset->Enabled());
}

TEST_F(DialogApply, LensOkGivesTheEnginesBlurOfTheLayer) {
  // The apply reads the layer in place and puts the blur's output in its place.
  auto* form = Make<TFormFilterLens>();
  for (int y = 10; y < 30; ++y)
    for (int x = 40; x < 52; ++x) Layer()->GetTile32().SetPixel(x, y, 0xFFFFFFFFu);
  // Taken after the white block is painted, so it is at once the engine's input, the proof that OK
  // changed something and the picture Undo must restore.
  reru::CImageTile32 before;
  before.Copy(Layer()->GetTile32());
  Run(form, &TFormFilterLens::Run, [form] {
    form->TrackBarRadius->SetPosition(20);
    form->TrackBarAdjust->SetPosition(50);
    return mrOk;
  });
  reru::CFilterInfo info;
  info.Setup32(before, 0, 0, nullptr, nullptr);
  reru::CLensBlur engine;
  // Radius and exponent come from the dialog, whose bars still stand at 20 and 50 after closing,
  // so the test does not repeat their conversion. Start takes a whole radius, hence the rounding.
  // It must succeed before the loop below, which steps until the engine reports it is done.
  ASSERT_TRUE(engine.Start(info, before, static_cast<int>(std::lround(form->Radius())), form->Exponent()));
  while (!engine.IsDone()) engine.Step(1000);
  EXPECT_TRUE(SameLayer(engine.GetOutput(), Layer()->GetTile32()));
  EXPECT_FALSE(SameLayer(before, Layer()->GetTile32()));
  Undo();
  EXPECT_TRUE(SameLayer(before, Layer()->GetTile32()));
}

// Restart marks the blur as pending, and repeated calls of Preview carry it on until that mark
// clears.
TEST_F(DialogApply, LensPreviewFillsInSliceBySlice) {
  auto* form = Make<TFormFilterLens>();
  View().GetFilter()->Begin(kFilterPreviewMargin);
  form->TrackBarRadius->SetPosition(40);
  form->Restart();
  EXPECT_TRUE(form->pending);
  int slices = 0;
  // The limit of 1000 keeps a blur that does not finish from hanging the test; the check after the
  // loop then fails instead.
  while (form->pending && slices < 1000) {
    form->Preview();
    ++slices;
  }
  EXPECT_FALSE(form->pending);
  EXPECT_GE(slices, 1);
  // Done: the preview image is the finished blur.
  reru::CImageTile32 shown;
  // The preview image is copied while the preview is still running, before End closes it.
  shown.Copy(View().GetFilter()->GetImage32());
  EXPECT_TRUE(SameLayer(shown, form->blur.GetOutput()));
  View().GetFilter()->End();
}

}  // namespace
