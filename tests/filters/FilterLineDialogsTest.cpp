// The three manga line dialogs: one seed for the preview and the apply, the quick and full
// previews with their rest rule, the line mode after a slow preview, the width label, the speed
// angle, the halftone paste into 1-bit layers and the preview of 1-bit layers.

#include <cmath>
#include <numbers>

#include "document/MangaEngine.h"
#include "filters/FilterConcentWin.h"
#include "filters/FilterRyusenWin.h"
#include "filters/FilterUniWin.h"
#include "filters/engine/RyusenLine.h"
#include "image/Random.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

class LineDialogs : public fd::FilterDialogs {
 protected:
  // A blank layer of the kind (32, 8 or 1 bits) on top, made current.
  reru::CMangaLayer* AddLayer(int bits) {
    int index = 0;
    reru::CMangaLayer* layer = bits == 8   ? Engine().AddLayer8(index, false, 0)
                               : bits == 1 ? Engine().AddLayer1(index, false)
                                           : Engine().AddLayer32(index, false);
    Engine().SetCurrentLayer(index);
    return layer;
  }
  reru::CMangaViewFilter& Filter() { return *View().GetFilter(); }
  void TearDown() override {
    if (host_->document) View().GetFilter()->End();
    fd::FilterDialogs::TearDown();
  }
};

int Painted(const reru::CImageTile8& image, int from = 1) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) n += image.GetPixel(x, y) >= from;
  return n;
}

// The share of the pixels painted in either image that one paints firmly and the other hardly:
// near 0 for the same lines drawn at two qualities, large for other lines.
double Mismatch(const reru::CImageTile8& a, const reru::CImageTile8& b) {
  int painted = 0;
  int hard = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const int p = a.GetPixel(x, y);
      const int q = b.GetPixel(x, y);
      painted += p >= 128 || q >= 128;
      hard += (p >= 192 && q <= 64) || (q >= 192 && p <= 64);
    }
  return painted > 0 ? static_cast<double>(hard) / painted : 1.0;
}

TEST_F(LineDialogs, OneSeedDrawsTheLinesOfTheFullPreviewInTheApplyAndOnlyRndChangesIt) {
  auto* concent = Make<TFormFilterConcent>();
  auto* ryusen = Make<TFormFilterRyusen>();
  auto* uni = Make<TFormFilterUni>();
  concent->Prepare();
  uni->Prepare();
  TFormFilterLine* forms[] = {concent, ryusen, uni};
  const char* labels[] = {"Filter (Line)", "Filter (Line)", "Filter (Uni)"};
  reru::CMangaLayer* layer = AddLayer(8);
  for (int i = 0; i < 3; ++i) {
    TFormFilterLine* form = forms[i];
    SCOPED_TRACE(labels[i]);
    form->Preview(false);
    reru::CImageTile8 previewed;
    previewed.Copy(Filter().GetImage8());
    ASSERT_GT(Painted(previewed, 128), 500);

    const int steps = Steps();
    form->Apply();
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastLabel(), labels[i]);
    reru::CImageTile8 applied;
    applied.Copy(layer->GetTile8());
    EXPECT_LT(Mismatch(previewed, applied), 0.02);
    Undo();
    EXPECT_EQ(Painted(layer->GetTile8()), 0);

    // Reset sets the values but keeps the lines' seed.
    const std::uint32_t seed = form->seed;
    form->ButtonResetClick(form);
    EXPECT_EQ(form->seed, seed);
    EXPECT_LT(Mismatch(Filter().GetImage8(), previewed), 0.001);

    now += 777;
    form->ButtonRndClick(form);
    EXPECT_EQ(form->seed, now);
    EXPECT_GT(Mismatch(Filter().GetImage8(), previewed), 0.05);
  }
}

