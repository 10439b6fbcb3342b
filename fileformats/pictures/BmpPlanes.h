#pragma once
// Readers of uncompressed BMP files into the image of the depth the picture has: 24-bit colour
// and 8-bit colour into 32-bit images, 8-bit grey into 8-bit ink, 1-bit into 1-bit ink (ink 0 is
// white). They read one row at a time, honour where the file says its rows start and rows stored
// top row first, and give false for anything they do not take or any damage. `dpi` becomes 96,
// then the file's horizontal resolution when it has one. One progress step a row; when the
// progress function answers false (the user cancelled) the reading stops there with false, the
// target holding no picture.

#include <string>

#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

bool ReadBmp24(CImage32& target, const std::wstring& path, int& dpi, TProgressFunc progress);
bool ReadBmp24(CImageTile32& target, const std::wstring& path, int& dpi, TProgressFunc progress);

// Palette colours made opaque; an index past the palette's entries reads opaque black.
bool ReadBmp8Color(CImage32& target, const std::wstring& path, int& dpi, TProgressFunc progress);
bool ReadBmp8Color(CImageTile32& target, const std::wstring& path, int& dpi, TProgressFunc progress);

// Ink = 255 - (R + G + B) / 3 of each index's palette colour.
bool ReadBmp8Gray(CImage8& target, const std::wstring& path, int& dpi, TProgressFunc progress);
bool ReadBmp8Gray(CImageTile8& target, const std::wstring& path, int& dpi, TProgressFunc progress);

// Ink is the darker of the two palette colours.
bool ReadBmp1(CImage1& target, const std::wstring& path, int& dpi, TProgressFunc progress);
bool ReadBmp1(CImageTile1& target, const std::wstring& path, int& dpi, TProgressFunc progress);

} // namespace reru
