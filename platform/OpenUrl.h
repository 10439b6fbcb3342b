#pragma once
// Handing a web address or a folder to the desktop, which opens it in the user's browser or
// file manager. Tests install a recorder instead.

#include <functional>
#include <string>

namespace plat {

// `target` is a URL ("https://...") or an absolute path of a file or folder (UTF-8). True
// when the desktop accepted it.
bool OpenUrl(const std::string& target);

using UrlOpenerFn = std::function<bool(const std::string&)>;
void SetUrlOpener(UrlOpenerFn opener);

}  // namespace plat