TEST_F(LineDialogs, BarsPreviewQuicklyAndInFullOnceTheyRestedEightHundredMs) {
  auto* form = Make<TFormFilterConcent>();
  AddLayer(8);
  form->Prepare();
  form->Snapshot();
  const int start = host_->Redraws();
  form->TrackBarLen->SetPosition(60);
  EXPECT_EQ(host_->Redraws() - start, 1);  // the quick one
  EXPECT_EQ(form->lastChange, now);
  const std::uint32_t moved = now;
  const struct {
    std::uint32_t after;
    int previews;
  } ticks[] = {{100, 1}, {800, 1}, {801, 2}, {900, 2}, {3000, 2}};
  for (const auto& t : ticks) {
    now = moved + t.after;
    form->TimerTimer(form);
    EXPECT_EQ(host_->Redraws() - start, t.previews) << t.after;
  }

  // While Reset sets the bars their handlers do nothing.
  form->resetting = true;
  form->TrackBarLen->SetPosition(70);
  form->resetting = false;
  EXPECT_EQ(host_->Redraws() - start, 2);

  // The wave count only marks the change; the amplitude and phase wake with the next tick and
  // the full preview follows after the rest.
  form->Snapshot();
  EXPECT_FALSE(form->TrackBarWavePower->Enabled());
  now += 5000;
  form->UpDownWaveNum->StepUp();
  EXPECT_EQ(form->lastChange, now);
  EXPECT_EQ(host_->Redraws() - start, 2);
  now += 100;
  form->TimerTimer(form);
  EXPECT_TRUE(form->TrackBarWavePower->Enabled());
  EXPECT_TRUE(form->LabelWavePhaseValue->Enabled());
  EXPECT_EQ(host_->Redraws() - start, 2);
  now += 701;
  form->TimerTimer(form);
  EXPECT_EQ(host_->Redraws() - start, 3);
  EXPECT_EQ(form->WaveCount(), 1);

  // Dragging the centre previews quickly; the release brings the full preview after the rest,
  // also when no value changed.
  const double before = form->centreX;
  form->PaintBoxMouseDown(form, mbLeft, TShiftState(ssLeft), 150, 146);
  form->PaintBoxMouseMove(form, TShiftState(ssLeft), 160, 146);
  form->PaintBoxMouseUp(form, mbLeft, TShiftState(), 160, 146);
  EXPECT_NE(form->centreX, before);
  EXPECT_EQ(host_->Redraws() - start, 5);
  EXPECT_TRUE(form->HasChanged());
  now += 800;
  form->TimerTimer(form);
  EXPECT_EQ(host_->Redraws() - start, 5);
  now += 1;
  form->TimerTimer(form);
  EXPECT_EQ(host_->Redraws() - start, 6);
  EXPECT_FALSE(form->HasChanged());
}

TEST_F(LineDialogs, AfterASlowFullPreviewDraggingShowsOnePixelLines) {
  auto* form = Make<TFormFilterConcent>();
  AddLayer(8);
  form->Prepare();
  form->TrackBarWidth->SetPosition(100);  // wide wedges, so that one-pixel lines stand out
  form->Preview(false);
  EXPECT_EQ(form->lastPreviewTime, 0u);
  reru::CImageTile8 full;
  full.Copy(Filter().GetImage8());
  form->Preview(true);
  EXPECT_LT(Mismatch(Filter().GetImage8(), full), 0.001);  // fast enough: the real shapes

  // A full preview that takes a while: the clock moves on at every reading.
  plat::InstallTickSource([this] { return now += 200; });
  form->Preview(false);
  plat::InstallTickSource([this] { return now; });
  EXPECT_GT(form->lastPreviewTime, kLineSlowPreviewMs);
  const std::uint32_t slow = form->lastPreviewTime;
  form->Preview(true);
  EXPECT_EQ(form->lastPreviewTime, slow);
  const int lines = Painted(Filter().GetImage8());
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines * 4, Painted(full));
}

