#include "forms/Control.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "forms/Form.h"
#include "forms/FormsQt.h"
#include "forms/Menus.h"
#include "forms/Screen.h"
#include "forms/ScreenPixels.h"
#include "platform/qt/KeyMap.h"

using namespace forms_qt;

namespace {
int g_resizeDepth = 0;
int g_paintDepth = 0;

// A box that takes typed text: an edit, an editable combo box.
bool IsTextBox(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) != nullptr) return true;
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  return combo != nullptr && combo->isEditable();
}
}  // namespace

bool TControl::ResizeInProgress() { return g_resizeDepth > 0; }
bool TControl::PaintInProgress() { return g_paintDepth > 0; }

forms_qt::PaintScope::PaintScope() { ++g_paintDepth; }
forms_qt::PaintScope::~PaintScope() { --g_paintDepth; }

struct TControl::Impl {
  QPointer<QWidget> widget;
  QPointer<QWidget> client;
  // Where the frame of a window placed or sized before the desk framed it is meant to stand.
  std::optional<QPoint> framePlace;
  // The place was asked of the desk with the window's first showing (SettleFramePlaceOnceFramed).
  bool placeAskedOfDesk = false;
  // The place is that of a window hidden after its framing (KeepFramePlaceWhileHidden): the frame
  // goes there once framed again, wherever the desk put it.
  bool placeKept = false;
};

namespace {
// Calls `settled` each time the window is exposed until it returns true, then goes.
class ExposeWatch : public QObject {
 public:
  ExposeWatch(QWindow* window, std::function<bool()> settled) : QObject(window), settled_(std::move(settled)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && settled_()) {
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  std::function<bool()> settled_;
};

// A window the desk shows but has not framed yet knows no frame: Qt asks for its client area at
// the place meant for its frame, and the desk puts it a title bar off. Start-up places and sizes
// the tool windows before the desk's word on their frames arrives.
bool ShownUnframed(const QWidget* w) {
  return w->isWindow() && w->isVisible() && w->frameGeometry() == w->geometry() &&
         !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}
}  // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), impl_(new Impl) {}

TControl::~TControl() {
  // Owned controls first, while the windows they sit in still exist.
  DestroyComponents();
  if (parent_ != nullptr) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  for (TControl* child : children_) child->parent_ = nullptr;
  if (impl_->widget) {
    UnbindTree(impl_->widget.data());
    delete impl_->widget.data();
  }
  delete impl_;
}

QWidget* TControl::Widget() const { return impl_->widget.data(); }
QWidget* TControl::ClientWidget() const {
  return impl_->client ? impl_->client.data() : impl_->widget.data();
}

void TControl::AttachWidget(QWidget* widget) {
  impl_->widget = widget;
  if (!impl_->client) impl_->client = widget;
  widget->setObjectName(ToQ(Name));
  // Forms set their move handlers once the windows exist, and a handler expects the moves of a
  // pointer that passes over with no button held (hover marks, captions, pointer shapes): every
  // control's window hears them.
  impl_->client->setMouseTracking(true);
}

void TControl::AttachWidget(QWidget* outer, QWidget* client) {
  impl_->client = client;
  AttachWidget(outer);
}

void TControl::SetParent(TControl* parent) {
  if (parent_ == parent) return;
  if (parent_ != nullptr) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  QWidget* w = Widget();
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    if (w != nullptr) {
      w->setParent(parent_->ClientWidget());
      // Controls are visible unless hidden; the window appears when its parent does.
      w->setVisible(visible_);
    }
    if (align_ != alNone) parent_->AlignControls();
  } else if (w != nullptr) {
    w->setParent(nullptr);
  }
}

TForm* TControl::ParentForm() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
  }
  // Pages of a page control hang in their tab window, not under a parent control; the
  // windows still lead to the form.
  for (QWidget* w = Widget(); w != nullptr; w = w->parentWidget()) {
    if (auto* b = dynamic_cast<Binding*>(w)) {
      if (auto* f = dynamic_cast<TForm*>(b->Owner())) return f;
    }
  }
  return nullptr;
}

