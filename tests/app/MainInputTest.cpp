// The frame's input hooks and timers: the Alt rule, pen and touch pointers, the tablet feed and
// the pen's eraser end, the first activation, the ant interval and edge scrolling. A recording
// document-window input stands in for the window's dispatcher; time comes from a test clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/RefreshMask.h"
#include "app/main.h"
#include "document/LumbraManager.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/TabletInput.h"
#include "tests/app/MainFormFixture.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

namespace {

struct Sample {
  double x, y, pressure, altitude;
  std::int32_t id;
};

class RecordingChildInput : public IChildInput {
 public:
  TChildInputState state;
  std::uint32_t keyTime = 0;
  TPoint cursor{};
  bool inView = true;
  // The cursor over the window's canvas itself (no other window in front there), and where.
  bool onCanvas = false;
  TPoint canvasAt{};
  bool processing = false;
  // What drawing one ant frame costs on the test clock.
  std::vector<std::uint32_t> antCosts;
  std::uint32_t* clock = nullptr;
  std::vector<std::string> calls;
  std::vector<Sample> pen, tablet;
  // The refresh mask the dispatcher's key handlers answer with.
  std::uint32_t keyMask = 0;
  int captions = 0;

  TChildInputState State(TMDIChild&) override { return state; }
  std::uint32_t KeyTime(TMDIChild&) override { return keyTime; }
  std::uint32_t KeyDown(TMDIChild&, int vk) override {
    calls.push_back("down " + std::to_string(vk));
    return keyMask;
  }
  std::uint32_t KeyUp(TMDIChild&, int vk) override {
    calls.push_back("up " + std::to_string(vk));
    return keyMask;
  }
  void UpdateCaption(TMDIChild&) override { ++captions; }
  void UpdateCursor(TMDIChild&) override { calls.push_back("cursor"); }
  void ResetInput(TMDIChild&, bool clearKeys) override {
    calls.push_back(clearKeys ? "reset keys" : "reset");
  }
  void PointerPenSample(TMDIChild&, double x, double y, double p, double a,
                        std::int32_t id) override {
    pen.push_back({x, y, p, a, id});
  }
  void TabletPenSample(TMDIChild&, double x, double y, double p, double a) override {
    tablet.push_back({x, y, p, a, 0});
  }
  std::uint32_t TouchDown(TMDIChild&, double x, double y, std::int32_t id) override {
    calls.push_back("touch down " + Point(x, y) + " " + std::to_string(id));
    return 0;
  }
  std::uint32_t TouchMove(TMDIChild&, double x, double y, std::int32_t id) override {
    calls.push_back("touch move " + Point(x, y) + " " + std::to_string(id));
    return 0;
  }
  std::uint32_t TouchUp(TMDIChild&, double x, double y, std::int32_t id) override {
    calls.push_back("touch up " + Point(x, y) + " " + std::to_string(id));
    return 0;
  }
  bool Processing(TMDIChild&) override { return processing; }
  bool TrackCursorInView(TMDIChild&) override { return inView; }
  TPoint CursorPos(TMDIChild&) override { return cursor; }
  bool CursorOnCanvas(TMDIChild&, TPoint& at) override {
    at = canvasAt;
    return onCanvas;
  }
  void DrawAntsFrame(TMDIChild&, int frame, int dx, int dy, bool moving, bool) override {
    calls.push_back("ants " + std::to_string(frame) + " " + std::to_string(dx) + "," +
                    std::to_string(dy) + (moving ? " moving" : ""));
    if (clock != nullptr && !antCosts.empty()) {
      *clock += antCosts.front();
      antCosts.erase(antCosts.begin());
    }
  }

