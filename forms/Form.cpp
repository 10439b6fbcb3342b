#include "forms/Form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMainWindow>
#include <QWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "forms/Application.h"
#include "forms/CaptionFit.h"
#include "forms/FormsQt.h"
#include "forms/Menus.h"
#include "forms/ModalRepaint.h"
#include "forms/StdCtrls.h"
#include "platform/OperationPump.h"

using namespace forms_qt;

namespace {

std::vector<TForm*>& Registry() {
  static std::vector<TForm*> forms;
  return forms;
}

TForm* FindFrame() {
  if (Application != nullptr && Application->MainForm() != nullptr &&
      Application->MainForm()->FormStyle() == fsMDIForm) {
    return Application->MainForm();
  }
  for (TForm* f : Registry()) {
    if (f->FormStyle() == fsMDIForm) return f;
  }
  return nullptr;
}

bool PressDefaultButton(QWidget* window, const QKeyEvent* key) {
  if (window == nullptr) return false;
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isVisible() && button->isEnabled()) {
      button->click();
      return true;
    }
  }
  return false;
}

// Escape presses the form's cancel button: the one marked as such, or, on a form that marks
// none, the first whose modal result is a cancel. A marked button that is hidden or disabled
// keeps Escape from any other (the form said which button cancels).
bool PressCancelButton(QWidget* window, const QKeyEvent* key) {
  if (window == nullptr || key->key() != Qt::Key_Escape) return false;
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  QPushButton* marked = nullptr;
  QPushButton* byResult = nullptr;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    auto* binding = dynamic_cast<Binding*>(button);
    auto* control = binding != nullptr ? dynamic_cast<TButton*>(binding->Owner()) : nullptr;
    if (control == nullptr) continue;
    if (control->Cancel()) {
      if (marked == nullptr) marked = button;
    } else if (byResult == nullptr && control->ModalResult == mrCancel && button->isVisible() &&
               button->isEnabled()) {
      byResult = button;
    }
  }
  QPushButton* target = marked != nullptr ? marked : byResult;
  if (target == nullptr || !target->isVisible() || !target->isEnabled()) return false;
  target->click();
  return true;
}

// A document window's title bar takes a click only on the button it last saw the pointer over,
// and forgets that button when the pointer leaves. The toolkit reports no move when the pointer
// comes back to the very spot where it last saw it (out to the window manager's frame and straight
// back, as a pointer that jumps does): the title bar then knew of no button, and the first click
// on its close button was lost. It learns what lies under the pointer as the pointer comes in.
class DocumentSubWindow : public QMdiSubWindow {
 protected:
  void enterEvent(QEnterEvent* event) override {
    QMdiSubWindow::enterEvent(event);
    // A drag carries its own moves.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    QMouseEvent move(QEvent::MouseMove, event->position(), event->scenePosition(), event->globalPosition(),
                     Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
    mouseMoveEvent(&move);
  }
};

// The area's own arrangements (tiling, stepping to the next window) go by the opening order while
// it lives; the area keeps the order of use otherwise.
class CreationOrderScope {
 public:
  explicit CreationOrderScope(QMdiArea& area) : area_(area), kept_(area.activationOrder()) {
    area_.setActivationOrder(QMdiArea::CreationOrder);
  }
  ~CreationOrderScope() { area_.setActivationOrder(kept_); }
  CreationOrderScope(const CreationOrderScope&) = delete;
  CreationOrderScope& operator=(const CreationOrderScope&) = delete;

 private:
  QMdiArea& area_;
  QMdiArea::WindowOrder kept_;
};

// A floating tool window stands on its own before the desktop rather than as a window of the
// main window. A desktop minimises a window together with the window it is transient for and
// that window's other transients: the minimise button of a tool window would take the main window
// and the tool windows with it. Which ones went along would even depend on the order in which the
// desktop first saw them (a transient shown before its main window is not tied to it), so a window
// hidden and shown again, or shown later as the project window is, went along while the others
// stayed. It floats above the main window by its stay-on-top flag, and the toolkit ties it to its
// parent again whenever it makes the native window anew: it is untied at every showing, before
// the desktop sees it.
void StandApartFromParent(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (handle == nullptr || handle->transientParent() == nullptr) return;
  if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
  handle->setTransientParent(nullptr);
}

}  // namespace

