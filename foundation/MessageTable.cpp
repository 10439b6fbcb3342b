#include "foundation/MessageTable.h"

#include <array>

#include "foundation/MessageTexts.h"

namespace reru {
namespace {
int g_language = 0;

std::array<std::wstring, 3>& Args() {
  static std::array<std::wstring, 3> args;
  return args;
}

void ReplaceFirst(std::wstring& text, const wchar_t* mark, const std::wstring& with) {
  const std::size_t at = text.find(mark);
  if (at != std::wstring::npos) text.replace(at, 2, with);
}
}  // namespace

void SetLanguage(int language) { g_language = language; }

int GetLanguage() { return g_language; }

void SetMessageArg(int index, const std::wstring& text) {
  if (index < 0 || index > 2) return;
  Args()[static_cast<std::size_t>(index)] = text;
}

void GetMessageText(std::wstring& out, int id) {
  std::wstring text = JapaneseMessage(id);
  const wchar_t* other = g_language == 1 ? EnglishMessage(id)
                         : g_language == 2 ? ChineseMessage(id)
                                           : L"";
  if (*other != L'\0') text = other;
  ReplaceFirst(text, L"%0", Args()[0]);
  ReplaceFirst(text, L"%1", Args()[1]);
  ReplaceFirst(text, L"%2", Args()[2]);
  out = std::move(text);
}

std::wstring GetMessageText(int id) {
  std::wstring text;
  GetMessageText(text, id);
  return text;
}

}  // namespace reru
