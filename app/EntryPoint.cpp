#include "app/EntryPoint.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <clocale>

#include "app/TestLog.h"
#include "app/main.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/SingleInstance.h"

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

int TovrinMain(int argc, char** argv) {
  plat::SingleInstance guard("tvr_app");
  if (!guard.Claim()) {
    // A second start: no window of its own, only the hand-over.
    QCoreApplication core(argc, argv);
    const std::string argument = argc > 1 ? argv[1] : "";
    guard.Send(kHandOverTag, EncodeHandOverPath(argument));
    return 0;
  }

  TApplication application(argc, argv);
  // Numbers in files and settings are read and written in the "C" locale, whatever the user's.
  std::setlocale(LC_NUMERIC, "C");
  plat::InstallQtServices();
  InstallTestLogHooks();

  Application->Initialize();
  Application->SetTitle(L"tovrin+");
  Application->CreateForm(MainForm);
  // Hand-overs arrive once the main window exists; before that a second start finds nobody.
  guard.Listen([](std::uint32_t tag, const std::vector<std::uint8_t>& body) {
    return MainForm != nullptr && MainForm->HandOver(tag, body);
  });
  TestLog(std::string("numeric ") + std::setlocale(LC_NUMERIC, nullptr));
  TestLog("ready");
  Application->Run();
  guard.StopListening();
  TestLog("closed");
  return 0;
}