struct TForm::FormImpl {
  QPointer<Bound<QMainWindow>> window;
  QPointer<QMdiSubWindow> sub;
  QPointer<QMdiArea> mdi;
  QPointer<QMdiSubWindow> lastActive;
  QEventLoop* loop = nullptr;
  bool shownOnce = false;
  // Activated, or (a tool window) shown, at least once.
  bool activatedOnce = false;
  // The frame's maximised document window is closing: the one that comes to the front in its
  // place is maximised too.
  bool maximiseNext = false;
  // The window's minimum width is its title's.
  bool titleFitted = false;
  // The box that gets the keyboard at the next activation (KeepFocusAtNextActivation).
  QPointer<QWidget> keepFocus;
};

const std::vector<TForm*>& TForm::AllForms() { return Registry(); }

void TForm::SettleFramePlaces() {
  for (TForm* form : std::vector<TForm*>(Registry())) form->SettleFramePlace();
}

TForm::TForm(TComponent* AOwner, TFormStyle style, TFormBorderStyle border)
    : TControl(AOwner), f_(new FormImpl), style_(style), border_(border) {
  auto* window = new Bound<QMainWindow>(this);
  auto* client = new Bound<QWidget>(this);
  // A click on the form's own area gives it the keyboard, and a document window that is
  // activated passes the keyboard to it.
  client->setFocusPolicy(Qt::ClickFocus);
  window->setCentralWidget(client);
  f_->window = window;

  if (style_ == fsMDIForm) {
    auto* mdi = new QMdiArea(client);
    mdi->setBackground(ColorToQt(clAppWorkSpace));
    // Document windows that reach beyond the workspace stay reachable.
    mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A closed document window hands the front to the one used last, as on the desktop; Qt picks
    // it in the area's activation order.
    mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    QObject::connect(mdi, &QMdiArea::subWindowActivated,
                     [this](QMdiSubWindow* w) { MdiActivated(w); });
    f_->mdi = mdi;
  }

  TForm* frame = style_ == fsMDIChild ? FindFrame() : nullptr;
  if (frame != nullptr && frame->MdiArea() != nullptr) {
    auto* sub = new DocumentSubWindow;
    sub->setWidget(window);
    // The form decides when it is freed; the sub-window must not delete itself on close.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->MdiArea()->addSubWindow(sub);
    f_->sub = sub;
    AttachWidget(sub, client);
  } else {
    if (style_ == fsMDIChild) style_ = fsNormal;
    AttachWidget(window, client);
    ApplyWindowFlags();
  }
  Registry().push_back(this);
}

TForm::~TForm() {
  auto& forms = Registry();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (Application != nullptr) Application->FormDestroying(this);
  if (f_->loop != nullptr) f_->loop->quit();
  // Controls first, then cut every path by which the windows could still call this form
  // while the control's destructor deletes them.
  DestroyComponents();
  if (f_->mdi) QObject::disconnect(f_->mdi, nullptr, nullptr, nullptr);
  if (QWidget* w = Widget()) UnbindTree(w);
  if (f_->window) UnbindTree(f_->window);
  delete f_;
  f_ = nullptr;
}

void TForm::AfterConstruction() {
  if (OnCreate) OnCreate(this);
  // Document windows are shown as soon as they exist.
  if (style_ == fsMDIChild) Show();
}

void TForm::BeforeDestruction() {
  if (destroyFired_) return;
  destroyFired_ = true;
  if (OnDestroy) OnDestroy(this);
}

QMainWindow* TForm::Window() const { return f_->window.data(); }
QMdiArea* TForm::MdiArea() const { return f_->mdi.data(); }

bool TForm::OnScreen() const {
  QWidget* w = Widget();
  if (w == nullptr || !w->isVisible()) return false;
  const QWindow* handle = w->window()->windowHandle();
  return handle != nullptr && handle->isExposed();
}

bool TForm::StartSystemMove() {
  QMainWindow* w = Window();
  if (w == nullptr || f_->sub || !w->isVisible()) return false;
  QWindow* handle = w->windowHandle();
  return handle != nullptr && handle->startSystemMove();
}

bool TForm::FloatingToolWindow() const {
  return !f_->sub && (border_ == bsToolWindow || border_ == bsSizeToolWin);
}

