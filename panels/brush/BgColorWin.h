#pragma once
// TFormBgColor: chooses the active document's background (paper) colour with a colour picker.
// Every release of the picker recolours the document at once; the caller records OK as one step
// and calls RestoreInitial on Cancel.

#include <cstdint>

#include "imaging/ColorPalette.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormBgColor : public TForm {
 public:
  explicit TFormBgColor(TComponent* Owner);
  ~TFormBgColor() override;

  TLabel* LabelColor = nullptr;
  TPaintBox* PaintBox = nullptr;
  TPaintBox* PaintBoxGrad = nullptr;
  TLabel* LabelR = nullptr;
  TLabel* LabelG = nullptr;
  TLabel* LabelB = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  reru::CColorPalette picker;
  reru::CImageViewWin32 chipImage;
  // The picker's picture as the form shows it.
  reru::CImageViewWin32 pickerImage;
  std::uint32_t initialColor = 0;

  // Starts a showing from the document's colour.
  void Prepare(std::uint32_t colour);
  // The document's colour back to the one Prepare was given, and its window redrawn.
  void RestoreInitial();
  // The chip shows the picker's colour in a red double frame.
  void UpdateChip();
  // Labels and picker picture from the document and the picker, then shown. Nothing without a
  // document.
  void Redraw();
  // The same without showing (false without a document).
  bool Render();

  void FormPaint(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern TFormBgColor* FormBgColor;
