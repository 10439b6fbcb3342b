#pragma once
// TFormColor: the colour window. A hue-and-shade picker, the foreground and background chips, the
// chip that switches brushes to the transparent colour, the foreground's R, G and B values, its
// hexadecimal code with a copy-and-paste menu, and the ink density of grey colours. It edits the
// colours and the transparent switch of the shared tool state, which every document uses.

#include <cstdint>
#include <string>

#include "panels/brush/DocumentInput.h"
#include "imaging/ColorPalette.h"
#include "image/ImageViewWin32.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

class TFormColor : public TForm, public TDocumentInputForwarding {
 public:
  static constexpr int kDefaultWidth = 212;
  static constexpr int kDefaultHeight = 196;
  static constexpr int kChipArea = 35;
  static constexpr int kChipSide = 25;

  explicit TFormColor(TComponent* Owner);
  ~TFormColor() override;

  // --- Components -------------------------------------------------------------------------------
  // The three areas the window paints: the colour chips, the transparent chip and the picker.
  TPaintBox* PaintBoxC = nullptr;
  TPaintBox* PaintBoxT = nullptr;
  TPaintBox* PaintBox = nullptr;
  TLabel* LabelR = nullptr;
  TLabel* LabelG = nullptr;
  TLabel* LabelB = nullptr;
  TLabel* LabelRGB = nullptr;
  TLabel* LabelDensity = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TMenuItem* CopyItem = nullptr;
  TMenuItem* CopySharpItem = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* SetItem = nullptr;

  // --- Members ----------------------------------------------------------------------------------
  reru::CColorPalette picker;
  int pickerType = 0;
  bool visibleSetting = false;
  bool firstActivation = true;
  // The colour last read from the clipboard's text (0xRRGGBB), for the Set item.
  std::uint32_t clipboardColor = 0;
  // What the window shows in its three areas.
  reru::CImageViewWin32 pickerImage{1, 1};
  reru::CImageViewWin32 chipImage{kChipArea, kChipArea};
  reru::CImageViewWin32 transparentImage{kChipArea, kChipSide};

  // --- Operations -------------------------------------------------------------------------------
  void Redraw();
  // Puts the picker's marker on the foreground colour and shows it everywhere; with clearMarks the
  // palette's hover and selection marks go first.
  void SyncFromControl(bool clearMarks);
  void SyncPalette(bool clearMarks);
  void ApplyPickerType();
  void ResetColors();
  void SwapColors();
  void ApplyPickerColor();
  void UpdateLabels();
  void PlaceDefault();
  void SaveSettings();
  reru::CColorPalette& Picker() { return picker; }
  // Reads the clipboard's text and captions the menu's items from it and from the foreground.
  void PrepareMenu();

  // Six upper-case hexadecimal digits, red, green, blue.
  static std::wstring ColorToHexText(std::uint32_t colour);
  // The colour of a text of six hexadecimal digits, or seven whose first character is dropped;
  // false for any other text.
  static bool ParseHexColour(const std::wstring& text, std::uint32_t& colour, std::wstring& digits);

  // --- Handlers ---------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void LabelRGBMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CopyItemClick(TObject* Sender);
  void CopySharpItemClick(TObject* Sender);
  void SetItemClick(TObject* Sender);

 private:
  bool painting_ = false;
};

extern TFormColor* FormColor;
