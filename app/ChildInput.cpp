// Pointer, pen, wheel and key input of the document window on its way to the document
// controller and the input dispatcher, the guards that keep input away from a busy document,
// the cursor and the developer's timing reports.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/RefreshMask.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "brush/Tablet.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "platform/PointerInput.h"
#include "forms/Screen.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

// Qt last: its keyword macros must not reach the engine headers.
#include <QCursor>
#include <QPointF>
#include <QWidget>

namespace {

// Pointer sources of the controller.
constexpr std::int32_t kSourceTouch = 0;
constexpr std::int32_t kSourceLeft = 3;
constexpr std::int32_t kSourceMiddle = 4;
constexpr std::int32_t kSourceRight = 5;
constexpr int kVkReturn = 0x0D;
constexpr int kVkEscape = 0x1B;
constexpr int kVkA = 0x41;
// The temporary mode of straight-line drawing.
constexpr std::int32_t kStraightLineMode = 10;
// Notices to the frame.
constexpr int kNoticeMove = 1;
constexpr int kNoticeStroke = 3;
constexpr std::uint32_t kWheelRefresh = 0x200014;
// A finished stroke changed the current layer: its row in the layer panel (thumbnail, memory)
// is drawn again. The stroke's own mask names only what else it touched.
constexpr std::uint32_t kStrokeEndRefresh = refresh::kLayerList;

// Cursor codes of the dispatcher and the cursor table slots they show.
struct TCursorRow {
  int code;
  TCursor slot;
};
// The codes are unique, so the order of the rows does not matter to the search. Slots may repeat:
// codes 8 and 62 both show slot 29.
constexpr TCursorRow kCursorTable[] = {
    {1, 5},   {2, 52},  {3, 57},  {4, 53},  {6, 15},  {7, 16},  {8, 29},  {10, 6},  {12, 8},
    {13, 9},  {14, 10}, {15, 12}, {16, 13}, {17, 14}, {18, 11}, {19, 17}, {20, 18}, {21, crNo},
    {22, 19}, {23, 20}, {26, 66}, {27, 24}, {28, 25}, {29, 26}, {30, 27}, {31, 28}, {32, 30},
    {33, 31}, {34, 32}, {35, 33}, {36, crHourGlass}, {37, 34}, {38, 35}, {39, 36}, {40, 37}, {41, 38},
    {42, 39}, {43, 40}, {44, 41}, {45, 42}, {46, 43}, {47, 44}, {48, 45}, {49, 46}, {50, 47},
    {51, 48}, {52, 49}, {53, 50}, {54, 51}, {55, 54}, {56, 55}, {57, crIBeam}, {58, 56}, {59, 58},
    {62, 29},
};

// These accessors dereference the hooks without a test, so the shell has to fill them before the
// first input event reaches a window. The tablet below is the exception and may be missing.
IChildPanels& Panels() { return *ShellHooks().childPanels; }
IDebugLog& DebugLog() { return *ShellHooks().debugLog; }
reru::CMangaControl& Control() { return *ShellHooks().control; }
reru::CMangaSystem& System() { return *ShellHooks().system; }

// Null has two sources here, no tablet object or a tablet object without a device, and callers
// need to test just the one result.
CTablet* Tablet() {
  ITablet* tablet = ShellHooks().tablet.get();
  return tablet != nullptr ? tablet->Device() : nullptr;
}

// An open tablet is not enough: the pen must also be near the surface. With the pen lifted out of
// range the mouse counts as the pointer again.
bool TabletPenActive() {
  const CTablet* tablet = Tablet();
  return tablet != nullptr && tablet->IsOpen() && tablet->IsInProximity();
}

std::wstring Ms(std::uint64_t value) { return std::to_wstring(value); }

}  // namespace

// The table as the tests read it.
TCursor CursorSlotOf(int code) {
  // A code without a row, such as 5 or 9, falls through the loop and gives the default cursor.
  for (const TCursorRow& row : kCursorTable)
    if (row.code == code) return row.slot;
  return crDefault;
}

// --- Guards ------------------------------------------------------------------------------------

bool TMDIChild::Drawing() { return Event().GetBrush()->IsDrawing(); }
bool TMDIChild::Dragging() { return Event().GetMouse()->IsDragging(); }

// With the input thread on, pen samples become presses, moves and lifts through PressureToStroke.
// Mouse messages made from the same pen would feed the stroke a second time, so they are turned
// away while the tablet pen is near or the pen arrives as pointer input. Without the thread the
// mouse is always accepted.
bool TMDIChild::AcceptsMouseMessages() {
  if (!System().UseInputThread()) return true;
  const bool penViaPointer = MainForm != nullptr && MainForm->FPenViaPointer;
  return !(TabletPenActive() || penViaPointer);
}

