#pragma once
// The desktop clipboard behind plat::Clipboard. The program's bitmap and record go under MIME
// types of its own, which its paste reads back exactly. Other programs are offered "image/png"
// and "image/bmp" of the picture they are to see (straight alpha, kept in the PNG and in the
// fourth byte of a 32-bit BMP's pixels), made when one of them first asks; no format that would
// drop the alpha is offered. A picture from another program is read from the format it offers
// that carries the most: PNG, other formats with alpha, then BMP.

namespace plat {

inline constexpr char kRecordMimeType[] = "application/x-tovrin-record";
inline constexpr char kDibMimeType[] = "application/x-tovrin-dib";

// Installs the desktop clipboard; needs the Qt application object.
void InstallQtClipboard();

}  // namespace plat
