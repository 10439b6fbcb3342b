/*
 * Forwards clipboard text reads and writes to two separately installed functions, each kept in its
 * own static slot that starts empty.
 */
#include "platform/ClipboardText.h"

#include <utility>

namespace plat {
namespace {
ClipboardTextImpl& Installed() {
  static ClipboardTextImpl impl;
  return impl;
}
SetClipboardTextImpl& InstalledSetter() {
  static SetClipboardTextImpl impl;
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

bool SetClipboardText(const std::string& text) {
  const SetClipboardTextImpl& impl = InstalledSetter();
  // The test comes first because calling an empty std::function throws; with no setter the result
  // is simply false.
  return impl && impl(text);
}

SetClipboardTextImpl InstallSetClipboardText(SetClipboardTextImpl impl) {
  return std::exchange(InstalledSetter(), std::move(impl));
}

}  // namespace plat