int TControl::Left() const { return Widget() ? Widget()->x() : 0; }
int TControl::Top() const { return Widget() ? Widget()->y() : 0; }
int TControl::Width() const { return Widget() ? Widget()->width() : 0; }
int TControl::Height() const { return Widget() ? Widget()->height() : 0; }
void TControl::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void TControl::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void TControl::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TControl::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (QWidget* w = Widget()) {
    // A new place replaces one still waiting for the frame, before the move the window hears of.
    if (w->isWindow()) {
      impl_->framePlace.reset();
      impl_->placeKept = false;
    }
    // A window that was only sized keeps the place its frame (a document frame, the desktop)
    // would choose for it.
    if (w->pos() == QPoint(left, top)) {
      w->resize(std::max(0, width), std::max(0, height));
    } else if (w->isWindow()) {
      // Left and Top of a window are where its frame is, as Left() and Top() read them back;
      // placing the client area there instead would move a window that is put back where it
      // was by the size of its frame.
      w->move(left, top);
      w->resize(std::max(0, width), std::max(0, height));
    } else {
      w->setGeometry(left, top, std::max(0, width), std::max(0, height));
    }
    if (ShownUnframed(w)) {
      impl_->framePlace = QPoint(left, top);
      impl_->placeAskedOfDesk = false;
    }
  }
  if (align_ != alNone && parent_ != nullptr) parent_->AlignControls();
}

bool TControl::AwaitsFrame() const { return Widget() != nullptr && ShownUnframed(Widget()); }

void TControl::SettleFramePlace() {
  QWidget* w = Widget();
  // A hidden window's frame is settled once it is shown and framed again (FrameMoved).
  if (w == nullptr || !impl_->framePlace || ShownUnframed(w) || (impl_->placeKept && !w->isVisible())) return;
  const QPoint place = *impl_->framePlace;
  impl_->framePlace.reset();
  // The frame is known now, and Qt places it.
  if (w->frameGeometry().topLeft() != place) {
    w->move(place);
    return;
  }
  // Read back in interface pixels, the frame may stand where it was meant to and still a screen
  // pixel off where a window moved after its framing stands: on a desk scaled by 150 %, say, the
  // desk put the frame on the screen pixel nearest the place, and the inside, a border further,
  // between two interface pixels. The next start would read back another place, and the next
  // resize would move the window by that pixel: the inside goes to the screen pixel of its own
  // place, as after a move. The platforms without a desk (offscreen, minimal) keep a window sent
  // to them on their screen: there it would only move one standing partly off it.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  if (QWindow* handle = w->windowHandle(); handle != nullptr && w->isWindow()) handle->resize(handle->size());
}

void TControl::SettleFramePlaceOnceFramed() {
  QWidget* w = Widget();
  // A window made before has its frame, and one never moved goes where the desk puts it.
  if (w == nullptr || !w->isWindow() || w->testAttribute(Qt::WA_WState_Created) || !w->testAttribute(Qt::WA_Moved)) return;
  // Qt keeps the place asked for the frame of a window not made yet.
  impl_->framePlace = w->pos();
  impl_->placeAskedOfDesk = true;
}

void TControl::FrameMoved() {
  QWidget* w = Widget();
  if (impl_->placeKept) {
    SettleKeptPlace();
    return;
  }
  if (w == nullptr || !impl_->framePlace || !impl_->placeAskedOfDesk || !w->isVisible() || ShownUnframed(w)) return;
  // The desk put the frame where it was asked, to within the rounding of a scaled desk's screen
  // pixels; a frame further off was moved since, by the user or the desk, and stays.
  const QPoint off = w->frameGeometry().topLeft() - *impl_->framePlace;
  if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1) {
    impl_->framePlace.reset();
    return;
  }
  SettleFramePlace();
}

void TControl::KeepFramePlaceWhileHidden() {
  QWidget* w = Widget();
  if (w == nullptr || !w->isWindow() || !w->isVisible() || ShownUnframed(w)) return;
  if (w->windowFlags().testFlag(Qt::FramelessWindowHint)) return;
  // A place still waiting for the frame is where the frame is meant to go.
  if (!impl_->framePlace) impl_->framePlace = w->frameGeometry().topLeft();
  impl_->placeAskedOfDesk = false;
  impl_->placeKept = true;
}