// Mouse messages carry no pressure of their own. The tablet's live value is used while its pen is
// near, otherwise the one last stored in the control object.
double TMDIChild::CurrentPressure() {
  if (TabletPenActive()) return Tablet()->GetPressure();
  return Control().pointerPressure;
}

// Needs both the global switch and the choice PointerDown made for this stroke. Moves and lifts
// ask the same question, which keeps them on the route their press took.
bool TMDIChild::UsesInputThread() { return System().UseInputThread() && FQueuedStroke; }

// --- Pointer -----------------------------------------------------------------------------------

namespace {

// One bit for each button, so several can be held at once: a button with enum value 2 gets the
// mask 4.
std::uint32_t ButtonBit(TMouseButton button) { return 1u << static_cast<unsigned>(button); }

}  // namespace

void TMDIChild::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // Not noted as pressed here either, so its release ends nothing.
  if (RefusedWhileCommandRuns()) return;
  // FormMouseUp ignores a release whose bit is missing. The bit is set before the mouse message is
  // accepted or refused, so a press that is not passed on to PointerDown can still end as a click
  // that opens the menu.
  FButtonsDownHere |= ButtonBit(Button);
  FLastPress = TPoint{X, Y};
  // Any button other than middle or right counts as left.
  std::int32_t source = kSourceLeft;
  if (Button == mbMiddle) {
    FMiddlePressTime = reru::GetTickMs();
    source = kSourceMiddle;
  } else if (Button == mbRight) {
    source = kSourceRight;
  }
  // The id -1 marks input that has no pointer contact of its own; the tablet samples use it too.
  if (AcceptsMouseMessages()) PointerDown(X, Y, CurrentPressure(), -1, source);
}

std::uint32_t TMDIChild::PointerDown(double x, double y, double pressure, std::int32_t id,
                                     std::int32_t button) {
  // The route is chosen again only when the queue is empty. Switching while records wait would let
  // a direct press overtake them and reach the controller out of order.
  if (System().UseInputThread() && FInputThread && !FInputThread->HasPending()) {
    // A stroke can be queued only when the keys let it begin; a stroke behind queued records
    // keeps the routing of those.
    FQueuedStroke = Event().GetBrush()->CanBegin();
    // With Space held the press goes straight to the controller, whatever CanBegin answered.
    if (reru::IsKeyDown(plat::kVkSpace)) FQueuedStroke = false;
  }
  if (RefusedWhileCommandRuns() || Busy() || Previewing()) return 0;
  if (reru::IsKeyDown(kVkA)) Panels().UpdateAfterEdit();
  std::uint32_t mask = 0;
  // On the queued route the mask stays 0, because the record has not run yet. What it changes is
  // gathered by the input thread and picked up through TakePendingRefresh after the lift.
  if (UsesInputThread() && FInputThread) {
    FInputThread->Post(reru::LumbraMouseThread::kDown, &FTarget, x, y, pressure, id, button);
  } else {
    // A second press while a stroke is drawn is dropped.
    if (Drawing()) return 0;
    mask = FController->PointerDown(&FTarget, x, y, pressure, id, button);
  }
  Refresh(mask);
  DebugLog().PointerState();
  UpdateCaption();
  UpdateCursor(Event().CursorCode());
  // In this mode the timing is reported at the press, with the stroke flag forced to true, and the
  // report also resets the timing slots it has read.
  if (Event().GetTemporaryMode() == kStraightLineMode) {
    DebugLog().Line(L"Straight:");
    ReportPaintTiming(true);
  }
  return mask;
}

void TMDIChild::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  if (AcceptsMouseMessages()) PointerMove(X, Y, CurrentPressure(), -1);
  ReportViewCache(reru::IsKeyDown(plat::kVkSpace));
  IDebugLog& log = DebugLog();
  if (log.LogMessages()) {
    log.Line(L"FormMouseMove");
    log.PointerState();
  }
}

std::uint32_t TMDIChild::PointerMove(double x, double y, double pressure, std::int32_t id) {
  // The caption shows the queue's state before this move is added to it.
  if (System().UseInputThread() && MainForm != nullptr && FInputThread) {
    MainForm->SetCaption(L"CanBegin: " + std::to_wstring(FQueuedStroke ? 1 : 0) + L" / QI: " +
                         std::to_wstring(FInputThread->GetReadIndex()) + L" / Skip: " +
                         std::to_wstring(FInputThread->GetSkipped()));
  }
  UpdateCursor(Event().CursorCode());
  Panels().Notice(kNoticeMove);
  const std::uint32_t start = reru::GetTickMs();
  std::uint32_t mask = 0;
  // Posting passes the left source only to fill the record; a move on the direct route has no
  // source argument.
  if (UsesInputThread() && FInputThread) {
    FInputThread->Post(reru::LumbraMouseThread::kMove, &FTarget, x, y, pressure, id, kSourceLeft);
  } else {
    mask = FController->PointerMove(&FTarget, x, y, pressure, id);
  }
  // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and an end
  // of 0x10 give 32 ms. On the queued route this measures the posting, not the work.
  const std::uint32_t spent = reru::GetTickMs() - start;
  Refresh(mask);
  const reru::CMangaEventMouse& mouse = *Event().GetMouse();
  // The time goes to the navigator only for drags that move or rotate something: a layer, a
  // floating piece or the move tool. Other drags and plain hovering leave its figure alone.
  if (mouse.IsDragging() &&
      (mouse.moveLayer != 0 || mouse.moveFloating != 0 || mouse.rotateLayer != 0 ||
       reru::GetMangaTool().IsMove() || ShellHooks().floating->IsActive(View()))) {
    Panels().NavigatorFrameTime(spent);
  }
  UpdateCaption();
  TrackCursorInView();
  return mask;
}

