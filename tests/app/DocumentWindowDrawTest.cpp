// Drawing in the document window end to end: pen and mouse input as the toolkit delivers it,
// through the window's own controller and the real dispatcher into the page, the window's
// picture and the undo history.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "document/LumbraManager.h"
#include "document/MangaLayer.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "forms/Dialogs.h"
#include "view/MangaViewFloating.h"
#include "view/MangaViewInfo.h"
#include "tests/app/ChildFixture.h"
#include "tests/app/DisplayCaches.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QWidget>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class DocumentWindowDrawTest : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    plat::InstallTickSource([this] { return now_; });
    UseRealControllerAndPen();
  }
  void TearDown() override {
    reru::CMangaControl& control = *ShellHooks().control;
    control.GetStroke().Clear();
    control.pointerPen = 0;
    control.pointerPenOver = 0;
    control.pointerPressure = 1.0;
    control.SetBrushInfo(nullptr);
    plat::InstallTickSource(nullptr);
    plat::ReleaseAllKeys();
    ChildFixture::TearDown();
  }

  // A window with a white page.
  TMDIChild* WhitePage() {
    TMDIChild* child = OpenDocument(300, 200);
    reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
    layer->GetTile32().Fill(kWhite);
    layer->Update();
    child->Document()->TakeLayerBackup();
    child->Redraw();
    return child;
  }
  static QPoint At(TMDIChild* child, double cx, double cy) {
    const reru::NPOINT s = child->View().CanvasToScreen(cx, cy);
    return QPoint(int(s.x), int(s.y));
  }
  static std::uint32_t Ink(TMDIChild* child, int x, int y) {
    return child->Document()->GetCurrentLayer()->GetTile32().GetPixel(x, y);
  }
  // Rows of ink in column x around y.
  static int Thickness(TMDIChild* child, int x, int y) {
    int n = 0;
    for (int dy = -15; dy <= 15; ++dy) n += Ink(child, x, y + dy) != kWhite ? 1 : 0;
    return n;
  }

  void Tablet(QWidget* w, QEvent::Type type, const QPointingDevice* dev, QPoint at, double pressure) {
    now_ += 8;
    QTabletEvent e(type, dev, QPointF(at), QPointF(w->mapToGlobal(at)), pressure, 0.0f, 0.0f, 0.0f, 0.0, 0.0f,
                   Qt::NoModifier, Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
    QApplication::sendEvent(w, &e);
  }
  // From the mouse, or made by the toolkit from the pen's event when `from` is the pen.
  void Mouse(QWidget* w, QEvent::Type type, QPoint at, const QPointingDevice* from = nullptr) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier,
                  from != nullptr ? from : QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(w, &e);
  }
  // A pen stroke along y = 100 of the page from x = 40 to 260, as the desktop delivers it: each
  // tablet event, then the mouse event made from it. Pressure 0 -> 0.9 -> 0.
  void PenStroke(TMDIChild* child, const QPointingDevice& pen) {
    QWidget* box = child->PaintBox->ClientWidget();
    const int steps = 22;
    Tablet(box, QEvent::TabletPress, &pen, At(child, 40, 100), 0.0);
    Mouse(box, QEvent::MouseButtonPress, At(child, 40, 100), &pen);
    for (int i = 1; i <= steps; ++i) {
      const double t = double(i) / steps;
      const double p = 0.9 * (t <= 0.5 ? t * 2.0 : (1.0 - t) * 2.0);
      const QPoint at = At(child, 40 + 10 * i, 100);
      Tablet(box, QEvent::TabletMove, &pen, at, std::max(p, 0.02));
      Mouse(box, QEvent::MouseMove, at, &pen);
    }
    penHeardMidStroke_ = ShellHooks().control->pointerPen != 0;
    Tablet(box, QEvent::TabletRelease, &pen, At(child, 260, 100), 0.0);
    Mouse(box, QEvent::MouseButtonRelease, At(child, 260, 100), &pen);
  }
  // The pen in the air over the page, as the desktop reports it: a move without a button, and
  // the mouse move made from it.
  void Hover(TMDIChild* child, const QPointingDevice& pen, QPoint at) {
    QWidget* box = child->PaintBox->ClientWidget();
    now_ += 8;
    QTabletEvent e(QEvent::TabletMove, &pen, QPointF(at), QPointF(box->mapToGlobal(at)), 0.0, 0.0f, 0.0f, 0.0f,
                   0.0, 0.0f, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(box, &e);
    QMouseEvent m(QEvent::MouseMove, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier, &pen);
    QApplication::sendEvent(box, &m);
  }

  // A mouse drag along y = 100 of the page from x = 40 to 260.
  void MouseStroke(TMDIChild* child) {
    QWidget* box = child->PaintBox->ClientWidget();
    Mouse(box, QEvent::MouseButtonPress, At(child, 40, 100));
    for (int i = 1; i <= 22; ++i) {
      now_ += 8;
      Mouse(box, QEvent::MouseMove, At(child, 40 + 10 * i, 100));
    }
    Mouse(box, QEvent::MouseButtonRelease, At(child, 260, 100));
  }

  std::uint32_t now_ = 100000;
  bool penHeardMidStroke_ = false;
};