void TControl::WatchKeptPlace() {
  QWidget* w = Widget();
  QWindow* handle = w != nullptr ? w->windowHandle() : nullptr;
  if (handle == nullptr || !impl_->placeKept) return;
  // The desk frames the window before it shows it: once it is seen, the frame is there.
  new ExposeWatch(handle, [this] { return SettleKeptPlace(); });
}

bool TControl::SettleKeptPlace() {
  QWidget* w = Widget();
  if (w == nullptr || !impl_->placeKept || !impl_->framePlace) return true;
  QWindow* handle = w->windowHandle();
  if (!w->isVisible() || handle == nullptr) return false;
  // The window's own idea of its frame may be the one it was handed back with, none at all, and
  // the window hears of no move when the desk framed it around its inside where that stood: the
  // desk's frame as the platform reads it.
  const QMargins frame = handle->frameMargins();
  if (frame.isNull()) return false;
  const QPoint inside = *impl_->framePlace + QPoint(frame.left(), frame.top());
  impl_->framePlace.reset();
  impl_->placeKept = false;
  if (w->geometry().topLeft() != inside) w->setGeometry(QRect(inside, w->size()));
  return true;
}

int TControl::ClientWidth() const { return ClientWidget() ? ClientWidget()->width() : 0; }
int TControl::ClientHeight() const { return ClientWidget() ? ClientWidget()->height() : 0; }

void TControl::SetClientSize(int width, int height) {
  QWidget* outer = Widget();
  QWidget* client = ClientWidget();
  if (outer == nullptr || client == nullptr) return;
  // Whatever surrounds the client now (menu bar, frame) stays as it is.
  const int extraW = outer == client ? 0 : std::max(0, outer->width() - client->width());
  const int extraH = outer == client ? 0 : std::max(0, outer->height() - client->height());
  SetBounds(Left(), Top(), std::max(0, width) + extraW, std::max(0, height) + extraH);
}

bool TControl::Visible() const { return Widget() != nullptr && !Widget()->isHidden(); }
void TControl::SetVisible(bool visible) {
  visible_ = visible;
  if (QWidget* w = Widget()) w->setVisible(visible);
  if (align_ != alNone && parent_ != nullptr) parent_->AlignControls();
}

void TControl::SetFont(const UnicodeString& name, int points) {
  QWidget* w = Widget();
  if (w == nullptr || points <= 0) return;
  QFont font(ToQ(name));
  font.setPointSize(points);
  w->setFont(font);
}

bool TControl::Enabled() const { return Widget() == nullptr || Widget()->isEnabled(); }
void TControl::SetEnabled(bool enabled) {
  if (QWidget* w = Widget()) w->setEnabled(enabled);
}

void TControl::SetCaption(const UnicodeString& caption) {
  caption_ = caption;
  CaptionChanged();
}

void TControl::SetHint(const UnicodeString& hint) {
  hint_ = hint;
  if (QWidget* w = Widget()) w->setToolTip(ToQ(hint));
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_ != nullptr) parent_->AlignControls();
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (QWidget* w = Widget()) {
    if (cursor == crDefault) {
      w->unsetCursor();
    } else {
      w->setCursor(TScreen::QtCursor(cursor));
    }
  }
}

void TControl::SetColor(TColor color) {
  color_ = color;
  if (QWidget* w = ClientWidget()) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ColorToQt(color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
  }
}

void TControl::SetImeMode(TImeMode mode) {
  imeMode_ = mode;
  ApplyImeMode();
}

