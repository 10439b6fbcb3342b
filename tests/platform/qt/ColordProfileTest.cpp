/*
 * Checks how the display's colour profile is looked up over D-Bus, against a fake colour daemon on
 * a private bus. The fake answers three questions in turn: the display devices, the profiles of a
 * device, and the file name of a profile. Each table row registers a fake with its own devices,
 * asks for the profile and unregisters it again. The last checks cover a bus without the service
 * and an address that leads nowhere.
 */
#include "platform/qt/ColordProfile.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/qt/QtTestApp.h"

namespace {

// A private message bus for the test, ended with it.
class PrivateBus {
 public:
  PrivateBus() {
    // The daemon stays in the foreground so that this process object owns it and can kill it, and
    // it prints the address clients must use.
    daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    // If the daemon does not start or print within five seconds, the address stays empty, which
    // the test asserts against before connecting.
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address_ = daemon_.readLine().trimmed().toStdString();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  const std::string& Address() const { return address_; }

 private:
  QProcess daemon_;
  std::string address_;
};

// The colour daemon's display devices, each with its profiles (path, file).
struct FakeDevice {
  QString path;
  std::vector<std::pair<QString, QString>> profiles;
};

class FakeColord : public QDBusVirtualObject {
 public:
  explicit FakeColord(std::vector<FakeDevice> devices) : devices_(std::move(devices)) {}

  QString introspect(const QString&) const override { return {}; }

  // Answers by member name and object path. Each answer adds one entry to the reply, even when it
  // is an empty list, so a device without profiles still gets a proper reply.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    QVariantList out;
    if (message.member() == "GetDevicesByKind" && message.arguments().value(0) == "display") {
      QList<QDBusObjectPath> paths;
      for (const FakeDevice& d : devices_) paths << QDBusObjectPath(d.path);
      out << QVariant::fromValue(paths);
    } else if (message.member() == "Get" && message.arguments().size() == 2) {
      const QString name = message.arguments().at(1).toString();
      for (const FakeDevice& d : devices_) {
        if (name == "Profiles" && d.path == message.path()) {
          QList<QDBusObjectPath> paths;
          for (const auto& p : d.profiles) paths << QDBusObjectPath(p.first);
          // A property Get returns its value inside a D-Bus variant, hence the extra wrapping that
          // the device list above does not have.
          out << QVariant::fromValue(QDBusVariant(QVariant::fromValue(paths)));
        }
        for (const auto& p : d.profiles)
          if (name == "Filename" && p.first == message.path()) out << QVariant::fromValue(QDBusVariant(p.second));
      }
    }
    // Nothing matched the member, property or path. Returning false lets Qt answer the caller with
    // an error.
    if (out.isEmpty()) return false;
    connection.send(message.createReply(out));
    return true;
  }

 private:
  std::vector<FakeDevice> devices_;
};

const QString kRoot = QStringLiteral("/org/freedesktop/ColorManager");

TEST(ColordProfile, FirstProfileOfTheFirstDisplayThatHasOne) {
  TestApp();
  if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
    GTEST_SKIP() << "dbus-daemon is not installed";
  PrivateBus bus;
  ASSERT_FALSE(bus.Address().empty());
  // The reader's own named connection: calls on it reach the fake directly.
  QDBusConnection connection =
      QDBusConnection::connectToBus(QString::fromStdString(bus.Address()), QStringLiteral("tovrin-colord"));
  ASSERT_TRUE(connection.isConnected());

  struct Case {
    const char* what;
    std::vector<FakeDevice> devices;
    const char* expected;
  };
  const Case cases[] = {
      {"second display",
       {{kRoot + "/devices/a", {}},
        {kRoot + "/devices/b", {{kRoot + "/profiles/1", "/usr/share/color/icc/one.icc"},
                                {kRoot + "/profiles/2", "/usr/share/color/icc/two.icc"}}}},
       "/usr/share/color/icc/one.icc"},
      {"no display", {}, ""},
      {"profile without a file", {{kRoot + "/devices/a", {{kRoot + "/profiles/1", ""}}}}, ""},
  };
  for (const Case& c : cases) {
    FakeColord fake(c.devices);
    // SubPath sends calls for every path below the root to the same handler, which the device and
    // profile paths rely on. The connection does not own the fake, so it is unregistered before
    // the fake leaves scope at the end of the round.
    ASSERT_TRUE(connection.registerVirtualObject(kRoot, &fake, QDBusConnection::SubPath));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.ColorManager")));
    EXPECT_EQ(plat::ColordDisplayProfile(bus.Address()), c.expected) << c.what;
    connection.unregisterService(QStringLiteral("org.freedesktop.ColorManager"));
    connection.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
  }

  // Nobody answers on the bus: no profile, without waiting long.
  EXPECT_EQ(plat::ColordDisplayProfile(bus.Address(), 2000), "");
  EXPECT_EQ(plat::ColordDisplayProfile("unix:path=/nonexistent/bus"), "");
}

}  // namespace