void TForm::ApplyWindowFlags() {
  QMainWindow* w = Window();
  if (w == nullptr || f_->sub) return;
  Qt::WindowFlags flags;
  QWidget* parent = nullptr;
  const bool closeBox = icons_.Contains(biSystemMenu);
  // The title alone; the buttons are added one by one.
  const Qt::WindowFlags titleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  switch (border_) {
    case bsNone: flags = Qt::Window | Qt::FramelessWindowHint; break;
    case bsDialog:
      // At most the close button: the window manager offers no minimising and no maximising of
      // a dialog.
      flags = Qt::Dialog | titleOnly;
      if (closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      // A tool window belongs to the main window, which keeps it above itself.
      flags = Qt::Tool;
      if (!closeBox) flags |= titleOnly;
      if (Application != nullptr && Application->MainForm() != nullptr &&
          Application->MainForm() != this) {
        parent = Application->MainForm()->Window();
      }
      break;
    default:
      flags = Qt::Window;
      if (icons_ == TBorderIcons::All()) break;
      flags |= titleOnly;
      if (closeBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons_.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
        if (icons_.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
      }
      break;
  }
  if (style_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  const bool visible = w->isVisible();
  w->setParent(parent, flags);
  if (visible) w->show();
  FitTitle();
}

void TForm::SetBorderStyle(TFormBorderStyle border) {
  border_ = border;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  icons_ = icons;
  ApplyWindowFlags();
}

void TForm::CaptionChanged() {
  if (QMainWindow* w = Window()) w->setWindowTitle(ToQ(Caption()));
  if (f_->sub) f_->sub->setWindowTitle(ToQ(Caption()));
  FitTitle();
}

void TForm::FitTitle() {
  QMainWindow* w = Window();
  if (w == nullptr || f_->sub || style_ == fsMDIForm) return;
  // A dialog is never narrower than its title, in whichever language it is: a desktop shortens a
  // title that does not fit, and a dialog's is what it asks. Tool windows keep their narrow
  // designs, and windows without a title bar have none to fit.
  const bool dialog = border_ == bsDialog || border_ == bsSingle || border_ == bsSizeable;
  const bool main = Application != nullptr && Application->MainForm() == this;
  if (dialog && !main) {
    w->setMinimumWidth(TitleBarWidth(*this));
    f_->titleFitted = true;
  } else if (f_->titleFitted) {
    w->setMinimumWidth(0);
    f_->titleFitted = false;
  }
}

void TForm::AlignedRemainder(const TRect& rest) {
  if (f_->mdi) f_->mdi->setGeometry(rest.Left, rest.Top, rest.Width(), rest.Height());
}

void TForm::SetVisible(bool visible) {
  QMainWindow* w = Window();
  if (w == nullptr) return;
  if (!visible) {
    if (f_->sub) f_->sub->hide();
    if (FloatingToolWindow()) KeepFramePlaceWhileHidden();
    w->hide();
    return;
  }
  if (!f_->shownOnce) {
    f_->shownOnce = true;
    if (Position != poDesigned && !f_->sub) {
      QRect area;
      if (Position == poMainFormCenter && Application != nullptr && Application->MainForm() &&
          Application->MainForm() != this) {
        area = Application->MainForm()->Window()->frameGeometry();
      } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
      }
      if (area.isValid()) w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
  }
  // A window the user minimised comes back when the program shows it (the Window menu, the key
  // that hides and shows the tool windows): kept minimised, it would stay out of sight.
  if (!f_->sub && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  if (FloatingToolWindow()) {
    SettleFramePlaceOnceFramed();
    if (w->isHidden()) WatchKeptPlace();
  }
  w->show();
  // A desk may frame the window before the show returns, with no move left to hear of.
  if (FloatingToolWindow()) FrameMoved();
  if (f_->sub) {
    f_->sub->show();
    if (QMdiArea* area = f_->sub->mdiArea()) area->setActiveSubWindow(f_->sub);
  } else {
    w->raise();
  }
}

void TForm::Close() {
  if (f_->sub) {
    f_->sub->close();
  } else if (QMainWindow* w = Window()) {
    w->close();
  }
}

bool TForm::CloseQuery() {
  if (style_ == fsMDIForm) {
    for (int i = 0; i < MDIChildCount(); ++i) {
      if (!MDIChildren(i)->CloseQuery()) return false;
    }
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

bool TForm::HandleClose() {
  // Closed for good already: asked again (a second close request queued behind the first), it
  // neither asks nor decides anything twice.
  if (released_) return true;
  if (!CloseQuery()) return false;
  TCloseAction action = caHide;
  if (style_ == fsMDIChild && !modal_) action = caMinimize;
  if (OnClose) OnClose(this, action);
  if (modal_) {
    if (action == caNone) {
      modalResult_ = mrNone;
      return false;
    }
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    if (f_->loop != nullptr) f_->loop->quit();
    return true;
  }
  switch (action) {
    case caNone: return false;
    case caMinimize: SetWindowState(wsMinimized); return false;
    case caFree: Release(); break;
    case caHide: break;
  }
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
  return true;
}

TModalResult TForm::ShowModal() {
  QMainWindow* w = Window();
  if (w == nullptr || modal_) return mrCancel;
  // A dialog asked for by a click that a long operation's event loop handed over would hold the
  // operation still for as long as it stays open.
  if (plat::RefusedWhileOperationRuns()) return mrCancel;
  modalResult_ = mrNone;
  modal_ = true;
  w->setWindowModality(Qt::ApplicationModal);
  SetVisible(true);
  QEventLoop loop;
  f_->loop = &loop;
  if (modalResult_ == mrNone) loop.exec(QEventLoop::DialogExec);
  f_->loop = nullptr;
  modal_ = false;
  w->hide();
  w->setWindowModality(Qt::NonModal);
  NoteModalClosed(w->windowHandle());
  return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (modal_ && result != mrNone && f_->loop != nullptr) f_->loop->quit();
}

void TForm::KeepFocusAtNextActivation(TControl* control) {
  f_->keepFocus = control != nullptr ? control->Widget() : nullptr;
}

void TForm::GiveKeptFocus() {
  QWidget* box = f_->keepFocus.data();
  f_->keepFocus = nullptr;
  if (box == nullptr || !box->isVisible() || !box->isEnabled()) return;
  box->setFocus(Qt::OtherFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(box); combo != nullptr && combo->lineEdit() != nullptr) {
    combo->lineEdit()->selectAll();
  }
}

void TForm::Release() {
  if (released_) return;
  released_ = true;
  // Deleted from the event loop, after the handler that asked for it has returned; by then an
  // owner may already have freed it.
  TForm* self = this;
  QTimer::singleShot(0, [self] {
    const auto& forms = Registry();
    if (std::find(forms.begin(), forms.end(), self) != forms.end() && self->released_) {
      TObject::Free(self);
    }
  });
}

TWindowState TForm::WindowState() const {
  const QWidget* w = f_->sub ? static_cast<QWidget*>(f_->sub.data()) : Window();
  if (w == nullptr) return wsNormal;
  if (w->isMinimized()) return wsMinimized;
  if (w->isMaximized()) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
  QWidget* w = f_->sub ? static_cast<QWidget*>(f_->sub.data()) : Window();
  if (w == nullptr) return;
  switch (state) {
    case wsMinimized: w->showMinimized(); break;
    case wsMaximized: w->showMaximized(); break;
    case wsNormal: w->showNormal(); break;
  }
}

bool TForm::Active() const {
  if (f_->sub) {
    QMdiArea* area = f_->sub->mdiArea();
    return area != nullptr && area->currentSubWindow() == f_->sub;
  }
  return Window() != nullptr && Window()->isActiveWindow();
}

void TForm::SetMenu(TMainMenu* menu) {
  menu_ = menu;
  if (QMainWindow* w = Window()) {
    if (menu == nullptr) {
      w->setMenuBar(nullptr);
    } else {
      w->setMenuBar(menu->CreateMenuBar());
    }
  }
}

TForm* TForm::ActiveMDIChild() const {
  if (!f_->mdi) return nullptr;
  QMdiSubWindow* current = f_->mdi->currentSubWindow();
  for (TForm* f : Registry()) {
    if (f->f_->sub && f->f_->sub == current && !f->released_) return f;
  }
  return nullptr;
}

// A window closed for good (released) is on its way out until the event loop frees it: it is no
// longer one of the frame's documents, so nothing that goes through them (the frame's own close,
// the auto-save, the end by a signal) asks about it, saves it or closes it again.
int TForm::MDIChildCount() const {
  if (!f_->mdi) return 0;
  int n = 0;
  for (QMdiSubWindow* s : f_->mdi->subWindowList()) {
    for (TForm* f : Registry()) {
      if (f->f_->sub == s && !f->released_) ++n;
    }
  }
  return n;
}

TForm* TForm::MDIChildren(int index) const {
  if (!f_->mdi) return nullptr;
  int n = 0;
  for (QMdiSubWindow* s : f_->mdi->subWindowList(QMdiArea::CreationOrder)) {
    for (TForm* f : Registry()) {
      if (f->f_->sub == s && !f->released_ && n++ == index) return f;
    }
  }
  return nullptr;
}

int TForm::FrameExtraHeight() const {
  const auto extra = [](const QWidget* w) {
    return w != nullptr && w->isVisible() ? w->frameGeometry().height() - w->height() : 0;
  };
  const QWidget* self = Window();
  if (self == nullptr) return 0;
  if (const int own = extra(self); own > 0) return own;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (const int other = extra(w); other > 0 && w->windowType() == self->windowType()) return other;
  }
  // Nothing framed yet (start-up): the style's title bar with thin borders, as most desks draw it.
  QStyleOptionTitleBar option;
  return self->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, self) + 4;
}

int TForm::FrameExtraWidth() const {
  // A window is framed once the desk has put its title bar round it; its borders may be none.
  const auto framed = [](const QWidget* w) {
    return w != nullptr && w->isVisible() && w->frameGeometry().height() > w->height();
  };
  const QWidget* self = Window();
  if (self == nullptr) return 0;
  if (framed(self)) return self->frameGeometry().width() - self->width();
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (framed(w) && w->windowType() == self->windowType()) return w->frameGeometry().width() - w->width();
  }
  // Nothing framed yet (start-up): thin borders, as most desks draw them.
  return 4;
}

int TForm::MDICascadeStep() const {
  const QWidget* ref = f_->mdi ? static_cast<const QWidget*>(f_->mdi.data()) : Window();
  QStyle* style = ref != nullptr ? ref->style() : QApplication::style();
  QStyleOptionTitleBar option;
  const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, ref);
  const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, ref);
  return std::max(8, title + frame);
}

TRect TForm::MDIClientArea() const {
  if (!f_->mdi) return {};
  const QSize size = f_->mdi->viewport()->size();
  return {0, 0, size.width(), size.height()};
}

void TForm::Cascade() {
  if (!f_->mdi) return;
  // Qt's own cascade sizes each window by its size hint, which for a document window is no
  // more than its title bar; each window keeps its own size here instead.
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* s : f_->mdi->subWindowList(QMdiArea::CreationOrder)) {
    if (s->isVisible() && !s->isMinimized()) windows.push_back(s);
  }
  QMdiSubWindow* active = f_->mdi->activeSubWindow();
  const int step = MDICascadeStep();
  const QSize area = f_->mdi->viewport()->size();
  // Start over at the top left before a window would begin below the middle of the area.
  const int steps = std::max(1, (std::max(area.height(), area.width()) / 2) / step);
  int i = 0;
  for (QMdiSubWindow* s : windows) {
    if (s->isMaximized()) s->showNormal();
    const int offset = (i % steps) * step;
    QSize size = s->size();
    if (size.width() < s->minimumSizeHint().width() || size.height() < step * 3) {
      size = size.expandedTo(QSize(std::min(area.width(), 320), std::min(area.height(), 240)));
    }
    s->setGeometry(offset, offset, size.width(), size.height());
    s->raise();
    ++i;
  }
  if (active != nullptr) {
    active->raise();
    f_->mdi->setActiveSubWindow(active);
  }
  f_->mdi->viewport()->update();
}

