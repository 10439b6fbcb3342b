// Engine headers before any of Qt's (this file's own header too): Qt's keyword macros would rename
// their members.
#include "app/ShellHooks.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "tests/app/AppTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>

namespace {

class PrivateFolders : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("config");
    QDir(dir_.path()).mkpath("run");
    QFile::setPermissions(dir_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_.path() + "/run").toLocal8Bit().constData(), 1);
  }
  QTemporaryDir dir_;
};

// Registered before main runs; gtest owns it.
PrivateFolders* const kFolders =
    static_cast<PrivateFolders*>(::testing::AddGlobalTestEnvironment(new PrivateFolders));

// Each test starts with an empty settings folder, as it does in a process of its own: a main
// window saves its settings when it closes (the interface language, auto-save, recent files), and
// the next test's main window would start from them.
class FreshSettings : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    const QString config = kFolders->dir_.path() + "/config";
    QDir(config).removeRecursively();
    QDir().mkpath(config);
  }
};

// Registered before main runs; gtest owns it.
const bool kFreshSettings = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
  return true;
}();

}  // namespace

QString TestConfigHome() { return QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME")); }

std::wstring TestSettingsFolder() { return (TestConfigHome() + "/tovrin++/").toStdWString(); }

void ReleaseProcessState() {
  // The toolkit takes the modifiers it reports as held (which the key state asks too) from the
  // last key press sent to a widget, so a test's Ctrl+S leaves Ctrl held for the next test: a
  // press of no key without modifiers puts them back.
  if (QApplication::instance() != nullptr) {
    QWidget nobody;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&nobody, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&nobody, &release);
  }
  plat::ReleaseAllKeys();
  ShellHooks().control->SetForeColor(0xFF000000u);
  ShellHooks().control->SetBackColor(0xFFFFFFFFu);
}
