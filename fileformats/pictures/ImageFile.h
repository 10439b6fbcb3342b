#pragma once
// Pictures into a 32-bit image (B, G, R, A, straight alpha) by file extension, and the BMP
// header probe used before a BMP is opened.

#include <string>

namespace reru {

class CImage32;

// Reads the picture by its extension, passed separately, lower case, with its dot, and compared
// exactly: ".bmp", ".jpg", ".jpeg", ".png", ".psd", ".tif" and ".tiff". Any other extension gives
// false with the image untouched. BMP and JPEG pixels are opaque; 1- and 8-bit TIFF files come as
// grey; TIFF files of other layouts go through the general TIFF reader. `dpi` is 600 unless a TIFF
// file states its resolution. False for a missing, damaged or foreign file.
bool LoadImageFile(CImage32& image, const std::wstring& path, const std::wstring& extension, int& dpi);

// Any uncompressed BMP of 1, 4, 8, 16, 24 or 32 bits, opaque. When the image cannot take its
// size the memory message is shown.
bool LoadBmp(CImage32& image, const std::wstring& path);

// Reads the file header and the information header: the bit count and whether the rows are
// compressed are reported as read; true for "BM" files of 1, 8 or 24 bits without compression.
// `colour` is true for an 8-bit file whose palette holds an entry that is not grey.
bool ProbeBmp(const std::wstring& path, int& bitCount, bool& compressed, bool& colour);

} // namespace reru
