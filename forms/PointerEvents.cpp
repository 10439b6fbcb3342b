/*
 * Turns Qt's tablet and touch events on a control's client widget into calls of one handler.
 * Install puts an event filter on the widget. For each pen event or touch contact the filter
 * builds a pointer state, stores it in the platform's table and then runs the handler, which gets
 * just the id. The handler's answer decides whether Qt's event stops here or goes on to the
 * widget. Pens that hover are remembered, so that a leave can be made up for them later.
 */
#include "forms/PointerEvents.h"

#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWidget>
#include <cmath>
#include <map>
#include <utility>

#include "platform/PointerInput.h"
#include "forms/Control.h"

namespace {

// Pens get ids from 1, touch contacts from 0x100 up, so the two never meet.
constexpr std::uint32_t kTouchIdBase = 0x100;

// The watched widget is its QObject parent, so Qt deletes the filter along with the widget.
class PointerFilter : public QObject {
 public:
  PointerFilter(QWidget* watched, TControl* control, TPointerEvent handler)
      : QObject(watched), watched_(watched), control_(control), handler_(std::move(handler)) {}

  void Detach() {
    if (watched_) watched_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Calling an empty std::function would throw, so a filter without a handler lets events
    // through.
    if (object != watched_ || !handler_) return false;
    switch (event->type()) {
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
        return Tablet(static_cast<QTabletEvent*>(event));
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
        return Touch(static_cast<QTouchEvent*>(event));
      case QEvent::Leave:
        EndHovering();
        return false;
      case QEvent::MouseButtonPress:
        // Pens move the mouse as well; a press made by a mouse means the pen has gone.
        if (static_cast<QMouseEvent*>(event)->pointingDevice() == nullptr ||
            static_cast<QMouseEvent*>(event)->pointingDevice()->type() ==
                QInputDevice::DeviceType::Mouse) {
          EndHovering();
        }
        return false;
      default:
        return false;
    }
  }

 private:
  // Numbers pens in the order they are first seen: the first system id becomes 1, the next 2.
  // Entries stay while the filter lives, so a pen that comes back keeps its number. Events without
  // a device share key 0.
  std::uint32_t PenId(const QPointingDevice* device) {
    const qint64 key = device != nullptr ? device->systemId() : 0;
    auto it = penIds_.find(key);
    if (it == penIds_.end()) it = penIds_.emplace(key, std::uint32_t(penIds_.size() + 1)).first;
    return it->second;
  }

  // Runs the handler with the state in the table; a release or leave forgets the pointer
  // afterwards.
  bool Deliver(const plat::PointerState& state, TPointerPhase phase) {
    // The state goes in before the call, because the handler receives the id alone and looks the
    // rest up.
    plat::SetPointerState(state);
    bool handled = false;
    handler_(control_, phase, state.id, handled);
    if (phase == ppUp || phase == ppLeave) plat::ForgetPointer(state.id);
    return handled;
  }

  // Not every desktop reports a pen going out of range, so a pen last seen hovering here is
  // let go as soon as something else has the pointer.
  void EndHovering() {
    // The map is emptied before any handler runs: a handler that causes another leave or mouse
    // press finds nothing left to end, and cannot change the map being walked.
    std::map<std::uint32_t, plat::PointerState> gone;
    gone.swap(hovering_);
    for (auto& [id, state] : gone) {
      state.inRange = false;
      state.pressure = 0;
      Deliver(state, ppLeave);
    }
  }

