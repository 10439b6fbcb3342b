#pragma once
// TFormFilterTonecurve: tone curves shaped with the mouse. Channel 0 (RGB) is what an 8-bit layer
// takes; on a 32-bit layer an edit of it is copied into the red, green and blue curves, which are
// what the engine takes. The canvas preview follows when the mouse is released.

#include "filters/FilterDialog.h"
#include "imaging/ToneCurve.h"
#include "image/ImageViewWin32.h"

class TFormFilterTonecurve : public TFormFilter {
 public:
  explicit TFormFilterTonecurve(TComponent* Owner);
  ~TFormFilterTonecurve() override;

  // Its top-left corner is the curve's (0, 255).
  TPaintBox* PaintBoxView = nullptr;
  TLabel* LabelEdit = nullptr;
  TComboBox* ComboBoxCh = nullptr;
  TStatusBar* StatusBar = nullptr;

  reru::CImageViewWin32 curveView;
  // 0 RGB, 1 red, 2 green, 3 blue.
  reru::CToneCurve curve;

  static void Run();
  void Preview() override;
  void Apply() override;
  void Paint();
  // While RGB is edited, red, green and blue become copies of it.
  void SyncRGB();

  // In the form's client coordinates.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxChSelect(TObject* Sender);

 private:
  TFilterEngines Engines();
  // Curve coordinates of a point of the form: y grows upward from the view's bottom row.
  int CurveX(int X) const;
  int CurveY(int Y) const;
};

extern TFormFilterTonecurve* FormFilterTonecurve;