TEST_F(LineDialogs, TheWidthLabelShowsTheWholeWidthInPixelsAndMillimetres) {
  const struct {
    int position;
    int dpi;
    const wchar_t* text;
  } cases[] = {{33, 600, L"16.50 px / 0.70 mm"}, {4, 600, L"2.00 px / 0.08 mm"}, {100, 300, L"50.00 px / 4.23 mm"}};
  for (const auto& c : cases) EXPECT_EQ(TFormFilterLine::WidthText(c.position, c.dpi), c.text);

  auto* form = Make<TFormFilterUni>();
  host_->dpi = 600;
  form->UpdateLabels();
  EXPECT_EQ(form->LabelWidthValue->Caption(), L"16.50 px / 0.70 mm");
  EXPECT_EQ(form->LabelLenValue->Caption(), L"50");
  host_->dpi = 350;
  form->UpdateLabels();
  EXPECT_EQ(form->LabelWidthValue->Caption(), L"16.50 px / 1.20 mm");
}

TEST_F(LineDialogs, TheSpeedAngleIsTheBoxsWholeDegreesOrZero) {
  auto* form = Make<TFormFilterRyusen>();
  const double pi = std::numbers::pi;
  const struct {
    const wchar_t* text;
    double radians;
  } cases[] = {{L"90", pi / 2}, {L"-45", -pi / 4}, {L" 180 ", pi}, {L"abc", 0}, {L"12.5", 0}, {L"", 0}};
  for (const auto& c : cases) {
    form->ComboBoxRad->SetText(c.text);
    EXPECT_NEAR(form->Angle(), c.radians, 1e-12);
  }
  // Dragging on the arrow: below its centre 90, to the right 0, above -90.
  const int cx = form->PaintBox->Width() / 2;
  const int cy = form->PaintBox->Height() / 2;
  const struct {
    int x, y;
    const wchar_t* text;
  } drags[] = {{cx, cy + 30, L"90"}, {cx + 30, cy, L"0"}, {cx, cy - 30, L"-90"}};
  for (const auto& d : drags) {
    form->PaintBoxMouseMove(form, TShiftState(ssLeft), d.x, d.y);
    EXPECT_EQ(form->ComboBoxRad->Text(), d.text);
  }
  // Without the button held the mouse only passes over.
  form->PaintBoxMouseMove(form, TShiftState(), cx + 30, cy);
  EXPECT_EQ(form->ComboBoxRad->Text(), L"-90");
}

TEST_F(LineDialogs, TheSpeedPresetsAndTheHalftoneHint) {
  auto* form = Make<TFormFilterRyusen>();
  form->ComboBoxType->SetItemIndex(1);
  form->ComboBoxTypeSelect(form);
  const int even[] = {100, 25, 25, 0, 0, 0};
  TTrackBar* bars[] = {form->TrackBarLen,       form->TrackBarWidth,         form->TrackBarDensity,
                       form->TrackBarLenRandom, form->TrackBarDensityRandom, form->TrackBarWidthRandom};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bars[i]->Position(), even[i]) << i;
  EXPECT_EQ(form->ComboBoxRad->Text(), L"0");
  EXPECT_FALSE(form->CheckBoxNuki->Checked());
  form->ComboBoxType->SetItemIndex(0);
  form->ComboBoxTypeSelect(form);
  const int normal[] = {75, 33, 25, 20, 20, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bars[i]->Position(), normal[i]) << i;
  EXPECT_EQ(form->ComboBoxRad->Text(), L"90");
  EXPECT_TRUE(form->CheckBoxNuki->Checked());

  form->CheckBoxHalftone->SetChecked(true);
  EXPECT_EQ(form->StatusBar->SimpleText(), L"Halftone processing smooths the line ends (600 dpi or more recommended)");
  form->CheckBoxHalftone->SetChecked(false);
  EXPECT_EQ(form->StatusBar->SimpleText(), L"Halftone processing OFF");
  form->ComboBoxRad->SetText(L"45");
  form->ComboBoxRadSelect(form);
  EXPECT_EQ(form->StatusBar->SimpleText(), L"");
  EXPECT_EQ(form->lastAngle, 45);
}

