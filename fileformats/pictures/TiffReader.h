#pragma once
// TIFF readers over libtiff.
//
// ReadTiffImage takes the plain layout the program writes itself and fills the target of the
// picture's depth: little-endian ("II", 42) with its first directory at offset 8, uncompressed
// strips, and 1-bit or 8-bit grey (WhiteIsZero or BlackIsZero, stored as ink) or 8-bit RGB. Any
// other file gives false, so that the general picture loader may try it. Strips are read as the
// file lays them out (offsets, byte counts and rows per strip), short data is an error. `dpi`
// becomes the file's resolution value when it has one; `depth` is 1, 8 or 24. One progress step a
// row.
//
// ReadTiffRgba reads any TIFF libtiff can turn into colour (compressed, big-endian, tiled, with
// alpha, 16-bit, palette, ...) into a 32-bit image with straight alpha, a band of strips or
// tile rows at a time straight into the target. Uncompressed tiled files (ImageMagick's
// tile-geometry) are read as other programs read them.
//
// The orientation tag: a picture flipped by it (orientations 2 to 4) comes out flipped as the tag
// says; a turned one (5 to 8) comes out as stored, rows and columns as in the file, since no
// reader of the program turns a picture (a JPEG's turn is not applied either).
//
// Both stop when the progress function answers false (the user cancelled) and give false, the
// target holding no picture.

#include <string>

#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

bool ReadTiffImage(CImage32* target32, CImage8* target8, CImage1* target1, int& dpi, int& depth,
                   const std::wstring& path, TProgressFunc progress);
bool ReadTiffImage(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, int& dpi, int& depth,
                   const std::wstring& path, TProgressFunc progress);

bool ReadTiffRgba(CImage32& image, int& dpi, const std::wstring& path);
bool ReadTiffRgba(CImageTile32& image, int& dpi, const std::wstring& path, TProgressFunc progress);

} // namespace reru
