// Keys held while a tool window has the keyboard, then a press on the canvas of the document
// window, which the press makes active: the mode of the held keys governs that very press. Every
// event goes the way the desktop sends it: activations, keys to the active window, the pointer to
// the window under it. And the keys that save a document, and those after, reach the document.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/app/StartUpWindowsCleanUp.h"
#include "tests/foundation/TempFolder.h"

#include "app/FormRegistry.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "brush/BrushInfo.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "forms/Dialogs.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"
#include "tests/app/MainFormFixture.h"
#include "tests/forms/PointerMoves.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
// The page point pressed: off the view's centre (a rotation needs an arm) and on a red block of
// the lower layer.
constexpr double kPressX = 100;
constexpr double kPressY = 70;

// What a press with held keys does instead of a brush stroke.
enum class Effect { Scroll, Rotate, BrushSize, ZoomIn, ZoomOut, ColourPick, StampSource, StraightLine, LayerPick };

// One held key: the toolkit key and the modifier flag it adds while it is down.
struct TKey {
  Qt::Key key;
  Qt::KeyboardModifier flag;
};
constexpr TKey kSpace{Qt::Key_Space, Qt::NoModifier};
constexpr TKey kShift{Qt::Key_Shift, Qt::ShiftModifier};
constexpr TKey kCtrl{Qt::Key_Control, Qt::ControlModifier};
constexpr TKey kAlt{Qt::Key_Alt, Qt::AltModifier};
constexpr TKey kA{Qt::Key_A, Qt::NoModifier};
constexpr TKey kNonConvert{Qt::Key_Muhenkan, Qt::NoModifier};
constexpr TKey kS{Qt::Key_S, Qt::NoModifier};
constexpr TKey kZ{Qt::Key_Z, Qt::NoModifier};
constexpr TKey kEnter{Qt::Key_Return, Qt::NoModifier};

// What the page and the view show, before and after the gesture.
struct TState {
  reru::NPOINT origin;  // the page's top left corner on the window
  double zoom = 0;
  double angle = 0;
  double brushSize = 0;
  std::uint32_t fore = 0;
  int layer = -1;
  int records = 0;
  std::string lastRecord;
  bool stampSource = false;
};