std::uint32_t TMDIChild::PointerUp(double x, double y, double pressure, std::int32_t id) {
  std::uint32_t mask = 0;
  // The routing is not decided anew here. A lift sent down the other route could arrive before its
  // own press or leave the queued stroke without an end.
  if (UsesInputThread() && FInputThread) {
    FInputThread->Post(reru::LumbraMouseThread::kUp, &FTarget, x, y, pressure, id, kSourceLeft);
  } else {
    // A stroke has ended when the brush was drawing before the call and is not drawing after it.
    // The state must be read first, since the controller's PointerUp changes it.
    const bool wasDrawing = Drawing();
    mask = FController->PointerUp(&FTarget, x, y, pressure, id);
    if (wasDrawing && !Drawing()) mask |= kStrokeEndRefresh;
  }
  Refresh(mask);
  DebugLog().PointerState();
  return mask;
}

// Builds the adapter through which queued records are run. It holds a reference to this window, so
// the window has to outlive it.
std::unique_ptr<reru::IPointerTarget> TMDIChild::MakeQueuedTarget() {
  // The queued records reach the controller as the direct path's calls do.
  class TQueuedTarget final : public reru::IPointerTarget {
   public:
    explicit TQueuedTarget(TMDIChild& child) : child_(child) {}
    std::uint32_t PointerDown(reru::IRedrawTarget* window, double x, double y, double pressure,
                              std::int32_t id, std::int32_t source) override {
      // Calls the controller and not the window's own PointerDown, which would post the record to
      // the queue again. No refresh is made here either; the mask goes back to the caller.
      return child_.Controller().PointerDown(window, x, y, pressure, id, source);
    }
    std::uint32_t PointerMove(reru::IRedrawTarget* window, double x, double y, double pressure,
                              std::int32_t id) override {
      return child_.Controller().PointerMove(window, x, y, pressure, id);
    }
    std::uint32_t PointerUp(reru::IRedrawTarget* window, double x, double y, double pressure,
                            std::int32_t id) override {
      return child_.Controller().PointerUp(window, x, y, pressure, id);
    }
    bool IsDrawing() const override { return child_.Drawing(); }

   private:
    TMDIChild& child_;
  };
  return std::make_unique<TQueuedTarget>(*this);
}

