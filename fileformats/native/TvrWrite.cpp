/*
 * Saves an engine's document as an XML description and a pack of binary chunks. BuildDescription
 * fills the XML tree in memory while the thumbnail, the colour profiles and the layers add their
 * chunks to the pack. WriteTvrXml then writes the tree to a temporary file, finishes the pack, and
 * puts the description in place last. The pack is either opened and closed here or supplied in the
 * options, in which case it is left open for the caller. Building changes the engine's creation
 * time and revision, and a failed save sets both back.
 */
#include <tinyxml.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <vector>

#include "document/MangaEngine.h"
#include "fileformats/native/DocumentSteps.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/native/TvrLayerXml.h"
#include "fileformats/native/TvrNames.h"
#include "fileformats/native/TvrValues.h"
#include "foundation/ChunkPack.h"
#include "foundation/DateText.h"
#include "foundation/NumberText.h"
#include "foundation/PathParts.h"
#include "foundation/Progress.h"
#include "foundation/SafeReplace.h"
#include "foundation/TextConvert.h"
#include "foundation/TimeTag.h"
#include "image/Image32.h"

namespace reru {
namespace {

// The longer side of a thumbnail. ReadTvrThumbnail refuses sides above its own limit of 1024, so
// this must stay within it.
constexpr int kThumbSide = 256;

std::int32_t Now() { return static_cast<std::int32_t>(std::time(nullptr)); }

// The tag is made from the very text stored in "time", which is what the reader checks it against;
// writing the number in another form on one side only would break the match.
void WriteStamp(TiXmlElement* e, std::int32_t seconds) {
  const std::string time = IntToStr(seconds);
  e->SetAttribute("time", time.c_str());
  e->SetAttribute("timeString", FormatLocalTimeStamp(seconds).c_str());
  e->SetAttribute("timeHash", MakeTimeTag(time).c_str());
}

// The thumbnail chunk: width x height pixels B, G, R, A, rows from the top, zlib.
bool WriteThumbnail(const CMangaEngine& engine, CPackerEncode& pack, TiXmlElement* root) {
  int w = 0, h = 0;
  TvrThumbnailSize(engine.GetWidth(), engine.GetHeight(), w, h);
  CImage32 image;
  if (!image.Resize(w, h)) return false;
  RenderThumbnail(engine, image);
  // The cast comes first so that the whole product is computed in size_t.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = image.GetLine(0, y);
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * w + x) * 4];
      // Lowest byte first, the order in which ReadTvrThumbnail puts the pixel together again:
      // 0xFF0000C8 is stored as C8 00 00 FF.
      p[0] = static_cast<std::uint8_t>(row[x]);
      p[1] = static_cast<std::uint8_t>(row[x] >> 8);
      p[2] = static_cast<std::uint8_t>(row[x] >> 16);
      p[3] = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  // The element is added even if the chunk failed; the returned false makes the whole save fail,
  // so that description is not put in place.
  const bool ok = pack.AddChunk(bytes.data(), bytes.size(), "thumb", kPackMethodZlib);
  TiXmlElement thumb("Thumb");
  SetIntAttr(&thumb, "width", w);
  SetIntAttr(&thumb, "height", h);
  thumb.SetAttribute("bin", "thumb");
  root->InsertEndChild(thumb);
  return ok;
}

const char* SnapTypeName(std::int32_t kind) {
  static const char* const kNames[] = {"para", "radial", "circle", "curve", "vanish"};
  // The order must match the kind numbers ReadSnap assigns. A further kind needs the table, both
  // range checks and the switch in WriteSnaps extended.
  return kind >= 0 && kind <= 4 ? kNames[kind] : "para";
}

void WritePoint(TiXmlElement* parent, const CVector2<double>& p) {
  TiXmlElement point("point");
  SetRealAttr(&point, "x", p.x);
  SetRealAttr(&point, "y", p.y);
  // TinyXML inserts a copy, so an element's attributes and children must be complete before it is
  // handed to its parent. The same holds for the other elements built here.
  parent->InsertEndChild(point);
}