class HeldKeysAcrossWindows : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormToolbar, nullptr);
    // The frame stands where no tool window covers it, so the pointer over its canvas is over it.
    form_->SetBounds(0, 0, 900, 700);
    form_->Show();
    form_->Window()->move(2400, 1800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Window()));
    form_->FReady = true;
    plat::InstallTickSource([this] { return now_; });
    // The keyboard's own word on the modifiers: those the test holds.
    keyboard_ = plat::InstallKeyQuery([this](int vk) {
      const bool modifier = vk == plat::kVkShift || vk == plat::kVkControl || vk == plat::kVkMenu;
      return modifier && physical_.contains(vk);
    });
    reru::CMangaControl& control = *ShellHooks().control;
    control.SetBrushInfo(&control.brushInfo);
    control.brushInfo.SetPen();
    control.brushInfo.size = 12.0;
    control.brushInfo.minR = 0.0;
    control.SetForeColor(0xFF000000u);
    control.brushShapeMode = reru::BrushShapeFreehand;
    reru::GetMangaTool().SetBrush();
  }
  void TearDown() override {
    ReleaseKeys(ActiveWindow());
    plat::InstallKeyQuery(keyboard_);
    plat::InstallTickSource(nullptr);
    plat::ReleaseAllKeys();
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    FreeStartUpWindows();
    reru::CMangaControl& control = *ShellHooks().control;
    control.SetBrushInfo(nullptr);
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
  }

  // A page of 300 x 200: a white lower layer with a red block around the pressed point, and an
  // empty upper layer to draw on, the current one.
  TMDIChild* OpenPage(int left = 0, int width = 600) {
    TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
    child->SetBounds(left, 0, width, 450);
    Pump();
    auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
    engine->NewDocument(300, 200, reru::CMangaLayer::k32bpp);
    reru::CMangaLayer& paper = *engine->GetLayer(0);
    paper.GetTile32().Fill(kWhite);
    for (int y = 50; y < 90; ++y)
      for (int x = 80; x < 120; ++x) paper.GetTile32().SetPixel(x, y, kRed);
    paper.Update();
    int upper = 0;
    EXPECT_NE(engine->AddLayer32(upper, false), nullptr);
    engine->SetCurrentLayer(upper);
    engine->TakeLayerBackup();
    child->SetEngine(engine.release());
    Pump();
    return child;
  }

  static QWindow* WindowOf(TForm* form) { return form->Window()->windowHandle(); }
  QWindow* Frame() const { return WindowOf(form_); }
  static QWindow* ActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active->windowHandle() : nullptr;
  }
  // The window manager gives the window the keyboard.
  static void Activate(TForm* form) {
    form->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  }

  // Keys go to the active window, each press and release carrying the modifiers down after it.
  void PressKeys(QWindow* window, const std::vector<TKey>& keys) {
    for (const TKey& k : keys) {
      mods_ |= k.flag;
      physical_.insert(VirtualKey(k));
      held_.push_back(k);
      QTest::simulateEvent(window, true, k.key, mods_, QString(), false);
    }
  }
  void ReleaseKeys(QWindow* window) {
    while (!held_.empty()) {
      const TKey k = held_.back();
      held_.pop_back();
      mods_ &= ~Qt::KeyboardModifiers(k.flag);
      physical_.erase(VirtualKey(k));
      if (window != nullptr) QTest::simulateEvent(window, false, k.key, mods_, QString(), false);
    }
  }
  static int VirtualKey(const TKey& k) {
    switch (k.key) {
      case Qt::Key_Shift: return plat::kVkShift;
      case Qt::Key_Control: return plat::kVkControl;
      case Qt::Key_Alt: return plat::kVkMenu;
      case Qt::Key_Space: return plat::kVkSpace;
      case Qt::Key_Muhenkan: return plat::kVkNonConvert;
      default: return static_cast<int>(k.key);
    }
  }

  // The page point on the frame's window.
  QPoint OnFrame(TMDIChild* child, double x, double y) const {
    const reru::NPOINT p = child->View().CanvasToScreen(x, y);
    return child->PaintBox->ClientWidget()->mapTo(form_->Window(), QPoint(int(p.x), int(p.y)));
  }
  // The pointer comes over the canvas with no button held; the window under it hears it whether
  // it is active or not.
  void Hover(TMDIChild* child, double x, double y) {
    // From off the frame, as from the tool window.
    HoverAway();
    const reru::NPOINT p = child->View().CanvasToScreen(x, y);
    HoverAt(child->PaintBox, int(p.x), int(p.y));
  }

  static TState StateOf(TMDIChild* child) {
    TState s;
    reru::CMangaView& view = child->View();
    s.origin = view.CanvasToScreen(0, 0);
    s.zoom = view.GetInfo()->Zoom();
    s.angle = view.GetInfo()->GetAngle();
    reru::CMangaControl& control = *ShellHooks().control;
    s.brushSize = reru::GetMangaTool().IsStamp() ? control.GetStampInfo().size : control.GetBrushInfo()->size;
    s.fore = control.GetForeColor();
    s.layer = child->Document()->GetLayers().ActiveIndex();
    const reru::CMangaUndo* undo = child->Controller().GetUndo();
    s.records = undo->GetCount();
    s.lastRecord = undo->CanUndo() ? undo->NextUndo()->label : "";
    s.stampSource = child->Event().GetMouse()->stampSourceSet != 0;
    return s;
  }

  // What the gesture did, judged by its effect; nothing of it may be a stroke of the brush.
  static void ExpectEffect(Effect effect, const TState& before, const TState& after, QPoint drag) {
    const int records = effect == Effect::StraightLine ? before.records + 1 : before.records;
    EXPECT_EQ(after.records, records) << "last record " << after.lastRecord;
    switch (effect) {
      case Effect::Scroll:
        EXPECT_NEAR(after.origin.x - before.origin.x, drag.x(), 1.0);
        EXPECT_NEAR(after.origin.y - before.origin.y, drag.y(), 1.0);
        EXPECT_EQ(after.zoom, before.zoom);
        break;
      case Effect::Rotate: EXPECT_NE(after.angle, before.angle); break;
      case Effect::BrushSize: EXPECT_GT(after.brushSize, before.brushSize); break;
      case Effect::ZoomIn: EXPECT_GT(after.zoom, before.zoom); break;
      case Effect::ZoomOut: EXPECT_LT(after.zoom, before.zoom); break;
      case Effect::ColourPick: EXPECT_EQ(after.fore, kRed); break;
      case Effect::StampSource: EXPECT_TRUE(after.stampSource); break;
      case Effect::StraightLine: EXPECT_EQ(after.lastRecord, "Brush (Shape)"); break;
      case Effect::LayerPick: EXPECT_EQ(after.layer, 0); break;
    }
    const bool movesView = effect == Effect::Scroll || effect == Effect::Rotate || effect == Effect::ZoomIn ||
                           effect == Effect::ZoomOut;
    if (!movesView) {
      EXPECT_EQ(after.zoom, before.zoom);
      EXPECT_EQ(after.origin.x, before.origin.x);
    }
  }

  // Press on the page point, drag by `drag` window pixels (none: a click), release; `midway`
  // runs halfway through the drag.
  void PressAndDrag(TMDIChild* child, QPoint drag, const std::function<void()>& midway = {}) {
    const QPoint at = OnFrame(child, kPressX, kPressY);
    QTest::mousePress(Frame(), Qt::LeftButton, mods_, at);
    const int steps = drag.isNull() ? 0 : 6;
    for (int i = 1; i <= steps; ++i) {
      if (i == steps / 2 + 1 && midway) midway();
      QTest::mouseMove(Frame(), at + drag * i / steps);
    }
    QTest::mouseRelease(Frame(), Qt::LeftButton, mods_, at + drag);
    // The keys were held a while: no tap.
    now_ += 1000;
  }

  std::uint32_t now_ = 500000;
  Qt::KeyboardModifiers mods_;
  std::vector<TKey> held_;
  std::set<int> physical_;
  plat::KeyQueryImpl keyboard_;
};

