// The design settings the filter dialogs give their controls: the ticks of their bars, the
// input method kept away from their number boxes, and the Japanese pattern dialog's missing close
// box.

#include <gtest/gtest.h>

#include "filters/FilterChannelWin.h"
#include "filters/FilterChromaticAbeWin.h"
#include "filters/FilterGaussWin.h"
#include "filters/FilterHSVWin.h"
#include "filters/FilterLensWin.h"
#include "filters/FilterMosaicWin.h"
#include "filters/FilterMotionWin.h"
#include "filters/FilterNoiseWin.h"
#include "filters/FilterPosterWin.h"
#include "filters/FilterRadialWin.h"
#include "filters/FilterUnsharpWin.h"
#include "filters/FilterWagaraWin.h"
#include "tests/filters/FilterDialogFixture.h"
#include "tests/forms/DesignChecks.h"

namespace {

using DesignSettings = fd::FilterDialogs;

// The dialogs are made but not run, so what is checked is the state their construction leaves.
// Make hands each form to the fixture, which frees it in TearDown.
TEST_F(DesignSettings, EveryBarShowsTheTicksItsDialogGivesIt) {
  auto* gauss = Make<TFormFilterGauss>();
  auto* lens = Make<TFormFilterLens>();
  auto* unsharp = Make<TFormFilterUnsharp>();
  auto* motion = Make<TFormFilterMotion>();
  auto* radial = Make<TFormFilterRadial>();
  auto* hsv = Make<TFormFilterHSV>();
  auto* noise = Make<TFormFilterNoise>();
  auto* channel = Make<TFormFilterChannel>();
  auto* shift = Make<TFormFilterChromaticAbe>();
  auto* pattern = Make<TFormFilterWagara>();
  // Bars of one dialog can differ: in the unsharp dialog the radius bar ticks at 20 and the apply
  // bar at 100.
  const struct {
    TTrackBar* bar;
    int every;
  } bars[] = {
      {gauss->TrackBarRadius, 20},  {lens->TrackBarRadius, 20},     {lens->TrackBarAdjust, 20},
      {unsharp->TrackBarRadius, 20}, {unsharp->TrackBarApply, 100}, {motion->TrackBarStrength, 16},
      {radial->TrackBarStrength, 32}, {hsv->TrackBarH, 10},          {hsv->TrackBarS, 10},
      {hsv->TrackBarV, 10},          {noise->TrackBar, 16},          {channel->TrackBarR, 10},
      {channel->TrackBarG, 10},      {channel->TrackBarB, 10},       {shift->TrackBarValueX, 20},
      {shift->TrackBarValueY, 20},   {pattern->TrackBarSize, 20},    {pattern->TrackBarDens, 20},
  };
  // EXPECT rather than ASSERT lets the loop go on past a wrong bar, and the printed name tells
  // which row failed.
  for (const auto& b : bars) EXPECT_EQ(ShownTickFrequency(b.bar), b.every) << b.bar->Name.c_str();
}

// These settings too are read from dialogs that were made but not shown.
TEST_F(DesignSettings, NumberBoxesKeepTheInputMethodAwayAndThePatternDialogHasNoCloseBox) {
  auto* mosaic = Make<TFormFilterMosaic>();
  auto* poster = Make<TFormFilterPoster>();
  // The spelled-out list type turns the boxes into plain TControl pointers, which one loop can
  // walk.
  for (TControl* box : std::initializer_list<TControl*>{mosaic->EditX, mosaic->EditY, poster->EditStep}) {
    EXPECT_FALSE(TakesInputMethod(box));
  }
  EXPECT_FALSE(HasCloseBox(Make<TFormFilterWagara>()));
  // The mosaic dialog is the counterpart: a HasCloseBox that answered false for any form would
  // pass the line above but fail here.
  EXPECT_TRUE(HasCloseBox(mosaic));
}

}  // namespace
