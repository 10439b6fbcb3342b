#pragma once
// TMainForm: the multiple-document frame of the program: its menus and action lists, its status
// bar and timers, the settings, recent lists and document locks it keeps for the whole run, and
// the helpers every other window reaches it through.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/LockInfo.h"
#include "app/MainConfig.h"
#include "foundation/Mru.h"
#include "forms/helpers/TabletPC.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "forms/ActnList.h"
#include "forms/Application.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/Menus.h"

class TMDIChild;
class ITablet;
namespace plat {
class Printer;
struct PrinterCaps;
}  // namespace plat
namespace reru {
struct CSnapData;
struct TAutoSavePaths;
class CImage1;
class CImage8;
class CImage32;
class CMangaEngine;
struct CTVROpenInfo;
struct TBpp1;
struct TBpp8;
struct TBpp32;
class CMangaLayer;
template <class TImage, int TileSize, class TBpp, class TBpp2>
class CImageTile;
using CImageTile1 = CImageTile<CImage1, 128, TBpp1, TBpp8>;
using CImageTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
}  // namespace reru
class QObject;
namespace plat {
struct TabletMessage;
}

// A pen or touch pointer as the frame's input hook reads it from the desktop's tablet and touch
// events: position in screen pixels, pen pressure on the scale 0 .. 1024.
struct TPointerMessage {
  enum Kind { Down, Update, Up, Leave };
  Kind kind = Update;
  enum Type { Pointer = 1, Touch = 2, Pen = 3, Mouse = 4, Touchpad = 5 };
  Type type = Pen;
  std::int32_t id = 0;
  double screenX = 0;
  double screenY = 0;
  std::uint32_t pressure = 0;
  bool eraser = false;
};

class TMainForm : public TForm, public reru::TFormMessages<MainMessageText> {
 public:
  explicit TMainForm(TComponent* Owner);
  ~TMainForm() override;
  // While a long command runs the program does not close (the request is refused, not kept);
  // otherwise the document windows are asked first, as always.
  bool CloseQuery() override;

  // --- Components -----------------------------------------------------------------------------
  TStatusBar* StatusBar;
  TTimer* TimerWatch;   // 50 ms
  TTimer* TimerTablet;  // 100 ms
  TTimer* TimerAnt;     // 200 ms
  TTimer* TimerSettings;  // 2 s: the settings files that changed reach the disk
  TMainMenu* MainMenu;
  std::array<TActionList*, 10> ActionLists{};
  // Items and actions the start-up and shut-down address by name.
  TMenuItem* FileTabletItem = nullptr;
  TMenuItem* FileTabletMouseItem = nullptr;
  TMenuItem* HelpDevItem = nullptr;
  TMenuItem* HelpDebugViewItem = nullptr;
  TAction* ActionHelpFolder = nullptr;
  TAction* ActionWindowInit = nullptr;

  // Every action and menu item by its component name; null for an unknown name.
  TAction* FindAction(const std::wstring& name) const;
  TMenuItem* FindMenuItem(const std::wstring& name) const;
  int ActionCount() const;

  // --- Members of the frame ---------------------------------------------------------------------
  std::array<TMenuItem*, 5> FMDIChildItems{};
  // The document window the watch timer saw last; starts as a value no window has.
  const void* FLastActiveChild = nullptr;
  int FLastFilter = 0;
  reru::CTabletPC FTabletPC;
  bool FPenViaPointer = false;
  reru::CMRU FMRUFiles;
  std::array<TMenuItem*, 16> FReOpenItems{};
  reru::CMRU FMRUFolders;
  std::array<TMenuItem*, 8> FReOpenFolderItems{};
  std::array<TMenuItem*, 8> FReSaveFolderItems{};
  ITablet* FTablet = nullptr;
  bool FEraserSwitched = false;
  bool FReady = false;
  bool FFirstActivation = true;
  // Set once the first activation's work (the command-line file, the recovery) has returned.
  bool FStartUpDone = false;
  // The settings put the window where no monitor is (the centre of its kept place is on none).
  bool FKeptPlaceOffMonitors = false;
  int FDevViewMode = 0;
  // Folders end in "/"; empty until FormCreate (and when there is no settings folder).
  std::wstring FSettingsFolder;
  std::wstring FTemplateFolder;
  std::wstring FAutoSaveFolder;
  std::wstring FAutoSaveBackupFolder;
  std::wstring FIccProfileFolder;
  CLockInfo FLockInfo;
  CMainConfig FConfig;
  bool FToolWindowsShown = true;
  std::array<TMenuItem*, 10> FSnapItems{};

