/*
 * Loads a description and its pack into an engine, either as a whole document, as layers appended
 * to the present ones, or as layers replaced by id. The document's own values are first gathered
 * in a TDocumentPart and the layer limit is checked, so a refused file leaves the engine's
 * document as it was. Only then are the values applied and the layers read one by one, followed by
 * id repair, the choice of the current layer and the merged picture. An exception in that second
 * stage takes the newly added layers out again.
 */
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "fileformats/native/DescriptionXml.h"
#include "fileformats/native/DocumentSteps.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/native/TvrLayerXml.h"
#include "fileformats/native/TvrNames.h"
#include "fileformats/native/TvrValues.h"
#include "foundation/ChunkPack.h"
#include "foundation/Progress.h"
#include "foundation/TimeTag.h"
#include "foundation/XmlHelpers.h"

namespace reru {
namespace {

// Further "Snap" elements are ignored; they do not fail the load.
constexpr int kMaxSnaps = 10;
constexpr int kVanishingPoints = 4;

// Everything the description says of the document itself, gathered (and checked) before the
// document is touched.
struct TDocumentPart {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t dpi = 0;
  bool checker = true;
  // Red, green, blue. An empty entry means the attribute was absent, and the engine keeps its own
  // value for that channel.
  std::optional<std::int32_t> bg[3];
  std::int32_t createTime = 0;
  bool hasUpdate = false;
  std::int32_t revision = 0;
  // True when the creation stamp is missing or a stamp's tag does not match its time; it reaches
  // the caller as stampFlag 1.
  bool stampsUnverified = false;
  std::vector<CSnapData> snaps;
  std::vector<CMangaGuideData> guides;
  bool hasColour = false;
  TColourSettings colour;
  bool hasComic = false;
  TComicGuide comic;
};

// A real coordinate cut to an integer, kept inside the int32 range.
std::int32_t TruncToInt(double value) {
  // Casting a double outside the int32 range is undefined, so the value is clamped first:
  // 3000000000.0 becomes 2147483647, while -2.7 is simply cut to -2. NaN cannot arrive, as
  // ReadRealAttr gives its fallback for it.
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, kLow, kHigh));
}

CVector2<double> ReadPoint(const TiXmlElement* point) {
  return CVector2<double>(ReadRealAttr(point, "x", 0.0), ReadRealAttr(point, "y", 0.0));
}

// The kind numbers are the positions in the writer's SnapTypeName table, from 0 "para" to 4
// "vanish", so both sides must change together.
CSnapData ReadSnap(const TiXmlElement* e) {
  CSnapData snap;
  snap.name = ReadTextAttr(e, "name");
  const std::string type = ReadAttr(e, "type");
  if (type == "radial" || type == "circle") {
    snap.kind = type == "radial" ? 1 : 2;
    snap.centre = IPOINT(TruncToInt(ReadRealAttr(e, "x", 0.0)), TruncToInt(ReadRealAttr(e, "y", 0.0)));
  } else if (type == "curve") {
    snap.kind = 3;
    snap.flag = ReadAttr(e, "ellipse") == "true" ? 1 : 0;
    for (const TiXmlElement* p = e->FirstChildElement("point"); p != nullptr;
         p = p->NextSiblingElement("point")) {
      snap.curve.push_back(ReadPoint(p));
    }
  } else if (type == "vanish") {
    snap.kind = 4;
    for (const TiXmlElement* p = e->FirstChildElement("point");
         p != nullptr && snap.count < kVanishingPoints; p = p->NextSiblingElement("point")) {
      // The count serves as the next index and as the number of points read. The loop condition
      // stops it at 4, which keeps the index in bounds; a file with two points leaves it at 2.
      snap.points[static_cast<std::size_t>(snap.count++)] = ReadPoint(p);
    }
  } else {
    // An unknown type also ends here and becomes a "para" snap with angle 0, so the other snaps
    // keep their places in the list.
    snap.kind = 0;
    snap.angle = type == "para" ? ReadRealAttr(e, "rad", 0.0) : 0.0;
  }
  return snap;
}

