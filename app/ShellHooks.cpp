#include "app/ShellHooks.h"

#include "app/childwin.h"
#include "app/main.h"
#include "brush/Tablet.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "foundation/imaging/MangaSystem.h"
#include "foundation/imaging/ToolButton.h"
#include "i18n/shortcuts/ShortcutCommands.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "input/state/MangaControl.h"
#include "platform/TextToShortCut.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QCursor>
#include <QWidget>

namespace {

reru::CMangaSystem& OwnSystem() {
  static reru::CMangaSystem system;
  return system;
}

reru::CMangaControl& OwnControl() {
  static reru::CMangaControl control;
  return control;
}

void FillDefaults(TShellHooks& h) {
  if (!h.shortcuts) h.shortcuts = std::make_unique<IShortcutTable>();
  if (!h.tablet) h.tablet = std::make_unique<ITablet>();
  if (!h.toolSwitches) h.toolSwitches = std::make_unique<IToolSwitches>();
  if (!h.fonts) h.fonts = std::make_unique<IFontList>();
  if (!h.toolWindows) h.toolWindows = std::make_unique<IToolWindows>();
  if (!h.refresh) h.refresh = std::make_unique<IFormRefresh>();
  if (!h.childInput) h.childInput = std::make_unique<IChildInput>();
  if (!h.debugLog) h.debugLog = std::make_unique<IDebugLog>();
  if (!h.frame) h.frame = std::make_unique<IFrameServices>();
  if (h.system == nullptr) h.system = &OwnSystem();
  if (h.control == nullptr) h.control = &OwnControl();
}

}  // namespace

bool IChildInput::Processing(TMDIChild& child) {
  const reru::CMangaEngine* document = child.Document();
  return document != nullptr && document->IsResizing();
}

void IChildInput::LayoutView(TMDIChild& child) { child.Relayout(); }

void IChildInput::FormResize(TMDIChild& child) { child.Relayout(); }

namespace {
bool g_debugWindowMessages = false;
}

bool IDebugLog::DebugWindowMessages() { return g_debugWindowMessages; }
void IDebugLog::SetDebugWindowMessages(bool on) { g_debugWindowMessages = on; }

bool IChildInput::TrackCursorInView(TMDIChild& child) {
  const TPoint p = CursorPos(child);
  constexpr int kInset = 2;
  return p.X > kInset && p.Y > kInset && p.X < child.ClientWidth() - kInset &&
         p.Y < child.ClientHeight() - kInset;
}

TPoint IChildInput::CursorPos(TMDIChild& child) {
  const QWidget* client = child.ClientWidget();
  if (client == nullptr) return {};
  const QPoint p = client->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

void IToolWindows::SelectTool(int index) {
  reru::SelectToolButton(reru::GetMangaTool(), *ShellHooks().system, index);
}

IShortcutTable::IShortcutTable() : table_(std::make_unique<CTovrinShortcut>()) {}
IShortcutTable::~IShortcutTable() = default;

bool IShortcutTable::Load(const std::wstring& path) {
  table_->LoadShortcuts(path);
  return true;
}

bool IShortcutTable::Save(const std::wstring& path) { return table_->SaveShortcuts(path); }

void IShortcutTable::ApplyToActions(TMainForm& form) {
  for (const CShortcutPattern& command : table_->commands) {
    TAction* action = form.FindAction(reru::ShortcutActionName(command.id));
    if (action == nullptr) continue;
    action->SetShortCut(command.key.empty() ? 0 : TextToShortCut(table_->ShortcutText(command.id)));
  }
}

CTovrinShortcut* IShortcutTable::Table() { return table_.get(); }

ITablet::ITablet() = default;
ITablet::~ITablet() = default;

bool ITablet::Open(TMainForm&, int mappingMode, bool highPrecision) {
  if (!device_) device_ = std::make_unique<CTablet>();
  if (!device_->Init(mappingMode, highPrecision)) device_.reset();
  return IsOpen();
}

bool ITablet::IsOpen() const { return device_ && device_->IsOpen(); }

void ITablet::Reopen(int mappingMode, bool highPrecision) {
  if (device_) device_->Reopen(mappingMode, highPrecision);
}

void ITablet::Close() { device_.reset(); }

CTablet* ITablet::Device() { return IsOpen() ? device_.get() : nullptr; }

void IFormRefresh::Refresh(TRefreshTarget target, TMDIChild* activeChild) {
  if (activeChild == nullptr) return;
  switch (target) {
    case TRefreshTarget::DocumentRedraw: activeChild->Redraw(); break;
    case TRefreshTarget::DocumentLayout: activeChild->Relayout(); break;
    default: break;
  }
}

TShellHooks& ShellHooks() {
  static TShellHooks hooks;
  FillDefaults(hooks);
  return hooks;
}

void ResetShellHooks() {
  TShellHooks& h = ShellHooks();
  h = TShellHooks{};
  FillDefaults(h);
}
