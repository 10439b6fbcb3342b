#pragma once
// TFormProjectWeb: the options of a project's web export — the pixel box every page is fitted
// into (at most 5000 a side, width and height kept equal on request), colour depth, PNG or JPEG,
// the page range and four rendering choices. The project window presets it before each showing
// and reads it after OK; the box and the square choice live in "ProjectWebWindow".

#include <string>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormProjectWeb : public TForm {
 public:
  static constexpr int kMaxSide = 5000;

  explicit TFormProjectWeb(TComponent* Owner);
  ~TFormProjectWeb() override;

  TLabel* LabelWidth = nullptr;
  TComboBox* ComboBoxWidth = nullptr;
  TLabel* LabelWidth2 = nullptr;
  TLabel* LabelHeight = nullptr;
  TComboBox* ComboBoxHeight = nullptr;
  TLabel* LabelHeight2 = nullptr;
  TCheckBox* CheckBoxAspect = nullptr;
  TLabel* LabelDepth = nullptr;
  TComboBox* ComboBoxBpp = nullptr;
  TLabel* LabelFormat = nullptr;
  TComboBox* ComboBoxFormat = nullptr;
  TGroupBox* GroupBoxRange = nullptr;
  TEdit* EditBegin = nullptr;
  TUpDown* UpDownBegin = nullptr;
  TLabel* LabelKara = nullptr;
  TEdit* EditTo = nullptr;
  TUpDown* UpDownTo = nullptr;
  TCheckBox* CheckBoxCut = nullptr;
  TCheckBox* CheckBoxNombre = nullptr;
  TCheckBox* CheckBoxIgnoreHalftone = nullptr;
  TCheckBox* CheckBoxIgnoreLayercolor = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  // A width above 5000 becomes "5000"; with Constrain Proportions the height copies it. Text
  // that is not a number changes nothing. HeightChanged the same the other way round.
  void WidthChanged();
  void HeightChanged();
  void CheckBoxAspectClick(TObject* Sender);
  // JPEG: the depth list off with 32-bit colour chosen; PNG: the list on.
  void UpdateDepthEnabled();
  // OK only with numbers of 1 to 5000 in both boxes; otherwise the first box that does not hold
  // one is focused with its text selected.
  void BitBtnOkClick(TObject* Sender);
  // Both box sizes when both texts are whole numbers.
  bool ReadBox(int& width, int& height) const;
  // The range as the up-downs hold it.
  int RangeBegin() const;
  int RangeEnd() const;
  // Stores the box (only when both texts are numbers) and the square choice.
  void SaveSettings();
};

extern TFormProjectWeb* FormProjectWeb;