// Reads the colour settings and their profile chunks (a profile that cannot be read is left out).
void ReadColour(const TiXmlElement* e, CPackerDecode& pack, TColourSettings& colour) {
  colour.enabled = ReadBoolAttr(e, "enabled", false);
  colour.cmykView = ReadBoolAttr(e, "cmykView", false);
  colour.blackPoint = ReadBoolAttr(e, "blackPoint", true);
  colour.intent = RenderingIntentFromName(ReadAttr(e, "renderingIntent"));
  for (const TiXmlElement* p = e->FirstChildElement("ICCProfile"); p != nullptr;
       p = p->NextSiblingElement("ICCProfile")) {
    const std::string type = ReadAttr(p, "type");
    // Skipped before the chunk is read, so an unknown profile type costs no inflation.
    if (type != "rgb" && type != "cmyk") continue;
    TPackerHeader header;
    std::uint8_t* data = nullptr;
    if (!pack.ReadChunk(ReadAttr(p, "bin"), header, data)) continue;
    // The assignment replaces earlier data, so of two readable profiles of the same type the later
    // one wins.
    if (data != nullptr) {
      (type == "rgb" ? colour.rgbProfile : colour.cmykProfile).assign(data, data + header.rawSize);
    }
    std::free(data);
  }
}

void ReadComicGuide(const TiXmlElement* e, TComicGuide& guide) {
  // The element's presence is what says "enabled": the writer leaves it out for a guide that is
  // switched off.
  guide.enabled = true;
  guide.visible = ReadBoolAttr(e, "visible", false);
  guide.spread = ReadBoolAttr(e, "spread", false);
  guide.outerWidth = ReadRealAttr(e, "outerWidth", 2.0);
  guide.outerHeight = ReadRealAttr(e, "outerHeight", 2.0);
  guide.innerWidth = ReadRealAttr(e, "innerWidth", 1.0);
  guide.innerHeight = ReadRealAttr(e, "innerHeight", 1.0);
  guide.nuritashi = ReadRealAttr(e, "nuritashi", 0.3);
  guide.spineWidth = ReadRealAttr(e, "spineWidth", 0.0);
}

// False when a number the document cannot do without (canvas, resolution, background, stamps)
// is damaged.
bool ReadDocumentPart(const TiXmlElement* root, CPackerDecode& pack, TDocumentPart& part) {
  // A missing number is accepted as 0 here; only text that is not a whole number, such as "12px",
  // refuses the file.
  if (!ReadIntStrict(root, "width", 0, part.width) || !ReadIntStrict(root, "height", 0, part.height) ||
      !ReadIntStrict(root, "dpi", 0, part.dpi)) {
    return false;
  }
  part.checker = ReadBoolAttr(root, "checkerBG", true);
  const char* const bgNames[3] = {"bgColorR", "bgColorG", "bgColorB"};
  for (int i = 0; i < 3; ++i) {
    // Absent and damaged are told apart here: no text keeps the engine's channel, "abc" fails the
    // load, and "300" is taken as 255.
    if (!HasText(root, bgNames[i])) continue;
    std::int32_t value = 0;
    if (!ReadIntStrict(root, bgNames[i], 0, value)) return false;
    part.bg[i] = std::clamp(value, 0, 255);
  }

  const TiXmlElement* created = root->FirstChildElement("CreateTime");
  if (created != nullptr) {
    if (!ReadIntStrict(created, "time", 0, part.createTime)) return false;
    // The tag is checked against the attribute's text, not the parsed number, because WriteStamp
    // makes it from that same text.
    part.stampsUnverified = !CheckTimeTag(ReadAttr(created, "time"), ReadAttr(created, "timeHash"));
  } else {
    part.stampsUnverified = true;
  }
  const TiXmlElement* updated = root->FirstChildElement("UpdateTime");
  if (updated != nullptr) {
    // Parsed only so that a damaged time refuses the file; the value itself is not kept.
    std::int32_t time = 0;
    if (!ReadIntStrict(updated, "time", 0, time) || !ReadIntStrict(updated, "rev", 0, part.revision)) {
      return false;
    }
    part.hasUpdate = true;
    // This can only raise the flag, so a good update stamp does not hide a bad creation stamp.
    if (!CheckTimeTag(ReadAttr(updated, "time"), ReadAttr(updated, "timeHash"))) {
      part.stampsUnverified = true;
    }
  }

  const TiXmlElement* snaps = root->FirstChildElement("Snaps");
  // Without a "Snaps" element the loop does not run and the list stays empty; applying it then
  // clears the engine's snaps. Guides work the same way.
  for (const TiXmlElement* s = snaps != nullptr ? snaps->FirstChildElement("Snap") : nullptr;
       s != nullptr && static_cast<int>(part.snaps.size()) < kMaxSnaps; s = s->NextSiblingElement("Snap")) {
    part.snaps.push_back(ReadSnap(s));
  }
  const TiXmlElement* guides = root->FirstChildElement("Guides");
  for (const TiXmlElement* g = guides != nullptr ? guides->FirstChildElement("Guide") : nullptr;
       g != nullptr; g = g->NextSiblingElement("Guide")) {
    part.guides.push_back(CMangaGuideData{ReadIntAttr(g, "dir", 0), ReadRealAttr(g, "pos", 0.0)});
  }
  if (const TiXmlElement* colour = root->FirstChildElement("ICCProfiles")) {
    part.hasColour = true;
    ReadColour(colour, pack, part.colour);
  }
  if (const TiXmlElement* comic = root->FirstChildElement("ComicGuide")) {
    part.hasComic = true;
    ReadComicGuide(comic, part.comic);
  }
  return true;
}