void WriteSnaps(CMangaEngine& engine, TiXmlElement* root) {
  TiXmlElement snaps("Snaps");
  for (const CSnapData& snap : engine.GetSnaps()) {
    TiXmlElement e("Snap");
    SetTextAttr(&e, "name", snap.name);
    // An out-of-range kind is turned into 0 first, so that name and attributes agree: kind 9 is
    // written as "para" with its "rad".
    const std::int32_t kind = snap.kind >= 0 && snap.kind <= 4 ? snap.kind : 0;
    e.SetAttribute("type", SnapTypeName(kind));
    switch (kind) {
      case 1:
      case 2:
        SetIntAttr(&e, "x", snap.centre.x);
        SetIntAttr(&e, "y", snap.centre.y);
        break;
      case 3:
        SetBoolAttr(&e, "ellipse", snap.flag != 0);
        for (const CVector2<double>& p : snap.curve) WritePoint(&e, p);
        break;
      case 4:
        for (const CVector2<double>& p : snap.points) WritePoint(&e, p);
        break;
      default:
        SetRealAttr(&e, "rad", snap.angle);
        break;
    }
    snaps.InsertEndChild(e);
  }
  root->InsertEndChild(snaps);
}

void WriteGuides(const CMangaEngine& engine, TiXmlElement* root) {
  TiXmlElement guides("Guides");
  for (const CMangaGuideData& guide : engine.GetGuides()) {
    TiXmlElement e("Guide");
    SetIntAttr(&e, "dir", guide.dir);
    SetRealAttr(&e, "pos", guide.pos);
    guides.InsertEndChild(e);
  }
  root->InsertEndChild(guides);
}

bool WriteProfiles(const CMangaEngine& engine, CPackerEncode& pack, TiXmlElement* root) {
  TColourSettings cms;
  GetColourSettings(engine, cms);
  TiXmlElement e("ICCProfiles");
  SetBoolAttr(&e, "enabled", cms.enabled);
  SetBoolAttr(&e, "cmykView", cms.cmykView);
  SetBoolAttr(&e, "blackPoint", cms.blackPoint);
  e.SetAttribute("renderingIntent", CMangaEngineCMS::IntentName(cms.intent));
  bool ok = true;
  // The table holds references to the vectors in cms, so no profile is copied and cms must outlive
  // it.
  const struct {
    const std::vector<std::uint8_t>& data;
    const char* type;
    const char* bin;
  } profiles[] = {{cms.rgbProfile, "rgb", "icc_rgb"}, {cms.cmykProfile, "cmyk", "icc_cmyk"}};
  for (const auto& p : profiles) {
    if (p.data.empty()) continue;
    // The call stands to the left of "&& ok" so that the second profile is still added after the
    // first one failed.
    ok = pack.AddChunk(p.data.data(), p.data.size(), p.bin, kPackMethodZlib) && ok;
    TiXmlElement child("ICCProfile");
    child.SetAttribute("type", p.type);
    child.SetAttribute("bin", p.bin);
    e.InsertEndChild(child);
  }
  root->InsertEndChild(e);
  return ok;
}

void WriteComicGuide(const CMangaEngine& engine, TiXmlElement* root) {
  const TComicGuide& guide = engine.GetComicGuide();
  // No element means the guide is off; ReadComicGuide switches it on whenever the element exists.
  if (!guide.enabled) return;
  TiXmlElement e("ComicGuide");
  SetBoolAttr(&e, "visible", guide.visible);
  SetBoolAttr(&e, "spread", guide.spread);
  SetRealAttr(&e, "outerWidth", guide.outerWidth);
  SetRealAttr(&e, "outerHeight", guide.outerHeight);
  SetRealAttr(&e, "innerWidth", guide.innerWidth);
  SetRealAttr(&e, "innerHeight", guide.innerHeight);
  SetRealAttr(&e, "nuritashi", guide.nuritashi);
  SetRealAttr(&e, "spineWidth", guide.spineWidth);
  root->InsertEndChild(e);
}

