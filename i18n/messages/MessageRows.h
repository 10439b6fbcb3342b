#pragma once
// The shape shared by every per-window message table: rows of an index and one text per
// language, looked up in the current language. Only the table sources include this.

#include <span>
#include <string>

namespace reru {

struct MessageRow {
  int index;
  // Null where the language's block has no row of that index.
  const wchar_t* japanese;
  const wchar_t* english;
  const wchar_t* chinese;
};

// The row's text in the language GetLanguage gives. A missing row, a negative index and a
// language other than 0, 1 or 2 give "": a window shows nothing rather than another language.
std::wstring LookUpMessage(std::span<const MessageRow> rows, int index);

}  // namespace reru
