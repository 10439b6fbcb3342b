#pragma once
// One widget application per test process, made on first use with the Qt services installed.

#include <QApplication>

#include "platform/qt/QtServices.h"

inline QApplication* TestApp() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    plat::InstallQtServices();
    return a;
  }();
  return app;
}