void TMDIChild::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // Only a press on the canvas begins anything that a release could end: strokes, drags, the
  // text tool's click, the menu. A button that went down elsewhere is let go here when a drag
  // from another program that lets the pointer's motion through ends over the canvas.
  if ((FButtonsDownHere & ButtonBit(Button)) == 0) return;
  // The bit is cleared before the busy test, so a release that is then ignored still forgets its
  // press and cannot leave the button marked as held.
  FButtonsDownHere &= ~ButtonBit(Button);
  if (Busy() || Previewing()) return;
  EnableApplyButtons();
  // Read before PointerUp, which may end the stroke; the timing report and the stroke notice below
  // depend on the state before the release.
  const bool wasDrawing = Drawing();
  const reru::CMangaTool& tool = reru::GetMangaTool();
  const bool fillTool = tool.IsBucket() || tool.IsSelectMagic();
  // The wand's setting stands in for every tool that is not the bucket. That does no harm, because
  // the value is read only inside the fill tool branch.
  const bool gapArmed = tool.IsBucket() ? Control().bucketLeak > 0 : Control().wandLeak > 0;

  // The mouse part notes the press where the window did.
  const bool rightClick = Button == mbRight && FLastPress == TPoint{X, Y};
  // A middle click may wander a little but must be short. The limits are exclusive: a movement
  // equal to kMiddleClickDistance on either axis, or a hold of exactly kMiddleClickMs, is no
  // click.
  const std::uint32_t held = reru::GetTickMs() - FMiddlePressTime;
  const bool middleClick = Button == mbMiddle && held < kMiddleClickMs &&
                           std::abs(X - FLastPress.X) < kMiddleClickDistance &&
                           std::abs(Y - FLastPress.Y) < kMiddleClickDistance;

  // The release is passed on before the menu opens and before the text tool looks at it, so on the
  // direct route both find the press already finished by the controller.
  if (AcceptsMouseMessages()) PointerUp(X, Y, CurrentPressure(), -1);
  if ((rightClick || middleClick) && Event().NoKeys()) PopupCanvasMenu(Button, X, Y);
  TextToolClick(X, Y);

  IChildPanels& panels = Panels();
  panels.ClearNavigatorStatus();
  Refresh(reru::RefreshNavigator);
  panels.RefreshUndoButtons();
  panels.RefreshToolOptions();
  UpdateCaption();
  UpdateCursor(Event().CursorCode());
  ShellHooks().childFiles->TouchInput(*this);
  // A lift that was just queued has not run, so the stroke's times are incomplete. Reporting now
  // would also reset the slots while the queued work still has to write to them.
  if (!FInputThread || !FInputThread->HasPending()) ReportPaintTiming(wasDrawing);
  if (wasDrawing) panels.Notice(kNoticeStroke);

  // Space held means the press was not meant for the fill tool, so no fill is reported and the
  // fill slots are kept.
  if (fillTool && !reru::IsKeyDown(plat::kVkSpace)) {
    IDebugLog& log = DebugLog();
    reru::CMangaBench& bench = reru::CMangaBench::GetInstance();
    if (log.Visible()) {
      static const wchar_t* const kPhases[] = {L"Pre ", L"Rst ", L"Ext ", L"Shr ", L"Fld ",
                                               L"Shr2 ", L"Fld2 ", L"Etc ", L"Fill "};
      std::uint64_t sum = 0;
      std::wstring first;
      std::wstring second;
      for (int i = 0; i < 9; ++i) {
        // The nine phases lie in slots 60 to 68 in the order of their labels. Indices 0 to 4 go on
        // the first line and 5 to 8 on the second, so slot 65 opens the second line.
        const std::uint64_t ms = bench.Elapsed(60 + i);
        sum += ms;
        std::wstring& line = i < 5 ? first : second;
        if (!line.empty()) line += L",  ";
        line += kPhases[i] + Ms(ms);
      }
      if (gapArmed) {
        log.Line(first);
        log.Line(second);
      }
      log.Line(L"Bucket/Wand: " + Ms(sum) + L" ms");
      log.Line(L"");
    }
    // Reset with the log hidden as well, so times of earlier fills do not add to the next report
    // once the log is opened.
    bench.ResetFill();
  }
}

// Places a text object when a click of the text tool both starts and ends where text is allowed.
// The press comes from the mouse part, already in canvas coordinates, while the release is given
// in window coordinates and converted here.
void TMDIChild::TextToolClick(int x, int y) {
  reru::CMangaEvent& event = Event();
  const reru::CMangaEventMouse& mouse = *event.GetMouse();
  if (!reru::GetMangaTool().IsText() || mouse.IsDragging()) return;
  // Positions are cut to whole canvas pixels towards zero before they are tested: 12.9 becomes 12
  // and -0.4 becomes 0. The object is later created at the same cut release position that was
  // tested.
  const double pressX = std::trunc(mouse.press.x);
  const double pressY = std::trunc(mouse.press.y);
  const reru::NPOINT release = View().ScreenToCanvas(x, y);
  const double releaseX = std::trunc(release.x);
  const double releaseY = std::trunc(release.y);
  if (!event.CanPlaceText(pressX, pressY) || !event.CanPlaceText(releaseX, releaseY)) return;
  const reru::CMangaEngine* engine = Document();
  const reru::CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
  // Text objects are added to vector layers only; without a document, a current layer or a vector
  // layer the click does nothing.
  if (layer == nullptr || !layer->IsVector()) return;
  Panels().AddTextObject(static_cast<int>(releaseX), static_cast<int>(releaseY));
}

// --- Pen ---------------------------------------------------------------------------------------

void TMDIChild::PointerPenSample(double x, double y, double pressure, double altitude, std::int32_t id) {
  // A running command blocks new pen input, but a stroke or contact that has already begun is let
  // through. Otherwise its lift would be lost and the pen would stay marked as down.
  if (CommandRunning() && !Drawing() && !FPenDown) return;
  // The queued route takes position and pressure only; the altitude is used just by the direct
  // route below.
  if (System().UseInputThread()) {
    PressureToStroke(x, y, pressure, id);
    return;
  }
  bool ended = false;
  // The sample's mask is not applied; only the end of the stroke shows in the layer panel.
  Event().PenSample(&FTarget, x, y, pressure, altitude, ended);
  if (ended) Refresh(kStrokeEndRefresh);
}

void TMDIChild::TabletPenSample(double x, double y, double pressure, double altitude) {
  if (CommandRunning() && !Drawing() && !FPenDown) return;
  if (System().UseInputThread()) {
    PressureToStroke(x, y, pressure, -1);
    return;
  }
  bool ended = false;
  const std::uint32_t mask = Event().TabletSample(&FTarget, x, y, pressure, altitude, ended);
  // Unlike the pointer pen above, the sample's own mask is applied here, joined with the layer row
  // when the stroke ended.
  Refresh(ended ? mask | kStrokeEndRefresh : mask);
}

