// The end of the program by a termination signal (SIGTERM, SIGINT, SIGHUP): a logout, a shut-down
// or a kill from a terminal has nobody to answer a question, so the work of changed documents
// goes to their auto-save copies, the crash recovery's own path, and the program closes as at
// File > Quit without asking.

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <string>

#include "app/TestLog.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"

namespace {

// How often the close is tried again while a question or dialog is still on its way out.
constexpr int kCloseAttempts = 50;

// Cancels every open dialog and question; true when none is left.
bool CancelModalWindows() {
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    if (QApplication::activeModalWidget() == modal) break;
  }
  return QApplication::activeModalWidget() == nullptr && QGuiApplication::modalWindow() == nullptr;
}

void CloseWhenFree(int attempt) {
  if (MainForm == nullptr) return;
  // The cancelled dialogs' own loops have to return first: the close runs on the main loop, never
  // under a question whose asker is still waiting on the stack.
  const bool free = CancelModalWindows() && QThread::currentThread()->loopLevel() <= 1;
  if (!free) {
    if (attempt < kCloseAttempts) {
      QTimer::singleShot(20, [attempt] { CloseWhenFree(attempt + 1); });
    } else if (Application != nullptr) {
      // A loop that does not end by itself: every loop ends, the copies are already written.
      Application->Terminate();
    }
    return;
  }
  MainForm->Close();
  // A window that could not close (an operation still running on it) does not keep a signalled
  // program alive.
  if (MainForm != nullptr && MainForm->Visible() && Application != nullptr) Application->Terminate();
}

}  // namespace

void TMainForm::EndBySignal(int) {
  if (FEndingBySignal) {
    // A second signal: end at once.
    if (Application != nullptr) Application->Terminate();
    return;
  }
  FEndingBySignal = true;
  for (int i = 0; i < MDIChildCount(); ++i) {
    auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
    if (child == nullptr || !child->HasUnsavedWork()) continue;
    if (WriteRecoveryCopy(child)) {
      child->KeepRecoveryCopy();
    } else {
      // Nobody is there to answer a window: the terminal or the session's log hears it, in the
      // interface's language.
      const reru::CMangaEngine* engine = child->Document();
      const std::wstring name = engine != nullptr && !engine->GetName().empty()
                                    ? engine->GetName()
                                    : StartMessageText(kStartMsgADocument);
      reru::SetMessageArg(0, name);
      std::wstring text = StartMessageText(kStartMsgNotKept);
      reru::ReplaceMessageArgs(text);
      std::fprintf(stderr, "tovrin+: %s\n", reru::WideToUtf8(text).c_str());
    }
  }
  QTimer::singleShot(0, [] { CloseWhenFree(0); });
}
