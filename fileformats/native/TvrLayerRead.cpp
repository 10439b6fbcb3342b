#include <tinyxml.h>

#include <cstdlib>

#include "document/ImageSizeClamp.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "fileformats/native/DocumentSteps.h"
#include "fileformats/native/LayerPixels.h"
#include "fileformats/native/RowStream.h"
#include "fileformats/native/TextXml.h"
#include "fileformats/native/TileStream.h"
#include "fileformats/native/TvrLayerXml.h"
#include "fileformats/native/TvrNames.h"
#include "fileformats/native/TvrObjectHooks.h"
#include "fileformats/native/TvrValues.h"
#include "foundation/ChunkPack.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"

namespace reru {
namespace {

// Developer timing counters: pixel decoding, the rebuild of derived images (reduced levels,
// previews, screens) and the reading of pixel chunks from the file.
constexpr int kBenchDecode = 50;
constexpr int kBenchRefresh = 51;
constexpr int kBenchRead = 52;

struct TChunk {
  std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  ~TChunk() { std::free(data); }
};

// The element's layer size, bounded before anything is sized by it; false when it has none.
bool ElementSize(const TiXmlElement* e, int& width, int& height) {
  width = ReadIntAttr(e, "width", 0);
  height = ReadIntAttr(e, "height", 0);
  if (width == 0 || height == 0) return false;
  ClampImageSize(width, height);
  return true;
}

bool DecodePixels(CMangaLayer& layer, std::int32_t kind, int binType, const TChunk& chunk) {
  const bool tiles = binType == kBinTypeTiles;
  switch (kind) {
    case CMangaLayer::k32bpp:
    case CMangaLayer::kText:
      return tiles ? ReadTiles32(layer.GetTile32(), chunk.data, chunk.size)
                   : ReadRows32(layer.GetTile32(), chunk.data, chunk.size);
    case CMangaLayer::k8bpp:
      return tiles ? ReadTiles8(layer.GetTile8(), chunk.data, chunk.size)
                   : ReadRows8(layer.GetTile8(), chunk.data, chunk.size);
    case CMangaLayer::k1bpp:
      return tiles ? ReadTiles1(layer.GetTile1(), chunk.data, chunk.size)
                   : ReadRows1(layer.GetTile1(), chunk.data, chunk.size);
    default:
      return false;
  }
}

// The most bytes a sound pixel chunk of a layer this size can hold: every tile recorded at the
// worst size its codecs reach (snappy's bound is the larger), or every row recorded. A chunk
// claiming more is damaged or hostile and is refused before it is inflated.
std::uint64_t MaxPixelChunkBytes(std::int32_t kind, int binType, int width, int height) {
  const int bits = kind == CMangaLayer::k8bpp ? 8 : kind == CMangaLayer::k1bpp ? 1 : 32;
  const std::uint64_t w = static_cast<std::uint64_t>(width);
  const std::uint64_t h = static_cast<std::uint64_t>(height);
  if (binType == kBinTypeTiles) {
    const std::uint64_t side = kTileStreamSide;
    const std::uint64_t tiles = ((w + side - 1) / side) * ((h + side - 1) / side);
    const std::uint64_t tileBytes = side * side * static_cast<std::uint64_t>(bits) / 8;
    return 8 + tiles * (64 + tileBytes + tileBytes / 6);
  }
  return h * (4 + RowStreamLineBytes(width, bits));
}

// The part of a layer's read that goes to reading its chunk from the file, in percent; decoding
// the tiles takes the rest.
constexpr double kReadShare = 30.0;

// The pixel chunk decoded into the layer's plane. False when the chunk is missing, empty, larger
// than a layer of this size can need, or does not decode whole; the tiles decoded before a fault
// keep their pixels.
bool ReadLayerPixels(CMangaLayer& layer, std::int32_t kind, const TiXmlElement* e,
                     CPackerDecode& pack, bool sizeFirst, int width, int height) {
  TChunk chunk;
  TPackerHeader header;
  const int binType = ReadAttr(e, "binType") == "2" ? kBinTypeTiles : kBinTypeRows;
  const std::uint64_t most = MaxPixelChunkBytes(kind, binType, width, height);
  {
    const CMangaBenchScope timed(kBenchRead);
    const CProgressShare reading(0.0, kReadShare);
    if (!pack.ReadChunk(ReadAttr(e, "bin"), header, chunk.data, most) || chunk.data == nullptr) {
      return false;
    }
  }
  chunk.size = header.rawSize;
  if (sizeFirst) layer.SetSize(width, height);
  const CMangaBenchScope timed(kBenchDecode);
  const CProgressShare decoding(kReadShare, 100.0);
  return DecodePixels(layer, kind, binType, chunk);
}

// The kind's reduced levels sized to the new pixels and the previews emptied; with `rebuild` the
// whole layer refreshed from them. The histograms counted when the layer was added (empty) no
// longer hold: they are marked out of date for the watch, which recomputes the current layer's, so
// that opening a large document does not pay a pass over every layer.
void AfterPixels(CMangaLayer& layer, std::int32_t kind, bool rebuild) {
  switch (kind) {
    case CMangaLayer::k8bpp:
      layer.GetMipmap8().Resize();
      break;
    case CMangaLayer::k1bpp:
      layer.GetMipmap1().Resize();
      break;
    default:
      layer.GetMipmap32().Resize();
      break;
  }
  layer.ResizeThumbnails();
  layer.ClearThumbnails();
  if (kind == CMangaLayer::k32bpp || kind == CMangaLayer::k8bpp) layer.SetHistogramStale();
  if (rebuild) {
    const CMangaBenchScope timed(kBenchRefresh);
    layer.Update();
  }
}

void ReadEdgeEffect(CMangaLayer& layer, const TiXmlElement* e, bool& rebuild) {
  const std::string effect = ReadAttr(e, "effect");
  if (effect != "wcEdge" && effect != "wcEdge2") return;
  layer.SetEffect(effect == "wcEdge" ? 1 : 2);
  if (const auto px = ParseInt(ReadAttr(e, "wcEdgePx"))) layer.SetEdgeWidth(*px);
  if (const auto alpha = ParseInt(ReadAttr(e, "wcEdgeAlpha"))) layer.SetEdgeAlpha(*alpha);
  rebuild = true;
}

void ReadHalftone(CMangaLayer& layer, const TiXmlElement* e, bool screens, bool levels) {
  TMangaLayerProp& prop = layer.GetProp();
  std::int32_t type = HalftoneTypeFromName(ReadAttr(e, "halftoneType"));
  if (type < 0) type = prop.halftoneType;
  const std::int32_t line = ReadIntAttr(e, "halftoneLine", 60);
  const std::string density = ReadAttr(e, "halftoneDensityType");
  if (density == "fixed" || density == "step") {
    prop.halftoneDensityType = 1;
    prop.halftoneDensityValue = ReadIntAttr(e, "halftoneDensityValue", 10);
  }
  // The screen's phase follows the layer's position.
  layer.SetOffset(ReadIntAttr(e, "ofsx", 0), ReadIntAttr(e, "ofsy", 0));
  if (!screens) {
    layer.SetHalftone(type, line, true);
    return;
  }
  const CMangaBenchScope timed(kBenchRefresh);
  ApplyLayerHalftone(layer, type, line, levels);
}

std::uint8_t ToByte(std::int32_t value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Offset, name, blend and flags, in the order the model applies them.
void ReadCommonProperties(CMangaLayer& layer, const TiXmlElement* e) {
  layer.SetOffset(ReadIntAttr(e, "ofsx", 0), ReadIntAttr(e, "ofsy", 0));
  if (!layer.IsTileAligned()) RetileToContent(layer);
  layer.SetName(ReadTextAttr(e, "name"));
  layer.SetMode(BlendModeFromName(ReadAttr(e, "mode")));
  layer.SetAlpha(ToByte(ReadIntAttr(e, "alpha", 255)));
  layer.SetVisible(ReadBoolAttr(e, "visible", true));
  layer.SetProtectAlpha(ReadBoolAttr(e, "protectAlpha", false));
  layer.SetLocked(ReadBoolAttr(e, "locked", false));
  layer.SetAA(VectorAAFromName(ReadAttr(e, "aa")));
  layer.SetClipping(ReadBoolAttr(e, "clipping", false));
  layer.SetMasking(ReadBoolAttr(e, "masking", false));
  layer.SetMaskingType(ReadIntAttr(e, "maskingType", 0));
  layer.SetGroup(ReadIntAttr(e, "group", -1));
  layer.SetDraft(ReadBoolAttr(e, "draft", false));
  if (layer.IsText()) {
    layer.SetTextOffset(ReadIntAttr(e, "tofsx", 0), ReadIntAttr(e, "tofsy", 0));
    CTextBalloon& text = layer.GetTextBalloon();
    text.SetAntiAlias(ReadBoolAttr(e, "taa", true));
    text.SetColor(ReadColorAttr(e, "color", 0));
  }
}

std::int32_t Shifted(std::int32_t id, std::int32_t shift) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(shift));
}

}  // namespace