struct TCase {
  const char* what;
  std::vector<TKey> keys;
  bool stamp;
  Effect effect;
  bool drag;
};

const TCase kCases[] = {
    {"Space scrolls", {kSpace}, false, Effect::Scroll, true},
    {"Space with Shift rotates", {kSpace, kShift}, false, Effect::Rotate, true},
    {"Space with Alt rotates", {kSpace, kAlt}, false, Effect::Rotate, true},
    {"non-conversion key rotates", {kNonConvert}, false, Effect::Rotate, true},
    {"Alt with Ctrl sizes the brush", {kCtrl, kAlt}, false, Effect::BrushSize, true},
    {"Space with Ctrl zooms in", {kCtrl, kSpace}, false, Effect::ZoomIn, false},
    {"Space with Ctrl and Alt zooms out", {kCtrl, kAlt, kSpace}, false, Effect::ZoomOut, false},
    {"Alt picks the colour", {kAlt}, false, Effect::ColourPick, false},
    {"Alt takes the stamp's source", {kAlt}, true, Effect::StampSource, false},
    {"Shift draws a straight line", {kShift}, false, Effect::StraightLine, false},
    {"A picks the layer", {kA}, false, Effect::LayerPick, false},
};

// The toolbar has the keyboard; the keys are pressed there with the pointer over the canvas, and
// the press on the canvas is what activates the frame.
TEST_F(HeldKeysAcrossWindows, TheHeldModeGovernsTheFirstPressAfterAToolWindowHadTheKeyboard) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TMDIChild* child = OpenPage();
    if (c.stamp) reru::GetMangaTool().SetStamp();
    Activate(FormToolbar);
    Hover(child, kPressX, kPressY);
    PressKeys(WindowOf(FormToolbar), c.keys);
    const TState before = StateOf(child);
    Activate(form_);
    const QPoint drag = c.drag ? QPoint(60, 30) : QPoint();
    PressAndDrag(child, drag);
    ReleaseKeys(Frame());
    ExpectEffect(c.effect, before, StateOf(child), drag);
    // Nothing stays held once the keys are up: the next drag draws.
    EXPECT_TRUE(child->Event().NoKeys());
    reru::GetMangaTool().SetBrush();
    TObject::Free(child);
    Pump();
  }
}

