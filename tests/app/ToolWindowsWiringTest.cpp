// The toolbar and the tool options window as the main window drives them: start-up, the refresh
// bits, a document switch, a canvas mouse-up, the pen's eraser end and the close.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "objects/ObjectWin.h"
#include "brush/BrushKinds.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "tests/app/StartUpWindowsCleanUp.h"
#include "tests/forms/GrabbedPixels.h"

#include "app/About3.h"
#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/MenuHooks.h"
#include "app/RefreshMask.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/ToolWindowPlaces.h"
#include "app/about.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaAlign.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "foundation/ProgressWindow.h"
#include "foundation/TextConvert.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "document/LumbraVoice.h"
#include "document/MangaLayer.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "input/state/MangaControl.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "panels/tools/UndoWin.h"
#include "project/NewWin.h"
#include "tests/app/MainFormFixture.h"
#include "tests/forms/PointerMoves.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

class ToolWindowsWiring : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    reru::GetMangaTool().SetRuler();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormToolbar, nullptr);
    ASSERT_NE(FormControl, nullptr);
  }
  void TearDown() override {
    FreeStartUpWindows();
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
  }
};

// A first start: the main window shown and the tool windows made with no place in the settings;
// the main window's first activation, which places them again by the frames they have by then, is
// still to come.
class FirstStart : public MainFormFixture {
 protected:
  std::optional<DeskAroundFirstPlaces> desk_;
  void SetUp() override {
    MainFormFixture::SetUp();
    desk_.emplace();
    reru::GetMangaTool().Reset();
    form_->Show();
    Pump();
    ArrangeToolWindowsOnceFramed(form_->FConfig.ConfigFile);
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
  }
  void TearDown() override {
    FreeStartUpWindows();
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
  }
  // The placing waits for the event loop after the activation.
  void Activate() {
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form_->Window(), &activation);
  }
  static std::vector<TForm*> Windows() {
    return {FormNavi,    FormLayer, FormObject,  FormColor, FormPalette,      FormToolbar,
            FormAlign, FormControl, FormBrush, FormBrushControl, FormUndo};
  }
};

// The first start with the main window's first activation and its placing done.
class FirstPlaces : public FirstStart {
 protected:
  void SetUp() override {
    FirstStart::SetUp();
    Activate();
    Pump();
    for (const TForm* window : Windows()) ASSERT_NE(window, nullptr);
  }
};

// What the user does while the first activation's placing is still to come: the Window menu and
// the Tab key, before the activation or between it and its placing (which waits for the event
// loop, and under load the loop runs these commands first).
struct EarlySteps {
  const char* name;
  bool beforeActivation;
  void (*steps)(TMainForm& main);
};

void ToggleColour(TMainForm& main) { main.ToggleToolWindow(static_cast<int>(TToolWindowId::Color)); }

const EarlySteps kEarlySteps[] = {
    {"ColourHiddenBefore", true, ToggleColour},
    {"ColourHiddenBetween", false, ToggleColour},
    {"ColourAndLayerHiddenBetween", false,
     [](TMainForm& main) {
       ToggleColour(main);
       main.ToggleToolWindow(static_cast<int>(TToolWindowId::Layer));
     }},
    {"TabKeyBefore", true, [](TMainForm& main) { main.ToggleToolWindows(); }},
    {"TabKeyBetween", false, [](TMainForm& main) { main.ToggleToolWindows(); }},
    {"ColourHiddenAndShownBetween", false,
     [](TMainForm& main) {
       ToggleColour(main);
       ToggleColour(main);
     }},
};

