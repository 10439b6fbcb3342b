/*
 * Builds and shows the out-of-memory message, counting each showing in an atomic counter before
 * the box opens.
 */
#include "fileformats/pictures/MemoryMessage.h"

#include <atomic>
#include <cstdint>

#include "foundation/MsgBox.h"

namespace reru {

std::wstring MemoryMessageText(int width, int height)
{
    // Widened to 64 bits before multiplying, so large sides cannot overflow int; 20000 x 10000
    // gives 762, rounded down.
    const int64_t megabytes = int64_t(width) * int64_t(height) * 4 / 1048576;
    return L"Not enough memory\n\n" + std::to_wstring(megabytes) + L" MB";
}

namespace {
std::atomic<unsigned> shown{0};
}

void ShowMemoryMessage(int width, int height)
{
    ++shown;
    MsgBox(nullptr, MemoryMessageText(width, height), 2, 0);
}

unsigned MemoryMessagesShown()
{
    return shown.load();
}

} // namespace reru