 private:
  static std::string Point(double x, double y) {
    return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
  }
};

class RecordingFrame : public IFrameServices {
 public:
  std::vector<std::string> calls;
  // Runs inside the recovery, as an event its question box handles would.
  std::function<void()> duringRecovery;
  void TranslateForms() override { calls.push_back("translate"); }
  void RecoverAutoSave() override {
    calls.push_back("recover");
    if (duringRecovery) duringRecovery();
  }
  void CheckAutoSave() override { calls.push_back("autosave"); }
  void OpenWithDialog(const std::wstring& folder) override { openFolders.push_back(folder); }
  std::vector<std::wstring> openFolders;
};

class RecordingLog : public IDebugLog {
 public:
  std::vector<std::wstring> lines;
  void Line(const std::wstring& text) override { lines.push_back(text); }
};

class ProgressTools : public IToolWindows {
 public:
  std::vector<bool> penEnd;
  bool layerHighlighted = false;
  // After each forwarded key: true for a key-up.
  std::vector<bool> forwarded;
  void ShowPenEndTool(bool eraserEnd) override { penEnd.push_back(eraserEnd); }
  bool LayerPanelHighlighted() override { return layerHighlighted; }
  void AfterForwardedKey(bool keyUp) override { forwarded.push_back(keyUp); }
};

class ProgressPanels : public IChildPanels {
 public:
  bool progress = false;
  // Where the pending edit's commit is written down, in order with the document's input calls.
  std::vector<std::string>* log = nullptr;
  bool ProgressVisible() override { return progress; }
  void UpdateAfterEdit() override {
    if (log != nullptr) log->push_back("commit edit");
  }
};

class RecordingRefresh : public IFormRefresh {
 public:
  std::vector<TRefreshTarget> targets;
  void Refresh(TRefreshTarget target, TMDIChild*) override { targets.push_back(target); }
};

// A tablet that is open and only writes down when it is opened again.
class ReopenedTablet : public ITablet {
 public:
  std::vector<std::pair<int, bool>> reopened;
  bool IsOpen() const override { return true; }
  void Reopen(int mappingMode, bool highPrecision) override { reopened.emplace_back(mappingMode, highPrecision); }
  CTablet* Device() override { return nullptr; }
};

class MainInputTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    auto input = std::make_unique<RecordingChildInput>();
    input_ = input.get();
    ShellHooks().childInput = std::move(input);
    auto frame = std::make_unique<RecordingFrame>();
    frame_ = frame.get();
    ShellHooks().frame = std::move(frame);
    auto log = std::make_unique<RecordingLog>();
    log_ = log.get();
    ShellHooks().debugLog = std::move(log);
    auto tools = std::make_unique<ProgressTools>();
    tools_ = tools.get();
    ShellHooks().toolWindows = std::move(tools);
    auto panels = std::make_unique<ProgressPanels>();
    panels_ = panels.get();
    panels_->log = &input_->calls;
    ShellHooks().childPanels = std::move(panels);
    input_->clock = &now_;
    previousClock_ = plat::InstallTickSource([this] { return now_; });
    reru::GetMangaTool().Reset();
    language_ = reru::GetLanguage();
  }
  void TearDown() override {
    reru::SetLanguage(language_);
    plat::InstallTickSource(previousClock_);
    plat::ReleaseAllKeys();
    reru::GetMangaTool().Reset();
    MainFormFixture::TearDown();
  }
  // The frame shown, started up, with one document window active.
  TMDIChild* OpenWindow() {
    form_->Show();
    form_->FReady = true;
    TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
    child->SetBounds(0, 0, 400, 300);
    Pump();
    frame_->calls.clear();  // the first activation's
    return child;
  }
  void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(type, key, mods);
    QCoreApplication::sendEvent(form_->Window()->windowHandle(), &e);
  }

  std::uint32_t now_ = 100000;
  int language_ = 0;
  plat::TickSource previousClock_;
  RecordingChildInput* input_ = nullptr;
  RecordingFrame* frame_ = nullptr;
  RecordingLog* log_ = nullptr;
  ProgressTools* tools_ = nullptr;
  ProgressPanels* panels_ = nullptr;
};

// --- Keys --------------------------------------------------------------------------------------

TEST_F(MainInputTest, AnAltReleasedAfterMoreThan400MsGoesToTheDocumentNotTheMenuBar) {
  OpenWindow();
  struct Case {
    std::uint32_t held;
    bool toDocument;
  } cases[] = {{0, false}, {400, false}, {401, true}, {5000, true}};
  for (const Case& c : cases) {
    input_->calls.clear();
    input_->keyTime = now_;
    now_ += c.held;
    plat::SetKeyDown(plat::kVkMenu, true);
    EXPECT_EQ(form_->AppKeyMessage(false, plat::kVkMenu, true), c.toDocument) << c.held;
    if (c.toDocument) {
      EXPECT_EQ(input_->calls, (std::vector<std::string>{"up 18", "cursor"})) << c.held;
      EXPECT_FALSE(plat::KeyDown(plat::kVkMenu));
    } else {
      EXPECT_TRUE(input_->calls.empty()) << c.held;
    }
  }
}

TEST_F(MainInputTest, AltAndSpaceTogetherReachTheDocumentThroughTheApplicationsKeys) {
  OpenWindow();
  // Alt alone is the menu bar's; Space with Alt held belongs to the document.
  SendKey(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_TRUE(input_->calls.empty());
  SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"down 32", "cursor"}));
  EXPECT_TRUE(plat::KeyDown(plat::kVkSpace));
  // A long hold ends in the document; the release is not left to the menu bar.
  input_->calls.clear();
  input_->keyTime = now_;
  now_ += 600;
  SendKey(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"up 18", "cursor"}));
  // Without a document nothing is taken.
  plat::ReleaseAllKeys();
  plat::SetKeyDown(plat::kVkMenu, true);
  form_->ActiveChild()->Close();
  Pump();
  ASSERT_EQ(form_->ActiveChild(), nullptr);
  EXPECT_FALSE(form_->AppKeyMessage(true, plat::kVkSpace, true));
}

