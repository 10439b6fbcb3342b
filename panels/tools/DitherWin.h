#pragma once
// TFormDither: the style and line count with which grey turns into black and white dots on 1-bit
// layers. The settings live in the settings object's binarisation record; Apply fits its screen
// to a document's resolution.

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaEngine;
}

class TFormDither : public TForm {
 public:
  explicit TFormDither(TComponent* Owner);
  ~TFormDither() override;

  TLabel* LabelStyle = nullptr;
  TComboBox* ComboBoxStyle = nullptr;
  TLabel* LabelLine = nullptr;
  TComboBox* ComboBoxHalftoneLine = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  // Makes the record follow the chosen style at the document's resolution. Unless forced, a
  // halftone style that is the record's already, with its screen built for this resolution, is
  // left alone. True when the record was rebuilt.
  bool Apply(const reru::CMangaEngine& engine, bool force);
  // The controls from the record (before the dialog is shown).
  void LoadFromRecord();
  // The typed line count into the record (after OK): a whole number from 1 to 1000; any other
  // text keeps the record's count. The screen is rebuilt at the document's resolution.
  void TakeLineCount(const reru::CMangaEngine& engine);

  void FormActivate(TObject* Sender);
  void ComboBoxStyleChange(TObject* Sender);
};

extern TFormDither* FormDither;