// Turns a stream of pressure samples into press, move and lift, with FPenDown as the memory
// between calls. The pressures 0, 0.4, 0.6, 0, 0 give nothing, a press, a move, a lift and nothing
// again.
void TMDIChild::PressureToStroke(double x, double y, double p, std::int32_t id) {
  enum { kNone, kDown, kMove, kUp } step = kNone;
  if (!FPenDown) {
    if (p > 0) {
      FPenDown = true;
      step = kDown;
    }
  } else if (p > 0) {
    step = kMove;
  } else {
    FPenDown = false;
    step = kUp;
  }
  if (step == kNone) return;
  const reru::CMangaControl& control = Control();
  // While the current stroke has no points the pressure is sent as 0, whatever the sample says.
  // With pressure switched off the next line overrides this with 1.0, so a first sample of 0.4
  // goes on as 0.0 or as 1.0, never as 0.4.
  double pressure = control.GetStroke().GetPointCount() == 0 ? 0.0 : p;
  if (!control.pressure) pressure = 1.0;
  switch (step) {
    case kDown: PointerDown(x, y, pressure, id, kSourceLeft); break;
    case kMove: PointerMove(x, y, pressure, id); break;
    default: PointerUp(x, y, pressure, id); break;
  }
}

void TMDIChild::PaintBoxPointer(TPointerPhase phase, std::uint32_t id, bool& handled) {
  // Set first, so each early return leaves the event to the desktop; only touch contacts are
  // taken.
  handled = false;
  plat::PointerState state;
  if (MainForm == nullptr || !plat::GetPointerState(id, state)) return;
  TPointerMessage m;
  m.id = static_cast<std::int32_t>(id);
  // The state is in the paint box's client coordinates and the message wants screen coordinates.
  // Mapping a QPointF keeps fractions of a pixel.
  const QPointF screen =
      PaintBox->ClientWidget()->mapToGlobal(QPointF(state.x, state.y));
  m.screenX = screen.x();
  m.screenY = screen.y();
  if (state.type == plat::PointerType::Pen) {
    // The pen is left to the desktop as well, which turns it into mouse input; the brush part
    // then takes its samples from the pen only. A lift is a sample of pressure 0.
    m.type = TPointerMessage::Pen;
    if (phase == ppLeave) {
      m.kind = TPointerMessage::Leave;
      MainForm->HandlePointerMessage(this, m);
      return;
    }
    // Pen messages never use the Up kind here: a lift goes out as an Update with pressure 0,
    // followed by a Leave at the end of the method.
    m.kind = phase == ppDown ? TPointerMessage::Down : TPointerMessage::Update;
    m.pressure = phase == ppUp ? 0 : state.pressure;
    m.eraser = state.eraser;
  } else if (state.type == plat::PointerType::Touch) {
    // Fingers never hover: a contact ends by lifting.
    if (phase == ppLeave) return;
    // A finger is the controller's alone (one draws or moves, two pan and zoom): taken, so the
    // desktop makes no mouse input of it.
    m.type = TPointerMessage::Touch;
    m.kind = phase == ppDown ? TPointerMessage::Down
             : phase == ppUp ? TPointerMessage::Up
                             : TPointerMessage::Update;
    handled = true;
  } else {
    return;
  }
  MainForm->HandlePointerMessage(this, m);
  if (m.type == TPointerMessage::Pen && phase == ppUp) {
    // Lifted: the mouse and fingers draw again, at full pressure, until the pen comes back.
    m.kind = TPointerMessage::Leave;
    MainForm->HandlePointerMessage(this, m);
  }
}

// Fingers bypass the input thread and go straight to the controller at full pressure. Only the
// press is refused while a command runs; moves and lifts pass, so a contact that has begun can
// still end.
std::uint32_t TMDIChild::TouchDown(double x, double y, std::int32_t id) {
  if (RefusedWhileCommandRuns()) return 0;
  return FController->PointerDown(&FTarget, x, y, 1.0, id, kSourceTouch);
}

std::uint32_t TMDIChild::TouchMove(double x, double y, std::int32_t id) {
  return FController->PointerMove(&FTarget, x, y, 1.0, id);
}

std::uint32_t TMDIChild::TouchUp(double x, double y, std::int32_t id) {
  const bool wasDrawing = Drawing();
  const std::uint32_t mask = FController->PointerUp(&FTarget, x, y, 1.0, id);
  // Only the layer row is refreshed here. The controller's mask is returned unapplied, and the
  // caller has to deal with it.
  if (wasDrawing && !Drawing()) Refresh(kStrokeEndRefresh);
  return mask;
}

