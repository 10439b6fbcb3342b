#pragma once
// The application object of the shell tests and a fixture that makes a main window (with its
// start-up, in the private settings folder of the test process) and records message boxes.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "app/main.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"
#include "platform/qt/QtServices.h"

inline TApplication* App() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  static TApplication* app = [] {
    auto* a = new TApplication(argc, argv);
    plat::InstallQtServices();
    a->SetTitle(L"tovrin+");
    return a;
  }();
  return app;
}

inline void Pump(int ms = 20) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class MainFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ResetShellHooks();
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return answer_;
    });
    form_ = NewForm<TMainForm>(App());
  }
  void TearDown() override {
    TObject::Free(form_);
    Pump();
    plat::InstallMessageBox(previous_);
    ResetShellHooks();
  }
  TMainForm* form_ = nullptr;
  std::vector<std::wstring> messages_;
  int answer_ = static_cast<int>(plat::kMsgOk);
  plat::MessageBoxImpl previous_;
};
