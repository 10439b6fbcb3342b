/*
 * Picks an entry's text for a language and finds a window's table by class name, the first match
 * winning.
 */
#include "i18n/captions/CaptionTable.h"

#include "i18n/captions/AntiAliasingText.h"

namespace reru {

std::optional<std::wstring> CaptionText(const CaptionEntry& entry, int language) {
  if (language == 1 || language == 2) {
    if (entry.antiAliasing) return AntiAliasingText(language);
    return std::wstring(language == 1 ? entry.english : entry.chinese);
  }
  // An antiAliasing entry gives its own literal here too, not the shared text.
  if (language == 0 && entry.setsJapanese) return std::wstring(entry.japanese);
  return std::nullopt;
}

const CaptionTable* FindCaptionTable(std::wstring_view form) {
  // Bound by reference: the address returned must be the table's own, not that of a loop copy.
  for (const CaptionTable& table : CaptionTables()) {
    if (form == table.form) return &table;
  }
  return nullptr;
}

}  // namespace reru
