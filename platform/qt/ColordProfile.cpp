/*
 * Finds a display's colour profile by asking colord over D-Bus, with calls that block the calling
 * thread. The search goes from the display devices to a device's profiles and on to the first
 * profile's file name, and the first name that isn't empty ends it. A failed call becomes an empty
 * list or string on the way, so an error reads the same as a device without a profile.
 */
#include "platform/qt/ColordProfile.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QVariant>

namespace plat {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ColorManager");

class CColordClient {
 public:
  CColordClient(QDBusConnection bus, int timeoutMs) : bus_(std::move(bus)), timeoutMs_(timeoutMs) {}

  QList<QDBusObjectPath> Displays() const {
    const QDBusMessage reply = Call(QStringLiteral("/org/freedesktop/ColorManager"), kService,
                                    QStringLiteral("GetDevicesByKind"), {QStringLiteral("display")});
    return reply.arguments().isEmpty() ? QList<QDBusObjectPath>{} : Paths(reply.arguments().first());
  }

  QList<QDBusObjectPath> Profiles(const QDBusObjectPath& device) const {
    return Paths(Property(device, kService + QStringLiteral(".Device"), QStringLiteral("Profiles")));
  }

  QString Filename(const QDBusObjectPath& profile) const {
    return Property(profile, kService + QStringLiteral(".Profile"), QStringLiteral("Filename")).toString();
  }

 private:
  // An error or a missing answer gives a reply without arguments.
  QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                    const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(arguments);
    // The timeout holds for this one call, not the whole search: one call lists the devices and
    // each device takes up to two more, so two displays at 1000 ms can block for 5 seconds.
    QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs_);
    return reply.type() == QDBusMessage::ReplyMessage ? reply : QDBusMessage();
  }

  QVariant Property(const QDBusObjectPath& object, const QString& interface, const QString& name) const {
    const QDBusMessage reply = Call(object.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    if (reply.arguments().isEmpty()) return {};
    // Get wraps the property's value in a D-Bus variant, which is taken off here; an answer of
    // another type gives an invalid value.
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
  }

  // An object-path array as it arrives, marshalled or already unpacked.
  static QList<QDBusObjectPath> Paths(const QVariant& value) {
    if (value.canConvert<QDBusArgument>()) {
      const QDBusArgument argument = value.value<QDBusArgument>();
      // The type is checked before unpacking, so an answer that isn't an array gives an empty
      // list.
      if (argument.currentType() == QDBusArgument::ArrayType) return qdbus_cast<QList<QDBusObjectPath>>(argument);
      return {};
    }
    return value.value<QList<QDBusObjectPath>>();
  }

  QDBusConnection bus_;
  int timeoutMs_;
};

}  // namespace

std::string ColordDisplayProfile(const std::string& busAddress, int timeoutMs) {
  // A named connection is made once and kept, as the system bus is.
  QDBusConnection bus = busAddress.empty()
                            ? QDBusConnection::systemBus()
                            : QDBusConnection::connectToBus(QString::fromStdString(busAddress),
                                                            QStringLiteral("tovrin-colord"));
  if (!bus.isConnected()) return {};
  const CColordClient colord(bus, timeoutMs);
  for (const QDBusObjectPath& device : colord.Displays()) {
    const QList<QDBusObjectPath> profiles = colord.Profiles(device);
    if (profiles.isEmpty()) continue;
    // Later profiles of the device aren't tried: when the first has no file, the search moves on
    // to the next device.
    const QString file = colord.Filename(profiles.first());
    if (!file.isEmpty()) return file.toStdString();
  }
  return {};
}

}  // namespace plat
