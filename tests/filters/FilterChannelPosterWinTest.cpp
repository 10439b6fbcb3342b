// Channel amplification and posterisation: their bars and step box preview at once, what resets
// at an opening and what stays, and their apply.

#include <utility>

#include "filters/FilterChannelWin.h"
#include "filters/FilterPosterWin.h"

#include "filters/engine/LookupTables.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

using ChannelPoster = fd::FilterDialogs;

void OpenChannel() { TFormFilterChannel::Run(); }
void OpenPoster() { TFormFilterPoster::Run(); }

TEST_F(ChannelPoster, ChannelBarsPreviewAtOnceAndResetAtEveryOpening) {
  auto* form = Make<TFormFilterChannel>();
  const std::uint32_t blue = Layer()->GetTile32().GetPixel(170, 100);  // 0xFF2040C0
  Run(form, &OpenChannel, [&] {
    EXPECT_EQ(form->LabelR->Caption(), L"100 %");
    const int before = host_->Redraws();
    form->TrackBarR->SetPosition(300);
    EXPECT_EQ(host_->Redraws(), before + 1);
    EXPECT_EQ(form->LabelR->Caption(), L"300 %");
    form->TrackBarB->SetPosition(50);
    form->TrackBarG->SetPosition(0);
    form->ButtonGClick(form->ButtonG);
    EXPECT_EQ(form->TrackBarG->Position(), 100);
    EXPECT_EQ(host_->Redraws(), before + 4);
    return mrOk;
  });
  EXPECT_EQ(LastLabel(), "Filter (Channel)");
  // Red 0x20 x 3, green kept, blue 0xC0 halved.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(170, 100), 0xFF604060u);
  EXPECT_NE(Layer()->GetTile32().GetPixel(170, 100), blue);
  Run(form, &OpenChannel, [&] {
    EXPECT_EQ(form->TrackBarR->Position(), 100);
    EXPECT_EQ(form->TrackBarB->Position(), 100);
    EXPECT_EQ(form->LabelR->Caption(), L"100 %");
    return mrOk;
  });
  // All at 100 % is the identity, though still one step.
  EXPECT_EQ(Layer()->GetTile32().GetPixel(170, 100), 0xFF604060u);
}

TEST_F(ChannelPoster, PosterStepsStayBetweenOpeningsAndTypedTextOutsideTheRangeIsHeldToIt) {
  auto* form = Make<TFormFilterPoster>();
  Run(form, &OpenPoster, [&] {
    EXPECT_EQ(form->UpDownStep->Position(), 2);
    const int before = host_->Redraws();
    form->UpDownStep->StepUp();
    EXPECT_EQ(host_->Redraws(), before + 1);
    std::uint16_t key = '7';
    // A number beyond the range counts as its nearest end; text that is no number keeps the
    // count.
    const std::pair<const wchar_t*, int> typed[] = {{L"1", 2}, {L"300", 256}, {L"7", 7}, {L"abc", 7}};
    for (const auto& [text, steps] : typed) {
      form->EditStep->SetText(text);
      form->EditStepKeyUp(form->EditStep, key, TShiftState());
      EXPECT_EQ(form->UpDownStep->Position(), steps) << text;
    }
    return mrCancel;
  });
  const int before = host_->Redraws();
  Run(form, &OpenPoster, [&] {
    // Shown with the last count and previewed at once.
    EXPECT_EQ(form->UpDownStep->Position(), 7);
    EXPECT_GT(host_->Redraws(), before);
    return mrCancel;
  });
}

TEST_F(ChannelPoster, PosterWithThePreviewOffShowsTheLayerButOkStillApplies) {
  auto* form = Make<TFormFilterPoster>();
  const std::uint32_t blue = Layer()->GetTile32().GetPixel(170, 100);  // 0xFF2040C0
  Run(form, &OpenPoster, [&] {
    form->CheckBoxPreview->SetChecked(false);
    form->UpDownStep->SetPosition(3);
    form->UpDownStepClick(form->UpDownStep);
    // Zoom 1: the preview image lies over the canvas as it is.
    reru::CMangaViewFilter& filter = *View().GetFilter();
    int ox = 0, oy = 0;
    filter.GetOffset(ox, oy);
    EXPECT_EQ(filter.GetImage32().GetPixel(170 - ox, 100 - oy), blue);
    return mrOk;
  });
  EXPECT_EQ(LastLabel(), "Filter (Poster)");
  const reru::TLut lut = reru::MakePosterLut(3);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(170, 100),
            0xFF000000u | std::uint32_t(lut[0x20]) << 16 | std::uint32_t(lut[0x40]) << 8 | lut[0xC0]);
  EXPECT_EQ(lut[0xC0], 255);
  EXPECT_EQ(lut[0x80], 127);
}

TEST_F(ChannelPoster, ChannelLeavesAnEightBitLayerWhilePosterTakesIt) {
  Make<TFormFilterChannel>();
  auto* poster = Make<TFormFilterPoster>();
  int index = 0;
  reru::CMangaLayer* grey = Engine().AddLayer8(index, false, 0);
  ASSERT_NE(grey, nullptr);
  Engine().SetCurrentLayer(index);
  grey->GetTile8().FillRect(0, 0, 16, 16, 100);
  const int steps = Steps();
  Run(FormFilterChannel, &OpenChannel, [] {
    FormFilterChannel->TrackBarR->SetPosition(0);
    return mrOk;
  });
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(grey->GetTile8().GetPixel(3, 3), 100);
  Run(poster, &OpenPoster, [&] {
    poster->UpDownStep->SetPosition(2);
    return mrOk;
  });
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(grey->GetTile8().GetPixel(3, 3), 0);
}

}  // namespace
