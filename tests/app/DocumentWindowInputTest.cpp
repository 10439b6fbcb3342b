// Input of the document window: pressure to strokes, the menu rule, the wheel, guards, the
// cursor table, the input thread and a pen stroke arriving as pen and as mouse input.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "document/LumbraMouseThread.h"
#include "document/MangaEngine.h"
#include "app/MainCursors.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "forms/Menus.h"
#include "view/MangaViewInfo.h"
#include "tests/app/ChildFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

class DocumentWindowInputTest : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    plat::InstallTickSource([this] { return now_; });
    SetPopupMenuScript([this](TPopupMenu* menu, int, int) -> TMenuItem* {
      shown_.push_back(menu);
      return nullptr;
    });
  }
  void TearDown() override {
    SetPopupMenuScript(nullptr);
    plat::InstallTickSource(nullptr);
    plat::ReleaseAllKeys();
    ShellHooks().system->SetUseInputThread(false);
    reru::CMangaControl& control = *ShellHooks().control;
    control.pressure = 1;
    control.GetStroke().Clear();
    control.pointerPen = 0;
    control.pointerPenOver = 0;
    control.pointerPressure = 1.0;
    ChildFixture::TearDown();
  }
  std::uint32_t now_ = 100000;
  std::vector<TPopupMenu*> shown_;
};

// --- Pressure to strokes -----------------------------------------------------------------------

TEST_F(DocumentWindowInputTest, PressureTransitionsBecomeOneDownMovesAndOneUp) {
  struct Case {
    const char* what;
    std::vector<double> samples;
    bool usePressure;
    int strokePoints;  // points the current stroke holds meanwhile
    std::string kinds;
    std::vector<double> pressures;
  };
  const Case cases[] = {
      {"a stroke", {0.0, 0.5, 0.5, 0.0}, true, 1, "dmu", {0.5, 0.5, 0.0}},
      {"a first 0 does nothing", {0.0}, true, 1, "", {}},
      {"two strokes", {0.3, 0.0, 0.0, 0.7, 0.0}, true, 1, "dudu", {0.3, 0.0, 0.7, 0.0}},
      {"an empty stroke passes 0", {0.5, 0.5, 0.0}, true, 0, "dmu", {0.0, 0.0, 0.0}},
      {"pressure off carries 1.0", {0.0, 0.5, 0.25, 0.0}, false, 0, "dmu", {1.0, 1.0, 1.0}},
      {"pressure off with points", {0.2, 0.0}, false, 3, "du", {1.0, 1.0}},
  };
  reru::CMangaControl& control = *ShellHooks().control;
  for (const Case& c : cases) {
    TMDIChild* child = OpenDocument();
    control.pressure = c.usePressure ? 1 : 0;
    control.GetStroke().Clear();
    for (int i = 0; i < c.strokePoints; ++i) {
      reru::TStrokePoint p;
      p.x = i * 10.0;
      p.pressure = 1.0;
      control.GetStroke().AddPoint(p, 1.0, true, false);
    }
    log_->calls.clear();
    for (double s : c.samples) child->PressureToStroke(40, 30, s, 7);
    std::string kinds;
    std::vector<double> pressures;
    for (const TPointerCall& call : log_->calls) {
      kinds += call.kind;
      pressures.push_back(call.pressure);
      EXPECT_EQ(call.id, 7) << c.what;
      if (call.kind == 'd') {
        EXPECT_EQ(call.source, 3) << c.what;
      }
    }
    EXPECT_EQ(kinds, c.kinds) << c.what;
    EXPECT_EQ(pressures, c.pressures) << c.what;
    EXPECT_FALSE(child->PenDown()) << c.what;
    TObject::Free(child);
  }
}

// --- Menu rule ---------------------------------------------------------------------------------

TEST_F(DocumentWindowInputTest, AQuickMiddleClickOrARightClickWithoutDragOpensTheMenu) {
  struct Case {
    const char* what;
    TMouseButton button;
    std::uint32_t heldMs;
    int dx, dy;
    bool keyHeld;
    bool opens;
  };
  const Case cases[] = {
      {"middle 299 ms, 9 px", mbMiddle, 299, 9, -9, false, true},
      {"middle 300 ms", mbMiddle, 300, 0, 0, false, false},
      {"middle 10 px across", mbMiddle, 10, 10, 0, false, false},
      {"middle 10 px down", mbMiddle, 10, 0, -10, false, false},
      {"right click", mbRight, 2000, 0, 0, false, true},
      {"right drag of 1 px", mbRight, 5, 1, 0, false, false},
      {"right click with a key held", mbRight, 5, 0, 0, true, false},
      {"left click", mbLeft, 5, 0, 0, false, false},
  };
  TMDIChild* child = OpenDocument();
  for (const Case& c : cases) {
    shown_.clear();
    if (c.keyHeld) child->Event().KeyDown(&child->Target(), 0x10);
    child->FormMouseDown(child, c.button, TShiftState(), 100, 80);
    now_ += c.heldMs;
    child->FormMouseUp(child, c.button, TShiftState(), 100 + c.dx, 80 + c.dy);
    EXPECT_EQ(shown_.size(), c.opens ? 1u : 0u) << c.what;
    if (c.opens && !shown_.empty()) {
      EXPECT_EQ(shown_[0], child->PopupMenuBrush) << c.what;
    }
    if (c.keyHeld) child->Event().KeyUp(&child->Target(), 0x10);
  }
}

