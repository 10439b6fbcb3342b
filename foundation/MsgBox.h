#pragma once
// The application's message box. Kind: 1 information, 2 warning, 3 question, anything else no
// icon. Buttons: 0 OK, 1 OK-Cancel, 2 Yes-No, 3 Yes-No-Cancel, 4 Retry-Cancel, anything else OK.
// Answer: 1 OK, 2 cancel, 3 yes, 4 no, 5 retry, 0 when the box could not be shown.

#include <string>

namespace reru {

// The caption used when a caller passes none (the application title).
void SetMsgBoxTitle(const std::wstring& title);
int MsgBoxCaption(void* owner, const std::wstring& caption, const std::wstring& text, int kind,
                  int buttons);
int MsgBox(void* owner, const std::wstring& text, int kind, int buttons);

}  // namespace reru
