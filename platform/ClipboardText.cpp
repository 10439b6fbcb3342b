#include "platform/ClipboardText.h"

#include <utility>

namespace plat {
namespace {
ClipboardTextImpl& Installed() {
  static ClipboardTextImpl impl;
  return impl;
}
}  // namespace

std::optional<std::string> ClipboardText() {
  const ClipboardTextImpl& impl = Installed();
  if (!impl) return std::nullopt;
  return impl();
}

ClipboardTextImpl InstallClipboardText(ClipboardTextImpl impl) {
  return std::exchange(Installed(), std::move(impl));
}

}  // namespace plat
