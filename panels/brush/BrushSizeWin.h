#pragma once
// TFormBrushSize: the borderless pop-up of size candidates that the brush control panel shows
// while the button is held on its size preview. The mouse stays with the brush control panel
// meanwhile, so the pop-up follows the pointer by polling it every 50 ms.

#include <vector>

#include "image/ImageViewWin32.h"
#include "panels/brush/BrushSizeView.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"

class TFormBrushSize : public TForm {
 public:
  static constexpr int kPollInterval = 50;

  explicit TFormBrushSize(TComponent* Owner);
  ~TFormBrushSize() override;

  TPaintBox* PaintBox = nullptr;
  TTimer* Timer = nullptr;
  reru::CMangaBrushSizeView view;

  // Lays the view out for the candidates (which must outlive the pop-up's use of them) and takes
  // its size.
  void Layout(const std::vector<double>* candidates);
  void Draw();
  // What the timer does with the cursor at a client point.
  void TrackPointer(TPoint client);

  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TimerTimer(TObject* Sender);

 private:
  const std::vector<double>* candidates_ = nullptr;
  bool painting_ = false;
};

extern TFormBrushSize* FormBrushSize;
