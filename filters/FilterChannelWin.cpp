/*
 * Amplifies red, green and blue by three track bars in percent. Run puts the bars to 100 with
 * their events muted, then FormShow writes the texts and makes the first preview. After that every
 * bar event ends in BarChanged, which updates the texts and previews immediately. The engine set
 * is built anew from the current positions for each preview and for the apply, and it has only a
 * 32-bit engine.
 */
#include "filters/FilterChannelWin.h"

#include "filters/engine/LutFilters.h"
#include "panels/brush/FormParts.h"

TFormFilterChannel* FormFilterChannel = nullptr;

namespace {

// In percent: 300 is three times the channel and 0 removes it.
constexpr int kChannelMax = 300;
constexpr int kChannelIdentity = 100;

}  // namespace

TFormFilterChannel::TFormFilterChannel(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterChannel", FilterText(L"チャンネル増幅", L"Channel Amplification"), 453, 154) {
  FormFilterChannel = this;
  TTrackBar** bars[] = {&TrackBarR, &TrackBarG, &TrackBarB};
  TLabel** values[] = {&LabelR, &LabelG, &LabelB};
  TLabel** captions[] = {&Label1, &Label2, &Label4};
  TButton** resets[] = {&ButtonR, &ButtonG, &ButtonB};
  const wchar_t* barNames[] = {L"TrackBarR", L"TrackBarG", L"TrackBarB"};
  const wchar_t* valueNames[] = {L"LabelR", L"LabelG", L"LabelB"};
  const wchar_t* captionNames[] = {L"Label1", L"Label2", L"Label4"};
  const wchar_t* resetNames[] = {L"ButtonR", L"ButtonG", L"ButtonB"};
  const wchar_t* letters[] = {L"R", L"G", L"B"};
  for (int i = 0; i < 3; ++i) {
    const int top = 8 + 34 * i;
    *captions[i] = AddLabel(this, captionNames[i], 8, top + 6, letters[i]);
    *bars[i] = AddTrackBar(barNames[i], 24, top, 300, 28, 0, kChannelMax, kChannelIdentity);
    *values[i] = AddLabel(this, valueNames[i], 330, top + 6, L"100 %");
    *resets[i] = AddButton(this, resetNames[i], 376, top + 2, 70, 25, FilterText(L"リセット", L"Reset"));
  }
  AddButtons(240, 344, 118);

  // The handlers are attached after AddTrackBar has set the starting positions, so building the
  // form runs no preview.
  TrackBarR->OnChange = [this](TObject* s) { TrackBarRChange(s); };
  TrackBarG->OnChange = [this](TObject* s) { TrackBarGChange(s); };
  TrackBarB->OnChange = [this](TObject* s) { TrackBarBChange(s); };
  for (TTrackBar* bar : {TrackBarR, TrackBarG, TrackBarB}) {
    bar->SetTickStyle(tsAuto);
    bar->SetFrequency(10);
  }
  ButtonR->OnClick = [this](TObject* s) { ButtonRClick(s); };
  ButtonG->OnClick = [this](TObject* s) { ButtonGClick(s); };
  ButtonB->OnClick = [this](TObject* s) { ButtonBClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

TFormFilterChannel::~TFormFilterChannel() {
  if (FormFilterChannel == this) FormFilterChannel = nullptr;
}

void TFormFilterChannel::Run() {
  // ResetBars runs before the dialog is shown, so the preview in FormShow already sees all bars at
  // 100.
  if (FormFilterChannel != nullptr) FormFilterChannel->RunDialog([] { FormFilterChannel->ResetBars(); });
}

void TFormFilterChannel::ResetBars() {
  // Three bars move one after another. Without the flag each change could start a preview with
  // some bars still at their old values.
  updating = true;
  for (TTrackBar* bar : {TrackBarR, TrackBarG, TrackBarB}) bar->SetPosition(kChannelIdentity);
  updating = false;
}

void TFormFilterChannel::UpdateTexts() {
  LabelR->SetCaption(std::to_wstring(TrackBarR->Position()) + L" %");
  LabelG->SetCaption(std::to_wstring(TrackBarG->Position()) + L" %");
  LabelB->SetCaption(std::to_wstring(TrackBarB->Position()) + L" %");
}

TFilterEngines TFormFilterChannel::Engines() const {
  // Copied here and captured by value: the engine works with the positions of this call even if a
  // bar moves later.
  const int red = TrackBarR->Position(), green = TrackBarG->Position(), blue = TrackBarB->Position();
  TFilterEngines engines;
  engines.on32 = [=](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterChannel32(info, image, red, green, blue);
  };
  return engines;
}

void TFormFilterChannel::Preview() {
  RunPreview(Engines(), {.cutToSelection = false, .waitCursor = false, .logTimes = false});
}

void TFormFilterChannel::Apply() { ApplyFilter("Filter (Channel)", Engines(), {}); }

void TFormFilterChannel::FormShow(TObject*) {
  // The changes made by ResetBars were ignored by BarChanged, so the captions may still show the
  // percentages of the previous opening.
  UpdateTexts();
  Preview();
}

// The shared end of the three bar handlers. It rereads all three positions, so it need not know
// which bar moved.
void TFormFilterChannel::BarChanged() {
  if (updating) return;
  UpdateTexts();
  Preview();
}

void TFormFilterChannel::TrackBarRChange(TObject*) { BarChanged(); }
void TFormFilterChannel::TrackBarGChange(TObject*) { BarChanged(); }
void TFormFilterChannel::TrackBarBChange(TObject*) { BarChanged(); }
// The reset buttons only move their bar and rely on its change event for the text and the preview.
void TFormFilterChannel::ButtonRClick(TObject*) { TrackBarR->SetPosition(kChannelIdentity); }
void TFormFilterChannel::ButtonGClick(TObject*) { TrackBarG->SetPosition(kChannelIdentity); }
void TFormFilterChannel::ButtonBClick(TObject*) { TrackBarB->SetPosition(kChannelIdentity); }
