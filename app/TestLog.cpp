#include "app/TestLog.h"

#include <cstdlib>
#include <fstream>

#include <QEventLoop>
#include <QFileInfo>
#include <QString>
#include <QTimer>

#include "platform/MessageBox.h"

namespace {
const char* LogPath() {
  const char* path = std::getenv("TOVRIN_TEST_LOG");
  return (path != nullptr && path[0] != '\0') ? path : nullptr;
}

std::string Utf8(const std::wstring& s) { return QString::fromStdWString(s).toStdString(); }
}  // namespace

bool TestLogEnabled() { return LogPath() != nullptr; }

void TestLog(const std::string& line) {
  const char* path = LogPath();
  if (path == nullptr) return;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line << '\n';
}

void InstallTestLogHooks() {
  if (!TestLogEnabled()) return;
  plat::InstallMessageBox([](const plat::MessageBoxRequest& r) {
    std::wstring text = r.text;
    for (wchar_t& c : text) {
      if (c == L'\n') c = L' ';
    }
    TestLog("message " + Utf8(text));
    // A test that must see the program while a message is still open names a file whose
    // appearance answers it; events keep flowing meanwhile, as under a real message box.
    if (const char* hold = std::getenv("TOVRIN_TEST_HOLD"); hold != nullptr && hold[0] != '\0') {
      while (!QFileInfo::exists(QString::fromLocal8Bit(hold))) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
      }
      TestLog("answered");
    }
    const bool yesNo = r.buttons == plat::MsgButtons::YesNo || r.buttons == plat::MsgButtons::YesNoCancel;
    const char* answer = std::getenv("TOVRIN_TEST_ANSWER");
    if (yesNo && answer != nullptr && std::string(answer) == "yes") return static_cast<int>(plat::kMsgYes);
    if (yesNo && answer != nullptr && std::string(answer) == "no") return static_cast<int>(plat::kMsgNo);
    return static_cast<int>(plat::kMsgOk);
  });
}
