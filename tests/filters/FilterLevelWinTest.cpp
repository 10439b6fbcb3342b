// The levels dialog: the gamma from the mid point, the bars driven by the mouse (the mid point
// following black and white, output points that may cross), the histogram on a reduced level,
// the entry's channel choice and the apply.

#include "filters/FilterLevelWin.h"

#include "filters/FilterDialogs.h"
#include "filters/engine/LookupTables.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

using LevelDialog = fd::FilterDialogs;

// The bars' rectangles in the form: input at (44, 108), output at (44, 136), 256 x 21.
constexpr int kBarLeft = 44;
constexpr int kInputY = 118;
constexpr int kOutputY = 146;

// The Filter menu's entry.
void OpenLevels() { TFormFilterLevel::Run(-1); }

TEST_F(LevelDialog, TheMidPointGivesTheGamma) {
  auto* form = Make<TFormFilterLevel>();
  const struct {
    double black, mid, white;
    const wchar_t* text;
  } cases[] = {
      {0, 192, 255, L"Gamma: 3.00"}, {0, 64, 255, L"Gamma: 0.50"}, {0, 128, 255, L"Gamma: 1.00"},
      // One step off the centre still counts as centred.
      {0, 127, 255, L"Gamma: 1.00"}, {0, 129, 255, L"Gamma: 1.00"},
      {50, 200, 255, L"Gamma: 2.83"}, {0, 254, 255, L"Gamma: 4.94"},
  };
  for (const auto& c : cases) {
    form->inputBar.SetValueUnordered(0, c.black);
    form->inputBar.SetValueUnordered(1, c.mid);
    form->inputBar.SetValueUnordered(2, c.white);
    form->UpdateTexts();
    EXPECT_EQ(form->LabelGamma->Caption(), c.text) << c.mid;
  }
  EXPECT_DOUBLE_EQ(form->Gamma(), 4.9375);
  const reru::TLevelParam p = form->Param();
  EXPECT_EQ(p.black, 0);
  EXPECT_EQ(p.mid, 254);
  EXPECT_EQ(p.white, 255);
}

TEST_F(LevelDialog, DraggingBlackCarriesTheMidPointAndBackGivesGammaOne) {
  auto* form = Make<TFormFilterLevel>();
  View().GetFilter()->Begin(kFilterPreviewMargin);
  const int before = host_->Redraws();
  form->FormMouseDown(form, mbLeft, TShiftState(), kBarLeft, kInputY);
  EXPECT_EQ(form->inputBar.DragIndex(), 0);
  // Column 51 is 50.8 on the 0 .. 255 bar.
  form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft + 51, kInputY);
  EXPECT_EQ(form->EditLow->Text(), L"50");
  EXPECT_EQ(form->EditMid->Text(), L"152");
  EXPECT_EQ(form->EditHigh->Text(), L"255");
  EXPECT_EQ(form->LabelGamma->Caption(), L"Gamma: 1.00");
  form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft, kInputY);
  form->FormMouseUp(form, mbLeft, TShiftState(), kBarLeft, kInputY);
  EXPECT_EQ(form->EditLow->Text(), L"0");
  EXPECT_EQ(form->EditMid->Text(), L"127");
  EXPECT_EQ(form->LabelGamma->Caption(), L"Gamma: 1.00");
  // Down, two moves and up: a preview each, without waiting for a timer.
  EXPECT_EQ(host_->Redraws() - before, 4);
  // A move without a drag previews nothing.
  form->FormMouseMove(form, TShiftState(), kBarLeft + 100, kInputY);
  EXPECT_EQ(host_->Redraws() - before, 4);

  // Only the mid point's own drag moves the gamma.
  form->FormMouseDown(form, mbLeft, TShiftState(), kBarLeft + 128, kInputY);
  EXPECT_EQ(form->inputBar.DragIndex(), 1);
  form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft + 200, kInputY);
  form->FormMouseUp(form, mbLeft, TShiftState(), kBarLeft + 200, kInputY);
  EXPECT_GT(form->Gamma(), 3.0);
  View().GetFilter()->End();
}

TEST_F(LevelDialog, InputPointsNeverMeetWhileOutputPointsMayCrossAndInvert) {
  auto* form = Make<TFormFilterLevel>();
  // Black pushed far past white stays below the mid point, which stays below white.
  form->FormMouseDown(form, mbLeft, TShiftState(), kBarLeft, kInputY);
  for (int x = 0; x <= 400; x += 20) form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft + x, kInputY);
  form->FormMouseUp(form, mbLeft, TShiftState(), kBarLeft + 400, kInputY);
  EXPECT_LT(form->inputBar.GetValue(0), form->inputBar.GetValue(1));
  EXPECT_LT(form->inputBar.GetValue(1), form->inputBar.GetValue(2));
  EXPECT_DOUBLE_EQ(form->inputBar.GetValue(2), 255.0);

  // Output white down to about 100, then output black past it to the end.
  form->ResetBars();
  form->FormMouseDown(form, mbLeft, TShiftState(), kBarLeft + 255, kOutputY);
  form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft + 100, kOutputY);
  form->FormMouseUp(form, mbLeft, TShiftState(), kBarLeft + 100, kOutputY);
  form->FormMouseDown(form, mbLeft, TShiftState(), kBarLeft, kOutputY);
  form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft + 300, kOutputY);
  form->FormMouseUp(form, mbLeft, TShiftState(), kBarLeft + 300, kOutputY);
  EXPECT_EQ(form->EditLow2->Text(), L"255");
  EXPECT_EQ(form->EditHigh2->Text(), L"99");
  const reru::TLevelParam p = form->Param();
  const reru::TLut lut = reru::MakeLevelLut(p);
  EXPECT_EQ(lut[0], 255);
  EXPECT_EQ(lut[255], 99);
}

