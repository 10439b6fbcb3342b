#pragma once
// TIFF files of a layer's pixels, written byte by byte by the program: little-endian, one image
// directory of 11 entries at offset 8, uncompressed, the whole picture in one strip, top row
// first. 32-bit colour becomes 8-bit RGB composited over white; 8-bit ink 8-bit grey and 1-bit ink
// a bilevel image, both WhiteIsZero so that the ink is stored as it is. The resolution is dpi / 1
// per inch. Written beside the target and put in place only when complete. One progress step a
// row.

#include <cstdint>
#include <string>

#include "fileformats/export/RowSource.h"
#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

class CFileSeek;

bool WriteTiffLayer(const CImageTile32& image, const std::wstring& path, int dpi, TProgressFunc progress);
bool WriteTiffLayer(const CImageTile8& image, const std::wstring& path, int dpi, TProgressFunc progress);
bool WriteTiffLayer(const CImageTile1& image, const std::wstring& path, int dpi, TProgressFunc progress);

// The same from any row source (its Bits decide the file's kind).
bool WriteTiffRows(CRowSource& rows, const std::wstring& path, int dpi, TProgressFunc progress);

// One 12-byte directory entry: tag, type, count, value (a SHORT value in the low two bytes).
bool WriteTiffEntry(CFileSeek& file, uint16_t tag, uint16_t type, uint32_t count, uint32_t value);

} // namespace reru
