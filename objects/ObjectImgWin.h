#pragma once
// TFormObjectImg: the name, opacity, resolution, magnification and repeat counts of an image
// object, with a preview of its picture on a checkerboard. Every release of the pointer on the
// dialog writes the settings into the edited object and redraws the document, so the canvas
// shows them at once; the object panel puts the old properties back on Cancel.
//
// Magnification and repeats are read before anything is written: a box that holds no number
// keeps the preview from writing and OK from closing the dialog (that box takes the focus). The
// resolution box is different: a text that is no whole number above 0 keeps the object's
// resolution, and the other fields are written all the same (the document divides by it).

#include <cstdint>

#include "document/MangaVectorProp.h"
#include "imaging/TrackBars.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaVector;
}

class TFormObjectImg : public TForm {
 public:
  static constexpr int kClientWidth = 448;
  static constexpr int kClientHeight = 207;
  static constexpr int kPreviewWidth = 150;
  static constexpr int kPreviewHeight = 181;
  static constexpr int kCheckerCell = 6;

  explicit TFormObjectImg(TComponent* Owner);
  ~TFormObjectImg() override;

  TPaintBox* PaintBoxPreview = nullptr;
  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TLabel* LabelOpacity = nullptr;
  // Shows the opacity bar; its presses reach the dialog's own handlers.
  TPaintBox* PaintBoxAlpha = nullptr;
  TLabel* LabelAlpha = nullptr;
  TLabel* LabelReso = nullptr;
  TComboBox* ComboBoxDpi = nullptr;
  TLabel* LabelMul = nullptr;
  TEdit* EditZoom = nullptr;
  TUpDown* UpDownZoom = nullptr;
  TLabel* LabelRepeat = nullptr;
  TEdit* EditRepeatX = nullptr;
  TUpDown* UpDownRepeatX = nullptr;
  TEdit* EditRepeatY = nullptr;
  TUpDown* UpDownRepeatY = nullptr;
  // Written by the object panel: the picture's size and depth.
  TStatusBar* StatusBar = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // --- State --------------------------------------------------------------------------------------
  int previewLeft = 0;
  int previewTop = 0;
  // What PaintBoxPreview shows.
  reru::CImageViewWin32 preview{kPreviewWidth, kPreviewHeight};
  // The object's picture fitted into the preview area, filled by the object panel.
  reru::CImage32 picture;
  // Opacity 0 .. 255, one thumb.
  reru::CMultiTrackBar alphaBar;
  // The edited object's properties as they were before the dialog, kept by the object panel to
  // put back on cancel.
  reru::TMangaVectorProp prop;
  // The object the releases preview on (the object panel's edited object); null: none.
  reru::CMangaVector* target = nullptr;

  // The boxes and the bar show the object (magnification rounded half away from zero).
  void LoadObject(const reru::CMangaVector& object);
  // Opacity, magnification, repeats and resolution from the dialog; false, with the block
  // untouched, when the magnification or a repeat box holds no number. The resolution is taken
  // only when it is a whole number above 0.
  bool StoreProp(reru::TMangaVectorProp& target);
  // Null when the magnification and repeat boxes hold numbers, else the first that does not.
  TControl* BadField() const;
  // Bar, checkerboard, the picture centred and framed, the percentage.
  void PaintPreview();
  // The bar's value as a percentage, e.g. "50%".
  std::wstring OpacityText() const;

  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Closes the dialog with OK only when the magnification and repeat boxes hold numbers.
  void BitBtnOkClick(TObject* Sender);

 private:
  // The settings written into the edited object, and the document drawn again.
  void PreviewOnObject();
  bool translated_ = false;
};

extern TFormObjectImg* FormObjectImg;
