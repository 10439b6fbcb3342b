#pragma once
// TFormToolbar: the floating toolbar, a grid of 26 tool buttons (two columns of 24 x 24 icons)
// above an empty status bar. Its SelectTool is the one place where the current tool changes on
// the user's behalf: a click on a button, the main window's tool commands, the end of start-up
// and the pen's eraser end all come through it. It refuses while the active document is in the
// middle of something, writes the current-tool record and the selection-pen mode, and then
// brings the other tool windows up to date.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/MangaTool.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"

class TFormToolbar : public TForm, public reru::TFormMessages<ToolbarMessageText> {
 public:
  static constexpr int kIconSize = 24;
  static constexpr int kToolCount = reru::CMangaTool::kToolButtonCount;
  static constexpr int kStatusBarHeight = 19;
  // The current-tool icon the tool options window shows in its header.
  static constexpr int kToolIconWidth = 24;
  static constexpr int kToolIconHeight = 22;
  static constexpr std::uint32_t kFrameColour = 0xFF316AC5u;

  explicit TFormToolbar(TComponent* Owner);
  ~TFormToolbar() override;

  // --- Components -------------------------------------------------------------------------------
  TStatusBar* StatusBar = nullptr;
  // The surface the buttons are drawn on: the client area above the status bar.
  TPaintBox* PaintBoxButtons = nullptr;

  // --- Members ----------------------------------------------------------------------------------
  bool firstActivation = true;
  int hoverIndex = -1;
  bool visibleSetting = false;
  int iconCount = 0;
  int columns = 2;
  // The tool to come back to after a temporary switch (the pen's eraser end).
  reru::CMangaTool rememberedTool;
  std::unique_ptr<reru::CImageViewWin32> backBuffer;
  reru::CImageViewWin32 toolIcon{kToolIconWidth, kToolIconHeight};
  std::array<reru::CImageViewWin32, kToolCount> icons;
  bool pointerInside = false;

  // --- Operations -------------------------------------------------------------------------------
  // Makes tool `index` (0 .. 25) current unless the active document is busy; a temporary choice
  // leaves the remembered tool as it was.
  void SelectTool(int index, bool temporary);
  // The toolbar index of the current-tool record; 0 for a record no button stands for.
  int CurrentToolIndex() const;
  void ReselectCurrent();
  void ReselectCurrentTemporary();
  // The pen's eraser end came down: the eraser (unless the selection pen is the tool) for as long
  // as it stays, the remembered tool untouched.
  void SwitchToEraserEnd();
  // The pen's tip is back: the remembered tool again.
  void RestoreFromEraserEnd();
  void PaintButtons();
  void DrawSelectionFrame(int x, int y);
  void MakeToolIcon(int index);
  void UpdateToolLabel();
  // The button under a client point; -1 for none.
  int HitTest(int x, int y) const;
  void AddIcon(int index);
  void UpdateLayout();
  void TrackMouseInside();
  void PlaceDefault();
  void SaveSettings();

  // --- Handlers ---------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormPaint(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseEnter(TObject* Sender);
  void FormMouseLeave(TObject* Sender);
  void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);

 private:
  bool painting_ = false;
};

extern TFormToolbar* FormToolbar;

// The toolbar index that stands for a current-tool record, by kind and sub-kind (the object and
// the move tool whatever their sub-kind); -1 for a record no button stands for (zoom in and out
// among them).
int ToolbarIndexOf(const reru::CMangaTool& tool);
// The TFormResource image of each button, in the toolbar's order.
const wchar_t* ToolIconName(int index);
