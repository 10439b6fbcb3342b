#pragma once
// TFormFilterHSV: hue, saturation and value bars, each change previewed at once.

#include "filters/FilterDialog.h"
#include "forms/ComCtrls.h"

class TFormFilterHSV : public TFormFilter {
 public:
  explicit TFormFilterHSV(TComponent* Owner);
  ~TFormFilterHSV() override;

  TLabel* LabelHue = nullptr;
  TLabel* LabelSaturation = nullptr;
  TLabel* LabelValue = nullptr;
  TTrackBar* TrackBarH = nullptr;
  TTrackBar* TrackBarS = nullptr;
  TTrackBar* TrackBarV = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  // Set while the bars are put back, so that no change event previews.
  bool updating = false;

  static void Run();
  void Preview() override;
  void Apply() override;
  // Hue 180, saturation and value 100 %.
  void ResetBars();
  void UpdateTexts();
  // Degrees 0 .. 359: position - 180, plus 360 below 0.
  int HueShift() const;
  // position - 180, without a unit.
  std::wstring HueText() const;

  void FormShow(TObject* Sender);
  void TrackBarChange(TObject* Sender);

 private:
  TFilterEngines Engines() const;
};

extern TFormFilterHSV* FormFilterHSV;
