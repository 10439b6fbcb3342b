// Time-stamped backup copies of a native document before it is replaced.

#include <ctime>

#include "i18n/messages/SaveFailure.h"
#include "app/SaveNames.h"
#include "app/childwin.h"
#include "app/main.h"
#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "foundation/WriteError.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"

namespace {
constexpr int kMsgBackupFailed = 3;
}

std::wstring TMDIChild::BackupTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return savenames::BackupStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                local.tm_min, local.tm_sec);
}

bool TMDIChild::MakeBackup(const std::wstring& path, const std::wstring& ext) {
  if (MainForm == nullptr) return false;
  const CMainConfig& config = MainForm->FConfig;
  if (!config.AutoBackup || !reru::FileExists(path)) return false;
  if (ext != L".tvp" && ext != L".tvr") return true;
  reru::MakeFolder(savenames::BackupFolder(path, config.AutoBackupFolderName));
  const std::wstring stamp = BackupTimeStamp();
  const std::wstring& folderName = config.AutoBackupFolderName;
  // The copies' own failures: the save goes on, and its errors are its own.
  bool ok = true;
  std::wstring copy;
  reru::TWriteError error;
  if (ext == L".tvp") {
    reru::CWriteErrorScope errors;
    copy = savenames::BackupName(path, folderName, stamp, L".tvp");
    ok = reru::CopyFileTo(path, copy);
    error = errors.Error();
  } else {
    {
      // The description's copy is not checked; its pack's is.
      reru::CWriteErrorScope errors;
      reru::CopyFileTo(path, savenames::BackupName(path, folderName, stamp, L".tvr"));
    }
    reru::CWriteErrorScope errors;
    copy = savenames::BackupName(path, folderName, stamp, L".tvrbin");
    ok = reru::CopyFileTo(reru::ReplaceExtension(path, L".tvrbin"), copy);
    error = errors.Error();
  }
  if (!ok) {
    // The message's guesses give way to the system's reason when it gave one.
    plat::MessageBox(savefailure::Text(MessageTextU(kMsgBackupFailed), copy, error,
                                       savefailure::TAdvice::kOnlyWithoutReason),
                     Application != nullptr ? Application->Title() : L"", plat::MsgIcon::Warning,
                     plat::MsgButtons::Ok);
    return false;
  }
  return true;
}
