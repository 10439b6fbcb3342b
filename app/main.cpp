#include "app/main.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string_view>

#include "app/EntryPoint.h"
#include "app/MainActionTable.h"
#include "app/MainCursors.h"
#include "app/MainHandlers.h"
#include "app/MainMenuTable.h"
#include "app/PictureFormats.h"
#include "app/RefreshMask.h"
#include "app/ShellHooks.h"
#include "app/TestLog.h"
#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "foundation/FileHelpers.h"
#include "foundation/MsgBox.h"
#include "platform/OperationPump.h"
#include "foundation/SystemServices.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteError.h"
#include "foundation/WriteFilter.h"
#include "forms/ScreenFit.h"
#include "foundation/MessageTable.h"
#include "image/DisplayList.h"
#include "image/Random.h"
#include "i18n/shortcuts/ShortcutCommands.h"
#include "input/WidestStatusTexts.h"
#include "platform/AppDataFolder.h"
#include "platform/Keys.h"
#include "platform/Monitors.h"
#include "platform/OpenUrl.h"
#include "platform/MessageBox.h"
#include "platform/qt/KeyMap.h"
#include "project/NewWin.h"
#include "project/ProjectWebWin.h"
#include "project/ProjectWin.h"

TMainForm* MainForm = nullptr;

namespace {

// Row of the main window's message table shown when no pen tablet could be opened.
constexpr int kTabletMissingMessage = 23;
constexpr const char* kSubFolders[] = {"template", "autosave", "autosave_backup", "icc_profile"};

std::string Utf8(const UnicodeString& s) { return QString::fromStdWString(s).toStdString(); }

// The client size of a full-screen window on the primary monitor: its work area, less one
// title bar in height.
QSize FullScreenClientSize(const QWidget* w) {
  const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
  if (monitors.empty()) return {};
  const int title = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
  return {monitors.front().workArea.width, std::max(1, monitors.front().workArea.height - title)};
}

// The window's centre is on none of the monitors (and there are monitors).
bool CentreOffMonitors(const TForm& form) {
  reru::CDisplayList displays;
  displays.Refresh();
  const int x = form.Left() + form.Width() / 2;
  const int y = form.Top() + form.Height() / 2;
  return !displays.Rects().empty() && !displays.Contains(x, y);
}

std::wstring FolderWithSlash(const std::filesystem::path& p) {
  std::wstring s = reru::Utf8ToWide(p.string());
  if (!s.empty() && s.back() != L'/') s += L'/';
  return s;
}

// Keys typed into text fields belong to them, and dialogs keep their own keys.
bool TakesTypedText(const QWidget* w) {
  if (w == nullptr) return false;
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
      qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) {
    return true;
  }
  const auto* combo = qobject_cast<const QComboBox*>(w);
  return combo != nullptr && combo->isEditable();
}

// Sends the keys typed in the frame, its document windows and the tool windows to the main
// window's key table before anything else sees them.
class ShortCutFilter : public QObject {
 public:
  explicit ShortCutFilter(TMainForm* form) : form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || form_->Window() == nullptr) return false;
    // Each key once, at the widget it is meant for.
    const QWidget* focus = widget->window()->focusWidget();
    if (focus != nullptr ? widget != focus : !widget->isWindow()) return false;
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) {
      return false;
    }
    const QWidget* window = widget->window();
    const bool frame = window == form_->Window();
    const bool toolWindow = (window->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
    // During a command the window manager may have given the keyboard to the progress window:
    // the keys typed there are the user's requests too, and are refused like any other.
    if (!frame && !toolWindow && !plat::InOperationPump()) return false;
    if (TakesTypedText(widget)) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    const std::uint16_t vk = plat::VirtualKeyFromEvent(*e);
    if (vk == 0) return false;
    TShortCut key = static_cast<TShortCut>(vk & 0xFF);
    if (e->modifiers() & Qt::ShiftModifier) key |= scShift;
    if (e->modifiers() & Qt::ControlModifier) key |= scCtrl;
    if (e->modifiers() & Qt::AltModifier) key |= scAlt;
    return form_->DispatchShortCut(key);
  }

 private:
  TMainForm* form_;
};

}  // namespace

