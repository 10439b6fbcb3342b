#pragma once
// The fixed message texts per language, ids 0 to kMessageCount - 1. Used by the message lookup;
// callers outside it go through GetMessageText.

namespace reru {

constexpr int kMessageCount = 124;

// Empty text for an id outside the table.
const wchar_t* JapaneseMessage(int id);
const wchar_t* EnglishMessage(int id);
const wchar_t* ChineseMessage(int id);

}  // namespace reru
