/*
 * Shifts the hue and scales the saturation and value of 32-bit layers. There is no timer here:
 * each bar change rewrites the captions and previews straight away. Every opening first puts the
 * bars back to neutral under the `updating` flag, then FormShow fills the captions and makes the
 * first preview.
 */
#include "filters/FilterHSVWin.h"

#include <initializer_list>

#include "filters/engine/HsvFilter.h"
#include "panels/brush/FormParts.h"

TFormFilterHSV* FormFilterHSV = nullptr;

TFormFilterHSV::TFormFilterHSV(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterHSV", FilterText(L"色相・彩度・明度", L"Hue / Saturation / Value"), 306, 162) {
  FormFilterHSV = this;
  LabelHue = AddLabel(this, L"LabelHue", 8, 12, FilterText(L"色相", L"Hue"));
  TrackBarH = AddTrackBar(L"TrackBarH", 72, 8, 180, 25, 0, 360, 180);
  Label1 = AddLabel(this, L"Label1", 256, 12, L"0");
  LabelSaturation = AddLabel(this, L"LabelSaturation", 8, 44, FilterText(L"彩度", L"Saturation"));
  TrackBarS = AddTrackBar(L"TrackBarS", 72, 40, 180, 25, 1, 200, 100);
  Label2 = AddLabel(this, L"Label2", 256, 44, L"100 %");
  LabelValue = AddLabel(this, L"LabelValue", 8, 76, FilterText(L"明度", L"Value"));
  TrackBarV = AddTrackBar(L"TrackBarV", 72, 72, 180, 25, 1, 200, 100);
  Label3 = AddLabel(this, L"Label3", 256, 76, L"100 %");
  AddButtons(96, 200, 128);

  for (TTrackBar* bar : {TrackBarH, TrackBarS, TrackBarV}) {
    bar->OnChange = [this](TObject* s) { TrackBarChange(s); };
    bar->SetTickStyle(tsAuto);
    bar->SetFrequency(10);
  }
  OnShow = [this](TObject* s) { FormShow(s); };
}

TFormFilterHSV::~TFormFilterHSV() {
  if (FormFilterHSV == this) FormFilterHSV = nullptr;
}

void TFormFilterHSV::Run() {
  // The reset is passed as the set-up step, so it runs before the dialog shows and FormShow
  // already reads neutral bars.
  if (FormFilterHSV != nullptr) FormFilterHSV->RunDialog([] { FormFilterHSV->ResetBars(); });
}

// Without the flag, each SetPosition that raises a change event would run a full preview, with
// some bars still at their old values.
void TFormFilterHSV::ResetBars() {
  updating = true;
  TrackBarH->SetPosition(180);
  TrackBarS->SetPosition(100);
  TrackBarV->SetPosition(100);
  updating = false;
}

// The engine gets the shift as a positive angle: position 170 is -10 and becomes 350, while both
// ends of the bar, 0 and 360, give 180. The caption keeps the signed number.
int TFormFilterHSV::HueShift() const {
  const int shift = TrackBarH->Position() - 180;
  return shift < 0 ? shift + 360 : shift;
}

std::wstring TFormFilterHSV::HueText() const { return std::to_wstring(TrackBarH->Position() - 180); }

void TFormFilterHSV::UpdateTexts() {
  Label1->SetCaption(HueText());
  Label2->SetCaption(std::to_wstring(TrackBarS->Position()) + L" %");
  Label3->SetCaption(std::to_wstring(TrackBarV->Position()) + L" %");
}

// Position 150 becomes a factor of 1.5; the bars start at 1, so the factors run from 0.01 to 2.
// The scale argument is ignored because none of the three values is a distance in pixels. Only
// `on32` is filled, so layers of other depths stay unchanged.
TFilterEngines TFormFilterHSV::Engines() const {
  const double hue = HueShift();
  const double saturation = TrackBarS->Position() * 0.01;
  const double value = TrackBarV->Position() * 0.01;
  TFilterEngines engines;
  engines.on32 = [=](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterHSV32(info, image, hue, saturation, value);
  };
  return engines;
}

void TFormFilterHSV::Preview() { RunPreview(Engines(), {.waitCursor = false}); }

void TFormFilterHSV::Apply() { ApplyFilter("Filter (HSV)", Engines(), {L"Hue: ", L"", L""}); }

void TFormFilterHSV::FormShow(TObject*) {
  UpdateTexts();
  Preview();
}

// Changes made by ResetBars stop at the flag; the others preview within the event itself, so the
// engine's run time is felt directly while dragging.
void TFormFilterHSV::TrackBarChange(TObject*) {
  if (updating) return;
  UpdateTexts();
  Preview();
}