// --- Construction ------------------------------------------------------------------------------

TMainForm::TMainForm(TComponent* Owner) : TForm(Owner, fsMDIForm) {
  MainForm = this;
  Name = L"MainForm";
  FReady = false;
  // The bitness tells which build is running; this one has 64-bit pointers.
  SetCaption(std::wstring(L"tovrin+") + (sizeof(void*) == 8 ? L" (64bit)" : L" (32bit)"));
  FFirstActivation = true;
  FTablet = nullptr;
  FToolWindowsShown = true;
  FLastFilter = 0;
  FDevViewMode = 0;
  SetBounds(0, 0, 1024, 720);
  SetColor(clAppWorkSpace);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->AddPanel(250);
  StatusBar->AddPanel(200);

  // Off until start-up has finished; FinishStartUp enables them and FormClose stops them first.
  auto makeTimer = [this](const wchar_t* name, int ms, void (TMainForm::*tick)(TObject*)) {
    auto* timer = new TTimer(this);
    timer->Name = name;
    timer->SetEnabled(false);
    timer->SetInterval(ms);
    timer->SetOnTimer([this, tick](TObject* s) { (this->*tick)(s); });
    return timer;
  };
  TimerWatch = makeTimer(L"TimerWatch", 50, &TMainForm::TimerWatchTimer);
  TimerTablet = makeTimer(L"TimerTablet", 100, &TMainForm::TimerTabletTimer);
  TimerAnt = makeTimer(L"TimerAnt", 200, &TMainForm::TimerAntTimer);
  TimerSettings = makeTimer(L"TimerSettings", 2000, &TMainForm::TimerSettingsTimer);

  BuildActions();
  BuildMenu();

  SetAcceptFiles(true);
  OnDropFiles = [this](TObject* s, const std::vector<UnicodeString>& f, TPoint p) {
    DropFiles(s, f, p);
  };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  // No OnDblClick: the input filter hears the double click on the empty workspace, and the same
  // event, left unhandled there, would reach the client window too and open the dialog twice.
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  if (QCoreApplication::instance() != nullptr) {
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) FCommandLine.push_back(arguments[i].toStdWString());
  }

  keyFilter_ = new ShortCutFilter(this);
  qApp->installEventFilter(keyFilter_);
}