// Alt and Space pressed in a dialog are the dialog's: the document hears nothing of them and the
// dialog gets both keys.
TEST_F(MainInputTest, KeysInAModalDialogStayWithTheDialog) {
  OpenWindow();
  class TKeyCounter : public QWidget {
   public:
    int keys = 0;

   protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void keyReleaseEvent(QKeyEvent*) override { ++keys; }
  } dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  Pump();
  ASSERT_NE(QGuiApplication::modalWindow(), nullptr);
  auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(type, key, mods);
    QCoreApplication::sendEvent(dialog.windowHandle(), &e);
  };
  send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  send(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
  input_->keyTime = now_;
  now_ += 600;
  send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_TRUE(input_->calls.empty());
  EXPECT_EQ(dialog.keys, 3);
  dialog.hide();
  Pump();
  plat::ReleaseAllKeys();
  // Without the dialog the same keys reach the document again.
  SendKey(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"down 32", "cursor"}));
}

// --- Pen and touch -----------------------------------------------------------------------------

TEST_F(MainInputTest, PointerPenPressureIsOutOf1024AndNeverAboveOne) {
  TMDIChild* child = OpenWindow();
  reru::CMangaControl& control = *ShellHooks().control;
  struct Case {
    std::uint32_t raw;
    double pressure;
    bool viaPointer;
  } cases[] = {{0, 0.0, false}, {1, 1.0 / 1024, true}, {512, 0.5, true},
               {1024, 1.0, true}, {1025, 1.0, true},   {60000, 1.0, true}};
  for (const Case& c : cases) {
    input_->pen.clear();
    TPointerMessage m;
    m.kind = TPointerMessage::Update;
    m.type = TPointerMessage::Pen;
    m.id = 7;
    m.pressure = c.raw;
    form_->HandlePointerMessage(child, m);
    ASSERT_EQ(input_->pen.size(), 1u) << c.raw;
    EXPECT_DOUBLE_EQ(input_->pen[0].pressure, c.pressure) << c.raw;
    EXPECT_DOUBLE_EQ(control.pointerPressure, c.pressure) << c.raw;
    EXPECT_EQ(input_->pen[0].altitude, 1.0);
    EXPECT_EQ(input_->pen[0].id, 7);
    EXPECT_EQ(form_->FPenViaPointer, c.viaPointer) << c.raw;
  }
  EXPECT_EQ(control.pointerPen, 1);
  EXPECT_EQ(control.pointerPenOver, 1);
  // The pen leaving resets the pressure and the pen flags, so that the mouse draws again.
  TPointerMessage leave;
  leave.kind = TPointerMessage::Leave;
  form_->HandlePointerMessage(child, leave);
  EXPECT_EQ(control.pointerPressure, 1.0);
  EXPECT_FALSE(form_->FPenViaPointer);
  EXPECT_EQ(control.pointerPen, 0);
  EXPECT_EQ(control.pointerPenOver, 0);
}

TEST_F(MainInputTest, TheTabletSettingChoosesWhichPenPathIsHeard) {
  TMDIChild* child = OpenWindow();
  ASSERT_NE(form_->FTablet, nullptr);
  ASSERT_TRUE(form_->FTablet->IsOpen());
  TPointerMessage pointer;
  pointer.kind = TPointerMessage::Down;
  pointer.pressure = 0;
  plat::TabletMessage packet;
  packet.x = 10;
  packet.y = 20;
  packet.pressure = 512;
  struct Case {
    int api;
    bool pointerHeard;
    bool tabletHeard;
  } cases[] = {
      // Both at once would draw each sample of one pen twice: the pointer path wins.
      {0, true, false},
      {1, false, true},
      {2, true, false},
  };
  for (const Case& c : cases) {
    form_->FConfig.TabletAPI = c.api;
    input_->pen.clear();
    input_->tablet.clear();
    form_->FPenViaPointer = true;
    form_->HandlePointerMessage(child, pointer);
    // A pointer message that is not heard leaves the pen flag alone.
    EXPECT_EQ(form_->FPenViaPointer, !c.pointerHeard) << c.api;
    EXPECT_EQ(input_->pen.size(), c.pointerHeard ? 1u : 0u) << c.api;
    plat::PostTabletMessage(packet);
    ASSERT_EQ(input_->tablet.size(), c.tabletHeard ? 1u : 0u) << c.api;
    if (c.tabletHeard) {
      EXPECT_DOUBLE_EQ(input_->tablet[0].pressure, 0.5);
    }
  }
}

