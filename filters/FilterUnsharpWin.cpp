/*
 * Turns two bar positions into a radius and an amount and runs them through the unsharp mask
 * engines, for the live preview as well as for the final apply. Both paths build their engines
 * from the current bars, so OK applies what the bars show even if no preview has run for it yet. A
 * bar move just flags a change; the timer keeps the captions current and starts the costly
 * preview. The last positions live on in the form between openings.
 */
#include "filters/FilterUnsharpWin.h"

#include <cmath>

#include "filters/engine/UnsharpMask.h"
#include "foundation/WaitCursor.h"
#include "panels/brush/FormParts.h"

TFormFilterUnsharp* FormFilterUnsharp = nullptr;

TFormFilterUnsharp::TFormFilterUnsharp(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterUnsharp", FilterText(L"アンシャープマスク", L"Unsharp Mask"), 330, 136) {
  FormFilterUnsharp = this;
  LabelRadius = AddLabel(this, L"LabelRadius", 8, 12, FilterText(L"半径", L"Radius"));
  TrackBarRadius = AddTrackBar(L"TrackBarRadius", 64, 8, 200, 25, 0, 200, 10);
  LabelRadiusValue = AddLabel(this, L"LabelRadiusValue", 272, 12, L"");
  LabelApply = AddLabel(this, L"LabelApply", 8, 44, FilterText(L"適用量", L"Amount"));
  TrackBarApply = AddTrackBar(L"TrackBarApply", 64, 40, 200, 25, 1, 300, 100);
  LabelApplyValue = AddLabel(this, L"LabelApplyValue", 272, 44, L"");
  AddPreviewCheckBox(8, 76);
  AddButtons(120, 224, 104);

  mapper.AddPoint(0.0, 0.5);
  mapper.AddPoint(0.4, 10);
  mapper.AddPoint(0.6, 50);
  mapper.AddPoint(1.0, 100);
  // The first opening starts at a radius of about 1.0. Bar positions are whole numbers, so the
  // truncation can put the radius read back slightly under that.
  lastPosition = static_cast<int>(std::trunc(mapper.ValueToPos(1.0, TrackBarRadius->Max())));
  lastAmount = TrackBarApply->Position();

  TrackBarRadius->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBarApply->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBarRadius->SetTickStyle(tsAuto);
  TrackBarRadius->SetFrequency(20);
  TrackBarApply->SetTickStyle(tsAuto);
  TrackBarApply->SetFrequency(100);
  TimerUpdate = AddTimer(L"TimerUpdate", [this] { TimerUpdateTimer(this); });
  OnShow = [this](TObject* s) { FormShow(s); };
  OnHide = [this](TObject* s) { FormHide(s); };
}

TFormFilterUnsharp::~TFormFilterUnsharp() {
  if (FormFilterUnsharp == this) FormFilterUnsharp = nullptr;
}

void TFormFilterUnsharp::Run() {
  if (FormFilterUnsharp != nullptr) FormFilterUnsharp->RunDialog();
}

double TFormFilterUnsharp::Radius() const {
  return mapper.PosToValue(TrackBarRadius->Position(), TrackBarRadius->Max());
}

void TFormFilterUnsharp::UpdateTexts() {
  LabelRadiusValue->SetCaption(RadiusText(Radius()));
  LabelApplyValue->SetCaption(std::to_wstring(Amount()) + L" %");
}

TFilterEngines TFormFilterUnsharp::Engines() const {
  const double radius = Radius();
  const int amount = Amount();
  // Radius and amount are captured by value, so moving a bar later does not alter engines already
  // built. The radius is multiplied by the scale of the image handed in: radius 10 at scale 0.5
  // blurs by 5.
  return {[=](const reru::CFilterInfo& info, reru::CImageTile32& image, double scale) {
            reru::FilterUnsharp32(info, image, radius * scale, amount);
          },
          [=](const reru::CFilterInfo& info, reru::CImageTile8& image, double scale) {
            reru::FilterUnsharp8(info, image, radius * scale, amount);
          },
          {}};
}

void TFormFilterUnsharp::Preview() { RunPreview(Engines()); }

void TFormFilterUnsharp::Apply() {
  ApplyFilter("Filter (UnsharpMask)", Engines(), {L"UnsharpMask 32: ", L"UnsharpMask 8: ", L""});
}

void TFormFilterUnsharp::FormShow(TObject*) {
  TrackBarRadius->SetPosition(lastPosition);
  TrackBarApply->SetPosition(lastAmount);
  // Cleared after the bars are set, so that a change flagged by setting them does not make the
  // timer repeat the preview below.
  changed = false;
  UpdateTexts();
  Preview();
}

void TFormFilterUnsharp::FormHide(TObject*) {
  // The next opening shows what this one ended with, previewed or not.
  lastPosition = TrackBarRadius->Position();
  lastAmount = TrackBarApply->Position();
}

void TFormFilterUnsharp::TrackBarChange(TObject*) {
  changed = true;
  rest.Touch();
}

void TFormFilterUnsharp::TimerUpdateTimer(TObject*) {
  UpdateTexts();
  // The captions are refreshed before this test and so follow the bars with the preview off. A
  // pending change stays flagged until it can be previewed.
  if (!PreviewOn() || !changed || !rest.Rested()) return;
  lastPosition = TrackBarRadius->Position();
  lastAmount = Amount();
  reru::CWaitCursorScope wait;
  Preview();
  changed = false;
}
