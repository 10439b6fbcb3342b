#pragma once
// TFormFilterUnsharp: the unsharp mask's dialog: a radius on the blur dialogs' mapped bar and an
// amount in percent, previewed once both bars rested.

#include "filters/FilterDialog.h"
#include "image/LinearMapper.h"
#include "forms/ComCtrls.h"

class TFormFilterUnsharp : public TFormFilter {
 public:
  explicit TFormFilterUnsharp(TComponent* Owner);
  ~TFormFilterUnsharp() override;

  TLabel* LabelRadius = nullptr;
  TLabel* LabelRadiusValue = nullptr;
  TTrackBar* TrackBarRadius = nullptr;
  TLabel* LabelApply = nullptr;
  TLabel* LabelApplyValue = nullptr;
  TTrackBar* TrackBarApply = nullptr;
  TTimer* TimerUpdate = nullptr;

  reru::CLinearMapper mapper;
  // The positions of the last preview.
  int lastPosition = 0;
  int lastAmount = 0;
  bool changed = false;
  CPreviewRest rest;

  static void Run();
  void Preview() override;
  void Apply() override;
  double Radius() const;
  int Amount() const { return TrackBarApply->Position(); }

  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void TrackBarChange(TObject* Sender);
  void TimerUpdateTimer(TObject* Sender);

 private:
  TFilterEngines Engines() const;
  void UpdateTexts();
};

extern TFormFilterUnsharp* FormFilterUnsharp;
