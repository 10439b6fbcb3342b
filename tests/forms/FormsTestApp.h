#pragma once
// The application object of a forms test: one per process, made on first use, a message box no
// test answers failing the test (tests/platform/qt/UnexpectedBoxes.h).

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "forms/Application.h"
#include "platform/qt/QtServices.h"
#include "tests/forms/ScaledScreen.h"
#include "tests/platform/qt/UnexpectedBoxes.h"

inline TApplication* FormsApp() {
  static TApplication* app = [] {
    TestAppCommandLine& line = ScaledScreenCommandLine();
    auto* a = new TApplication(line.argc, line.argv);
    plat::InstallQtServices();
    tvtest::FailUnexpectedBoxes();
    return a;
  }();
  return app;
}

// Lets queued work (deferred frees, repaints) run.
inline void Pump(int ms = 20) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}
