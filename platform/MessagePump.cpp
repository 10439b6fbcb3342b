/*
 * Forwards event handling to one installed function; while the slot is empty, ProcessMessages
 * returns without doing anything.
 */
#include "platform/MessagePump.h"

#include <utility>

namespace plat {
namespace {
MessagePumpImpl& Installed() {
  static MessagePumpImpl impl;
  return impl;
}
}  // namespace

void ProcessMessages() {
  const MessagePumpImpl& impl = Installed();
  if (impl) impl();
}

MessagePumpImpl InstallMessagePump(MessagePumpImpl impl) {
  return std::exchange(Installed(), std::move(impl));
}

}  // namespace plat
