#pragma once
// TFormObjectText: the modal dialog in which the user types and styles text. It edits one text
// object of a vector layer, one text layer, or the style (not the text) of several selected text
// objects at once, previews every change on the canvas while it is open, and hands its values
// back to its opener, which keeps the copy for Cancel and records the undo step after OK.
//
// Every number box is read before anything is written: a box whose text is not a number keeps
// OK from closing (the box takes the focus), keeps the previews from running, and makes the
// stores write nothing.

#include <array>
#include <cstdint>
#include <string>

#include "document/MangaVector.h"
#include "image/ImageViewWin32.h"
#include "objects/RecentFonts.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Memo.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaLayer;
class CTextBalloon;
}  // namespace reru

class TFormObjectText : public TForm {
 public:
  static constexpr int kTimerMs = 100;
  // Typed changes preview this long after the last change or key stroke.
  static constexpr std::uint32_t kPreviewDelayMs = 500;
  static constexpr double kMaxPixelSize = 512.0;
  // The resolution the size warning assumes without a document.
  static constexpr int kNoDocumentDpi = 300;
  static constexpr int kUnitPoint = 0;
  static constexpr int kUnitPixel = 1;

  explicit TFormObjectText(TComponent* Owner);
  ~TFormObjectText() override;

  // --- Components -----------------------------------------------------------------------------------
  TPanel* PanelTop = nullptr;
  TLabel* LabelFont = nullptr;
  TComboBox* ComboBoxFont = nullptr;
  TUpDown* UpDownFont = nullptr;
  TSpeedButton* SpeedButton = nullptr;
  TPopupMenu* PopupMenuRecent = nullptr;
  std::array<TMenuItem*, kRecentFontCount> recentItems{};
  TLabel* LabelSize = nullptr;
  TComboBox* ComboBoxSize = nullptr;
  TUpDown* UpDownSize = nullptr;
  TLabel* LabelUnit = nullptr;
  TComboBox* ComboBoxUnit = nullptr;
  TCheckBox* CheckBoxBold = nullptr;
  TCheckBox* CheckBoxItalic = nullptr;
  TCheckBox* CheckBoxUnder = nullptr;
  TCheckBox* CheckBoxStrike = nullptr;
  TCheckBox* CheckBoxColumn = nullptr;
  TCheckBox* CheckBoxAA = nullptr;
  TCheckBox* CheckBoxEdge = nullptr;
  TCheckBox* CheckBoxPreview = nullptr;
  TLabel* LabelColor = nullptr;
  TPaintBox* PaintBoxColor = nullptr;
  TLabel* LabelCharMargin = nullptr;
  TComboBox* ComboBoxCharMargin = nullptr;
  TUpDown* UpDownCM = nullptr;
  TLabel* LabelLineMargin = nullptr;
  TComboBox* ComboBoxLineMargin = nullptr;
  TUpDown* UpDownLM = nullptr;
  TLabel* LabelAlign = nullptr;
  TComboBox* ComboBoxAlign = nullptr;
  TLabel* LabelRot = nullptr;
  TEdit* EditRot = nullptr;
  TUpDown* UpDownRot = nullptr;
  TLabel* LabelDeg = nullptr;
  TPanel* PanelEdge = nullptr;
  TLabel* LabelEdgeColor = nullptr;
  TPaintBox* PaintBoxEdge = nullptr;
  TLabel* LabelEdgeWidth = nullptr;
  TEdit* EditEdge = nullptr;
  TUpDown* UpDownEdge = nullptr;
  TLabel* LabelEdgePixel = nullptr;
  TMemo* Memo = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;
  TTimer* Timer = nullptr;

  // --- State ------------------------------------------------------------------------------------------
  bool loading = false;
  bool fontsPending = true;
  bool changePending = false;
  std::uint32_t changeTime = 0;
  std::uint32_t textColor = 0xFF000000u;
  std::uint32_t edgeColor = 0xFFFFFFFFu;
  int lastFontIndex = 0;
  // The opener's copy of the edited object, for Cancel.
  reru::CMangaVector backup;
  reru::CImageViewWin32 textSwatch;
  reru::CImageViewWin32 edgeSwatch;
  // The layer a text-layer edit previews on; -1: the current layer of the active document.
  int previewLayer = -1;
  // The object of the current layer that an opener edits; null: the layer's active object.
  reru::CMangaVector* previewObject = nullptr;

  // --- Operations -------------------------------------------------------------------------------------
  // Fills the face combo from the application's font list once.
  void FillFontList();
  void LoadFromObject(const reru::CMangaVector& object);
  void LoadFromLayer(const reru::CMangaLayer& layer);
  // False, with nothing written, when a number box does not hold a number or, with lines, when
  // the memo has no lines.
  bool StoreToObject(reru::CMangaVector& object, bool withLines);
  bool StoreToLayer(reru::CMangaLayer& layer, bool withLines);
  // The opener's copy of the object; RestoreBackup puts it back.
  void TakeBackup(const reru::CMangaVector& object);
  void RestoreBackup(reru::CMangaVector& object) const;
  void Preview();
  void CheckSize();
  void UpdateColumnFromFont();
  void FontChanged();
  void MarkChanged();
  void SelectRecentFont(int slot);
  bool HasRecentFonts() const;
  void ReadSettings();
  void SaveSettings();
  std::wstring AlignItemText(int index) const;
  void DrawSwatches();
  // The first number box whose text is not a number (size, character spacing, line spacing,
  // rotation, outline width); null when all are.
  TControl* BadNumberField() const;
  // OK is enabled: some memo line is not empty, or the memo is hidden.
  bool CanAccept() const;
  // The modal run of an opener: the timer on, the dialog shown, the timer off.
  TModalResult Run();
  // The caption an opener gives the dialog; it stays over the translated one. Empty: the
  // dialog's own caption in the interface language.
  void SetOpenerCaption(const std::wstring& caption);
  static std::wstring OwnCaption();
  // The text layer at the index, edited in the dialog with its live preview: OK records "Edit
  // Text" (the whole layer) and writes the dialog's values and lines; Cancel puts the layer back
  // as it was. Nothing for a layer that is not a text layer.
  void EditLayer(int layerIndex);

  // --- Handlers -------------------------------------------------------------------------------------
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormResize(TObject* Sender);
  void TimerTimer(TObject* Sender);
  void BitBtnOkClick(TObject* Sender);
  void ComboBoxFontChange(TObject* Sender);
  // Lower arrow (down) the next face, upper arrow the previous one.
  void UpDownFontClick(bool up);
  void SpeedButtonClick(TObject* Sender);
  void ComboBoxSizeSelect(TObject* Sender);
  void UpDownSizeClick(bool up);
  void UpDownCMClick(bool up);
  void UpDownLMClick(bool up);
  void ComboBoxUnitChange(TObject* Sender);
  // The check boxes, colours and alignment preview at once.
  void ImmediateChange(TObject* Sender);
  void CheckBoxPreviewClick(TObject* Sender);
  void PaintBoxColorClick(TObject* Sender);
  void PaintBoxEdgeClick(TObject* Sender);
  void KeyStroke(TObject* Sender);

 private:
  void BuildControls();
  void Layout();
  // One arrow step of a spacing combo: +-0.5, written back with at most two decimals.
  void StepSpacing(TComboBox* combo, bool up);
  bool translated_ = false;
  std::wstring openerCaption_;
};

extern TFormObjectText* FormObjectText;
