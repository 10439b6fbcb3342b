// Engine headers before any of Qt's (this file's own header too): Qt's keyword macros would rename
// their members.
#include "app/ShellHooks.h"
#include "imaging/MangaSystem.h"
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
  // The shared controller's settings that tests change, back at the values a new process has:
  // a pen left near would make the next test's mouse strokes its echo, the transparent chip
  // would make them erase.
  static const reru::CMangaControl defaults;
  reru::CMangaControl& control = *ShellHooks().control;
  control.SetForeColor(defaults.GetForeColor());
  control.SetBackColor(defaults.GetBackColor());
  control.transparentColor = defaults.transparentColor;
  control.pointerPen = defaults.pointerPen;
  control.pointerPenOver = defaults.pointerPenOver;
  control.pointerPressure = defaults.pointerPressure;
  control.useMouseCoordinates = defaults.useMouseCoordinates;
  control.dotSize = defaults.dotSize;
  // The view switches the View and Help menus set: a scroll cache left on would show the next
  // test's document changes made past the commands as the blocks it cached before them.
  static const reru::CMangaSystem views;
  reru::CMangaSystem& system = *ShellHooks().system;
  system.SetScrollCache(views.ScrollCache());
  system.SetLargeRenderBuffer(views.LargeRenderBuffer());
  system.SetTileCache(views.TileCache());
  system.SetFitZoom(views.FitZoom());
  system.SetRulerShow(views.RulerShow());
  system.SetGuideShow(views.GuideShow());
  system.SetBrushsizeShow(views.BrushsizeShow());
  system.SetUseInputThread(views.UseInputThread());
}