TEST_F(DocumentWindowInputTest, TheMenuFollowsTheToolAndItsSnapState) {
  TMDIChild* child = OpenDocument();
  reru::CMangaTool& tool = reru::GetMangaTool();
  reru::CMangaAlign& align = *ShellHooks().align;
  reru::CMangaControl& control = *ShellHooks().control;
  struct Case {
    const char* what;
    std::function<void()> set;
    TPopupMenu* menu;
  };
  const Case cases[] = {
      {"brush", [&] { tool.SetBrush(); }, child->PopupMenuBrush},
      {"eraser", [&] { tool.SetEraser(); }, child->PopupMenuBrush},
      {"brush drawing polylines", [&] { tool.SetBrush(); control.brushShapeMode = reru::BrushShapePolyline; }, nullptr},
      {"curve snap being edited",
       [&] { control.brushShapeMode = 0; align.SetSnapMode(reru::SnapCurve); align.SetEditMode(true); }, nullptr},
      {"rectangle selection", [&] { align.SetSnapMode(0); align.SetEditMode(false); tool.SetSelectRect(); },
       child->PopupMenuShape},
      {"bucket", [&] { tool.SetBucket(); }, child->PopupMenuShape},
      {"line", [&] { tool.SetLine(); }, nullptr},
      {"polygon selection", [&] { tool.SetSelectPolygon(); }, nullptr},
      {"move", [&] { tool.SetMove(); }, child->PopupMenuDiv},
      {"hand", [&] { tool.SetHandMove(); }, nullptr},
  };
  for (const Case& c : cases) {
    c.set();
    shown_.clear();
    child->PopupCanvasMenu(mbRight, 10, 10);
    if (c.menu == nullptr) {
      EXPECT_TRUE(shown_.empty()) << c.what;
    } else {
      EXPECT_EQ(shown_, std::vector<TPopupMenu*>{c.menu}) << c.what;
    }
  }
  tool.SetBrush();
  // The brush menu checks the current snap and enables what applies to it.
  align.SetSnapMode(reru::SnapRadial);
  child->PopupCanvasMenu(mbRight, 10, 10);
  EXPECT_TRUE(child->ItemSnapRad->Checked());
  EXPECT_FALSE(child->ItemSnapNone->Checked());
  EXPECT_TRUE(child->ItemSnapCenter->Enabled());
  EXPECT_FALSE(child->ItemSnapWay->Enabled());
  EXPECT_EQ(child->ItemSnapRad->Caption(), child->MessageTextU(14));
  // Without a frame under the point the division items are off.
  EXPECT_FALSE(child->RowDivItem2->Enabled());
  child->ItemSnapParaClick(child);
  EXPECT_EQ(align.GetSnapMode(), reru::SnapParallel);
  child->SetSnapDirection(12, 34);
  EXPECT_TRUE(align.IsEditMode());
  EXPECT_EQ(align.editOrigin, reru::IPOINT(12, 34));
  child->ClearSnapDirection();
  EXPECT_EQ(align.GetSnapMode(), reru::SnapNone);
  EXPECT_FALSE(align.IsEditMode());
  child->ItemShapeRuler2Click(child);
  EXPECT_EQ(align.GetGridMode(), reru::GridModeRulerMm);
  align.SetGridMode(0);
}

// --- Wheel -------------------------------------------------------------------------------------

class RecordingRefresh : public IFormRefresh {
 public:
  void Refresh(TRefreshTarget target, TMDIChild*) override { targets.push_back(target); }
  std::vector<TRefreshTarget> targets;
};