// The whole description, with every chunk added to the pack on the way. False when a chunk
// could not be written; every layer is still processed.
bool BuildDescription(CMangaEngine& engine, CPackerEncode& pack, const CTVRSaveOption& options,
                      TiXmlDocument& doc) {
  doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
  TiXmlElement root("Tovrin");
  SetIntAttr(&root, "width", engine.GetWidth());
  SetIntAttr(&root, "height", engine.GetHeight());
  SetIntAttr(&root, "dpi", engine.GetDpi());
  SetBoolAttr(&root, "checkerBG", engine.IsTransBG());
  const std::uint32_t bg = engine.BgColor();
  // The channels go out as separate decimal numbers: 0xFF102030 gives 16, 32 and 48. The top byte
  // is not written.
  SetIntAttr(&root, "bgColorR", (bg >> 16) & 0xFF);
  SetIntAttr(&root, "bgColorG", (bg >> 8) & 0xFF);
  SetIntAttr(&root, "bgColorB", bg & 0xFF);

  const std::int32_t now = Now();
  // Zero stands for a document without a creation time; its first save supplies one, and later
  // saves keep it.
  if (engine.GetCreateTime() == 0) engine.SetCreateTime(now);
  TiXmlElement created("CreateTime");
  WriteStamp(&created, engine.GetCreateTime());
  root.InsertEndChild(created);
  TiXmlElement updated("UpdateTime");
  WriteStamp(&updated, now);
  // Raised before it is written, so the file carries the new number: an engine at revision 4
  // writes 5, and returns to 4 if the save fails.
  engine.IncrementRevision();
  SetIntAttr(&updated, "rev", engine.GetRevision());
  root.InsertEndChild(updated);

  bool ok = WriteThumbnail(engine, pack, &root);
  WriteSnaps(engine, &root);
  WriteGuides(engine, &root);
  ok = WriteProfiles(engine, pack, &root) && ok;
  WriteComicGuide(engine, &root);

  TiXmlElement layers("Layers");
  CMangaEngine::LayerList& list = engine.GetLayers();
  SetIntAttr(&layers, "active", list.ActiveIndex());
  const int count = list.Count();
  for (int i = 0; i < count; ++i) {
    // A layer's tiles may take seconds to code: they count their way through its span. The first
    // layer's start is told by its own first count: a report of 0 % would empty the window's line,
    // clock and all.
    if (i > 0) ProgressStep(options.progress, i, count);
    // With 5 layers, the second one reports between 20 and 40 percent.
    const CProgressShare share(options.progress, 100.0 * i / count, 100.0 * (i + 1) / count);
    // WriteLayerXml comes first in the expression, so a failed layer does not stop the ones after
    // it. The index given is the layer's position in the list.
    ok = WriteLayerXml(*list.Get(i), i, &layers, pack, options) && ok;
  }
  root.InsertEndChild(layers);
  doc.InsertEndChild(root);
  return ok;
}

}  // namespace

// Fits the canvas into the thumbnail side with its proportions kept, rounding down: 3000 x 2000
// gives 256 x 170. Sizes below 1 count as 1, which avoids a division by zero, and the 64-bit
// products cannot overflow.
void TvrThumbnailSize(int canvasWidth, int canvasHeight, int& width, int& height) {
  const std::int64_t w = canvasWidth > 0 ? canvasWidth : 1;
  const std::int64_t h = canvasHeight > 0 ? canvasHeight : 1;
  if (w >= h) {
    width = kThumbSide;
    height = static_cast<int>(kThumbSide * h / w);
  } else {
    height = kThumbSide;
    width = static_cast<int>(kThumbSide * w / h);
  }
  // A canvas beyond 256:1 would give a side of 0, and no image.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
}

bool WriteTvrXml(CMangaEngine& engine, const std::wstring& xmlPath, const std::wstring& packPath,
                 const CTVRSaveOption& options) {
  // Stays unopened when the caller supplies a pack; packPath is then not used.
  CPackerEncode ownPack;
  CPackerEncode* pack = options.pack;
  if (pack == nullptr) {
    if (!ownPack.Open(packPath)) return false;
    pack = &ownPack;
  }
  // Kept because BuildDescription changes both in the engine before it is known whether the save
  // succeeds.
  const std::int32_t createTime = engine.GetCreateTime();
  const std::int32_t revision = engine.GetRevision();
  TiXmlDocument doc;
  bool ok = false;
  try {
    ok = BuildDescription(engine, *pack, options, doc);
  } catch (const std::exception&) {
    ok = false;
  }

  // Pack first, description last: a description in place always finds its chunks.
  const std::string target = WideToUtf8(xmlPath);
  TTempBeside xml;
  if (ok) {
    xml = CreateTempBeside(target);
    // Flushing brings out write errors such as a full disk now, while the pack can still be
    // discarded.
    ok = xml.stream != nullptr && doc.SaveFile(xml.stream) && std::fflush(xml.stream) == 0;
  }
  if (pack == &ownPack) {
    if (ok) {
      // Closing can fail too, and its result decides whether the description may go in place.
      ok = ownPack.Close();
    } else {
      ownPack.Discard();
    }
  } else {
    // A supplied pack is only asked for errors so far; closing or discarding it is left to the
    // caller.
    ok = ok && !pack->HasWriteError();
  }
  // Stands on the left so that it runs after a failure as well and is told of it through ok.
  ok = FinishTempBeside(xml, target, ok) && ok;
  if (!ok) {
    engine.SetCreateTime(createTime);
    engine.SetRevision(revision);
  }
  return ok;
}

bool SaveTvr(CMangaEngine& engine, const std::wstring& path, const CTVRSaveOption& options) {
  // The pack lies beside the description under the same name: "page.tvr" goes with "page.tvrbin".
  return WriteTvrXml(engine, path, ReplaceExtension(path, L".tvrbin"), options);
}

}  // namespace reru
