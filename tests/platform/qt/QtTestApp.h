#pragma once
// One widget application per test process, made on first use with the Qt services installed and
// a message box no test answers failing the test (UnexpectedBoxes.h).

#include <QApplication>

#include "platform/qt/QtServices.h"
#include "tests/platform/qt/UnexpectedBoxes.h"

inline QApplication* TestApp() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    plat::InstallQtServices();
    tvtest::FailUnexpectedBoxes();
    return a;
  }();
  return app;
}