// Hands over the gathered result of queued input once for each lift seen. Clearing the flag makes
// the next call return false, with mask 0 and strokeDrawn false, until another lift has run.
bool TMDIChild::TakePendingRefresh(std::uint32_t& mask, bool& strokeDrawn) {
  mask = 0;
  strokeDrawn = false;
  if (!FInputThread || !FInputThread->IsUpSeen()) return false;
  FInputThread->SetUpSeen(false);
  mask = static_cast<std::uint32_t>(FInputThread->GetFlags());
  strokeDrawn = FInputThread->GetDrawingSeen();
  if (strokeDrawn) mask |= kStrokeEndRefresh;
  return true;
}

void TMDIChild::DrawAntsFrame(int frame, int dx, int dy, bool moving, bool layerHighlighted) {
  if (Document() == nullptr) return;
  View().GetViewEvent()->DrawAnts(&FTarget, frame, dx, dy, moving, layerHighlighted);
}

// --- Cursor ------------------------------------------------------------------------------------

void TMDIChild::UpdateCursor(int code) {
  const TCursor slot = CursorSlotOf(code);
  // The slots are compared, not the codes, so going from code 8 to 62 sets nothing. Code that sets
  // the paint box's cursor elsewhere would leave FShownCursor out of date and the next change
  // might be skipped.
  if (slot == FShownCursor) return;
  FShownCursor = slot;
  PaintBox->SetCursor(slot);
}

// Acts only when the pointer crosses the edge of the canvas area; calls without a crossing return
// early. The position is asked from the system and does not depend on the event that led here.
void TMDIChild::TrackCursorInView() {
  reru::CMangaView& view = View();
  const QPoint global = QCursor::pos();
  const TPoint client = PaintBox->ScreenToClient(TPoint{global.x(), global.y()});
  // The inset is taken off on both sides: with an inset of 10 and a view 800 wide the area runs
  // from 10 to 790.
  const TRect area{kCanvasInset, kCanvasInset, kCanvasInset + view.ViewWidth() - 2 * kCanvasInset,
                   kCanvasInset + view.ViewHeight() - 2 * kCanvasInset};
  const bool inside = area.Contains(client);
  if (inside == FCursorInView) return;
  const bool dragging = Dragging();
  // The flush and the outline redraw are left out during a drag, but the new inside state is still
  // recorded, so they are not made up for when the drag ends.
  if (CTablet* tablet = Tablet(); tablet != nullptr && tablet->IsOpen() && !dragging) tablet->Flush();
  if (view.ShowsBrushOutline() && !dragging) Redraw();
  view.SetCursorInside(inside);
  IChildPanels& panels = Panels();
  if (inside && panels.LayerHighlightShown()) {
    Redraw();
    panels.ClearLayerHighlight();
  }
  FCursorInView = inside;
}

// --- Wheel -------------------------------------------------------------------------------------

namespace {

// The wheel zooms about the view centre when the pointer is not over the canvas area.
bool OverCanvas(TMDIChild& child, TPoint screen, TPoint& client) {
  // Filled in even when the answer is false; the wheel handlers then zoom about the centre and
  // ignore it.
  client = child.PaintBox->ScreenToClient(screen);
  const reru::CMangaView& view = child.View();
  const int inset = TMDIChild::kCanvasInset;
  const TRect area{inset, inset, inset + view.ViewWidth() - 2 * inset,
                   inset + view.ViewHeight() - 2 * inset};
  return area.Contains(client);
}

}  // namespace

void TMDIChild::FormMouseWheelDown(TObject*, TShiftState, TPoint MousePos, bool& Handled) {
  // Marked as handled before the guards, so a refused turn is swallowed and not passed on to
  // another control.
  Handled = true;
  if (RefusedWhileHeld() || Busy() || Previewing() || Drawing()) return;
  TPoint client;
  const bool over = OverCanvas(*this, MousePos, client);
  // Turning the wheel down zooms in, turning it up zooms out.
  ZoomStep(true, !over, client);
  if (Panels().LayerHighlightShown()) {
    Panels().ClearLayerHighlight();
    Redraw();
  }
}

void TMDIChild::FormMouseWheelUp(TObject*, TShiftState, TPoint MousePos, bool& Handled) {
  Handled = true;
  if (RefusedWhileHeld() || Busy() || Previewing() || Drawing()) return;
  TPoint client;
  const bool over = OverCanvas(*this, MousePos, client);
  ZoomStep(false, !over, client);
  if (Panels().LayerHighlightShown()) {
    Panels().ClearLayerHighlight();
    Redraw();
  }
}

// For callers without a mouse event, so the pointer is looked up here. Nothing checks that it is
// over the canvas; the caller decides with aboutCentre.
void TMDIChild::ZoomStepIn(bool aboutCentre) {
  const QPoint global = QCursor::pos();
  ZoomStep(true, aboutCentre, PaintBox->ScreenToClient(TPoint{global.x(), global.y()}));
}

