#pragma once
// TMainForm: the multiple-document frame of the program: its menus and action lists, its status
// bar and timers, the settings, recent lists and document locks it keeps for the whole run, and
// the helpers every other window reaches it through.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/LockInfo.h"
#include "app/MainConfig.h"
#include "foundation/Mru.h"
#include "foundation/forms/TabletPC.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "platform/forms/ActnList.h"
#include "platform/forms/Application.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menus.h"

class TMDIChild;
class ITablet;
class QObject;

class TMainForm : public TForm, public reru::TFormMessages<MainMessageText> {
 public:
  explicit TMainForm(TComponent* Owner);
  ~TMainForm() override;

  // --- Components -----------------------------------------------------------------------------
  TStatusBar* StatusBar;
  TTimer* TimerWatch;   // 50 ms
  TTimer* TimerTablet;  // 100 ms
  TTimer* TimerAnt;     // 200 ms
  TMainMenu* MainMenu;
  std::array<TActionList*, 10> ActionLists{};
  // Items and actions the start-up and shut-down address by name.
  TMenuItem* FileTabletItem = nullptr;
  TMenuItem* FileTabletMouseItem = nullptr;
  TMenuItem* HelpDevItem = nullptr;
  TMenuItem* HelpDebugViewItem = nullptr;
  TMenuItem* WindowCascadeItem = nullptr;
  TMenuItem* WindowTileItem = nullptr;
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

  // --- Helpers the other windows call -----------------------------------------------------------
  TMDIChild* ActiveChild() const;
  // The active document window once it has finished loading.
  TMDIChild* ActiveReadyChild() const;
  // A new, empty document window, which becomes the active one.
  TMDIChild* NewDocumentWindow(const UnicodeString& caption);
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

  // --- Hand-over from a second start and dropped files -----------------------------------------
  // The longest handed-over path, in UTF-16 units: the receive buffer holds 260 with the
  // terminating zero.
  static constexpr std::size_t kReceiveBufferUnits = 260;
  // A message from a second start: brings this window to the front and, when the body holds a
  // path, queues its opening, so the sender has its answer before anything is asked of the
  // user. Returns whether the message was accepted (the tag and size checks of CopyDataOpen).
  bool HandOver(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  static bool HandOverFits(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  // Opens the path a second start handed over. Ignores other tags; refuses a body that does
  // not fit the receive buffer with its terminator, or that is not whole UTF-16 units.
  bool CopyDataOpen(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  // Files dropped on the frame, opened one after another in the order given.
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& Files, TPoint At);
  // Opens a file by path; reports every failure in a message box and returns whether a
  // document was opened.
  bool OpenFile(const UnicodeString& path, bool addToRecent);

  // --- Handlers (bound by name from the action and menu tables) ---------------------------------
  void ActionFileNewExecute(TObject* Sender);
  void ActionFileQuitExecute(TObject* Sender);
  void ActionHelpFolderExecute(TObject* Sender);
  void WindowCascadeItemClick(TObject* Sender);
  void WindowTileItemClick(TObject* Sender);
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

 private:
  void BuildActions();
  void BuildMenu();
  void LoadCursors();
  void RefreshMenuDefaults(TMenuItem* menu);
  void SetTimersEnabled(bool enabled);

  std::map<std::wstring, TAction*> actions_;
  std::map<std::wstring, TMenuItem*> items_;
  // Handlers an action or item was bound to, for the menu's enabled states.
  std::map<const TComponent*, bool> hasHandler_;
  QObject* keyFilter_ = nullptr;
};

extern TMainForm* MainForm;
