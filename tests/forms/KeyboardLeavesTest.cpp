// Where the keyboard goes: a box hears when it leaves (to another box, or with its window to
// another window, not for a menu over it), and a form gives it back to the box it was told to at
// its next activation, after its own OnActivate.

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/StdCtrls.h"
#include "tests/forms/DesktopMessages.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/TypedKeys.h"

namespace {

struct Boxes {
  TForm form{nullptr, fsNormal, bsDialog};
  TEdit* first = new TEdit(&form);
  TEdit* second = new TEdit(&form);
  Boxes() {
    form.SetBounds(0, 0, 200, 100);
    first->SetParent(&form);
    second->SetParent(&form);
    second->SetTop(40);
    first->SetText(L"one");
    second->SetText(L"two");
  }
};

// Another window of the desktop takes the keyboard for a while.
void ActivateAnotherWindow() {
  QWidget other;
  other.show();
  other.activateWindow();
  forms_test::HandleEventsUntil([&other] { return other.isActiveWindow(); });
}

TEST(KeyboardLeaves, ABoxHearsWhenTheKeyboardLeavesItButNotForAMenuOverIt) {
  FormsApp();
  Boxes b;
  std::vector<std::wstring> exits;
  b.first->OnExit = [&](TObject*) { exits.push_back(L"first " + b.first->Text()); };
  b.second->OnExit = [&](TObject*) { exits.push_back(L"second"); };
  b.form.Show();
  ASSERT_TRUE(forms_test::ActivateWindow(b.form.Window()));
  b.first->SetFocus();
  exits.clear();
  // Another box takes the keyboard: the box it left hears it first, while it still holds its text.
  b.second->SetFocus();
  EXPECT_EQ(exits, std::vector<std::wstring>{L"first one"});
  // The window loses the keyboard to another one.
  ActivateAnotherWindow();
  EXPECT_EQ(exits, (std::vector<std::wstring>{L"first one", L"second"}));
  // A menu that opens over the box takes the keyboard for a moment and gives it back.
  ASSERT_TRUE(forms_test::ActivateWindow(b.form.Window()));
  b.first->SetFocus();
  exits.clear();
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(b.first->Widget(), &popup);
  EXPECT_TRUE(exits.empty());
}

TEST(KeyboardLeaves, TheFormGivesTheKeyboardBackAtItsNextActivationOnce) {
  FormsApp();
  Boxes b;
  int activations = 0;
  // As the dialogs do: the first box has the keyboard whenever the form is activated.
  b.form.OnActivate = [&](TObject*) {
    ++activations;
    b.first->SetFocus();
    b.first->SelectAll();
  };
  b.form.Show();
  QWidget* window = b.form.Window();
  ASSERT_TRUE(forms_test::ActivateWindow(window));
  b.second->SetFocus();
  b.form.KeepFocusAtNextActivation(b.second);
  ActivateAnotherWindow();
  const int before = activations;
  ASSERT_TRUE(forms_test::ActivateWindow(window));
  EXPECT_EQ(activations, before + 1);
  EXPECT_EQ(forms_test::KeyTarget(window), b.second->Widget());
  EXPECT_EQ(static_cast<QLineEdit*>(b.second->Widget())->selectedText(), QStringLiteral("two"));
  // Given back once: the next activation is the form's own.
  ActivateAnotherWindow();
  ASSERT_TRUE(forms_test::ActivateWindow(window));
  EXPECT_EQ(forms_test::KeyTarget(window), b.first->Widget());
  // A form hidden meanwhile forgets the box, although the box had the keyboard as it went.
  b.second->SetFocus();
  b.form.KeepFocusAtNextActivation(b.second);
  b.form.Hide();
  b.form.Show();
  ActivateAnotherWindow();
  ASSERT_TRUE(forms_test::ActivateWindow(window));
  EXPECT_EQ(forms_test::KeyTarget(window), b.first->Widget());
  // So does a form left while another control has the keyboard: the user has gone on.
  b.second->SetFocus();
  b.form.KeepFocusAtNextActivation(b.second);
  b.first->SetFocus();
  ActivateAnotherWindow();
  b.form.OnActivate = [](TObject*) {};
  ASSERT_TRUE(forms_test::ActivateWindow(window));
  EXPECT_EQ(forms_test::KeyTarget(window), b.first->Widget());
}

}  // namespace