void TForm::Tile() {
  if (!f_->mdi) return;
  {
    // Tiled in the order the windows were opened, not the order of use.
    const CreationOrderScope order(*f_->mdi);
    f_->mdi->tileSubWindows();
  }
  // Whatever the windows covered before they moved is drawn again at once.
  f_->mdi->viewport()->update();
}
void TForm::Next() {
  if (!f_->mdi) return;
  // Through the windows in the order they were opened, not the order of use.
  const CreationOrderScope order(*f_->mdi);
  f_->mdi->activateNextSubWindow();
}

void TForm::MdiActivated(QMdiSubWindow* window) {
  // While the frame is inactive (a message box asked about the close and the desktop has not
  // given the frame back the focus yet) the area first reports that no window is active; the
  // window that comes to the front in the closed one's place follows once the frame is active.
  if (f_->maximiseNext && window != nullptr && window != f_->lastActive) {
    f_->maximiseNext = false;
    if (!window->isMaximized()) window->showMaximized();
  }
  if (window == f_->lastActive) return;
  TForm* before = nullptr;
  TForm* after = nullptr;
  for (TForm* f : Registry()) {
    if (f->f_->sub && f->f_->sub == f_->lastActive) before = f;
    if (f->f_->sub && f->f_->sub == window) after = f;
  }
  f_->lastActive = window;
  if (before != nullptr && before->OnDeactivate) before->OnDeactivate(before);
  if (after != nullptr && after->OnActivate) after->OnActivate(after);
}