void TControl::ApplyImeMode() {
  if (imeMode_ != imDisable) return;
  if (QWidget* w = ClientWidget()) w->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TControl::SetAcceptFiles(bool accept) {
  if (QWidget* w = ClientWidget()) w->setAcceptDrops(accept);
}

void TControl::Invalidate() {
  if (QWidget* w = Widget()) w->update();
  if (ClientWidget() != Widget() && ClientWidget() != nullptr) ClientWidget()->update();
}

void TControl::Repaint() {
  if (QWidget* w = ClientWidget()) {
    if (RepaintMustWait()) {
      w->update();
    } else {
      w->repaint();
    }
  }
}

void TControl::BringToFront() {
  if (QWidget* w = Widget()) w->raise();
}

void TControl::SetFocus() {
  if (QWidget* w = ClientWidget()) w->setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const { return ClientWidget() != nullptr && ClientWidget()->hasFocus(); }

TPoint TControl::ScreenToClient(TPoint screen) const {
  if (ClientWidget() == nullptr) return screen;
  const QPoint p = ClientWidget()->mapFromGlobal(QPoint(screen.X, screen.Y));
  return {p.x(), p.y()};
}

TPoint TControl::ClientToScreen(TPoint client) const {
  if (ClientWidget() == nullptr) return client;
  const QPoint p = ClientWidget()->mapToGlobal(QPoint(client.X, client.Y));
  return {p.x(), p.y()};
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::AlignControls() {
  QWidget* client = ClientWidget();
  if (client == nullptr) return;
  QRect r = client->contentsRect();
  // Edges first, in creation order within each side, then whatever remains for the client.
  for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : children_) {
      QWidget* w = c->Widget();
      if (c->align_ != side || w == nullptr || w->isHidden()) continue;
      switch (side) {
        case alTop:
          w->setGeometry(r.left(), r.top(), r.width(), w->height());
          r.setTop(r.top() + w->height());
          break;
        case alBottom:
          w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
          r.setBottom(r.bottom() - w->height());
          break;
        case alLeft:
          w->setGeometry(r.left(), r.top(), w->width(), r.height());
          r.setLeft(r.left() + w->width());
          break;
        case alRight:
          w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
          r.setRight(r.right() - w->width());
          break;
        default:
          w->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
          break;
      }
    }
  }
  AlignedRemainder(TRect{r.left(), r.top(), r.left() + std::max(0, r.width()),
                         r.top() + std::max(0, r.height())});
}

bool TControl::KeyEvent(QKeyEvent* e) {
  const TShiftState shift = ShiftFromQt(e->modifiers(), Qt::NoButton);
  std::uint16_t key = KeyFromEvent(e);
  const bool typed = !e->text().isEmpty() && e->text().front().isPrint() && IsTextBox(Widget());
  if (e->type() == QEvent::KeyRelease) {
    // A key that typed a character without a code of its own (a full-width digit of the layout),
    // or whose release comes without its key (a tool that types text maps the key for the press
    // alone), still ends a typing step that handlers follow the box's text by.
    if (key == 0 && typingKey_ != 0) key = typingKey_;
    if (key == 0 && typed) key = plat::VK_PROCESSKEY;
    typingKey_ = 0;
    if (!OnKeyUp || e->isAutoRepeat() || key == 0) return false;
    OnKeyUp(this, key, shift);
    return key == 0;
  }
  if (typed) typingKey_ = key != 0 ? key : std::uint16_t{plat::VK_PROCESSKEY};
  bool consumed = false;
  if (OnKeyDown && key != 0) {
    OnKeyDown(this, key, shift);
    consumed = key == 0;
  }
  if (!consumed && OnKeyPress && !e->text().isEmpty()) {
    wchar_t ch = e->text().toStdWString().front();
    OnKeyPress(this, ch);
    consumed = ch == 0;
  }
  return consumed;
}

bool TControl::WidgetEvent(QWidget* source, QEvent* event) {
  // Only the client window's input is the control's own; the outer frame of a form passes
  // its events on to Qt.
  if (source != ClientWidget()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) pressed_ = true;
      if (OnMouseDown) {
        const QPoint p = PixelUnderPointer(source, e->position(), e->scenePosition());
        OnMouseDown(this, ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()),
                    p.x(), p.y());
      }
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (OnDblClick && e->button() == Qt::LeftButton) OnDblClick(this);
      if (OnMouseDown) {
        const QPoint p = PixelUnderPointer(source, e->position(), e->scenePosition());
        OnMouseDown(this, ButtonFromQt(e->button()),
                    ShiftFromQt(e->modifiers(), e->buttons()) << ssDouble, p.x(), p.y());
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (OnMouseMove) {
        const QPoint p = PixelUnderPointer(source, e->position(), e->scenePosition());
        OnMouseMove(this, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = PixelUnderPointer(source, e->position(), e->scenePosition());
      if (OnMouseUp) {
        OnMouseUp(this, ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()),
                  p.x(), p.y());
      }
      if (e->button() == Qt::LeftButton) {
        const bool inside = source->rect().contains(p);
        const bool wasPressed = pressed_;
        pressed_ = false;
        if (wasPressed && inside && SynthesizesClick()) Click();
      }
      return false;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      if (!OnMouseWheel) return false;
      bool handled = false;
      const QPoint g = e->globalPosition().toPoint();
      OnMouseWheel(this, ShiftFromQt(e->modifiers(), e->buttons()), e->angleDelta().y(),
                   TPoint{g.x(), g.y()}, handled);
      return handled;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Only the control the key is for handles it, not the parents it travels on to.
      if (!IsKeyTarget(source)) return false;
      return KeyEvent(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
      // Text an input method composed arrives without the releases of the keys that made it;
      // once the box holds it, the handlers that follow the box's text by its key releases hear
      // of it as of a key the input method processed.
      const auto* e = static_cast<QInputMethodEvent*>(event);
      if (!OnKeyUp || e->commitString().isEmpty() || !IsKeyTarget(source)) return false;
      QMetaObject::invokeMethod(
          source,
          [this, source] {
            if (Widget() == nullptr || ClientWidget() != source || !OnKeyUp) return;
            std::uint16_t key = plat::VK_PROCESSKEY;
            OnKeyUp(this, key, TShiftState());
          },
          Qt::QueuedConnection);
      return false;
    }
    case QEvent::InputMethodQuery: {
      // The desktop's input method asks the control whether it takes composed text. A line edit
      // answers from its read-only state alone, whatever its input-method attribute says, so
      // the answer is given here.
      if (imeMode_ != imDisable) return false;
      auto* e = static_cast<QInputMethodQueryEvent*>(event);
      const auto queries = static_cast<unsigned>(e->queries().toInt());
      for (unsigned bit = 1; bit != 0; bit <<= 1) {
        if ((queries & bit) == 0) continue;
        const auto query = static_cast<Qt::InputMethodQuery>(bit);
        e->setValue(query, query == Qt::ImEnabled ? QVariant(false) : source->inputMethodQuery(query));
      }
      e->accept();
      return true;
    }
    case QEvent::FocusOut:
      if (OnExit && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) OnExit(this);
      return false;
    case QEvent::Enter:
      if (OnMouseEnter) OnMouseEnter(this);
      return false;
    case QEvent::Leave:
      if (OnMouseLeave) OnMouseLeave(this);
      return false;
    case QEvent::Resize: {
      ++g_resizeDepth;
      struct Leave {
        ~Leave() { --g_resizeDepth; }
      } leave;
      AlignControls();
      if (OnResize) OnResize(this);
      return false;
    }
    case QEvent::ContextMenu: {
      if (PopupMenu == nullptr) return false;
      auto* e = static_cast<QContextMenuEvent*>(event);
      PopupMenu->Popup(e->globalPos().x(), e->globalPos().y());
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDropEvent*>(event);
      if (OnDropFiles && e->mimeData()->hasUrls()) {
        e->acceptProposedAction();
        return true;
      }
      return false;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!OnDropFiles || !e->mimeData()->hasUrls()) return false;
      std::vector<UnicodeString> files;
      for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile()) files.push_back(FromQ(url.toLocalFile()));
      }
      e->acceptProposedAction();
      const QPoint p = e->position().toPoint();
      if (!files.empty()) OnDropFiles(this, files, TPoint{p.x(), p.y()});
      return true;
    }
    default:
      return false;
  }
}