std::int32_t LayerElementKind(const TiXmlElement* element) {
  int width = 0, height = 0;
  if (!ElementSize(element, width, height)) return -1;
  return LayerKindFromType(ReadAttr(element, "type"));
}

void ReadLayerXml(const TiXmlElement* e, int index, TLayerReadContext& context) {
  CMangaEngine& engine = *context.engine;
  CTVROpenInfo& info = *context.info;
  const TTvrObjectHooks& hooks = TvrObjectHooks();
  const std::uint32_t start = GetTickMs();
  const std::int32_t id = ReadIntAttr(e, "id", 0);
  const std::int32_t parentId = ReadIntAttr(e, "parentId", -1);
  const bool visible = ReadBoolAttr(e, "visible", true);
  const bool readPixels = info.loadData != 0 && !(info.skipHidden != 0 && !visible);
  bool rebuild = info.refreshLayers != 0;
  const bool replace = info.replaceById != 0;
  // An unnamed layer is listed by its place in the file (counted from 1), so that a message
  // naming layers never shows an empty entry.
  const std::wstring name = ReadTextAttr(e, "name");
  const std::wstring listed = name.empty() ? L"#" + std::to_wstring(index + 1) : name;

  int width = 0, height = 0;
  if (!ElementSize(e, width, height)) return;
  const std::int32_t kind = LayerKindFromType(ReadAttr(e, "type"));
  CMangaLayer* layer = nullptr;
  if (kind >= 0) {
    if (replace) {
      layer = engine.GetLayerById(id);
      if (layer == nullptr) return;
      layer->SetType(kind);
    } else {
      layer = AddLayerAbove(engine, kind);
      if (layer == nullptr) return;
    }
  }

  if (layer != nullptr) {
    const bool raster = kind == CMangaLayer::k32bpp || kind == CMangaLayer::k8bpp ||
                        kind == CMangaLayer::k1bpp;
    if (raster) {
      if (!replace) layer->SetSize(width, height);
      if (readPixels && !ReadLayerPixels(*layer, kind, e, *context.pack, replace, width, height)) {
        info.missingData.push_back(listed);
      }
      if (kind == CMangaLayer::k32bpp) ReadEdgeEffect(*layer, e, rebuild);
      if (readPixels) AfterPixels(*layer, kind, rebuild);
      if (kind != CMangaLayer::k32bpp) layer->SetColor(ReadColorAttr(e, "color", 0));
      if (kind == CMangaLayer::k8bpp) ReadHalftone(*layer, e, info.screens != 0, info.refreshLayers != 0);
      if (hooks.readMaterials != nullptr) {
        hooks.readMaterials(*layer, e, context.pack, LayerChunkName(index, "overlay"));
      }
    } else if (kind == CMangaLayer::kText) {
      if (readPixels) {
        layer->GetTile32().Resize(width, height);
        if (!ReadLayerPixels(*layer, kind, e, *context.pack, false, width, height)) {
          info.missingData.push_back(listed);
        }
        AfterPixels(*layer, kind, rebuild);
      }
      CTextBalloon& text = layer->GetTextBalloon();
      text.ClearLines();
      ReadTextXml(e, text, context.fonts);
      text.SetColor(ReadColorAttr(e, "color", 0));
    } else if (kind == CMangaLayer::kVector) {
      if (replace) layer->GetVectors().Clear();
      if (hooks.readVectors != nullptr) {
        hooks.readVectors(*layer, e, context.pack, LayerChunkName(index, "vector"), context.fonts);
      }
      layer->SetVectorSerial(ReadIntAttr(e, "vectorCount", layer->GetVectors().Count()));
      layer->Update();
    } else if (kind == CMangaLayer::kFolder) {
      layer->SetFolderOpen(ReadBoolAttr(e, "folderOpen", true));
    }

    ReadCommonProperties(*layer, e);
    std::int32_t newId = id;
    std::int32_t newParent = parentId;
    if (info.append != 0) {
      newId = Shifted(id, context.idShift);
      if (parentId != -1) newParent = Shifted(parentId, context.idShift);
      FitLayerToCanvas(*layer, engine.GetWidth(), engine.GetHeight());
    }
    layer->SetId(newId);
    layer->SetParentId(newParent);
  }
  info.loadTimes.push_back(GetTickMs() - start);
  info.loadedNames.push_back(name);
}

}  // namespace reru