TEST_F(MainInputTest, RealTabletAndTouchEventsReachTheDocumentInClientPixels) {
  TMDIChild* child = OpenWindow();
  QWidget* client = child->ClientWidget();
  QWindow* window = form_->Window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint global = client->mapToGlobal(QPoint(30, 40));
  const QPoint local = form_->Window()->mapFromGlobal(global);
  const auto caps = QInputDevice::Capability::Position | QInputDevice::Capability::Pressure;
  const QPointingDevice tip("tip", 9301, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen, caps, 1, 3);
  const QPointingDevice eraser("eraser", 9302, QInputDevice::DeviceType::Stylus,
                               QPointingDevice::PointerType::Eraser, caps, 1, 3);
  auto send = [&](QEvent::Type type, const QPointingDevice* device, double pressure) {
    QTabletEvent e(type, device, QPointF(local), QPointF(global), pressure, 0, 0, 0, 0, 0,
                   Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::sendEvent(window, &e);
  };
  send(QEvent::TabletPress, &tip, 1.0);
  send(QEvent::TabletMove, &eraser, 0.25);
  send(QEvent::TabletRelease, &tip, 0.8);
  ASSERT_EQ(input_->pen.size(), 3u);
  EXPECT_DOUBLE_EQ(input_->pen[0].x, 30);
  EXPECT_DOUBLE_EQ(input_->pen[0].y, 40);
  EXPECT_DOUBLE_EQ(input_->pen[0].pressure, 1.0);
  EXPECT_EQ(input_->pen[0].altitude, 1.0);
  // The eraser end reads as an altitude below 0; a release ends the stroke at pressure 0.
  EXPECT_DOUBLE_EQ(input_->pen[1].pressure, 0.25);
  EXPECT_LT(input_->pen[1].altitude, 0.0);
  EXPECT_DOUBLE_EQ(input_->pen[2].pressure, 0.0);

  // Fingers through the toolkit's own touch handling, as a touch screen delivers them.
  QPointingDevice* screen = QTest::createTouchDevice();
  input_->calls.clear();
  QTest::touchEvent(client, screen).press(5, QPoint(60, 50), client);
  QTest::touchEvent(client, screen).move(5, QPoint(70, 50), client);
  QTest::touchEvent(client, screen).release(5, QPoint(80, 50), client);
  // The paint box numbers fingers from 0x100 up, apart from its pens.
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"touch down 60,50 261", "touch move 70,50 261",
                                                      "touch up 80,50 261"}));
}

TEST_F(MainInputTest, TheEraserEndSwitchesTheToolOnlyWithTailModeOne) {
  OpenWindow();
  reru::CMangaTool& tool = reru::GetMangaTool();
  auto packet = [](double altitude) {
    plat::TabletMessage m;
    m.pressure = 300;
    m.altitude = altitude;
    plat::PostTabletMessage(m);
  };
  // TailMode 0: turning the pen never changes the tool.
  form_->FConfig.TailMode = 0;
  tool.kind = reru::ToolSelectKind;
  packet(-0.5);
  EXPECT_EQ(tool.kind, reru::ToolSelectKind);
  EXPECT_FALSE(form_->FEraserSwitched);
  EXPECT_TRUE(tools_->penEnd.empty());

  form_->FConfig.TailMode = 1;
  packet(-0.5);
  EXPECT_TRUE(tool.IsEraser());
  EXPECT_TRUE(form_->FEraserSwitched);
  // While a stroke is drawn the eraser stays; the tip back afterwards restores the tool.
  input_->state.drawing = true;
  packet(0.7);
  EXPECT_TRUE(tool.IsEraser());
  input_->state.drawing = false;
  packet(0.7);
  EXPECT_EQ(tool.kind, reru::ToolSelectKind);
  EXPECT_FALSE(form_->FEraserSwitched);
  EXPECT_EQ(tools_->penEnd, (std::vector<bool>{true, false}));
  // A drag under way keeps the tool as it is.
  input_->state.dragging = true;
  packet(-0.5);
  EXPECT_EQ(tool.kind, reru::ToolSelectKind);
}

TEST_F(MainInputTest, WithoutADocumentTheStatusBarShowsThePensState) {
  reru::SetLanguage(1);
  form_->Show();
  form_->FReady = true;
  plat::TabletMessage m;
  m.x = 12.345;
  m.y = 6.7;
  m.pressure = 512;
  m.altitude = 0.25;
  plat::PostTabletMessage(m);
  EXPECT_EQ(form_->StatusBar->Panel(1).Text,
            L"Pen Tablet Information :  p 512/1024   x 12.35   y 6.70   alt 0.250");
  plat::TabletMessage away;
  away.kind = plat::TabletMessage::Kind::Proximity;
  away.entering = false;
  plat::PostTabletMessage(away);
  EXPECT_EQ(form_->StatusBar->Panel(1).Text, L"Pen is not recognized");
}

