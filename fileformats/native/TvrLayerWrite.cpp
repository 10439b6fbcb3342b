/*
 * Turns one layer into a "Layer" element and the chunks that hold its bytes. WriteLayerXml fills a
 * local element with the shared attributes, then lets the layer's kind decide what goes to the
 * pack: pixels through WriteLayerPixels, vector objects and overlay materials through the object
 * hooks. Chunk names come from the layer's position, so the index passed in has to be the place
 * its element gets in the list.
 */
#include <tinyxml.h>

#include "document/MangaLayer.h"
#include "fileformats/native/LayerPixels.h"
#include "fileformats/native/TextXml.h"
#include "fileformats/native/TvrLayerXml.h"
#include "fileformats/native/TvrNames.h"
#include "fileformats/native/TvrObjectHooks.h"
#include "fileformats/native/TvrValues.h"
#include "foundation/ChunkPack.h"

namespace reru {
namespace {

// The reader looks these attributes up by the same names, so one renamed here alone falls back to
// its default there. A width or height of 0 makes the reader skip the whole element, folders
// included.
void WriteCommonAttributes(TiXmlElement* e, const CMangaLayer& layer) {
  SetIntAttr(e, "ofsx", layer.OffsetX());
  SetIntAttr(e, "ofsy", layer.OffsetY());
  SetIntAttr(e, "width", layer.Width());
  SetIntAttr(e, "height", layer.Height());
  e->SetAttribute("mode", BlendModeToName(layer.GetMode()));
  SetIntAttr(e, "alpha", layer.GetAlpha());
  SetBoolAttr(e, "visible", layer.Visible());
  SetBoolAttr(e, "protectAlpha", layer.ProtectAlpha());
  SetBoolAttr(e, "locked", layer.Locked());
  SetBoolAttr(e, "clipping", layer.IsClipping());
  SetBoolAttr(e, "masking", layer.IsMasking());
  SetIntAttr(e, "maskingType", layer.GetMaskingType());
  SetIntAttr(e, "group", layer.GetGroup());
  SetIntAttr(e, "id", layer.GetId());
  SetBoolAttr(e, "draft", layer.IsDraft());
  SetIntAttr(e, "parentId", layer.GetParentId());
  SetTextAttr(e, "name", layer.GetName());
}

void WriteHalftone(TiXmlElement* e, const CMangaLayer& layer) {
  const TMangaLayerProp& prop = layer.GetProp();
  e->SetAttribute("halftoneType", HalftoneTypeToName(prop.halftoneType));
  SetIntAttr(e, "halftoneLine", prop.halftoneLine);
  // The value is stored only for density type 1. The reader takes both "fixed" and "step" as 1, so
  // a layer read as "step" is written back as "fixed".
  if (prop.halftoneDensityType == 1) {
    e->SetAttribute("halftoneDensityType", "fixed");
    SetIntAttr(e, "halftoneDensityValue", prop.halftoneDensityValue);
  }
}

}  // namespace

// Index 3 with "img" gives "layer3img". The fast save builds the same pixel chunk names by itself
// when it copies unchanged layers, so both must change together.
std::string LayerChunkName(int index, const char* suffix) {
  return "layer" + std::to_string(index) + suffix;
}

bool WriteLayerXml(CMangaLayer& layer, int index, TiXmlElement* layers, CPackerEncode& pack,
                   const CTVRSaveOption& options) {
  const TTvrObjectHooks& hooks = TvrObjectHooks();
  const std::int32_t kind = layer.Type();
  const std::string bin = LayerChunkName(index, "img");
  TiXmlElement element("Layer");
  TiXmlElement* e = &element;
  WriteCommonAttributes(e, layer);
  if (kind == CMangaLayer::kFolder) SetBoolAttr(e, "folderOpen", layer.IsFolderOpen());
  if (layer.HasEdgeEffect()) {
    e->SetAttribute("effect", layer.GetEffect() == 1 ? "wcEdge" : "wcEdge2");
    SetIntAttr(e, "wcEdgePx", layer.GetEdgeWidth());
    SetIntAttr(e, "wcEdgeAlpha", layer.GetEdgeAlpha());
  }
  if (kind == CMangaLayer::kVector) {
    // The layer's serial, not its number of objects; the reader falls back to that number when the
    // attribute is missing.
    SetIntAttr(e, "vectorCount", layer.GetVectorSerial());
    e->SetAttribute("aa", VectorAAToName(layer.GetAA()));
  }
  SetIntAttr(e, "binType", kBinTypeTiles);
  // Set for every kind, though folders and vector layers write no pixels here; the reader looks
  // the chunk up only for raster and text layers.
  e->SetAttribute("bin", bin.c_str());

  bool ok = true;
  // A 64-bit layer has no type of its own in the file: it goes in as the 32-bit layer of its
  // converted pixels rather than as an element every reader skips.
  const char* type = LayerKindToType(kind == CMangaLayer::k64bpp ? CMangaLayer::k32bpp : kind);
  switch (kind) {
    case CMangaLayer::k32bpp:
      layer.GetTile32().Compact();
      ok = WriteLayerPixels(pack, kBinTypeTiles, bin, layer, options);
      break;
    case CMangaLayer::k64bpp:
      ok = WriteLayerPixels(pack, kBinTypeTiles, bin, layer, options);
      break;
    case CMangaLayer::k8bpp:
      layer.GetTile8().Compact();
      ok = WriteLayerPixels(pack, kBinTypeTiles, bin, layer, options);
      SetColorAttr(e, "color", layer.GetColor());
      WriteHalftone(e, layer);
      break;
    case CMangaLayer::k1bpp:
      layer.GetTile1().Compact();
      ok = WriteLayerPixels(pack, kBinTypeTiles, bin, layer, options);
      SetColorAttr(e, "color", layer.GetColor());
      break;
    case CMangaLayer::kVector:
      if (hooks.writeVectors != nullptr) {
        ok = hooks.writeVectors(layer, e, pack, LayerChunkName(index, "vector"));
      }
      break;
    case CMangaLayer::kText: {
      const CTextBalloon& text = layer.GetTextBalloon();
      WriteTextXml(e, text);
      SetIntAttr(e, "tofsx", layer.GetTextOffsetX());
      SetIntAttr(e, "tofsy", layer.GetTextOffsetY());
      SetBoolAttr(e, "taa", text.GetAntiAlias());
      SetColorAttr(e, "color", text.GetColor());
      ok = WriteLayerPixels(pack, kBinTypeTiles, bin, layer, options);
      break;
    }
    default:
      break;
  }
  if (layer.GetOverlay().HasItems() && hooks.writeMaterials != nullptr) {
    // The hook stands before "&& ok" so that the overlay is still written after a pixel failure,
    // while that failure stays in the result.
    ok = hooks.writeMaterials(layer, e, pack, LayerChunkName(index, "overlay")) && ok;
  }
  e->SetAttribute("type", type);
  // TinyXML inserts a copy, so every attribute and child has to be on the element before this
  // call.
  layers->InsertEndChild(element);
  return ok;
}

}  // namespace reru
