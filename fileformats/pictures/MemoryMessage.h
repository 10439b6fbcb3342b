#pragma once
// The message the picture readers show when an image cannot take a picture's size.

#include <string>

namespace reru {

// "Not enough memory", two line breaks, the 32-bit image's size in whole megabytes and " MB".
std::wstring MemoryMessageText(int width, int height);
// Shown without owner window, with the warning icon and the OK button.
void ShowMemoryMessage(int width, int height);
// How many memory messages the readers have shown so far: a caller that reports a failed read
// itself compares it before and after, so that the user is not told twice about one file.
unsigned MemoryMessagesShown();

} // namespace reru
