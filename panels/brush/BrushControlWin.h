#pragma once
// TFormBrushControl: the small window that shows and edits the brush the current tool draws with
// (the palette's brush, the eraser's or the stamp's): size preview, size, minimum-width and
// opacity bars, and the brush's option slots. A click on the preview of a changed size brings the
// stored size back; holding the button there opens the size pop-up.

#include <cstdint>
#include <optional>

#include "panels/brush/DocumentInput.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "panels/brush/BrushControlView.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"

class TFormBrushControl : public TForm,
    public reru::TFormMessages<BrushControlMessageText>,
    public TDocumentInputForwarding {
 public:
  static constexpr int kWindowWidth = 212;
  static constexpr int kStatusBarHeight = 19;
  // How long after a size reset its message stays in the status bar.
  static constexpr std::uint32_t kResetMessageMs = 500;

  explicit TFormBrushControl(TComponent* Owner);
  ~TFormBrushControl() override;

  // --- Components -------------------------------------------------------------------------------
  TStatusBar* StatusBar = nullptr;
  TPaintBox* PaintBoxView = nullptr;
  TImage* ImageBrushSize = nullptr;
  TImage* ImageBrushRate = nullptr;
  TImage* ImageBrushTrans = nullptr;
  TImage* ImageBrushUnchecked = nullptr;
  TImage* ImageBrushChecked = nullptr;

  // --- Members ----------------------------------------------------------------------------------
  reru::CImageViewWin32 sizeIcon{15, 15};
  reru::CImageViewWin32 rateIcon{15, 15};
  reru::CImageViewWin32 opacityIcon{15, 15};
  reru::CImageViewWin32 uncheckedImage{22, 15};
  reru::CImageViewWin32 checkedImage{22, 15};
  reru::CMangaBrushControlView view;
  int statusKind = 0;
  std::uint32_t resetTime = 0;
  bool visibleSetting = false;
  bool inside = false;
  bool firstActivation = true;

  // --- Operations -------------------------------------------------------------------------------
  // Shows the brush of the current tool: the palette's, the eraser's or the stamp's.
  void SyncFromTool();
  void Redraw();
  void ShowStatus(int kind);
  void RefreshStatus();
  void FitHeight();
  // The main window's refresh of the size bar (bit 0x4): the stroke brush's size again.
  void RefreshSize();
  void PlaceDefault();
  // The window's height on the desk, title bar and borders included, without option rows: as a
  // first start makes it, and as its first place stands above the brush palette.
  int FrameHeightWithoutRows() const;
  void SaveSettings();
  void UpdateHover();
  void UpdateHoverAt(TPoint client);
  // The status text of a kind (0 size, 1 minimum width, 2 opacity); empty for other kinds.
  std::wstring StatusText(int kind) const;

  // --- Handlers ---------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  // The client height with the preview, the status bar and that many option rows.
  int ClientHeightFor(int optionRows) const;
  // The view over the client area above the status bar.
  void LayoutView(int clientHeight);
  void SetStatusText(const std::wstring& text);
  // The brush palette right below the window gives way to it, now that its frame is no longer
  // `before`: the window is seen whole.
  void MakeRoomBelow(const TRect& before);
  bool painting_ = false;
  // The window stands at its place (read from the settings or its default one): from now on a
  // change of its height moves the palette below it.
  bool placed_ = false;
  // Where the palette's lower edge was before a brush with many option rows let it down, and
  // where it was let down to: it comes back up once the rows go.
  int paletteBottom_ = 0;
  std::optional<int> paletteLoweredTo_;
};

extern TFormBrushControl* FormBrushControl;