// Called only after every check has passed. Snaps and guides replace the engine's lists even when
// empty, while colour settings and the comic guide are touched only if the file has their
// elements.
void ApplyDocumentPart(CMangaEngine& engine, const TDocumentPart& part, CTVROpenInfo& info) {
  SetDocumentCanvas(engine, part.width, part.height);
  engine.SetDpi(part.dpi);
  engine.SetCheckerBG(part.checker);
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i) {
    if (!part.bg[i]) continue;
    std::uint32_t& bg = engine.BgColor();
    // Clears one channel and puts the new value in, leaving the other bits alone: 0xFFFFFFFF with
    // red 16 becomes 0xFF10FFFF.
    bg = (bg & ~(0xFFu << shifts[i])) | (static_cast<std::uint32_t>(*part.bg[i]) << shifts[i]);
  }
  engine.SetCreateTime(part.createTime);
  info.createTime = part.createTime;
  if (part.hasUpdate) engine.SetRevision(part.revision);
  if (part.stampsUnverified) info.stampFlag = 1;
  engine.GetSnaps() = part.snaps;
  engine.GetGuides() = part.guides;
  if (part.hasColour) SetColourSettings(engine, part.colour);
  if (part.hasComic) engine.GetComicGuide() = part.comic;
}

// The root when it is a description's, else null.
const TiXmlElement* DescriptionRoot(const TiXmlDocument& doc) {
  const TiXmlElement* root = doc.RootElement();
  return root != nullptr && root->ValueStr() == "Tovrin" ? root : nullptr;
}

// Layers the elements would add.
int LayersToAdd(const TiXmlElement* layers) {
  // Elements of a kind the reader cannot build are left out, so they do not count towards the
  // layer limit.
  int n = 0;
  for (const TiXmlElement* e = layers->FirstChildElement("Layer"); e != nullptr;
       e = e->NextSiblingElement("Layer")) {
    if (LayerElementKind(e) >= 0) ++n;
  }
  return n;
}

void RemoveLayers(CMangaEngine& engine, const std::vector<const CMangaLayer*>& before) {
  CMangaEngine::LayerList& layers = engine.GetLayers();
  // Runs from the last index down, so a deletion does not shift the layers still to be visited.
  // Layers are recognised by pointer, not by id, since ids in a half-read state may repeat.
  for (int i = layers.Count() - 1; i >= 0; --i) {
    if (std::find(before.begin(), before.end(), layers.Get(i)) == before.end()) layers.Delete(i);
  }
}