  // --- Life cycle -------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  // The end of start-up, run by TFormLast once every other window exists.
  void FinishStartUp();
  // At the first activation: a window left on a monitor that is gone since the last run is
  // offered a way back. Not while the windows are made: the question's own event loop would
  // paint windows half made. The place the settings kept counts, though the window has been
  // fitted onto the screen since (LoadWindowConfig).
  void OfferWindowBack();
  // Every window and setting puts its values into the settings files' records (and writes the
  // files it keeps itself: brushes, palettes, keys), as at exit; then config.xml and label.xml.
  void GatherSettings();
  void WriteSettingsFiles();
  // While the program runs: writes the settings files whose bytes changed since they were last
  // written or noted, so that a crash loses at most the last tick's choices. The first call
  // notes them as they are at start-up.
  void SaveChangedSettings();
  // A termination signal: nobody is there to answer questions. Each document with unsaved work
  // gets its auto-save copy, open dialogs and questions are cancelled, and the program closes
  // as at File > Quit but without asking; the next start offers the copies back.
  void EndBySignal(int signal);
  bool EndingBySignal() const { return FEndingBySignal; }
  // A complete auto-save copy of the window's document now, whatever the auto-save schedule.
  bool WriteRecoveryCopy(TMDIChild* child);

  // --- Helpers the other windows call -----------------------------------------------------------
  TMDIChild* ActiveChild() const;
  // The active document window once it has finished loading.
  TMDIChild* ActiveReadyChild() const;
  // A new, empty document window, which becomes the active one.
  TMDIChild* NewDocumentWindow(const UnicodeString& caption);
  // A new document window with a page of that size and resolution whose first layer has the
  // kind; `fill` makes the background the opaque colour (0xAARRGGBB), else it is transparent.
  // Paper presets 0 to 3 add their comic guide on a vector layer at the bottom. Null when the
  // document cannot be made (the user has been told).
  TMDIChild* NewDocument(int width, int height, int dpi, int layerKind, bool fill,
                         std::uint32_t color, int preset);
  // Refreshes the windows named by the bits of a refresh mask, in a fixed order.
  void UpdateForms(std::uint32_t mask);
  // Zooms the active document window about its view centre (1.0 is 100 %), then the refresh
  // after a command.
  void SetZoom(double zoom);
  void LoadWindowConfig();
  void SaveWindowConfig();
  // Releases a closing document's lock while locking is on.
  void ReleaseLock(const std::wstring& path);
  // Runs the action or menu item bound to a key, from the frame and the tool windows; false when
  // nothing is bound to it.
  bool DispatchShortCut(TShortCut key);
  // As a menu does before it shows the item: the menus holding it refresh themselves, outermost
  // first, and its action updates; then whether the item is enabled.
  bool RefreshForShortCut(TMenuItem* item);

