#include "app/ShellHooks.h"

#include "app/CommandHooks.h"
#include "app/MenuHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "app/OpenHooks.h"
#include "brush/Tablet.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"
#include "foundation/imaging/MangaSystem.h"
#include "foundation/imaging/ToolButton.h"
#include "i18n/shortcuts/ShortcutCommands.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "input/state/MangaControl.h"
#include "objects/text/FontList.h"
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

reru::CMangaAlign& OwnAlign() {
  static reru::CMangaAlign align;
  return align;
}

void FillDefaults(TShellHooks& h) {
  if (!h.shortcuts) h.shortcuts = std::make_unique<IShortcutTable>();
  if (!h.tablet) h.tablet = std::make_unique<ITablet>();
  if (!h.toolSwitches) h.toolSwitches = std::make_unique<IToolSwitches>();
  if (!h.fonts) h.fonts = std::make_unique<IFontList>();
  if (!h.toolWindows) h.toolWindows = std::make_unique<IToolWindows>();
  if (!h.refresh) h.refresh = std::make_unique<IFormRefresh>();
  if (!h.childInput) h.childInput = std::make_unique<IChildInput>();
  if (!h.frame) h.frame = std::make_unique<IFrameServices>();
  if (!h.childPanels) h.childPanels = std::make_unique<IChildPanels>();
  if (!h.debugLog) h.debugLog = std::make_unique<IDebugLog>();
  if (!h.childFiles) h.childFiles = std::make_unique<IChildFiles>();
  if (!h.childEdits) h.childEdits = std::make_unique<IChildEdits>();
  if (!h.floating) h.floating = std::make_unique<IFloatingTransform>();
  if (!h.save) h.save = std::make_unique<ISaveServices>();
  if (h.system == nullptr) h.system = &OwnSystem();
  if (h.control == nullptr) h.control = &OwnControl();
  if (h.align == nullptr) h.align = &OwnAlign();
}

}  // namespace

// --- The document window's own members, as the frame's hooks reach them ------------------------

bool IChildFiles::SaveInPlace(TMDIChild& child, const std::wstring& path, bool /*convert*/,
                              bool notProjectPage, bool& cancelled) {
  cancelled = false;
  return child.SaveInPlace(path, cancelled, notProjectPage);
}

bool IChildFiles::SaveAs(TMDIChild& child, bool& cancelled) { return child.SaveAs(cancelled); }

TChildInputState IChildInput::State(TMDIChild& child) {
  reru::CMangaEvent& event = child.Event();
  TChildInputState state;
  state.drawing = event.GetBrush() != nullptr && event.GetBrush()->IsDrawing();
  state.dragging = event.GetMouse() != nullptr && event.GetMouse()->IsDragging();
  state.noKeys = event.NoKeys();
  state.shiftOrCtrl = !state.noKeys && event.PlainOrShiftOrCtrl();
  state.clickPoints = static_cast<int>(event.GetClickPoints().size());
  return state;
}

std::uint32_t IChildInput::KeyTime(TMDIChild&) { return plat::TickMs(); }

std::uint32_t IChildInput::KeyDown(TMDIChild& child, int vk) {
  return child.Event().KeyDown(&child.Target(), vk);
}

std::uint32_t IChildInput::KeyUp(TMDIChild& child, int vk) {
  return child.Event().KeyUp(&child.Target(), vk);
}

void IChildInput::UpdateCursor(TMDIChild& child) { child.UpdateCursor(child.Event().CursorCode()); }
void IChildInput::UpdateCaption(TMDIChild& child) { child.UpdateCaption(); }
void IChildInput::ResetInput(TMDIChild& child, bool clearKeys) { child.Event().Reset(clearKeys); }
void IChildInput::AfterCommand(TMDIChild& child) { child.Event().ResetKeys(&child.Target()); }

// The window's paint box reads its own pen and touch pointers (and the toolkit delivers them
// to it directly), so the frame hands it none again; only tablet packets come through here.
void IChildInput::PointerPenSample(TMDIChild&, double, double, double, double, std::int32_t) {}

void IChildInput::TabletPenSample(TMDIChild& child, double x, double y, double pressure,
                                  double altitude) {
  child.TabletPenSample(x, y, pressure, altitude);
}

std::uint32_t IChildInput::TouchDown(TMDIChild&, double, double, std::int32_t) { return 0; }
std::uint32_t IChildInput::TouchMove(TMDIChild&, double, double, std::int32_t) { return 0; }
std::uint32_t IChildInput::TouchUp(TMDIChild&, double, double, std::int32_t) { return 0; }

bool IChildInput::Processing(TMDIChild& child) {
  const reru::CMangaEngine* document = child.Document();
  return document != nullptr && document->IsResizing();
}

void IChildInput::SetActivationTime(TMDIChild& child, std::uint32_t ms) {
  child.SetActivationTime(ms);
}

void IChildInput::LayoutView(TMDIChild& child) { child.LayoutView(false); }

void IChildInput::FormResize(TMDIChild& child) { child.FormResize(&child); }

void IChildInput::ReportPaintTiming(TMDIChild& child) { child.ReportPaintTiming(false); }

void IChildInput::DrawAntsFrame(TMDIChild& child, int frame, int dx, int dy, bool moving,
                                bool layerHighlighted) {
  if (child.Document() == nullptr) return;
  child.View().GetViewEvent()->DrawAnts(&child.Target(), frame, dx, dy, moving, layerHighlighted);
}

bool IChildInput::TrackCursorInView(TMDIChild& child) {
  child.TrackCursorInView();
  return child.CursorInView();
}

TPoint IChildInput::CursorPos(TMDIChild& child) {
  const QWidget* client = child.ClientWidget();
  if (client == nullptr) return {};
  const QPoint p = client->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

namespace {
bool g_debugWindowMessages = false;
}

bool IDebugLog::DebugWindowMessages() { return g_debugWindowMessages; }
void IDebugLog::SetDebugWindowMessages(bool on) { g_debugWindowMessages = on; }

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
    case TRefreshTarget::DocumentLayout: activeChild->LayoutView(false); break;
    case TRefreshTarget::DocumentScroll: activeChild->UpdateScrollBars(); break;
    default: break;
  }
}

bool IFloatingTransform::IsActive(reru::CMangaView& view) { return view.GetFloating()->IsActive(); }

TShellHooks& ShellHooks() {
  static TShellHooks hooks;
  FillDefaults(hooks);
  return hooks;
}

void ResetShellHooks() {
  TShellHooks& h = ShellHooks();
  h = TShellHooks{};
  FillDefaults(h);
  InstallOpenServices(nullptr);
  InstallCommandDialogs(nullptr);
  InstallCommandServices(nullptr);
  InstallMenuWindows(nullptr);
  InstallMenuDialogs(nullptr);
}

IFontList::IFontList() : list_(std::make_unique<reru::CFontList>()) {}
IFontList::~IFontList() = default;
// Japanese faces first, as the font dialogs list them.
void IFontList::Enumerate() { list_->Enumerate(true); }
const reru::CFontList* IFontList::List() { return list_.get(); }
