#pragma once
// TFormFilterConcent: concentration lines toward a centre that the user places on a thumbnail of
// the document, with an ellipse squash and an optional wave of the inner ends.

#include <vector>

#include "filters/FilterLineDialog.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"

namespace reru {
class CConcentLine;
}

class TFormFilterConcent : public TFormFilterLine {
 public:
  explicit TFormFilterConcent(TComponent* Owner);
  ~TFormFilterConcent() override;

  TPaintBox* PaintBox = nullptr;
  TLabel* LabelAspect = nullptr;
  TTrackBar* TrackBarAspect = nullptr;
  TLabel* LabelAspectValue = nullptr;

  // The centre of the lines in canvas pixels; it may lie outside the canvas.
  double centreX = 0;
  double centreY = 0;
  // The document as the paint box shows it, its pixels per canvas pixel and its place there.
  reru::CImage32 thumbnail;
  double thumbScale = 1.0;
  int thumbX = 0;
  int thumbY = 0;
  reru::CImageViewWin32 paintView;

  static void Run();
  // The thumbnail of the document and the centre in the middle of the canvas or the selection.
  void Prepare();
  void ReadParams(reru::CConcentLine& generator) const;
  void UpdateLabels() override;
  void DrawPaintBox();

  void ButtonResetClick(TObject* Sender) override;
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 protected:
  void DrawLines(const std::function<void(reru::CLineGenerator&)>& prepare, reru::NRECT& area,
                 double scale) override;
  std::vector<int> Values() const override;
  std::string UndoLabel() const override { return "Filter (Line)"; }

 private:
  void MoveCentre(int X, int Y);
  bool dragging_ = false;
};

extern TFormFilterConcent* FormFilterConcent;
