#pragma once
// The MessageText / MessageTextU pair that every window owning a message table offers. A form
// derives from TFormMessages<its table>; both members are static, since the texts depend only on
// the language. UnicodeString is std::wstring, so both return the same type.

#include <string>

#include "foundation/MessageTable.h"

namespace reru {

enum class MessageArgs {
  Kept,       // both members return the table's text as it is
  FilledInU,  // MessageTextU fills "%0", "%1", "%2" from the message arguments first
};

template <std::wstring (*Table)(int), MessageArgs Args = MessageArgs::Kept>
class TFormMessages {
 public:
  // For code that hands the text on to the engine.
  static std::wstring MessageText(int index) { return Table(index); }
  // For captions, list items and message boxes.
  static std::wstring MessageTextU(int index) {
    std::wstring text = Table(index);
    if constexpr (Args == MessageArgs::FilledInU) ReplaceMessageArgs(text);
    return text;
  }
};

}  // namespace reru
