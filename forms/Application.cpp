/*
 * Ties the toolkit's application object to the form classes: it sets up the globals, watches keys
 * and activation, and runs the event loop. Key events pass through a filter on the whole
 * application, which offers them to the form around the focused control before the control gets
 * them. Run, Terminate and the main form pointer together decide how long the loop lasts, and the
 * destructor takes things down in an order the forms depend on.
 */
#include "forms/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

#include "forms/DropDelivery.h"
#include "forms/FormsQt.h"
#include "forms/Screen.h"
#include "forms/TabletFeed.h"

TApplication* Application = nullptr;

namespace {

// Gives forms with KeyPreview the keys of their controls first.
class KeyPreviewFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    // The form sees each key once, at its first stop.
    if (!forms_qt::IsKeyTarget(widget)) return false;
    TForm* form = nullptr;
    // Climbs from the control through its parents; bindings owned by something other than a form
    // leave the pointer null and the climb goes on.
    for (QWidget* w = widget; w != nullptr && form == nullptr; w = w->parentWidget()) {
      if (auto* b = dynamic_cast<forms_qt::Binding*>(w)) form = dynamic_cast<TForm*>(b->Owner());
    }
    // Keys aimed at the form itself reach its handlers the ordinary way.
    if (form == nullptr || !form->KeyPreview || widget == form->ClientWidget() ||
        widget == form->Window()) {
      return false;
    }
    auto* e = static_cast<QKeyEvent*>(event);
    std::uint16_t key = forms_qt::KeyFromEvent(e);
    if (key == 0) return false;
    const TShiftState shift = forms_qt::ShiftFromQt(e->modifiers(), Qt::NoButton);
    if (event->type() == QEvent::KeyPress) {
      if (!form->OnKeyDown) return false;
      form->OnKeyDown(form, key, shift);
    } else {
      // Holding a key makes Qt send repeated releases too; these are held back, while repeated
      // presses do reach OnKeyDown.
      if (!form->OnKeyUp || e->isAutoRepeat()) return false;
      form->OnKeyUp(form, key, shift);
    }
    // The key was not 0 before the handler ran, so 0 means the handler used it up; returning true
    // then keeps it from the control.
    return key == 0;
  }
};

}  // namespace

struct TApplication::Impl {
  QApplication* owned = nullptr;
  QMetaObject::Connection stateConnection;
  KeyPreviewFilter* keyPreview = nullptr;
  QObject* tabletFeed = nullptr;
  QObject* dropDelivery = nullptr;
};

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), impl_(new Impl) {
  // Remains null when an application object exists already, so the destructor deletes just the one
  // created here.
  if (QApplication::instance() == nullptr) impl_->owned = new QApplication(argc, argv);
  // The main form decides when the program ends, not the last visible window.
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
  Screen = new TScreen;
  impl_->keyPreview = new KeyPreviewFilter(qApp);
  qApp->installEventFilter(impl_->keyPreview);
  impl_->tabletFeed = forms_qt::InstallTabletFeed();
  impl_->dropDelivery = forms_qt::InstallDropDelivery();
  impl_->stateConnection = QObject::connect(
      qApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
          if (OnActivate) OnActivate(this);
        } else if (OnDeactivate) {
          // Reached for each state other than active, so hidden and suspended count as
          // deactivation too.
          OnDeactivate(this);
        }
      });
}

TApplication::~TApplication() {
  // Comes first because the connected lambda uses this object, and closing windows below may
  // change the activation state.
  QObject::disconnect(impl_->stateConnection);
  delete impl_->keyPreview;
  delete impl_->tabletFeed;
  delete impl_->dropDelivery;
  // Done while Screen and Application are still set, so that code run by dying components can
  // reach them.
  DestroyComponents();
  delete Screen;
  Screen = nullptr;
  Application = nullptr;
  // Qt needs its application object for as long as widgets exist, so it goes after the components.
  delete impl_->owned;
  delete impl_;
}

void TApplication::SetTitle(const UnicodeString& title) {
  // Kept for the program's own use (message box captions); not given to Qt as a display
  // name, which it would append to every window title.
  title_ = title;
}

void TApplication::Run() {
  if (terminated_) return;
  if (mainForm_ != nullptr && ShowMainForm) mainForm_->Show();
  // Showing the form can run handlers that call Terminate. A quit before exec has no effect on the
  // loop, so without this test the program would go on running.
  if (terminated_) return;
  QApplication::exec();
}

void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::quit();
}

void TApplication::BringToFront() {
  if (mainForm_ == nullptr || mainForm_->Window() == nullptr) return;
  QMainWindow* w = mainForm_->Window();
  // A plain show leaves a minimised window minimised.
  if (w->isMinimized()) w->showNormal();
  w->show();
  w->raise();
  w->activateWindow();
}

void TApplication::FormDestroying(TForm* form) {
  // Avoids a dangling pointer; a form created later through CreateForm then takes the main place.
  if (form == mainForm_) mainForm_ = nullptr;
}

void TApplication::MainWindowStateChanged(bool wasMinimized, bool isMinimized) {
  if (!wasMinimized && isMinimized && OnMinimize) OnMinimize(this);
  if (wasMinimized && !isMinimized && OnRestore) OnRestore(this);
}