void TMDIChild::ZoomStepOut(bool aboutCentre) {
  const QPoint global = QCursor::pos();
  ZoomStep(false, aboutCentre, PaintBox->ScreenToClient(TPoint{global.x(), global.y()}));
}

void TMDIChild::ZoomStep(bool in, bool aboutCentre, TPoint pointer) {
  // Tested again although the wheel handlers already did, because ZoomStepIn and ZoomStepOut
  // arrive here without any guard.
  if (Document() == nullptr || RefusedWhileHeld()) return;
  {
    // The inner block ends the wait scope before the caption and the panels are brought up to
    // date.
    reru::CWaitCursorScope wait;
    // The canvas point under the pointer (clamped into the canvas) stays under it; with
    // "ZoomCenter" the view zooms about its centre whatever the pointer.
    reru::CMangaViewEvent& view = *View().GetViewEvent();
    if (aboutCentre) {
      if (in) view.ZoomIn(&FTarget);
      else view.ZoomOut(&FTarget);
    } else {
      if (in) view.ZoomInAt(&FTarget, pointer.X, pointer.Y);
      else view.ZoomOutAt(&FTarget, pointer.X, pointer.Y);
    }
  }
  UpdateCaption();
  Refresh(kWheelRefresh);
  Refresh(reru::RefreshNavigator);
}

// --- Keys --------------------------------------------------------------------------------------

std::uint32_t TMDIChild::CommitPendingMove() {
  if (Document() == nullptr || Drawing()) return 0;
  const std::uint32_t mask = Event().GetMouse()->CommitMove(&FTarget);
  Refresh(mask);
  // A mask of 0 is taken as nothing committed, so the undo buttons are left as they are.
  if (mask != 0) Panels().RefreshUndoButtons();
  return mask;
}

std::uint32_t TMDIChild::CancelPendingMove() {
  if (Document() == nullptr || Drawing()) return 0;
  const std::uint32_t mask = Event().GetMouse()->CancelMove(&FTarget);
  Refresh(mask);
  return mask;
}

void TMDIChild::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  IChildPanels& panels = Panels();
  // These two panel updates come before the guards and so run even during a stroke. They ask
  // whether the key is held, not which key this event is for, so another key pressed while Enter
  // is down triggers them too.
  if (reru::IsKeyDown(kVkReturn)) panels.UpdateAfterEdit();
  if (reru::IsKeyDown(kVkEscape)) panels.UpdateAfterLayerChange();
  if (Drawing() || Busy() || Previewing() || panels.LayerHighlightShown()) return;
  // Enter fixes the move tool's pending move, Esc puts it back.
  if (Key == kVkReturn) CommitPendingMove();
  if (Key == kVkEscape) CancelPendingMove();
  reru::CMangaEvent& event = Event();
  // Notes the time of an Alt press only while no temporary mode is on.
  if (Key == plat::kVkMenu && event.GetTemporaryMode() == 0) FKeyTime = reru::GetTickMs();
  Refresh(event.KeyDown(&FTarget, Key));
  UpdateCaption();
  UpdateCursor(event.CursorCode());
  panels.NavigatorCursor(reru::IsKeyDown(plat::kVkControl) && reru::IsKeyDown(plat::kVkSpace));
  if (panels.PointerOverLayerList()) panels.LayerListKeys(true);
  if (panels.PointerOverObjectList()) panels.RefreshObjectPanel();
}

void TMDIChild::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
  IChildPanels& panels = Panels();
  // Unlike FormKeyDown this does not stop for a stroke in progress, so the dispatcher still learns
  // that a key was let go while drawing.
  if (Busy() || Previewing() || panels.LayerHighlightShown()) return;
  FKeyTime = reru::GetTickMs();
  reru::CMangaEvent& event = Event();
  // Read before KeyUp, which may change the mode; the navigator's timing is logged when the mode
  // being left was 1.
  const std::int32_t state = event.GetTemporaryMode();
  Refresh(event.KeyUp(&FTarget, Key));
  UpdateCaption();
  Refresh(reru::RefreshNavigator);
  panels.RefreshUndoButtons();
  if (panels.PointerOverLayerList()) panels.LayerListKeys(false);
  if (panels.PointerOverObjectList()) panels.RefreshObjectPanel();
  if (state == 1) panels.NavigatorTimingToLog();
  UpdateCursor(event.CursorCode());
  panels.NavigatorCursor(reru::IsKeyDown(plat::kVkControl) && reru::IsKeyDown(plat::kVkSpace));
}

// Keys go to the active window only: the one left keeps those it saw go down, and this one
// never saw those pressed while another had the keyboard. Its key table starts again from the
// keys held now, so that a key held when its canvas is pressed governs that press.
void TMDIChild::FormActivate(TObject*) {
  reru::CMangaEvent& event = Event();
  event.AfterCommand(&FTarget);
  UpdateCursor(event.CursorCode());
}

