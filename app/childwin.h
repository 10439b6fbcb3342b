#pragma once
// TMDIChild: the window of one open document inside the main frame. It shows the canvas view
// with two scroll bars and a five-panel status bar, keeps its caption and status texts current,
// opens the snap, shape and panel-division menus, carries the two bottom panels of the free and
// mesh transforms, asks to save before it closes, and passes pointer, pen, wheel and key input
// on to its document controller. The view draws into the picture of a paint box at the top
// left; the paint box only copies it to the screen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ChildController.h"
#include "app/ViewAdapters.h"
#include "document/LumbraMouseThread.h"
#include "fileformats/native/AutoSave.h"
#include "forms/helpers/HookMessage.h"
#include "foundation/WriteError.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageTile.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Menus.h"
#include "forms/PointerEvents.h"
#include "forms/StdCtrls.h"

namespace reru {
class CImage1;
class CImage8;
class CImage32;
class CMangaEngine;
class CMangaEvent;
class CMangaView;
}  // namespace reru

// The cursor table slot shown for a cursor code of the input dispatcher: a slot of the
// program's cursors, a negative system cursor, or crDefault for codes not in the table.
TCursor CursorSlotOf(int code);

class TMDIChild : public TForm, public reru::TFormMessages<ChildMessageText> {
 public:
  // A long command holds the documents: presses on the page, files given and closes asked for
  // meanwhile are refused.
  static bool CommandRunning();
  // True, with the user told (plat::RefusedWhile), when a command runs and a request of the user's
  // has to be refused for it.
  static bool RefusedWhileCommandRuns();
  // The page a long command works on keeps its view until the command is over (it shows the
  // picture from before the command, and cannot draw another): a zoom, turn or scroll of it asked
  // for meanwhile is refused, true, with the user told. Other pages zoom and scroll as usual.
  bool RefusedWhileHeld();
  explicit TMDIChild(TComponent* Owner);
  ~TMDIChild() override;
  // While a long command runs the window stays: the command may be using its document, and a close
  // carried out after it would surprise the user.
  bool CloseQuery() override;

  // --- Controls ---------------------------------------------------------------------------------
  TPaintBox* PaintBox;
  TStatusBar* StatusBar;
  TScrollBar* ScrollBarX;
  TScrollBar* ScrollBarY;
  TPanel* PanelTransform;
  TLabel* LabelTransform;
  TSpeedButton* SpeedButtonFlip;
  TSpeedButton* SpeedButtonLeft;
  TSpeedButton* SpeedButtonRight;
  TCheckBox* CheckBoxPersp;
  TComboBox* ComboBoxFilter;
  TComboBox* ComboBoxAnchor;
  TBitBtn* BitBtnOk;
  TBitBtn* BitBtnCancel;
  TPanel* PanelMesh;
  TLabel* LabelMeshX;
  TLabel* LabelMeshY;
  TComboBox* ComboBoxMeshX;
  TComboBox* ComboBoxMeshY;
  TCheckBox* CheckBoxLock;
  TComboBox* ComboBoxFilter2;
  TBitBtn* BitBtnOk2;
  TBitBtn* BitBtnCancel2;
  TPopupMenu* PopupMenuBrush;
  TMenuItem* ItemSnapNone;
  TMenuItem* ItemSnapPara;
  TMenuItem* ItemSnapXY;
  TMenuItem* ItemSnapFour;
  TMenuItem* ItemSnapRad;
  TMenuItem* ItemSnapCircle;
  TMenuItem* ItemSnapCurve;
  TMenuItem* ItemSnap3D;
  TMenuItem* ItemSnapCenter;
  TMenuItem* ItemSnapWay;
  TMenuItem* ItemCurveSnapCenter;
  TMenuItem* ItemCurveSnapCenterEnd;
  TMenuItem* ItemCurveSnapFixed;
  TMenuItem* RowDivItem2;
  TMenuItem* ColumnDivItem2;
  TMenuItem* KomaDivItem2;
  TPopupMenu* PopupMenuShape;
  TMenuItem* ItemShapeNone;
  TMenuItem* ItemShapeGrid;
  TMenuItem* ItemShapeRuler;
  TMenuItem* ItemShapeRuler2;
  TMenuItem* RowDivItem;
  TMenuItem* ColumnDivItem;
  TMenuItem* KomaDivItem;
  TPopupMenu* PopupMenuDiv;
  TMenuItem* RowDivItem3;
  TMenuItem* ColumnDivItem3;
  TMenuItem* KomaDivItem3;

