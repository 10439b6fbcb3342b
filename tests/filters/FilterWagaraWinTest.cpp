// The Japanese pattern dialog: the tile it makes from its controls, its colours (reloaded at each
// opening, swapped, random), the delayed preview, and the apply as one undo step.

#include "edit/TextureFill.h"
#include "filters/FilterWagaraWin.h"
#include "filters/TextureFillWorkers.h"
#include "image/Random.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

// Checks the pattern dialog at three levels: the tile MakeTile builds, the preview image held by
// the view's filter, and the layer after OK. The fixture installs the texture workers and fixes
// black and white as the control's colours, so expected pixels can be written out exactly. Checker
// chooses a pattern whose squares are easy to compute by hand, and most pixel checks rest on it.
// The timing test moves the clock variable now by hand instead of waiting.
class WagaraDialog : public fd::FilterDialogs {
 protected:
  void SetUp() override {
    fd::FilterDialogs::SetUp();
    previousWorkers_ = reru::InstallTextureFillWorkers(&reru::FilterTextureWorkers());
    host_->control.SetForeColor(0xFF000000u);
    host_->control.SetBackColor(0xFFFFFFFFu);
  }
  void TearDown() override {
    // Some tests drop the document, and then there is no preview to end. Otherwise End closes one
    // that a test left open.
    if (host_->document) View().GetFilter()->End();
    reru::InstallTextureFillWorkers(previousWorkers_);
    fd::FilterDialogs::TearDown();
  }
  // A black and white checker board of 12-pixel squares: a 24 x 24 tile.
  void Checker(TFormFilterWagara* form) {
    form->ComboBoxType->SetItemIndex(11);
    form->TrackBarSize->SetPosition(12);
  }
  reru::ITextureFillWorkers* previousWorkers_ = nullptr;
};

TEST_F(WagaraDialog, TheTileFollowsThePatternAndSize) {
  auto* form = Make<TFormFilterWagara>();
  EXPECT_EQ(form->ComboBoxType->Count(), 16);
  EXPECT_EQ(form->ComboBoxType->Item(4), L"Arrow (Yagasuri)");
  const struct {
    // The tile is not simply the size squared: checker squares of 32 need a 64 x 64 tile to hold
    // both colours in each direction, while pattern 8 at 512 gives 512 x 512.
    int index;
    int size;
    int width, height;
  } cases[] = {{4, 12, 26, 36}, {5, 12, 26, 48}, {0, 12, 24, 12}, {3, 12, 24, 24}, {10, 12, 20, 36},
               {2, 12, 12, 12}, {11, 32, 64, 64}, {8, 512, 512, 512}};
  for (const auto& c : cases) {
    form->ComboBoxType->SetItemIndex(c.index);
    form->TrackBarSize->SetPosition(c.size);
    reru::CImageTile32 tile;
    form->MakeTile(tile);
    EXPECT_EQ(tile.Width(), c.width) << c.index;
    EXPECT_EQ(tile.Height(), c.height) << c.index;
  }
  // The density bar serves the polka dots only.
  EXPECT_FALSE(form->TrackBarDens->Enabled());
  form->ComboBoxType->SetItemIndex(8);
  form->ComboBoxTypeChange(form);
  EXPECT_TRUE(form->TrackBarDens->Enabled());
  form->ComboBoxType->SetItemIndex(9);
  form->ComboBoxTypeChange(form);
  EXPECT_FALSE(form->TrackBarDens->Enabled());
}