TMainForm::~TMainForm() {
  if (refusalNoticeInstalled_) plat::InstallRefusalNotice(std::move(previousRefusalNotice_));
  RemoveInputHooks();
  if (keyFilter_ != nullptr) {
    qApp->removeEventFilter(keyFilter_);
    delete keyFilter_;
  }
  // Start-up lent the new-image dialog this window's settings; they go with it.
  if (NewFormSettings().config == &FConfig.ConfigFile) SetNewFormSettings({});
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::BuildActions() {
  std::map<std::string, void (TMainForm::*)(TObject*)> handlers;
  for (const TMainHandlerBinding& b : MainHandlerBindings()) handlers[b.name] = b.method;
  for (int i = 0; i < kMainActionListCount; ++i) {
    ActionLists[i] = new TActionList(this);
    ActionLists[i]->Name = kMainActionListNames[i];
  }
  for (const TMainActionRow& row : MainActionTable()) {
    TAction* action = ActionLists[static_cast<int>(row.list)]->Add(row.name);
    action->SetCaption(row.caption);
    if (row.shortCut != 0) action->SetShortCut(row.shortCut);
    bool bound = false;
    if (row.handler != nullptr) {
      if (auto it = handlers.find(row.handler); it != handlers.end()) {
        auto method = it->second;
        action->OnExecute = [this, method](TObject* s) { (this->*method)(s); };
        bound = true;
      }
    }
    hasHandler_[action] = bound;
    actions_[row.name] = action;
    // While a long command runs the user may still look around: choose another window, zoom,
    // scroll and turn the view. A new view of a document would draw the one the command holds.
    action->FreeDuringOperation = (row.list == TMainActionList::View || row.list == TMainActionList::Window) &&
                                  std::wstring_view(row.name) != L"ActionWindowNewView";
  }
  ActionHelpFolder = FindAction(L"ActionHelpFolder");
  ActionWindowInit = FindAction(L"ActionWindowInit");
}

void TMainForm::BuildMenu() {
  std::map<std::string, void (TMainForm::*)(TObject*)> handlers;
  for (const TMainHandlerBinding& b : MainHandlerBindings()) handlers[b.name] = b.method;
  MainMenu = new TMainMenu(this);
  MainMenu->Name = L"MainMenu";
  // Each item's top-level menu (parents come first in the table).
  std::map<std::wstring, std::wstring> topMenu;
  for (const TMainMenuRow& row : MainMenuTable()) {
    auto* item = new TMenuItem(this);
    item->Name = row.name;
    item->OwnState = true;
    TAction* action = row.action != nullptr ? FindAction(row.action) : nullptr;
    if (action != nullptr) {
      item->SetAction(action);
      hasHandler_[item] = hasHandler_[action];
    }
    if (row.caption != nullptr) {
      item->OwnCaption = action != nullptr;
      item->SetCaption(row.caption);
    }
    if (row.shortCut != 0) item->SetShortCut(row.shortCut);
    if (row.onClick != nullptr) {
      auto it = handlers.find(row.onClick);
      if (it != handlers.end()) {
        auto method = it->second;
        item->OnClick = [this, method](TObject* s) { (this->*method)(s); };
      }
      hasHandler_[item] = it != handlers.end();
    }
    items_[row.name] = item;
    const std::wstring top = row.parent != nullptr ? topMenu[row.parent] : std::wstring(row.name);
    topMenu[row.name] = top;
    // The items of the View and Window menus that run without an action (the window list) leave
    // the documents alone like the actions of those menus.
    item->FreeDuringOperation = action == nullptr && (top == L"ViewItem" || top == L"WindowItem");
    TMenuItem* parent = row.parent != nullptr ? FindMenuItem(row.parent) : MainMenu->Items();
    parent->Add(item);
  }
  FileTabletItem = FindMenuItem(L"FileTabletItem");
  FileTabletMouseItem = FindMenuItem(L"FileTabletMouseItem");
  HelpDevItem = FindMenuItem(L"HelpDevItem");
  HelpDebugViewItem = FindMenuItem(L"HelpDebugViewItem");
  // The first developer view mode is the one in force at start.
  if (TMenuItem* view0 = FindMenuItem(L"HelpDevView0")) view0->SetChecked(true);
  SetMenu(MainMenu);
}

TAction* TMainForm::FindAction(const std::wstring& name) const {
  auto it = actions_.find(name);
  return it != actions_.end() ? it->second : nullptr;
}

TMenuItem* TMainForm::FindMenuItem(const std::wstring& name) const {
  auto it = items_.find(name);
  return it != items_.end() ? it->second : nullptr;
}

int TMainForm::ActionCount() const { return static_cast<int>(actions_.size()); }

// --- Start-up ----------------------------------------------------------------------------------

void TMainForm::FormCreate(TObject*) {
  TShellHooks& hooks = ShellHooks();
  reru::SetMsgBoxTitle(L"tovrin+");
  previousRefusalNotice_ = plat::InstallRefusalNotice([this] { ShowWaitForCommand(); });
  refusalNoticeInstalled_ = true;
  hooks.fonts->Enumerate();
  RegisterPictureFormats();
  reru::srand(reru::GetTickMs());
  SetAcceptFiles(true);

  const std::filesystem::path settings = plat::SettingsFolder();
  if (settings.empty()) {
    // Nowhere to keep settings: the program ends as soon as its loop starts.
    if (Application != nullptr) Application->Terminate();
    FSettingsFolder.clear();
  } else {
    FSettingsFolder = FolderWithSlash(settings);
    // A fresh account may not have its configuration folder yet: make the whole path.
    std::error_code ignored;
    std::filesystem::create_directories(settings, ignored);
  }

  if (plat::KeyDown(plat::kVkShift) && ActionHelpFolder != nullptr) ActionHelpFolder->Execute();

  if (!FSettingsFolder.empty()) {
    FConfig.ConfigPath = FSettingsFolder + CMainConfig::kConfigFileName;
    FConfig.ConfigFile.Load(FConfig.ConfigPath);
    FConfig.LabelPath = FSettingsFolder + L"label.xml";
    FConfig.LabelFile.Load(FConfig.LabelPath);
  }

  std::array<std::wstring*, 4> folders = {&FTemplateFolder, &FAutoSaveFolder,
                                          &FAutoSaveBackupFolder, &FIccProfileFolder};
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (FSettingsFolder.empty()) break;
    const std::wstring path = FSettingsFolder + reru::Utf8ToWide(kSubFolders[i]);
    if (!reru::FolderExists(path)) reru::MakeFolder(path);
    *folders[i] = path + L"/";
  }

  for (int i = 0; i < 5; ++i) FMDIChildItems[i] = FindMenuItem(L"MDIChildItem" + std::to_wstring(i));
  for (int i = 0; i < 16; ++i) FReOpenItems[i] = FindMenuItem(L"ReOpenItem" + std::to_wstring(i));
  for (int i = 0; i < 8; ++i) {
    FReOpenFolderItems[i] = FindMenuItem(L"ReOpenFolder" + std::to_wstring(i));
    FReSaveFolderItems[i] = FindMenuItem(L"ReSaveFolder" + std::to_wstring(i));
  }
  for (int i = 0; i < 10; ++i) FSnapItems[i] = FindMenuItem(L"Snap" + std::to_wstring(i) + L"Item");

  FLastActiveChild = reinterpret_cast<const void*>(static_cast<std::intptr_t>(-1));

  FMRUFiles.Init(&FConfig.ConfigFile, 16, "Config", "MRUFiles");
  FMRUFiles.Load();
  FMRUFolders.Init(&FConfig.ConfigFile, 8, "Config", "MRUFolders");
  FMRUFolders.Load();

  hooks.toolSwitches->SetWinTabPressure(true);
  hooks.toolSwitches->SetTouchDefault(true);

  LoadCursors();

  FTablet = hooks.tablet.get();
  FTablet->Open(*this, 0, true);

  FConfig.Load(*hooks.system);
  SelectLanguage();
  FitStatusPanels();
  FConfig.LoadPaletteLabels();
  LoadWindowConfig();

  if (!FTablet->IsOpen()) {
    StatusBar->SetPanelText(0, MessageTextU(kTabletMissingMessage));
    if (FileTabletItem != nullptr) FileTabletItem->SetEnabled(false);
  }
  // The picture classes are registered by their own part of the shell. The application's
  // message, restore and deactivate hooks act once start-up is over; they come before the
  // pointer functions, since they are what delivers pen and touch pointers.
  InstallInputHooks();
  FTabletPC.Load();
  FPenViaPointer = false;
}

