#pragma once
// TFormFilterChromaticAbe: horizontal and vertical shifts of red and blue, previewed once the
// bars rested.

#include "filters/FilterDialog.h"
#include "forms/ComCtrls.h"

class TFormFilterChromaticAbe : public TFormFilter {
 public:
  explicit TFormFilterChromaticAbe(TComponent* Owner);
  ~TFormFilterChromaticAbe() override;

  TLabel* LabelX = nullptr;
  TLabel* LabelY = nullptr;
  TTrackBar* TrackBarValueX = nullptr;
  TTrackBar* TrackBarValueY = nullptr;
  TLabel* LabelPixelX = nullptr;
  TLabel* LabelPixelY = nullptr;
  TTimer* TimerUpdate = nullptr;

  CPreviewRest rest;
  // The shifts of the last timer preview.
  int lastX = 5;
  int lastY = 0;

  static void Run();
  void Preview() override;
  // Nothing at all (no progress, no undo step) while both shifts are 0.
  void Apply() override;
  void UpdateTexts();

  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void TrackBarChange(TObject* Sender);
  void TimerUpdateTimer(TObject* Sender);
};

extern TFormFilterChromaticAbe* FormFilterChromaticAbe;