// A window's rectangle as the test's messages show it: left, top, width, height.
std::array<int, 4> Place(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

void PrintTo(const EarlySteps& early, std::ostream* out) { *out << early.name; }

class FirstPlacesAfterEarlySteps : public FirstStart, public ::testing::WithParamInterface<EarlySteps> {};

// The placing at the first activation moves the windows it places and shows none: each tool
// window stays shown or hidden as the user left it, and so does what the Window menu and the Tab
// key remember of it. A hidden window stays where it was.
TEST_P(FirstPlacesAfterEarlySteps, KeepWhichWindowsAreShown) {
  const EarlySteps& early = GetParam();
  struct Window {
    TForm* form;
    bool* remembered;
    // As the user left it.
    bool shown = false;
    bool remember = false;
    TRect place;
  };
  std::vector<Window> windows;
  for (int id = 0; id < kToolWindowCount; ++id) {
    TForm* form = MenuWindows().ToolWindow(static_cast<TToolWindowId>(id));
    bool* remembered = MenuWindows().RememberedVisible(static_cast<TToolWindowId>(id));
    if (form != nullptr && remembered != nullptr) windows.push_back({form, remembered, false, false, {}});
  }
  for (const TForm* form : Windows()) {
    ASSERT_TRUE(std::any_of(windows.begin(), windows.end(), [form](const Window& w) { return w.form == form; }));
  }
  // Where the first start's guess of the title bars was off, the windows stand a little away from
  // their first places until the placing.
  for (const Window& w : windows) w.form->SetBounds(w.form->Left() + 40, w.form->Top() + 40, w.form->Width(), w.form->Height());
  // The desk's word on the moves comes through the event loop.
  Pump();

  if (!early.beforeActivation) Activate();
  early.steps(*form_);
  if (early.beforeActivation) Activate();
  for (Window& w : windows) {
    w.shown = w.form->Visible();
    w.remember = *w.remembered;
    w.place = w.form->BoundsRect();
  }
  // Of the windows the placing places (the project window is none of them).
  const std::vector<TForm*> placed = Windows();
  const bool allShown = std::all_of(placed.begin(), placed.end(), [](const TForm* form) { return form->Visible(); });
  Pump();
  for (const Window& w : windows) {
    SCOPED_TRACE(reru::WideToUtf8(w.form->Name));
    EXPECT_EQ(w.form->Visible(), w.shown);
    EXPECT_EQ(*w.remembered, w.remember);
    if (!w.shown) {
      EXPECT_EQ(Place(w.form->BoundsRect()), Place(w.place));
    }
  }
  // With all of them shown, each is placed again: none stays where it stood.
  for (const Window& w : windows) {
    if (!allShown || std::find(placed.begin(), placed.end(), w.form) == placed.end()) continue;
    SCOPED_TRACE(reru::WideToUtf8(w.form->Name));
    EXPECT_NE(Place(w.form->BoundsRect()), Place(w.place));
  }
}

INSTANTIATE_TEST_SUITE_P(FirstStart, FirstPlacesAfterEarlySteps, ::testing::ValuesIn(kEarlySteps),
                         [](const ::testing::TestParamInfo<EarlySteps>& info) { return std::string(info.param.name); });

// Window > Initialize puts every tool window where the first start put it, also after the user
// moved them all and chose a brush whose options make the brush control taller: the control keeps
// its first place, and the brush palette below it gives way to its option rows, its top below
// them and its lower edge where it was, so that the control is seen whole. Where windows overlap,
// the lower one is stacked on top, so that its title bar stays free.
TEST_F(FirstPlaces, InitializePutsTheToolWindowsWhereTheFirstStartDid) {
  const std::vector<TForm*> windows = Windows();
  std::vector<TRect> first;
  for (const TForm* window : windows) first.push_back(window->BoundsRect());

  for (TForm* window : windows) window->SetBounds(window->Left() - 300, window->Top() + 40, window->Width(), window->Height());
  const auto watercolour = std::find_if(FormBrush->brushes.begin(), FormBrush->brushes.end(),
                                        [](const reru::CBrushInfo& b) { return b.Type() == reru::BrushWatercolour; });
  ASSERT_NE(watercolour, FormBrush->brushes.end());
  FormBrush->listView->Select(static_cast<int>(watercolour - FormBrush->brushes.begin()));
  FormBrush->ApplyBrush();
  const std::size_t control = std::find(windows.begin(), windows.end(), FormBrushControl) - windows.begin();
  const std::size_t palette = std::find(windows.begin(), windows.end(), FormBrush) - windows.begin();
  ASSERT_GT(FormBrushControl->Height(), first[control].Height());

  // The order in which the windows come to the front, from the bottom up.
  struct StackRecorder : QObject {
    std::vector<const QObject*> raised;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::ZOrderChange) raised.push_back(watched);
      return false;
    }
  } recorder;
  for (TForm* window : windows) window->Window()->installEventFilter(&recorder);
  ShellHooks().toolWindows->ResetPositions();
  for (TForm* window : windows) window->Window()->removeEventFilter(&recorder);

  for (std::size_t i = 0; i < windows.size(); ++i) {
    SCOPED_TRACE(reru::WideToUtf8(windows[i]->Name));
    const TRect now = windows[i]->BoundsRect();
    if (i == palette) continue;
    EXPECT_EQ(now.Left, first[i].Left);
    EXPECT_EQ(now.Top, first[i].Top);
    EXPECT_EQ(now.Width(), first[i].Width());
    if (i != control) {
      EXPECT_EQ(now.Height(), first[i].Height());
    }
  }
  const int controlBottom = FormBrushControl->Top() + FormBrushControl->FrameExtraHeight() + FormBrushControl->Height();
  EXPECT_EQ(FormBrush->Left(), first[palette].Left);
  EXPECT_EQ(FormBrush->Width(), first[palette].Width());
  EXPECT_EQ(FormBrush->Top(), controlBottom);
  EXPECT_EQ(FormBrush->Top() + FormBrush->Height(), first[palette].Bottom);
  // Every window was brought to the front, each lower one after those above it (the order of
  // their last raises is the stacking from the bottom up).
  std::vector<const TForm*> stack;
  for (auto at = recorder.raised.rbegin(); at != recorder.raised.rend(); ++at) {
    for (const TForm* window : windows) {
      if (window->Window() == *at && std::find(stack.begin(), stack.end(), window) == stack.end())
        stack.insert(stack.begin(), window);
    }
  }
  ASSERT_EQ(stack.size(), windows.size());
  EXPECT_TRUE(std::is_sorted(stack.begin(), stack.end(), [](const TForm* a, const TForm* b) { return a->Top() < b->Top(); }));
  // So the brush palette, below the brush control, stands over it where they meet.
  EXPECT_GT(std::find(stack.begin(), stack.end(), FormBrush), std::find(stack.begin(), stack.end(), FormBrushControl));
}