void TMainForm::LoadCursors() { LoadProgramCursors(); }

void TMainForm::OfferWindowBack() {
  const bool kept = FKeptPlaceOffMonitors;
  FKeptPlaceOffMonitors = false;
  if (kept || CentreOffMonitors(*this)) {
    if (reru::MsgBox(nullptr, reru::GetMessageText(1), 1, 2) == 3) {
      Window()->setWindowState(Qt::WindowNoState);
      Window()->move(0, 0);
      if (const QSize size = FullScreenClientSize(Window()); size.isValid()) Window()->resize(size);
      FitFormOnScreen(*this);
      if (ActionWindowInit != nullptr) ActionWindowInit->Execute();
    }
  }
}

void TMainForm::FinishStartUp() {
  TShellHooks& hooks = ShellHooks();
  hooks.toolWindows->ApplySelectedBrush();
  hooks.toolWindows->SelectTool(0);
  if (FTablet == nullptr || !FTablet->IsOpen()) hooks.toolWindows->DisablePressureOptions();
  hooks.toolWindows->FillPaletteLabels(FConfig.PaletteLabel);
  hooks.toolWindows->BringOnScreen();
  SetTimersEnabled(true);
  hooks.toolWindows->StartTimers();
  FReady = true;
  // From here on a settings file is written when its bytes change.
  SaveChangedSettings();
}

