#pragma once
// Plain text on the clipboard, as UTF-8. The desktop layer installs the real clipboard; headless
// the clipboard holds no text.

#include <functional>
#include <optional>
#include <string>

namespace plat {

// The clipboard's text, or nothing when it holds no text or cannot be opened.
std::optional<std::string> ClipboardText();

using ClipboardTextImpl = std::function<std::optional<std::string>()>;
ClipboardTextImpl InstallClipboardText(ClipboardTextImpl impl);

// Puts plain text on the clipboard; false when the clipboard cannot take it (always headless).
bool SetClipboardText(const std::string& text);

using SetClipboardTextImpl = std::function<bool(const std::string&)>;
SetClipboardTextImpl InstallSetClipboardText(SetClipboardTextImpl impl);

}  // namespace plat
