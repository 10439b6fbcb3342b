#pragma once
// TFormColorManagement: the active document's colour management (display through the profiles,
// CMYK soft proof, rendering intent, black point compensation, RGB and CMYK profiles). Every
// change applies at once and redraws the canvas; the caller keeps a copy of the settings and puts
// it back on Cancel. The lists offer the profiles of the system's colour folders (with their
// sub-folders) and of the settings folder's "icc_profile", found at creation.

#include <string>

#include "document/MangaEngineCMS.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormColorManagement : public TForm {
 public:
  explicit TFormColorManagement(TComponent* Owner);
  ~TFormColorManagement() override;

  TCheckBox* CheckBoxColorProfile = nullptr;
  TCheckBox* CheckBoxCMYK = nullptr;
  TGroupBox* GroupBoxRGB = nullptr;
  TLabel* LabelRGB = nullptr;
  TComboBox* ComboBoxRGB = nullptr;
  TButton* ButtonRGB = nullptr;
  TGroupBox* GroupBoxCMYK = nullptr;
  TLabel* LabelCMYK = nullptr;
  TComboBox* ComboBoxCMYK = nullptr;
  TButton* ButtonCMYK = nullptr;
  TGroupBox* GroupBoxDisplay = nullptr;
  TLabel* LabelDisplay = nullptr;
  TLabel* LabelIntent = nullptr;
  TComboBox* ComboBoxIntent = nullptr;
  TCheckBox* CheckBoxBlackPoint = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar1 = nullptr;

  // The system-wide colour-profile folder, empty when there is none.
  std::wstring systemFolder;
  reru::CColorProfiles profiles;

  // Every control from the settings; the handlers then act on these settings.
  void LoadFromCMS(reru::CMangaEngineCMS& cms);
  // Rebuilds the transforms, clears and redraws the canvas and redraws the colour window.
  void Apply(reru::CMangaEngineCMS& cms);
  // Adds the profiles of one folder (ending with "/"), sorted by path, with or without its
  // sub-folders (within the bounds of reru::CMangaEngineCMS::ScanProfileFolder).
  void ScanFolder(const std::wstring& folder, bool withSubFolders = false);
  // The settings the handlers act on: those last loaded.
  reru::CMangaEngineCMS* Settings() const { return cms_; }

  void FormShow(TObject* Sender);
  void ComboBoxIntentSelect(TObject* Sender);
  void ComboBoxRGBSelect(TObject* Sender);
  void ComboBoxCMYKSelect(TObject* Sender);
  void ButtonRGBClick(TObject* Sender);
  void ButtonCMYKClick(TObject* Sender);
  void CheckBoxBlackPointClick(TObject* Sender);
  void CheckBoxColorProfileClick(TObject* Sender);
  void CheckBoxCMYKClick(TObject* Sender);

 private:
  // A profile file chosen with the load button of a kind (0 RGB, 1 CMYK).
  void LoadProfileFromFile(int kind);
  reru::CMangaEngineCMS* cms_ = nullptr;
  // Set while LoadFromCMS fills the controls, so their click handlers change nothing.
  bool loading_ = false;
};

extern TFormColorManagement* FormColorManagement;
