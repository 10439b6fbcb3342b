#pragma once
// TFormNavi: the navigator, a small sizeable tool window with the whole active document reduced
// and the outline of the part its document window shows (drawn by reru::CMangaNaviView). A left
// drag scrolls the document window, a right or middle drag (or a left one with Ctrl and Space
// held) zooms it; the tool bar, shown only while a document is open, zooms, turns, mirrors and
// resets the view through the View menu's commands. The status bar names the steps Undo and Redo
// would take and, during a drag, the time an update takes.

#include <array>
#include <cstdint>

#include "image/ImageViewWin32.h"
#include "panels/tools/MangaNaviView.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ImgList.h"

class TFormNavi : public TForm, public reru::INaviWindow {
 public:
  static constexpr int kClientWidth = 219;
  static constexpr int kClientHeight = 205;
  static constexpr int kToolBarHeight = 22;
  static constexpr int kButtonHeight = 24;
  static constexpr int kStatusBarHeight = 19;
  static constexpr int kSeparatorWidth = 6;
  static constexpr int kPictureSize = 16;
  // The cursor slot of the zoom-in cursor ("ZOOMIN").
  static constexpr TCursor kZoomInCursor = 15;

  explicit TFormNavi(TComponent* Owner);
  ~TFormNavi() override;

  TToolBar* ToolBar = nullptr;
  TToolButton* ToolButtonZoomIn = nullptr;
  TToolButton* ToolButtonZoomOut = nullptr;
  TToolButton* ToolButtonZoomDefault = nullptr;
  TToolButton* ToolButton1 = nullptr;  // the separator
  TToolButton* ToolButtonLeft = nullptr;
  TToolButton* ToolButtonRight = nullptr;
  TToolButton* ToolButtonFlip = nullptr;
  TToolButton* ToolButtonDefault = nullptr;
  TStatusBar* StatusBar = nullptr;
  TImageList* ImageList = nullptr;
  // The client area the navigator draws on, between the tool bar and the status bar.
  TPaintBox* PaintBox = nullptr;

  reru::CMangaNaviView view;
  // 1 left, 2 right, 4 middle; 1 while no button is down.
  int dragButton = 1;
  bool firstActivation = true;
  bool visibleSetting = false;
  // The last eight update times of a drag, in milliseconds.
  std::array<int, 8> frameTimes{};
  int frameIndex = 0;
  // What the paint box shows.
  reru::CImageViewWin32 picture;

  // The view's picture, when the window is shown.
  void Redraw();
  // Fits the picture to the window again (rendering only what changed unless forced), redraws,
  // and sets the status bar.
  void Relayout(bool force);
  // Renders the picture again after edits, unless the document is busy, a floating selection or
  // free transform is being edited, or nothing changed.
  void RefreshPreview();
  // The tool bar only while a document is open.
  void ShowToolbar();
  // Buttons and the undo and redo step names.
  void UpdateStatus();
  // The zoom cursor while Ctrl and Space are held or the right button drags, else the hand.
  void UpdateCursor();
  void AddDragTiming(int ms);
  void ClearDragStatus();
  // The view timing counters into the debug log (while it is shown), then reset.
  void ShowBenchTimings();
  // Width 230, height 200, at the main window's top right; shown.
  void PlaceDefault();
  // "Left", "Top", "Width", "Height", "Visible" to "NaviWindow".
  void SaveSettings();

  void ShowNavigator(const reru::CImageViewWin32& image, int x, int y) override;

  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDblClick(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ToolButtonZoomInMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonZoomOutMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonZoomDefaultMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonLeftMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonRightMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonFlipMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonDefaultMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  // The picture area's height: the client less the status bar.
  int PictureAreaHeight() const;
  bool creating_ = true;
  bool painting_ = false;
};

extern TFormNavi* FormNavi;
