#pragma once
// What the new-image dialog reads from files: a template document's thumbnail fitted to the
// preview, and a colour profile's kind and description. Plain C++, so the fuzz targets can take
// them without the forms.

#include <string>

namespace reru {
class CImage32;
}

// The document's thumbnail stretched (averaged where it shrinks) into the largest rectangle of
// its proportions that fits previewWidth x previewHeight, and the document's canvas size. False
// for a file that gives no thumbnail: then `fitted` holds the fit of an empty 1 x 1 picture and
// the size is left as it was.
bool ReadTemplatePreview(const std::wstring& path, int previewWidth, int previewHeight,
                         reru::CImage32& fitted, int& canvasWidth, int& canvasHeight);

// A file that exists, can be read whole, is of a profile's size and holds an RGB (kind 0) or
// CMYK (kind 1) profile; its description comes with it. False for anything else.
bool ReadProfileKind(const std::wstring& path, int& kind, std::wstring& description);
// The file's bytes under the same conditions of size and readability.
bool ReadProfileBytes(const std::wstring& path, std::string& bytes);