// The tool windows the user clicks before holding Space over the canvas; the layer panel is
// clicked on the current layer's row.
TEST_F(HeldKeysAcrossWindows, SpaceHeldOverAnyToolWindowScrollsWithTheFirstPress) {
  const struct {
    const char* what;
    TForm* form;
    bool clickRow;
  } windows[] = {
      {"toolbar", FormToolbar, false},
      {"tool options", FormControl, false},
      {"brush palette", FormBrush, false},
      {"colour window", FormColor, false},
      {"layer panel", FormLayer, true},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.what);
    TForm* tool = w.form;
    ASSERT_NE(tool, nullptr);
    TMDIChild* child = OpenPage();
    Activate(tool);
    if (w.clickRow) {
      const QPoint row = FormLayer->PaintBoxList->ClientWidget()->mapTo(FormLayer->Window(), QPoint(80, 12));
      QTest::mouseClick(WindowOf(FormLayer), Qt::LeftButton, Qt::NoModifier, row);
      ASSERT_EQ(child->Document()->GetLayers().ActiveIndex(), 1);
    }
    Hover(child, kPressX, kPressY);
    PressKeys(WindowOf(tool), {kSpace});
    const TState before = StateOf(child);
    Activate(form_);
    PressAndDrag(child, QPoint(60, 30));
    ReleaseKeys(Frame());
    ExpectEffect(Effect::Scroll, before, StateOf(child), QPoint(60, 30));
    TObject::Free(child);
    Pump();
  }
}

// The window manager may hand the frame the keyboard only after the press has reached the
// canvas: the drag the press began goes on in its mode.
TEST_F(HeldKeysAcrossWindows, AnActivationThatComesAfterThePressLeavesItsDragAlone) {
  TMDIChild* child = OpenPage();
  Activate(FormToolbar);
  Hover(child, kPressX, kPressY);
  PressKeys(WindowOf(FormToolbar), {kSpace});
  const TState before = StateOf(child);
  PressAndDrag(child, QPoint(60, 30), [this] { Activate(form_); });
  ASSERT_EQ(ActiveWindow(), Frame());
  ReleaseKeys(Frame());
  ExpectEffect(Effect::Scroll, before, StateOf(child), QPoint(60, 30));
}

// A key let go over the tool window before the canvas is pressed is up: the press draws.
TEST_F(HeldKeysAcrossWindows, AKeyReleasedOverTheToolWindowNoLongerCounts) {
  TMDIChild* child = OpenPage();
  Activate(FormToolbar);
  Hover(child, kPressX, kPressY);
  PressKeys(WindowOf(FormToolbar), {kSpace});
  ReleaseKeys(WindowOf(FormToolbar));
  const TState before = StateOf(child);
  Activate(form_);
  PressAndDrag(child, QPoint(60, 30));
  const TState after = StateOf(child);
  EXPECT_EQ(after.records, before.records + 1);
  EXPECT_EQ(after.lastRecord, "Brush");
  EXPECT_EQ(after.origin.x, before.origin.x);
}

// Two documents: the keys held over the toolbar went to the active one, the press lands on the
// other, which it makes active. The frame's watch sees the change of document while the press
// drags on.
TEST_F(HeldKeysAcrossWindows, TheHeldModeGovernsThePressOnTheOtherDocumentWindow) {
  TMDIChild* other = OpenPage(0, 440);
  TMDIChild* child = OpenPage(450, 440);
  other->Show();
  form_->TimerWatchTimer(form_);
  ASSERT_EQ(form_->ActiveChild(), other);
  Activate(FormToolbar);
  Hover(child, kPressX, kPressY);
  PressKeys(WindowOf(FormToolbar), {kSpace});
  const TState before = StateOf(child);
  Activate(form_);
  const QPoint drag(60, 30);
  PressAndDrag(child, drag, [this] { form_->TimerWatchTimer(form_); });
  EXPECT_EQ(form_->ActiveChild(), child);
  ReleaseKeys(Frame());
  ExpectEffect(Effect::Scroll, before, StateOf(child), drag);
  // The window the key went to keeps nothing of it: a drag there draws, and the watch's tick
  // does not cut it short.
  const TState left = StateOf(other);
  PressAndDrag(other, QPoint(120, 0), [this] { form_->TimerWatchTimer(form_); });
  EXPECT_EQ(form_->ActiveChild(), other);
  const TState drawn = StateOf(other);
  EXPECT_EQ(drawn.records, left.records + 1);
  EXPECT_EQ(drawn.lastRecord, "Brush");
  const reru::CImageTile32& ink = other->Document()->GetCurrentLayer()->GetTile32();
  const double zoom = other->View().GetInfo()->Zoom();
  EXPECT_NE(ink.GetPixel(int(kPressX + 100 / zoom), int(kPressY)) >> 24, 0u) << "the stroke reaches its end";
}

