#pragma once
// The vector layer file (".rvl"): the objects of one vector layer on their own, as XML text with
// the root "VL" (canvas "w" and "h") and one "S" element per object, without a pack. Image
// objects therefore lose their pixels; text objects are rendered again from their text.

#include <cstdint>
#include <string>

#include "foundation/Progress.h"

class TiXmlDocument;

namespace reru {

class CFontList;
class CMangaLayer;

// Adds the declaration and the "VL" root with the objects to an empty document. Always true.
bool WriteVectorFileXml(int canvasWidth, int canvasHeight, const CMangaLayer& layer, TiXmlDocument& doc,
                        std::uint8_t flag);
// Writes the file through a new file beside it that replaces it only when whole: false, the old
// file kept, when it cannot be written, flushed or put in place.
bool SaveVectorFile(int canvasWidth, int canvasHeight, const CMangaLayer& layer, const std::wstring& path,
                    std::uint8_t flag = 0);

// Reads the "S" elements of the document's first "VL" into the layer (appended); false, the layer
// untouched, without one. "w" and "h" are not read.
bool ReadVectorFileXml(CMangaLayer& layer, const TiXmlDocument& doc, const CFontList* fonts, TProgressFunc progress);
// False, the layer untouched, when the file cannot be read, is not XML or has no "VL" root.
bool LoadVectorFile(CMangaLayer& layer, const std::wstring& path, const CFontList* fonts,
                    TProgressFunc progress = nullptr);

}  // namespace reru
