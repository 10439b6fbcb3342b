#pragma once
// TFormFilterNoise: strength and colour or grey noise, shown on a pannable sample of the layer
// instead of the canvas. One seed serves an opening: the sample and the apply draw alike.

#include "filters/FilterDialog.h"
#include "image/ImageViewWin32.h"
#include "forms/ComCtrls.h"

class TFormFilterNoise : public TFormFilter {
 public:
  explicit TFormFilterNoise(TComponent* Owner);
  ~TFormFilterNoise() override;

  TLabel* LabelStrength = nullptr;
  TLabel* LabelValue = nullptr;
  TTrackBar* TrackBar = nullptr;
  TComboBox* ComboBox = nullptr;
  TPaintBox* PaintBox = nullptr;

  reru::CImageViewWin32 sampleView;
  // Where the layer's origin lies in the sample.
  int panX = 10;
  int panY = 10;
  int lastMouseX = 0;
  int lastMouseY = 0;

  static void Run();
  // A new seed, the mode offered for colour layers only, the sample centred on the layer's
  // first tile or on the selection.
  void Prepare();
  void DrawSample(bool noise);
  void Apply() override;
  double Strength() const { return TrackBar->Position(); }

  void TrackBarChange(TObject* Sender);
  void ComboBoxChange(TObject* Sender);
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  bool dragging_ = false;
};

extern TFormFilterNoise* FormFilterNoise;