  // --- Document ---------------------------------------------------------------------------------
  IChildController& Controller() { return *FController; }
  reru::CMangaView& View();
  reru::CMangaEvent& Event();
  reru::CMangaEngine* Document() const;
  reru::IRedrawTarget& Target() { return FTarget; }
  reru::CImageViewWin32& Picture() { return FPicture; }
  // Takes the document (owned from then on), binds it to the controller and reloads the
  // display profile.
  void SetEngine(reru::CMangaEngine* engine);
  // A new document of that size with one 32-bit layer and a transparent background. False
  // (and nothing changed) when it cannot be made.
  bool NewDocument(int width, int height);

  // --- Window state -----------------------------------------------------------------------------
  bool IsReady() const { return FReadyFlag; }
  void SetReady(bool ready) { FReadyFlag = ready; }
  bool IsClosing() const { return FClosing; }
  bool AskOnClose() const { return FAskOnClose; }
  void SetAskOnClose(bool ask) { FAskOnClose = ask; }
  // Work the user has not saved: closing would ask about it.
  bool HasUnsavedWork() const;
  // The auto-save copy written at a termination signal stays when the window closes.
  void KeepRecoveryCopy() { FKeepRecoveryCopy = true; }
  std::uint32_t ActivationTime() const { return FActivationTime; }
  void SetActivationTime(std::uint32_t ms) { FActivationTime = ms; }
  // Decimal seconds since 1970 at creation; names the window's auto-save folder. A recovered
  // window takes over the id of the set it came from.
  const std::string& AutoSaveId() const { return FAutoSaveId; }
  void SetAutoSaveId(const std::string& id) { FAutoSaveId = id; }
  reru::CMangaAutoSave& GetAutoSave() { return FAutoSave; }

  // --- Operations -------------------------------------------------------------------------------
  void UpdateCaption();
  // Unless the document is busy: re-render and present the view, then the caption.
  void Redraw();
  void ClearAndRedraw();
  // Presents the view without re-rendering, then the caption.
  void Present();
  // Fits the view to the client area and redraws; with the flag the navigator follows.
  void LayoutView(bool refreshNavigator);
  void FitToWindow();
  // The part of the view the page is shown in: the view less the rulers while they are shown.
  void PageRoom(double& width, double& height);
  // Centres the page in that part.
  void CenterPage();
  // The part of that part which the shown tool windows leave free, chosen to show a page of the
  // given size largest, in view pixels; empty when no tool window covers the view, or when what
  // they leave is too small to show a page in.
  TRect PageRoomBesideToolWindows(int pageWidth, int pageHeight);
  // Centres the page in a part of the view (view pixels).
  void CenterPageIn(const TRect& room);
  void ZoomTo(double zoom);
  void UpdateScrollBars();
  void PopupCanvasMenu(TMouseButton button, int x, int y);
  void SetSnapDirection(int x, int y);
  void ClearSnapDirection();
  void DivideFrameHere(int direction);
  void DivideFrameDialog();
  void ApplyTransform();
  void CancelTransform();
  // Ends this window's floating transform before anything else acts on the document: unchanged
  // it is dropped, changed the user is asked whether to apply it. False when the user cancelled
  // or the layer refused the result (the transform keeps running).
  bool ResolvePendingTransform();
  // The move tool's pending move fixed as an edit (Enter, a command of the frame, closing), or
  // dropped (Esc); the windows refresh as the mask says, which is returned.
  std::uint32_t CommitPendingMove();
  std::uint32_t CancelPendingMove();
  void RotateTransformStep(bool clockwise);
  // Shows the free-transform (mesh false) or mesh panel for a transform the frame started.
  void ShowTransformPanel(bool mesh);
  bool IsProjectPage();
  bool CanUndo();
  bool CanRedo();
  // One step back or forward through the document's undo history; false when there was none.
  bool UndoStep(bool redo);
  // The display's profile, as the desktop names it, into the document's colour management as its
  // monitor profile; sRGB where the document is left without one.
  void LoadDisplayProfile();
  // Pen gestures of the desktop need no switching off here.
  void DisablePenFeedback() {}
  static void ResetChildGeometry();
  // Notes whether this window is maximised, so that the next new document window opens so; a
  // minimised window leaves the note as it was.
  void KeepWindowState();
  static bool EncodeJpeg90(const reru::CImage32& image, std::vector<std::uint8_t>& out);