TEST_F(LineDialogs, OnAOneBitLayerTheHalftonePasteIsAntiAliasedWhateverTheBox) {
  auto* form = Make<TFormFilterRyusen>();
  reru::CMangaLayer* layer = AddLayer(1);
  Run(form, &TFormFilterRyusen::Run, [&] {
    EXPECT_FALSE(form->CheckBoxAADraw->Enabled());
    EXPECT_TRUE(form->CheckBoxHalftone->Enabled());
    EXPECT_TRUE(form->Timer->Enabled());
    form->CheckBoxAADraw->SetChecked(false);  // disabled, but it keeps its state
    form->CheckBoxHalftone->SetChecked(true);
    return mrOk;
  });
  EXPECT_FALSE(form->CheckBoxAADraw->Checked());
  EXPECT_EQ(LastLabel(), "Filter (Line)");
  reru::CImageTile1 applied;
  applied.Copy(layer->GetTile1());

  // The coverage of those lines, drawn soft and drawn hard.
  auto coverage = [&](bool antialias, reru::CImageTile8& out) {
    reru::CRyusenLine g;
    form->ReadParams(g);
    g.antialias = antialias;
    g.SetHighQuality(true);
    out.Resize(256, 256);
    reru::NRECT area(0, 0, 256, 256);
    reru::srand(form->seed);
    g.Draw8(out, area, 1.0, 255);
  };
  reru::CImageTile8 soft;
  reru::CImageTile8 hard;
  coverage(true, soft);
  coverage(false, hard);
  reru::CImageTile1 bits;
  auto pasted = [&](const reru::CImageTile8& mask, bool halftone) -> const reru::CImageTile1& {
    Undo();
    if (halftone)
      reru::PasteMaskHalftone1(0xFF000000u, mask, 70, Engine().GetDpi(), &Engine(), &History(), "x");
    else
      reru::PasteMask1(0xFF000000u, mask, &Engine(), &History(), "x");
    bits.Copy(layer->GetTile1());
    return bits;
  };
  auto same = [](const reru::CImageTile1& a, const reru::CImageTile1& b) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
  };
  EXPECT_TRUE(same(applied, pasted(soft, true)));
  EXPECT_FALSE(same(applied, pasted(hard, true)));
  EXPECT_FALSE(same(applied, pasted(soft, false)));
}

// A 1-bit layer shows the lines as the paste will put them: bits set for a colour of grey level
// up to 127, cleared above, also where the mean of red, green and blue says otherwise (pure
// green: mean 85, grey level 149). Each layer starts in the state the lines must change.
TEST_F(LineDialogs, OnAOneBitLayerThePreviewSetsOrClearsBitsAsTheApply) {
  auto* form = Make<TFormFilterUni>();
  const struct {
    std::uint32_t colour;
    bool sets;
  } colours[] = {{0xFF00FF00u, false}, {0xFF000000u, true}, {0xFF808080u, false}, {0xFF7F7F7Fu, true},
                 {0xFF0000FFu, true}};
  const double zooms[] = {1.0, 0.5};
  for (const auto& c : colours) {
    for (double zoom : zooms) {
      SCOPED_TRACE(testing::Message() << std::hex << c.colour << std::dec << " zoom " << zoom);
      reru::CMangaLayer* layer = AddLayer(1);
      if (!c.sets) PaintSquare(layer, 0, 0, 256, 0);
      host_->control.SetForeColor(c.colour);
      View().GetInfo()->SetZoom(zoom);
      form->Prepare();
      form->Preview(false);
      int changed = 0;
      if (zoom == 1.0) {
        for (int y = 0; y < 256; ++y)
          for (int x = 0; x < 256; ++x) changed += Filter().GetImage1().GetPixel(x, y) != (c.sets ? 0 : 1);
      } else {
        for (int y = 0; y < 128; ++y)
          for (int x = 0; x < 128; ++x) changed += Filter().GetImage8().GetPixel(x, y) != (c.sets ? 0 : 255);
      }
      EXPECT_GT(changed, 100);
      form->Apply();
      int applied = 0;
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) applied += layer->GetTile1().GetPixel(x, y) != (c.sets ? 0 : 1);
      EXPECT_GT(applied, 400);
    }
  }
}