// The move tool lifts the selection, Enter puts it down, Ctrl+S saves in place (or Ctrl+Shift+S
// under another name), Ctrl+Z takes the move back, every key going to the window that has the
// keyboard: once the keys are up, the next drag in the selection lifts it again. Had the save
// given the keyboard to the frame, the releases would reach no document, and its key table,
// still holding Ctrl and Z, would refuse that drag; and keys pressed next would reach no document.
TEST_F(HeldKeysAcrossWindows, AfterASaveTheKeysStillReachTheDocumentAndTheNextMoveLifts) {
  const struct {
    const char* what;
    std::vector<TKey> keys;
    const char* answer;  // the name the Save As dialog is given, "" for none asked
  } saves[] = {
      {"Save in place", {kCtrl, kS}, ""},
      {"Save As", {kCtrl, kShift, kS}, "as.tvp"},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    tvtest::TempFolder dir;
    int dialogs = 0;
    SetFileDialogScript([&](TFileDialogRequest& request) {
      ++dialogs;
      request.Files = {dir.W(save.answer)};
      return save.answer[0] != '\0';
    });
    TMDIChild* child = OpenPage();
    child->SetReady(true);
    child->Document()->SetName(dir.W("page.tvp"));
    reru::CMangaEngine& engine = *child->Document();
    engine.SetCurrentLayer(0);
    reru::CMangaSelect& select = *engine.GetSelects().ActiveItem();
    select.GetImage().FillRect(70, 40, 60, 60, 255);
    select.SetType(reru::CMangaSelect::kRect);
    reru::GetMangaTool().SetMove();
    Activate(form_);
    Hover(child, kPressX, kPressY);
    PressAndDrag(child, QPoint(60, 30));
    ASSERT_TRUE(child->Event().GetMouse()->MoveSelectionPending());
    PressKeys(ActiveWindow(), {kEnter});
    ReleaseKeys(ActiveWindow());
    ASSERT_EQ(StateOf(child).lastRecord, "Move Selected");

    PressKeys(ActiveWindow(), save.keys);
    ReleaseKeys(ActiveWindow());
    const std::string saved = save.answer[0] != '\0' ? save.answer : "page.tvp";
    ASSERT_TRUE(std::filesystem::exists(dir.P(saved))) << "the keys did not save";
    EXPECT_EQ(dialogs, save.answer[0] != '\0' ? 1 : 0);
    ASSERT_EQ(ActiveWindow(), Frame());
    // The keyboard is with the document saved, not with the frame around it.
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus != nullptr && (focus == child->Window() || child->Window()->isAncestorOf(focus)))
        << "the keyboard is with " << (focus != nullptr ? focus->metaObject()->className() : "nothing");

    PressKeys(ActiveWindow(), {kCtrl, kZ});
    ReleaseKeys(ActiveWindow());
    ASSERT_FALSE(child->Controller().GetUndo()->CanUndo()) << "Ctrl+Z did not take the move back";
    EXPECT_TRUE(child->Event().NoKeys());

    PressAndDrag(child, QPoint(60, 30));
    EXPECT_TRUE(child->Event().GetMouse()->MoveSelectionPending()) << "the drag did not lift the selection";
    child->CancelPendingMove();
    SetFileDialogScript({});
    reru::GetMangaTool().SetBrush();
    TObject::Free(child);
    Pump();
  }
}

}  // namespace
