#pragma once
// TFormNew: the modal dialog behind File > New. The size page gathers a page size with a unit
// per axis, a resolution, the first layer's kind, the background and a paper preset, with a
// proportional preview and the recently used sizes; the template page lists the documents of
// the template folder. The dialog creates nothing itself: after OK the main window reads its
// state (TakeSizeChoice, GetTemplatePath) and makes or opens the document.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/MangaStyles.h"
#include "forms/helpers/UnitSizeEdit.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {
class CConfigFile;
class CMangaEngine;
}  // namespace reru

// Where the dialog keeps its settings: the main settings store (section "NewWindow"), the
// settings folder ("style.xml") and the template folder. Both folders end with "/". The
// application sets it before the dialog is created; tests set their own.
struct TNewFormSettings {
  reru::CConfigFile* config = nullptr;
  std::wstring settingsFolder;
  std::wstring templateFolder;
};
void SetNewFormSettings(const TNewFormSettings& settings);
const TNewFormSettings& NewFormSettings();

// The RGB and CMYK profiles offered in the profile lists: display names and, in the same order,
// file paths. The application installs the colour-management window's lists; without a source
// installed the dialog lists the profiles installed in the system's and the user's colour folders.
struct TNewFormProfiles {
  std::vector<std::wstring> rgbNames;
  std::vector<std::wstring> rgbPaths;
  std::vector<std::wstring> cmykNames;
  std::vector<std::wstring> cmykPaths;
};
using TNewFormProfileSource = std::function<TNewFormProfiles()>;
// An empty function restores the default source; returns the previous one.
TNewFormProfileSource SetNewFormProfileSource(TNewFormProfileSource source);
// The default: every readable RGB or CMYK profile (".icc", ".icm") in the colour folders.
TNewFormProfiles InstalledProfiles();
// The lists of the installed source.
TNewFormProfiles OfferedProfiles();

// What OK on the size page asks the main window to create.
struct TNewDocumentChoice {
  int width = 0;   // whole pixels
  int height = 0;
  int dpi = 600;
  int layerKind = 2;     // 0 1-bit, 1 8-bit grey, 2 32-bit colour, 4 vector
  bool fill = false;     // an opaque background of `color`, else transparent
  std::uint32_t color = 0xFFFFFFFF;  // 0xAARRGGBB
  int preset = -1;       // index of the paper preset list, -1 for none
};

class TFormNew : public TForm, public reru::TFormMessages<NewMessageText> {
 public:
  static constexpr int kPresetCount = 23;

  explicit TFormNew(TComponent* Owner);
  ~TFormNew() override;

  // --- Components -----------------------------------------------------------------------------
  TPageControl* PageControl;
  TTabSheet* TabSheetSize;
  TTabSheet* TabSheetTemplate;
  TLabel* LabelWidth;
  TLabel* LabelHeight;
  TEdit* EditWidth;
  TEdit* EditHeight;
  TComboBox* ComboBoxX;
  TComboBox* ComboBoxY;
  TLabel* LabelType;
  TComboBox* ComboBoxType;
  TLabel* LabelReso;
  TComboBox* ComboBoxDpi;
  TLabel* LabelDpiUnit;
  TLabel* LabelLayer;
  TComboBox* ComboBoxLayer;
  TLabel* LabelBG;
  TComboBox* ComboBoxAlpha;
  TPaintBox* PaintBoxColor;
  TLabel* LabelPreview;
  TPaintBox* PaintBoxPreview;
  TLabel* LabelStyle;
  TListBox* ListBoxStyle;
  TButton* ButtonDelete;
  TLabel* LabelTemplateFile;
  TListBox* ListBoxTemplate;
  TLabel* LabelPreview2;
  TPaintBox* PaintBoxPreview2;
  TButton* ButtonTemplate;
  TGroupBox* GroupBoxRGB;
  TGroupBox* GroupBoxCMYK;
  TLabel* LabelProfileRGB;
  TLabel* LabelProfileCMYK;
  TComboBox* ComboBoxProfileRGB;
  TComboBox* ComboBoxProfileCMYK;
  TStatusBar* StatusBar;
  TBitBtn* BitBtnOk;
  TBitBtn* BitBtnCancel;

