#pragma once
// TFormObjectProperty: the name, opacity, fill colour, anti-aliasing, line width and corner
// rounding of one vector object (rectangles, polygons, ellipses, frames, frame rectangles,
// strokes and lines). Every change goes into the object at once, so the canvas shows it while
// the dialog is open; the object panel puts the object's property block back on Cancel and
// records the undo step on OK.

#include <cstdint>

#include "document/MangaVectorProp.h"
#include "forms/helpers/UnitSizeEdit.h"
#include "imaging/TrackBars.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaVector;
}

class TFormObjectProperty : public TForm {
 public:
  explicit TFormObjectProperty(TComponent* Owner);
  ~TFormObjectProperty() override;

  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TLabel* LabelOpaque = nullptr;
  TPaintBox* PaintBoxAlpha = nullptr;
  TLabel* LabelAlpha = nullptr;
  TLabel* LabelColor = nullptr;
  TPaintBox* PaintBox = nullptr;
  TCheckBox* CheckBoxAA = nullptr;
  TGroupBox* GroupBox = nullptr;
  TLabel* LabelLineWidth = nullptr;
  TEdit* EditLineWidth = nullptr;
  TUpDown* UpDownLineWidth = nullptr;
  TComboBox* ComboBoxWidth = nullptr;
  TCheckBox* CheckBoxRound = nullptr;
  TLabel* LabelFillRoundRate = nullptr;
  TComboBox* ComboBoxFillRound = nullptr;
  TUpDown* UpDownFillRound = nullptr;
  TLabel* LabelFillRoundRatePercent = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The line width in pixels (width axis only), shown through the object's resolution.
  CUnitSizeEdit widthEdit;
  int resolution = 600;
  std::uint32_t color = 0xFFFFFFFFu;
  reru::CImageViewWin32 swatch{21, 21};
  reru::CMultiTrackBar opacityBar;
  // The object's property block as it was when the dialog was loaded, for the opener.
  reru::TMangaVectorProp backupProp;
  bool loading = false;

  // Fills the controls from the object, which the live changes then go into.
  void LoadFromObject(reru::CMangaVector& object);
  // Writes opacity, anti-aliasing, colour, line width and rounding into the record.
  void StoreToProp(reru::TMangaVectorProp& prop) const;
  // The controls into the object the dialog was loaded from, and the document window redrawn;
  // nothing while a number field does not hold a number.
  void ApplyToActive();
  void PaintAll();
  // The first number field that counts and does not hold a number; null when all do.
  TControl* InvalidField() const;
  // The colour dialog's answer (alpha made opaque), applied at once.
  void SetColorChosen(std::uint32_t colour);

  void FormActivate(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxClick(TObject* Sender);
  void CheckBoxAAClick(TObject* Sender);
  void CheckBoxRoundClick(TObject* Sender);
  void EditLineWidthKeyUp();
  void ComboBoxWidthChange(TObject* Sender);
  // The line width arrows: up or down by one pixel, never below 1.
  void UpDownLineWidthClick(bool up);
  void ComboBoxFillRoundSelect(TObject* Sender);
  void ComboBoxFillRoundKeyUp();
  void UpDownFillRoundClick(TObject* Sender);
  void BitBtnOkClick(TObject* Sender);

 private:
  // The vector type of the loaded object.
  std::int32_t type_ = 0;
  reru::CMangaVector* object_ = nullptr;
  bool translated_ = false;
};

extern TFormObjectProperty* FormObjectProperty;
