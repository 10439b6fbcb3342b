/*
 * Keeps the program's one table of shell hooks and gives the hooks their default behaviour.
 * ShellHooks hands out the table and fills each empty slot on the way, so callers use a hook
 * without testing it for null. Most defaults pass the call on to the document window, its input
 * dispatcher or the view's floating selection; a few own an object of their own, such as the
 * shortcut table, the tablet device or the font list. Some defaults read the table again while
 * they run, and so meet whatever hook is installed at that moment.
 */
#include "app/ShellHooks.h"

#include <algorithm>

#include "app/CommandHooks.h"
#include "app/MenuHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "app/OpenHooks.h"
#include "app/ShortcutWin.h"
#include "brush/Tablet.h"
#include "document/LumbraManager.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "edit/FrameDivision.h"
#include "edit/LayerTransform.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "view/MangaView.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewFloating.h"
#include "imaging/MangaSystem.h"
#include "imaging/ToolButton.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "input/state/MangaControl.h"
#include "objects/text/FontList.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QWidget>

namespace {

// The stand-alone settings, tool state and snap state live in function statics: each is built the
// first time its slot is found empty and then lasts to the end of the program, so the plain
// pointers in the table stay valid. ResetShellHooks hands out the same objects again, with the
// values they hold by then.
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

// The shell's debug log hook by default: the log installed in the foundation (the log window
// once it exists), which engine code writes to as well.
class TInstalledDebugLog final : public IDebugLog {
 public:
  // The foundation's log is looked up anew on each call and not kept, so a log installed later is
  // used without replacing this hook.
  bool Visible() override { return reru::DebugLog().Visible(); }
  void Line(const std::wstring& text) override { reru::DebugLog().Line(text); }
  void Status(const std::wstring& text) override { reru::DebugLog().Status(text); }
  void PointerState() override { reru::DebugLog().PointerState(); }
  void StartTimer() override { reru::DebugLog().StartTimer(); }
  void LogElapsed(const std::wstring& text) override { reru::DebugLog().LogElapsed(text); }
  bool LogMessages() override { return reru::DebugLog().LogMessages(); }
};

// Touches empty slots only, so an installed hook survives every call. A slot is assigned after its
// object is built; a hook whose constructor called ShellHooks would find its own slot still empty
// and build itself again without end.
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
  if (!h.debugLog) h.debugLog = std::make_unique<TInstalledDebugLog>();
  if (!h.childFiles) h.childFiles = std::make_unique<IChildFiles>();
  if (!h.childEdits) h.childEdits = std::make_unique<IChildEdits>();
  if (!h.floating) h.floating = std::make_unique<IFloatingTransform>();
  if (!h.save) h.save = std::make_unique<ISaveServices>();
  // These three are borrowed, not owned: whoever installs another object has to keep it alive for
  // as long as the table points to it.
  if (h.system == nullptr) h.system = &OwnSystem();
  if (h.control == nullptr) h.control = &OwnControl();
  if (h.align == nullptr) h.align = &OwnAlign();
}

}  // namespace

// --- The document window's own members, as the frame's hooks reach them ------------------------

bool IChildFiles::SaveInPlace(TMDIChild& child, const std::wstring& path, bool /*convert*/,
                              bool notProjectPage, bool& cancelled) {
  // Cleared first, so the caller reads false unless the window sets it. The window's own function
  // takes the cancel flag before the project page flag, the other way round from this one.
  cancelled = false;
  return child.SaveInPlace(path, cancelled, notProjectPage);
}

bool IChildFiles::SaveAs(TMDIChild& child, bool& cancelled) { return child.SaveAs(cancelled); }

void IChildPanels::UpdateAfterCommand() {
  // Does nothing while there is no main window.
  if (MainForm != nullptr) MainForm->UpdateAfterCommand();
}

// Gathers one snapshot from three places: the dispatcher (stroke, keys, polygon points), its mouse
// part (drags and moves) and the view's floating selection. Fields whose source is missing keep
// their defaults, so without a mouse part there is no drag and no move. The view must have a
// floating object, since it is dereferenced without a test.
TChildInputState IChildInput::State(TMDIChild& child) {
  reru::CMangaEvent& event = child.Event();
  TChildInputState state;
  state.drawing = event.GetBrush() != nullptr && event.GetBrush()->IsDrawing();
  state.noKeys = event.NoKeys();
  // Asked only while a key is held, so an empty key table gives false whatever the dispatcher
  // would answer.
  state.shiftOrCtrl = !state.noKeys && event.PlainOrShiftOrCtrl();
  state.clickPoints = static_cast<int>(event.PendingClickPoints());
  if (const reru::CMangaEventMouse* mouse = event.GetMouse()) {
    state.dragging = mouse->IsDragging();
    state.moveDrag = mouse->MoveMode() != 0;
    // Fills both distances as well as answering whether a move is pending.
    state.moveFlag = mouse->PendingMove(state.moveX, state.moveY);
    state.floatingMove = mouse->moveFloating != 0;
  }
  const reru::CMangaViewFloating& floating = *child.View().GetFloating();
  // The offsets stay 0 unless the mouse part is moving the floating selection. The axis lock goes
  // into both calls so that the two distances follow the same lock.
  if (state.floatingMove) {
    state.floatingX = floating.MoveX(floating.AxisLock());
    state.floatingY = floating.MoveY(floating.AxisLock());
  }
  // Goes through the installed hook and not straight to the floating object, so a replaced
  // IFloatingTransform decides this field too.
  state.floatingActive = ShellHooks().floating->IsActive(child.View());
  return state;
}

