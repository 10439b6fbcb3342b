#pragma once
// TFormRasterizeOption: how a document becomes one raster picture (colour depth, black and white
// ink, halftones left out) and the size it is fitted into afterwards.

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormRasterizeOption : public TForm {
 public:
  explicit TFormRasterizeOption(TComponent* Owner);
  ~TFormRasterizeOption() override;

  TLabel* LabelDepth = nullptr;
  TComboBox* ComboBoxBpp = nullptr;
  TCheckBox* CheckBoxColor = nullptr;
  TCheckBox* CheckBoxHalftone = nullptr;
  TCheckBox* CheckBoxResize = nullptr;
  TGroupBox* GroupBox = nullptr;
  TLabel* LabelWidth = nullptr;
  TEdit* EditWidth = nullptr;
  TLabel* LabelWidthPx = nullptr;
  TLabel* LabelHeight = nullptr;
  TEdit* EditHeight = nullptr;
  TLabel* LabelHeightPx = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The size group is enabled exactly while the resize box is checked.
  void ApplyResizeRule();

  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void CheckBoxResizeClick(TObject* Sender);
  // Writes both sizes to "RasterizeOption" when both edits hold whole numbers.
  void SaveSizes();
};

extern TFormRasterizeOption* FormRasterizeOption;

// A stored fit size that a picture can have: 1 .. 32760 pixels.
bool RasterizeSizeValid(int value);