  // --- Hand-over from a second start and dropped files -----------------------------------------
  // The longest handed-over path, in UTF-16 units: the receive buffer holds 260 with the
  // terminating zero.
  static constexpr std::size_t kReceiveBufferUnits = 260;
  // A message from a second start: brings this window to the front and, when the body holds a
  // path, queues its opening, so the sender has its answer before anything is asked of the
  // user. Returns whether the message was accepted (the tag and size checks of CopyDataOpen); a
  // path handed over while a long command runs is refused, as anything else asked for then.
  bool HandOver(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  static bool HandOverFits(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  // Opens the path a second start handed over. Ignores other tags; refuses a body that does not
  // fit the receive buffer with its terminator, or that is not whole UTF-16 units, and any path
  // while a long command runs.
  bool CopyDataOpen(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  // Files dropped on the frame, opened one after another in the order given; refused while a long
  // command runs.
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& Files, TPoint At);
  // Opens a file by path; reports every failure in a message box and returns whether a
  // document was opened.
  bool OpenFile(const UnicodeString& path, bool addToRecent);
  // The timings of the last document read, into the debug log.
  void ReportLoadTime(const reru::CTVROpenInfo& info);

  // --- Opening (OpenFile.cpp, OpenDialog.cpp) ----------------------------------------------------
  // Some document window shows this document (exact comparison; a ".tvrbin" path stands for its
  // ".tvr").
  bool IsAlreadyOpen(const std::wstring& path) const;
  // A new document window holding a document made of the one picture given, at the resolution
  // (600 for 0 or less); null when the picture is empty. The picture's tiles move into the
  // document one at a time, so it is never held twice; the given image is left empty.
  TMDIChild* NewDocumentFromTiles(reru::CImageTile32* image32, reru::CImageTile8* image8,
                                  reru::CImageTile1* image1, int dpi);
  TMDIChild* NewDocumentFromImage(const reru::CImage32& image, int dpi);
  TMDIChild* NewDocumentFromImage(const reru::CImage8& image, int dpi);
  TMDIChild* NewDocumentFromImage(const reru::CImage1& image, int dpi);
  // Zooms a new document out to fit its window when FitZoom is on, centres it and marks the
  // window ready.
  void FitNewDocument(TMDIChild* child);
  // The steps after a document was opened into a window: fit, tool windows, recent lists, and
  // the path as the document's name.
  void AfterDocumentOpened(TMDIChild* child, const std::wstring& path, bool addToRecent);
  // The path first in the recent files, its folder (without the separator) in the recent folders.
  void AddRecentFile(const std::wstring& path);
  // Warns of the fonts the document's text objects use that are not installed (FontCaution).
  void ReportMissingFonts(const reru::CMangaEngine& document);
  bool HasMissingFonts(const reru::CMangaEngine& document) const;
  // The open dialog with previews, opening every file chosen; the result of the last open.
  bool OpenWithDialog(const std::wstring& folder);
  void ActionFileOpenExecute(TObject* Sender);

  // --- Auto-save (MainAutoSave.cpp) ------------------------------------------------------------
  // The gate the ants timer calls after each frame: the active document's auto-save steps, unless
  // the user is busy with it (a drag, a held modifier or Space, a floating transform, a filter
  // preview, a long operation or the progress window).
  void CheckAutoSave();
  // Up to about 100 ms of steps for the window; when a pass completes, the info file, the joined
  // container and its backup; a failure deletes the unfinished pair and is reported once.
  void AutoSave(TMDIChild* child);
  // The set's description, pack, info file and container; makes the set's folder.
  reru::TAutoSavePaths AutoSavePaths(const std::string& id);
  // The description and pack of the set; with wholeSet also its info file, container and folder.
  void DeleteAutoSave(const std::string& id, bool wholeSet);
  void BackupAutoSave(const std::string& id);
  // Offers each set a run that did not close left behind, at the first activation.
  void RecoverAutoSave();

  // --- Recent lists and the window list (MainRecent.cpp) -------------------------------------------
  // The click targets of the recent-file, recent-folder and re-save items; false for an index
  // outside the list.
  bool ReOpenFile(int index);
  bool ReOpenFolder(int index);
  bool ReSaveFolder(int index);
  // The i-th document window in the frame's order comes to the front (restored when minimised).
  void ActivateChildByIndex(int index);
  template <int N>
  void ReOpenItemClick(TObject*) { ReOpenFile(N); }
  template <int N>
  void ReOpenFolderClick(TObject*) { ReOpenFolder(N); }
  template <int N>
  void ReSaveFolderClick(TObject*) { ReSaveFolder(N); }
  template <int N>
  void MDIChildItemClick(TObject*) { ActivateChildByIndex(N); }
  // "&1  " ... "&9  ", "&0  ", "&q  " ... "&y  " before a recent file; "&1  " ... "&8  " before a
  // recent folder; "&1 " ... "&5 " before a window's document name.
  static std::wstring RecentFileCaption(int index, const std::wstring& path);
  static std::wstring RecentFolderCaption(int index, const std::wstring& folder);
  static std::wstring WindowListCaption(int index, const std::wstring& name);
  // The recent-file, recent-folder and re-save items as the File menu opens; the window list as
  // the Window menu opens.
  void RefreshRecentItems();
  void RefreshWindowList();

  // --- Snap presets (MainSnapPresets.cpp) ----------------------------------------------------------
  // Saves the current snap under a name as the document's newest preset (at most 10 are kept).
  void SaveSnapPreset();
  // Makes preset i the newest and the current snap.
  void SelectSnapPreset(int index);
  void ActionSnapSaveExecute(TObject* Sender);
  template <int N>
  void SnapPresetItemClick(TObject*) { SelectSnapPreset(N); }
  // "&1 Curve : name" ... "&0 ..." for presets 0 to 9.
  static std::wstring SnapPresetCaption(int index, const reru::CSnapData& preset);
  // The ten preset items and the save item as the Snap menu opens.
  void RefreshSnapPresetItems();

  // --- Colour and brush commands (MainColorCommands.cpp) ------------------------------------------
  // 0 black on white, 1 swap, 2 the foreground colour, 3 the transparent colour, 4 toggle between
  // them; nothing while a brush stroke is drawn. The colour window and the windows that show the
  // colours follow.
  void ColorCommand(int kind);
  void ActionColorInitExecute(TObject* Sender);
  void ActionColorSwapExecute(TObject* Sender);
  void ActionColorForeBgExecute(TObject* Sender);
  void ActionColorTransExecute(TObject* Sender);
  void ActionColorToggleExecute(TObject* Sender);
  void ActionColorBarExecute(TObject* Sender);
  void ActionColorWheelExecute(TObject* Sender);
  void ActionColorLockPaletteExecute(TObject* Sender);
  void ActionBrushPrevExecute(TObject* Sender);
  void ActionBrushNextExecute(TObject* Sender);
  void ActionBrushLargeExecute(TObject* Sender);
  void ActionBrushSmallExecute(TObject* Sender);

  // --- Input hooks -------------------------------------------------------------------------------
  // What the application-wide input filter does with a key before any window sees it; true
  // keeps it from them. `press` false is a release; auto-repeats are not passed in.
  bool AppKeyMessage(bool press, int virtualKey, bool altHeld);
  // Pen and touch pointers (never kept from the windows: they still produce mouse input).
  void HandlePointerMessage(TMDIChild* child, const TPointerMessage& message);
  // A message of the tablet feed: pen samples to the document, or the tablet's state in the
  // status bar without one, and the switch to and from the eraser end.
  void HandleTabletPacket(TMDIChild* child, const plat::TabletMessage& message);
  // The tablet's position in the window's client pixels, with its pressure and altitude.
  void TabletClientPoint(TMDIChild& child, double& x, double& y, double& pressure,
                         double& altitude);
  // Names of the input messages in the debug log while "Debug WM" is on; an empty line comes
  // before each change of kind.
  void LogInputMessage(int message, bool entering = false);
  void LogMessageBreak(int message);
  // Message kinds as the debug log names them.
  enum : int {
    kMsgLButtonDown = 0x201, kMsgLButtonUp = 0x202, kMsgRButtonDown = 0x204,
    kMsgRButtonUp = 0x205, kMsgPointerUpdate = 0x245, kMsgPointerDown = 0x246,
    kMsgPointerLeave = 0x24A, kMsgTabletPacket = 0x7FF0, kMsgTabletProximity = 0x7FF5,
  };
  void AppRestore();
  void AppDeactivate();
  // Opens the tablet again with the stored mapping and precision; false when there is none or a
  // stroke is being drawn.
  bool ReinitTablet();
  // Keys of the tool windows, for the active document.
  void ForwardKeyDown(int virtualKey);
  void ForwardKeyUp(int virtualKey);
  // After a menu or tool-window command.
  void UpdateAfterCommand();
  // Esc held in a document window: the layer change it has pending (a move-tool move of layers
  // or of the floating selection) is put back, and the windows follow.
  void UpdateAfterLayerChange();
  void FormActivate(TObject* Sender);
  void FormDblClick(TObject* Sender);
  // The program's arguments after its name; the first names the file opened at the first
  // activation.
  std::vector<std::wstring> FCommandLine;

  // --- Timers -----------------------------------------------------------------------------------
  void TimerWatchTimer(TObject* Sender);
  void TimerTabletTimer(TObject* Sender);
  void TimerAntTimer(TObject* Sender);
  void TimerSettingsTimer(TObject* Sender);
  // The bytes of each settings file as last written or noted, by path.
  std::map<std::wstring, std::string> FSettingsWritten;
  bool FSettingsNoted = false;
  bool FEndingBySignal = false;
  // Frames of the marching ants drawn so far.
  int FAntFrame = 0;

  // --- Language, status texts, developer menu ---------------------------------------------------
  // The interface language for a LangIndex and the user's locale name ("ja_JP", "zh_TW" …):
  // 0 Japanese, 1 English, 2 Chinese.
  static int LanguageFor(int langIndex, const std::string& localeName);
  // LanguageFor the user's own locale.
  static int InterfaceLanguage(int langIndex);
  // The language of the choice stored in the settings folder's "config.xml": what a start that
  // makes no main window speaks (a second start, a start without a display), so that it says
  // what it says in the language the window would.
  static int StoredLanguage();
  void SelectLanguage();
  // Gives the status bar a face for the longest texts of its first panel in the chosen language.
  void FitStatusPanels();
  void LanguageChanged();
  void SetStatusText(const UnicodeString& text);
  void SetStatusText2(const UnicodeString& text);
  void ClearStatusText();
  // The status line's answer to a command or dialog refused while a long command runs; taken
  // away again once the command is over (TimerWatch).
  void ShowWaitForCommand();
  void ClearWaitForCommand();
  void ApplyDevViewMode();
  // A notice of the voice option: 0 timer tick, 1 mouse move, 2 start, 3 stroke end, 4 undo,
  // 5 redo.
  void VoiceNotice(int kind);

  // --- Handlers (bound by name from the action and menu tables) ---------------------------------
  void ActionFileNewExecute(TObject* Sender);
  void ActionEditUndoExecute(TObject* Sender);
  void ActionEditRedoExecute(TObject* Sender);
  // File Save and Save As on the active document window (MainSave.cpp).
  void ActionFileSaveExecute(TObject* Sender);
  void ActionFileSaveAsExecute(TObject* Sender);
  void HelpSaveTVPFastItemClick(TObject* Sender);
  void ActionHelpVersionExecute(TObject* Sender);
  void HelpLangAutoItemClick(TObject* Sender);
  void HelpLangJapaneseItemClick(TObject* Sender);
  void HelpLangEnglishItemClick(TObject* Sender);
  void HelpLangChineseItemClick(TObject* Sender);
  void HelpDevSCItemClick(TObject* Sender);
  void HelpDevUVFItemClick(TObject* Sender);
  void HelpDevDebugLayerItemClick(TObject* Sender);
  void HelpDevDebugWMItemClick(TObject* Sender);
  void HelpDevVSItemClick(TObject* Sender);
  void HelpDevMouseItemClick(TObject* Sender);
  void HelpDevView0Click(TObject* Sender);
  void HelpDevView1Click(TObject* Sender);
  void HelpDevView2Click(TObject* Sender);
  void HelpDevView3Click(TObject* Sender);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ActionFileQuitExecute(TObject* Sender);
  void ActionHelpFolderExecute(TObject* Sender);
  // Edit and Layer commands on the active document (MainDocumentCommands.cpp).
  void ActionEditCopyExecute(TObject* Sender);
  void ActionEditFillExecute(TObject* Sender);
  void ActionEditClearExecute(TObject* Sender);
  void ActionEditRotateRightExecute(TObject* Sender);
  void ActionEditRotateLeftExecute(TObject* Sender);
  void ActionEditRotateMirrorExecute(TObject* Sender);
  void ActionEditRotateUpsideExecute(TObject* Sender);
  void ActionEditRotate180Execute(TObject* Sender);
  void ActionEditDeleteDraftExecute(TObject* Sender);
  void ActionLayerAdd1Execute(TObject* Sender);
  void ActionLayerAdd8Execute(TObject* Sender);
  void ActionLayerAdd32Execute(TObject* Sender);
  void ActionLayerAdd64Execute(TObject* Sender);
  void ActionLayerAddVectorExecute(TObject* Sender);
  void ActionLayerAddFolderExecute(TObject* Sender);
  void ActionLayerAddMaskExecute(TObject* Sender);
  void ActionLayerAddStencilExecute(TObject* Sender);
  void ActionLayerDupExecute(TObject* Sender);
  void ActionLayerDeleteExecute(TObject* Sender);
  void ActionLayerMergeDownExecute(TObject* Sender);
  void ActionLayerMergeFolderExecute(TObject* Sender);
  void ActionLayerCombineFolderExecute(TObject* Sender);
  void ActionLayerProtectAlphaExecute(TObject* Sender);
  void ActionLayerClippingExecute(TObject* Sender);
  void ActionLayerLockExecute(TObject* Sender);
  // --- Document commands (MainSelectCommands.cpp, MainRasterize.cpp) ----------------------------
  // The selection's grow, shrink, blur, bounding rectangle and outline, each after its dialog.
  void SelectExpand();
  void SelectContract();
  void SelectGauss();
  void SelectToRect();
  void SelectBorder();
  // The layer's drawn pixels as the selection (or added to it); the foreground colour's range.
  void SelectPixels(int layerIndex, bool add);
  void SelectRange();
  // 0 the foreground colour, 1 the brush window's pattern.
  void FillCommand(int kind);
  void ClearCommand();
  // 0 cloud, 1 sand.
  void DrawCloudFilter(int kind);
  // Flattens the active document after the flattening dialog into the 32-bit or the 8-bit
  // picture; 32 or 8, or -1 when cancelled or without a document. `dpi` gets the resolution.
  int RasterizeDocument(reru::CImageTile32& image32, reru::CImageTile8& image8, int& dpi);
  // The window, the navigator, the layer and object panels and the undo buttons after the
  // document's size or layers changed as a whole.
  void RelayoutAfterResize();

  // --- Image commands (MainImageCommands.cpp, MainPrint.cpp) -------------------------------------
  void AfterDocumentResize(TMDIChild* child, bool recentre);
  void ChangeImageSize();
  void ChangeCanvasSize();
  void Trim();
  void CombineLayers();
  // 0 right, 1 left, 2 mirror, 3 upside down, 4 half turn.
  void RotateCanvas(int kind);
  // The current layer: 0 right, 1 left, 2 half turn; or by the angle of its dialog.
  void RotateLayer90(int kind);
  void RotateLayerByAngle();
  void RasterizeToNew();
  void RasterizeToClipboard();
  void PrintActive();
  // PrintDocument `copies` times: through the printer's copy count, or as pages of one job on a
  // printer into a file.
  bool PrintCopies(plat::Printer& printer, reru::CMangaEngine& document, const plat::PrinterCaps& settings,
                   int position, int copies);
  // Prints the document at the printer's resolution; position 0 at the margin, 1 centred.
  bool PrintDocument(plat::Printer& printer, reru::CMangaEngine& document, const plat::PrinterCaps& settings,
                     int position);
  // The grid settings dialog.
  void GridSettings();

  // --- File handlers (MainFileCommands.cpp, MainSettingsCommands.cpp) ---------------------------
  void ActionFileProjectExecute(TObject* Sender);
  void ActionFileClipboardExecute(TObject* Sender);
  void ActionFileCloseExecute(TObject* Sender);
  void ActionFileRasterizeNewExecute(TObject* Sender);
  void ActionFileRasterizeClipExecute(TObject* Sender);
  void ActionFileRasterCMYKExecute(TObject* Sender);
  void ActionFileSerialExecute(TObject* Sender);
  void ActionFilePrintExecute(TObject* Sender);
  void ActionFilePrintSettingsExecute(TObject* Sender);
  void ActionFileTabletApiBothExecute(TObject* Sender);
  void ActionFileTabletApiWintabExecute(TObject* Sender);
  void ActionFileTabletApiWin32Execute(TObject* Sender);
  void ActionFileTabletInitExecute(TObject* Sender);
  void ActionFileTabletStdExecute(TObject* Sender);
  void ActionFileTabletPrimaryExecute(TObject* Sender);
  void ActionFileTabletHighExecute(TObject* Sender);
  void ActionFileTabletMouseExecute(TObject* Sender);
  void ActionFileEnvExecute(TObject* Sender);
  void ActionFileShortcutExecute(TObject* Sender);
  // The Edit, Select, Filter and View actions of the commands above.
  void ActionEditResampleExecute(TObject* Sender);
  void ActionEditResizeExecute(TObject* Sender);
  void ActionEditCropExecute(TObject* Sender);
  void ActionEditLayerMergeExecute(TObject* Sender);
  void ActionEditFillPatExecute(TObject* Sender);
  void ActionSelectExpandExecute(TObject* Sender);
  void ActionSelectContractExecute(TObject* Sender);
  void ActionSelectGaussExecute(TObject* Sender);
  void ActionSelectRectExecute(TObject* Sender);
  void ActionSelectBorderExecute(TObject* Sender);
  void ActionSelectConvertExecute(TObject* Sender);
  void ActionSelectConvertAddExecute(TObject* Sender);
  void ActionSelectForeExecute(TObject* Sender);
  void ActionViewGridSettingsExecute(TObject* Sender);
  // The ten menus, refreshed as they open.
  void FileItemClick(TObject* Sender);
  void EditItemClick(TObject* Sender);
  void SelectItemClick(TObject* Sender);
  void FilterItemClick(TObject* Sender);
  void ViewItemClick(TObject* Sender);
  void SnapItemClick(TObject* Sender);
  void ColorItemClick(TObject* Sender);
  void ToolItemClick(TObject* Sender);
  void WindowItemClick(TObject* Sender);
  void HelpItemClick(TObject* Sender);
  // An item of the menus as the refresh sets it: enabled only when the tables allow it and
  // something would run (an item without children whose action or click has no handler stays
  // off); checked; shown.
  void EnableItem(const wchar_t* name, bool enabled);
  void CheckItem(const wchar_t* name, bool checked);
  // A caption without its accelerator: when the first ")" stands three characters after the first
  // "(", as in "(&L)", those four characters go; any other caption is returned as it is.
  static std::wstring StripAccelerator(const std::wstring& caption);
  // Whether the Filter menu offers filter `id` (1 to 24) for the active document: no progress, no
  // floating transform, one unlocked layer selected, and a layer kind the filter works on. The
  // filter actions test it too, so that their keys do no more than the menu.
  bool FilterEnabled(int id) const;

  // --- Edit and Select actions (MainEditActions.cpp) --------------------------------------------
  // Fixes what the active document has pending (the anchor edit, a floating transform); false
  // when the user cancelled.
  bool CommitPendingEdit();
  // 0 undo, 1 redo.
  void UndoRedo(int kind);
  void CopyCommand();

  // --- Cut, merged copy, paste and the selection's transforms (MainClipboardCommands.cpp) ----
  // A locked layer only shows why nothing happens.
  void CutCommand();
  void CopyMergedCommand();
  void PasteCommand();
  // 0 free transform, 1 mesh transform of the selected area; a transform already running is
  // resolved instead.
  void TransformCommand(int kind);
  void BeginTransform(int kind);
  // Ends a running floating transform: unchanged it is dropped, changed the user is asked
  // whether to apply it. False when the user cancelled (the transform keeps running).
  bool ResolveFloating();
  void ActionEditCutExecute(TObject* Sender);
  void ActionEditCopyMergedExecute(TObject* Sender);
  void ActionEditPasteExecute(TObject* Sender);
  void ActionSelectTransformExecute(TObject* Sender);
  void ActionSelectMeshExecute(TObject* Sender);
  // 0 select all, 1 deselect, 2 invert.
  void SelectCommand(int kind);
  // The selection display after "Show Ants" (ants true) or "Show Color": one of the two always
  // stays on; values other than 1, 2 and 3 are left as they are.
  static int NextSelectDisplay(int mode, bool ants);
  void ActionSelectAllExecute(TObject* Sender);
  void ActionSelectClearExecute(TObject* Sender);
  void ActionSelectInverseExecute(TObject* Sender);
  void ActionSelectAntsExecute(TObject* Sender);
  void ActionSelectColorExecute(TObject* Sender);
  void ActionSelectSettingsExecute(TObject* Sender);

  // --- Filter actions (MainFilterActions.cpp) -----------------------------------------------------
  // The filter's entry: its dialog, or the routine that runs it here; nothing when the Filter
  // menu would not offer it.
  void RunFilter(int id);
  // 0 luminance, 1 mean of red, green and blue; only a 32-bit layer changes.
  void MonoFilter(int kind);
  // The handler of filter `Id`: remembered for "Last Filter", run, then the refresh.
  template <int Id>
  void FilterExecute(TObject*) {
    FLastFilter = Id;
    RunFilter(Id);
    UpdateAfterCommand();
  }
  void ActionFilterRetryExecute(TObject* Sender);

  // --- View actions (MainViewActions.cpp) ---------------------------------------------------------
  // 0 zoom in, 1 zoom out (about the view centre), 2 fit to the window.
  void ZoomCommand(int kind);
  // 0 mirror, 2 reset rotation and mirror, 3 turn left, 4 turn right by the rotation step.
  void ViewRotateCommand(int kind);
  void ToggleTransparentBackground();
  void BackgroundColorCommand();
  // The document window and the colour windows after a change of colour management.
  void ColorManagementRefresh();
  void ActionViewZoomInExecute(TObject* Sender);
  void ActionViewZoomOutExecute(TObject* Sender);
  void ActionViewFitExecute(TObject* Sender);
  void ActionViewConst100Execute(TObject* Sender);
  void ActionViewConst12Execute(TObject* Sender);
  void ActionViewConst25Execute(TObject* Sender);
  void ActionViewConst33Execute(TObject* Sender);
  void ActionViewConst50Execute(TObject* Sender);
  void ActionViewConst66Execute(TObject* Sender);
  void ActionViewConst150Execute(TObject* Sender);
  void ActionViewConst200Execute(TObject* Sender);
  void ActionViewConst300Execute(TObject* Sender);
  void ActionViewOpenFitExecute(TObject* Sender);
  void ActionViewLeftExecute(TObject* Sender);
  void ActionViewFlipInitExecute(TObject* Sender);
  void ActionViewRightExecute(TObject* Sender);
  void ActionViewFlipExecute(TObject* Sender);
  void ActionViewCMSExecute(TObject* Sender);
  void ActionViewCMSCMYKExecute(TObject* Sender);
  void ActionViewCMSSettingsExecute(TObject* Sender);
  void ActionViewRulerExecute(TObject* Sender);
  void ActionViewGridExecute(TObject* Sender);
  void ActionViewPixelGridExecute(TObject* Sender);
  void ActionViewBrushSizeExecute(TObject* Sender);
  void ActionViewLayerPreviewExecute(TObject* Sender);
  void ActionViewTransBGExecute(TObject* Sender);
  void ActionViewBGColorExecute(TObject* Sender);
  void ActionViewOnionExecute(TObject* Sender);

  // --- Snap actions (MainSnapActions.cpp) ---------------------------------------------------------
  // Brush snap 0 off, 1 parallel (a second choice ends setting its direction), 2 vertical and
  // horizontal, 3 vanishing point, 4 radial, 5 concentric, 6 curve, 7 3D.
  void BrushSnapCommand(int mode);
  // Shape snap 0 off, 1 grid, 2 centimetres, 3 millimetres.
  void ShapeSnapCommand(int mode);
  // The current brush along the curve snap on the current layer; taper 1 fades it in and out.
  void DrawCurveSnap(int taper);
  template <int Mode>
  void BrushSnapExecute(TObject*) { BrushSnapCommand(Mode); }
  template <int Mode>
  void ShapeSnapExecute(TObject*) { ShapeSnapCommand(Mode); }
  void ActionSnapOffExecute(TObject* Sender);
  void ActionSnapDrawExecute(TObject* Sender);
  void ActionSnapDrawIriExecute(TObject* Sender);

  // --- Tool, Window, Help and Layer actions (MainWindowActions.cpp, MainToolActions.cpp) ----------
  // The tool of tool bar button `Index` becomes current, through the tool bar.
  template <int Index>
  void ToolExecute(TObject*) { SelectToolByButton(Index); }
  void SelectToolByButton(int index);
  // Shows a hidden tool window or hides a shown one, and remembers it.
  void ToggleToolWindow(int id);
  template <int Id>
  void ToolWindowExecute(TObject*) { ToggleToolWindow(Id); }
  // The Tab key: hides the tool windows its settings name, or brings back those remembered as
  // shown.
  void ToggleToolWindows();
  // The proposed top of a tool window, but never over the main window's caption and menu.
  int ClampToolWindowTop(int top) const;
  void ActionWindowNewViewExecute(TObject* Sender);
  void ActionWindowTabExecute(TObject* Sender);
  void ActionWindowTabSettingsExecute(TObject* Sender);
  void ActionWindowInitExecute(TObject* Sender);
  void ActionWindowCanvasFixExecute(TObject* Sender);
  void ActionHelpDevBenchExecute(TObject* Sender);
  void ActionHelpDevTestExecute(TObject* Sender);
  void ActionHelpDebugExecute(TObject* Sender);
  void ActionHelpMTExecute(TObject* Sender);
  // The Layer actions that only the layer panel runs.
  template <int Command>
  void LayerPanelExecute(TObject*) { RunLayerPanelCommand(Command); }
  void RunLayerPanelCommand(int command);

 private:
  void BuildActions();
  void BuildMenu();
  void LoadCursors();
  void RefreshMenuDefaults(TMenuItem* menu);
  // Runs an edit command on the active document window's input handler (nothing without a
  // ready window or during a stroke) and refreshes the windows its mask names.
  void RunDocumentCommand(std::uint32_t (*command)(TMDIChild& child));
  void SetTimersEnabled(bool enabled);
  void SetLangIndex(int index);
  void SetDevViewMode(int mode);
  void InstallInputHooks();
  void RemoveInputHooks();
  // A new document window whose document the function makes, at the resolution.
  TMDIChild* NewDocumentFrom(const std::function<void(reru::CMangaEngine&)>& fill, int dpi);
  // Switches to the eraser while the pen's eraser end is down, and back.
  void FollowPenEnd(TMDIChild* child, double altitude);

  std::map<std::wstring, TAction*> actions_;
  std::map<std::wstring, TMenuItem*> items_;
  // Handlers an action or item was bound to, for the menu's enabled states.
  std::map<const TComponent*, bool> hasHandler_;
  QObject* keyFilter_ = nullptr;
  QObject* inputFilter_ = nullptr;
  // Watches the window of FLastActiveChild: a window closed since the last tick may leave its
  // address to a new one. Held by shared_ptr so this header stays free of Qt.
  std::shared_ptr<struct TLastActiveWatch> lastActiveWidget_;
  std::uint32_t tabletListener_ = 0;
  int lastLoggedMessage_ = 0;
  // The tool the pen's eraser end took over from.
  std::int32_t toolBeforeEraser_ = 0;
  std::int32_t brushVariantBeforeEraser_ = 0;
  // The refusal notice this window replaced, put back when it goes.
  std::function<void()> previousRefusalNotice_;
  bool refusalNoticeInstalled_ = false;
  bool waitForCommandShown_ = false;
};

extern TMainForm* MainForm;

// The centre of the first 128 x 128 tile of the layer's plane that holds pixels, scanning rows
// from the top and each row from the left; (0, 0) when none does or the layer has no plane.
TPoint FindLayerContent(const reru::CMangaLayer& layer);
