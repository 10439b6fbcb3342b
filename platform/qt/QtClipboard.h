#pragma once
// The desktop clipboard behind plat::Clipboard. The program's bitmap and record go under MIME
// types of its own, which its paste reads back exactly. Other programs are offered "image/png"
// and "image/bmp" of the picture they are to see (straight alpha, kept in the PNG and in the
// fourth byte of a 32-bit BMP's pixels); no format that would drop the alpha is offered. The PNG
// is made on other threads from the copy on (StripedPng.h); on X11 a program that asks for it
// before it is made is answered once it is, the program answering its user meanwhile
// (SelectionWaits.h). The BMP is made when first asked for. A picture from another program is
// read from the format it offers that carries the most: PNG, other formats with alpha, then BMP.

#include <atomic>
#include <functional>
#include <string>

namespace plat {

inline constexpr char kRecordMimeType[] = "application/x-tovrin-record";
inline constexpr char kDibMimeType[] = "application/x-tovrin-dib";

// Installs the desktop clipboard; needs the Qt application object.
void InstallQtClipboard();

// The tests' seams. `holdPng` runs on the thread that makes a copy's PNG before it begins, so
// that a test can hold the PNG back: it returns when the test lets it go, or once `cancel` is set
// (the copy is gone). `trace` hears on the UI thread "clipboard waits image/png" for each request
// held back for the PNG and "clipboard answers image/png" when the held ones go to be answered.
struct ClipboardTestHooks {
  std::function<void(const std::atomic<bool>& cancel)> holdPng;
  std::function<void(const std::string& line)> trace;
};
void SetClipboardTestHooks(ClipboardTestHooks hooks);

}  // namespace plat