std::uint32_t IChildInput::KeyTime(TMDIChild& child) { return child.KeyTime(); }

std::uint32_t IChildInput::KeyDown(TMDIChild& child, int vk) {
  return child.Event().KeyDown(&child.Target(), vk);
}

std::uint32_t IChildInput::KeyUp(TMDIChild& child, int vk) {
  return child.Event().KeyUp(&child.Target(), vk);
}

// Passes a key-up on only when the window would not hear it and its key table still has the key
// down. Without this a key pressed in the document and let go in a dialog would stay held in the
// table. The result 0 means nothing to refresh.
std::uint32_t IChildInput::KeyUpElsewhere(TMDIChild& child, int vk) {
  // The window hears the keys of its own widgets.
  const QWidget* focus = QApplication::focusWidget();
  const QWidget* window = child.Window();
  // With the focus on the window or a widget inside it, the key-up arrives there by itself;
  // passing it on here as well would handle it twice.
  if (window != nullptr && focus != nullptr && (focus == window || window->isAncestorOf(focus))) return 0;
  const std::uint8_t* held = child.Event().GetKeyState()->GetSnapshot(0);
  // The range test stands before the table lookup because vk is used directly as the index; valid
  // keys are 0 to kKeys - 1.
  if (held == nullptr || vk < 0 || vk >= reru::CKeySequence::kKeys || held[vk] == 0) return 0;
  return child.Event().KeyUp(&child.Target(), vk);
}

// The dispatcher chooses the cursor code and the window only shows it.
void IChildInput::UpdateCursor(TMDIChild& child) { child.UpdateCursor(child.Event().CursorCode()); }
void IChildInput::UpdateCaption(TMDIChild& child) { child.UpdateCaption(); }
void IChildInput::ResetInput(TMDIChild& child, bool clearKeys) {
  child.Event().Reset(clearKeys, &child.Target());
}
void IChildInput::AfterCommand(TMDIChild& child) { child.Event().AfterCommand(&child.Target()); }

void IChildInput::PointerPenSample(TMDIChild& child, double x, double y, double pressure,
                                   double altitude, std::int32_t id) {
  child.PointerPenSample(x, y, pressure, altitude, id);
}

void IChildInput::TabletPenSample(TMDIChild& child, double x, double y, double pressure,
                                  double altitude) {
  child.TabletPenSample(x, y, pressure, altitude);
}

std::uint32_t IChildInput::TouchDown(TMDIChild& child, double x, double y, std::int32_t id) {
  return child.TouchDown(x, y, id);
}
std::uint32_t IChildInput::TouchMove(TMDIChild& child, double x, double y, std::int32_t id) {
  return child.TouchMove(x, y, id);
}
std::uint32_t IChildInput::TouchUp(TMDIChild& child, double x, double y, std::int32_t id) {
  return child.TouchUp(x, y, id);
}

bool IChildInput::TakePendingRefresh(TMDIChild& child, std::uint32_t& mask, bool& paintReport) {
  return child.TakePendingRefresh(mask, paintReport);
}

// A window without a document counts as idle.
bool IChildInput::Processing(TMDIChild& child) {
  const reru::CMangaEngine* document = child.Document();
  return document != nullptr && document->IsResizing();
}

void IChildInput::SetActivationTime(TMDIChild& child, std::uint32_t ms) {
  child.SetActivationTime(ms);
}

void IChildInput::LayoutView(TMDIChild& child) { child.LayoutView(false); }

void IChildInput::FormResize(TMDIChild& child) { child.FormResize(&child); }

// Asked for once the input thread has run a stroke's up: the stroke was drawn.
void IChildInput::ReportPaintTiming(TMDIChild& child) { child.ReportPaintTiming(true); }

void IChildInput::DrawAntsFrame(TMDIChild& child, int frame, int dx, int dy, bool moving,
                                bool layerHighlighted) {
  child.DrawAntsFrame(frame, dx, dy, moving, layerHighlighted);
}

