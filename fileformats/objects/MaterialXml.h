#pragma once
// A layer's overlay items ("materials") as "Material" elements of its "Layer" element, in item
// order: placed pictures, whose pixels go into the document's pack, and rectangular and polygonal
// frames.

#include <string>

class TiXmlElement;

namespace reru {

class CMangaLayer;
class CPackerDecode;
class CPackerEncode;

// Appends one "Material" per overlay item; each picture goes in as chunk prefix + item index
// (named by "bin") when a pack is given. Positions are written in full, so a picture does not
// drift by a fraction of a pixel at every save. False when a chunk could not be made or added.
bool WriteMaterialXml(const CMangaLayer& layer, TiXmlElement* parent, CPackerEncode* pack, const std::string& prefix);

// Appends one overlay item per "Material" child (up to the overlay's 1024), then renders the
// overlay once. A picture without a pack or without its chunk has no pixels; an empty chunk gives
// an empty picture of the stored size. Damaged values take their defaults; a polygon gets no more
// points than its element has attributes.
void ReadMaterialXml(CMangaLayer& layer, const TiXmlElement* parent, CPackerDecode* pack, const std::string& prefix);

}  // namespace reru
