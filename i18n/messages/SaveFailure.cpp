/*
 * Turns a failed save into the text shown for it. Text splits a ready-made message at its first
 * blank line, then puts between the two parts the file picked by FileNamed and the cause worded by
 * Reason. No state is kept: everything comes from the arguments and the message table.
 */
#include "i18n/messages/SaveFailure.h"

#include <cerrno>
#include <cstring>

#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"

namespace savefailure {

std::wstring Reason(const reru::TWriteError& error) {
  switch (error.code) {
    case 0:
      return std::wstring();
    case ENOSPC:
    case EDQUOT:
      return MainMessageText(kMainMsgSaveNoSpace);
    case EROFS:
      return MainMessageText(kMainMsgSaveReadOnlyDisk);
    case ENOENT:
    case ENOTDIR:
      return MainMessageText(kMainMsgSaveNoFolder);
    case EACCES:
    case EPERM:
      return MainMessageText(error.readOnlyFile ? kMainMsgSaveReadOnlyFile : kMainMsgSaveNoPermission);
    default:
      break;
  }
  // The system's own words, in English whatever the language, so that they can be looked up.
  const char* name = ::strerrorname_np(error.code);
  const char* description = ::strerrordesc_np(error.code);
  // strerrorname_np gives null for a number it does not know, so 9999 reads "errno 9999", while
  // EIO reads "EIO: Input/output error".
  std::wstring detail = name != nullptr ? reru::Utf8ToWide(name) : L"errno " + std::to_wstring(error.code);
  if (description != nullptr) detail += L": " + reru::Utf8ToWide(description);
  std::wstring text = MainMessageText(kMainMsgSaveSystemError);
  if (const std::size_t at = text.find(L"%0"); at != std::wstring::npos) text.replace(at, 2, detail);
  return text;
}

std::wstring FileNamed(const std::wstring& path, const reru::TWriteError& error) {
  const std::size_t dot = path.rfind(L'.');
  const std::size_t slash = path.rfind(L'/');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension and is returned as
  // it is.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return path;
  const std::wstring pack = path.substr(0, dot) + L".tvrbin";
  // For "/a/b.tvr" the pack is "/a/b.tvrbin", named only when the error's target is exactly that
  // path.
  return pack != path && reru::Utf8ToWide(error.target) == pack ? pack : path;
}

std::wstring Text(const std::wstring& message, const std::wstring& path, const reru::TWriteError& error,
                  TAdvice advice) {
  const std::size_t gap = message.find(L"\n\n");
  std::wstring first = message.substr(0, gap);
  const std::wstring rest = gap == std::wstring::npos ? std::wstring() : message.substr(gap + 2);
  const std::wstring reason = Reason(error);
  // The Chinese messages lead into their list of guesses with "possibly:"; where the reason
  // replaces the list, the lead-in goes with it.
  const std::wstring leadIn = L"，可能是";
  // The size test comes before the subtraction, which would otherwise wrap around for a short
  // paragraph.
  if (advice == TAdvice::kOnlyWithoutReason && !reason.empty() && first.size() > leadIn.size() &&
      first.compare(first.size() - leadIn.size(), leadIn.size(), leadIn) == 0) {
    first.resize(first.size() - leadIn.size());
  }
  std::wstring text = first;
  const std::wstring file = FileNamed(path, error);
  // This newline and the one that starts the next line make the blank line; with neither file nor
  // reason, none is added.
  if (!file.empty() || !reason.empty()) text += L"\n";
  if (!file.empty()) text += L"\n" + file;
  if (!reason.empty()) text += L"\n" + reason;
  if (!rest.empty() && (advice == TAdvice::kKeep || reason.empty())) text += L"\n\n" + rest;
  return text;
}

}  // namespace savefailure
