// A key held on a real X server. The server repeats it; the program must see presses alone until
// the key is let go, or every repeat would look like a release and a new press to the canvas.
// The test runs itself again as a child on a virtual X server of its own (xvfb-run) and holds the
// key through the server's test extension; it is skipped where either is missing.

#include <gtest/gtest.h>

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "tests/platform/qt/QtTestApp.h"

namespace {

constexpr char kChildVariable[] = "TV_KEY_REPEAT_CHILD";
constexpr unsigned long kSpaceKeySym = 0x20;
constexpr int kHeldMs = 1500;

// The few Xlib and XTest calls the child makes, found at run time: the test needs no X headers,
// whose macros would rewrite Qt's names.
struct XCalls {
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using Flush = int (*)(void*);
  using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
  using FakeKeyEvent = int (*)(void*, unsigned int, int, unsigned long);

  bool Load() {
    if (!x11.load() || !xtst.load()) return false;
    open = reinterpret_cast<OpenDisplay>(x11.resolve("XOpenDisplay"));
    close = reinterpret_cast<CloseDisplay>(x11.resolve("XCloseDisplay"));
    flush = reinterpret_cast<Flush>(x11.resolve("XFlush"));
    keycode = reinterpret_cast<KeysymToKeycode>(x11.resolve("XKeysymToKeycode"));
    fakeKey = reinterpret_cast<FakeKeyEvent>(xtst.resolve("XTestFakeKeyEvent"));
    return open && close && flush && keycode && fakeKey;
  }

  QLibrary x11{"X11", 6};
  QLibrary xtst{"Xtst", 6};
  OpenDisplay open = nullptr;
  CloseDisplay close = nullptr;
  Flush flush = nullptr;
  KeysymToKeycode keycode = nullptr;
  FakeKeyEvent fakeKey = nullptr;
};

class SpaceCounter : public QObject {
 public:
  int presses = 0;
  int releases = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space) return false;
    ++(event->type() == QEvent::KeyPress ? presses : releases);
    return false;
  }
};

TEST(KeyRepeat, AHeldKeyRepeatsAsPressesAndIsLetGoOnce) {
  if (qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "the child's own run";
  const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
  if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
  if (!XCalls().Load()) GTEST_SKIP() << "Xlib or the XTest library is not installed";

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildVariable, "1");
  env.insert("QT_QPA_PLATFORM", "xcb");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(xvfbRun, {"-a", "-s", "-screen 0 320x240x24", QFileInfo("/proc/self/exe").canonicalFilePath(),
                        "--gtest_filter=KeyRepeatOnServer.SpaceHeldAndLetGo"});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromUtf8(child.readAll());
  if (output.contains("[  SKIPPED ]")) GTEST_SKIP() << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[       OK ] KeyRepeatOnServer.SpaceHeldAndLetGo")) << output.toStdString();
}

// The child: the program's Qt services on the X server, a window with the keyboard, Space held.
TEST(KeyRepeatOnServer, SpaceHeldAndLetGo) {
  if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "runs in the child of KeyRepeat";
  TestApp();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  XCalls x;
  ASSERT_TRUE(x.Load());
  void* display = x.open(nullptr);
  ASSERT_NE(display, nullptr);

  QWidget window;
  window.resize(200, 100);
  SpaceCounter counter;
  window.installEventFilter(&counter);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  const unsigned int space = x.keycode(display, kSpaceKeySym);
  x.fakeKey(display, space, 1, 0);
  x.flush(display);
  QTest::qWait(kHeldMs);
  const int pressesHeld = counter.presses;
  const int releasesHeld = counter.releases;
  x.fakeKey(display, space, 0, 0);
  x.flush(display);
  QTest::qWait(300);
  x.close(display);

  if (pressesHeld < 3) GTEST_SKIP() << "the X server does not repeat held keys";
  EXPECT_EQ(releasesHeld, 0) << pressesHeld << " presses while held";
  EXPECT_EQ(counter.releases, 1);
}

}  // namespace
