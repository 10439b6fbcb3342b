/*
 * An event filter on one control's Qt widget takes its key and wheel events and calls another
 * control's handlers instead. Install puts the filter on and Remove takes it off; as a child of
 * the watched widget, the filter also disappears with that widget. A key press that is taken never
 * reaches the widget as a key, so the text it types is sent on separately as an input method
 * event.
 */
#include "forms/InputRedirect.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include "forms/Control.h"
#include "forms/FormsQt.h"

namespace {

class RedirectFilter : public QObject {
 public:
  RedirectFilter(QWidget* watched, TControl* to, std::uint32_t flags)
      : QObject(watched), watched_(watched), to_(to), flags_(flags) {}

  void Detach() {
    if (watched_) watched_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != watched_ || to_ == nullptr) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        if ((flags_ & irKeyDown) == 0) return false;
        KeyDown(static_cast<QKeyEvent*>(event));
        return true;
      case QEvent::KeyRelease: {
        if ((flags_ & irKeyUp) == 0) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        std::uint16_t key = forms_qt::KeyFromEvent(e);
        // The releases Qt makes up while a key is held are swallowed too, but only the real one at
        // the end reaches the handler.
        if (to_->OnKeyUp && key != 0 && !e->isAutoRepeat()) {
          to_->OnKeyUp(to_, key, forms_qt::ShiftFromQt(e->modifiers(), Qt::NoButton));
        }
        return true;
      }
      case QEvent::Wheel: {
        if ((flags_ & irWheel) == 0) return false;
        auto* e = static_cast<QWheelEvent*>(event);
        if (to_->OnMouseWheel) {
          bool handled = false;
          const QPoint g = e->globalPosition().toPoint();
          to_->OnMouseWheel(to_, forms_qt::ShiftFromQt(e->modifiers(), e->buttons()),
                            e->angleDelta().y(), TPoint{g.x(), g.y()}, handled);
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  void KeyDown(QKeyEvent* e) {
    std::uint16_t key = forms_qt::KeyFromEvent(e);
    if (to_->OnKeyDown && key != 0) {
      to_->OnKeyDown(to_, key, forms_qt::ShiftFromQt(e->modifiers(), Qt::NoButton));
    }
    // The character the key types is the control's: text goes in, backspace takes one out.
    const QString text = e->text();
    if (text.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return;
    QInputMethodEvent typed;
    if (text == QStringLiteral("\b")) {
      // Replaces one character, starting one before the cursor, with nothing: a backspace.
      typed.setCommitString(QString(), -1, 1);
    } else if (text.front().isPrint()) {
      typed.setCommitString(text);
    } else {
      return;
    }
    // The filter lets input method events through, so this one reaches the widget without coming
    // back here.
    QCoreApplication::sendEvent(watched_, &typed);
  }

  QPointer<QWidget> watched_;
  TControl* to_;
  std::uint32_t flags_;
};

}  // namespace

struct TInputRedirect::Impl {
  // The filter is a child of the watched window and goes with it.
  QPointer<RedirectFilter> filter;
};

TInputRedirect::~TInputRedirect() { Remove(); }

// The guarded pointer turns null when the widget takes the filter with it, so this becomes false
// even while impl_ is still held.
bool TInputRedirect::Installed() const { return impl_ != nullptr && impl_->filter; }

void TInputRedirect::Install(TControl* from, TControl* to, std::uint32_t flags) {
  // Comes before the checks, so a call with unusable controls still ends the earlier redirection.
  Remove();
  if (from == nullptr || to == nullptr || from->Widget() == nullptr) return;
  QWidget* widget = from->ClientWidget() != nullptr ? from->ClientWidget() : from->Widget();
  auto* filter = new RedirectFilter(widget, to, flags);
  widget->installEventFilter(filter);
  impl_ = new Impl{filter};
}

void TInputRedirect::Remove() {
  if (impl_ == nullptr) return;
  if (impl_->filter) {
    impl_->filter->Detach();
    delete impl_->filter.data();
  }
  delete impl_;
  impl_ = nullptr;
}
