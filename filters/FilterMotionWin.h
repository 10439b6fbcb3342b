#pragma once
// TFormFilterMotion: the motion blur's dialog: a strength bar, a direction dial and a 150 x 150
// sample of the layer blurred at full resolution, besides the canvas preview.

#include "filters/FilterDialog.h"
#include "image/ImageViewWin32.h"
#include "forms/ComCtrls.h"

class TFormFilterMotion : public TFormFilter {
 public:
  explicit TFormFilterMotion(TComponent* Owner);
  ~TFormFilterMotion() override;

  TPaintBox* PaintBox = nullptr;
  TLabel* LabelDir = nullptr;
  TPaintBox* PaintBoxDir = nullptr;
  TLabel* LabelStrength = nullptr;
  TLabel* LabelStrengthValue = nullptr;
  TTrackBar* TrackBarStrength = nullptr;
  TTimer* Timer = nullptr;

  // Radians from the dial; y grows downward, so a drag straight down gives pi / 2.
  double angle = 0;
  // The values of the last canvas preview.
  double lastAngle = 0;
  double lastStrength = 0;
  CPreviewRest rest;
  // Where the layer's origin lies in the sample.
  int sampleX = 10;
  int sampleY = 10;
  int lastMouseX = 0;
  int lastMouseY = 0;
  reru::CImageViewWin32 sampleView;
  reru::CImageViewWin32 dialView;

  static void Run();
  void Preview() override;
  void Apply() override;
  double Angle() const { return angle; }
  double Strength() const { return TrackBarStrength->Position(); }
  // The sample centred on the first tile of the layer, or on the selection.
  void CenterSample();
  void DrawSample(bool blur);
  void DrawDial();

  void FormShow(TObject* Sender);
  void TrackBarStrengthChange(TObject* Sender);
  void TimerTimer(TObject* Sender);
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxDirMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxDirMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxDirMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  TFilterEngines Engines() const;
  void SetAngleFrom(int x, int y);
  bool dragging_ = false;
  bool dialDragging_ = false;
};

extern TFormFilterMotion* FormFilterMotion;

// The centre of the layer's first tile, or of the selection's content moved into layer
// coordinates when the selection holds something: the point a sample view centres on.
void SampleFocus(int& x, int& y);
