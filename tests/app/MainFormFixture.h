#pragma once
// The application object of the shell tests and a fixture that makes a main window (with its
// start-up, in the private settings folder of the test process) and records message boxes.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "app/main.h"
#include "platform/MessageBox.h"
#include "platform/Monitors.h"
#include "forms/Application.h"
#include "platform/qt/QtServices.h"
#include "tests/app/AppTestEnvironment.h"
#include "tests/forms/ScaledScreen.h"
#include "tests/platform/qt/UnexpectedBoxes.h"

inline TApplication* App() {
  static TApplication* app = [] {
    TestAppCommandLine& line = ScaledScreenCommandLine();
    auto* a = new TApplication(line.argc, line.argv);
    plat::InstallQtServices();
    // A message box no test answers fails the test instead of waiting for a click.
    tvtest::FailUnexpectedBoxes();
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

// Frees the windows the application was given since `before` was noted, latest first as the program's
// end frees them, all but `keep`. A tool window's window belongs to the main window's, so a main
// window freed first takes their widgets along and leaves forms without them behind; a later
// test in the same process that reaches one (by its global or its name) reaches freed controls.
inline void FreeFormsSince(const std::set<TComponent*>& before, const TComponent* keep = nullptr) {
  for (int i = App()->ComponentCount() - 1; i >= 0; --i) {
    // A form's end may free others with it.
    if (i >= App()->ComponentCount()) continue;
    TComponent* c = App()->Components(i);
    if (c != keep && !before.contains(c) && dynamic_cast<TForm*>(c) != nullptr) TObject::Free(c);
  }
}

inline std::set<TComponent*> AppComponents() {
  std::set<TComponent*> components;
  for (int i = 0; i < App()->ComponentCount(); ++i) components.insert(App()->Components(i));
  return components;
}

// For a test's life, the desk is one screen of the given bounds and work area, as the desktop
// lists them in interface pixels.
class TestDesk {
 public:
  TestDesk(plat::MonitorArea bounds, plat::MonitorArea workArea) {
    // The application first: it installs the toolkit's list.
    App();
    plat::SetMonitorsProvider([=] {
      plat::MonitorInfo m;
      m.bounds = bounds;
      m.workArea = workArea;
      m.primary = true;
      return std::vector<plat::MonitorInfo>{m};
    });
  }
  // The toolkit's list again.
  ~TestDesk() { plat::InstallQtServices(); }
  TestDesk(const TestDesk&) = delete;
  TestDesk& operator=(const TestDesk&) = delete;
};

// The tool windows' first places go by the main window, sized by the platform's small screen; on
// it, a window may be fitted at start and stand elsewhere than its first place. Tests of how the
// first places stand to one another give them a desk around them all, once their main window has
// been sized by the platform's screen.
class DeskAroundFirstPlaces : public TestDesk {
 public:
  DeskAroundFirstPlaces() : TestDesk({-1000, -1000, 2800, 2800}, {-1000, -1000, 2800, 2800}) {}
};

class MainFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ResetShellHooks();
    ReleaseProcessState();
    existing_ = AppComponents();
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return answer_;
    });
    form_ = NewForm<TMainForm>(App());
  }
  void TearDown() override {
    // What start-up or the test made goes before the main window, as at the program's end.
    FreeFormsSince(existing_, form_);
    TObject::Free(form_);
    Pump();
    plat::InstallMessageBox(previous_);
    ResetShellHooks();
    ReleaseProcessState();
  }
  TMainForm* form_ = nullptr;
  std::vector<std::wstring> messages_;
  int answer_ = static_cast<int>(plat::kMsgOk);
  plat::MessageBoxImpl previous_;
  std::set<TComponent*> existing_;
};