void TMainForm::SetTimersEnabled(bool enabled) {
  TimerWatch->SetEnabled(enabled);
  TimerAnt->SetEnabled(enabled);
  TimerTablet->SetEnabled(enabled);
  TimerSettings->SetEnabled(enabled);
}

void TMainForm::FitStatusPanels() {
  // The canvas texts (position, range, measure ...) go to the first panel, whose width suits a
  // narrow 9-point face; the bar takes the face in which they fit, or its smallest, which
  // shortens only the rare longest ones. The second panel takes the rest of the bar.
  std::vector<std::wstring> texts = reru::WidestStatusTexts();
  texts.push_back(MessageTextU(kTabletMissingMessage));
  StatusBar->SetPanelFitTexts(0, texts);
}

// --- Shut-down ---------------------------------------------------------------------------------

bool TMainForm::CloseQuery() {
  // The operation still runs below this close request on the stack: nothing may go now.
  if (TMDIChild::RefusedWhileCommandRuns()) return false;
  return TForm::CloseQuery();
}

void TMainForm::GatherSettings() {
  TShellHooks& hooks = ShellHooks();
  if (TMDIChild* child = ActiveChild()) child->KeepWindowState();
  for (int row = 0; row < static_cast<int>(std::size(kToolWindowStateRows)); ++row) {
    hooks.toolWindows->WriteState(row, FConfig.ConfigFile, FSettingsFolder);
  }
  SaveWindowConfig();
  if (FormNew != nullptr) FormNew->SaveSettings();
  if (FormProject != nullptr) FormProject->SaveSettings();
  if (FormProjectWeb != nullptr) FormProjectWeb->SaveSettings();
  FConfig.Save(*hooks.system);
  FConfig.SavePaletteLabels();
  FMRUFiles.Save();
  FMRUFolders.Save();
}

void TMainForm::WriteSettingsFiles() {
  // Every section reaches the disk here, in one write per file.
  if (FSettingsFolder.empty()) return;
  FConfig.ConfigFile.Save(FConfig.ConfigPath);
  FConfig.LabelFile.Save(FConfig.LabelPath);
}

void TMainForm::SaveChangedSettings() {
  if (FSettingsFolder.empty()) return;
  // The timer may tick inside a document's save while its progress window shows: what fails
  // here is no reason of that save's.
  const reru::CWriteErrorScope ownErrors;
  const bool noting = !FSettingsNoted;
  FSettingsNoted = true;
  // Each file is produced whole, as at exit; only one whose bytes differ from the last ones
  // written (or noted at start-up) goes to the disk, through the same safe replace.
  reru::CWriteFilterScope filter([this, noting](const std::wstring& path, const std::string& bytes) {
    auto [it, added] = FSettingsWritten.try_emplace(path, bytes);
    if (!added && it->second == bytes) return false;
    it->second = bytes;
    return !noting;
  });
  GatherSettings();
  WriteSettingsFiles();
}