TEST_F(ToolWindowsWiring, TheLastFormSelectsTheBrushAndStartsTheOptionsTimer) {
  EXPECT_TRUE(reru::GetMangaTool().IsBrush());
  EXPECT_TRUE(FormToolbar->rememberedTool.IsBrush());
  EXPECT_EQ(FormControl->LabelTool->Caption(), TFormToolbar::MessageTextU(0));
  EXPECT_TRUE(FormControl->PanelBrush->Visible());
  EXPECT_TRUE(FormControl->TimerUpdate->Enabled());
  // Without a tablet the pressure boxes have nothing to act on.
  const bool tablet = form_->FTablet != nullptr && form_->FTablet->IsOpen();
  EXPECT_EQ(FormControl->CheckBoxBrushPress->Enabled(), tablet);
  // The windows stand where their defaults put them and the shell knows the toolbar's width.
  EXPECT_TRUE(FormToolbar->Visible());
  EXPECT_TRUE(FormControl->Visible());
  EXPECT_EQ(ShellHooks().childPanels->ToolBarWidth(), FormToolbar->Width());
}

TEST_F(ToolWindowsWiring, TheMainWindowsToolSelectionGoesThroughTheToolbar) {
  ShellHooks().toolWindows->SelectTool(1);
  EXPECT_TRUE(reru::GetMangaTool().IsEraser());
  EXPECT_TRUE(FormControl->PanelErase->Visible());
  ShellHooks().toolWindows->SelectTool(21);
  EXPECT_TRUE(ShellHooks().system->SelectPenMode());
  ShellHooks().toolWindows->SelectTool(0);
  EXPECT_FALSE(ShellHooks().system->SelectPenMode());
}

