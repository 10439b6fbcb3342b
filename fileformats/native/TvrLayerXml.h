#pragma once
// One "Layer" element of the description: its writer, and its reader with the state a document
// read carries from element to element.

#include <cstdint>
#include <string>

#include "fileformats/native/TVRSaveOption.h"
#include "fileformats/native/TvrFile.h"

class TiXmlElement;

namespace reru {

class CFontList;
class CMangaEngine;
class CMangaLayer;
class CPackerDecode;
class CPackerEncode;

// "layer" + index + suffix: the chunk names and name prefixes of the layer at that position.
std::string LayerChunkName(int index, const char* suffix);

// Appends the element of the layer at `index` to `layers` and its chunks to the pack. False when
// its pixels or object chunks could not be written (the element is still appended).
bool WriteLayerXml(CMangaLayer& layer, int index, TiXmlElement* layers, CPackerEncode& pack,
                   const CTVRSaveOption& options);

struct TLayerReadContext {
  CMangaEngine* engine = nullptr;
  CPackerDecode* pack = nullptr;
  const CFontList* fonts = nullptr;
  CTVROpenInfo* info = nullptr;
  // Added to the ids of appended layers: the document's next free id before the read.
  std::int32_t idShift = 0;
};

// The kind of layer the element makes (-1: it makes none: unknown type or no usable size).
std::int32_t LayerElementKind(const TiXmlElement* element);
// Reads the element at `index` into a new layer above the current one, or into the document's
// layer of its id in replace mode.
void ReadLayerXml(const TiXmlElement* element, int index, TLayerReadContext& context);

}  // namespace reru