void TMainForm::TimerSettingsTimer(TObject*) {
  // Not while a stroke or drag is under way: the windows' values may be half-way.
  if (TMDIChild* w = ActiveChild(); w != nullptr && ShellHooks().childInput->State(*w).drawing) return;
  SaveChangedSettings();
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
  SetTimersEnabled(false);
  TShellHooks& hooks = ShellHooks();
  GatherSettings();
  WriteSettingsFiles();
  if (!FSettingsFolder.empty()) FLockInfo.UnlockAll(FSettingsFolder);
  hooks.toolWindows->HideAll();
  // The document windows' state is in the settings just written; the windows leave normal.
  if (TMDIChild* child = ActiveChild(); child != nullptr && child->WindowState() == wsMaximized) {
    child->SetWindowState(wsNormal);
  }
  TestLog("settings written");
}

void TMainForm::FormDestroy(TObject*) {
  RemoveInputHooks();
  if (FTablet != nullptr) {
    FTablet->Close();
    FTablet = nullptr;
  }
}

// --- Settings of the window --------------------------------------------------------------------

void TMainForm::LoadWindowConfig() {
  const reru::CConfigFile& c = FConfig.ConfigFile;
  const char* s = CMainConfig::kSection;
  QMainWindow* w = Window();
  std::int32_t left = w->x();
  std::int32_t top = w->y();
  c.GetNum(s, "Left", left);
  c.GetNum(s, "Top", top);
  w->move(left, top);
  std::int32_t state = 0;
  if (c.GetNum(s, "WindowState", state)) {
    if (state == 0) {
      w->setWindowState(Qt::WindowNoState);
      std::int32_t width = w->width();
      std::int32_t height = w->height();
      c.GetNum(s, "Width", width);
      c.GetNum(s, "Height", height);
      w->resize(std::max(1, width), std::max(1, height));
    } else if (state == 1) {
      w->setWindowState(Qt::WindowMaximized);
    }
  } else {
    // First start: the whole work area of the primary monitor.
    w->move(0, 0);
    if (const QSize size = FullScreenClientSize(w); size.isValid()) w->resize(size);
  }
  // The place was kept in interface pixels, on the screen and at the desktop's scale of the last
  // run: on a smaller screen, or at a larger scale, it may reach past the screen or lie beyond it.
  // The window comes up fitted onto the screen; a place off every monitor is still offered back
  // in full at the first activation.
  FKeptPlaceOffMonitors = CentreOffMonitors(*this);
  FitFormOnScreen(*this);
  bool flag = false;
  if (c.GetBool(s, "MouseCoordinates", flag)) {
    if (FileTabletMouseItem != nullptr) FileTabletMouseItem->SetChecked(flag);
    ShellHooks().toolSwitches->SetUseMouseCoordinates(flag);
  }
  if (c.GetBool(s, "FileLock", flag)) FLockInfo.FileLock = flag;
  std::wstring user;
  if (c.GetStr(s, "FileLockUser", user)) FLockInfo.FileLockUser = user;
  if (!FSettingsFolder.empty()) FLockInfo.UnlockAll(FSettingsFolder);
  IShortcutTable& shortcuts = *ShellHooks().shortcuts;
  if (!FSettingsFolder.empty() && reru::FileExists(FSettingsFolder + L"shortcut.xml")) {
    shortcuts.Load(FSettingsFolder + L"shortcut.xml");
  }
  shortcuts.ApplyToActions(*this);
  if (FTablet != nullptr && FTablet->IsOpen()) FTablet->Reopen(FConfig.TabletMode, FConfig.TabletHQ);
  FEraserSwitched = false;
}

