#pragma once
// TFormFilterUni: burst lines on the ellipse inside the canvas or the selection, pointing at its
// middle, tapering at the outer end, the inner end or both, with an optional wave.

#include <vector>

#include "filters/FilterLineDialog.h"

namespace reru {
class CUniLine;
}

class TFormFilterUni : public TFormFilterLine {
 public:
  explicit TFormFilterUni(TComponent* Owner);
  ~TFormFilterUni() override;

  TLabel* LabelOffsetRandom = nullptr;
  TTrackBar* TrackBarOffsetRandom = nullptr;
  TLabel* LabelOffsetRandomValue = nullptr;
  TCheckBox* CheckBoxOutside = nullptr;
  TCheckBox* CheckBoxInside = nullptr;
  TTrackBar* TrackBarCenter = nullptr;

  // The centre in canvas pixels, set at every opening.
  double centreX = 0;
  double centreY = 0;

  static void Run();
  // The centre in the middle of the canvas, or of the selection's content.
  void Prepare();
  void ReadParams(reru::CUniLine& generator) const;
  void UpdateLabels() override;

  void ButtonResetClick(TObject* Sender) override;
  void CheckBoxOutsideClick(TObject* Sender);

 protected:
  void DrawLines(const std::function<void(reru::CLineGenerator&)>& prepare, reru::NRECT& area,
                 double scale) override;
  std::vector<int> Values() const override;
  std::string UndoLabel() const override { return "Filter (Uni)"; }
};

extern TFormFilterUni* FormFilterUni;
