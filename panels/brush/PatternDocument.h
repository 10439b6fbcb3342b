#pragma once
// A document of the program's own format as the source of a pattern: its merged picture, as the
// file on disk holds it, since the picture loader that reads pattern files does not read
// documents. The pattern folder then keeps that picture as a PNG file beside the others.

#include <string>

namespace reru {

class CImage32;

// The path names a document of the program's own format (".tvp", any letter case).
bool IsDocumentPatternSource(const std::wstring& path);

// Every layer of the document at the path composited into `image` (the document's size) over a
// transparent background, as pasting a pattern wants it. False, `image` untouched, when the file
// cannot be read as a document or the picture cannot be had.
bool LoadDocumentPatternSource(CImage32& image, const std::wstring& path);

// The name the picture of a document gets in a pattern folder: "page01.tvp" gives "page01.png".
std::wstring DocumentPatternName(const std::wstring& path);

} // namespace reru
