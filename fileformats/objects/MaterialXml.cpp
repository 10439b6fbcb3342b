/*
 * Turns a layer's overlay items into "Material" elements and back. On writing, WriteItem fills one
 * element per item and stores a picture's pixels in the pack under the prefix plus the item's
 * index. On reading, the elements are counted in the same way to find those chunks again; pictures
 * go through ReadBitmap, and frames are collected in a property record and handed to AddShape. The
 * overlay is rendered after the last element.
 */
#include "fileformats/objects/MaterialXml.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "fileformats/native/TvrValues.h"
#include "fileformats/objects/ObjectChunks.h"
#include "foundation/ChunkPack.h"

namespace reru {
namespace {

// Material pictures are small; the stream grows as rows come.
constexpr std::int32_t kMaterialStreamGrowth = 1024;

// The top byte of the colour is not written; ReadColour fills it with 0xFF.
void WriteColour(TiXmlElement* m, const CMangaLayerOverlayProp& p) {
  SetIntAttr(m, "red", (p.colour >> 16) & 0xFF);
  SetIntAttr(m, "green", (p.colour >> 8) & 0xFF);
  SetIntAttr(m, "blue", p.colour & 0xFF);
}

// Each channel keeps only its low eight bits, so a stored 256 becomes 0 and cannot spill into the
// channel above. Red 255, green 128 and blue 0 give 0xFFFF8000.
std::uint32_t ReadColour(const TiXmlElement* m) {
  const auto byte = [m](const char* name) { return static_cast<std::uint32_t>(ReadIntAttr(m, name, 0)) & 0xFFu; };
  return 0xFF000000u | byte("red") << 16 | byte("green") << 8 | byte("blue");
}

// Writes the item; false when its picture chunk failed.
bool WriteItem(TiXmlElement* m, const CMangaLayerOverlayData& item, CPackerEncode* pack, const std::string& name) {
  const CMangaLayerOverlayProp& p = item.GetProp();
  if (item.IsBitmap()) {
    const CImageTile32& picture = item.GetImage();
    m->SetAttribute("type", "bitmap");
    SetIntAttr(m, "width", picture.Width());
    SetIntAttr(m, "height", picture.Height());
    m->SetAttribute("bpp", "32");
    SetRealAttr(m, "x", p.x);
    SetRealAttr(m, "y", p.y);
    SetRealAttr(m, "mulx", p.mulx);
    SetRealAttr(m, "muly", p.muly);
    SetRealAttr(m, "rot", p.rot);
    // Without a pack the element still carries size and placement but gets no "bin", and this
    // counts as success.
    if (pack == nullptr) return true;
    // "bin" is set only once the chunk is in the pack, so an element never names a chunk that
    // failed. ReadBitmap does not look at "bin"; it rebuilds the name from the element's position.
    if (!AddRowChunk(*pack, name, picture, kMaterialStreamGrowth)) return false;
    m->SetAttribute("bin", name.c_str());
    return true;
  }
  if (item.IsFrameRect()) {
    m->SetAttribute("type", "frameRect");
    SetRealAttr(m, "x0", p.x0);
    SetRealAttr(m, "y0", p.y0);
    SetRealAttr(m, "x1", p.x1);
    SetRealAttr(m, "y1", p.y1);
  } else {
    m->SetAttribute("type", "framePoly");
    SetIntAttr(m, "num", static_cast<std::int64_t>(p.points.size()));
    for (std::size_t j = 0; j < p.points.size(); ++j) {
      const std::string index = std::to_string(j);
      SetRealAttr(m, ("x" + index).c_str(), p.points[j].x);
      SetRealAttr(m, ("y" + index).c_str(), p.points[j].y);
    }
  }
  SetIntAttr(m, "fw", p.fw);
  WriteColour(m, p);
  return true;
}

// The polygon's points "x<j>", "y<j>" for j below "num", in one pass over the attributes: "num"
// is bounded by the number of attributes, and a coordinate that is missing or no number is 0.
std::vector<CVector2<double>> ReadPolygon(const TiXmlElement* m) {
  std::int64_t attributes = 0;
  for (const TiXmlAttribute* a = m->FirstAttribute(); a != nullptr; a = a->Next()) ++attributes;
  // The attribute count caps the allocation: a "num" of 1000000 on an element with 12 attributes
  // makes 12 points, and a negative one makes none.
  const std::int64_t count = std::clamp<std::int64_t>(ReadIntAttr(m, "num", 0), 0, attributes);
  std::vector<CVector2<double>> points(static_cast<std::size_t>(count));
  for (const TiXmlAttribute* a = m->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* name = a->Name();
    // An empty name stops at the first test, before name[1] is read. Asking for a digit right
    // after the letter also rejects "x-1", which from_chars would accept as a negative index.
    if ((name[0] != 'x' && name[0] != 'y') || name[1] < '0' || name[1] > '9') continue;
    const std::string_view digits(name + 1);
    std::int64_t j = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), j);
    // The whole rest of the name must be a number that fits: "x3a" stops before the end, a huge
    // index sets ec, and an index at or past count would write outside the vector.
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() || j >= count) continue;
    // "x010" is not "x10": the writer never pads.
    if (digits.size() > 1 && digits[0] == '0') continue;
    const double value = ParseReal(a->Value()).value_or(0.0);
    CVector2<double>& point = points[static_cast<std::size_t>(j)];
    (name[0] == 'x' ? point.x : point.y) = value;
  }
  return points;
}