bool TForm::WidgetEvent(QWidget* source, QEvent* event) {
  if (source == Window()) {
    switch (event->type()) {
      case QEvent::Close: {
        auto* e = static_cast<QCloseEvent*>(event);
        // The desktop's request (spontaneous) for a form that offers no way to close it; Close()
        // from the program still closes it.
        if (e->spontaneous() && !icons_.Contains(biSystemMenu)) {
          e->ignore();
          return true;
        }
        if (HandleClose()) {
          e->accept();
          // The toolkit brings the next document window to the front as it was, normal, when a
          // maximised one goes; the frame stays maximised, as it does when the user switches.
          if (f_->sub && f_->sub->isMaximized()) {
            if (TForm* frame = FindFrame(); frame != nullptr && frame->f_->mdi == f_->sub->mdiArea()) {
              const QList<QMdiSubWindow*> open = frame->f_->mdi->subWindowList();
              frame->f_->maximiseNext = std::any_of(open.begin(), open.end(), [this](QMdiSubWindow* s) {
                return s != f_->sub && s->isVisible();
              });
            }
          }
        } else {
          e->ignore();
        }
        return true;
      }
      case QEvent::Show:
        if (FloatingToolWindow()) StandApartFromParent(Window());
        if (OnShow) OnShow(this);
        // A tool window is often shown without being activated, yet what its first activation
        // does (its captions) must be in place before it is seen: its first showing counts.
        if (!f_->activatedOnce && FloatingToolWindow()) {
          f_->activatedOnce = true;
          if (OnActivate) OnActivate(this);
        }
        return false;
      case QEvent::Move:
        // The desk has framed the window, or moved it: a place asked for before it was framed is
        // taken now.
        if (FloatingToolWindow()) FrameMoved();
        return false;
      case QEvent::Hide:
        if (modal_ && f_->loop != nullptr) {
          if (modalResult_ == mrNone) modalResult_ = mrCancel;
          f_->loop->quit();
        }
        f_->keepFocus = nullptr;
        if (OnHide) OnHide(this);
        return false;
      case QEvent::WindowActivate:
        f_->activatedOnce = true;
        if (!f_->sub && OnActivate) OnActivate(this);
        GiveKeptFocus();
        return false;
      case QEvent::WindowDeactivate:
        // The box is kept for a window that is left while it has the keyboard, not once the
        // user has gone on to another control.
        if (QWidget* kept = f_->keepFocus.data()) {
          QWidget* focus = Window()->focusWidget();
          if (focus != kept && !kept->isAncestorOf(focus)) f_->keepFocus = nullptr;
        }
        if (!f_->sub && OnDeactivate) OnDeactivate(this);
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // Nothing in the form has the keyboard: the keys are the form's.
        if (IsKeyTarget(source) && KeyEvent(static_cast<QKeyEvent*>(event))) return true;
        // Enter that no control and no handler took presses the form's default button, and
        // Escape its cancel button, as in any dialog (a line edit passes both on to its window).
        return event->type() == QEvent::KeyPress && source == Window() &&
               (PressDefaultButton(Window(), static_cast<QKeyEvent*>(event)) ||
                PressCancelButton(Window(), static_cast<QKeyEvent*>(event)));
      case QEvent::WindowStateChange:
        if (Application != nullptr && Application->MainForm() == this) {
          Application->MainWindowStateChanged(
              static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized,
              Window()->isMinimized());
        }
        return false;
      default:
        return false;
    }
  }
  if (source == ClientWidget() && event->type() == QEvent::Paint && OnPaint) {
    OnPaint(this);
    return false;
  }
  return TControl::WidgetEvent(source, event);
}