TEST_F(ToolWindowsWiring, RefreshBitsRepaintAndReselect) {
  // 0x20000: a record set elsewhere is chosen again through the toolbar.
  reru::GetMangaTool().kind = reru::ToolViewKind;
  reru::GetMangaTool().viewVariant = 3;
  form_->UpdateForms(refresh::kToolbarReselect);
  EXPECT_TRUE(reru::GetMangaTool().IsBrush());

  // 0x10000: the buttons are drawn again.
  FormToolbar->backBuffer->Fill(0xFF000000u);
  form_->UpdateForms(refresh::kToolbar);
  EXPECT_EQ(FormToolbar->backBuffer->GetPixel(0, 0), ShellHooks().system->PanelColor());

  // 0x80000 and 0x10000: the tool options' pictures too.
  FormToolbar->SelectTool(3, false);
  for (std::uint32_t bit : {refresh::kToolOptions, refresh::kToolbar}) {
    FormControl->stampPreview1.Fill(0xFF000000u);
    form_->UpdateForms(bit);
    EXPECT_EQ(FormControl->stampPreview1.GetPixel(4, 4), 0xFFFFFFFFu) << bit;
  }
}

TEST_F(ToolWindowsWiring, OptionsReachTheCanvasToolStateOnTheTimerAndAfterAMouseUp) {
  reru::CMangaControl& control = *ShellHooks().control;
  ASSERT_EQ(control.antiAlias, 1);
  FormControl->CheckBoxBrushAA->SetChecked(false);
  FormControl->EditDot->SetText(L"2");
  // What the document window does after a mouse-up on the canvas.
  ShellHooks().childPanels->RefreshToolOptions();
  EXPECT_EQ(control.antiAlias, 0);
  EXPECT_EQ(control.dotSize, 2);
  FormControl->CheckBoxBrushAA->SetChecked(true);
  FormControl->TimerUpdate->OnTimer(FormControl->TimerUpdate);
  EXPECT_EQ(control.antiAlias, 1);
}

TEST_F(ToolWindowsWiring, ADocumentSwitchRepaintsTheButtonsAndPreviews) {
  FormToolbar->backBuffer->Fill(0xFF000000u);
  ShellHooks().toolWindows->ShowActiveDocument(nullptr);
  EXPECT_EQ(FormToolbar->backBuffer->GetPixel(0, 0), ShellHooks().system->PanelColor());
}

TEST_F(ToolWindowsWiring, ThePensEraserEndSwitchesAndTheTipRestores) {
  ShellHooks().toolWindows->SelectTool(16);
  // The frame's tablet handling sets the eraser, then tells the toolbar.
  reru::GetMangaTool().SetEraser();
  ShellHooks().toolWindows->ShowPenEndTool(true);
  EXPECT_TRUE(reru::GetMangaTool().IsEraser());
  EXPECT_TRUE(FormControl->PanelErase->Visible());
  ShellHooks().toolWindows->ShowPenEndTool(false);
  EXPECT_TRUE(reru::GetMangaTool().IsSelectRect());
  EXPECT_TRUE(FormControl->PanelSelect->Visible());
}

TEST_F(ToolWindowsWiring, ClosingWritesTheToolbarsAndOptionsPlaces) {
  FormToolbar->SetBounds(220, 130, FormToolbar->Width(), FormToolbar->Height());
  TCloseAction action = caHide;
  form_->FormClose(form_, action);
  std::int32_t left = 0;
  ASSERT_TRUE(form_->FConfig.ConfigFile.GetNum("ToolWindow", "Left", left));
  EXPECT_EQ(left, 220);
  bool visible = false;
  ASSERT_TRUE(form_->FConfig.ConfigFile.GetBool("ControlWindow", "Visible", visible));
  EXPECT_TRUE(visible);
  EXPECT_FALSE(FormToolbar->Visible());
  EXPECT_FALSE(FormControl->Visible());
}

