#pragma once
// TFormObject3DProperty: the name, colour and position of one object of the 3D object editor.
// The colour goes into the object while it is picked, so the editor's view shows it at once;
// Cancel puts colour and position back.

#include <cstdint>
#include <string>

#include "imaging/ColorPalette.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

namespace reru {
class CObject3D;
}

class TFormObject3DProperty : public TForm {
 public:
  explicit TFormObject3DProperty(TComponent* Owner);
  ~TFormObject3DProperty() override;

  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TLabel* LabelPos = nullptr;
  TEdit *EditBoxX = nullptr, *EditBoxY = nullptr, *EditBoxZ = nullptr;
  TLabel* LabelColor = nullptr;
  TPaintBox* PaintBox = nullptr;
  TPaintBox* PaintBoxGrad = nullptr;
  TLabel *LabelR = nullptr, *LabelG = nullptr, *LabelB = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The object the dialog edits (the editor's working copy).
  void LoadObject(reru::CObject3D* object);
  std::uint32_t Color() const { return color_; }
  void PaintColor();
  void ApplyColor();
  void EditNameKeyUp();

  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  reru::CColorPalette picker;

 private:
  reru::CObject3D* object_ = nullptr;
  std::uint32_t color_ = 0xFF000000u;
  reru::CImageViewWin32 swatch_{32, 32};
  bool pressed_ = false;
  bool translated_ = false;
};

extern TFormObject3DProperty* FormObject3DProperty;
