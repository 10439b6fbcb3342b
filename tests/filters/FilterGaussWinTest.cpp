// The Gaussian blur's dialog and, through it, the shared frame: the radius bar's mapping, the
// timer's rest rule, the preview at the view's level, the one-step apply and Cancel and Retry.

#include "filters/FilterGaussWin.h"

#include "filters/engine/FilterInfo.h"
#include "filters/engine/GaussBlur.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

using GaussDialog = fd::FilterDialogs;

TEST_F(GaussDialog, TheBarMapsFinelyAtTheSmallEnd) {
  auto* form = Make<TFormFilterGauss>();
  const struct {
    int position;
    double radius;
  } cases[] = {{0, 0.5}, {80, 10}, {100, 30}, {120, 50}, {170, 100}, {200, 300}, {40, 5.25}};
  for (const auto& c : cases) {
    form->TrackBarRadius->SetPosition(c.position);
    EXPECT_NEAR(form->Radius(), c.radius, 1e-9) << c.position;
  }
  EXPECT_EQ(RadiusText(0.975), L"1.0");
  EXPECT_EQ(RadiusText(9.96), L"10.0");
  EXPECT_EQ(RadiusText(10.0), L"10");
  EXPECT_EQ(RadiusText(57.9), L"57");
}

TEST_F(GaussDialog, TheFirstOpeningShowsOnePixelAndPreviewsItOnce) {
  auto* form = Make<TFormFilterGauss>();
  EXPECT_EQ(form->lastPosition, 4);
  EXPECT_FALSE(form->TimerUpdate->Enabled());
  Run(form, &TFormFilterGauss::Run, [&] {
    EXPECT_TRUE(form->TimerUpdate->Enabled());
    EXPECT_EQ(form->TimerUpdate->Interval(), 100);
    EXPECT_EQ(form->TrackBarRadius->Position(), 4);
    EXPECT_NEAR(form->Radius(), 0.975, 1e-12);
    EXPECT_EQ(form->LabelPixel->Caption(), L"1.0");
    EXPECT_TRUE(View().GetFilter()->IsPreviewing());
    return mrCancel;
  });
  EXPECT_FALSE(View().GetFilter()->IsPreviewing());
  EXPECT_FALSE(form->TimerUpdate->Enabled());
  // The preview's times replace the debug log's status line (the clock stands still here); no
  // line is added for them.
  EXPECT_EQ(debugLog_.status, L"[Filter Preview] Work: 0 ms   Filter: 0 ms   View: 0 ms");
  for (const std::wstring& line : debugLog_.lines) EXPECT_EQ(line.find(L"[Filter Preview]"), std::wstring::npos);
  EXPECT_TRUE(host_->log.empty());
}

TEST_F(GaussDialog, ThePreviewRunsOnceHalfASecondAfterTheBarRests) {
  auto* form = Make<TFormFilterGauss>();
  View().GetFilter()->Begin(kFilterPreviewMargin);
  form->Show();
  const int before = host_->Redraws();
  form->TrackBarRadius->SetPosition(80);
  const struct {
    std::uint32_t after;
    int previews;
  } ticks[] = {{100, 0}, {400, 0}, {500, 0}, {501, 1}, {600, 1}, {2000, 1}};
  const std::uint32_t moved = now;
  for (const auto& t : ticks) {
    now = moved + t.after;
    form->TimerUpdateTimer(form);
    EXPECT_EQ(host_->Redraws() - before, t.previews) << t.after;
  }
  EXPECT_EQ(form->lastPosition, 80);
  EXPECT_EQ(form->LabelPixel->Caption(), L"10");
  // Moving again restarts the wait; the same position never previews twice.
  form->TrackBarRadius->SetPosition(81);
  form->TrackBarRadius->SetPosition(80);
  now += 501;
  form->TimerUpdateTimer(form);
  EXPECT_EQ(host_->Redraws() - before, 1);
  // The clock may wrap between the change and the tick.
  now = 0xFFFFFF00u;
  form->TrackBarRadius->SetPosition(90);
  now = 0x200u;
  form->TimerUpdateTimer(form);
  EXPECT_EQ(host_->Redraws() - before, 2);
  // Unticked, nothing previews.
  form->CheckBoxPreview->SetChecked(false);
  const int unticked = host_->Redraws();
  form->TrackBarRadius->SetPosition(100);
  now += 1000;
  form->TimerUpdateTimer(form);
  EXPECT_EQ(host_->Redraws(), unticked);
  form->Hide();
  View().GetFilter()->End();
}

