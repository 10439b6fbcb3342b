/*
 * Passes each call straight to the platform layer and keeps no state, so callers here need only
 * the foundation header and not the platform ones.
 */
#include "foundation/SystemServices.h"

#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/MessagePump.h"

namespace reru {

TCursorHandle SetWaitCursor() { return plat::SetWaitCursor(); }
void RestoreCursor(TCursorHandle cursor) { plat::RestoreCursor(cursor); }
std::uint32_t GetTickMs() { return plat::TickMs(); }
bool IsKeyDown(std::uint16_t vk) { return plat::KeyDown(vk); }
bool IsKeyDown(int vk) { return plat::KeyDown(vk); }
void ProcessMessages() { plat::ProcessMessages(); }

}  // namespace reru
