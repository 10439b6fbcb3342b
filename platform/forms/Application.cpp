/*
 * Wraps Qt's application object and publishes itself and the screen through globals. The
 * constructor sets up both and forwards activation changes to the handlers; Run shows the main
 * form and enters the event loop, which Terminate ends. The main form pointer is not owned here
 * and is cleared when that form is destroyed.
 */
#include "platform/forms/Application.h"

#include <QApplication>
#include <QMainWindow>

#include "platform/forms/FormsQt.h"
#include "platform/forms/Screen.h"

TApplication* Application = nullptr;

struct TApplication::Impl {
  // Stays null when a QApplication already existed; that one is then left alive by the destructor.
  QApplication* owned = nullptr;
  QMetaObject::Connection stateConnection;
};

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), impl_(new Impl) {
  if (QApplication::instance() == nullptr) impl_->owned = new QApplication(argc, argv);
  // The main form decides when the program ends, not the last visible window.
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
  Screen = new TScreen;
  // The lambda captures this and has no receiver object to end the connection, so the handle is
  // kept for the destructor to disconnect.
  impl_->stateConnection = QObject::connect(
      qApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
          if (OnActivate) OnActivate(this);
        } else if (OnDeactivate) {
          OnDeactivate(this);
        }
      });
}

TApplication::~TApplication() {
  QObject::disconnect(impl_->stateConnection);
  // Components go first, while both globals and the QApplication still exist: Qt widgets must not
  // outlive the QApplication.
  DestroyComponents();
  delete Screen;
  Screen = nullptr;
  Application = nullptr;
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
  // Showing the form can run handlers that call Terminate. A quit before exec starts has no effect
  // on the later loop, so the flag has to be tested again.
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
  if (w->isMinimized()) w->showNormal();
  w->show();
  w->raise();
  w->activateWindow();
}

void TApplication::FormDestroying(TForm* form) {
  if (form == mainForm_) mainForm_ = nullptr;
}

void TApplication::MainWindowStateChanged(bool wasMinimized, bool isMinimized) {
  // Both states are compared so that only a real change fires a handler, not every state event.
  if (!wasMinimized && isMinimized && OnMinimize) OnMinimize(this);
  if (wasMinimized && !isMinimized && OnRestore) OnRestore(this);
}
