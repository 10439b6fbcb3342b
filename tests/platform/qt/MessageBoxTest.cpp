#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <thread>

#include "platform/MessageBox.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

struct BoxCase {
  plat::MsgButtons buttons;
  QMessageBox::StandardButton press;
  int answer;
};

// Presses a button of the box that the service shows, once it is up, and notes its flags.
int AnswerWith(const BoxCase& c, bool* stayOnTop, int* buttonCount) {
  TestApp();
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    *stayOnTop = (box->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
    *buttonCount = static_cast<int>(box->buttons().size());
    if (QAbstractButton* b = box->button(c.press)) b->click();
  });
  return plat::MessageBox(L"Proceed?", L"tovrin+", plat::MsgIcon::Question, c.buttons);
}

TEST(QtMessageBox, EachButtonSetGivesItsAnswerAndStaysOnTop) {
  const BoxCase cases[] = {
      {plat::MsgButtons::Ok, QMessageBox::Ok, plat::kMsgOk, },
      {plat::MsgButtons::OkCancel, QMessageBox::Ok, plat::kMsgOk},
      {plat::MsgButtons::OkCancel, QMessageBox::Cancel, plat::kMsgCancel},
      {plat::MsgButtons::YesNo, QMessageBox::Yes, plat::kMsgYes},
      {plat::MsgButtons::YesNo, QMessageBox::No, plat::kMsgNo},
      {plat::MsgButtons::YesNoCancel, QMessageBox::Cancel, plat::kMsgCancel},
      {plat::MsgButtons::YesNoCancel, QMessageBox::No, plat::kMsgNo},
      {plat::MsgButtons::RetryCancel, QMessageBox::Retry, plat::kMsgRetry},
      {plat::MsgButtons::RetryCancel, QMessageBox::Cancel, plat::kMsgCancel},
  };
  const int expectedButtons[] = {1, 2, 2, 2, 2, 3, 3, 2, 2};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    bool onTop = false;
    int count = 0;
    EXPECT_EQ(AnswerWith(cases[i], &onTop, &count), cases[i].answer) << "case " << i;
    EXPECT_TRUE(onTop) << "case " << i;
    EXPECT_EQ(count, expectedButtons[i]) << "case " << i;
  }
}

TEST(QtMessageBox, ClosingAYesNoBoxAnswersNo) {
  TestApp();
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  EXPECT_EQ(plat::MessageBox(L"Save?", L"tovrin+", plat::MsgIcon::Question, plat::MsgButtons::YesNo),
            plat::kMsgNo);
}

TEST(QtMessageBox, NoBoxOffTheUiThreadAnswersZero) {
  TestApp();
  int answer = -1;
  std::thread worker([&] {
    answer = plat::MessageBox(L"x", L"y", plat::MsgIcon::Warning, plat::MsgButtons::Ok);
  });
  worker.join();
  EXPECT_EQ(answer, plat::kMsgFailed);
}

TEST(QtMessageBox, ScriptedAnswerReplacesTheWindow) {
  TestApp();
  std::vector<plat::MessageBoxRequest> seen;
  int next = plat::kMsgRetry;
  auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    seen.push_back(r);
    return next;
  });
  EXPECT_EQ(plat::MessageBox(L"Disk full", L"tovrin+", plat::MsgIcon::Warning,
                             plat::MsgButtons::RetryCancel),
            plat::kMsgRetry);
  next = 9;  // not an answer a box can give
  EXPECT_EQ(plat::MessageBox(L"again", L"", plat::MsgIcon::None, plat::MsgButtons::Ok),
            plat::kMsgFailed);
  plat::InstallMessageBox(previous);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, L"Disk full");
  EXPECT_EQ(seen[0].buttons, plat::MsgButtons::RetryCancel);
}

}  // namespace