  // --- Dropped files (ImageImport.cpp) ------------------------------------------------------------
  // Each dropped file goes to the layer panel's import, one after another, once a pending edit
  // is finished; refused while a long command runs.
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& Files, TPoint At);
  // The picture as a new layer of the document (an image object on a vector layer), added as
  // Edit > Paste adds a picture, under "Add 1bpp Image", "Add 8bpp Image" or "Add 32bpp Image";
  // false, with the document untouched and one message said, when no reader takes it or it
  // cannot be added (too large at its place, no current layer, a full list). Refused (false) while a
  // long command runs.
  bool AddImageAsLayer(const std::wstring& path);
  // --- Saving (SaveDocument.cpp, SaveBackup.cpp, SideFiles.cpp, ExportFlatten.cpp,
  // SaveAsDialog.cpp) --------------------------------------------------------------------------
  // Writes the document to path by its lower-cased extension (".tvp", ".tvr", ".psd", or a
  // picture). True when written; `cancelled` tells a declined question or dialog, or a network
  // folder that cannot be written, from a failure.
  bool SaveDocument(const std::wstring& path, const std::wstring& ext, bool& cancelled,
                    bool addToRecent);
  // Why the last SaveDocument that returned false could not write its file, as the system said
  // it (no code when no file step failed), and the path it was given; the callers' failure
  // messages say both.
  const reru::TWriteError& SaveError() const { return FSaveError; }
  const std::wstring& SaveErrorPath() const { return FSaveErrorPath; }
  // Network paths ("//server/...") only: a test file can be made in the path's folder.
  bool ProbeFolderAccess(const std::wstring& path);
  // With AutoBackup on, a time-stamped copy of the native file about to be replaced.
  bool MakeBackup(const std::wstring& path, const std::wstring& ext);
  static std::wstring BackupTimeStamp();
  // The side files of a saved native document; false when switched off.
  bool WriteThumbnail(const std::wstring& path);
  bool WriteTextExport(const std::wstring& path);
  // PNG, BMP or TIFF of the page as it shows (PictureSave.cpp): false with `cancelled` set when
  // the user declined the export options or the notice that transparency cannot be kept.
  bool SavePicture(const std::wstring& path, const std::wstring& ext, bool& cancelled);
  // The canvas size an exported picture has, each side clamped to 1 .. 32760.
  void ExportSize(int& width, int& height) const;
  // The export options dialog (only when transparency or a JPEG quality is offered); false when
  // it was shown and not confirmed.
  bool ExportOptionsDialog(int& width, int& height, bool alphaAllowed, bool& keepAlpha,
                           int& quality);
  // A picture of width x height for the export's flattening; false, with the memory it would
  // take told to the user, when it cannot be had.
  bool AllocateForExport(reru::CImage32& target, int width, int height);
  // The document flattened into the export's picture (the tiled one made width x height first),
  // as a part of the save under way: its reports go to `progress`.
  void FlattenForExport(reru::CImage32& target, bool keepAlpha, reru::TProgressFunc progress);
  void FlattenForExportTiled(reru::CImageTile32& target, int width, int height, bool keepAlpha,
                             reru::TProgressFunc progress);
  // The active layer's own plane on a canvas-sized image at its offset in pixels, as it is: no
  // colour, opacity or blend mode.
  void CopyActiveLayer32(reru::CImageTile32& target);
  void CopyActiveLayer8(reru::CImageTile8& target);
  void CopyActiveLayer1(reru::CImageTile1& target);
  bool SaveInPlace(const std::wstring& path, bool& cancelled, bool addToRecent);
  bool SaveAsDialog(const std::wstring& initialFolder, bool& cancelled);
  bool SaveAs(bool& cancelled);
  // The file this document was last loaded from or saved to; the fast .tvp save only rewrites
  // that file, whose layers the modified flags are relative to.
  const std::wstring& LastFilePath() const { return FLastFilePath; }
  void SetLastFilePath(const std::wstring& path) { FLastFilePath = path; }

  // --- Input ------------------------------------------------------------------------------------
  std::uint32_t PointerDown(double x, double y, double pressure, std::int32_t id,
                            std::int32_t button);
  std::uint32_t PointerMove(double x, double y, double pressure, std::int32_t id);
  std::uint32_t PointerUp(double x, double y, double pressure, std::int32_t id);
  void PointerPenSample(double x, double y, double pressure, double altitude, std::int32_t id);
  void TabletPenSample(double x, double y, double pressure, double altitude);
  // A finger straight to the document controller (never through the input thread), pressure
  // 1.0, source 0; each returns the refresh mask.
  std::uint32_t TouchDown(double x, double y, std::int32_t id);
  std::uint32_t TouchMove(double x, double y, std::int32_t id);
  std::uint32_t TouchUp(double x, double y, std::int32_t id);
  void PressureToStroke(double x, double y, double pressure, std::int32_t id);
  double CurrentPressure();
  bool AcceptsMouseMessages();
  bool UsesInputThread();
  void TrackCursorInView();
  void UpdateCursor(int code);
  void TextToolClick(int x, int y);
  void ZoomStepIn(bool aboutCentre);
  void ZoomStepOut(bool aboutCentre);
  // One step in or out about the view centre, or about the canvas point under a client point.
  void ZoomStep(bool in, bool aboutCentre, TPoint pointer);
  void ReportPaintTiming(bool strokeDrawn);
  void ReportViewCache(bool spaceHeld);
  // The window's input thread (used under the developer switch "Mouse Thread"); it gathers and
  // thins queued pointer records and hands them back one at a time to this thread, which runs
  // them. Stopped and joined before the window goes.
  reru::LumbraMouseThread* InputThread() { return FInputThread.get(); }
  bool CursorInView() const { return FCursorInView; }
  bool PenDown() const { return FPenDown; }
  bool QueuedStroke() const { return FQueuedStroke; }
  // The clock at the last Alt key-down taken while no temporary mode was on, and at the last
  // key-up that passed the guards; the frame's Alt rule measures from it.
  std::uint32_t KeyTime() const { return FKeyTime; }
  // What the input thread left for the frame's watch timer: true (and taken) once it has run a
  // stroke's up, with the OR of the refresh masks since the down and whether a stroke was drawn.
  bool TakePendingRefresh(std::uint32_t& mask, bool& strokeDrawn);
  // One frame of the selection's marching ants, offset by (dx, dy) canvas pixels; a selection
  // being moved shows its ants even where the display shows the selection as a colour, and over
  // the layer highlight they are drawn into a copy of the highlighted picture.
  void DrawAntsFrame(int frame, int dx, int dy, bool moving, bool layerHighlighted);

  // The menu rule: a middle click opens a menu when released sooner than this after its
  // press and closer than this to it on both axes.
  static constexpr std::uint32_t kMiddleClickMs = 300;
  static constexpr int kMiddleClickDistance = 10;
  // The canvas area is the client area inset by this on every side.
  static constexpr int kCanvasInset = 2;

  // --- Handlers ---------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDestroy(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormActivate(TObject* Sender);
  void FormDblClick(TObject* Sender);
  void ScrollBarXScroll(TObject* Sender);
  void ScrollBarYScroll(TObject* Sender);
  void BitBtnOkClick(TObject* Sender);
  void BitBtnCancelClick(TObject* Sender);
  void SpeedButtonLeftClick(TObject* Sender);
  void SpeedButtonRightClick(TObject* Sender);
  void SpeedButtonFlipClick(TObject* Sender);
  void CheckBoxPerspClick(TObject* Sender);
  void CheckBoxLockClick(TObject* Sender);
  void ComboBoxFilterSelect(TObject* Sender);
  void ComboBoxMeshXSelect(TObject* Sender);
  void ComboBoxMeshYSelect(TObject* Sender);
  void ComboBoxAnchorSelect(TObject* Sender);
  void ItemSnapNoneClick(TObject* Sender);
  void ItemSnapParaClick(TObject* Sender);
  void ItemSnapXYClick(TObject* Sender);
  void ItemSnapFourClick(TObject* Sender);
  void ItemSnapRadClick(TObject* Sender);
  void ItemSnapRadSetClick(TObject* Sender);
  void ItemSnapCircleClick(TObject* Sender);
  void ItemSnapCurveClick(TObject* Sender);
  void ItemSnap3DClick(TObject* Sender);
  void ItemSnapCenterClick(TObject* Sender);
  void ItemSnapWayClick(TObject* Sender);
  void ItemCurveSnapCenterClick(TObject* Sender);
  void ItemCurveSnapCenterEndClick(TObject* Sender);
  void ItemCurveSnapFixedClick(TObject* Sender);
  void ItemShapeNoneClick(TObject* Sender);
  void ItemShapeGridClick(TObject* Sender);
  void ItemShapeRulerClick(TObject* Sender);
  void ItemShapeRuler2Click(TObject* Sender);
  void RowDivItemClick(TObject* Sender);
  void RowDivItem2Click(TObject* Sender);
  void RowDivItem3Click(TObject* Sender);
  void ColumnDivItemClick(TObject* Sender);
  void ColumnDivItem2Click(TObject* Sender);
  void ColumnDivItem3Click(TObject* Sender);
  void KomaDivItemClick(TObject* Sender);
  void KomaDivItem2Click(TObject* Sender);
  void KomaDivItem3Click(TObject* Sender);

 private:
  void CreateControls();
  void CreateMenus();
  void BindHandlers();
  void PlaceNewWindow();
  // The document is in a long operation, or the view shows a filter preview.
  bool Busy() const;
  bool Previewing();
  bool Drawing();
  bool Dragging();
  // Hands a refresh mask to the frame.
  void Refresh(std::uint32_t mask);
  void SetPanel(int index, const std::wstring& text);
  // Gives the status bar a face in which the longest texts of its panels fit.
  void FitStatusPanels();
  void SetSnapMode(int mode);
  void SetShapeSnap(int mode);
  // The mouse part's press point, truncated, in canvas pixels.
  void PressPoint(int& x, int& y);
  void CurrentPoint(int& x, int& y);
  void EnableApplyButtons();
  // Pen and touch over the paint box, handed to the frame's pointer hook.
  void PaintBoxPointer(TPointerPhase phase, std::uint32_t id, bool& handled);
  std::unique_ptr<reru::IPointerTarget> MakeQueuedTarget();

  std::unique_ptr<IChildController> FController;
  // What the input thread's records run through: the window's controller.
  std::unique_ptr<reru::IPointerTarget> FQueuedTarget;
  std::unique_ptr<reru::LumbraMouseThread> FInputThread;
  std::array<CHookMessage, 5> FHooks;
  TPointerInput FPointerInput;
  reru::CImageViewWin32 FPicture;
  TPaintBoxTarget FTarget{nullptr};
  TScrollBarView FScrollXView{nullptr};
  TScrollBarView FScrollYView{nullptr};
  std::string FAutoSaveId;
  reru::CMangaAutoSave FAutoSave;
  std::wstring FLastFilePath;
  reru::TWriteError FSaveError;
  std::wstring FSaveErrorPath;
  bool FReadyFlag = false;
  bool FClosing = false;
  std::uint32_t FActivationTime = 0;
  bool FAskOnClose = false;
  bool FKeepRecoveryCopy = false;
  bool FQueuedStroke = false;
  bool FPenDown = false;
  TPoint FLastPress;
  std::uint32_t FMiddlePressTime = 0;
  // The mouse buttons that went down on the canvas and are not up yet: a release of a button
  // pressed in another window (a file dragged in from another program) ends nothing here.
  std::uint32_t FButtonsDownHere = 0;
  std::uint32_t FKeyTime = 0;
  bool FCursorInView = false;
  TCursor FShownCursor = crDefault;
};