TEST_F(MainInputTest, StartUpLetsFingersDrawAndTheMouseCoordinatesSettingReachesTheToolState) {
  reru::LumbraManager& manager = *reru::LumbraManager::GetInstance();
  reru::CMangaControl& control = *ShellHooks().control;
  // The frame's start-up switched the touch default on.
  EXPECT_TRUE(manager.IsTouchAsPen());
  IToolSwitches& switches = *ShellHooks().toolSwitches;
  switches.SetTouchDefault(false);
  EXPECT_FALSE(manager.IsTouchAsPen());
  switches.SetTouchDefault(true);
  EXPECT_TRUE(manager.IsTouchAsPen());
  switches.SetUseMouseCoordinates(true);
  EXPECT_EQ(control.useMouseCoordinates, 1);
  switches.SetUseMouseCoordinates(false);
  EXPECT_EQ(control.useMouseCoordinates, 0);
}

// --- Activation ---------------------------------------------------------------------------------

TEST_F(MainInputTest, OnlyTheFirstActivationOpensTheCommandLineFileAndRecovers) {
  QTemporaryDir dir;
  // A file that exists but is no document: opening it reports a read failure.
  const std::wstring path = dir.path().toStdWString() + L"/broken.tvp";
  {
    QFile f(QString::fromStdWString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a document");
  }
  // Japanese needs no translation of the forms; any other language does.
  reru::SetLanguage(0);
  form_->FCommandLine = {path};
  form_->FormActivate(form_);
  EXPECT_EQ(messages_.size(), 1u);
  form_->FormActivate(form_);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(frame_->calls, (std::vector<std::string>{"recover"}));
  // A missing first argument is not offered to the open path at all.
  TMainForm* other = NewForm<TMainForm>(App());
  other->FCommandLine = {dir.path().toStdWString() + L"/missing.tvp"};
  frame_->calls.clear();
  reru::SetLanguage(1);
  other->FormActivate(other);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(frame_->calls, (std::vector<std::string>{"translate", "recover"}));
  TObject::Free(other);
}

// The open path's progress window and message boxes, and the recovery's question, handle events:
// the frame may be activated again among them, and that activation is not a first one.
TEST_F(MainInputTest, AnActivationHandledDuringTheFirstActivationsWorkStartsNothingAgain) {
  QTemporaryDir dir;
  const std::wstring path = dir.path().toStdWString() + L"/broken.tvp";
  {
    QFile f(QString::fromStdWString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a document");
  }
  reru::SetLanguage(1);
  form_->FCommandLine = {path};
  int activations = 0;
  auto activateAgain = [&] {
    // Bounded: a fault would otherwise recurse until the stack runs out.
    if (++activations <= 3) form_->FormActivate(form_);
  };
  plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    messages_.push_back(r.text);
    activateAgain();
    return answer_;
  });
  frame_->duringRecovery = activateAgain;
  EXPECT_FALSE(form_->FStartUpDone);
  form_->FormActivate(form_);
  // The file was opened once (its read failure said once), the forms translated once and the
  // recovery asked once.
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(frame_->calls, (std::vector<std::string>{"translate", "recover"}));
  EXPECT_EQ(activations, 2);
  EXPECT_TRUE(form_->FStartUpDone);
}

// --- Timers -------------------------------------------------------------------------------------

TEST_F(MainInputTest, TheAntIntervalFollowsWhatAFrameCost) {
  OpenWindow();
  input_->antCosts = {150, 80, 201, 301, 100, 101, 200, 300, 0};
  const int want[] = {500, 200, 1000, 1500, 200, 500, 500, 1000, 200};
  for (int i = 0; i < 9; ++i) {
    form_->TimerAntTimer(form_);
    EXPECT_EQ(form_->TimerAnt->Interval(), want[i]) << i;
  }
  EXPECT_EQ(input_->calls.front(), "ants 0 0,0");
  EXPECT_EQ(input_->calls.back(), "ants 8 0,0");
  EXPECT_EQ(frame_->calls.size(), 9u);  // auto-save's step after each frame
}

TEST_F(MainInputTest, NoAntFrameNorAutoSaveWhileDrawingMovingOrInProgress) {
  OpenWindow();
  struct Case {
    const char* what;
    bool drawing, moveDrag, processing, progress;
  } cases[] = {{"drawing", true, false, false, false},
               {"move drag", false, true, false, false},
               {"long operation", false, false, true, false},
               {"progress window", false, false, false, true}};
  for (const Case& c : cases) {
    input_->state.drawing = c.drawing;
    input_->state.moveDrag = c.moveDrag;
    input_->processing = c.processing;
    panels_->progress = c.progress;
    form_->TimerAntTimer(form_);
    EXPECT_TRUE(input_->calls.empty()) << c.what;
    EXPECT_TRUE(frame_->calls.empty()) << c.what;
  }
  // The pending move and the floating move add up, each rounded half up.
  input_->state = {};
  input_->processing = false;
  panels_->progress = false;
  input_->state.moveFlag = true;
  input_->state.moveX = 2.5;
  input_->state.moveY = -3.5;
  input_->state.floatingMove = true;
  input_->state.floatingX = 0.49;
  input_->state.floatingY = -0.5;
  form_->TimerAntTimer(form_);
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"ants 0 3,-3 moving"}));
}

