#pragma once
// TFormTab: the dialog in which the user chooses which tool windows the Tab key hides. It keeps
// no state of its own: the Window menu's command sets the twelve boxes from the settings, shows
// it and stores the boxes back only on OK.

#include <array>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormTab : public TForm {
 public:
  explicit TFormTab(TComponent* Owner);
  ~TFormTab() override;

  TGroupBox* GroupBox;
  TCheckBox* CheckBoxNavi;
  TCheckBox* CheckBoxLayer;
  TCheckBox* CheckBoxObject;
  TCheckBox* CheckBoxBrush;
  TCheckBox* CheckBoxBrushControl;
  TCheckBox* CheckBoxColor;
  TCheckBox* CheckBoxPalette;
  TCheckBox* CheckBoxToolbar;
  TCheckBox* CheckBoxControl;
  TCheckBox* CheckBoxAlign;
  TCheckBox* CheckBoxProject;
  TCheckBox* CheckBoxUndo;
  TBitBtn* BitBtnOk;
  TBitBtn* BitBtnCancel;

  void FormActivate(TObject* Sender);

  // The twelve boxes in the order of their settings, TabNavi … TabUndo.
  std::array<TCheckBox*, 12> CheckBoxes() const;
};

extern TFormTab* FormTab;
