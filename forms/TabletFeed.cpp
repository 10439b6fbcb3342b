#include "forms/TabletFeed.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/TabletInput.h"

namespace {

// The tilt from upright, as a share of a right angle, gives the altitude; the eraser end turns
// its sign. A pen laid flat keeps a tenth of a degree, so the eraser still reads below 0.
double Altitude(const QTabletEvent& e) {
  const double tilt = std::min(90.0, std::hypot(e.xTilt(), e.yTilt()));
  const double altitude = std::max((90.0 - tilt) / 90.0, 1.0 / 900.0);
  const QPointingDevice* device = e.pointingDevice();
  const bool eraser =
      device != nullptr && device->pointerType() == QPointingDevice::PointerType::Eraser;
  return eraser ? -altitude : altitude;
}

// The toolkit makes mouse presses of a pen's touches too; those carry the pen.
bool IsPen(const QPointingDevice* device) {
  if (device == nullptr) return false;
  const QInputDevice::DeviceType type = device->type();
  return type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush ||
         type == QInputDevice::DeviceType::Puck;
}

class TabletFeedFilter : public QObject {
 public:
  using QObject::QObject;
  ~TabletFeedFilter() override { plat::SetTabletFeedAvailable(false); }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::TabletEnterProximity:
      case QEvent::TabletLeaveProximity:
        last_.reset();
        Proximity(event->type() == QEvent::TabletEnterProximity);
        break;
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
        Packet(static_cast<QTabletEvent*>(event));
        break;
      case QEvent::MouseButtonPress:
      case QEvent::TouchBegin: {
        // Not every desktop says when a pen goes out of range: one that has touched would stay
        // near for good, and the mouse and fingers would never draw again. A press of the
        // mouse or a finger means the pen has been put aside.
        if (near_ && !IsPen(static_cast<QPointerEvent*>(event)->pointingDevice())) Proximity(false);
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  struct Seen {
    QEvent::Type type;
    quint64 timestamp;
    QPointF global;
    qreal pressure;
    qint64 device;
    bool operator==(const Seen&) const = default;
  };

  void Proximity(bool entering) {
    near_ = entering;
    plat::TabletMessage m;
    m.kind = plat::TabletMessage::Kind::Proximity;
    m.entering = entering;
    plat::PostTabletMessage(m);
  }

  void Packet(const QTabletEvent* e) {
    // One sample passes the filter once for its window and again for each widget it is handed
    // to on the way up; those copies carry the same time, place and pressure.
    const QPointingDevice* device = e->pointingDevice();
    const Seen seen{e->type(), e->timestamp(), e->globalPosition(), e->pressure(),
                    device != nullptr ? device->systemId() : 0};
    if (last_ == seen) return;
    last_ = seen;
    near_ = true;
    plat::TabletMessage m;
    m.kind = plat::TabletMessage::Kind::Packet;
    m.x = e->globalPosition().x();
    m.y = e->globalPosition().y();
    const double p = std::clamp(e->pressure(), 0.0, 1.0);
    m.pressure = static_cast<std::uint32_t>(p * plat::kMaxPointerPressure);
    m.altitude = Altitude(*e);
    plat::PostTabletMessage(m);
  }

  std::optional<Seen> last_;
  // The pen has been heard since it last left.
  bool near_ = false;
};

}  // namespace

namespace forms_qt {

QObject* InstallTabletFeed() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return nullptr;
  auto* filter = new TabletFeedFilter(app);
  app->installEventFilter(filter);
  plat::SetTabletFeedAvailable(true);
  return filter;
}

}  // namespace forms_qt