TEST_F(WagaraDialog, RandomColoursStayBelow255AndKeepAlpha) {
  auto* form = Make<TFormFilterWagara>();
  host_->document.reset();  // no preview to draw at each press
  // Seeding twice with 7 lets the test draw the same six numbers the button will draw. This also
  // fixes their order: red, green and blue of the foreground, then of the background.
  reru::srand(7);
  std::uint32_t expected[6];
  for (std::uint32_t& v : expected) v = static_cast<std::uint32_t>(reru::rand() % 255);
  reru::srand(7);
  form->ButtonRandomClick(form);
  EXPECT_EQ(form->foreColor, 0xFF000000u | expected[0] << 16 | expected[1] << 8 | expected[2]);
  EXPECT_EQ(form->backColor, 0xFF000000u | expected[3] << 16 | expected[4] << 8 | expected[5]);
  // Set once a channel reaches 254. Together with the check against 255 it pins the upper limit
  // exactly; 3000 presses draw 18000 values, about 70 for each possible one.
  bool top = false;
  for (int i = 0; i < 3000; ++i) {
    form->ButtonRandomClick(form);
    for (std::uint32_t c : {form->foreColor, form->backColor}) {
      ASSERT_EQ(c >> 24, 0xFFu);
      for (int shift : {0, 8, 16}) {
        const std::uint32_t v = (c >> shift) & 0xFF;
        ASSERT_NE(v, 255u);
        top = top || v == 254;
      }
    }
  }
  EXPECT_TRUE(top);
}

TEST_F(WagaraDialog, OkIsOneUndoStepThatRepeatsTheTileFromItsCentre) {
  auto* form = Make<TFormFilterWagara>();
  Checker(form);
  const std::uint32_t square = Layer()->GetTile32().GetPixel(100, 100);
  const int steps = Steps();
  Run(form, &TFormFilterWagara::Run, [] { return mrOk; });
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Japanese Pattern)");
  ASSERT_EQ(host_->masks.size(), 1u);
  EXPECT_EQ(host_->masks[0], 0x21u);
  // Layer (0, 0) reads the tile's centre (12, 12), the corner of a pattern square.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(0, 0), 0xFF000000u);
  // Layer (12, 0) reads texel (24 % 24, 12) = (0, 12), a ground square. Layer (12, 12) reads texel
  // (0, 0), a pattern square again.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(12, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(12, 12), 0xFF000000u);
  // The second point lies ten tiles to the left and nine up, at (10, 14), so both read the same
  // texel.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(250, 230), Layer()->GetTile32().GetPixel(250 - 24 * 10, 230 - 24 * 9));
  Undo();
  EXPECT_EQ(Layer()->GetTile32().GetPixel(100, 100), square);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(0, 0), 0u);
  EXPECT_EQ(Steps(), steps);
}

TEST_F(WagaraDialog, ATransparentGroundLetsTheLayerShowThrough) {
  auto* form = Make<TFormFilterWagara>();
  Checker(form);
  form->CheckBoxBG->SetChecked(true);
  Select(90, 90, 40, 40);
  // With the 12-pixel shift, (108, 100) reads texel (0, 16), which is ground, while (96, 96) reads
  // (12, 12), which is pattern. Both lie inside the selection.
  const std::uint32_t ground = Layer()->GetTile32().GetPixel(108, 100);  // a ground square, in the red one
  Run(form, &TFormFilterWagara::Run, [] { return mrOk; });
  EXPECT_EQ(Layer()->GetTile32().GetPixel(108, 100), ground);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(96, 96), 0xFF000000u);
  // Outside the selection nothing changed.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(0, 0), 0u);
}

