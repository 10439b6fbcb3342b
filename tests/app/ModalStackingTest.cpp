// The floating tool windows and modal windows: while a dialog or a message box is up, the tool
// windows keep floating in sight over the main window, and the modal window floats above them.

#include <gtest/gtest.h>

#include <vector>

#include "app/ModalStacking.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "tests/app/MainFormFixture.h"
#include "tests/platform/qt/UnexpectedBoxes.h"

#include <QApplication>
#include <QDialog>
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

TEST_F(ModalStackingTest, ToolWindowsStayInSightOverDialogsAndMessageBoxesWhichFloatAboveThem) {
  const std::vector<bool> all(tools_.size(), true);
  ASSERT_EQ(Floating(), all);
  // A dialog of the program's own forms, as File > New or Save As shows it.
  TForm* dialog = NewForm<TForm>(App(), fsNormal, bsDialog);
  std::vector<bool> floating;
  std::vector<bool> shown;
  bool modalFloats = false;
  QWindow* modal = nullptr;
  const auto whileUp = [&](auto show) {
    floating.clear();
    shown.clear();
    modal = nullptr;
    modalFloats = false;
    QTimer::singleShot(20, [&] {
      for (TForm* tool : tools_) shown.push_back(tool->Visible() && tool->Window()->isVisible());
      if (QWindow* m = QGuiApplication::modalWindow()) modalFloats = m->flags().testFlag(Qt::WindowStaysOnTopHint);
    });
    WhileModal(show, floating, modal);
  };
  whileUp([&] { dialog->ShowModal(); });
  EXPECT_EQ(floating, all) << "the tool windows went down under the dialog";
  EXPECT_EQ(shown, all) << "the tool windows vanished under the dialog";
  EXPECT_TRUE(modalFloats) << "the dialog floats with the tool windows, above them";
  QWindow* dialogWindow = dialog->Window()->windowHandle();
  ASSERT_NE(dialogWindow, nullptr);
  EXPECT_EQ(modal, dialogWindow);
  EXPECT_EQ(Floating(), all);
  EXPECT_FALSE(dialogWindow->flags().testFlag(Qt::WindowStaysOnTopHint)) << "the closed dialog floats no more";

  // The program's message box, shown and closed here.
  const plat::MessageBoxImpl recorder = plat::InstallMessageBox(nullptr);
  plat::InstallQtServices();
  {
    tvtest::ShownBoxesAnswered answered;
    whileUp([&] { plat::MessageBox(L"text", L"caption", plat::MsgIcon::Warning, plat::MsgButtons::Ok); });
  }
  plat::InstallMessageBox(recorder);
  EXPECT_NE(modal, nullptr);
  EXPECT_EQ(floating, all);
  EXPECT_EQ(shown, all);
  EXPECT_TRUE(modalFloats) << "the message box floats above the tool windows";
  EXPECT_EQ(Floating(), all);

  // A window that did not float before the dialog does not float after it, nor does the dialog
  // then float: nothing floats that it would have to come above.
  tools_[0]->Window()->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
  tools_[1]->Window()->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
  whileUp([&] { dialog->ShowModal(); });
  EXPECT_FALSE(modalFloats);
  EXPECT_EQ(Floating(), (std::vector<bool>{false, false}));
  TObject::Free(dialog);
}

// The toolkit's dialogs (file, folder, colour, font and print dialogs, message boxes) are made
// for the main window even when a tool window was clicked last, so they are placed over it; while
// one is up it floats above the tool windows and stands on its own before the desktop (a desktop
// raises the window a modal window is transient for in its place, which would leave it under the
// floating tool windows), and a dialog that stays belongs to its parent again once it has gone.
TEST_F(ModalStackingTest, EveryDialogIsMadeForTheMainWindowAndFloatsOnItsOwnAboveTheToolWindows) {
  const plat::MessageBoxImpl recorder = plat::InstallMessageBox(nullptr);
  plat::InstallQtServices();
  // Its message box among the dialogs is shown, and closed here.
  tvtest::ShownBoxesAnswered answered;
  TForm* owner = form_;
  QDialog kept(form_->Window());
  const struct {
    const char* what;
    std::function<void()> show;
  } dialogs[] = {
      {"save dialog", [&] { TSaveDialog(owner).Execute(); }},
      {"open dialog", [&] { TOpenDialog(owner).Execute(); }},
      {"colour dialog", [&] { TColorDialog(owner).Execute(); }},
      {"font dialog", [&] { TFontDialog(owner).Execute(); }},
      {"folder picker",
       [] {
         std::filesystem::path chosen;
         plat::PickFolder({}, chosen);
       }},
      {"message box", [] { plat::MessageBox(L"text", L"caption", plat::MsgIcon::Warning, plat::MsgButtons::Ok); }},
      {"print dialog", [] { plat::ChoosePrinter(); }},
      {"dialog of the main window", [&] { kept.exec(); }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.what);
    // The user clicked a tool window last.
    tools_[0]->Window()->activateWindow();
    Pump();
    ASSERT_EQ(QApplication::activeWindow(), tools_[0]->Window());
    QWidget* parent = nullptr;
    QWindow* transient = form_->Window()->windowHandle();
    bool floats = false;
    QTimer::singleShot(20, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        parent = modal->parentWidget();
        if (QWindow* handle = modal->windowHandle()) {
          transient = handle->transientParent();
          floats = handle->flags().testFlag(Qt::WindowStaysOnTopHint);
        }
      }
    });
    std::vector<bool> floating;
    QWindow* modal = nullptr;
    WhileModal(d.show, floating, modal);
    ASSERT_NE(modal, nullptr) << "no dialog came up";
    EXPECT_EQ(parent, form_->Window());
    EXPECT_EQ(transient, nullptr);
    EXPECT_TRUE(floats);
    EXPECT_EQ(floating, std::vector<bool>(tools_.size(), true));
  }
  ASSERT_NE(kept.windowHandle(), nullptr);
  EXPECT_EQ(kept.windowHandle()->transientParent(), form_->Window()->windowHandle());
  EXPECT_FALSE(kept.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  plat::InstallMessageBox(recorder);
}

}  // namespace