bool IChildInput::TrackCursorInView(TMDIChild& child) {
  // The window works out the answer first and keeps it; reading CursorInView without this call
  // would give the result of an earlier position.
  child.TrackCursorInView();
  return child.CursorInView();
}

// Screen position turned into client pixels. Without a client widget the answer is a default
// point, which the caller can't tell from a real position.
TPoint IChildInput::CursorPos(TMDIChild& child) {
  const QWidget* client = child.ClientWidget();
  if (client == nullptr) return {};
  const QPoint p = client->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

// Two tests have to pass: the point lies in the canvas's rectangle, and the topmost widget there
// is the canvas or one of its children. The rectangle alone would also accept a point covered by a
// tool window.
bool IChildInput::CursorOnCanvas(TMDIChild& child, TPoint& at) {
  const QWidget* canvas = child.PaintBox != nullptr ? child.PaintBox->Widget() : nullptr;
  if (canvas == nullptr) return false;
  // Read once, so that both tests judge the same point even if the cursor moves meanwhile.
  const QPoint global = QCursor::pos();
  const QPoint p = canvas->mapFromGlobal(global);
  // Set before the tests, so the caller gets the position even when the answer is false because
  // the cursor is outside or covered. Without a canvas `at` is left as it was.
  at = {p.x(), p.y()};
  if (!canvas->rect().contains(p)) return false;
  // The topmost of the program's windows at the point (none over another program's window).
  const QWidget* hit = QApplication::widgetAt(global);
  return hit != nullptr && (hit == canvas || canvas->isAncestorOf(hit));
}

void IToolSwitches::SetUseMouseCoordinates(bool on) {
  // Written to the control object installed at the time of the call; a switch set before another
  // control is installed does not carry over to it.
  ShellHooks().control->useMouseCoordinates = on ? 1 : 0;
}

void IToolSwitches::SetTouchDefault(bool on) { reru::LumbraManager::GetInstance()->SetTouchAsPen(on); }

void IToolWindows::SelectTool(int index) {
  // Works on the shared tool record and the installed settings object, with no tool bar window
  // involved.
  reru::SelectToolButton(reru::GetMangaTool(), *ShellHooks().system, index);
}

// Constructor and destructor are defined here because the header only declares CTovrinShortcut,
// and a unique_ptr needs the full type to delete it. ITablet and IFontList do the same for their
// own members.
IShortcutTable::IShortcutTable() : table_(std::make_unique<CTovrinShortcut>()) {}
IShortcutTable::~IShortcutTable() = default;

bool IShortcutTable::Load(const std::wstring& path) {
  table_->LoadShortcuts(path);
  return true;
}

bool IShortcutTable::Save(const std::wstring& path) { return table_->SaveShortcuts(path); }

void IShortcutTable::ApplyToActions(TMainForm& form) { ApplyShortcuts(form, *table_); }

CTovrinShortcut* IShortcutTable::Table() { return table_.get(); }

ITablet::ITablet() = default;
ITablet::~ITablet() = default;

// An existing device is set up again and not replaced, so its address survives a second successful
// Open. If Init fails the device is dropped, and Reopen then does nothing until an Open succeeds.
bool ITablet::Open(TMainForm&, int mappingMode, bool highPrecision) {
  if (!device_) device_ = std::make_unique<CTablet>();
  if (!device_->Init(mappingMode, highPrecision)) device_.reset();
  // Asks the device itself, so the caller learns whether it is really listening and not merely
  // that Init went through.
  return IsOpen();
}

bool ITablet::IsOpen() const { return device_ && device_->IsOpen(); }

// Never creates a device: before the first Open, after Close or after a failed Open the new
// settings are ignored. Call IsOpen afterwards to learn how it went.
void ITablet::Reopen(int mappingMode, bool highPrecision) {
  if (device_) device_->Reopen(mappingMode, highPrecision);
}

void ITablet::Close() { device_.reset(); }

// The pointer is lent and ends with Close, a failed Open or a change of the hook, so fetch it
// again for each use. A device that exists but isn't open gives null as well.
CTablet* ITablet::Device() { return IsOpen() ? device_.get() : nullptr; }

// Serves only three of the document rows, and only with an active document window; DocumentPreview
// and the tool windows' rows fall through to the default and do nothing.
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
bool IFloatingTransform::IsModified(reru::CMangaView& view) { return view.GetFloating()->IsModified(); }
bool IFloatingTransform::IsFreeTransform(reru::CMangaView& view) {
  return view.GetFloating()->IsFreeTransform();
}
bool IFloatingTransform::IsPerspective(reru::CMangaView& view) {
  return view.GetFloating()->IsPerspective();
}
bool IFloatingTransform::IsMesh(reru::CMangaView& view) { return view.GetFloating()->IsMesh(); }
double IFloatingTransform::Angle(reru::CMangaView& view) { return view.GetFloating()->Angle(); }
void IFloatingTransform::SetAngle(reru::CMangaView& view, double angle) {
  view.GetFloating()->SetAngle(angle);
}
// Turns the corners about their own centroid, which is read first and serves as the fixed point of
// the turn. SetAngle, by contrast, passes the angle on without choosing a centre.
void IFloatingTransform::TurnCorners(reru::CMangaView& view, double angle) {
  reru::CMangaViewFloating& floating = *view.GetFloating();
  double cx = 0, cy = 0;
  floating.CornerCentroid(cx, cy);
  floating.RotateCorners(cx, cy, angle);
}
void IFloatingTransform::ToggleFlip(reru::CMangaView& view) { view.GetFloating()->ToggleMirror(); }
void IFloatingTransform::SetMoveRotateLock(reru::CMangaView& view, bool on) {
  view.GetFloating()->SetMeshLocked(on);
}
void IFloatingTransform::SetFixCentre(reru::CMangaView& view, bool on) { view.GetFloating()->SetCentreScaling(on); }
void IFloatingTransform::SetPerspectiveCorrection(reru::CMangaView& view, bool on) {
  view.GetFloating()->SetPerspectiveCorrect(on);
}
void IFloatingTransform::SetMeshPoints(reru::CMangaView& view, int x, int y) {
  view.GetFloating()->SetMeshSize(x, y);
}
void IFloatingTransform::MeshPoints(reru::CMangaView& view, int& x, int& y) {
  x = view.GetFloating()->GetMeshCountX();
  y = view.GetFloating()->GetMeshCountY();
}
// Goes to the view's drawing part, not to the floating object, and is held to 0 to 2: -1 becomes 0
// and 5 becomes 2. ApplyFloating takes an index of its own and passes it on unclamped, so a caller
// that wants the result to match the display has to give both the same valid value.
void IFloatingTransform::SetInterpolation(reru::CMangaView& view, int index) {
  view.GetDraw()->SetSampling(std::clamp(index, 0, 2));
}
void IFloatingTransform::RestoreAndReset(reru::CMangaView& view) { view.GetFloating()->Cancel(); }

// On the engine side the frame's index comes back through `index`; the answer tells whether a
// frame was found at the point.
bool IChildEdits::CanDivideFrameAt(reru::CMangaEvent& event, int x, int y, int& index) {
  return reru::FindFrameRectAt(&event, x, y, index);
}
void IChildEdits::DivideFrame(reru::CMangaEvent& event, int x, int y, int direction) {
  // Only 1 selects the true case; 0, 2 and other values all split the other way.
  reru::SplitFrameAt(&event, x, y, direction == 1);
}
void IChildEdits::DivideFrameBy(reru::CMangaEvent& event, int x, int y, int rows, int columns, int gapX,
                                int gapY, int gapUnit) {
  reru::DivideFrame(&event, x, y, rows, columns, gapX, gapY, gapUnit);
}

std::uint32_t IChildEdits::ApplyFloating(reru::CMangaEvent& event, int interpolation) {
  return reru::ApplyFloatingTransform(&event, interpolation);
}

// The table is made on the first call and stays at the same address. Defaults are filled in on
// each call, not just the first, so a slot that was set to null works again at the next call.
TShellHooks& ShellHooks() {
  static TShellHooks hooks;
  FillDefaults(hooks);
  return hooks;
}

// Assigning a fresh table destroys the hooks that were installed, so a pointer or reference to one
// of them, or to something it owned such as the tablet device, must not be used afterwards. The
// table itself keeps its address. The defaults are put in at once, so a reference to the table
// taken earlier never shows the empty slots after the return.
void ResetShellHooks() {
  TShellHooks& h = ShellHooks();
  h = TShellHooks{};
  FillDefaults(h);
  // The open, command and menu services are installed through their own functions and have no slot
  // in the table, so the assignment above doesn't reach them and each is given null separately.
  InstallOpenServices(nullptr);
  InstallCommandDialogs(nullptr);
  InstallCommandServices(nullptr);
  InstallMenuWindows(nullptr);
  InstallMenuDialogs(nullptr);
}

// The list object exists from the start, so List never gives null here, but nothing is enumerated
// until Enumerate is called.
IFontList::IFontList() : list_(std::make_unique<reru::CFontList>()) {}
IFontList::~IFontList() = default;
// Japanese faces first, as the font dialogs list them.
void IFontList::Enumerate() { list_->Enumerate(true); }
const reru::CFontList* IFontList::List() { return list_.get(); }
