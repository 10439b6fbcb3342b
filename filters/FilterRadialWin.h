#pragma once
// TFormFilterRadial: the radial blur's dialog: a strength bar and a thumbnail of the layer,
// shown blurred, in which a press or drag places the centre. There is no canvas preview.

#include "filters/FilterDialog.h"
#include "image/Image8.h"
#include "image/ImageViewWin32.h"
#include "forms/ComCtrls.h"

class TFormFilterRadial : public TFormFilter {
 public:
  explicit TFormFilterRadial(TComponent* Owner);
  ~TFormFilterRadial() override;

  TPaintBox* PaintBox = nullptr;
  TLabel* LabelStrength = nullptr;
  TLabel* LabelStrengthValue = nullptr;
  TTrackBar* TrackBarStrength = nullptr;

  // The centre in layer coordinates.
  int centreX = 0;
  int centreY = 0;
  reru::CImage32 thumb32;
  reru::CImage8 thumb8;
  // The thumbnail's place in the paint box and its size over the layer's.
  int thumbX = 0;
  int thumbY = 0;
  double scale = 1.0;
  reru::CImageViewWin32 view;

  static void Run();
  void PrepareSample();
  void DrawSample();
  void Apply() override;
  double Strength() const { return TrackBarStrength->Position(); }

  void TrackBarStrengthChange(TObject* Sender);
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  void SetCentreFrom(int x, int y);
  bool dragging_ = false;
};

extern TFormFilterRadial* FormFilterRadial;