// The eraser button clicked on the toolbar, then a mouse stroke over a document window: the
// stroke takes the ink away where it went and nowhere else.
TEST_F(ToolWindowsWiring, TheEraserButtonThenAStrokeErasesThePage) {
  std::uint32_t now = 200000;
  plat::InstallTickSource([&now] { return now; });
  struct TClockBack {
    ~TClockBack() { plat::InstallTickSource(nullptr); }
  } clockBack;
  form_->Show();
  form_->FReady = true;
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 520, 400);
  Pump();
  auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  engine->NewDocument(200, 100, reru::CMangaLayer::k32bpp);
  reru::CMangaLayer* layer = engine->GetCurrentLayer();
  ASSERT_NE(layer, nullptr);
  layer->GetTile32().Fill(0xFF000000u);
  layer->Update();
  engine->TakeLayerBackup();
  child->SetEngine(engine.release());
  Pump();
  ASSERT_TRUE(reru::GetMangaTool().IsBrush());

  // Button 1, the eraser: a left click as the toolbar's picture receives it.
  QWidget* buttons = FormToolbar->PaintBoxButtons->ClientWidget();
  const QPoint eraser(30, 2);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(eraser), QPointF(buttons->mapToGlobal(eraser)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(buttons, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(eraser), QPointF(buttons->mapToGlobal(eraser)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(buttons, &release);
  ASSERT_TRUE(reru::GetMangaTool().IsEraser());
  EXPECT_TRUE(FormControl->PanelErase->Visible());

  // A mouse stroke along y = 50 of the page from x = 40 to 160.
  QWidget* box = child->PaintBox->ClientWidget();
  auto at = [&](double cx, double cy) {
    const reru::NPOINT p = child->View().CanvasToScreen(cx, cy);
    return QPoint(int(p.x), int(p.y));
  };
  auto mouse = [&](QEvent::Type type, QPoint p) {
    now += 8;
    QMouseEvent e(type, QPointF(p), QPointF(box->mapToGlobal(p)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &e);
  };
  mouse(QEvent::MouseButtonPress, at(40, 50));
  for (int x = 45; x <= 160; x += 5) mouse(QEvent::MouseMove, at(x, 50));
  mouse(QEvent::MouseButtonRelease, at(160, 50));
  Pump();

  layer = child->Document()->GetCurrentLayer();
  const reru::CImageTile32& ink = layer->GetTile32();
  for (int x = 50; x <= 150; x += 10) EXPECT_EQ(ink.GetPixel(x, 50) >> 24, 0u) << "erased at " << x;
  // Away from the stroke the ink is as it was.
  for (const auto& [x, y] : {std::pair{100, 5}, std::pair{100, 95}, std::pair{5, 50}, std::pair{195, 50}})
    EXPECT_EQ(ink.GetPixel(x, y), 0xFF000000u) << x << "," << y;
  // And the window shows the paper where the ink went (white over the checkerboard or the paper).
  const QImage shot = GrabOf(child->PaintBox->Widget());
  const QPoint middle = at(100, 50);
  const QPoint inked = at(100, 5);
  const QRgb erased = ColourAt(shot, middle.x(), middle.y());
  EXPECT_NE(erased, 0u);
  EXPECT_NE(erased, kMixedColours);
  EXPECT_EQ(ColourAt(shot, inked.x(), inked.y()), 0u);
  TObject::Free(child);
  Pump();
}

// Esc in a document window runs the frame's layer-change refresh first, which puts back what the
// move tool has pending; pointer moves over the window reach the voice notices.
TEST_F(ToolWindowsWiring, EscPutsThePendingMoveBackThroughTheFrameAndMovesReachTheVoiceNotices) {
  std::uint32_t now = 7000000;
  plat::InstallTickSource([&now] { return now; });
  struct TClockBack {
    ~TClockBack() { plat::InstallTickSource(nullptr); }
  } clockBack;
  form_->Show();
  form_->FReady = true;
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 520, 400);
  Pump();
  auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  engine->NewDocument(200, 100, reru::CMangaLayer::k32bpp);
  child->SetEngine(engine.release());
  Pump();
  reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  reru::CMangaEventMouse& mouse = *child->Event().GetMouse();

  // The frame's own refresh, as the window calls it while Esc is down.
  layer->SetMove(12, 0);
  mouse.moveLayer = 1;
  ShellHooks().childPanels->UpdateAfterLayerChange();
  EXPECT_FALSE(mouse.MoveLayerPending());
  EXPECT_EQ(layer->MoveX(), 0);
  // The key itself, pressed over the canvas.
  layer->SetMove(7, 3);
  mouse.moveLayer = 1;
  QWidget* box = child->PaintBox->ClientWidget();
  box->setFocus();
  plat::SetKeyDown(0x1B, true);
  QTest::keyPress(box, Qt::Key_Escape);
  plat::SetKeyDown(0x1B, false);
  QTest::keyRelease(box, Qt::Key_Escape);
  EXPECT_FALSE(mouse.MoveLayerPending());
  EXPECT_EQ(layer->MoveY(), 0);

  // A move with no button held is a move notice: it takes the voice's one-second turn.
  form_->FConfig.VoiceNotices = true;
  const QPoint at(60, 60);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(box, &move);
  now += 500;
  EXPECT_TRUE(reru::LumbraVoice::GetInstance().Throttle(1));
  form_->FConfig.VoiceNotices = false;
  TObject::Free(child);
  Pump();
}

// With the icon form in place the brush rows carry the gear: on the row under the pointer it shows
// only while the pointer is on it.
TEST_F(ToolWindowsWiring, TheGearOfTheBrushRowUnderThePointerShowsOnlyUnderThePointer) {
  ASSERT_NE(FormBrush, nullptr);
  ASSERT_GE(FormBrush->brushes.size(), 3u);
  ShowApart(FormBrush);
  const reru::CImage32& list = FormBrush->listView->ListImage();
  const int top = FormBrush->PanelBrush->Visible() ? FormBrush->PanelBrush->Height() : 0;
  // Row 2; the 12-pixel gear stands 4 pixels from the right edge.
  const int width = list.Width(), y = 2 * 20 + 10;
  const auto gear = [&] {
    std::vector<std::uint32_t> out;
    for (int j = y - 6; j < y + 6; ++j)
      for (int i = width - 16; i < width - 4; ++i) out.push_back(list.GetPixel(i, j));
    return out;
  };
  HoverAt(FormBrush, 30, top + y);
  ASSERT_EQ(FormBrush->listView->HoverBrush(), 2);
  const std::vector<std::uint32_t> beside = gear();
  HoverAt(FormBrush, width - 10, top + y);
  EXPECT_EQ(FormBrush->listView->HoverBrush(), 2);
  EXPECT_NE(gear(), beside);
  HoverAt(FormBrush, 31, top + y);
  EXPECT_EQ(gear(), beside);
  HoverAway();
}

// The navigator beside the main window: the Window menu reaches it, the snap bar stands below
// it without covering its status bar, and a document window's view shows in it.
TEST_F(ToolWindowsWiring, TheNavigatorJoinsTheShell) {
  ASSERT_NE(FormNavi, nullptr);
  EXPECT_EQ(MenuWindows().ToolWindow(TToolWindowId::Navi), FormNavi);
  EXPECT_EQ(MenuWindows().RememberedVisible(TToolWindowId::Navi), &FormNavi->visibleSetting);
  ShellHooks().toolWindows->ResetPositions();
  EXPECT_EQ(FormAlign->Left(), FormNavi->Left());
  EXPECT_GE(FormAlign->Top(), FormNavi->BoundsRect().Bottom + FormNavi->FrameExtraHeight());

  form_->Show();
  form_->FReady = true;
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 520, 400);
  Pump();
  auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  engine->NewDocument(800, 600, reru::CMangaLayer::k32bpp);
  child->SetEngine(engine.release());
  Pump();
  ShellHooks().toolWindows->ShowNavigatorToolBar(true);
  EXPECT_TRUE(FormNavi->ToolBar->Visible());
  const int renders = FormNavi->view.RenderCount();
  form_->UpdateForms(0x20);
  EXPECT_EQ(FormNavi->view.RenderCount(), renders + 1);
  EXPECT_GT(child->Document()->GetNavigatorImage().Width(), 1);
  // The zoom buttons run the View menu's zoom on the document window.
  const double zoom = child->View().GetInfo()->Zoom();
  FormNavi->ToolButtonZoomInMouseDown(FormNavi, mbLeft, TShiftState(), 0, 0);
  EXPECT_GT(child->View().GetInfo()->Zoom(), zoom);
  EXPECT_TRUE(FormNavi->ToolButtonZoomDefault->Enabled() || child->View().GetInfo()->Zoom() == 1.0);
  // The status line names the next undo step as soon as the undo buttons are refreshed, also
  // after a command that leaves the view alone.
  reru::CMangaUndo* undo = ToolWindowHost().Undo();
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(FormNavi->StatusBar->Panel(0).Text, L"");
  undo->PushVectorAdd(0, 0, "Vector (Copy)");
  ToolWindowHost().RefreshUndoButtons();
  EXPECT_EQ(FormNavi->StatusBar->Panel(0).Text.rfind(L"<< ", 0), 0u);
  EXPECT_GT(FormNavi->StatusBar->Panel(0).Text.size(), 3u);
  TObject::Free(child);
  Pump();
}

TEST_F(ToolWindowsWiring, TheSnapBarUndoPanelAndProgressWindowJoinTheShell) {
  ASSERT_NE(FormAlign, nullptr);
  ASSERT_NE(FormUndo, nullptr);
  ASSERT_NE(FormProgress, nullptr);
  // Long operations report to the progress window from start-up on.
  EXPECT_EQ(reru::GetProgressWindow(), FormProgress);
  EXPECT_FALSE(FormProgress->Visible());
  // Beside the main window: the tool options right below the snap bar, the undo panel below them
  // at the tallest any tool makes them, or, where the test's small desk has no room there, where
  // it covers no tool window (as the window reset puts them again). The main window as tall as a
  // desk of 1000 pixels: beside a shorter one the layer panel takes the room below the snap bar,
  // and the tool options are fitted elsewhere.
  EXPECT_TRUE(FormAlign->Visible());
  EXPECT_TRUE(FormUndo->Visible());
  const TestDesk desk({0, 0, 1600, 1000}, {0, 0, 1600, 1000});
  form_->SetBounds(0, 0, 1596, 960);
  ShellHooks().toolWindows->ResetPositions();
  EXPECT_EQ(FormControl->Left(), FormAlign->Left());
  EXPECT_EQ(FormControl->Top(), FormAlign->BoundsRect().Bottom + FormControl->FrameExtraHeight());
  const TRect bar = FormUndo->BoundsRect();
  for (const TForm* window : TForm::AllForms()) {
    if (window == FormUndo || window->FormStyle() != fsStayOnTop || !window->Visible()) continue;
    const int height = window == FormControl ? FormControl->TallestClientHeight() : window->Height();
    const TRect frame{window->Left(), window->Top(), window->Left() + window->Width(),
                      window->Top() + window->FrameExtraHeight() + height};
    EXPECT_FALSE(bar.Left < frame.Right && frame.Left < bar.Right && bar.Top < frame.Bottom && frame.Top < bar.Bottom)
        << reru::WideToUtf8(window->Name);
  }
  // The curve guide draws its handles with the bar's pictures: four different ones.
  auto same = [](const reru::CImage32& a, const reru::CImage32& b) {
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) {
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
      }
    }
    return true;
  };
  const auto& handles = ShellHooks().align->guideImages;
  EXPECT_FALSE(same(handles[0].image, handles[3].image));
  EXPECT_FALSE(same(handles[1].image, handles[2].image));

  // A shape tool brings the shape page; the snap bit shows a mode set elsewhere.
  ShellHooks().toolWindows->SelectTool(4);
  EXPECT_EQ(FormAlign->page, 1);
  ShellHooks().align->SetGridMode(reru::GridModeRulerCm);
  form_->UpdateForms(refresh::kSnap);
  EXPECT_EQ(FormAlign->ModeName(), reru::GetMessageText(95));
  const std::wstring caption = FormAlign->Caption();
  EXPECT_EQ(caption.substr(caption.size() - FormAlign->ModeName().size()), FormAlign->ModeName());
  // A mode chosen on the bar reaches the snap state every document reads.
  FormAlign->PaintBoxBrushMouseDown(FormAlign->PaintBoxBrush, mbLeft, TShiftState(), 20, 5);
  EXPECT_EQ(ShellHooks().align->GetGridMode(), reru::GridModeRulerCm);

  // Without a document the undo buttons are off after a switch and after any refresh.
  FormUndo->ToolButtonUndo->SetEnabled(true);
  ShellHooks().toolWindows->ShowActiveDocument(nullptr);
  EXPECT_FALSE(FormUndo->ToolButtonUndo->Enabled());
  FormUndo->ToolButtonRedo->SetEnabled(true);
  ShellHooks().childPanels->RefreshUndoButtons();
  EXPECT_FALSE(FormUndo->ToolButtonRedo->Enabled());

  // The Window menu and the Tab key reach both bars.
  EXPECT_EQ(MenuWindows().ToolWindow(TToolWindowId::Undo), FormUndo);
  EXPECT_EQ(MenuWindows().ToolWindow(TToolWindowId::Align), FormAlign);
  form_->ToggleToolWindow(static_cast<int>(TToolWindowId::Undo));
  EXPECT_FALSE(FormUndo->Visible());
  EXPECT_FALSE(FormUndo->visibleSetting);

  // Closing writes both sections.
  TCloseAction action = caHide;
  form_->FormClose(form_, action);
  bool visible = true;
  std::int32_t left = 0;
  ASSERT_TRUE(form_->FConfig.ConfigFile.GetBool("UndoWindow", "Visible", visible));
  EXPECT_FALSE(visible);
  ASSERT_TRUE(form_->FConfig.ConfigFile.GetNum("AlignWindow", "Left", left));
  EXPECT_EQ(left, FormAlign->Left());
  EXPECT_FALSE(FormAlign->Visible());
}

}  // namespace

TEST_F(ToolWindowsWiring, PatternStampPreviewShowsOnlyThePixelsOfThePasteSource) {
  FormToolbar->SelectTool(3, false);
  reru::CMangaControl& control = *ShellHooks().control;
  const int mode = control.stampMode;
  control.stampMode = 1;
  FormControl->RepaintPreviews();
  // The 32 x 32 starting pattern: white squares at (0, 0) and (16, 16), black beside them.
  EXPECT_EQ(FormControl->stampPreview1.GetPixel(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(FormControl->stampPreview1.GetPixel(20, 4), 0xFF000000u);
  EXPECT_EQ(FormControl->stampPreview1.GetPixel(20, 20), 0xFFFFFFFFu);
  // Past the source's 32 pixels the checkerboard of 8-pixel cells stays.
  EXPECT_EQ(FormControl->stampPreview1.GetPixel(33, 40), 0xFFD0D0D0u);
  EXPECT_EQ(FormControl->stampPreview1.GetPixel(40, 40), 0xFFFFFFFFu);
  // The second preview keeps its checkerboard.
  EXPECT_EQ(FormControl->stampPreview2.GetPixel(20, 4), 0xFFFFFFFFu);
  control.stampMode = mode;
}
