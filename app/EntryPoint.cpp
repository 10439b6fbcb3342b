#include "app/EntryPoint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIcon.h"
#include "app/DialogPlaces.h"
#include "app/DisplayProfileFinder.h"
#include "app/DocumentFactories.h"
#include "app/FormRegistry.h"
#include "app/Mainmenutranslate.h"
#include "app/ModalStacking.h"
#include "app/ObjectPanelHooks.h"
#include "app/ParameterDialogs.h"
#include "app/ProjectDialogs.h"
#include "app/ShellHooks.h"
#include "app/TestClock.h"
#include "app/TestLog.h"
#include "app/TestScript.h"
#include "app/ToolWindowHooks.h"
#include "app/ToolWindowPlaces.h"
#include "app/main.h"
#include "document/LumbraManager.h"
#include "fileformats/objects/ObjectFileHooks.h"
#include "filters/TextureFillWorkers.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/TerminationSignals.h"

namespace {

// The guard of the running instance, for the fatal-error path that never returns.
plat::SingleInstance* g_guard = nullptr;
// Messages Qt gives while it opens the display; shown only if the display opened after all.
std::vector<std::pair<QtMsgType, QString>>* g_heldMessages = nullptr;

// A text of the start-up table in the interface language. "%0" stands for `detail`, put in as the
// bytes it came as: a file name given on the command line need not be valid UTF-8.
std::string StartText(int row, const std::string& detail = {}) {
  std::string text = reru::WideToUtf8(StartMessageText(row));
  if (const std::size_t at = text.find("%0"); at != std::string::npos) text.replace(at, 2, detail);
  return text;
}

void Say(const std::string& text) { std::fprintf(stderr, "tovrin+: %s\n", text.c_str()); }

void SayNoDisplay(const std::string& reason) { Say(StartText(kStartMsgNoWindow, reason)); }

// Qt ends the process when it cannot reach the display. Before it does, give the guard up and
// say why in one line instead of Qt's screenful.
void StartUpMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    const char* display = std::getenv("DISPLAY");
    SayNoDisplay(StartText(kStartMsgDisplayUnreachable, display != nullptr ? display : ""));
    if (g_guard != nullptr) g_guard->Release();
    std::_Exit(1);
  }
  if (g_heldMessages != nullptr) g_heldMessages->emplace_back(type, text);
}

}  // namespace

std::vector<std::uint8_t> EncodeHandOverPath(const std::string& argument) {
  std::vector<std::uint8_t> body;
  if (argument.empty()) return body;
  const QString path = QFileInfo(QFile::decodeName(QByteArray::fromStdString(argument)))
                           .absoluteFilePath();
  body.reserve(static_cast<std::size_t>(path.size()) * 2);
  for (const QChar c : path) {
    body.push_back(static_cast<std::uint8_t>(c.unicode() & 0xFF));
    body.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
  }
  return body;
}

std::string MissingDisplayReason() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string name = platform != nullptr ? platform : "";
  // A platform that needs no display server (offscreen, vnc …) is the caller's choice.
  if (!name.empty() && name.rfind("xcb", 0) != 0 && name.rfind("wayland", 0) != 0) return "";
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 != nullptr && x11[0] != '\0';
  const bool hasWayland = wayland != nullptr && wayland[0] != '\0';
  if (hasX11 || hasWayland) return "";
  return StartText(kStartMsgNoDisplay);
}

void StartProgramWindows() {
  // The document side makes views, input handlers and the tool state through these; the
  // settings every window reads are the document manager's.
  InstallDocumentFactories();
  // The document files read and write the objects of vector layers and the layers' materials.
  reru::InstallObjectFileHooks();
  // "Fill (Texture)" lays its patterns on through the filters' texture application.
  reru::InstallFilterTextureWorkers();
  ShellHooks().system = reru::LumbraManager::GetInstance()->GetSystem();
  InstallToolWindowHooks();
  InstallObjectPanelHooks();
  InstallParameterDialogs();
  InstallProjectDialogs();
  InstallDialogPlaces();
  // The main menu, the dialogs and the tool windows take the interface language's captions.
  InstallCaptionTranslation();
  // The floating tool windows give way to dialogs and message boxes.
  InstallModalStacking();

  Application->Initialize();
  Application->SetTitle(L"tovrin+");
  // The main window first; its creation reads the settings. Then every other window in its
  // fixed order, the last of which finishes start-up.
  Application->CreateForm(MainForm);
  ArrangeToolWindowsOnceFramed(MainForm->FConfig.ConfigFile);
  InstallFormCreators();
  CreateRegisteredForms(*Application);
}

int TovrinMain(int argc, char** argv) {
  // Whatever this start says before the main window reads its settings (that it is a second
  // start that was turned away, that there is no display) it says in the window's language.
  reru::SetLanguage(TMainForm::StoredLanguage());
  plat::SingleInstance guard("tvr_app");
  if (!guard.Claim()) {
    // A second start: no window of its own, only the hand-over, which needs no display.
    QCoreApplication core(argc, argv);
    const std::string argument = argc > 1 ? argv[1] : "";
    switch (guard.Send(kHandOverTag, EncodeHandOverPath(argument))) {
      case plat::SingleInstance::SendResult::Accepted:
        return 0;
      case plat::SingleInstance::SendResult::Refused:
        Say(argument.empty() ? StartText(kStartMsgRefusedRequest) : StartText(kStartMsgRefusedFile, argument));
        return 1;
      case plat::SingleInstance::SendResult::NoInstance:
        Say(StartText(kStartMsgNoInstance));
        return 1;
    }
    return 1;
  }

  if (const std::string reason = MissingDisplayReason(); !reason.empty()) {
    SayNoDisplay(reason);
    return 1;
  }
  g_guard = &guard;
  std::vector<std::pair<QtMsgType, QString>> held;
  g_heldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(StartUpMessages);
  TApplication application(argc, argv);
  qInstallMessageHandler(previous);
  g_heldMessages = nullptr;
  for (const auto& [type, text] : held) qt_message_output(type, QMessageLogContext(), text);

  // Numbers in files and settings are read and written in the "C" locale, whatever the user's.
  std::setlocale(LC_NUMERIC, "C");
  plat::InstallQtServices();
  InstallDisplayProfileFinder();
  InstallApplicationIcon();
  InstallTestLogHooks();
  StartTestPacing();
  StartProgramWindows();
  LogProgressWindowReports();
  // Hand-overs arrive once the main window exists; before that a second start finds nobody.
  guard.Listen([](std::uint32_t tag, const std::vector<std::uint8_t>& body) {
    return MainForm != nullptr && MainForm->HandOver(tag, body);
  });
  // A signal closes the main window as File > Quit does, without questions: changed documents
  // go to their auto-save copies for the next start. A second one ends the loop at once.
  plat::InstallTerminationHandler([](int signal) {
    TestLog("signal " + std::to_string(signal));
    static int received = 0;
    if (++received == 1 && MainForm != nullptr && Application->MainForm() == MainForm) {
      MainForm->EndBySignal(signal);
      return;
    }
    Application->Terminate();
  });
  TestLog(std::string("numeric ") + std::setlocale(LC_NUMERIC, nullptr));
  TestLog("ready");
  StartTestScript();
  Application->Run();
  plat::RemoveTerminationHandler();
  guard.StopListening();
  g_guard = nullptr;
  TestLog("closed");
  return 0;
}