TEST_F(LevelDialog, OkAppliesTheBarsAsOneStepAndTheEntryResetsThem) {
  Make<TFormFilterLevel>();
  TFormFilterLevel* form = FormFilterLevel;
  const int steps = Steps();
  Run(form, &OpenLevels, [&] {
    form->FormMouseDown(form, mbLeft, TShiftState(), kBarLeft + 255, kOutputY);
    form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft + 100, kOutputY);
    form->FormMouseUp(form, mbLeft, TShiftState(), kBarLeft + 100, kOutputY);
    form->FormMouseDown(form, mbLeft, TShiftState(), kBarLeft, kOutputY);
    form->FormMouseMove(form, TShiftState() << ssLeft, kBarLeft + 300, kOutputY);
    form->FormMouseUp(form, mbLeft, TShiftState(), kBarLeft + 300, kOutputY);
    return mrOk;
  });
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Level)");
  // The red square 0xFFFF2000 through the inverted output 255 .. 99.
  const reru::TLut lut = reru::MakeLevelLut(form->Param());
  EXPECT_EQ(Layer()->GetTile32().GetPixel(100, 100),
            0xFF000000u | std::uint32_t(lut[255]) << 16 | std::uint32_t(lut[0x20]) << 8 | lut[0]);
  EXPECT_EQ(lut[255], 99);
  // Transparent pixels keep their alpha 0.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(10, 10) >> 24, 0u);
  // The next opening starts from the identity.
  Run(form, &OpenLevels, [&] {
    EXPECT_EQ(form->EditLow2->Text(), L"0");
    EXPECT_EQ(form->EditHigh2->Text(), L"255");
    EXPECT_EQ(form->EditMid->Text(), L"128");
    return mrCancel;
  });
  EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(LevelDialog, TheEntrysChannelPicksTheHistogramAndMinusOneKeepsIt) {
  auto* form = Make<TFormFilterLevel>();
  struct Opening {
    int channel;
    int shown;
  };
  for (const Opening o : {Opening{1, 1}, Opening{-1, 1}, Opening{0, 0}, Opening{-1, 0}}) {
    QTimer::singleShot(0, [&] {
      EXPECT_EQ(form->ComboBoxHist->ItemIndex(), o.shown) << o.channel;
      form->SetModalResult(mrCancel);
    });
    RunFilterLevel(o.channel);
  }
  EXPECT_EQ(form->ComboBoxHist->Item(0), L"Default");
  EXPECT_EQ(form->ComboBoxHist->Item(1), L"RGB");
}

TEST_F(LevelDialog, TheHistogramCountsVisiblePixelsOnTheFirstLevelAtMost1536Wide) {
  auto* form = Make<TFormFilterLevel>();
  // The fixture's page: a 64-pixel red square and a 32-pixel blue one, counted at full size.
  form->ComputeHistogram();
  EXPECT_EQ(form->histR[255], 64u * 64u);
  EXPECT_EQ(form->histR[0x20], 32u * 32u);
  EXPECT_EQ(form->histAll[0x20], 64u * 64u + 32u * 32u);
  EXPECT_EQ(form->histAll[0], 64u * 64u);
  std::uint32_t total = 0;
  for (std::uint32_t c : form->histAll) total += c;
  EXPECT_EQ(total, 3u * (64u * 64u + 32u * 32u));

  // 4000 x 3000: level 2 (1000 x 750) is the first at most 1536 pixels a side.
  Engine().NewDocument(4000, 3000, 2);
  reru::CMangaLayer* layer = Layer();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->Type(), reru::CMangaLayer::k32bpp);
  layer->GetTile32().FillRect(0, 0, 400, 400, 0xFF808080u);
  layer->GetMipmap32().UpdateAll();
  form->ComputeHistogram();
  EXPECT_EQ(form->histAll[128], 3u * 100u * 100u);
  EXPECT_EQ(form->histG[128], 100u * 100u);
}

TEST_F(LevelDialog, An8BitLayerIsCountedAndFilteredAndOtherKindsAreLeftAlone) {
  auto* form = Make<TFormFilterLevel>();
  int index = 0;
  reru::CMangaLayer* grey = Engine().AddLayer8(index, false, 0);
  ASSERT_NE(grey, nullptr);
  Engine().SetCurrentLayer(index);
  PaintSquare(grey, 0, 0, 16, 0);
  form->ComputeHistogram();
  EXPECT_EQ(form->histAll[255], 16u * 16u);
  EXPECT_EQ(form->histAll[0], 256u * 256u - 16u * 16u);
  EXPECT_EQ(form->histR[255], 0u);
  const int steps = Steps();
  Run(form, &OpenLevels, [&] {
    form->outputBar.SetValueUnordered(1, 200);
    return mrOk;
  });
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(grey->GetTile8().GetPixel(5, 5), 200);

  reru::CMangaLayer* bits = Engine().AddLayer1(index, false);
  Engine().SetCurrentLayer(index);
  PaintSquare(bits, 0, 0, 8, 0);
  form->ComputeHistogram();
  for (std::uint32_t c : form->histAll) ASSERT_EQ(c, 0u);
  Run(form, &OpenLevels, [] { return mrOk; });
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(bits->GetTile1().GetPixel(3, 3), 1);
}

}  // namespace