void TMainForm::SaveWindowConfig() {
  reru::CConfigFile& c = FConfig.ConfigFile;
  const char* s = CMainConfig::kSection;
  QMainWindow* w = Window();
  c.SetNum(s, "Left", w->x());
  c.SetNum(s, "Top", w->y());
  if (!w->isMinimized()) {
    c.SetNum(s, "Width", w->width());
    c.SetNum(s, "Height", w->height());
    c.SetNum(s, "WindowState", 0);
    if (w->isMaximized()) c.SetNum(s, "WindowState", 1);
  }
  c.SetBool(s, "MouseCoordinates", FileTabletMouseItem != nullptr && FileTabletMouseItem->Checked());
  if (!FSettingsFolder.empty()) ShellHooks().shortcuts->Save(FSettingsFolder + L"shortcut.xml");
  c.SetBool(s, "FileLock", FLockInfo.FileLock);
  c.SetStr(s, "FileLockUser", FLockInfo.FileLockUser);
}

void TMainForm::ReleaseLock(const std::wstring& path) {
  if (FLockInfo.FileLock) FLockInfo.Unlock(FSettingsFolder, path);
}

// --- Refreshing --------------------------------------------------------------------------------

void TMainForm::UpdateForms(std::uint32_t mask) {
  if (mask == 0) return;
  TMDIChild* child = ActiveChild();
  IFormRefresh& refresher = *ShellHooks().refresh;
  for (const TRefreshRow& row : RefreshRows()) {
    if ((mask & row.bit) == 0) continue;
    if (row.needsDocument && child == nullptr) continue;
    refresher.Refresh(row.target, child);
  }
}

void TMainForm::SetZoom(double zoom) {
  TMDIChild* child = ActiveChild();
  if (child == nullptr) return;
  child->ZoomTo(zoom);
  ShellHooks().childPanels->UpdateAfterCommand();
}

void TMainForm::RefreshMenuDefaults(TMenuItem* menu) {
  // Before each menu's own rules: an item is enabled exactly when something would run, that is
  // its action or its click has a handler, or (a sub-menu) one of its items is enabled.
  std::function<bool(TMenuItem*)> refresh = [&](TMenuItem* item) -> bool {
    if (item->IsLine()) return false;
    bool enabled = false;
    if (item->Count() > 0) {
      for (int i = 0; i < item->Count(); ++i) enabled = refresh(item->Items(i)) || enabled;
    } else {
      auto it = hasHandler_.find(item);
      enabled = it != hasHandler_.end() && it->second;
    }
    item->SetEnabled(enabled);
    return enabled;
  };
  for (int i = 0; i < menu->Count(); ++i) refresh(menu->Items(i));
}

bool TMainForm::RefreshForShortCut(TMenuItem* item) {
  std::vector<TMenuItem*> menus;
  for (TMenuItem* menu = item->Parent(); menu != nullptr; menu = menu->Parent()) menus.push_back(menu);
  for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
    if ((*it)->OnClick) (*it)->OnClick(*it);
  }
  if (TAction* action = item->Action()) action->Update();
  return item->Enabled();
}

bool TMainForm::DispatchShortCut(TShortCut key) {
  if (key == 0) return false;
  // A key runs its command only where the menu would offer it now: Save As while a transform
  // floats would write the layer without the floating pixels. The key is taken either way. While a
  // long command runs, a key whose command is not free is refused with the notice first, as its
  // menu item would be: the menu greys most of them then, and the key would go without a word.
  auto refused = [](bool free) { return !free && plat::RefusedWhileOperationRuns(); };
  auto run = [this, &refused](TAction* action) {
    if (refused(action->FreeDuringOperation)) return true;
    for (const auto& [name, item] : items_) {
      if (item->Action() == action && !RefreshForShortCut(item)) return true;
    }
    action->Execute();
    return true;
  };
  // Commands of the shortcut table first, in the table's order: when two share a key (the file
  // may bind them so), the first of them runs, whatever their menu items are called.
  for (const reru::ShortcutCommand& command : reru::ShortcutCommands()) {
    TAction* action = FindAction(command.action);
    if (action != nullptr && action->ShortCut() == key) return run(action);
  }
  // An item's own key (F1 to F3 of the snap menu) runs what the item runs.
  for (const auto& [name, item] : items_) {
    if (item->ShortCut() != key) continue;
    if (TAction* action = item->Action()) return run(action);
    if (refused(item->FreeDuringOperation) || !RefreshForShortCut(item)) return true;
    if (item->OnClick) item->OnClick(item);
    return true;
  }
  for (TActionList* list : ActionLists) {
    for (int i = 0; i < list->ActionCount(); ++i) {
      TAction* action = list->Actions(i);
      if (action->ShortCut() == key) return run(action);
    }
  }
  return false;
}