TEST_F(GaussDialog, AtQuarterZoomThePreviewBlursTheQuarterImageWithAQuarterRadius) {
  auto* form = Make<TFormFilterGauss>();
  View().GetInfo()->SetZoom(0.25);
  reru::CMangaViewFilter& filter = *View().GetFilter();
  filter.Begin(kFilterPreviewMargin);
  form->TrackBarRadius->SetPosition(100);  // 30 px
  form->Preview();
  EXPECT_DOUBLE_EQ(filter.GetLevelScale(), 0.25);
  reru::CImageTile32 previewed;
  previewed.Copy(filter.GetImage32());

  // The same region blurred by hand with 7.5 px.
  filter.Begin(kFilterPreviewMargin);
  reru::CFilterInfo info;
  info.rect = filter.RegionInSelection();
  reru::FilterGauss32(info, filter.GetImage32(), 7.5);
  int differing = 0;
  bool changed = false;
  for (int y = 0; y < previewed.Height(); ++y)
    for (int x = 0; x < previewed.Width(); ++x) {
      differing += previewed.GetPixel(x, y) != filter.GetImage32().GetPixel(x, y);
      changed = changed || previewed.GetPixel(x, y) != Layer()->GetMipmap32().Level(2)->GetPixel(x, y);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(changed);
  filter.End();
}

TEST_F(GaussDialog, OkIsOneUndoStepInsideTheSelectionAndUndoRestoresTheLayer) {
  auto* form = Make<TFormFilterGauss>();
  Select(64, 64, 64, 64);
  reru::CImageTile32 before;
  before.Copy(Layer()->GetTile32());
  const int steps = Steps();
  Run(form, &TFormFilterGauss::Run, [&] {
    form->TrackBarRadius->SetPosition(80);
    return mrOk;
  });
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Gauss)");
  ASSERT_EQ(host_->masks.size(), 1u);
  EXPECT_EQ(host_->masks[0], 0x21u);
  EXPECT_FALSE(View().GetFilter()->IsPreviewing());
  // The edge of the square blurred inside the selection; beyond it nothing moved.
  EXPECT_NE(Layer()->GetTile32().GetPixel(100, 100), before.GetPixel(100, 100));
  EXPECT_EQ(Layer()->GetTile32().GetPixel(140, 96), before.GetPixel(140, 96));
  EXPECT_EQ(Layer()->GetTile32().GetPixel(96, 140), before.GetPixel(96, 140));
  Undo();
  for (int y = 0; y < 256; y += 3)
    for (int x = 0; x < 256; x += 3) ASSERT_EQ(Layer()->GetTile32().GetPixel(x, y), before.GetPixel(x, y));
}

TEST_F(GaussDialog, CancelKeepsTheValuesAndRetryReopensWithThem) {
  auto* form = Make<TFormFilterGauss>();
  const std::uint32_t pixel = Layer()->GetTile32().GetPixel(96, 96);
  Run(form, &TFormFilterGauss::Run, [&] {
    form->TrackBarRadius->SetPosition(120);
    form->CheckBoxPreview->SetChecked(false);
    return mrCancel;
  });
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(96, 96), pixel);
  EXPECT_TRUE(host_->masks.empty());
  Run(form, &TFormFilterGauss::Run, [&] {
    // Set less than half a second before Cancel, so never previewed, and still kept.
    EXPECT_EQ(form->TrackBarRadius->Position(), 120);
    EXPECT_FALSE(form->CheckBoxPreview->Checked());
    return mrCancel;
  });
}

TEST_F(GaussDialog, WithoutADocumentNothingShows) {
  auto* form = Make<TFormFilterGauss>();
  host_->document.reset();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = form->Visible();
    form->SetModalResult(mrCancel);
  });
  TFormFilterGauss::Run();
  Pump();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(host_->masks.empty());
}

TEST_F(GaussDialog, ALayerKindWithoutAnEngineRecordsNothing) {
  auto* form = Make<TFormFilterGauss>();
  int index = 0;
  reru::CMangaLayer* bits = Engine().AddLayer1(index, false);
  Engine().SetCurrentLayer(index);
  ASSERT_EQ(Layer(), bits);
  PaintSquare(bits, 10, 10, 20, 0);
  Run(form, &TFormFilterGauss::Run, [] { return mrOk; });
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(bits->GetTile1().GetPixel(10, 10), 1);
}

}  // namespace

namespace {

// A selection held only as whole selected tiles (fill values, no pixels) limits the preview just
// as it limits the apply.
TEST_F(GaussDialog, ASelectionOfWholeTilesLimitsThePreviewToo) {
  auto* form = Make<TFormFilterGauss>();
  reru::CMangaSelect* select = Engine().GetSelects().ActiveItem();
  ASSERT_NE(select, nullptr);
  select->GetImage().FillTile(1, 0, 255);
  reru::RefreshSelectRect(&View(), select, 128, 0, 128, 128);
  ASSERT_FALSE(select->GetImage().AnyTile());
  reru::CMangaViewFilter& filter = *View().GetFilter();
  filter.Begin(kFilterPreviewMargin);
  reru::CFilterInfo info;
  View().GetFilterArgs(info);
  EXPECT_NE(info.mask, nullptr);
  EXPECT_EQ(filter.RegionInSelection().x, 128);

  form->TrackBarRadius->SetPosition(80);
  form->Preview();
  // The red square's left edge lies outside the selected tile: unblurred; the blue square's
  // right edge inside it: blurred.
  EXPECT_EQ(filter.GetImage32().GetPixel(96, 120), 0xFFFF2000u);
  EXPECT_NE(filter.GetImage32().GetPixel(191, 120), 0xFF2040C0u);
  filter.End();
}

}  // namespace
