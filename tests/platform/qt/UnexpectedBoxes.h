#pragma once
// In a test process a message box that no test answers fails the running test at once, naming the
// box's title and text, and is closed as a box that could not be shown (the program goes on as
// with no desktop): shown for real, it would wait for a click that never comes, and the test
// with it until CTest's time runs out. Every modal window that test still has up, or brings up
// afterwards, is closed as well (a dialog that refused its OK with that box would stay up as
// long), until the next test begins. The test applications install it (QtTestApp.h,
// FormsTestApp.h, the shell tests' App); a test that shows boxes and answers them itself holds a
// ShownBoxesAnswered for as long.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>

namespace tvtest {

inline int& ShownBoxesAnsweredCount() {
  static int count = 0;
  return count;
}

// While one lives, message boxes are shown as usual: the test answers them.
class ShownBoxesAnswered {
 public:
  ShownBoxesAnswered() { ++ShownBoxesAnsweredCount(); }
  ~ShownBoxesAnswered() { --ShownBoxesAnsweredCount(); }
  ShownBoxesAnswered(const ShownBoxesAnswered&) = delete;
  ShownBoxesAnswered& operator=(const ShownBoxesAnswered&) = delete;
};

class UnexpectedBoxes : public QObject {
 public:
  UnexpectedBoxes() {
    closer_.setInterval(10);
    connect(&closer_, &QTimer::timeout, this, [this] { CloseModalWindows(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || ShownBoxesAnsweredCount() > 0) return false;
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr) return false;
    ADD_FAILURE() << "a message box no test answers came up: \"" << box->windowTitle().toStdString() << "\": "
                  << box->text().toStdString();
    failedTest_ = ::testing::UnitTest::GetInstance()->current_test_info();
    closer_.start();
    return false;
  }

 private:
  // One modal window at a time, the uppermost, once its own event loop runs: each closed window
  // hands back to the code that opened it, which may open the next.
  void CloseModalWindows() {
    if (::testing::UnitTest::GetInstance()->current_test_info() != failedTest_) {
      closer_.stop();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      // No button's answer, as a box that could not be shown.
      box->done(0);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  QTimer closer_;
  const ::testing::TestInfo* failedTest_ = nullptr;
};

// Installs the guard on the application, once.
inline void FailUnexpectedBoxes() {
  static UnexpectedBoxes* guard = [] {
    auto* g = new UnexpectedBoxes;
    QCoreApplication::instance()->installEventFilter(g);
    return g;
  }();
  (void)guard;
}

}  // namespace tvtest
