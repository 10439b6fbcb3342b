#pragma once
// Message boxes over a dialog as a desktop shows them: the box takes the keyboard from the dialog
// while it is up, and once it has been answered (OK) and gone, the desktop activates the dialog
// again, which runs the dialog's OnActivate. A dialog that refuses a box and says why must still
// have that box for the correction then. With them, a text typed into a dialog's box and Enter,
// and what the dialog shows once the refusal has been answered.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "platform/MessageBox.h"
#include "tests/forms/TypedKeys.h"

namespace forms_test {

// Handles events, a few milliseconds at a time, until the condition holds (the desktop's
// activations come as events); false when it still does not after 30 s, far longer than a loaded
// machine takes to activate a window.
inline bool HandleEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(30000);
  while (!done() && !deadline.hasExpired()) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

// The desktop activates a window it shows. The offscreen one activates a dialog shown again only
// from another window: its own window system still counts the dialog as the active one.
inline bool ActivateWindow(QWidget* window) {
  if (window->isActiveWindow()) return true;
  {
    QWidget other;
    other.show();
    other.activateWindow();
    HandleEventsUntil([&other] { return other.isActiveWindow(); });
  }
  window->activateWindow();
  return HandleEventsUntil([window] { return window->isActiveWindow(); });
}

class DesktopMessages {
 public:
  explicit DesktopMessages(TForm& dialog) : dialog_(&dialog) {
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      texts.push_back(r.text);
      box_ = std::make_unique<QWidget>();
      box_->setWindowModality(Qt::ApplicationModal);
      box_->show();
      box_->activateWindow();
      HandleEventsUntil([this] { return box_->isActiveWindow(); });
      // Gone once the program has gone on from the answer.
      QTimer::singleShot(0, dialog_->Window(), [this] {
        box_.reset();
        dialog_->Window()->activateWindow();
      });
      return int(plat::kMsgOk);
    });
  }
  ~DesktopMessages() { plat::InstallMessageBox(previous_); }
  DesktopMessages(const DesktopMessages&) = delete;
  DesktopMessages& operator=(const DesktopMessages&) = delete;

  // Handles events until the last message has gone and the dialog is active again; false when it
  // is not (a dialog that has closed, or is closing, is not waited for).
  bool DialogBack() {
    QWidget* window = dialog_->Window();
    const auto closing = [this, window] { return !window->isVisible() || dialog_->ModalResult() != mrNone; };
    return HandleEventsUntil([&] { return closing() || (box_ == nullptr && window->isActiveWindow()); }) && !closing();
  }

  std::vector<std::wstring> texts;

 private:
  TForm* dialog_;
  std::unique_ptr<QWidget> box_;
  plat::MessageBoxImpl previous_;
};

// What a dialog showed once a text typed into a box and Enter had been answered.
struct TypedAtOk {
  std::vector<std::wstring> messages;
  // The dialog's result once the messages had gone; mrNone while it stays.
  TModalResult result = mrNone;
  bool active = false;
  bool boxHasKeyboard = false;
  QString text;
  QString selected;
};

// The line edit of an edit or an editable combo box.
inline QLineEdit* LineEditOf(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line;
  auto* combo = qobject_cast<QComboBox*>(box);
  return combo != nullptr ? combo->lineEdit() : nullptr;
}

// Once the dialog is shown modally (by the caller, or by a command it runs), types the text over
// the box's selected text and presses Enter, as a user does; the messages are answered as on a
// desktop. Reads the dialog into `seen` once it is active again, and cancels it if it stayed.
inline void TypeAndPressEnterOnceShown(TForm& dialog, TControl& box, const QString& typed, DesktopMessages& desktop,
                                       TypedAtOk& seen) {
  QTimer::singleShot(0, [&dialog, &box, typed, &desktop, &seen] {
    QWidget* window = dialog.Window();
    ActivateWindow(window);
    box.SetFocus();
    if (QLineEdit* line = LineEditOf(box.Widget())) line->selectAll();
    TypeKeys(window, typed);
    PressKey(window, Qt::Key_Return);
    desktop.DialogBack();
    seen.messages = desktop.texts;
    seen.result = dialog.ModalResult();
    seen.active = window->isActiveWindow();
    QWidget* focus = KeyTarget(window);
    seen.boxHasKeyboard = focus == box.Widget() || box.Widget()->isAncestorOf(focus);
    if (QLineEdit* line = LineEditOf(box.Widget())) {
      seen.text = line->text();
      seen.selected = line->selectedText();
    }
    if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrCancel);
  });
}

// The dialog stayed after saying the one message, active again with the box that was typed into
// keeping the keyboard and what was typed selected, for the correction.
inline void ExpectRefusedKeepingTheBox(const TypedAtOk& seen, const std::wstring& message, const QString& typed) {
  EXPECT_EQ(seen.messages, std::vector<std::wstring>{message});
  EXPECT_EQ(seen.result, mrNone);
  EXPECT_TRUE(seen.active);
  EXPECT_TRUE(seen.boxHasKeyboard);
  EXPECT_EQ(seen.text, typed);
  EXPECT_EQ(seen.selected, typed);
}

// The range message File > New gives for a size ("-5 * 300") no image can have.
inline std::wstring ImageSizeRefusal(const std::wstring& size) {
  return L"Width and height of the new image must be between 1 and 32760 pixels\n\n" + size + L" pixel";
}

// The same for a dialog the caller has prepared, shown modally here.
inline TypedAtOk TypeAndPressEnter(TForm& dialog, TControl& box, const QString& typed) {
  TypedAtOk seen;
  DesktopMessages desktop(dialog);
  TypeAndPressEnterOnceShown(dialog, box, typed, desktop, seen);
  dialog.ShowModal();
  return seen;
}

}  // namespace forms_test
