#pragma once
// TFormObjectAddPolygon: a star-shaped polygon to add: its outer diameter (pixel, cm or inch
// through the document's resolution), the inner corners' distance as a percentage of the outer
// radius and the number of points, with a preview of the shape.

#include <cstdint>

#include "forms/helpers/UnitSizeEdit.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormObjectAddPolygon : public TForm {
 public:
  explicit TFormObjectAddPolygon(TComponent* Owner);
  ~TFormObjectAddPolygon() override;

  static constexpr int kMinPoints = 3;
  static constexpr int kMaxPoints = 200;
  static constexpr int kPreviewSize = 100;

  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheetGear = nullptr;
  TLabel* LabelDia = nullptr;
  TEdit* EditR = nullptr;
  TComboBox* ComboBox = nullptr;
  TLabel* LabelRound = nullptr;
  TTrackBar* TrackBar = nullptr;
  TLabel* LabelPer = nullptr;
  TLabel* LabelVertex = nullptr;
  TEdit* EditNum = nullptr;
  TUpDown* UpDown = nullptr;
  TPaintBox* PaintBox = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The diameter in pixels (width axis only).
  CUnitSizeEdit sizeEdit;
  int resolution = 600;
  reru::CImageViewWin32 preview{kPreviewSize, kPreviewSize};

  void SetResolution(int dpi);
  // The outer radius in pixels, the inner radius ratio (0.01 .. 1) and the point count; false
  // when the point count is not a whole number from 3 to 200.
  bool GetParams(double& radius, double& ratio, int& count) const;
  // The first field that does not hold a usable value (a diameter above 0, a point count from 3
  // to 200); null when both do.
  TEdit* InvalidField() const;
  // A checkerboard with the star over it in the foreground colour, at a fixed size.
  void DrawPreview();

  void FormActivate(TObject* Sender);
  void TrackBarChange(TObject* Sender);
  void EditRKeyUp();
  void EditNumKeyUp();
  void ComboBoxChange(TObject* Sender);
  void BitBtnOkClick(TObject* Sender);

 private:
  void RenderPreview();
  bool translated_ = false;
};

extern TFormObjectAddPolygon* FormObjectAddPolygon;
