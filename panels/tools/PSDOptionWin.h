#pragma once
// TFormPSDOption: the PSD writer's options (compression, one merged layer of a colour depth, black
// and white ink, halftones and text left out) and, for a project's export, a page range.

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormPSDOption : public TForm {
 public:
  explicit TFormPSDOption(TComponent* Owner);
  ~TFormPSDOption() override;

  TCheckBox* CheckBoxCompress = nullptr;
  TCheckBox* CheckBoxCombine = nullptr;
  TLabel* LabelDepth = nullptr;
  TComboBox* ComboBoxBpp = nullptr;
  TCheckBox* CheckBoxColor = nullptr;
  TCheckBox* CheckBoxHalftone = nullptr;
  TCheckBox* CheckBoxIgnoreText = nullptr;
  TGroupBox* GroupBoxRange = nullptr;
  TEdit* EditBegin = nullptr;
  TUpDown* UpDownBegin = nullptr;
  TLabel* LabelKara = nullptr;
  TEdit* EditTo = nullptr;
  TUpDown* UpDownTo = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // With an active document: merging enables the depth and the text option and chooses the
  // depth the document needs; not merging disables them. The halftone option is enabled only
  // when the document has a halftone layer.
  void UpdateControls();
  // The whole page range group on or off.
  void SetRangeEnabled(bool on);
  // Writes "LayerCombine" to "PSDOptionWindow".
  void SaveSettings();
  // The range as the up-downs hold it.
  int RangeBegin() const;
  int RangeEnd() const;

  void FormActivate(TObject* Sender);
  void CheckBoxCombineClick(TObject* Sender);
};

extern TFormPSDOption* FormPSDOption;
