#pragma once
// TFormPalette: six pages of named colour swatches. A left click makes a swatch the foreground
// colour, a right click the background colour; swatches are added from the foreground colour,
// renamed and recoloured in the entry dialog, deleted, and reordered by dragging unless the
// palette is locked. The pages are read from the "palette" folder at start-up and written there
// when the program closes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "panels/brush/DocumentInput.h"
#include "brush/PaletteFiles.h"
#include "forms/helpers/HookMessage.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "panels/brush/PaletteView.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormPalette : public TForm,
    public reru::TFormMessages<PaletteMessageText>,
    public TDocumentInputForwarding {
 public:
  static constexpr int kPageCount = 6;
  static constexpr int kPanelHeight = 25;
  static constexpr int kDefaultWidth = 212;
  static constexpr int kDefaultHeight = 100;
  // The file names of the pages, whatever their labels say.
  static constexpr const wchar_t* kPageNames[kPageCount] = {L"--", L"A", L"B", L"C", L"D", L"E"};

  explicit TFormPalette(TComponent* Owner);
  ~TFormPalette() override;

  // --- Components -------------------------------------------------------------------------------
  TPanel* Panel = nullptr;
  TSpeedButton* SpeedButtonAdd = nullptr;
  TSpeedButton* SpeedButtonDelete = nullptr;
  TPaintBox* PaintBox = nullptr;
  TLabel* LabelName = nullptr;
  TComboBox* ComboBox = nullptr;
  TScrollBar* ScrollBar = nullptr;
  // The grid below the panel; its mouse events reach the form's handlers in client coordinates.
  TPaintBox* PaintBoxGrid = nullptr;

  // --- Members ----------------------------------------------------------------------------------
  std::array<std::vector<reru::CMangaPalette>, kPageCount> pages;
  // Pages whose file exists but could not be read: an empty page keeps such a file at exit.
  std::array<bool, kPageCount> unreadable{};
  reru::CMangaPaletteView view;
  reru::CImageViewWin32 chipImage{18, 18};
  CHookMessage hook;
  bool firstActivation = true;
  bool visibleSetting = false;
  int lastButton = 1;
  bool mouseInside = false;

  // --- Operations -------------------------------------------------------------------------------
  void Redraw();
  void UpdateTexts();
  void PickEntry(int index);
  void HandleAction(const reru::TPaletteAction& action);
  // The page labels of "label.xml"; an empty label shows the page's name.
  void RebuildPageCombo(const std::array<std::wstring, kPageCount>& labels);
  // What the colour window asks when the foreground colour changed: marks cleared when asked, the
  // swatch of that colour selected, the window shown again.
  void SyncWithForeground(bool clearMarks);
  void ToggleLock();
  void PlaceDefault();
  void SaveSettings();
  std::wstring PagePath(int page) const;
  std::vector<reru::CMangaPalette>& CurrentPage();
  void CheckMouseLeave();
  void CheckMouseLeaveAt(TPoint client);

  // --- Handlers ---------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormDblClick(TObject* Sender);
  void ComboBoxSelect(TObject* Sender);
  void ScrollBarScroll(TObject* Sender);
  void SpeedButtonAddClick(TObject* Sender);
  void SpeedButtonDeleteClick(TObject* Sender);

 private:
  bool painting_ = false;
};

extern TFormPalette* FormPalette;
