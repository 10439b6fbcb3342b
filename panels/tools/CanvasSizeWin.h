#pragma once
// TFormCanvasSize: a new canvas size and the anchor that says where the old picture stays, with a
// preview of the document and the new canvas's outline. Each axis keeps its own unit.

#include "forms/helpers/UnitSizeEdit.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaEngine;
}

class TFormCanvasSize : public TForm {
 public:
  explicit TFormCanvasSize(TComponent* Owner);
  ~TFormCanvasSize() override;

  TPaintBox* PaintBox2 = nullptr;
  TPaintBox* PaintBox = nullptr;
  TLabel* LabelWidth = nullptr;
  TLabel* LabelHeight = nullptr;
  TLabel* LabelDatums = nullptr;
  TEdit* EditWidth = nullptr;
  TEdit* EditHeight = nullptr;
  TComboBox* ComboBoxX = nullptr;
  TComboBox* ComboBoxY = nullptr;
  TCheckBox* CheckBoxAspect = nullptr;
  TCheckBox* CheckBoxCrop = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  CUnitSizeEdit sizeEdit;
  reru::CMangaEngine* engine = nullptr;
  // Where the old canvas sits in the new one: 0 .. 8 in reading order, 4 centred.
  int anchor = 4;
  reru::CImageViewWin32 anchorImage;
  reru::CImageViewWin32 thumbnail;
  reru::CImageViewWin32 preview;
  // Thumbnail size over document size.
  double scaleX = 1.0;
  double scaleY = 1.0;

  // The document rendered into the thumbnail, fitted into the preview keeping its proportions.
  void PrepareThumbnail();
  // The document's resolution (600 without one).
  int Dpi() const;
  // The size the caller takes on OK: the fields' pixels rounded, halves away from zero.
  int ResultWidth() const;
  int ResultHeight() const;
  // Where the thumbnail sits in the preview.
  int ThumbLeft() const;
  int ThumbTop() const;

  void Draw();
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void EditWidthKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditHeightKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditChange(TObject* Sender);
  void ComboBoxXChange(TObject* Sender);
  void ComboBoxYChange(TObject* Sender);

 private:
  void ApplyAspect(int typedAxis);
  void DrawAnchor();
  void DrawPreview();
};

extern TFormCanvasSize* FormCanvasSize;