void TMDIChild::FormDblClick(TObject*) {
  if (RefusedWhileCommandRuns() || Busy() || Previewing()) return;
  reru::CMangaEvent& event = Event();
  // The dispatcher gets the double click with every tool; what follows is for the text tool alone.
  Refresh(event.DoubleClick(&FTarget));
  if (!reru::GetMangaTool().IsText() || reru::IsKeyDown(plat::kVkSpace) ||
      reru::IsKeyDown(plat::kVkNonConvert) || ShellHooks().floating->IsActive(View()))
    return;
  int layer = -1;
  int object = -1;
  // An object under the pointer wins over its layer: the layer test runs only when no object was
  // hit. Both indices start at -1 and are filled in by the hit tests.
  if (event.HitTextObject(layer, object, true)) {
    Panels().EditTextObject(layer, object);
    event.SetScrollLock();
  } else if (event.HitTextLayer(layer)) {
    Panels().EditTextLayer(layer);
    event.SetScrollLock();
  }
}

void TMDIChild::ScrollBarXScroll(TObject*) {
  // The bar goes back to where the view stays.
  if (RefusedWhileHeld()) return UpdateScrollBars();
  View().ScrollFromBars();
  Redraw();
  Refresh(reru::RefreshNavigator);
}

void TMDIChild::ScrollBarYScroll(TObject*) {
  if (RefusedWhileHeld()) return UpdateScrollBars();
  View().ScrollFromBars();
  Redraw();
  Refresh(reru::RefreshNavigator);
}

// --- Developer reports -------------------------------------------------------------------------

void TMDIChild::ReportPaintTiming(bool strokeDrawn) {
  // Writes the times of the last stroke to the log and then resets the slots. The reset also runs
  // when nothing is written, so a hidden log or a release without a stroke does not let times pile
  // up for the next report.
  reru::CMangaBench& bench = reru::CMangaBench::GetInstance();
  IDebugLog& log = DebugLog();
  if (log.Visible() && strokeDrawn) {
    const std::uint64_t timing[4] = {bench.Elapsed(0), bench.Elapsed(1), bench.Elapsed(2), bench.Elapsed(3)};
    // The percentages are cut, so they may not add up to 100: times of 1, 1, 1 and 0 show 33 %
    // three times. A sum of 0 gives 0 and avoids the division.
    const std::uint64_t sum = timing[0] + timing[1] + timing[2] + timing[3];
    // Whole percent, truncated.
    auto share = [sum](std::uint64_t v) { return std::to_wstring(sum != 0 ? v * 100 / sum : 0); };
    const reru::CMangaEngine* engine = Document();
    const reru::CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
    const bool watercolour = layer != nullptr && layer->GetEffect() != 0;
    // With no time in the first slot the whole report is left out, the detail lines included.
    if (timing[0] != 0) {
      log.Line(L"draw " + Ms(timing[0]) + L" (" + share(timing[0]) + L" %), " +
               (watercolour ? L"mm+wc " : L"mm ") + Ms(timing[1]) + L" (" + share(timing[1]) + L" %), " +
               L"view " + Ms(timing[2]) + L" (" + share(timing[2]) + L" %), " + L"ht " + Ms(timing[3]) +
               L" (" + share(timing[3]) + L" %)");
      log.Line(L"draw:draw " + Ms(bench.Elapsed(20)) + L", draw:blt " + Ms(bench.Elapsed(21)) +
               L", draw:ave " + Ms(bench.Elapsed(22)));
      if (watercolour) {
        log.Line(L"wc:get " + Ms(bench.Elapsed(30)) + L", wc:ext " + Ms(bench.Elapsed(31)) + L", wc:cpy " +
                 Ms(bench.Elapsed(32)) + L", wc:apl " + Ms(bench.Elapsed(33)) + L", wc:upd " + Ms(bench.Elapsed(34)));
      }
      log.Line(L"");
    }
  }
  // The slots the report reads.
  bench.ResetStroke();
  bench.ResetBrush();
  bench.ResetEdge();
}

void TMDIChild::ReportViewCache(bool spaceHeld) {
  IDebugLog& log = DebugLog();
  if (!spaceHeld || !log.Visible()) return;
  // The tile cache of the new display path keeps no figures yet, so only the scroll cache of
  // the current path is reported.
  if (MainForm != nullptr && MainForm->FDevViewMode == 3) return;
  reru::CMangaViewSC& cache = View().GetScrollCache();
  int count = 0;
  int capacity = 0;
  // This call also fills count and capacity, so it has to come before the text is put together.
  const std::uint64_t mib = cache.MemoryMiB(count, capacity);
  log.Status(L"<Current Mode> SC: " + std::to_wstring(cache.HitPercentage()) + L" % , " +
             std::to_wstring(mib) + L" [MB] , " + std::to_wstring(count) + L"/" +
             std::to_wstring(capacity) + L" [units]");
}
