#pragma once
// Lets a long operation on the UI thread keep the windows alive: handles every pending event of
// the application and returns. Headless there is nothing to handle.

#include <functional>

namespace plat {

void ProcessMessages();

// Installs the pump (the desktop layer at start-up, or a test that counts calls); empty restores
// the headless no-op. Returns the previous one.
using MessagePumpImpl = std::function<void()>;
MessagePumpImpl InstallMessagePump(MessagePumpImpl impl);

}  // namespace plat
