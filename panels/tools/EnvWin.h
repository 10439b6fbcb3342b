#pragma once
// TFormEnv: the environment settings on five pages. The main window fills the controls from the
// settings and reads them back on OK; the dialog keeps them consistent and refuses folder names
// that cannot be folders.

#include <array>
#include <string>

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormEnv : public TForm {
 public:
  explicit TFormEnv(TComponent* Owner);
  ~TFormEnv() override;

  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheetSave = nullptr;
  TTabSheet* TabSheetGroup = nullptr;
  TTabSheet* TabSheetLayer = nullptr;
  TTabSheet* TabSheetOther = nullptr;
  TTabSheet* TabSheetOther2 = nullptr;

  // "Save"
  TGroupBox* GroupBoxThumb = nullptr;
  TCheckBox* CheckBoxThumb = nullptr;
  TCheckBox* CheckBoxThumbFolder = nullptr;
  TLabel* LabelFolder = nullptr;
  TEdit* EditFolderThumb = nullptr;
  TLabel* LabelLong = nullptr;
  TComboBox* ComboBoxLong = nullptr;
  TGroupBox* GroupBoxBackup = nullptr;
  TCheckBox* CheckBoxBackup = nullptr;
  TLabel* LabelFolderBackup = nullptr;
  TEdit* EditFolderBackup = nullptr;
  TGroupBox* GroupBoxText = nullptr;
  TCheckBox* CheckBoxText = nullptr;
  TGroupBox* GroupBoxAutoSave = nullptr;
  TCheckBox* CheckBoxAutoSave = nullptr;
  // "Group Name": "--", "A" … "E" in that order.
  TLabel* LabelPalette = nullptr;
  TGroupBox* GroupBoxPalette = nullptr;
  std::array<TEdit*, 6> EditPalette{};
  TButton* ButtonLabelInit = nullptr;
  // "Layer"
  TGroupBox* GroupBoxLayer = nullptr;
  std::array<TEdit*, 14> EditLayer{};
  // "Other"
  TLabel* LabelFrame = nullptr;
  TGroupBox* GroupBoxFrame = nullptr;
  TLabel* LabelLeftRight = nullptr;
  TEdit* EditFrameMarginX = nullptr;
  TUpDown* UpDownFrameMarginX = nullptr;
  TLabel* LabelUpDown = nullptr;
  TEdit* EditFrameMarginY = nullptr;
  TUpDown* UpDownFrameMarginY = nullptr;
  TLabel* LabelUnit = nullptr;
  TComboBox* ComboBoxFrameMarginUnit = nullptr;
  TCheckBox* CheckBoxSkipGrid = nullptr;
  TCheckBox* CheckBoxNavi = nullptr;
  TCheckBox* CheckBoxFullPath = nullptr;
  TCheckBox* CheckBoxLock = nullptr;
  TLabel* LabelLockUser = nullptr;
  TEdit* EditLockUser = nullptr;
  TCheckBox* CheckBoxFontCaution = nullptr;
  // "Other 2"
  TLabel* LabelTail = nullptr;
  TComboBox* ComboBoxTail = nullptr;
  TLabel* LabelRotDeg = nullptr;
  TComboBox* ComboBoxRotDeg = nullptr;
  TLabel* LabelDeg = nullptr;
  TLabel* LabelDragZoom = nullptr;
  TComboBox* ComboBoxDragType = nullptr;
  TComboBox* ComboBoxDragDir = nullptr;
  TCheckBox* CheckBoxRightSpoit = nullptr;

  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  // Enables the folder controls and OK as the check boxes and folder names allow.
  void UpdateConsistency();
  // The frame margins as their up-downs hold them.
  int FrameMarginX() const;
  int FrameMarginY() const;

  void FormActivate(TObject* Sender);
  void CheckBoxThumbClick(TObject* Sender);
  void CheckBoxThumbFolderClick(TObject* Sender);
  void CheckBoxBackupClick(TObject* Sender);
  void EditFolderKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ButtonLabelInitClick(TObject* Sender);
};

extern TFormEnv* FormEnv;

// A name that can be a folder beside the document: not empty, none of \ / : * ? < > |, and not
// "." or ".." (which name the folder itself and its parent).
bool ValidFolderName(const std::wstring& name);
