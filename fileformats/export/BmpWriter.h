#pragma once
// BMP files of a layer's pixels, bottom row first, written byte by byte by the program: 32-bit
// colour as 24-bit RGB composited over white, 8-bit ink as 8-bit grey (grey palette, byte =
// 255 - ink), 1-bit ink as a 1-bit black-and-white file (bit = 1 - ink). Resolution fields hold
// the dpi in pixels per metre. The file goes to a temporary file beside the target, which replaces
// it only once every byte is written: a failure leaves the old file as it was. One progress step
// a row.

#include <string>

#include "fileformats/export/RowSource.h"
#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

bool WriteBmpLayer(const CImageTile32& image, const std::wstring& path, int dpi, TProgressFunc progress);
bool WriteBmpLayer(const CImageTile8& image, const std::wstring& path, int dpi, TProgressFunc progress);
bool WriteBmpLayer(const CImageTile1& image, const std::wstring& path, int dpi, TProgressFunc progress);

// The same from any row source (its Bits decide the file's kind).
bool WriteBmpRows(CRowSource& rows, const std::wstring& path, int dpi, TProgressFunc progress);

} // namespace reru
