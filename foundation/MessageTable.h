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
// Replaces the first "%0", "%1" and "%2" of the text by arguments 0, 1 and 2; a placeholder
// that does not occur is skipped and later occurrences stay. The places are found in the text as
// given, so an argument that itself holds "%1" (a layer name can) is kept as it is.
void ReplaceMessageArgs(std::wstring& text);
// The text of the id in the current language (empty outside 0..123), with its placeholders
// filled by ReplaceMessageArgs.
void GetMessageText(std::wstring& out, int id);
std::wstring GetMessageText(int id);

}  // namespace reru