TEST_F(WagaraDialog, SwapAndRandomLastOnlyUntilTheDialogCloses) {
  auto* form = Make<TFormFilterWagara>();
  Checker(form);
  const std::uint32_t pixel = Layer()->GetTile32().GetPixel(0, 0);
  Run(form, &TFormFilterWagara::Run, [&] {
    EXPECT_EQ(form->foreColor, 0xFF000000u);
    EXPECT_EQ(form->backColor, 0xFFFFFFFFu);
    // The preview shows the pattern at once.
    EXPECT_EQ(View().GetFilter()->GetImage32().GetPixel(0, 0), 0xFF000000u);
    form->ButtonSwapClick(form);
    // The swap reaches the preview within the click itself, without waiting for the timer as the
    // bars do.
    EXPECT_EQ(View().GetFilter()->GetImage32().GetPixel(0, 0), 0xFFFFFFFFu);
    form->ButtonRandomClick(form);
    return mrCancel;
  });
  EXPECT_EQ(Layer()->GetTile32().GetPixel(0, 0), pixel);
  EXPECT_EQ(Steps(), 0);
  // A new foreground between the two openings shows that the colours are read afresh from the
  // control, while the pattern and size keep their settings.
  host_->control.SetForeColor(0xFF102030u);
  Run(form, &TFormFilterWagara::Run, [&] {
    EXPECT_EQ(form->foreColor, 0xFF102030u);
    EXPECT_EQ(form->backColor, 0xFFFFFFFFu);
    EXPECT_EQ(form->ComboBoxType->ItemIndex(), 11);
    EXPECT_EQ(form->TrackBarSize->Position(), 12);
    return mrCancel;
  });
}

TEST_F(WagaraDialog, BarsRedrawThePatternOnceTheyRestedFor200Ms) {
  auto* form = Make<TFormFilterWagara>();
  Checker(form);
  View().GetFilter()->Begin(kFilterPreviewMargin);
  form->Preview();
  // Counted after the first preview, so that only redraws caused by the bar are measured.
  const int start = host_->Redraws();
  EXPECT_EQ(View().GetFilter()->GetImage32().GetPixel(12, 0), 0xFFFFFFFFu);
  form->TrackBarSize->SetPosition(40);
  EXPECT_TRUE(form->changed);
  const std::uint32_t moved = now;
  // The wait must exceed 200 ms: the tick at exactly 200 draws nothing and the one at 201 draws.
  // By 1000 the count is still 1, because the redraw cleared changed.
  const struct {
    std::uint32_t after;
    int previews;
  } ticks[] = {{100, 0}, {200, 0}, {201, 1}, {1000, 1}};
  for (const auto& t : ticks) {
    now = moved + t.after;
    form->TimerUpdateTimer(form);
    EXPECT_EQ(host_->Redraws() - start, t.previews) << t.after;
  }
  EXPECT_EQ(form->LabelSizeValue->Caption(), L"40");
  EXPECT_FALSE(form->changed);
  // 40-pixel squares: (12, 0) now lies in a square, (40, 0) in the ground.
  EXPECT_EQ(View().GetFilter()->GetImage32().GetPixel(12, 0), 0xFF000000u);
  // The tile is now 80 pixels wide and its centre is at 40. So (40, 0) reads texel (0, 40),
  // ground, and (39, 39) reads (79, 79), the last pixel of a pattern square.
  EXPECT_EQ(View().GetFilter()->GetImage32().GetPixel(40, 0), 0xFFFFFFFFu);
  EXPECT_EQ(View().GetFilter()->GetImage32().GetPixel(39, 39), 0xFF000000u);
}

TEST_F(WagaraDialog, ZoomedOutThePreviewLaysTheReducedTile) {
  auto* form = Make<TFormFilterWagara>();
  Checker(form);
  form->TrackBarSize->SetPosition(64);  // 128-pixel tile of 64-pixel squares
  // The 128-pixel tile shrinks to 32 with its centre at 16. Preview pixel (40, 40) then reads
  // texel (56 % 32, 56 % 32) = (24, 24), which is black.
  View().GetInfo()->SetZoom(0.25);
  form->Preview();
  const reru::CImageTile32& preview = View().GetFilter()->GetImage32();
  // At a quarter, the squares are 16 pixels: (0, 0) black, (16, 0) white, (16, 16) black.
  EXPECT_EQ(preview.GetPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(preview.GetPixel(16, 0), 0xFFFFFFFFu);
  EXPECT_EQ(preview.GetPixel(16, 16), 0xFF000000u);
  EXPECT_EQ(preview.GetPixel(40, 40), 0xFF000000u);
}

}  // namespace