TEST_F(DocumentWindowDrawTest, PenStrokeFollowsThePressureAndUndoesInOneStep) {
  TMDIChild* child = WhitePage();
  const QPointingDevice pen("test pen", 7201, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  PenStroke(child, pen);
  EXPECT_FALSE(child->Event().IsDrawing());
  // Thin near the ends, widest where the pressure peaks.
  const int middle = Thickness(child, 150, 100);
  EXPECT_GE(middle, 6);
  EXPECT_LT(Thickness(child, 60, 100), middle);
  EXPECT_LT(Thickness(child, 240, 100), middle);
  // The window shows it, each pixel as it is on a desktop at any scale: the dropper takes the
  // colour the user sees.
  const QPoint shown = At(child, 150, 100);
  EXPECT_NE(child->Picture().GetPixel(shown.x(), shown.y()) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_FALSE(child->PaintBox->SmoothAtFractionalScale());

  // Exactly one step, named for the brush.
  ASSERT_TRUE(child->CanUndo());
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_FALSE(child->CanUndo());
  EXPECT_EQ(Ink(child, 150, 100), kWhite);
  EXPECT_TRUE(child->UndoStep(true));
  EXPECT_NE(Ink(child, 150, 100), kWhite);
}

// The pen over the paint box is the frame's pointer pen: heard only once start-up has finished
// and while the tablet setting lets pointer pens in (0 both, 2 pointer pens only). Otherwise the
// tablet feed draws the stroke; either way it follows the pen's pressure, and only once.
TEST_F(DocumentWindowDrawTest, PenSamplesWaitForTheStartUpAndFollowTheTabletSetting) {
  const QPointingDevice pen("test pen", 7204, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  struct Case {
    const char* what;
    bool ready;
    int api;
    bool pointerPen;
  } cases[] = {{"starting", false, 0, false},
               {"tablet only", true, 1, false},
               {"pointer only", true, 2, true},
               {"both", true, 0, true}};
  reru::CMangaControl& control = *ShellHooks().control;
  for (const Case& c : cases) {
    TMDIChild* child = WhitePage();
    form_->FReady = c.ready;
    form_->FConfig.TabletAPI = c.api;
    PenStroke(child, pen);
    const int middle = Thickness(child, 150, 100);
    EXPECT_GE(middle, 6) << c.what;
    EXPECT_LT(Thickness(child, 60, 100), middle) << c.what;
    EXPECT_EQ(penHeardMidStroke_, c.pointerPen) << c.what;
    EXPECT_EQ(control.pointerPen, 0) << c.what << ": a lifted pen is no longer in use";
    ASSERT_TRUE(child->UndoStep(false)) << c.what;
    EXPECT_FALSE(child->CanUndo()) << c.what;
    form_->FReady = true;
    form_->FConfig.TabletAPI = 0;
    control.pointerPen = 0;
    control.pointerPenOver = 0;
    TObject::Free(child);
    Pump();
  }
}

TEST_F(DocumentWindowDrawTest, EraserEndErases) {
  TMDIChild* child = WhitePage();
  reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  layer->GetTile32().Fill(0xFF000000u);
  layer->Update();
  child->Document()->TakeLayerBackup();
  const QPointingDevice eraser("test eraser", 7202, QInputDevice::DeviceType::Stylus,
                               QPointingDevice::PointerType::Eraser,
                               QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  PenStroke(child, eraser);
  const std::uint32_t erased = Ink(child, 150, 100);
  EXPECT_NE(erased, 0xFF000000u);
  EXPECT_LT(erased >> 24, 0xFFu) << "the eraser takes the alpha away";
  EXPECT_EQ(Ink(child, 150, 180), 0xFF000000u);
}

TEST_F(DocumentWindowDrawTest, MouseDragDrawsAtFullPressure) {
  TMDIChild* child = WhitePage();
  MouseStroke(child);
  // Full pressure all along: the same width near the start as in the middle.
  const int middle = Thickness(child, 150, 100);
  EXPECT_GE(middle, 10);
  EXPECT_EQ(Thickness(child, 80, 100), middle);
  EXPECT_TRUE(child->CanUndo());
  EXPECT_TRUE(child->UndoStep(false));
  EXPECT_FALSE(child->CanUndo());
  EXPECT_EQ(Ink(child, 150, 100), kWhite);
}

// A drag fed as a few long pointer steps (a fast hand, a busy desktop) still ends where the
// button comes up: the stroke's last stretch is drawn to the release point, with the curve
// interpolation on or off and with the stabiliser at work, and never beyond it. Line art whose
// strokes meet at the corners stays closed for the bucket. Nor does the first stretch reach back
// behind the press point.
TEST_F(DocumentWindowDrawTest, AMouseStrokeInLongStepsEndsAtTheReleasePoint) {
  struct Case {
    int step;
    bool curve;
    int stabiliser;
  } cases[] = {{10, true, 0}, {40, true, 0}, {80, true, 0}, {120, true, 0},
               {40, false, 0}, {120, false, 0}, {40, true, 6}, {80, false, 6},
               // One move to the release point: only press and end are samples.
               {240, true, 0}, {240, false, 0}};
  reru::CMangaControl& control = *ShellHooks().control;
  for (const Case& c : cases) {
    const std::string what = "steps of " + std::to_string(c.step) + (c.curve ? ", curve" : ", straight") +
                             ", stabiliser " + std::to_string(c.stabiliser);
    control.curveInterpolation = c.curve ? 1 : 0;
    control.correction = c.stabiliser;
    TMDIChild* child = WhitePage();
    QWidget* box = child->PaintBox->ClientWidget();
    Mouse(box, QEvent::MouseButtonPress, At(child, 30, 100));
    for (int x = 30 + c.step; x <= 270; x += c.step) {
      now_ += 16;
      Mouse(box, QEvent::MouseMove, At(child, x, 100));
    }
    now_ += 16;
    Mouse(box, QEvent::MouseButtonRelease, At(child, 270, 100));
    // The 12-pixel pen covers its last sample and the pixels up to its edge there.
    for (int x = 260; x <= 274; x += 2) EXPECT_NE(Ink(child, x, 100), kWhite) << what << ", x " << x;
    EXPECT_EQ(Ink(child, 280, 100), kWhite) << what << ": nothing beyond the pen's edge";
    EXPECT_NE(Ink(child, 30, 100), kWhite) << what << ": the start stays";
    for (int x = 40; x <= 260; x += 20) EXPECT_NE(Ink(child, x, 100), kWhite) << what << ": a gap at x " << x;
    EXPECT_EQ(Ink(child, 20, 100), kWhite) << what << ": nothing behind the start";
    TObject::Free(child);
    Pump();
  }
  control.curveInterpolation = 1;
  control.correction = 0;
}

// The pen's stroke in long steps ends at its last sample too, thinning there as the pen lifts.
TEST_F(DocumentWindowDrawTest, APenStrokeInLongStepsEndsAtItsLastSample) {
  const QPointingDevice pen("test pen", 7206, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  for (int step : {40, 80}) {
    TMDIChild* child = WhitePage();
    QWidget* box = child->PaintBox->ClientWidget();
    Tablet(box, QEvent::TabletPress, &pen, At(child, 30, 100), 0.0);
    Mouse(box, QEvent::MouseButtonPress, At(child, 30, 100), &pen);
    for (int x = 30 + step; x <= 270; x += step) {
      Tablet(box, QEvent::TabletMove, &pen, At(child, x, 100), 0.8);
      Mouse(box, QEvent::MouseMove, At(child, x, 100), &pen);
    }
    Tablet(box, QEvent::TabletRelease, &pen, At(child, 270, 100), 0.0);
    Mouse(box, QEvent::MouseButtonRelease, At(child, 270, 100), &pen);
    // The lift's zero pressure narrows the last pixels to nothing.
    for (int x = 250; x <= 266; x += 4) EXPECT_NE(Ink(child, x, 100), kWhite) << "steps of " << step << ", x " << x;
    EXPECT_EQ(Ink(child, 280, 100), kWhite) << "steps of " << step;
    TObject::Free(child);
    Pump();
  }
}

// While a pen is near the page, the mouse input made from it is dropped, since the pen's own
// samples draw. Once the pen has gone (lifted, out of range, off the window, or the mouse
// pressed instead of it) the mouse and fingers draw again; a hovering pen still keeps a resting
// hand from drawing.
TEST_F(DocumentWindowDrawTest, TheMouseAndFingersDrawAgainOnceThePenHasGone) {
  const QPointingDevice pen("test pen", 7205, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  enum Gone { kLifted, kOutOfRange, kOffTheWindow, kStillHovering };
  struct Case {
    const char* what;
    Gone gone;
    bool finger;
    bool draws;
  } cases[] = {
      {"lifted, mouse", kLifted, false, true},
      {"lifted, finger", kLifted, true, true},
      {"out of range, mouse", kOutOfRange, false, true},
      {"out of range, finger", kOutOfRange, true, true},
      {"off the window, mouse", kOffTheWindow, false, true},
      // The pen's hover has nothing to say about a press the mouse made.
      {"hovering, mouse", kStillHovering, false, true},
      {"hovering, finger", kStillHovering, true, false},
  };
  reru::CMangaControl& control = *ShellHooks().control;
  QPointingDevice* screen = QTest::createTouchDevice();
  for (const Case& c : cases) {
    TMDIChild* child = WhitePage();
    QWidget* box = child->PaintBox->ClientWidget();
    PenStroke(child, pen);
    ASSERT_NE(Ink(child, 150, 100), kWhite) << c.what;
    ASSERT_TRUE(child->UndoStep(false)) << c.what;
    ASSERT_EQ(Ink(child, 150, 100), kWhite) << c.what;
    if (c.gone != kLifted) {
      Hover(child, pen, At(child, 200, 60));
      EXPECT_NE(control.pointerPen, 0) << c.what << ": a hovering pen is in use";
    }
    if (c.gone == kOutOfRange) {
      QTabletEvent leave(QEvent::TabletLeaveProximity, &pen, QPointF(), QPointF(), 0.0, 0.0f, 0.0f, 0.0f, 0.0,
                         0.0f, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
      QApplication::sendEvent(QCoreApplication::instance(), &leave);
    } else if (c.gone == kOffTheWindow) {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(box, &leave);
    }
    if (c.finger) {
      QTest::touchEvent(box, screen).press(1, At(child, 40, 100), box);
      for (int i = 1; i <= 22; ++i) {
        now_ += 8;
        QTest::touchEvent(box, screen).move(1, At(child, 40 + 10 * i, 100), box);
      }
      QTest::touchEvent(box, screen).release(1, At(child, 260, 100), box);
    } else {
      MouseStroke(child);
    }
    EXPECT_EQ(Ink(child, 150, 100) != kWhite, c.draws) << c.what;
    if (c.draws) {
      EXPECT_GE(Thickness(child, 150, 100), 10) << c.what << ": at full pressure";
    }
    TObject::Free(child);
    Pump();
    control.pointerPen = 0;
    control.pointerPenOver = 0;
  }
}

// The free-transform panel over the view's real floating state: a turn button turns the lifted
// pixels by 15 degrees and enables Apply, Cancel puts the layer back, Apply writes the turn as
// one undo step.
TEST_F(DocumentWindowDrawTest, TheTransformPanelTurnsCancelsAndAppliesTheLiftedPixels) {
  TMDIChild* child = WhitePage();
  reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  // A black bar across the middle of the page.
  for (int y = 95; y < 105; ++y)
    for (int x = 20; x < 280; ++x) layer->GetTile32().SetPixel(x, y, 0xFF000000u);
  layer->Update();
  child->Document()->TakeLayerBackup();
  reru::CMangaViewFloating& floating = *child->View().GetFloating();

  floating.BeginFreeTransform();
  ASSERT_TRUE(floating.IsActive());
  child->ShowTransformPanel(false);
  EXPECT_FALSE(child->BitBtnOk->Enabled());
  child->SpeedButtonRightClick(child);
  EXPECT_NEAR(floating.Angle(), 15.0 * 3.14159265358979323846 / 180.0, 1e-12);
  EXPECT_TRUE(child->BitBtnOk->Enabled());
  child->SpeedButtonFlipClick(child);
  EXPECT_TRUE(floating.IsMirrored());
  child->BitBtnCancelClick(child);
  EXPECT_FALSE(floating.IsActive());
  EXPECT_FALSE(child->PanelTransform->Visible());
  EXPECT_EQ(Ink(child, 30, 100), 0xFF000000u);
  EXPECT_FALSE(child->CanUndo());

  floating.BeginFreeTransform();
  child->ShowTransformPanel(false);
  for (int i = 0; i < 6; ++i) child->SpeedButtonRightClick(child);
  child->BitBtnOkClick(child);
  EXPECT_FALSE(floating.IsActive());
  // A quarter turn about the centre: the bar stands upright, its old ends are gone.
  EXPECT_NE(Ink(child, 30, 100), 0xFF000000u);
  const std::uint32_t upright = Ink(child, 150, 40);
  EXPECT_EQ(upright >> 24, 0xFFu);
  EXPECT_LT(upright & 0xFFu, 0x40u);
  ASSERT_TRUE(child->CanUndo());
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(Ink(child, 30, 100), 0xFF000000u);
  EXPECT_FALSE(child->CanUndo());
}

// Fingers through the toolkit's own touch handling, as a touch screen delivers them to the paint
// box: with the start-up's touch default one finger draws like the left button, one step; two
// fingers pinch the view and draw nothing.
TEST_F(DocumentWindowDrawTest, OneFingerDrawsOneStepAndTwoFingersZoomTheView) {
  TMDIChild* child = WhitePage();
  ASSERT_TRUE(reru::LumbraManager::GetInstance()->IsTouchAsPen());
  QWidget* box = child->PaintBox->ClientWidget();
  QPointingDevice* screen = QTest::createTouchDevice();
  QTest::touchEvent(box, screen).press(1, At(child, 40, 100), box);
  for (int i = 1; i <= 22; ++i) {
    now_ += 8;
    QTest::touchEvent(box, screen).move(1, At(child, 40 + 10 * i, 100), box);
  }
  QTest::touchEvent(box, screen).release(1, At(child, 260, 100), box);
  EXPECT_NE(Ink(child, 150, 100), kWhite);
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_FALSE(child->CanUndo());
  EXPECT_EQ(Ink(child, 150, 100), kWhite);

  reru::CMangaViewInfo& info = *child->View().GetInfo();
  const double zoom = info.Zoom();
  QTest::touchEvent(box, screen).press(1, QPoint(100, 100), box).press(2, QPoint(140, 100), box);
  for (int i = 1; i <= 10; ++i) {
    now_ += 40;
    QTest::touchEvent(box, screen).move(1, QPoint(100 - 4 * i, 100), box).move(2, QPoint(140 + 4 * i, 100), box);
  }
  QTest::touchEvent(box, screen).release(1, QPoint(60, 100), box).release(2, QPoint(180, 100), box);
  EXPECT_GT(info.Zoom(), zoom * 2.5);
  EXPECT_FALSE(child->CanUndo());
}

// A window that shows no document yet takes every kind of input without harm and without a
// step: nothing is drawn into the controller's own empty page.
TEST_F(DocumentWindowDrawTest, AWindowWithoutADocumentTakesInputWithoutHarm) {
  TMDIChild* child = form_->NewDocumentWindow(L"");
  child->SetBounds(0, 0, 600, 450);
  child->SetReady(true);
  Pump();
  ASSERT_EQ(child->Document(), nullptr);
  EXPECT_EQ(child->Caption(), L"Untitled ( 100% )");
  EXPECT_EQ(child->StatusBar->Panel(1).Text, L"");
  QWidget* box = child->PaintBox->ClientWidget();
  Mouse(box, QEvent::MouseButtonPress, QPoint(40, 40));
  Mouse(box, QEvent::MouseMove, QPoint(90, 60));
  Mouse(box, QEvent::MouseButtonRelease, QPoint(120, 80));
  const QPointingDevice pen("test pen", 7203, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  Tablet(box, QEvent::TabletPress, &pen, QPoint(50, 50), 0.5);
  Tablet(box, QEvent::TabletMove, &pen, QPoint(80, 50), 0.7);
  Tablet(box, QEvent::TabletRelease, &pen, QPoint(90, 50), 0.0);
  QPointingDevice* screen = QTest::createTouchDevice();
  QTest::touchEvent(box, screen).press(1, QPoint(30, 30), box);
  QTest::touchEvent(box, screen).move(1, QPoint(60, 30), box);
  QTest::touchEvent(box, screen).release(1, QPoint(60, 30), box);
  std::uint16_t space = plat::kVkSpace;
  child->FormKeyDown(child, space, TShiftState());
  child->FormKeyUp(child, space, TShiftState());
  bool handled = false;
  child->FormMouseWheelDown(child, TShiftState(), TPoint{50, 50}, handled);
  child->FormDblClick(child);
  form_->TimerWatchTimer(form_);
  form_->TimerTabletTimer(form_);
  form_->TimerAntTimer(form_);
  EXPECT_EQ(child->Document(), nullptr);
  EXPECT_FALSE(child->CanUndo());
  EXPECT_FALSE(child->Event().IsDrawing());
  EXPECT_EQ(child->Caption(), L"Untitled ( 100% )");
  // A document handed over afterwards starts clean.
  ASSERT_TRUE(child->NewDocument(300, 200));
  EXPECT_FALSE(child->CanUndo());
  EXPECT_EQ(child->StatusBar->Panel(1).Text, L"300 * 200 pixel");
}

// Ctrl+Shift+S over the document opens the Save As dialog; the keys are let go while the dialog
// comes up, and those releases reach a window the dialog blocks, so nobody sees them. Escape
// closes the dialog, the command's after-command refresh runs, the frame gets the keyboard back:
// no key may count as held then, and the next drag draws.
TEST_F(DocumentWindowDrawTest, KeysLetGoWhileADialogHadTheKeyboardDoNotStopTheNextDrag) {
  TMDIChild* child = WhitePage();
  // The keyboard's own word: nothing is held any more.
  const plat::KeyQueryImpl keyboard = plat::InstallKeyQuery([](int) { return false; });
  // The keys go where the desktop sends them: the widget with the focus in the frame.
  child->PaintBox->ClientWidget()->setFocusPolicy(Qt::StrongFocus);
  child->PaintBox->ClientWidget()->setFocus();
  auto key = [&](int code, Qt::KeyboardModifiers mods, quint32 scan) {
    QKeyEvent e(QEvent::KeyPress, code, mods, scan, 0, 0);
    QWidget* focus = form_->Window()->focusWidget();
    QApplication::sendEvent(focus != nullptr ? focus : form_->Window(), &e);
  };
  key(Qt::Key_Control, Qt::ControlModifier, 37);
  key(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, 50);
  ASSERT_FALSE(child->Event().NoKeys());
  // The dialog: Escape.
  int dialogs = 0;
  SetFileDialogScript([&](TFileDialogRequest&) {
    ++dialogs;
    return false;
  });
  key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 39);
  SetFileDialogScript({});
  ASSERT_EQ(dialogs, 1);
  ASSERT_TRUE(plat::KeyDown(plat::kVkShift));
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(form_->Window(), &activate);
  EXPECT_FALSE(plat::KeyDown(plat::kVkShift));
  EXPECT_FALSE(plat::KeyDown(plat::kVkControl));
  EXPECT_TRUE(child->Event().NoKeys());
  EXPECT_EQ(child->Event().State(), 0);

  MouseStroke(child);
  EXPECT_NE(Ink(child, 150, 100), kWhite);
  EXPECT_EQ(child->StatusBar->Panel(4).Text.find(L"key is being pressed"), std::wstring::npos);
  plat::InstallKeyQuery(keyboard);
  // The toolkit keeps the modifiers of the last key it delivered (the offscreen keyboard's own
  // word): a key without them, off every form, puts them back for the tests that follow.
  QWidget elsewhere;
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier);
  QApplication::sendEvent(&elsewhere, &plain);
  ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}

// Whatever ends a stroke (mouse, pen through the pointer path or the tablet feed, finger), the
// layer panel hears of it once the stroke has ended and draws the layer's row (thumbnail,
// memory) again; a drag that draws nothing asks for no such refresh.
TEST_F(DocumentWindowDrawTest, TheEndOfAStrokeRedrawsTheLayerPanelList) {
  class TRecordingRefresh : public IFormRefresh {
   public:
    void Refresh(TRefreshTarget target, TMDIChild*) override {
      if (target == TRefreshTarget::LayerRepaint) ++listRedraws;
    }
    int listRedraws = 0;
  };
  const QPointingDevice pen("test pen", 7206, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  QPointingDevice* screen = QTest::createTouchDevice();
  struct Case {
    const char* what;
    std::function<void(TMDIChild*)> drag;
    bool draws;
  };
  const Case cases[] = {
      {"mouse", [&](TMDIChild* child) { MouseStroke(child); }, true},
      {"pen through the pointer path",
       [&](TMDIChild* child) {
         form_->FConfig.TabletAPI = 2;
         PenStroke(child, pen);
       },
       true},
      {"pen through the tablet feed",
       [&](TMDIChild* child) {
         form_->FConfig.TabletAPI = 1;
         PenStroke(child, pen);
       },
       true},
      {"finger",
       [&](TMDIChild* child) {
         QWidget* box = child->PaintBox->ClientWidget();
         QTest::touchEvent(box, screen).press(1, At(child, 40, 100), box);
         for (int i = 1; i <= 22; ++i) {
           now_ += 8;
           QTest::touchEvent(box, screen).move(1, At(child, 40 + 10 * i, 100), box);
         }
         QTest::touchEvent(box, screen).release(1, At(child, 260, 100), box);
       },
       true},
      {"hand tool drag",
       [&](TMDIChild* child) {
         reru::GetMangaTool().SetHandMove();
         MouseStroke(child);
       },
       false},
  };
  reru::CMangaControl& control = *ShellHooks().control;
  for (const Case& c : cases) {
    TMDIChild* child = WhitePage();
    auto refresh = std::make_unique<TRecordingRefresh>();
    TRecordingRefresh* recorder = refresh.get();
    ShellHooks().refresh = std::move(refresh);
    c.drag(child);
    EXPECT_EQ(Ink(child, 150, 100) != kWhite, c.draws) << c.what;
    if (c.draws) {
      EXPECT_GE(recorder->listRedraws, 1) << c.what;
    } else {
      EXPECT_EQ(recorder->listRedraws, 0) << c.what;
    }
    ShellHooks().refresh = std::make_unique<IFormRefresh>();
    reru::GetMangaTool().SetBrush();
    form_->FConfig.TabletAPI = 0;
    control.pointerPen = 0;
    control.pointerPenOver = 0;
    TObject::Free(child);
    Pump();
  }
}

// A page as File New makes it (transparent, no backup taken by the test), the display caches the
// program runs with on, two mouse strokes far apart and one undo: the first stroke stays in the
// layer, in a full redraw of the window and in the window's picture after the undo.
TEST_F(DocumentWindowDrawTest, UndoOfASecondStrokeKeepsTheFirstOnThePageAndOnScreen) {
  const TDisplayCachesAsRunning caches;
  TMDIChild* child = OpenDocument(2000, 2000);
  child->ClearAndRedraw();
  const reru::NPOINT c0 = child->View().ScreenToCanvas(100, 100);
  const int ox = int(c0.x), oy = int(c0.y);
  QWidget* box = child->PaintBox->ClientWidget();
  auto drag = [&](double x0, double y0, double x1, double y1, int steps) {
    Mouse(box, QEvent::MouseButtonPress, At(child, x0, y0));
    for (int i = 1; i <= steps; ++i) {
      now_ += 8;
      Mouse(box, QEvent::MouseMove, At(child, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps));
    }
    Mouse(box, QEvent::MouseButtonRelease, At(child, x1, y1));
  };
  auto shownDark = [&](double cx, double cy) {
    const QPoint p = At(child, cx, cy);
    const std::uint32_t c = child->Picture().GetPixel(p.x(), p.y());
    return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
  };
  auto inked = [&](int x, int y) { return (Ink(child, x, y) >> 24) != 0; };

  drag(ox + 150, oy + 120, ox + 280, oy + 180, 20);
  ASSERT_TRUE(inked(ox + 215, oy + 150));
  EXPECT_TRUE(shownDark(ox + 215, oy + 150));
  // A full redraw, as when a dialog opens over the window, still shows it.
  child->Redraw();
  EXPECT_TRUE(shownDark(ox + 215, oy + 150)) << "a full redraw lost the stroke";

  drag(ox + 20, oy + 30, ox + 100, oy + 30, 10);
  ASSERT_TRUE(inked(ox + 60, oy + 30));
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_FALSE(inked(ox + 60, oy + 30));
  EXPECT_TRUE(inked(ox + 215, oy + 150)) << "the undo took the first stroke out of the layer";
  EXPECT_FALSE(shownDark(ox + 60, oy + 30));
  EXPECT_TRUE(shownDark(ox + 215, oy + 150)) << "the window lost the first stroke after the undo";
  child->Redraw();
  EXPECT_TRUE(shownDark(ox + 215, oy + 150));
}

}  // namespace