TEST_F(MainInputTest, ADragAtTheEdgeScrolls40PixelsATickUnlessAltAloneIsHeld) {
  TMDIChild* child = OpenWindow();
  ASSERT_TRUE(child->NewDocument(2000, 2000));
  reru::CMangaTool& tool = reru::GetMangaTool();
  tool.kind = reru::ToolSelectKind;
  tool.selectVariant = 0;
  input_->state.dragging = true;
  input_->state.noKeys = true;
  input_->inView = false;
  const int w = child->ClientWidth();
  const int h = child->ClientHeight();
  reru::CMangaViewInfo& info = *child->View().GetInfo();
  struct Case {
    const char* what;
    TPoint at;
    double dx, dy;
  } cases[] = {
      {"right edge", {w - 2, h / 2}, -40, 0}, {"left edge", {2, h / 2}, 40, 0},
      {"bottom right", {w, h}, -40, -40},     {"top", {w / 2, -10}, 0, 40},
      {"one inside", {w - 3, 3}, 0, 0},
  };
  for (const Case& c : cases) {
    input_->cursor = c.at;
    const double x0 = info.GetScrollX();
    const double y0 = info.GetScrollY();
    form_->TimerTabletTimer(form_);
    EXPECT_DOUBLE_EQ(info.GetScrollX() - x0, c.dx) << c.what;
    EXPECT_DOUBLE_EQ(info.GetScrollY() - y0, c.dy) << c.what;
  }
  // Each tick scrolls again while the cursor stays, and the scroll bar follows.
  input_->cursor = {w - 1, h / 2};
  const double x0 = info.GetScrollX();
  const int bar0 = child->ScrollBarX->Position();
  form_->TimerTabletTimer(form_);
  form_->TimerTabletTimer(form_);
  EXPECT_DOUBLE_EQ(info.GetScrollX() - x0, -80);
  EXPECT_GT(child->ScrollBarX->Position(), bar0);

  struct Stop {
    const char* what;
    bool noKeys, shiftOrCtrl, inView, floating;
  } stops[] = {{"Alt alone", false, false, false, false},
               {"cursor inside the view", true, false, true, false},
               {"floating selection", true, false, false, true}};
  for (const Stop& s : stops) {
    input_->state.noKeys = s.noKeys;
    input_->state.shiftOrCtrl = s.shiftOrCtrl;
    input_->state.floatingActive = s.floating;
    input_->inView = s.inView;
    const double before = info.GetScrollX();
    form_->TimerTabletTimer(form_);
    EXPECT_EQ(info.GetScrollX(), before) << s.what;
  }
  // Shift or Ctrl among the held keys scrolls as no key does.
  input_->state.noKeys = false;
  input_->state.shiftOrCtrl = true;
  input_->state.floatingActive = false;
  input_->inView = false;
  const double before = info.GetScrollX();
  form_->TimerTabletTimer(form_);
  EXPECT_DOUBLE_EQ(info.GetScrollX() - before, -40);
  // Tools dragged out as boxes scroll; the hand does not.
  tool.kind = reru::ToolViewKind;
  tool.viewVariant = 0;
  const double hand = info.GetScrollX();
  form_->TimerTabletTimer(form_);
  EXPECT_EQ(info.GetScrollX(), hand);
}

