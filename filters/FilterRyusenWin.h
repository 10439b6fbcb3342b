#pragma once
// TFormFilterRyusen: speed lines across the picture in one direction, set by an angle box or by
// dragging on an arrow, tapering or as even bands; on 1-bit layers optionally pasted through a
// halftone screen so that the thin ends fade into dots.

#include <vector>

#include "filters/FilterLineDialog.h"
#include "forms/helpers/HookMessage.h"
#include "image/ImageViewWin32.h"

namespace reru {
class CRyusenLine;
}

class TFormFilterRyusen : public TFormFilterLine {
 public:
  explicit TFormFilterRyusen(TComponent* Owner);
  ~TFormFilterRyusen() override;

  TComboBox* ComboBoxType = nullptr;
  TPaintBox* PaintBox = nullptr;
  TLabel* LabelAngle = nullptr;
  TComboBox* ComboBoxRad = nullptr;
  TLabel* LabelDeg = nullptr;
  TCheckBox* CheckBoxNuki = nullptr;
  TCheckBox* CheckBoxHalftone = nullptr;

  reru::CImageViewWin32 paintView;
  // The angle the last Snapshot saw, in degrees.
  int lastAngle = 90;

  static void Run();
  void ReadParams(reru::CRyusenLine& generator) const;
  // The angle box's text as whole degrees, in radians; 0 for text that is no whole number.
  double Angle() const;
  void DrawPaintBox();
  void Snapshot() override;

  void ButtonResetClick(TObject* Sender) override;
  void CheckBoxAADrawClick(TObject* Sender) override;
  void CheckBoxNukiClick(TObject* Sender);
  void CheckBoxHalftoneMouseUp(TObject* Sender);
  void ComboBoxRadSelect(TObject* Sender);
  void ComboBoxRadKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxTypeSelect(TObject* Sender);
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 protected:
  void DrawLines(const std::function<void(reru::CLineGenerator&)>& prepare, reru::NRECT& area,
                 double scale) override;
  std::vector<int> Values() const override;
  std::string UndoLabel() const override { return "Filter (Line)"; }
  bool HalftonePaste() const override { return CheckBoxHalftone->Checked(); }

 private:
  void AngleFrom(int X, int Y);
  CHookMessage typeHook_;
  bool dragging_ = false;
};

extern TFormFilterRyusen* FormFilterRyusen;
