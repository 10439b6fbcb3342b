#pragma once
// Qt side of the forms layer, for its own .cpp files only: the widget wrapper that hands
// events to its control, and the conversions between Qt's values and the forms' values.

#include <QColor>
#include <QEvent>
#include <QInputEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include "forms/Control.h"

class QImage;
namespace reru {
class CImage32;
}

namespace forms_qt {

inline QString ToQ(const UnicodeString& s) { return QString::fromStdWString(s); }
inline UnicodeString FromQ(const QString& s) { return s.toStdWString(); }

// "&File" marks the accelerator as Qt does; "&&" stays a literal ampersand in both.
inline QString MenuText(const UnicodeString& caption) { return ToQ(caption); }

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
TMouseButton ButtonFromQt(Qt::MouseButton button);
QColor ColorToQt(TColor color);
// The virtual-key code of a key event.
std::uint16_t KeyFromEvent(const QKeyEvent* event);

inline bool IsButtonOrMove(const QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return true;
    default:
      return false;
  }
}

// The link from a Qt widget back to its control; cut when the control goes away.
class Binding {
 public:
  explicit Binding(TControl* owner) : owner_(owner) {}
  virtual ~Binding() = default;
  void Unbind() { owner_ = nullptr; }
  TControl* Owner() const { return owner_; }

 protected:
  TControl* owner_;
};

// Counts the paint events under way, for TControl::PaintInProgress.
class PaintScope {
 public:
  PaintScope();
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
};

// A Qt widget whose events go to a control first.
template <class W>
class Bound : public W, public Binding {
 public:
  template <class... Args>
  explicit Bound(TControl* owner, Args&&... args) : W(std::forward<Args>(args)...), Binding(owner) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      const PaintScope painting;
      return Deliver(e);
    }
    return Deliver(e);
  }

 private:
  bool Deliver(QEvent* e) {
    if (owner_ != nullptr && owner_->WidgetEvent(this, e)) return true;
    const bool result = W::event(e);
    // A press, move or release over a control is that control's alone; Qt would pass what
    // a plain window ignores on to the parents, whose handlers would see it a second time.
    if (owner_ != nullptr && IsButtonOrMove(e)) {
      e->accept();
      return true;
    }
    return result;
  }
};

// A copy of a 32-bit picture (B, G, R, A bytes, straight alpha); null for a picture without
// pixels.
QImage ImageFromPicture(const reru::CImage32& picture);

// Whether a widget is the first to receive a key event: the focus widget of its window, or
// the window when nothing in it has focus. Keys nobody takes travel on to the parents, which
// are not the key's target.
bool IsKeyTarget(const QWidget* widget);

// Cuts the link of a widget (and of every widget inside it) to its control.
void UnbindTree(QWidget* widget);

}  // namespace forms_qt
