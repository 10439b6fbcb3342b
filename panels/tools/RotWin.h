#pragma once
// TFormRot: the angle by which to turn the current layer, typed in degrees or dragged on a preview
// of the layer.

#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormRot : public TForm {
 public:
  explicit TFormRot(TComponent* Owner);
  ~TFormRot() override;

  TLabel* LabelRot = nullptr;
  TLabel* LabelDeg = nullptr;
  TEdit* EditDeg = nullptr;
  TCheckBox* CheckBoxClock = nullptr;
  TCheckBox* CheckBoxAA = nullptr;
  TPaintBox* PaintBox = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // Radians, positive counter-clockwise on screen.
  double angle = 0;
  reru::CImageViewWin32 previewImage;
  // The layer fitted into the preview, filled by the caller.
  reru::CImage32 source;
  int lastX = 0;
  int lastY = 0;

  // Starts a showing: the source, "0" in the edit and no turn.
  void Prepare(const reru::CImage32& layerPicture);

  // The preview drawn into its picture, then shown.
  void Render();
  void Draw();
  void FormActivate(TObject* Sender);
  void EditDegKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void CheckBoxClockClick(TObject* Sender);
  void CheckBoxAAClick(TObject* Sender);
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxPaint(TObject* Sender);

 private:
  // The angle from the edit's degrees; a text that is no number leaves it.
  void AngleFromEdit();
  bool dragging_ = false;
};

extern TFormRot* FormRot;