// --- Commands ----------------------------------------------------------------------------------

void TMainForm::ActionFileQuitExecute(TObject*) { Close(); }

void TMainForm::ActionHelpFolderExecute(TObject*) {
  if (FSettingsFolder.empty()) return;
  const reru::TCursorHandle previous = reru::SetWaitCursor();
  plat::OpenUrl(reru::WideToUtf8(FSettingsFolder));
  reru::RestoreCursor(previous);
}

// --- Hand-over and opening ---------------------------------------------------------------------

bool TMainForm::HandOverFits(std::uint32_t tag, const std::vector<std::uint8_t>& body) {
  if (tag != kHandOverTag) return false;
  // The path must leave room for the terminating zero; longer or torn messages are refused
  // whole rather than cut into a different path.
  if (body.size() % 2 != 0 || body.size() > (kReceiveBufferUnits - 1) * 2) {
    TestLog("refused " + std::to_string(body.size()) + " bytes");
    return false;
  }
  return true;
}

bool TMainForm::HandOver(std::uint32_t tag, const std::vector<std::uint8_t>& body) {
  if (!HandOverFits(tag, body)) return false;
  // The running instance comes to the front whether or not there is anything to open.
  if (Application != nullptr) Application->BringToFront();
  if (body.empty()) return true;
  // Opened under a long command, the file's questions would hold the command up and its own
  // progress would take over the command's window: the second start hears the refusal.
  if (TMDIChild::RefusedWhileCommandRuns()) return false;
  // The open runs once the sender has its answer: it may ask the user, and the second start
  // must not wait on that.
  QTimer::singleShot(0, Window(), [this, tag, body] { CopyDataOpen(tag, body); });
  return true;
}

bool TMainForm::CopyDataOpen(std::uint32_t tag, const std::vector<std::uint8_t>& body) {
  if (!HandOverFits(tag, body)) return false;
  std::array<char16_t, kReceiveBufferUnits> buffer{};
  for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
    buffer[i / 2] = static_cast<char16_t>(body[i] | (body[i + 1] << 8));
  }
  const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
  const QString text = QString::fromUtf16(buffer.data(), end - buffer.begin());
  const UnicodeString path = text.toStdWString();
  TestLog("handover " + Utf8(path));
  if (TMDIChild::RefusedWhileCommandRuns()) return false;
  OpenFile(path, true);
  return true;
}

void TMainForm::DropFiles(TObject*, const std::vector<UnicodeString>& Files, TPoint) {
  if (TMDIChild::RefusedWhileCommandRuns()) return;
  for (const UnicodeString& file : Files) OpenFile(file, true);
}

// --- Document windows --------------------------------------------------------------------------

TMDIChild* TMainForm::NewDocumentWindow(const UnicodeString& caption) {
  // The window places itself as it is created.
  auto* child = NewForm<TMDIChild>(Application != nullptr ? static_cast<TComponent*>(Application)
                                                           : static_cast<TComponent*>(this));
  child->SetCaption(caption);
  child->SetReady(true);
  return child;
}

TMDIChild* TMainForm::ActiveChild() const { return dynamic_cast<TMDIChild*>(ActiveMDIChild()); }

TMDIChild* TMainForm::ActiveReadyChild() const {
  TMDIChild* child = ActiveChild();
  return child != nullptr && child->IsReady() ? child : nullptr;
}
