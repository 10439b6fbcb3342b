/*
 * Asks for one blur radius and runs the Gaussian engines with it, on the preview while the dialog
 * is up and on the layer after OK. A bar movement only stores the time; the timer later compares
 * the position with `lastPosition` and previews when the bar has rested somewhere new. Preview and
 * Apply take their engines from the same function, so both read the radius in the same way.
 */
#include "filters/FilterGaussWin.h"

#include <cmath>

#include "filters/engine/GaussBlur.h"
#include "foundation/WaitCursor.h"
#include "panels/brush/FormParts.h"

TFormFilterGauss* FormFilterGauss = nullptr;

TFormFilterGauss::TFormFilterGauss(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterGauss", FilterText(L"ガウスぼかし", L"Gaussian Blur"), 330, 104) {
  FormFilterGauss = this;
  LabelRadius = AddLabel(this, L"LabelRadius", 8, 12, FilterText(L"半径", L"Radius"));
  TrackBarRadius = AddTrackBar(L"TrackBarRadius", 56, 8, 200, 25, 0, 200, 10);
  LabelPixel = AddLabel(this, L"LabelPixel", 264, 12, L"");
  AddPreviewCheckBox(8, 44);
  AddButtons(120, 224, 72);

  // Fine steps for small radii, coarse ones up to 300 px.
  mapper.AddPoint(0.0, 0.5);
  // The first number is the share of the bar, the second the radius: on a bar of 200, position 80
  // gives 10 px and position 170 gives 100 px.
  mapper.AddPoint(0.4, 10);
  mapper.AddPoint(0.6, 50);
  mapper.AddPoint(0.85, 100);
  mapper.AddPoint(1.0, 300);
  // Needs the mapper's points and the bar's range, so it follows both. On the straight line from
  // 0.5 to 10, 1 px lies at 0.5 / 9.5 * 0.4 * 200 = 4.2, cut to position 4.
  lastPosition = static_cast<int>(std::trunc(mapper.ValueToPos(1.0, TrackBarRadius->Max())));

  TrackBarRadius->OnChange = [this](TObject* s) { TrackBarRadiusChange(s); };
  TrackBarRadius->SetTickStyle(tsAuto);
  TrackBarRadius->SetFrequency(20);
  TimerUpdate = AddTimer(L"TimerUpdate", [this] { TimerUpdateTimer(this); });
  OnShow = [this](TObject* s) { FormShow(s); };
  OnHide = [this](TObject* s) { FormHide(s); };
}

TFormFilterGauss::~TFormFilterGauss() {
  if (FormFilterGauss == this) FormFilterGauss = nullptr;
}

void TFormFilterGauss::Run() {
  if (FormFilterGauss != nullptr) FormFilterGauss->RunDialog();
}

double TFormFilterGauss::Radius() const { return mapper.PosToValue(TrackBarRadius->Position(), TrackBarRadius->Max()); }

// The radius is read once and captured by value, so moving the bar later does not alter engines
// already built. A radius of 40 at a preview scale of 0.5 blurs by 20 preview pixels.
TFilterEngines TFormFilterGauss::Engines() const {
  const double radius = Radius();
  return {[radius](const reru::CFilterInfo& info, reru::CImageTile32& image, double scale) {
            reru::FilterGauss32(info, image, radius * scale);
          },
          [radius](const reru::CFilterInfo& info, reru::CImageTile8& image, double scale) {
            reru::FilterGauss8(info, image, radius * scale);
          },
          {}};
}

void TFormFilterGauss::Preview() { RunPreview(Engines()); }

void TFormFilterGauss::Apply() { ApplyFilter("Filter (Gauss)", Engines(), {L"Gauss 32: ", L"Gauss 8: ", L""}); }

// The bar is set before the caption and the preview, which both read the radius from it. As the
// position then equals `lastPosition`, the timer does not preview it a second time.
void TFormFilterGauss::FormShow(TObject*) {
  TrackBarRadius->SetPosition(lastPosition);
  LabelPixel->SetCaption(RadiusText(Radius()));
  Preview();
}

void TFormFilterGauss::FormHide(TObject*) {
  // The next opening shows the radius this one ended with, also when it was set less than the
  // rest time before OK or Cancel and so never previewed.
  lastPosition = TrackBarRadius->Position();
}

void TFormFilterGauss::TrackBarRadiusChange(TObject*) { rest.Touch(); }

void TFormFilterGauss::TimerUpdateTimer(TObject*) {
  LabelPixel->SetCaption(RadiusText(Radius()));
  // The caption above follows the bar on every tick, even during a drag or with the preview off;
  // only the costly part below waits.
  if (!PreviewOn() || !rest.Rested() || TrackBarRadius->Position() == lastPosition) return;
  reru::CWaitCursorScope wait;
  lastPosition = TrackBarRadius->Position();
  Preview();
}