void SendWheel(QWidget* w, QPoint at, int delta) {
  QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

TEST_F(DocumentWindowInputTest, TheWheelTowardsTheUserZoomsInAboutThePointerOrNearTheEdgeAboutTheCentre) {
  TMDIChild* child = OpenDocument(2000, 1500);
  reru::CMangaView& view = child->View();
  QWidget* box = child->PaintBox->ClientWidget();
  const int w = view.ViewWidth();
  const int h = view.ViewHeight();
  struct Case {
    const char* what;
    QPoint at;
    int delta;
    bool in;
    bool aboutCentre;
  };
  const Case cases[] = {
      {"towards the user inside", {w / 4, h / 3}, -120, true, false},
      {"away from the user inside", {w / 4, h / 3}, 120, false, false},
      {"towards the user at the left edge", {1, h / 2 + 7}, -120, true, true},
      {"at the bottom edge", {w / 3, h - 2}, -120, true, true},
      {"two pixels in", {2, 2}, -120, true, false},
  };
  for (const Case& c : cases) {
    view.GetInfo()->SetZoom(1.0);
    view.CenterCanvas();
    const double before = view.GetInfo()->Zoom();
    const QPoint ref = c.aboutCentre ? QPoint(w / 2, h / 2) : c.at;
    const reru::NPOINT anchor = view.ScreenToCanvas(ref.x(), ref.y());
    auto refresh = std::make_unique<RecordingRefresh>();
    RecordingRefresh* r = refresh.get();
    ShellHooks().refresh = std::move(refresh);
    SendWheel(box, c.at, c.delta);
    const double after = view.GetInfo()->Zoom();
    EXPECT_EQ(after > before, c.in) << c.what;
    EXPECT_EQ(after < before, !c.in) << c.what;
    // The reference point keeps its canvas point.
    const reru::NPOINT moved = view.CanvasToScreen(anchor.x, anchor.y);
    EXPECT_NEAR(moved.x, ref.x(), 1.0) << c.what;
    EXPECT_NEAR(moved.y, ref.y(), 1.0) << c.what;
    // 0x200014: brush size, navigator and the scroll state.
    for (TRefreshTarget t : {TRefreshTarget::BrushSize, TRefreshTarget::NaviRepaint, TRefreshTarget::DocumentScroll}) {
      EXPECT_NE(std::find(r->targets.begin(), r->targets.end(), t), r->targets.end()) << c.what;
    }
    EXPECT_EQ(child->StatusBar->Panel(0).Text,
              std::to_wstring(static_cast<int>(after * 100)) + L"%") << c.what;
  }
}

TEST_F(DocumentWindowInputTest, TheWheelDoesNothingWhileAStrokeIsDrawnOrTheDocumentIsBusy) {
  TMDIChild* child = OpenDocument(2000, 1500);
  reru::CMangaView& view = child->View();
  QWidget* box = child->PaintBox->ClientWidget();
  view.GetInfo()->SetZoom(1.0);
  child->Event().GetBrush()->SetDrawing(true);
  SendWheel(box, QPoint(50, 50), -120);
  EXPECT_EQ(view.GetInfo()->Zoom(), 1.0);
  child->Event().GetBrush()->SetDrawing(false);
  child->Document()->SetResizing(true);
  SendWheel(box, QPoint(50, 50), -120);
  EXPECT_EQ(view.GetInfo()->Zoom(), 1.0);
  child->Document()->SetResizing(false);
  view.GetFilter()->SetPreviewing(true);
  SendWheel(box, QPoint(50, 50), -120);
  EXPECT_EQ(view.GetInfo()->Zoom(), 1.0);
  view.GetFilter()->SetPreviewing(false);
}

// --- Guards ------------------------------------------------------------------------------------

TEST_F(DocumentWindowInputTest, InputIsDroppedWhileTheDocumentIsBusyOrPreviewingAndASecondPressWhileDrawing) {
  TMDIChild* child = OpenDocument();
  child->FormMouseDown(child, mbLeft, TShiftState(), 10, 10);
  ASSERT_EQ(log_->calls.size(), 1u);
  EXPECT_EQ(log_->calls[0], (TPointerCall{'d', 10, 10, 1.0, -1, 3}));
  child->FormMouseUp(child, mbLeft, TShiftState(), 12, 11);
  ASSERT_EQ(log_->calls.size(), 2u);
  EXPECT_EQ(log_->calls[1].kind, 'u');

  const struct {
    const char* what;
    std::function<void(bool)> set;
  } guards[] = {
      {"busy", [&](bool on) { child->Document()->SetResizing(on); }},
      {"previewing", [&](bool on) { child->View().GetFilter()->SetPreviewing(on); }},
      {"drawing", [&](bool on) { child->Event().GetBrush()->SetDrawing(on); }},
  };
  for (const auto& g : guards) {
    log_->calls.clear();
    g.set(true);
    child->FormMouseDown(child, mbRight, TShiftState(), 10, 10);
    EXPECT_TRUE(log_->calls.empty()) << g.what;
    g.set(false);
  }
  // The middle button and the right button reach the controller with their own codes.
  log_->calls.clear();
  child->FormMouseDown(child, mbMiddle, TShiftState(), 5, 6);
  child->FormMouseDown(child, mbRight, TShiftState(), 5, 6);
  ASSERT_EQ(log_->calls.size(), 2u);
  EXPECT_EQ(log_->calls[0].source, 4);
  EXPECT_EQ(log_->calls[1].source, 5);
}

// A file dragged in from another program whose drag lets the pointer's motion through: the
// canvas sees the moves with the button held and then the release, but never the press, which
// went to the other program's window. Nothing may begin or end there; a press on the canvas
// still draws as always.
TEST_F(DocumentWindowInputTest, AButtonPressedInAnotherWindowNeitherBeginsNorEndsAnythingOnTheCanvas) {
  TMDIChild* child = OpenDocument();
  child->SetBounds(0, 0, 400, 300);
  child->Show();
  Pump();
  QWidget* canvas = child->PaintBox->ClientWidget();
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(canvas->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
  };
  const auto kinds = [&] {
    std::string k;
    for (const TPointerCall& c : log_->calls) k += c.kind;
    return k;
  };
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    log_->calls.clear();
    shown_.clear();
    for (int i = 0; i < 4; ++i) send(QEvent::MouseMove, QPoint(40 + 30 * i, 30 + 20 * i), Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, QPoint(130, 90), button, Qt::NoButton);
    EXPECT_EQ(kinds(), "mmmm") << int(button);
    EXPECT_TRUE(shown_.empty()) << int(button);
  }
  log_->calls.clear();
  send(QEvent::MouseButtonPress, QPoint(40, 30), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(kinds(), "dmu");
  // A second release without a press of its own is a stray again.
  send(QEvent::MouseButtonRelease, QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(kinds(), "dmu");
}

class HighlightingLayerPanel : public IChildPanels {
 public:
  bool LayerHighlightShown() override { return shown; }
  bool shown = true;
};

TEST_F(DocumentWindowInputTest, KeysAreIgnoredWhileTheLayerPanelHighlightsALayer) {
  auto panels = std::make_unique<HighlightingLayerPanel>();
  HighlightingLayerPanel* p = panels.get();
  ShellHooks().childPanels = std::move(panels);
  TMDIChild* child = OpenDocument();
  std::uint16_t key = 0x10;
  child->FormKeyDown(child, key, TShiftState());
  EXPECT_TRUE(child->Event().NoKeys());
  p->shown = false;
  child->FormKeyDown(child, key, TShiftState());
  EXPECT_FALSE(child->Event().NoKeys());
  child->FormKeyUp(child, key, TShiftState());
  EXPECT_TRUE(child->Event().NoKeys());
}

TEST_F(DocumentWindowInputTest, CursorCodesMapToTheirSlotsAndUnknownCodesToTheDefault) {
  const struct {
    int code;
    TCursor slot;
  } cases[] = {{1, 5},     {2, 52},   {10, 6},   {21, -18}, {36, -11}, {57, -4}, {59, 58},
               {62, 29},   {8, 29},   {0, crDefault}, {5, crDefault}, {60, crDefault}, {999, crDefault}};
  for (const auto& c : cases) EXPECT_EQ(CursorSlotOf(c.code), c.slot) << c.code;
  TMDIChild* child = OpenDocument();
  child->UpdateCursor(21);
  EXPECT_EQ(child->PaintBox->Cursor(), -18);
  child->UpdateCursor(77);
  EXPECT_EQ(child->PaintBox->Cursor(), crDefault);

  // What the pointer shows over the canvas: the program's own pictures from the screen's table,
  // the system's no-entry, hourglass and I-beam, and nothing of the window's own otherwise.
  ASSERT_GT(LoadProgramCursors(), 0);
  QWidget* box = child->PaintBox->Widget();
  struct Shown {
    int code;
    Qt::CursorShape shape;
  } shown[] = {{1, Qt::BitmapCursor},   {21, Qt::ForbiddenCursor}, {36, Qt::WaitCursor},
               {57, Qt::IBeamCursor},   {3, Qt::BitmapCursor}};
  for (const Shown& c : shown) {
    child->UpdateCursor(c.code);
    EXPECT_TRUE(box->testAttribute(Qt::WA_SetCursor)) << c.code;
    EXPECT_EQ(box->cursor().shape(), c.shape) << c.code;
  }
  // Two codes of one picture show the same one.
  child->UpdateCursor(8);
  const QPixmap cross = box->cursor().pixmap();
  child->UpdateCursor(62);
  EXPECT_EQ(box->cursor().pixmap().toImage(), cross.toImage());
  child->UpdateCursor(0);
  EXPECT_FALSE(box->testAttribute(Qt::WA_SetCursor));
}

// --- The frame's view of the window ------------------------------------------------------------

TEST_F(DocumentWindowInputTest, TheAltRuleMeasuresFromTheWindowsOwnKeyTime) {
  TMDIChild* child = OpenDocument();
  ASSERT_EQ(form_->ActiveChild(), child);
  struct Case {
    std::uint32_t held;
    bool toDocument;
  } cases[] = {{0, false}, {400, false}, {401, true}, {3000, true}};
  for (const Case& c : cases) {
    std::uint16_t alt = plat::kVkMenu;
    plat::SetKeyDown(plat::kVkMenu, true);
    child->FormKeyDown(child, alt, TShiftState());
    ASSERT_EQ(child->KeyTime(), now_) << c.held;
    ASSERT_FALSE(child->Event().NoKeys());
    now_ += c.held;
    EXPECT_EQ(form_->AppKeyMessage(false, plat::kVkMenu, true), c.toDocument) << c.held;
    if (c.toDocument) {
      // Taken from the menu bar: the document hears the release from the frame.
      EXPECT_TRUE(child->Event().NoKeys()) << c.held;
      EXPECT_FALSE(plat::KeyDown(plat::kVkMenu));
    } else {
      // The menu bar's; the window hears the release itself.
      EXPECT_FALSE(child->Event().NoKeys()) << c.held;
      plat::SetKeyDown(plat::kVkMenu, false);
      child->FormKeyUp(child, alt, TShiftState());
      EXPECT_EQ(child->KeyTime(), now_);
    }
  }
  // Alt pressed while another temporary mode is on (Space: the hand) leaves the key time alone;
  // a key-up always sets it.
  std::uint16_t space = plat::kVkSpace;
  std::uint16_t alt = plat::kVkMenu;
  child->FormKeyDown(child, space, TShiftState());
  ASSERT_NE(child->Event().State(), 0);
  const std::uint32_t before = child->KeyTime();
  now_ += 50;
  child->FormKeyDown(child, alt, TShiftState());
  EXPECT_EQ(child->KeyTime(), before);
  now_ += 50;
  child->FormKeyUp(child, alt, TShiftState());
  child->FormKeyUp(child, space, TShiftState());
  EXPECT_EQ(child->KeyTime(), now_);
}

TEST_F(DocumentWindowInputTest, TheFrameSeesTheWindowsDragAndMoveDistances) {
  TMDIChild* child = OpenDocument();
  IChildInput& input = *ShellHooks().childInput;
  reru::CMangaEventMouse& mouse = *child->Event().GetMouse();
  EXPECT_FALSE(input.State(*child).dragging);
  EXPECT_FALSE(input.State(*child).moveFlag);
  mouse.dragging = 1;
  mouse.moveLayer = 1;
  mouse.press = {10.0, 20.0};
  mouse.current = {13.5, 18.0};
  TChildInputState state = input.State(*child);
  EXPECT_TRUE(state.dragging);
  EXPECT_TRUE(state.moveDrag);
  EXPECT_TRUE(state.moveFlag);
  EXPECT_DOUBLE_EQ(state.moveX, 3.5);
  EXPECT_DOUBLE_EQ(state.moveY, -2.0);
  EXPECT_FALSE(state.floatingMove);
  // Ctrl held: no move drag, the distance stays.
  plat::SetKeyDown(plat::kVkControl, true);
  state = input.State(*child);
  EXPECT_FALSE(state.moveDrag);
  EXPECT_TRUE(state.moveFlag);
  plat::SetKeyDown(plat::kVkControl, false);
  // The selected area dragged by a selection tool moves too; the lifted selection is its own
  // kind of move.
  mouse.moveLayer = 0;
  mouse.selectionDrag = 1;
  EXPECT_TRUE(input.State(*child).moveFlag);
  mouse.selectionDrag = 0;
  mouse.moveFloating = 1;
  state = input.State(*child);
  EXPECT_TRUE(state.moveDrag);
  EXPECT_FALSE(state.moveFlag);
  EXPECT_TRUE(state.floatingMove);
  mouse.moveFloating = 0;
  mouse.dragging = 0;
  EXPECT_FALSE(input.State(*child).moveDrag);
}

TEST_F(DocumentWindowInputTest, TheWatchTimerAppliesWhatTheInputThreadLeftOnce) {
  ShellHooks().system->SetUseInputThread(true);
  TMDIChild* child = OpenDocument();
  child->SetReady(true);
  auto refresh = std::make_unique<RecordingRefresh>();
  RecordingRefresh* r = refresh.get();
  ShellHooks().refresh = std::move(refresh);
  form_->TimerWatchTimer(form_);
  // What the controller returns for each record: the snap bar.
  log_->mask = 0x40;
  const double samples[] = {0.3, 0.5, 0.5, 0.0};
  double x = 20;
  for (double p : samples) child->PointerPenSample(x += 5, 40, p, 1.0, 9);
  for (int i = 0; i < 200 && child->InputThread()->HasPending(); ++i) Pump(5);
  ASSERT_FALSE(child->InputThread()->HasPending());
  // Queued records hand the frame nothing at the time.
  const auto snap = [r] { return std::count(r->targets.begin(), r->targets.end(), TRefreshTarget::SnapRefresh); };
  EXPECT_EQ(snap(), 0);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(snap(), 1);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(snap(), 1);
}

// --- Input thread ------------------------------------------------------------------------------

TEST_F(DocumentWindowInputTest, WithTheSwitchOnAPenStrokeGoesThroughTheThreadInOrder) {
  ShellHooks().system->SetUseInputThread(true);
  TMDIChild* child = OpenDocument();
  ASSERT_NE(child->InputThread(), nullptr);
  EXPECT_FALSE(child->InputThread()->IsStarted());
  log_->calls.clear();
  const double samples[] = {0.0, 0.4, 0.6, 0.8, 0.5, 0.0};
  double x = 20;
  for (double s : samples) child->PointerPenSample(x += 3, 40, s, 1.0, 9);
  EXPECT_TRUE(child->QueuedStroke());
  for (int i = 0; i < 200 && child->InputThread()->HasPending(); ++i) Pump(5);
  EXPECT_FALSE(child->InputThread()->HasPending());
  std::string kinds;
  for (const TPointerCall& c : log_->calls) kinds += c.kind;
  // Outside a stroke the moves in the middle of a queued run may be thinned; the order stays.
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.front(), 'd');
  EXPECT_EQ(kinds.back(), 'u');
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'd'), 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'u'), 1);
  EXPECT_EQ(log_->calls.back().x, 38);
  EXPECT_TRUE(child->InputThread()->IsUpSeen());
}

