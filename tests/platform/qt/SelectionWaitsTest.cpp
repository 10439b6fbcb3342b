// Another program asks the X server's clipboard for the PNG of a copy while the program is still
// making it: the request waits, the program's UI thread handling its events meanwhile, and is
// answered with the whole file once it is made; a request held for a copy that is replaced
// gets nothing rather than waiting on. The PNG is held back by the clipboard's test seam until the
// test lets it go, so nothing depends on how fast the machine makes it. The test runs itself
// again as a child on a virtual X server of its own (xvfb-run) and reads the clipboard with
// xclip, as any other X program would; it is skipped where either is missing.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/ClipboardData.h"
#include "platform/qt/QtClipboard.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

constexpr char kChildVariable[] = "TV_SELECTION_WAITS_CHILD";
// Waits on what the program or xclip reports; only a fault runs into these.
constexpr int kReportMs = 60000;

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A 32-bit packed bitmap as a copy of a layer makes it (blue, green, red, straight alpha, bottom
// row first), every alpha from 0 to 255 somewhere, colour under the transparent pixels too.
Bytes Dib(int width, int height) {
  Bytes dib(40 + std::size_t(width) * std::size_t(height) * 4, 0);
  Put32(dib, 0, 40);
  Put32(dib, 4, std::uint32_t(width));
  Put32(dib, 8, std::uint32_t(height));
  dib[12] = 1;
  dib[14] = 32;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = dib.data() + 40 + (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
      p[0] = std::uint8_t(x * 7 + y);
      p[1] = std::uint8_t(y * 5);
      p[2] = std::uint8_t(255 - x);
      p[3] = std::uint8_t(x + y * width);
    }
  return dib;
}

// The first pixel where the PNG file differs from the bitmap, as text; empty when none does.
std::string FirstDifference(const Bytes& dib, const QByteArray& png) {
  const QImage read = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
  const int width = int(dib[4] | dib[5] << 8), height = int(dib[8] | dib[9] << 8);
  if (read.width() != width || read.height() != height)
    return "a picture of " + std::to_string(read.width()) + " x " + std::to_string(read.height()) + " from " +
           std::to_string(png.size()) + " bytes";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = dib.data() + 40 + (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
      const QRgb want = qRgba(p[2], p[1], p[0], p[3]);
      if (read.pixel(x, y) != want) return "at " + std::to_string(x) + "," + std::to_string(y);
    }
  return {};
}

// The clipboard's seams for one test: the PNG of each copy waits until Let() (or until its copy
// is gone), and the UI thread's reports are kept.
class HeldPng {
 public:
  HeldPng() {
    plat::ClipboardTestHooks hooks;
    hooks.holdPng = [this](const std::atomic<bool>& cancel) {
      std::unique_lock<std::mutex> lock(mutex_);
      while (!let_ && !cancel) letGo_.wait_for(lock, std::chrono::milliseconds(10));
    };
    hooks.trace = [this](const std::string& line) { lines_.push_back(line); };
    plat::SetClipboardTestHooks(std::move(hooks));
  }
  ~HeldPng() {
    Let();
    // The copies go, and with them the threads that make their PNG, before the seams do.
    plat::Clipboard().Replace({});
    QTest::qWait(0);
    plat::SetClipboardTestHooks({});
  }
  HeldPng(const HeldPng&) = delete;
  HeldPng& operator=(const HeldPng&) = delete;

  void Let() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      let_ = true;
    }
    letGo_.notify_all();
  }
  int Count(const std::string& line) const { return int(std::count(lines_.begin(), lines_.end(), line)); }

 private:
  std::mutex mutex_;
  std::condition_variable letGo_;
  bool let_ = false;
  std::vector<std::string> lines_;
};

// xclip reading the clipboard's PNG, as another program pastes it.
void StartReading(QProcess& xclip) {
  xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
  ASSERT_TRUE(xclip.waitForStarted(kReportMs));
}

bool Ended(QProcess& xclip) {
  return QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, kReportMs);
}

TEST(SelectionWaits, OnAnXServerAPngAskedForBeforeItIsMadeWaitsAndThenComesWhole) {
  if (qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "the child's own run";
  const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
  if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
  if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip is not installed";

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildVariable, "1");
  env.insert("QT_QPA_PLATFORM", "xcb");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // A group of its own, so that a child that never ends goes with its server and its xclip.
  child.setChildProcessModifier([] { ::setpgid(0, 0); });
  child.start(xvfbRun, {"-a", "-s", "-screen 0 320x240x24", QFileInfo("/proc/self/exe").canonicalFilePath(),
                        "--gtest_filter=SelectionWaitsOnServer.*"});
  ASSERT_TRUE(child.waitForStarted(kReportMs));
  if (!child.waitForFinished(2 * kReportMs)) {
    ::kill(-pid_t(child.processId()), SIGKILL);
    child.waitForFinished(kReportMs);
    FAIL() << "the child never ended (its UI thread waits for the PNG?): "
           << QString::fromUtf8(child.readAll()).toStdString();
  }
  const QString output = QString::fromUtf8(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  for (const char* name : {"HeldUntilMadeTheUiAnsweringMeanwhile", "HeldForAReplacedCopyGetsNothing"}) {
    EXPECT_TRUE(output.contains(QString("[       OK ] SelectionWaitsOnServer.") + name)) << output.toStdString();
  }
}

// The child: the program's Qt services on the X server, a copy whose PNG is held back.
TEST(SelectionWaitsOnServer, HeldUntilMadeTheUiAnsweringMeanwhile) {
  if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "runs in the child of SelectionWaits";
  TestApp();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  HeldPng held;
  const Bytes dib = Dib(61, 37);
  ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Dib, dib}}));

  QProcess xclip;
  StartReading(xclip);
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.Count("clipboard waits image/png") > 0; }, kReportMs))
      << "the request was not held back";
  // The UI thread goes on with its events while the request waits: a timer fires, and xclip has
  // been given nothing yet.
  bool ticked = false;
  QTimer::singleShot(0, [&] { ticked = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }, kReportMs));
  EXPECT_EQ(xclip.state(), QProcess::Running);
  EXPECT_EQ(held.Count("clipboard answers image/png"), 0);

  held.Let();
  ASSERT_TRUE(Ended(xclip)) << "xclip was never answered";
  EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
  EXPECT_EQ(held.Count("clipboard answers image/png"), 1);
  EXPECT_EQ(FirstDifference(dib, xclip.readAllStandardOutput()), "");

  // Made, the PNG is given at once: nothing waits.
  QProcess again;
  StartReading(again);
  ASSERT_TRUE(Ended(again));
  EXPECT_EQ(again.exitCode(), 0);
  EXPECT_EQ(FirstDifference(dib, again.readAllStandardOutput()), "");
  EXPECT_EQ(held.Count("clipboard waits image/png"), 1);
}

// The copy is replaced by text while a request waits for its PNG: the request is answered with
// nothing, not left waiting for a PNG that will never be made.
TEST(SelectionWaitsOnServer, HeldForAReplacedCopyGetsNothing) {
  if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "runs in the child of SelectionWaits";
  TestApp();
  HeldPng held;
  ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Dib, Dib(8, 8)}}));
  QProcess xclip;
  StartReading(xclip);
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.Count("clipboard waits image/png") > 0; }, kReportMs));

  const std::string text = "words";
  ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Text, Bytes(text.begin(), text.end())}}));
  ASSERT_TRUE(Ended(xclip)) << "the request still waits";
  EXPECT_TRUE(xclip.readAllStandardOutput().isEmpty());
  EXPECT_EQ(held.Count("clipboard answers image/png"), 1);
}

}  // namespace