void ReadBitmap(CMangaLayerOverlay& overlay, const TiXmlElement* m, CPackerDecode* pack, const std::string& name) {
  int index = 0;
  CMangaLayerOverlayData* item = overlay.GetItems().Add(index);
  // When the overlay takes no more items, the element is dropped.
  if (item == nullptr) return;
  item->SetKind(CMangaLayerOverlayData::kBitmap);
  const CObjectChunk chunk(pack, name);
  // Without its chunk a picture has no pixels; an empty chunk is a transparent picture of its size.
  if (chunk.State() != CObjectChunk::EState::Missing) {
    DecodeRowChunk(chunk, ReadIntAttr(m, "width", 0), ReadIntAttr(m, "height", 0), item->GetImage());
  }
  // The mipmap is attached and updated after decoding, so that it is built from the finished
  // pixels.
  item->GetMipmap().Attach(&item->GetImage());
  item->GetMipmap().UpdateAll();
  CMangaLayerOverlayProp p;
  p.x = ReadRealAttr(m, "x", 0.0);
  p.y = ReadRealAttr(m, "y", 0.0);
  p.mulx = ReadRealAttr(m, "mulx", 1.0);
  p.muly = ReadRealAttr(m, "muly", 1.0);
  p.rot = ReadRealAttr(m, "rot", 0.0);
  item->SetPropFrom(p);
}

}  // namespace

bool WriteMaterialXml(const CMangaLayer& layer, TiXmlElement* parent, CPackerEncode* pack, const std::string& prefix) {
  bool ok = true;
  const CMangaLayerOverlayItems& items = layer.GetOverlay().GetItems();
  for (int i = 0; i < items.Count(); ++i) {
    TiXmlElement m("Material");
    // WriteItem stands to the left of && so that it runs even after a failure. If item 1 of 3
    // fails, all three elements are still written and the result is false.
    ok = WriteItem(&m, *items.Get(i), pack, prefix + std::to_string(i)) && ok;
    // InsertEndChild stores a copy, so the element has to be complete by now.
    parent->InsertEndChild(m);
  }
  return ok;
}

void ReadMaterialXml(CMangaLayer& layer, const TiXmlElement* parent, CPackerDecode* pack, const std::string& prefix) {
  CMangaLayerOverlay& overlay = layer.GetOverlay();
  int i = 0;
  // i advances for every "Material", including frames and types that are skipped, because the
  // writer numbered chunks by item position. With a frame first and a picture second, the
  // picture's chunk is prefix + "1". A null parent gives no items, but the overlay is still
  // rendered.
  for (const TiXmlElement* m = parent != nullptr ? parent->FirstChildElement("Material") : nullptr; m != nullptr;
       m = m->NextSiblingElement("Material"), ++i) {
    const std::string type = ReadAttr(m, "type");
    if (type == "bitmap") {
      ReadBitmap(overlay, m, pack, prefix + std::to_string(i));
      continue;
    }
    if (type != "frameRect" && type != "framePoly") continue;
    CMangaLayerOverlayProp p;
    const bool rect = type == "frameRect";
    if (rect) {
      p.x0 = ReadRealAttr(m, "x0", 0.0);
      p.y0 = ReadRealAttr(m, "y0", 0.0);
      // The far corner falls back to 100, so a frame with no stored corners spans 0 to 100 on both
      // axes.
      p.x1 = ReadRealAttr(m, "x1", 100.0);
      p.y1 = ReadRealAttr(m, "y1", 100.0);
    } else {
      p.points = ReadPolygon(m);
    }
    p.fw = ReadIntAttr(m, "fw", 4);
    p.colour = ReadColour(m);
    overlay.AddShape(p, rect, false);
  }
  overlay.Render();
}

}  // namespace reru