// Points a click tool has placed wait for the next click with no button held; the pointer goes
// to the tool windows and back meanwhile. Only the canvas's own edge scrolls then: a pointer
// beyond the window's edge (over a tool window, the menus, another program) leaves the view
// where the user left it, however long the timer runs.
TEST_F(MainInputTest, PendingClickPointsScrollOnlyAtTheCanvasOwnEdge) {
  TMDIChild* child = OpenWindow();
  ASSERT_TRUE(child->NewDocument(2000, 2000));
  reru::CMangaTool& tool = reru::GetMangaTool();
  tool.SetLine();
  input_->state = {};
  input_->state.noKeys = true;
  input_->state.clickPoints = 2;
  const int w = child->ClientWidth();
  const int h = child->ClientHeight();
  const int vw = child->View().ViewWidth();
  const int vh = child->View().ViewHeight();
  ASSERT_GT(vw, 100);
  reru::CMangaViewInfo& info = *child->View().GetInfo();
  struct Case {
    const char* what;
    bool inView, onCanvas;
    TPoint client, canvas;
    double dx, dy;
  } cases[] = {
      {"over a tool window right of the window", false, false, {w + 300, h / 2}, {vw + 300, vh / 2}, 0, 0},
      {"over a tool window just right of the canvas", false, false, {vw + 5, h / 2}, {vw + 5, vh / 2}, 0, 0},
      {"over a tool window in front of the canvas's edge", false, false, {vw - 1, h / 2}, {vw - 1, vh / 2}, 0, 0},
      {"above the window, on its title bar", false, false, {w / 2, -12}, {vw / 2, -12}, 0, 0},
      {"far away: another program's window", false, false, {-20000, -20000}, {-20000, -20000}, 0, 0},
      {"on the window's status bar", false, false, {w / 2, h - 1}, {vw / 2, h - 1}, 0, 0},
      {"inside the canvas", true, true, {vw / 2, vh / 2}, {vw / 2, vh / 2}, 0, 0},
      {"on the canvas's right edge", false, true, {vw - 1, vh / 2}, {vw - 1, vh / 2}, -40, 0},
      {"on the canvas's left edge", false, true, {0, vh / 2}, {0, vh / 2}, 40, 0},
      {"on the canvas's bottom right corner", false, true, {vw - 2, vh - 1}, {vw - 2, vh - 1}, -40, -40},
      {"on the canvas's top edge", false, true, {vw / 2, 1}, {vw / 2, 1}, 0, 40},
  };
  for (const Case& c : cases) {
    input_->inView = c.inView;
    input_->onCanvas = c.onCanvas;
    input_->cursor = c.client;
    input_->canvasAt = c.canvas;
    const double x0 = info.GetScrollX();
    const double y0 = info.GetScrollY();
    // Two seconds of the timer.
    for (int i = 0; i < 20; ++i) form_->TimerTabletTimer(form_);
    EXPECT_DOUBLE_EQ(info.GetScrollX() - x0, 20 * c.dx) << c.what;
    EXPECT_DOUBLE_EQ(info.GetScrollY() - y0, 20 * c.dy) << c.what;
  }
  // With the button held (a drag of the line tool) the pointer pushes past the edge as any
  // shape drag does.
  input_->state.dragging = true;
  input_->inView = false;
  input_->onCanvas = false;
  input_->cursor = {w + 300, h / 2};
  const double x0 = info.GetScrollX();
  form_->TimerTabletTimer(form_);
  EXPECT_DOUBLE_EQ(info.GetScrollX() - x0, -40);
  // Without points nothing scrolls, wherever the pointer is.
  input_->state = {};
  input_->state.noKeys = true;
  input_->onCanvas = true;
  input_->canvasAt = {vw - 1, vh / 2};
  const double x1 = info.GetScrollX();
  form_->TimerTabletTimer(form_);
  EXPECT_EQ(info.GetScrollX(), x1);
}

TEST_F(MainInputTest, TheWatchRefreshesOncePerChangeOfTheActiveDocument) {
  form_->Show();
  form_->FReady = true;
  form_->TimerWatchTimer(form_);
  const std::size_t resetsBefore = input_->calls.size();
  TMDIChild* first = form_->NewDocumentWindow(L"one");
  Pump();
  form_->StatusBar->SetPanelText(0, L"old");
  form_->TimerWatchTimer(form_);
  form_->TimerWatchTimer(form_);
  // One reset for the new window, and its status texts cleared.
  EXPECT_EQ(input_->calls.size(), resetsBefore + 1);
  EXPECT_EQ(input_->calls.back(), "reset keys");
  EXPECT_EQ(form_->StatusBar->Panel(0).Text, L"");
  // A window closed and another opened in its place is a change too, even where the new
  // window takes the address of the old one (as an allocator may well do).
  first->Close();
  Pump();
  TMDIChild* second = form_->NewDocumentWindow(L"two");
  Pump();
  form_->FLastActiveChild = second;
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(input_->calls.size(), resetsBefore + 2);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(input_->calls.size(), resetsBefore + 2);
  // A window that is still loading is left alone.
  form_->ActiveChild()->SetReady(false);
  form_->NewDocumentWindow(L"three");
  Pump();
  form_->ActiveChild()->SetReady(false);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(input_->calls.size(), resetsBefore + 2);
}

// --- The application and the frame -------------------------------------------------------------

