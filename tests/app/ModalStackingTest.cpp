// The floating tool windows and modal windows: while a dialog or a message box is up, the tool
// windows float no more, so the modal window comes above them; afterwards they float again.

#include <gtest/gtest.h>

#include <vector>

#include "app/ModalStacking.h"
#include "platform/MessageBox.h"
#include "platform/forms/Form.h"
#include "tests/app/MainFormFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class ModalStackingTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    InstallModalStacking();
    InstallModalStacking();  // a second call adds no second watcher
    form_->Show();
    for (TFormBorderStyle border : {bsToolWindow, bsSizeToolWin}) {
      TForm* tool = NewForm<TForm>(App(), fsStayOnTop, border);
      tool->Show();
      tools_.push_back(tool);
    }
    Pump();
  }
  void TearDown() override {
    for (TForm* tool : tools_) TObject::Free(tool);
    MainFormFixture::TearDown();
  }
  // Which of the tool windows float above other windows now.
  std::vector<bool> Floating() const {
    std::vector<bool> out;
    for (TForm* tool : tools_) out.push_back(tool->Window()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    return out;
  }
  // Runs `modal` and, while its window is up, notes what floats and which window is modal.
  template <class Show>
  void WhileModal(Show modal, std::vector<bool>& floating, QWindow*& modalWindow) {
    QTimer::singleShot(50, [&] {
      floating = Floating();
      modalWindow = QGuiApplication::modalWindow();
      if (QWidget* w = QApplication::activeModalWidget()) {
        w->close();
      } else if (modalWindow != nullptr) {
        modalWindow->close();
      }
    });
    modal();
    Pump();
  }
  std::vector<TForm*> tools_;
};

TEST_F(ModalStackingTest, FloatingToolWindowsGiveWayToDialogsAndMessageBoxesAndFloatAgainAfterThem) {
  const std::vector<bool> all(tools_.size(), true);
  const std::vector<bool> none(tools_.size(), false);
  ASSERT_EQ(Floating(), all);
  // A dialog of the program's own forms, as File > New shows it.
  TForm* dialog = NewForm<TForm>(App(), fsNormal, bsDialog);
  std::vector<bool> floating;
  QWindow* modal = nullptr;
  WhileModal([&] { dialog->ShowModal(); }, floating, modal);
  EXPECT_EQ(floating, none) << "the tool windows cover the dialog";
  EXPECT_EQ(modal, dialog->Window()->windowHandle());
  EXPECT_EQ(Floating(), all) << "the tool windows stay down after the dialog";

  // The program's message box.
  const plat::MessageBoxImpl recorder = plat::InstallMessageBox(nullptr);
  plat::InstallQtServices();
  floating.clear();
  modal = nullptr;
  WhileModal([&] { plat::MessageBox(L"text", L"caption", plat::MsgIcon::Warning, plat::MsgButtons::Ok); }, floating,
             modal);
  plat::InstallMessageBox(recorder);
  EXPECT_NE(modal, nullptr);
  EXPECT_EQ(floating, none) << "the tool windows cover the message box";
  EXPECT_EQ(Floating(), all);

  // A window that did not float before the dialog does not float after it.
  tools_[0]->Window()->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
  WhileModal([&] { dialog->ShowModal(); }, floating, modal);
  EXPECT_EQ(Floating(), (std::vector<bool>{false, true}));
  TObject::Free(dialog);
}

}  // namespace
