#pragma once
// The objects of a vector layer as "S" elements, one per object in list order, under a parent
// the caller gives: a document's "Layer" element (with the document's pack, which takes the
// pixels of image and text objects) or a vector layer file's "VL" root (without a pack).

#include <cstdint>
#include <string>

#include "foundation/Progress.h"

class TiXmlElement;

namespace reru {

class CFontList;
class CMangaLayer;
class CPackerDecode;
class CPackerEncode;
struct TComicTemplate;

// Appends the "S" elements; with a pack, the picture of each image and text object goes in as
// chunk prefix + list index and the element names it in "bin". False when a chunk could not be
// made or added: its element then has no "bin" and the caller's save must fail. The flag is
// carried for callers and not used.
bool WriteVectorXml(const CMangaLayer& layer, TiXmlElement* parent, std::uint8_t flag, CPackerEncode* pack,
                    const std::string& prefix);

// Appends one object per "S" child of the parent (the objects already in the list stay; at most
// 1024 in all, later elements are skipped), each complete with its thumbnail, then refreshes the
// layer's thumbnail. Damaged values take their defaults and the read goes on. Without a pack
// image objects keep kind 0 and text objects are rendered from their text. The font list (may
// be null) gives text faces their character sets; progress gets (element, element count).
// Always true: the progress function's answer is not heeded, a read always runs to its end.
bool ReadVectorXml(CMangaLayer& layer, const TiXmlElement* parent, CPackerDecode* pack, const std::string& prefix,
                   const CFontList* fonts, TProgressFunc progress);

// The page geometry of a comic template's "S" element.
void ReadComicTemplateXml(const TiXmlElement* element, TComicTemplate& comic);

}  // namespace reru