  // --- State ------------------------------------------------------------------------------------
  CUnitSizeEdit size;
  std::uint32_t bgColor = 0xFFFFFFFF;
  reru::CImageViewWin32 swatch;
  reru::CMangaStyles styles;
  reru::CImageViewWin32 preview;
  std::wstring rgbProfile;
  std::wstring cmykProfile;
  reru::CImage32 templateThumb;
  int templateWidth = 1;
  int templateHeight = 1;
  bool firstShow = true;
  // The profile lists as they were at the first show: paths by list index - 2.
  TNewFormProfiles profiles;
  // The template chosen when the dialog was closed with OK (ChosenTemplatePath).
  std::wstring chosenTemplate;

  // --- Handlers -------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void PageControlChange(TObject* Sender);
  void EditWidthKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditHeightKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxXSelect(TObject* Sender);
  void ComboBoxYSelect(TObject* Sender);
  void ComboBoxDpiSelect(TObject* Sender);
  void ComboBoxDpiKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxTypeSelect(TObject* Sender);
  void ComboBoxAlphaChange(TObject* Sender);
  void PaintBoxColorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
  void ListBoxStyleClick(TObject* Sender);
  void ListBoxStyleKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ButtonDeleteClick(TObject* Sender);
  void ListBoxTemplateClick(TObject* Sender);
  void ListBoxTemplateDblClick(TObject* Sender);
  void ButtonTemplateClick(TObject* Sender);
  void ComboBoxProfileRGBSelect(TObject* Sender);
  void ComboBoxProfileCMYKSelect(TObject* Sender);
  void BitBtnOkClick(TObject* Sender);

  // --- Operations -------------------------------------------------------------------------------
  // The width and height texts of a paper preset; both "10.0" for an index outside the table.
  static void GetPresetSize(int index, std::wstring& width, std::wstring& height);
  // One line of the recent styles list ("21.00 cm * 29.70 cm (350 dpi)").
  static std::wstring StyleText(const reru::TMangaStyle& style);
  // The resolution text as a whole number; false when it is none.
  bool GetDpi(int& dpi) const;
  void FillStyleList();
  void DeleteSelectedStyle();
  void FillTemplateList();
  bool HasTemplateSelection() const;
  void UpdateOkButton();
  void UpdateStatus();
  void UpdateProfileGroups();
  void FocusWidth();
  void ResolutionChanged();
  void PaintPreview();
  void CheckProfiles();
  // The template folder and the selected file name; empty without a selection or when the file
  // is gone.
  std::wstring GetTemplatePath() const;
  // The template path as it was when OK (or a double click) closed the template page; empty when
  // the dialog was not closed that way since it was last shown. Read after the dialog closes: the
  // list itself is rebuilt at every activation, which may still come after OK.
  const std::wstring& ChosenTemplatePath() const { return chosenTemplate; }
  // Puts the chosen profiles into the document; true when either was set, so that the caller's
  // window drops its caches and redraws.
  bool ApplyProfiles(reru::CMangaEngine& document) const;
  // After OK on the size page: records the typed size as the newest style and gives what to
  // create. False, recording nothing, when the resolution, width or height text is no number.
  bool TakeSizeChoice(TNewDocumentChoice& choice);
  // Writes section "NewWindow" into the settings store and the styles to "style.xml".
  void SaveSettings();

 private:
  void BuildControls();
  // Keeps the selected template as the choice of this showing.
  void ChooseSelectedTemplate();
  void SizeEditKeyUp(int axis);
  void UnitSelect(int axis);
  void PaintSizePage();
  void PaintTemplatePage();
  void SelectProfile(TComboBox* list, TLabel* label, std::wstring& path,
                     const std::vector<std::wstring>& paths);
};

extern TFormNew* FormNew;
