/*
 * Looks up a message by id in the current language and fills its placeholders. SetLanguage and
 * SetMessageArg store process-wide state that GetMessageText reads at the moment of the call, so
 * both have to be set before the text is fetched. Filling is a separate step that also works on
 * texts from elsewhere.
 */
#include "foundation/MessageTable.h"

#include <array>

#include "foundation/MessageTexts.h"

namespace reru {
namespace {
int g_language = 0;

std::array<std::wstring, 3>& Args() {
  // Built on first use, so it exists even for a call made during static initialization. An
  // argument not yet set is empty, and its placeholder then simply disappears.
  static std::array<std::wstring, 3> args;
  return args;
}
}  // namespace

void SetLanguage(int language) { g_language = language; }

int GetLanguage() { return g_language; }

void SetMessageArg(int index, const std::wstring& text) {
  if (index < 0 || index > 2) return;
  Args()[static_cast<std::size_t>(index)] = text;
}

void ReplaceMessageArgs(std::wstring& text) {
  std::array<std::size_t, 3> first{};
  bool any = false;
  for (std::size_t arg = 0; arg < first.size(); ++arg) {
    const wchar_t mark[] = {L'%', static_cast<wchar_t>(L'0' + arg), L'\0'};
    // Positions are taken from the unfilled text, before any argument is inserted; npos means the
    // placeholder does not occur.
    first[arg] = text.find(mark);
    any = any || first[arg] != std::wstring::npos;
  }
  if (!any) return;
  std::wstring filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'0' && text[i + 1] <= L'2') {
      const auto arg = static_cast<std::size_t>(text[i + 1] - L'0');
      // Only the first occurrence matches its recorded position; a later one is copied as plain
      // characters. For "Copy of %0" first[0] is 8, and an argument "%1" gives "Copy of %1", since
      // inserted text goes to filled and is not scanned again.
      if (first[arg] == i) {
        filled += Args()[arg];
        ++i;
        continue;
      }
    }
    filled += text[i];
  }
  text = std::move(filled);
}

void GetMessageText(std::wstring& out, int id) {
  // Japanese is the fallback: it stays when the language is 0 or unknown, or when the chosen table
  // has an empty text for the id.
  std::wstring text = JapaneseMessage(id);
  const wchar_t* other = g_language == 1 ? EnglishMessage(id)
                         : g_language == 2 ? ChineseMessage(id)
                                           : L"";
  if (*other != L'\0') text = other;
  ReplaceMessageArgs(text);
  // out is written only at the end, once the placeholders are filled.
  out = std::move(text);
}

std::wstring GetMessageText(int id) {
  std::wstring text;
  GetMessageText(text, id);
  return text;
}

}  // namespace reru
