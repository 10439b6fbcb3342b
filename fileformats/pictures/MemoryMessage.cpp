#include "fileformats/pictures/MemoryMessage.h"

#include <cstdint>

#include "foundation/MsgBox.h"

namespace reru {

std::wstring MemoryMessageText(int width, int height)
{
    const int64_t megabytes = int64_t(width) * int64_t(height) * 4 / 1048576;
    return L"Not enough memory\n\n" + std::to_wstring(megabytes) + L" MB";
}

void ShowMemoryMessage(int width, int height)
{
    MsgBox(nullptr, MemoryMessageText(width, height), 2, 0);
}

} // namespace reru
