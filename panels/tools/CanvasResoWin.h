#pragma once
// TFormCanvasReso: a new pixel size and resolution, for the image-size command (the document's
// size) and the layer panel's scaling command (the current layer's size, resolution shown only).
// The size is typed in pixels, cm, inch or percent; both axes always show the same unit.

#include <string>

#include "forms/helpers/UnitSizeEdit.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaEngine;
}

class TFormCanvasReso : public TForm {
 public:
  explicit TFormCanvasReso(TComponent* Owner);
  ~TFormCanvasReso() override;

  TLabel* LabelWidth = nullptr;
  TLabel* LabelHeight = nullptr;
  TEdit* EditWidth = nullptr;
  TEdit* EditHeight = nullptr;
  TComboBox* ComboBoxX = nullptr;
  TComboBox* ComboBoxY = nullptr;
  TCheckBox* CheckBoxAspect = nullptr;
  TLabel* LabelReso = nullptr;
  TEdit* EditDpi = nullptr;
  TLabel* LabelDpiUnit = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  // The size fields, in pixels.
  CUnitSizeEdit sizeEdit;
  // While set, typing a size does not apply the proportions (the caller sets it around its own
  // filling of the fields).
  bool suspendAspect = false;
  // 0 the document's size, 1 the current layer's.
  int mode = 0;
  const reru::CMangaEngine* engine = nullptr;

  // Primes the dialog for a document's size (mode 0): the caption, both fields in pixels at the
  // resolution, EditDpi showing it, enabled.
  void PrepareDocument(const reru::CMangaEngine& document, const std::wstring& caption, int width, int height,
                       const std::wstring& dpiText);
  // Primes it for the current layer's size (mode 1): caption engine message 8, the fields in
  // pixels filled without the proportions applied, EditDpi showing the document's resolution,
  // disabled.
  void PrepareLayer(const reru::CMangaEngine& document);

  // The resolution typed in EditDpi: a whole number from 1 up, read in the C locale; 600 for any
  // other text (0 and negatives included, which no document can have).
  int Resolution() const;
  // The size the caller takes on OK: the fields' pixels rounded, halves away from zero.
  int ResultWidth() const;
  int ResultHeight() const;

  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void EditWidthKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditHeightKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxXChange(TObject* Sender);
  void ComboBoxYChange(TObject* Sender);
  void EditDpiChange(TObject* Sender);

 private:
  // The size the proportions follow: the document's, or in layer mode the current layer's.
  bool ReferenceSize(double& width, double& height) const;
  // Sets the other axis from the one just typed (0 width, 1 height) when the proportions hold.
  void ApplyAspect(int typedAxis);
  // The unit list of one axis changed: both axes take its unit.
  void UnitChanged(int axis);
};

extern TFormCanvasReso* FormCanvasReso;
