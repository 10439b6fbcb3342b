/*
 * Finds a row by a linear search on its index, the first match winning, then picks the column of
 * the current language.
 */
#include "i18n/messages/MessageRows.h"

#include <algorithm>

#include "foundation/MessageTable.h"

namespace reru {

std::wstring LookUpMessage(std::span<const MessageRow> rows, int index) {
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [index](const MessageRow& r) { return r.index == index; });
  if (row == rows.end()) return {};
  const wchar_t* text = nullptr;
  switch (GetLanguage()) {
    case 0: text = row->japanese; break;
    case 1: text = row->english; break;
    case 2: text = row->chinese; break;
    default: break;
  }
  // Null means an unknown language or an empty column; a wstring must not be built from null.
  return text != nullptr ? std::wstring(text) : std::wstring();
}

}  // namespace reru
