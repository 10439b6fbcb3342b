#pragma once
// TFormPaletteProp: the small dialog that names a palette swatch and gives its red, green and blue.

#include <string>

#include "brush/PaletteFiles.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormPaletteProp : public TForm {
 public:
  explicit TFormPaletteProp(TComponent* Owner);
  ~TFormPaletteProp() override;

  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TEdit* EditR = nullptr;
  TEdit* EditG = nullptr;
  TEdit* EditB = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // Shows a swatch's name and channels.
  void LoadEntry(const reru::CMangaPalette& entry);
  // Takes the name, then red, green and blue in that order, each kept within 0 .. 255; the first
  // channel whose text is no whole number stops there, and it and those after it keep the
  // entry's values. The alpha byte is left alone.
  void StoreEntry(reru::CMangaPalette& entry) const;

  void FormActivate(TObject* Sender);
};

extern TFormPaletteProp* FormPaletteProp;
