#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <string>
#include <thread>

#include "platform/MessageBox.h"
#include "tests/platform/qt/QtTestApp.h"
#include "tests/platform/qt/UnexpectedBoxes.h"

namespace {

struct BoxCase {
  plat::MsgButtons buttons;
  QMessageBox::StandardButton press;
  int answer;
};

// Presses a button of the box that the service shows, once it is up, and notes its flags.
int AnswerWith(const BoxCase& c, bool* stayOnTop, int* buttonCount) {
  TestApp();
  tvtest::ShownBoxesAnswered answered;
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

// What a box showed: its frame on the screen, the screen's work area, its OK button, and its text
// with the part of it that can be seen (scrolled through, or the text's own height).
struct FitSeen {
  QRect frame;
  QRect area;
  QRect ok;
  QString text;
  int textHeight = 0;
  int shownHeight = 0;
  int scrollRange = 0;
};

FitSeen ShowAndLook(const std::wstring& text) {
  TestApp();
  tvtest::ShownBoxesAnswered answered;
  FitSeen seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.frame = box->frameGeometry();
    seen.area = box->screen()->availableGeometry();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      seen.ok = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.text = label->text();
      seen.textHeight = label->height();
      seen.shownHeight = label->height();
      for (QWidget* up = label->parentWidget(); up != nullptr && up != box; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
          seen.shownHeight = scroll->viewport()->height();
          seen.scrollRange = scroll->verticalScrollBar()->maximum();
        }
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
  });
  EXPECT_EQ(plat::MessageBox(text, L"tovrin+", plat::MsgIcon::Warning, plat::MsgButtons::Ok), plat::kMsgOk);
  return seen;
}

// A box whose text is taller than the screen's work area still fits on it, its OK button on the
// screen, and the whole text can be scrolled through in it; a short text shows as it is. (A
// failed export that named its 200 files once made a box 4,700 pixels high, its OK button off the
// screen.)
TEST(QtMessageBox, ABoxTallerThanTheScreenFitsAndItsTextScrolls) {
  struct TextCase {
    const char* what;
    std::wstring text;
    bool scrolls;
  };
  auto lines = [](int count, const std::wstring& line) {
    std::wstring text = L"Failed to save the file\n\n/home/user/out\nThere is not enough free space on the disk\n";
    for (int i = 1; i <= count; ++i) text += L"\n" + std::to_wstring(i) + line;
    return text;
  };
  std::wstring paragraph;
  for (int i = 0; i < 3000; ++i) paragraph += L"word" + std::to_wstring(i) + L" ";
  const TextCase cases[] = {
      {"three lines", L"Failed to save the file\n\n001.png", false},
      {"200 names", lines(200, L".png"), true},
      {"1000 long lines", lines(1000, L" a line longer than most of the lines a message box shows"), true},
      {"one long paragraph", paragraph, true},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    const FitSeen seen = ShowAndLook(c.text);
    ASSERT_FALSE(seen.area.isEmpty());
    EXPECT_LE(seen.frame.height(), seen.area.height());
    EXPECT_TRUE(seen.area.contains(seen.frame)) << seen.frame.y() << " " << seen.frame.height();
    EXPECT_TRUE(seen.area.contains(seen.ok));
    EXPECT_EQ(seen.text, QString::fromStdWString(c.text));
    if (c.scrolls) {
      // The part not shown is there to scroll to.
      EXPECT_LT(seen.shownHeight, seen.textHeight);
      EXPECT_GE(seen.scrollRange, seen.textHeight - seen.shownHeight);
    } else {
      EXPECT_EQ(seen.shownHeight, seen.textHeight);
      EXPECT_EQ(seen.scrollRange, 0);
    }
  }
}

TEST(QtMessageBox, ClosingAYesNoBoxAnswersNo) {
  TestApp();
  tvtest::ShownBoxesAnswered answered;
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  EXPECT_EQ(plat::MessageBox(L"Save?", L"tovrin+", plat::MsgIcon::Question, plat::MsgButtons::YesNo),
            plat::kMsgNo);
}

// A box no test answers fails the test that brought it up at once, naming what it says, and the
// program goes on as without a desktop (a box left up would hold the test until CTest's time
// runs out).
TEST(QtMessageBox, ABoxNoTestAnswersFailsTheTestAtOnceWithItsText) {
  TestApp();
  static int answer = -1;
  EXPECT_NONFATAL_FAILURE(answer = plat::MessageBox(L"The file could not be read", L"tovrin+",
                                                    plat::MsgIcon::Warning, plat::MsgButtons::YesNo),
                          "a message box no test answers came up: \"tovrin+\": The file could not be read");
  EXPECT_EQ(answer, plat::kMsgFailed);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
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
