#pragma once
// TFormNewProject: the settings of a comic project: page count, number of the first page,
// binding side, page numbers on or off, and the paper new pages are made with (size with a unit
// per axis, resolution, paper preset, kind of the first layer). It serves File > New Project and,
// with the page count fixed, the project window's settings command. The dialog keeps no settings
// of its own: it reads from and writes into the project model its caller hands it.

#include <cstdint>
#include <string>

#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/StdCtrls.h"
#include "project/PaperSizeDialog.h"

namespace reru {
class CMangaProjectView;
}

class TFormNewProject : public TPaperSizeDialog, public reru::TFormMessages<NewProjectMessageText> {
 public:
  explicit TFormNewProject(TComponent* Owner);
  ~TFormNewProject() override;

  // --- Components -----------------------------------------------------------------------------
  TGroupBox* GroupBoxProject;
  TLabel* LabelPageNum;
  TComboBox* ComboBoxPageNum;
  TLabel* LabelPageBegin;
  TComboBox* ComboBoxPageBegin;
  TComboBox* ComboBoxFeed;
  TCheckBox* CheckBoxNombre;
  // The paper rows come from TPaperSizeDialog.
  TLabel* LabelDpiUnit;
  TStatusBar* StatusBar;
  TBitBtn* BitBtnOk;
  TBitBtn* BitBtnCancel;

  // --- Handlers -------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void ComboBoxTypeSelect(TObject* Sender);
  void EditWidthKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditHeightKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxXSelect(TObject* Sender);
  void ComboBoxYSelect(TObject* Sender);
  void ComboBoxDpiSelect(TObject* Sender);
  void ComboBoxDpiKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void BitBtnOkClick(TObject* Sender);

  // --- Entry points -----------------------------------------------------------------------------
  // File > New Project: the caption, an editable page count and the first paper preset in
  // centimetres; everything else stays as the last use left it.
  void PrepareNewProject(const std::wstring& caption);
  // The project settings command: the caption, the page count shown but fixed, and the
  // project's settings. After OK the caller stores them with StoreToProject(false, project).
  void PrepareProperties(const std::wstring& caption, const reru::CMangaProjectView& project);

  // --- Operations -------------------------------------------------------------------------------
  // The width and height texts (cm) of a paper preset: 0 "25.8" "36.4", 1 "21.0" "29.8", any
  // other index "10.0" "10.0".
  static void GetPaperSize(int index, std::wstring& width, std::wstring& height);
  // Both axes in cm with the first preset's size.
  void ResetPaper();
  void LoadFromProject(const reru::CMangaProjectView& project);
  // Writes the dialog into the project; with pageCount the project gets that many empty pages.
  // Texts that are no numbers leave their fields as they were.
  void StoreToProject(bool pageCount, reru::CMangaProjectView& project) const;
  int GetBinding() const { return ComboBoxFeed->ItemIndex(); }
  bool GetNombre() const { return CheckBoxNombre->Checked(); }
  void UpdateStatus();
  void ResolutionChanged();
  // Why the dialog's values cannot make a project (empty when they can), in the interface
  // language, and the box that holds the first value beyond its range. Texts that are no
  // numbers are not a reason: StoreToProject skips them.
  std::wstring SettingsProblem(TControl*& box) const;

 private:
  void BuildControls();
  // The paper preset's centimetres shown, the status following.
  void ShowPreset(int index);
};

extern TFormNewProject* FormNewProject;
