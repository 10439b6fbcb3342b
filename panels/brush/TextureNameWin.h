#pragma once
// TFormTextureName: renames a pattern file. The edit holds the name without its extension, which
// the label beside it shows; OK stays off, with the reason in the status bar, while the name is
// not a valid file name or names something that exists beside the pattern.

#include <string>

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormTextureName : public TForm {
 public:
  explicit TFormTextureName(TComponent* Owner);
  ~TFormTextureName() override;

  TEdit* EditName = nullptr;
  TLabel* LabelExt = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  // The full path of the pattern being renamed; empty while no pattern is selected (then OK stays
  // off whatever the name).
  std::wstring patternPath;

  // Enables OK for an acceptable name and shows why it is not.
  void Validate();

  void FormActivate(TObject* Sender);
  void EditNameKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
};

extern TFormTextureName* FormTextureName;