// LoadTvrText without its guard against running out of memory before the document changes.
bool LoadDescription(CMangaEngine& engine, const std::string& xmlText, const std::wstring& packPath,
                     std::uint64_t packOffset, std::uint64_t packSize, const CFontList* fonts,
                     CTVROpenInfo& info, TProgressFunc progress) {
  CPackerDecode pack;
  pack.SetOffset(packOffset);
  // The pack must have exactly the size the caller expects; a pack of another size is refused
  // before the description is even parsed.
  if (!pack.Open(packPath) || pack.GetFileSize() != packSize) return false;
  TiXmlDocument doc;
  if (!ParseDescription(doc, xmlText)) return false;

  const bool append = info.append != 0;
  const bool replace = info.replaceById != 0;
  const bool documentLevel = !append && !replace;
  const TiXmlElement* root = DescriptionRoot(doc);
  const TiXmlElement* layersElement = root != nullptr ? root->FirstChildElement("Layers") : nullptr;
  // A foreign root or a missing "Layers" element is no refusal. It is handled as an empty
  // description, and a document that would end up without layers gets one below.
  if (layersElement == nullptr) root = nullptr;

  // Every check that can refuse the file comes before the document changes.
  TDocumentPart part;
  if (root != nullptr && documentLevel && !ReadDocumentPart(root, pack, part)) return false;
  CMangaEngine::LayerList& layers = engine.GetLayers();
  const int layersBefore = layers.Count();
  if (layersElement != nullptr && !replace &&
      layersBefore + LayersToAdd(layersElement) > CMangaEngine::kMaxLayers) {
    return false;
  }

  // Remembers which layers were there before the read, so that RemoveLayers can tell them from the
  // file's own.
  std::vector<const CMangaLayer*> before;
  for (int i = 0; i < layersBefore; ++i) before.push_back(layers.Get(i));
  try {
    TLayerReadContext context;
    context.engine = &engine;
    context.pack = &pack;
    context.fonts = fonts;
    context.info = &info;
    // Taken once, before the first layer is added, so it does not move while layers are being
    // read.
    context.idShift = engine.GetNextId();
    if (append && layersBefore > 0) layers.SelectSingle(layersBefore - 1);
    // Appending and replacing skip ReadDocumentPart, so the file's stamps are not checked and
    // count as unverified.
    if (!documentLevel) info.stampFlag = 1;

    std::int32_t active = layersBefore - 1;
    if (root != nullptr) {
      if (documentLevel) ApplyDocumentPart(engine, part, info);
      active = ReadIntAttr(layersElement, "active", active);
      const int count = XmlChildCount(layersElement, "Layer");
      int index = 0;
      for (const TiXmlElement* e = layersElement->FirstChildElement("Layer"); e != nullptr;
           e = e->NextSiblingElement("Layer"), ++index) {
        // A layer's pixels may take seconds: they count their way through its span of the read. The
        // first layer's start is told by its own first count: a report of 0 % would empty the
        // window's line, clock and all.
        if (index > 0) ProgressStep(progress, index, count);
        // Of 4 layers, the one at index 2 reports its progress between 50 and 75 percent. The
        // index counts every "Layer" element, also those of an unknown kind.
        const CProgressShare share(progress, 100.0 * index / count, 100.0 * (index + 1) / count);
        ReadLayerXml(e, index, context);
      }
    }
    // A description without layers still gives a whole document: canvas caches, a selection
    // mask and one layer.
    if (root == nullptr && documentLevel) SetDocumentCanvas(engine, engine.GetWidth(), engine.GetHeight());
    if (layers.Count() == 0) AddLayerAbove(engine, CMangaLayer::k32bpp);
    // Needs all layers in place, since a read layer can clash with one that was there before or
    // with another from the file.
    RepairDuplicateIds(engine);
    // After appending, the last layer becomes current, whatever the file's "active" says.
    engine.SetCurrentLayer(append ? layers.Count() - 1 : active);
    RefreshMergedPicture(engine);
  } catch (const std::exception&) {
    // Out of memory half-way: the file's layers go again, none of them stays half-read.
    RemoveLayers(engine, before);
    // The list may be empty after the removal, and a document must keep at least one layer.
    if (layers.Count() == 0) AddLayerAbove(engine, CMangaLayer::k32bpp);
    engine.SetCurrentLayer(layers.ActiveIndex());
    return false;
  }
  return true;
}

}  // namespace

bool LoadTvrText(CMangaEngine& engine, const std::string& xmlText, const std::wstring& packPath,
                 std::uint64_t packOffset, std::uint64_t packSize, const CFontList* fonts,
                 CTVROpenInfo& info, TProgressFunc progress) {
  // The loading counters hold this read's times alone.
  CMangaBench::GetInstance().ResetLoad();
  // Covers parsing and gathering, which run outside the inner handler. No layer has been added at
  // that point, so there is nothing to take back.
  try {
    return LoadDescription(engine, xmlText, packPath, packOffset, packSize, fonts, info, progress);
  } catch (const std::exception&) {
    return false;
  }
}

bool LoadTvr(CMangaEngine& engine, const std::wstring& xmlPath, const std::wstring& packPath,
             std::uint64_t packOffset, std::uint64_t packSize, const CFontList* fonts,
             CTVROpenInfo& info, TProgressFunc progress) {
  std::string text;
  if (!ReadDescriptionText(xmlPath, text)) return false;
  return LoadTvrText(engine, text, packPath, packOffset, packSize, fonts, info, progress);
}

}  // namespace reru
