#pragma once
// TFormFilterGauss: the Gaussian blur's dialog, one radius on a bar mapped finely at the small
// end, previewed on the canvas once the bar has rested.

#include "filters/FilterDialog.h"
#include "image/LinearMapper.h"
#include "forms/ComCtrls.h"

class TFormFilterGauss : public TFormFilter {
 public:
  explicit TFormFilterGauss(TComponent* Owner);
  ~TFormFilterGauss() override;

  TLabel* LabelRadius = nullptr;
  TLabel* LabelPixel = nullptr;
  TTrackBar* TrackBarRadius = nullptr;
  TTimer* TimerUpdate = nullptr;

  // The bar position of the last preview; the first opening shows the position of 1 px.
  int lastPosition = 0;
  CPreviewRest rest;
  reru::CLinearMapper mapper;

  static void Run();
  void Preview() override;
  void Apply() override;
  // The radius in canvas pixels at the bar's position.
  double Radius() const;

  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void TrackBarRadiusChange(TObject* Sender);
  void TimerUpdateTimer(TObject* Sender);

 private:
  TFilterEngines Engines() const;
};

extern TFormFilterGauss* FormFilterGauss;
