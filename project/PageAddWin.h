#pragma once
// TFormPageAdd: gives an empty page of a comic project its document, one way per tab page: a new
// blank document with the project's paper or paper set for this page, a copy of a template, or a
// ".tvp" document that already lies in the project's folder. For the first two the user names the
// new file, and the dialog checks the name against the folder. The dialog creates no file: after
// OK the project window reads the choice as OK took it (ChosenNewPage, NewFileName,
// ChosenTemplatePath, ChosenFileName) and makes or links the document.

#include <cstdint>
#include <string>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"
#include "project/PaperSizeDialog.h"

namespace reru {
class CMangaProjectView;
}

// What OK on the new page asks the project window to make.
struct TPageAddChoice {
  int width = 0;  // whole pixels
  int height = 0;
  int dpi = 600;
  int layerKind = 0;  // 0 1-bit, 1 8-bit grey, 2 32-bit colour, 4 vector
  int preset = -1;    // 0 to 3 give the page the comic guide of that paper preset
};

class TFormPageAdd : public TPaperSizeDialog {
 public:
  explicit TFormPageAdd(TComponent* Owner);
  ~TFormPageAdd() override;

  // The status texts of the name check and the file page's hint.
  static constexpr const wchar_t* kNameTaken = L"ファイル名が重複しています";
  static constexpr const wchar_t* kNameInvalid = L"無効なファイル名です";
  static constexpr const wchar_t* kFileHint =
      L"プロジェクトと同一フォルダのファイルのみ、追加できます";

  // --- Components -----------------------------------------------------------------------------
  TPageControl* PageControl;
  TTabSheet* TabSheetNew;
  TTabSheet* TabSheetTemplate;
  TTabSheet* TabSheetFile;
  TCheckBox* CheckBoxProject;
  // The paper rows come from TPaperSizeDialog.
  TLabel* LabelDpi;
  TLabel* LabelTemplate;
  TListBox* ListBoxTemplate;
  TPaintBox* PaintBoxTemplate;
  TLabel* LabelTvp;
  TListBox* ListBox;
  TPaintBox* PaintBox;
  TLabel* LabelFilename;
  TEdit* EditFilename;
  TLabel* LabelExt;
  TStatusBar* StatusBar;
  TBitBtn* BitBtnOk;
  TBitBtn* BitBtnCancel;

  // --- State ------------------------------------------------------------------------------------
  // The project file's folder, ending with "/".
  std::wstring projectFolder;
  // The model "Use Project Settings" reloads; may be null (then the box reloads nothing).
  const reru::CMangaProjectView* project = nullptr;
  // The picture both thumbnail places show, of PaintBox's size.
  reru::CImageViewWin32 preview;
  reru::CImage32 fileThumb;
  reru::CImage32 templateThumb;
  // The thumbnail of the current selection was read.
  bool hasFileThumb = false;
  bool hasTemplateThumb = false;
  // The first activation of a showing resets the choices; later ones (back from a message box
  // or another window) keep what the user set.
  bool activationPending = true;

  // --- Handlers -------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void PageControlChange(TObject* Sender);
  void CheckBoxProjectClick(TObject* Sender);
  void CheckBoxProjectMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void EditFilenameKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ListBoxClick(TObject* Sender);
  void ListBoxTemplateClick(TObject* Sender);
  void ComboBoxTypeSelect(TObject* Sender);
  void EditWidthKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditHeightKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxXSelect(TObject* Sender);
  void ComboBoxYSelect(TObject* Sender);
  void ComboBoxDpiSelect(TObject* Sender);
  void BitBtnOkClick(TObject* Sender);

  // --- Entry point ------------------------------------------------------------------------------
  // Lists the folder's documents and the templates, loads the project's paper and offers the
  // file name (without ".tvp"); then the caller shows the dialog modally.
  void Prepare(const std::wstring& folder, const reru::CMangaProjectView* model,
               const std::wstring& fileName);

  // --- Operations -------------------------------------------------------------------------------
  // Fills ListBox with the ".tvp" documents (any letter case) directly inside the folder and
  // ListBoxTemplate with those of the template folder, each in name order.
  void ListFiles(const std::wstring& folder);
  void LoadFromProject(const reru::CMangaProjectView& model);
  void UpdateState();
  void PaintPreview();
  void ResolutionChanged();
  // The document the new page's paper rows describe now.
  TPageAddChoice TakeNewPage() const;
  // The new document's file name: the typed name and ".tvp".
  std::wstring NewFileName() const;
  // The selected template's path; empty without a selection.
  std::wstring TemplatePath() const;
  // The name of the selected document of the project folder; empty without a selection.
  std::wstring SelectedFileName() const;
  // The choice as it was when OK closed the dialog, for the caller to read afterwards: the
  // first activation of a showing clears the lists and reloads the project's paper, and the
  // window system may deliver it only after OK. Empty (a default page) when OK did not close the
  // dialog since it was last prepared or shown. Whether a chosen file is still there is the
  // caller's to find out.
  const TPageAddChoice& ChosenNewPage() const { return chosenNewPage; }
  const std::wstring& ChosenTemplatePath() const { return chosenTemplate; }
  const std::wstring& ChosenFileName() const { return chosenFile; }
  // Why the new page's paper cannot become a document (empty when it can), in the interface
  // language, and the box that holds the value beyond its range.
  std::wstring PaperProblem(TControl*& box) const;

 private:
  void BuildControls();
  void SetPageSettingsEnabled(bool enabled);
  void ClearChoice();
  void KeepChoice();
  void ReadThumbnail(TListBox* list, const std::wstring& folder, reru::CImage32& thumb,
                     bool& hasThumb);

  TPageAddChoice chosenNewPage;
  std::wstring chosenTemplate;
  std::wstring chosenFile;
};

extern TFormPageAdd* FormPageAdd;
