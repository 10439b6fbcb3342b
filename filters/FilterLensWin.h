#pragma once
// TFormFilterLens: the lens blur's dialog. Its preview fills in progressively: a change of the
// bars restarts the blur on the preview image, and every timer tick advances it by one slice of
// about 100 ms and shows the rows done so far.

#include "filters/FilterDialog.h"
#include "filters/engine/LensBlur.h"
#include "image/LinearMapper.h"
#include "forms/ComCtrls.h"

class TFormFilterLens : public TFormFilter {
 public:
  explicit TFormFilterLens(TComponent* Owner);
  ~TFormFilterLens() override;

  TLabel* LabelRadius = nullptr;
  TLabel* LabelRadiusValue = nullptr;
  TTrackBar* TrackBarRadius = nullptr;
  TLabel* LabelBright = nullptr;
  TLabel* LabelBrightValue = nullptr;
  TTrackBar* TrackBarAdjust = nullptr;
  TTimer* TimerUpdate = nullptr;

  reru::CLinearMapper mapper;
  int lastPosition = 0;
  CPreviewRest rest;
  // A bar moved since the last restart.
  bool changed = false;
  // The preview blur has rows left to show.
  bool pending = false;
  // The preview's blur, and the apply's.
  reru::CLensBlur blur;

  // A slice of a preview or an apply lasts about this long.
  static constexpr std::uint32_t kSliceMs = 100;
  // The bars restart the preview once they rested for more than this.
  static constexpr std::uint32_t kRestartRestMs = 300;

  static void Run();
  // Starts the preview blur again from the unfiltered preview image.
  void Restart();
  // One slice of the preview blur.
  void Preview() override;
  void Apply() override;
  double Radius() const;
  // 2.0 .. 4.0.
  double Exponent() const;

  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void TrackBarChange(TObject* Sender);
  void TimerUpdateTimer(TObject* Sender);
  void LensPreviewClick(TObject* Sender);

 private:
  void UpdateTexts();
};

extern TFormFilterLens* FormFilterLens;
