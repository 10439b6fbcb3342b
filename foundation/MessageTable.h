#pragma once
// The user-visible words of the engine and main windows in Japanese, English and Simplified
// Chinese, with "%0", "%1", "%2" filled from three process-wide arguments. UI thread only.

#include <string>

namespace reru {

// 0 Japanese, 1 English, 2 Chinese; any other value reads as Japanese.
void SetLanguage(int language);
int GetLanguage();
// Index 0 to 2; other indexes are ignored. Arguments keep their text until set again.
void SetMessageArg(int index, const std::wstring& text);
// The text of the id in the current language (empty outside 0..123). The first "%0", then the
// first "%1", then the first "%2" is replaced by its argument, one after the other.
void GetMessageText(std::wstring& out, int id);
std::wstring GetMessageText(int id);

}  // namespace reru