  bool Tablet(QTabletEvent* e) {
    const QPointingDevice* device = e->pointingDevice();
    plat::PointerState s;
    s.id = PenId(device);
    s.type = plat::PointerType::Pen;
    s.x = e->position().x();
    s.y = e->position().y();
    s.inRange = true;
    // Qt reports the pen's tip as the left button; a release counts as no contact whatever the
    // buttons say.
    s.inContact = e->type() != QEvent::TabletRelease && (e->buttons() & Qt::LeftButton) != 0;
    s.eraser = device != nullptr && device->pointerType() == QPointingDevice::PointerType::Eraser;
    s.barrel = (e->buttons() & (Qt::RightButton | Qt::MiddleButton)) != 0;
    const double p = std::clamp(e->pressure(), 0.0, 1.0);
    s.pressure = static_cast<std::uint32_t>(p * plat::kMaxPointerPressure);
    s.tiltX = static_cast<int>(e->xTilt());
    s.tiltY = static_cast<int>(e->yTilt());
    // Brings the angle into 0 to 359, as % keeps the sign in C++: -90 gives -90 + 360 = 270, and
    // 450 gives 90 + 360 = 450, then 90.
    s.rotation = (static_cast<int>(e->rotation()) % 360 + 360) % 360;
    const TPointerPhase phase = e->type() == QEvent::TabletPress   ? ppDown
                                : e->type() == QEvent::TabletMove ? ppUpdate
                                                                  : ppUp;
    // Just a move without contact counts as hovering. A press or release drops the entry, and the
    // next move in the air after a lift enters it again.
    if (phase == ppUpdate && !s.inContact) {
      hovering_[s.id] = s;
    } else {
      hovering_.erase(s.id);
    }
    const bool handled = Deliver(s, phase);
    if (handled) e->accept();
    return handled;
  }

  bool Touch(QTouchEvent* e) {
    bool handled = false;
    for (const QEventPoint& point : e->points()) {
      plat::PointerState s;
      // The low eight bits keep touch ids within 0x100 to 0x1FF: contact 3 becomes 0x103.
      s.id = kTouchIdBase + static_cast<std::uint32_t>(point.id() & 0xFF);
      s.type = plat::PointerType::Touch;
      s.x = point.position().x();
      s.y = point.position().y();
      s.inRange = true;
      s.inContact = point.state() != QEventPoint::Released && e->type() != QEvent::TouchCancel;
      const double p = std::clamp(point.pressure(), 0.0, 1.0);
      s.pressure = static_cast<std::uint32_t>(p * plat::kMaxPointerPressure);
      // A cancelled contact ends as a lift does.
      const bool ended =
          point.state() == QEventPoint::Released || e->type() == QEvent::TouchCancel;
      const TPointerPhase phase = ended                                     ? ppUp
                                  : point.state() == QEventPoint::Pressed ? ppDown
                                                                          : ppUpdate;
      // Deliver stands first so that || cannot skip it: each contact reaches the handler even
      // after an earlier one was handled.
      handled = Deliver(s, phase) || handled;
    }
    // The touch sequence is taken as a whole so that its later points arrive here too.
    e->setAccepted(handled || e->type() == QEvent::TouchBegin);
    return handled;
  }

  QPointer<QWidget> watched_;
  // Not owned; it is handed to the handler as the sender, so the control has to outlive the
  // filter.
  TControl* control_;
  TPointerEvent handler_;
  std::map<qint64, std::uint32_t> penIds_;
  std::map<std::uint32_t, plat::PointerState> hovering_;
};

}  // namespace

// The pointer empties itself when the widget's destruction takes the filter along, so Remove does
// not delete it twice.
struct TPointerInput::Impl {
  QPointer<PointerFilter> filter;
};

TPointerInput::~TPointerInput() { Remove(); }

// Replaces an earlier handler. With no control, or one without a client widget, the old handler is
// still removed and nothing takes its place.
void TPointerInput::Install(TControl* control, TPointerEvent handler) {
  Remove();
  if (control == nullptr || control->ClientWidget() == nullptr) return;
  QWidget* widget = control->ClientWidget();
  widget->setAttribute(Qt::WA_AcceptTouchEvents);
  // Without tablet tracking Qt sends pen moves only while the tip is down, and hovering would go
  // unseen.
  widget->setAttribute(Qt::WA_TabletTracking);
  auto* filter = new PointerFilter(widget, control, std::move(handler));
  widget->installEventFilter(filter);
  impl_ = new Impl{filter};
  // Remove does not take this back.
  plat::SetPointerInputAvailable(true);
}

void TPointerInput::Remove() {
  if (impl_ == nullptr) return;
  if (impl_->filter) {
    impl_->filter->Detach();
    delete impl_->filter.data();
  }
  delete impl_;
  impl_ = nullptr;
}