TEST_F(DocumentWindowInputTest, AHeldSpaceKeepsAStrokeOffTheThread) {
  ShellHooks().system->SetUseInputThread(true);
  TMDIChild* child = OpenDocument();
  plat::SetKeyDown(plat::kVkSpace, true);
  log_->calls.clear();
  child->PointerDown(10, 10, 0.5, -1, 3);
  EXPECT_FALSE(child->QueuedStroke());
  // Not queued: the controller has it at once.
  EXPECT_EQ(log_->calls.size(), 1u);
  plat::SetKeyDown(plat::kVkSpace, false);
}

// The window's records as the input thread's target runs them.
class RecordingTarget : public reru::IPointerTarget {
 public:
  struct Ran {
    int kind;
    double x;
  };
  std::uint32_t PointerDown(reru::IRedrawTarget*, double x, double, double, std::int32_t, std::int32_t) override {
    ran.push_back({0, x});
    return 0x100;
  }
  std::uint32_t PointerMove(reru::IRedrawTarget*, double x, double, double, std::int32_t) override {
    ran.push_back({1, x});
    return 0x10;
  }
  std::uint32_t PointerUp(reru::IRedrawTarget*, double x, double, double, std::int32_t) override {
    ran.push_back({2, x});
    return 0x10;
  }
  bool IsDrawing() const override { return drawing; }
  std::vector<Ran> ran;
  bool drawing = false;
};