TEST_F(MainInputTest, LosingTheUserCommitsTheEditAndForgetsHeldKeysRegainingItReopensTheTablet) {
  OpenWindow();
  ReopenedTablet tablet;
  ITablet* own = form_->FTablet;
  form_->FTablet = &tablet;
  form_->FConfig.TabletMode = 2;
  form_->FConfig.TabletHQ = false;
  input_->calls.clear();

  // Another program takes the keyboard: the keys it releases never arrive.
  ASSERT_TRUE(Application->OnDeactivate);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"commit edit", "reset keys"}));
  EXPECT_TRUE(tablet.reopened.empty());

  // Back from the task bar: the tablet listens again with the settings, the input starts afresh.
  input_->calls.clear();
  Application->MainWindowStateChanged(true, false);
  EXPECT_EQ(tablet.reopened, (std::vector<std::pair<int, bool>>{{2, false}}));
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"reset keys"}));
  // A restore during a stroke keeps the tablet the stroke is drawn with.
  input_->state.drawing = true;
  Application->MainWindowStateChanged(true, false);
  EXPECT_EQ(tablet.reopened.size(), 1u);
  input_->state.drawing = false;
  // Minimising, or a restore that was no minimise, is no restore.
  Application->MainWindowStateChanged(false, true);
  Application->MainWindowStateChanged(false, false);
  EXPECT_EQ(tablet.reopened.size(), 1u);

  // Without a document there is nothing to commit or reset; the tablet is still reopened.
  form_->ActiveChild()->Close();
  Pump();
  ASSERT_EQ(form_->ActiveChild(), nullptr);
  input_->calls.clear();
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  Application->MainWindowStateChanged(true, false);
  EXPECT_TRUE(input_->calls.empty());
  EXPECT_EQ(tablet.reopened.size(), 2u);
  form_->FTablet = own;
}

TEST_F(MainInputTest, KeysForwardedFromToolWindowsReachTheDocumentUnlessALayerIsHighlighted) {
  auto refresh = std::make_unique<RecordingRefresh>();
  RecordingRefresh* refreshed = refresh.get();
  ShellHooks().refresh = std::move(refresh);
  // Without a document nothing happens.
  form_->Show();
  form_->FReady = true;
  Pump();
  input_->calls.clear();
  form_->ForwardKeyDown('A');
  form_->ForwardKeyUp('A');
  EXPECT_TRUE(input_->calls.empty());
  EXPECT_TRUE(tools_->forwarded.empty());

  OpenWindow();
  input_->calls.clear();
  input_->captions = 0;
  refreshed->targets.clear();
  input_->keyMask = refresh::kLayerList | refresh::kNavi;
  form_->ForwardKeyDown('A');
  form_->ForwardKeyUp('A');
  EXPECT_EQ(input_->calls, (std::vector<std::string>{"down 65", "cursor", "up 65", "cursor"}));
  EXPECT_EQ(input_->captions, 2);
  EXPECT_EQ(tools_->forwarded, (std::vector<bool>{false, true}));
  // What the dispatcher asked to refresh is refreshed, once per key.
  const std::vector<TRefreshTarget> twice = {TRefreshTarget::LayerRepaint, TRefreshTarget::NaviRepaint,
                                             TRefreshTarget::LayerRepaint, TRefreshTarget::NaviRepaint};
  EXPECT_EQ(refreshed->targets, twice);

  // A highlighted layer in the layer panel keeps the keys for itself.
  tools_->layerHighlighted = true;
  input_->calls.clear();
  refreshed->targets.clear();
  form_->ForwardKeyDown('D');
  form_->ForwardKeyUp('D');
  EXPECT_TRUE(input_->calls.empty());
  EXPECT_TRUE(refreshed->targets.empty());
  EXPECT_EQ(input_->captions, 2);
  EXPECT_EQ(tools_->forwarded.size(), 2u);
}

TEST_F(MainInputTest, ADoubleClickOnTheEmptyWorkspaceOpensAtTheLastFilesFolder) {
  form_->Show();
  form_->FReady = true;
  Pump();
  const struct {
    const wchar_t* last;
    const wchar_t* folder;
  } cases[] = {
      {L"/home/u/pages/p1.tvp", L"/home/u/pages"},
      {L"/home/u/\u6F2B\u753B/p 2.png", L"/home/u/\u6F2B\u753B"},
      {L"/p.tvp", L"/"},
      // Nothing opened yet: the dialog's own starting folder.
      {L"", L""},
  };
  for (const auto& c : cases) {
    form_->FConfig.LastOpenFile = c.last;
    frame_->openFolders.clear();
    form_->FormDblClick(form_);
    EXPECT_EQ(frame_->openFolders, (std::vector<std::wstring>{c.folder})) << c.last;
  }
  // As the workspace receives it: the left button only.
  ASSERT_NE(form_->MdiArea(), nullptr);
  QWidget* workspace = form_->MdiArea()->viewport();
  frame_->openFolders.clear();
  form_->FConfig.LastOpenFile = L"/home/u/pages/p1.tvp";
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(20, 20), QPointF(workspace->mapToGlobal(QPoint(20, 20))),
                  button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(workspace, &e);
  }
  EXPECT_EQ(frame_->openFolders, (std::vector<std::wstring>{L"/home/u/pages"}));
}

}  // namespace
