#pragma once
// TFormRasterizeOption: how a document becomes one raster picture (colour depth, black and white
// ink, halftones left out) and the size it is fitted into afterwards.

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

// The commands that show the dialog. Each keeps the choices it last confirmed, so what the
// project's print presets (grey pages) or leaves as the user chose does not reach the document's
// rasterising, nor the other way round.
enum class TRasterizeUse { kDocument, kProjectPrint };

struct TRasterizeChoices {
  int bppIndex = 0;
  bool color = false;
  bool halftone = false;
  bool resize = false;
};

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

  // The size group is enabled exactly while the resize box is checked and offered.
  void ApplyResizeRule();

  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void CheckBoxResizeClick(TObject* Sender);
  // Writes both sizes to "RasterizeOption" when both edits hold whole numbers.
  void SaveSizes();

  // Puts the choices the use last confirmed into the controls (its first ones before that); the
  // caller then presets what it sets itself. The fit size is the stored one for every use.
  void BeginUse(TRasterizeUse use);
  // The dialog was confirmed: its choices become those of the use BeginUse named.
  void KeepChoices();
  const TRasterizeChoices& Choices(TRasterizeUse use) const { return choices_[Index(use)]; }

 private:
  static int Index(TRasterizeUse use) { return use == TRasterizeUse::kProjectPrint ? 1 : 0; }

  TRasterizeChoices choices_[2];
  TRasterizeUse use_ = TRasterizeUse::kDocument;
};

extern TFormRasterizeOption* FormRasterizeOption;

// A stored fit size that a picture can have: 1 .. 32760 pixels.
bool RasterizeSizeValid(int value);