TEST(InputThread, ARunOfQueuedMovesOutsideAStrokeKeepsItsFirstAndLast) {
  // Records are handed over to a list here and run by the test, as the UI thread would.
  std::vector<std::function<void()>> handed;
  std::mutex lock;
  RecordingTarget target;
  reru::LumbraMouseThread thread([&](std::function<void()> call) {
    std::lock_guard g(lock);
    handed.push_back(std::move(call));
  });
  thread.SetTarget(&target);
  auto runHanded = [&] {
    for (int spin = 0; spin < 2000; ++spin) {
      std::function<void()> call;
      {
        std::lock_guard g(lock);
        if (!handed.empty()) {
          call = std::move(handed.front());
          handed.erase(handed.begin());
        }
      }
      if (call) call();
      else if (!thread.HasPending()) return;
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  using T = reru::LumbraMouseThread;
  EXPECT_FALSE(thread.IsStarted());
  EXPECT_FALSE(thread.HasPending());
  // Five moves queued at once while nothing draws: the first and the fifth run. A press comes
  // first, and the thread waits until it has run here, so the moves are all queued when the
  // thread looks at them, however soon it starts.
  thread.Post(T::kDown, nullptr, -1, 0, 1.0, -1, 3);
  for (int i = 0; i < 5; ++i) thread.Post(T::kMove, nullptr, i, 0, 1.0, -1, 3);
  EXPECT_TRUE(thread.IsStarted());
  runHanded();
  ASSERT_EQ(target.ran.size(), 3u);
  EXPECT_EQ(target.ran[0].kind, 0);
  EXPECT_EQ(target.ran[1].x, 0);
  EXPECT_EQ(target.ran[2].x, 4);
  EXPECT_EQ(thread.GetSkipped(), 4);
  // While a stroke is drawn every move runs.
  target.ran.clear();
  target.drawing = true;
  thread.Post(T::kDown, nullptr, 0, 0, 1.0, -1, 3);
  runHanded();
  for (int i = 0; i < 4; ++i) thread.Post(T::kMove, nullptr, i, 0, 1.0, -1, 3);
  thread.Post(T::kUp, nullptr, 9, 0, 0.0, -1, 3);
  runHanded();
  ASSERT_EQ(target.ran.size(), 6u);
  EXPECT_EQ(target.ran[0].kind, 0);
  EXPECT_EQ(target.ran[5].kind, 2);
  EXPECT_EQ(thread.GetSkipped(), 4);
  EXPECT_EQ(thread.GetFlags(), 0x110);
  EXPECT_TRUE(thread.GetDrawingSeen());
  EXPECT_TRUE(thread.IsUpSeen());
}

TEST_F(DocumentWindowInputTest, ClosingAWindowWithRecordsStillQueuedEndsTheThreadFirst) {
  ShellHooks().system->SetUseInputThread(true);
  // The log outlives the window, so that a late call would be seen.
  std::shared_ptr<TControllerLog> log = log_;
  for (int round = 0; round < 3; ++round) {
    TMDIChild* child = OpenDocument();
    log->calls.clear();
    child->PointerDown(10, 10, 0.5, -1, 3);
    for (int i = 0; i < 300; ++i) child->PointerMove(10 + i, 10, 0.5, -1);
    ASSERT_TRUE(child->InputThread()->HasPending());
    child->Close();
    TObject::Free(child);
    const std::size_t atClose = log->calls.size();
    Pump(60);
    EXPECT_EQ(log->calls.size(), atClose) << round;
  }
}

// --- Pen and mouse -----------------------------------------------------------------------------

// A brush part that takes every sample, as the stroke input does for a brush on a raster layer.
class CountingBrush : public reru::CMangaEventBrush {
 public:
  using CMangaEventBrush::CMangaEventBrush;
  bool MayDraw() override { return true; }
  void AddSample(reru::IRedrawTarget*, reru::TStrokePoint& p, bool) override {
    if (!IsDrawing()) ++strokes;
    SetDrawing(true);
    ++samples;
    pressures.push_back(p.pressure);
    GetEvent()->GetControl()->GetStroke().AddPoint(p, 1.0, true, false);
  }
  std::uint32_t EndStroke(reru::IRedrawTarget*, double, double, double) override {
    SetDrawing(false);
    GetEvent()->GetControl()->GetStroke().Clear();
    ++ends;
    return 0;
  }
  int strokes = 0;
  int samples = 0;
  int ends = 0;
  std::vector<double> pressures;
};

// A mouse part that feeds its presses and drags to the stroke as mouse samples, as the tool
// dispatcher does for the brush.
class SamplingMouse : public reru::CMangaEventMouse {
 public:
  using CMangaEventMouse::CMangaEventMouse;
  std::uint32_t MouseDown(reru::IRedrawTarget* w, std::int32_t b, double x, double y, double p, double) override {
    dragging = 1;
    event->MouseSample(w, b, x, y, p);
    return 0;
  }
  std::uint32_t MouseMove(reru::IRedrawTarget* w, std::int32_t b, double x, double y, double p, double) override {
    if (dragging) event->MouseSample(w, b, x, y, p);
    return 0;
  }
  std::uint32_t MouseUp(reru::IRedrawTarget*, std::int32_t, double, double, double, double) override {
    dragging = 0;
    return 0;
  }
};

void SendTablet(QWidget* w, QEvent::Type type, const QPointingDevice* dev, QPointF at, double pressure) {
  QTabletEvent e(type, dev, at, w->mapToGlobal(at), pressure, 0.0f, 0.0f, 0.0f, 0.0, 0.0f, Qt::NoModifier,
                 Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
  QApplication::sendEvent(w, &e);
}

// A mouse event of the primary button; a move without it held when `held` is false.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, bool held = true) {
  const Qt::MouseButton button = held ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST_F(DocumentWindowInputTest, OnePenStrokeDrawsOnceThoughItAlsoArrivesAsMouseInput) {
  // The window's own controller: pointers reach the real dispatcher.
  InstallChildControllerFactory(nullptr);
  reru::CMangaControl& control = *ShellHooks().control;
  control.SetBrushInfo(&control.brushInfo);
  TMDIChild* child = OpenDocument();
  auto brush = std::make_unique<CountingBrush>(&child->Event());
  CountingBrush* b = brush.get();
  child->Event().SetBrushPart(std::move(brush));
  child->Event().SetMousePart(std::make_unique<SamplingMouse>(&child->Event()));
  const QPointingDevice pen("test pen", 7101, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  QWidget* box = child->PaintBox->ClientWidget();
  // As the desktop delivers a pen: each tablet event, then the mouse event made from it.
  const double pressures[] = {0.3, 0.6, 0.9, 0.6};
  SendTablet(box, QEvent::TabletPress, &pen, QPointF(50, 50), pressures[0]);
  SendMouse(box, QEvent::MouseButtonPress, QPoint(50, 50));
  for (int i = 1; i < 4; ++i) {
    SendTablet(box, QEvent::TabletMove, &pen, QPointF(50 + 10 * i, 50), pressures[i]);
    SendMouse(box, QEvent::MouseMove, QPoint(50 + 10 * i, 50));
  }
  SendTablet(box, QEvent::TabletRelease, &pen, QPointF(80, 50), 0.0);
  SendMouse(box, QEvent::MouseButtonRelease, QPoint(80, 50));
  EXPECT_EQ(b->strokes, 1);
  EXPECT_EQ(b->samples, 4);
  EXPECT_EQ(b->ends, 1);
  // Only pen samples: the first starts from nothing, the rest follow the pen.
  ASSERT_EQ(b->pressures.size(), 4u);
  EXPECT_EQ(b->pressures[0], 0.0);
  for (double p : b->pressures) EXPECT_NE(p, 1.0);
  // The pen has left.
  EXPECT_EQ(control.pointerPressure, 1.0);
  EXPECT_FALSE(form_->FPenViaPointer);
  control.SetBrushInfo(nullptr);
}

// The pointer passing over the window with no button held.
void Hover(QWidget* w, QPoint at) { SendMouse(w, QEvent::MouseMove, at, false); }

TEST_F(DocumentWindowInputTest, ThePointerOverTheCanvasShowsWhatTheToolWouldDo) {
  // The window's own controller: the cursor comes from the real dispatcher.
  InstallChildControllerFactory(nullptr);
  reru::CMangaControl& control = *ShellHooks().control;
  control.SetBrushInfo(&control.brushInfo);
  TMDIChild* child = OpenDocument();
  QWidget* box = child->PaintBox->ClientWidget();
  // The middle of the window, where the page is shown.
  const QPoint mid(box->width() / 2, box->height() / 2);
  reru::CMangaTool& tool = reru::GetMangaTool();
  const struct {
    const char* name;
    void (*pick)(reru::CMangaTool&);
    TCursor slot;
  } cases[] = {{"brush", [](reru::CMangaTool& t) { t.SetBrush(); }, CursorSlotOf(1)},
               {"eraser", [](reru::CMangaTool& t) { t.SetEraser(); }, CursorSlotOf(10)},
               {"hand", [](reru::CMangaTool& t) { t.SetHandMove(); }, CursorSlotOf(3)},
               {"eyedropper", [](reru::CMangaTool& t) { t.SetSpoit(); }, CursorSlotOf(19)},
               {"rectangle selection", [](reru::CMangaTool& t) { t.SetSelectRect(); }, CursorSlotOf(12)}};
  for (const auto& c : cases) {
    c.pick(tool);
    Hover(box, mid);
    Hover(box, mid + QPoint(1, 0));
    EXPECT_EQ(child->PaintBox->Cursor(), c.slot) << c.name;
  }
  // A busy document shows the hourglass whatever the tool.
  reru::CMangaEngine::SetBusy(true);
  tool.SetBrush();
  Hover(box, mid);
  EXPECT_EQ(child->PaintBox->Cursor(), crHourGlass);
  reru::CMangaEngine::SetBusy(false);
  Hover(box, mid + QPoint(1, 0));
  EXPECT_EQ(child->PaintBox->Cursor(), CursorSlotOf(1));
  // Without a brush there is nothing to paint with.
  control.SetBrushInfo(nullptr);
  Hover(box, mid);
  EXPECT_EQ(child->PaintBox->Cursor(), crNo);
}

}  // namespace
