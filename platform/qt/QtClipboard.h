#pragma once
// The desktop clipboard behind plat::Clipboard. Bitmaps go out as "image/bmp" (a BMP file, the
// packed bitmap behind a 14-byte file header) and as "image/png" of the same picture, its alpha
// kept (the fourth byte of 32-bit pixels is straight alpha); no format that would drop the alpha
// is offered. The program's record goes as a MIME type of its own. A bitmap from another
// program that offers no "image/bmp" is taken from its image and handed on as a packed bitmap.

namespace plat {

inline constexpr char kRecordMimeType[] = "application/x-tovrin-record";

// Installs the desktop clipboard; needs the Qt application object.
void InstallQtClipboard();

}  // namespace plat
