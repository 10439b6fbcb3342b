#pragma once
// The object elements inside a "Layer" element (vector objects, materials, comic templates) are
// written and read by the object formats, which sit above this folder. The description writer
// and reader reach them through these hooks; a hook left null does nothing, so a document then
// keeps its vector and material layers without their objects.

#include <string>

class TiXmlElement;

namespace reru {

class CFontList;
class CMangaLayer;
class CPackerDecode;
class CPackerEncode;
struct TComicTemplate;

struct TTvrObjectHooks {
  // Appends the "S" elements of a vector layer's objects to its "Layer" element and their chunks
  // (names from the prefix "layer" + index + "vector") to the pack. False when a chunk could not
  // be added; the save then fails.
  bool (*writeVectors)(CMangaLayer& layer, TiXmlElement* element, CPackerEncode& pack,
                       const std::string& prefix) = nullptr;
  // Appends one object per "S" child to the layer's list.
  void (*readVectors)(CMangaLayer& layer, const TiXmlElement* element, CPackerDecode* pack,
                      const std::string& prefix, const CFontList* fonts) = nullptr;
  // Appends a "Material" element per overlay item (prefix "layer" + index + "overlay"); false
  // when a chunk could not be added.
  bool (*writeMaterials)(CMangaLayer& layer, TiXmlElement* element, CPackerEncode& pack,
                         const std::string& prefix) = nullptr;
  // Appends one overlay item per "Material" child and renders the overlay.
  void (*readMaterials)(CMangaLayer& layer, const TiXmlElement* element, CPackerDecode* pack,
                        const std::string& prefix) = nullptr;
  // The template parameters of a comic template's "S" element.
  void (*readComicTemplate)(const TiXmlElement* element, TComicTemplate& comic) = nullptr;
};

// Installed once at start-up (and by tests); the previous hooks are replaced whole.
void InstallTvrObjectHooks(const TTvrObjectHooks& hooks);
const TTvrObjectHooks& TvrObjectHooks();

}  // namespace reru