TEST_F(LineDialogs, BurstLinesStayInTheSelectionAroundItsMiddle) {
  auto* form = Make<TFormFilterUni>();
  reru::CMangaLayer* layer = AddLayer(8);
  Select(40, 60, 120, 80);
  Run(form, &TFormFilterUni::Run, [&] {
    EXPECT_EQ(form->centreX, 100);
    EXPECT_EQ(form->centreY, 100);
    return mrOk;
  });
  EXPECT_EQ(LastLabel(), "Filter (Uni)");
  int inside = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool in = x >= 40 && x < 160 && y >= 60 && y < 140;
      if (in)
        inside += layer->GetTile8().GetPixel(x, y) != 0;
      else
        ASSERT_EQ(layer->GetTile8().GetPixel(x, y), 0) << x << "," << y;
    }
  EXPECT_GT(inside, 300);
  // The lines lie on the ellipse of the selection: the middle stays clear.
  EXPECT_EQ(layer->GetTile8().GetPixel(100, 100), 0);
}

TEST_F(LineDialogs, TheBurstTapersGateTheCentreBarAndResetRestoresThem) {
  auto* form = Make<TFormFilterUni>();
  AddLayer(32);
  form->Prepare();
  EXPECT_TRUE(form->TrackBarCenter->Enabled());
  form->CheckBoxInside->SetChecked(false);
  EXPECT_FALSE(form->TrackBarCenter->Enabled());
  form->CheckBoxInside->SetChecked(true);
  form->CheckBoxOutside->SetChecked(false);
  EXPECT_FALSE(form->TrackBarCenter->Enabled());
  // A box previews at once and is not among the values waited for.
  const int redraws = host_->Redraws();
  form->CheckBoxInside->SetChecked(false);
  EXPECT_EQ(host_->Redraws(), redraws + 1);
  EXPECT_FALSE(form->HasChanged());
  form->TrackBarCenter->SetPosition(10);
  form->TrackBarOffsetRandom->SetPosition(30);
  EXPECT_TRUE(form->HasChanged());
  form->ButtonResetClick(form);
  EXPECT_TRUE(form->CheckBoxOutside->Checked());
  EXPECT_TRUE(form->CheckBoxInside->Checked());
  EXPECT_TRUE(form->TrackBarCenter->Enabled());
  EXPECT_EQ(form->TrackBarCenter->Position(), 50);
  EXPECT_EQ(form->TrackBarOffsetRandom->Position(), 0);
  EXPECT_FALSE(form->HasChanged());
}

}  // namespace

namespace {

// The concentration lines start at the middle of the selection at every opening, shown on a
// thumbnail of the document; Reset leaves the centre where the user put it.
TEST_F(LineDialogs, TheConcentrationCentreStartsInTheSelectionAndSurvivesReset) {
  auto* form = Make<TFormFilterConcent>();
  Select(20, 30, 100, 60);
  Run(form, &TFormFilterConcent::Run, [&] {
    EXPECT_EQ(form->centreX, 70);
    EXPECT_EQ(form->centreY, 60);
    EXPECT_EQ(form->thumbnail.Width(), 200);
    EXPECT_DOUBLE_EQ(form->thumbScale, 200.0 / 256.0);
    // The document's red square shows in the thumbnail.
    EXPECT_EQ(form->thumbnail.GetPixel(100, 100) & 0xFFFFFFu, 0xFF2000u);
    form->PaintBoxMouseDown(form, mbLeft, TShiftState(ssLeft), form->thumbX + 50, form->thumbY + 25);
    form->PaintBoxMouseUp(form, mbLeft, TShiftState(), form->thumbX + 50, form->thumbY + 25);
    form->ButtonResetClick(form);
    EXPECT_DOUBLE_EQ(form->centreX, 64);
    EXPECT_DOUBLE_EQ(form->centreY, 32);
    return mrCancel;
  });
  Run(form, &TFormFilterConcent::Run, [&] {
    EXPECT_EQ(form->centreX, 70);
    return mrCancel;
  });
}

}  // namespace
