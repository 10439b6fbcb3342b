#pragma once
// TFormSelectMode: the colour and opacity that mark the area outside the selection, and those of
// the selection pen's quick mask.

#include <cstdint>

#include "imaging/TrackBars.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormSelectMode : public TForm {
 public:
  explicit TFormSelectMode(TComponent* Owner);
  ~TFormSelectMode() override;

  // The emphasis outside the selection: its heading, the swatch and the opacity bar, each labelled.
  TLabel* LabelEmphasis = nullptr;
  TLabel* LabelColor = nullptr;
  TLabel* LabelTrans = nullptr;
  TPaintBox* PaintBox = nullptr;
  TPaintBox* PaintBoxAlpha = nullptr;
  TLabel* LabelAlpha = nullptr;
  // The same for the selection pen's quick mask.
  TLabel* LabelQuickMask = nullptr;
  TLabel* LabelQuickColor = nullptr;
  TLabel* LabelQuickTrans = nullptr;
  TPaintBox* PaintBox2 = nullptr;
  TPaintBox* PaintBoxAlpha2 = nullptr;
  TLabel* LabelAlpha2 = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // 0xAARRGGBB; alpha 0xFF after a choice.
  std::uint32_t emphasisColor = 0xFF000000u;
  std::uint32_t quickMaskColor = 0xFF000000u;
  reru::CMultiTrackBar trackBar;
  reru::CMultiTrackBar trackBar2;
  reru::CImageViewWin32 swatch;
  reru::CImageViewWin32 swatch2;

  // Both colours and both opacities (0 .. 255) as the dialog shows them.
  void SetState(std::uint32_t emphasis, double emphasisAlpha, std::uint32_t quickMask, double quickMaskAlpha);
  double EmphasisAlpha() const { return trackBar.GetValue(0); }
  double QuickMaskAlpha() const { return trackBar2.GetValue(0); }

  // Bars, swatches and labels drawn; Draw also shows them.
  void Render();
  void Draw();
  void FormActivate(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxClick(TObject* Sender);
  void PaintBox2Click(TObject* Sender);

 private:
  // The system colour dialog from a colour; the choice (or the old colour) with alpha 0xFF.
  std::uint32_t ChooseColour(std::uint32_t colour);
};

extern TFormSelectMode* FormSelectMode;
