/*
 * Turns the objects of a vector layer into "S" elements and back. Writing puts the attributes
 * shared by the kinds on the element first, then those of the object's own kind, and sends image
 * and text pictures to the pack. Reading goes the same way: an object is added to the list, takes
 * the shared attributes, then gets its shape from the setter that fits "type". The two halves
 * agree only through attribute names, defaults and chunk numbering, so a change to one needs the
 * same change in the other.
 */
#include "fileformats/objects/VectorXml.h"

#include <tinyxml.h>

#include <cmath>
#include <vector>

#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "fileformats/native/TextXml.h"
#include "fileformats/native/TvrValues.h"
#include "fileformats/objects/ObjectAttributes.h"
#include "fileformats/objects/ObjectChunks.h"
#include "fileformats/objects/ObjectNumbers.h"
#include "fileformats/objects/Scene3DXml.h"
#include "foundation/ChunkPack.h"
#include "foundation/XmlHelpers.h"
#include "image/Geometry.h"

namespace reru {
namespace {

using P = TMangaVectorProp;

// An object's picture is usually encoded without the stream having to grow.
constexpr std::int32_t kObjectStreamGrowth = 1 << 20;

struct TPicture {
  int bpp = 0;
  int width = 1;
  int height = 1;
};

// The size of the object's picture at its depth (1 x 1 for a depth it has no picture of).
TPicture PictureOf(const CMangaVector& object) {
  // The depth is kept as reported even when it is none of the three below, so "bpp" then tells the
  // reader a depth that TakePicture refuses.
  TPicture picture;
  picture.bpp = object.GetImageBpp();
  switch (picture.bpp) {
    case 32:
      picture.width = object.GetImage32().Width();
      picture.height = object.GetImage32().Height();
      break;
    case 8:
      picture.width = object.GetImage8().Width();
      picture.height = object.GetImage8().Height();
      break;
    case 1:
      picture.width = object.GetImage1().Width();
      picture.height = object.GetImage1().Height();
      break;
    default:
      break;
  }
  return picture;
}

// The picture as chunk `name`; false when there is none at the object's depth or it could not be
// stored.
bool AddPictureChunk(CPackerEncode& pack, const std::string& name, const CMangaVector& object) {
  switch (object.GetImageBpp()) {
    case 32:
      return AddRowChunk(pack, name, object.GetImage32(), kObjectStreamGrowth);
    case 8:
      return AddRowChunk(pack, name, object.GetImage8(), kObjectStreamGrowth);
    case 1:
      return AddRowChunk(pack, name, object.GetImage1(), kObjectStreamGrowth);
    default:
      return false;
  }
}

// "bin" and the chunk, when a pack is given; false when the chunk failed.
bool WritePicture(TiXmlElement* s, const CMangaVector& object, CPackerEncode* pack, const std::string& name) {
  // Having no pack is a success: the element simply carries no "bin".
  if (pack == nullptr) return true;
  if (!AddPictureChunk(*pack, name, object)) return false;
  // Set only once the chunk is in the pack, so an element never names a chunk that failed. The
  // readers here do not look at "bin"; they build the name again from the prefix and the element's
  // place.
  s->SetAttribute("bin", name.c_str());
  return true;
}

// Written with or without a pack. A stored chunk is decoded with the width, height and depth given
// here, so these must describe the same picture that went into the chunk.
void WritePictureSize(TiXmlElement* s, const TPicture& picture) {
  SetCompactAttr(s, "width", picture.width);
  SetCompactAttr(s, "height", picture.height);
  SetCompactAttr(s, "bpp", picture.bpp);
}

// The numbers run on without a mark between points: two points give four numbers and three commas.
// ReadPoints regroups them by two; an empty list gives empty text.
std::string PointText(const std::vector<CVector2<double>>& points) {
  std::string text;
  for (const CVector2<double>& p : points) {
    if (!text.empty()) text += ',';
    text += RealToStrCompact(p.x) + ',' + RealToStrCompact(p.y);
  }
  return text;
}

// Like PointText but with three numbers a point, so two points give six numbers. Only the kind
// tells the two layouts apart: strokes must be read back by ReadStrokePoints.
std::string StrokeText(const std::vector<CStrokePoint>& points) {
  std::string text;
  for (const CStrokePoint& p : points) {
    if (!text.empty()) text += ',';
    text += RealToStrCompact(p.x) + ',' + RealToStrCompact(p.y) + ',' + RealToStrCompact(p.pressure);
  }
  return text;
}

const char* RectTypeName(std::int32_t type) {
  switch (type) {
    case P::kRect:
      return "rect";
    case P::kEllipse:
      return "ellipse";
    default:
      return "frect";
  }
}

const char* PolyTypeName(std::int32_t type) {
  switch (type) {
    case P::kPolygon:
      return "poly";
    case P::kFrame:
      return "frame";
    default:
      return "line";
  }
}

void WriteCommon(TiXmlElement* s, const CMangaVector& object) {
  const P& p = object.GetProp();
  // Opaque black is left out because ReadCommon assumes it when "c" is missing; the two constants
  // have to stay equal.
  if (p.color != 0xFF000000u) SetRgbAttr(s, "c", p.color);
  SetBoolAttr(s, "aa", p.antiAlias);
  SetTextAttr(s, "name", p.name);
  SetBoolAttr(s, "visible", p.visible);
  SetCompactAttr(s, "alpha", p.alpha);
  // A turned picture or text would come back upright without it.
  const double rotation = object.GetRotation();
  // Zero and non-finite angles are left out; ReadCommon calls SetRotation only when "rot" has a
  // value.
  if (rotation != 0.0 && std::isfinite(rotation)) SetRealAttr(s, "rot", rotation);
}

// The counterpart is ReadComicTemplateXml, which turns a missing measure into 0, so each measure
// is written even when it is 0.
void WriteComicTemplate(TiXmlElement* s, const TComicTemplate& comic) {
  s->SetAttribute("type", "comic");
  SetRealAttr(s, "innerWidth", comic.innerWidth);
  SetRealAttr(s, "innerHeight", comic.innerHeight);
  SetRealAttr(s, "outerWidth", comic.outerWidth);
  SetRealAttr(s, "outerHeight", comic.outerHeight);
  SetRealAttr(s, "cutSize", comic.cutSize);
  SetBoolAttr(s, "open", comic.open);
  SetRealAttr(s, "openOffset", comic.openOffset);
}

// The kind's own attributes; false when a picture chunk failed.
bool WriteKind(TiXmlElement* s, const CMangaVector& object, CPackerEncode* pack, const std::string& chunk) {
  const P& p = object.GetProp();
  const NRECT& r = object.GetRect();
  switch (p.type) {
    // A stroke gets no "type": ReadKind takes an element without one as a stroke. Giving strokes a
    // type here would make them unreadable there.
    case P::kStroke:
      SetCompactAttr(s, "r", p.lineWidth);
      // Left out at 0, which is what ReadKind assumes when "m" is missing.
      if (p.strokeMinRate != 0.0) SetCompactAttr(s, "m", p.strokeMinRate);
      // The opacity is already in "alpha" from WriteCommon, and that is the attribute ReadCommon
      // takes it from.
      if (p.alpha != 255) SetCompactAttr(s, "a", p.alpha);
      s->SetAttribute("p", StrokeText(object.GetStrokePoints()).c_str());
      return true;
    case P::kRect:
    case P::kEllipse:
    case P::kFrameRect:
      s->SetAttribute("type", RectTypeName(p.type));
      if (p.type == P::kFrameRect) SetCompactAttr(s, "r", p.lineWidth);
      SetCompactAttr(s, "x", r.x);
      SetCompactAttr(s, "y", r.y);
      SetCompactAttr(s, "w", r.width);
      SetCompactAttr(s, "h", r.height);
      // Rounding is written only when switched on. ReadRound leaves alone whatever is missing, so
      // an absent "round" keeps the value the shape's setter left.
      if (p.type == P::kRect && p.round) {
        SetBoolAttr(s, "round", true);
        SetRealAttr(s, "roundRate", p.roundRate);
      }
      return true;
    case P::kPolygon:
      s->SetAttribute("type", "poly");
      if (p.round) {
        SetBoolAttr(s, "round", true);
        SetRealAttr(s, "roundRate", p.roundRate);
      }
      SetBoolAttr(s, "oddEven", p.oddEven);
      s->SetAttribute("p", PointText(object.GetPoints()).c_str());
      return true;
    case P::kFrame:
    case P::kLine:
      s->SetAttribute("type", PolyTypeName(p.type));
      SetCompactAttr(s, "r", p.lineWidth);
      s->SetAttribute("p", PointText(object.GetPoints()).c_str());
      return true;
    case P::kImage: {
      s->SetAttribute("type", "img");
      SetCompactAttr(s, "x", r.x);
      SetCompactAttr(s, "y", r.y);
      WritePictureSize(s, PictureOf(object));
      SetCompactAttr(s, "dpi", p.dpi);
      SetCompactAttr(s, "zoomx", p.zoomX);
      SetCompactAttr(s, "zoomy", p.zoomY);
      SetCompactAttr(s, "repeatx", p.repeatX);
      SetCompactAttr(s, "repeaty", p.repeatY);
      // With a pack, a picture that cannot be stored makes this false, yet the attributes set
      // above stay on the element.
      return WritePicture(s, object, pack, chunk);
    }
    case P::kText:
      WriteTextXml(s, object.GetTextBalloon());
      // Text keeps its place in "ofsx" and "ofsy" rather than "x" and "y", and ReadText looks only
      // for those names.
      SetIntAttr(s, "ofsx", r.x);
      SetIntAttr(s, "ofsy", r.y);
      WritePictureSize(s, PictureOf(object));
      return WritePicture(s, object, pack, chunk);
    case P::kComicTemplate:
      WriteComicTemplate(s, p.comic);
      return true;
    case P::k3D:
      WriteScene3DXml(object, s);
      return true;
    default:
      // A kind not listed above leaves just the common attributes and does not fail the save.
      return true;
  }
}

// --- Reading -------------------------------------------------------------------------------

std::vector<CVector2<double>> ReadPoints(const TiXmlElement* s) {
  const std::vector<double> n = SplitPointNumbers(ReadAttr(s, "p"), 2);
  std::vector<CVector2<double>> points;
  points.reserve(n.size() / 2);
  // The test on i + 1 drops an incomplete last pair: five numbers give points at i = 0 and 2, and
  // i = 4 stops the loop. Both coordinates are bounded one by one.
  for (std::size_t i = 0; i + 1 < n.size(); i += 2) points.push_back({BoundCoordinate(n[i]), BoundCoordinate(n[i + 1])});
  return points;
}

std::vector<CStrokePoint> ReadStrokePoints(const TiXmlElement* s) {
  const std::vector<double> n = SplitPointNumbers(ReadAttr(s, "p"), 3);
  std::vector<CStrokePoint> points;
  points.reserve(n.size() / 3);
  // The same rule by threes: seven numbers give two points, since i = 6 would need a ninth number.
  // Only x and y are bounded; the pressure is passed on as read.
  for (std::size_t i = 0; i + 2 < n.size(); i += 3) {
    points.push_back({BoundCoordinate(n[i]), BoundCoordinate(n[i + 1]), n[i + 2]});
  }
  return points;
}

// Has to run before ReadKind, which hands the name read here to the comic template and 3D setters.
void ReadCommon(CMangaVector& object, const TiXmlElement* s) {
  P& p = object.GetProp();
  p.color = ReadRgbAttr(s, "c", 0xFF000000u);
  if (HasValue(s, "rot")) object.SetRotation(ReadRealAttr(s, "rot", 0.0));
  p.antiAlias = ReadTrueAttr(s, "aa");
  p.name = ReadTextAttr(s, "name");
  // A missing "visible" keeps the flag the new object came with.
  if (HasValue(s, "visible")) p.visible = ReadTrueAttr(s, "visible");
  // Text that is no integer leaves the opacity as it was.
  if (const std::optional<std::int32_t> alpha = ParseInt(ReadAttr(s, "alpha"))) {
    // Only the low eight bits are kept: 300 becomes 44 and -1 becomes 255.
    p.alpha = static_cast<std::uint8_t>(*alpha & 0xFF);
  }
}

// Overwrites only what the element states, so it has to follow the setter that makes the shape;
// called earlier, its values could be replaced by the setter's own.
void ReadRound(CMangaVector& object, const TiXmlElement* s) {
  P& p = object.GetProp();
  if (HasValue(s, "round")) p.round = ReadTrueAttr(s, "round");
  if (HasValue(s, "roundRate")) p.roundRate = ReadRealAttr(s, "roundRate", p.roundRate);
}

// A move to the element's position; empty text is 0, text that is no number keeps the place.
void MoveGuarded(CMangaVector& object, const TiXmlElement* s, const char* xName, const char* yName) {
  const auto coordinate = [s](const char* name, int kept) {
    const std::string text = ReadAttr(s, name);
    if (text.empty()) return 0;
    const std::optional<double> value = ParseReal(text);
    // The number is bounded before it is cut to an integer, so the conversion works on a limited
    // value.
    return value ? TruncToInt(BoundCoordinate(*value)) : kept;
  };
  object.SetPosition(coordinate(xName, object.GetX()), coordinate(yName, object.GetY()));
}

// Decodes the chunk at the depth named by `bpp` and gives the picture to the object with the
// kind; false for another depth.
bool TakePicture(CMangaVector& object, std::int32_t kind, const std::string& bpp, const CObjectChunk& chunk,
                 int width, int height) {
  // The depth is compared as text, so just the exact spellings "32", "8" and "1" are taken. On
  // false the object is unchanged: ReadText then renders the text, while ReadImage goes on with
  // the other attributes.
  if (bpp == "32") {
    CImageTile32 picture;
    DecodeRowChunk(chunk, width, height, picture);
    object.SetImage(kind, picture);
  } else if (bpp == "8") {
    CImageTile8 picture;
    DecodeRowChunk(chunk, width, height, picture);
    object.SetImage(kind, picture);
  } else if (bpp == "1") {
    CImageTile1 picture;
    DecodeRowChunk(chunk, width, height, picture);
    object.SetImage(kind, picture);
  } else {
    return false;
  }
  return true;
}

void ReadImage(CMangaVector& object, const TiXmlElement* s, CPackerDecode* pack, const std::string& chunkName) {
  const int width = ReadIntAttr(s, "width", 0);
  const int height = ReadIntAttr(s, "height", 0);
  const std::string bpp = ReadAttr(s, "bpp");
  if (pack != nullptr) {
    // A fully transparent picture has an empty chunk; it comes back empty at its size.
    const CObjectChunk chunk(pack, chunkName);
    // Without a pack, or with the chunk missing, SetImage is not called and the object does not
    // become an image, though its position and scaling are still read below.
    if (chunk.State() != CObjectChunk::EState::Missing) TakePicture(object, P::kImage, bpp, chunk, width, height);
  }
  object.SetPosition(ReadTruncAttr(s, "x", 0), ReadTruncAttr(s, "y", 0));
  P& p = object.GetProp();
  // A missing zoom or resolution is stored as 0, whereas missing repeats keep the object's present
  // values.
  p.zoomX = ReadRealAttr(s, "zoomx", 0.0);
  p.zoomY = ReadRealAttr(s, "zoomy", 0.0);
  p.dpi = ReadIntAttr(s, "dpi", 0);
  if (HasValue(s, "repeatx")) p.repeatX = ReadIntAttr(s, "repeatx", p.repeatX);
  if (HasValue(s, "repeaty")) p.repeatY = ReadIntAttr(s, "repeaty", p.repeatY);
}

void ReadText(CMangaVector& object, const TiXmlElement* s, CPackerDecode* pack, const std::string& chunkName,
              const CFontList* fonts) {
  // Makes the object a text first, so that the balloon fetched next belongs to it and can be
  // filled in place.
  object.SetText(L"");
  CTextBalloon& balloon = object.GetTextBalloon();
  ReadTextXml(s, balloon, fonts);
  // Replaces the name ReadCommon took from the element: a text object is called after its first
  // line.
  object.GetProp().name = balloon.GetFirstLine();
  // The position must be known before the text may be rendered at the end of this function.
  MoveGuarded(object, s, "ofsx", "ofsy");
  const std::string bpp = ReadAttr(s, "bpp");
  // An element without "bpp" goes straight to rendering. One with "0" opens the chunk, but
  // TakePicture refuses the depth and the text is rendered as well.
  if (pack != nullptr && !bpp.empty()) {
    const CObjectChunk chunk(pack, chunkName);
    if (chunk.State() != CObjectChunk::EState::Missing &&
        TakePicture(object, P::kText, bpp, chunk, ReadIntAttr(s, "width", 0), ReadIntAttr(s, "height", 0))) {
      // Applied once more after the picture was handed over, so a numeric offset in the element
      // has the last word on the position.
      MoveGuarded(object, s, "ofsx", "ofsy");
      return;
    }
  }
  // No stored picture to be had: the text is drawn again, in place.
  object.RenderText(balloon);
}

// Picks the setter by "type" and fills in what the setter does not take. An unknown type is no
// error: the object stays in the list with its common attributes only.
void ReadKind(CMangaVector& object, const TiXmlElement* s, CPackerDecode* pack, const std::string& chunkName,
              const CFontList* fonts) {
  const std::string type = ReadAttr(s, "type");
  P& p = object.GetProp();
  if (type.empty()) {
    const double m = HasValue(s, "m") ? ReadRealAttr(s, "m", 0.0) : 0.0;
    object.SetStroke(ReadStrokePoints(s), ReadCoordinateAttr(s, "r", 0.0), m, true);
  } else if (type == "rect" || type == "ellipse" || type == "frect") {
    const double x = ReadCoordinateAttr(s, "x", 0.0);
    const double y = ReadCoordinateAttr(s, "y", 0.0);
    const double w = ReadCoordinateAttr(s, "w", 0.0);
    const double h = ReadCoordinateAttr(s, "h", 0.0);
    if (type == "rect") object.SetRect(x, y, w, h);
    else if (type == "ellipse") object.SetEllipse(x, y, w, h);
    else object.SetFrameRect(x, y, w, h, ReadCoordinateAttr(s, "r", 0.0));
    ReadRound(object, s);
  } else if (type == "poly") {
    // The fixed arguments are starting values; ReadRound and "oddEven" then replace those the
    // element states.
    object.SetPolygon(ReadPoints(s), false, 1.0);
    ReadRound(object, s);
    if (HasValue(s, "oddEven")) p.oddEven = ReadTrueAttr(s, "oddEven");
  } else if (type == "frame") {
    object.SetFrame(ReadPoints(s), ReadCoordinateAttr(s, "r", 0.0));
  } else if (type == "line") {
    // The two fixed arguments have no attribute behind them: WriteKind stores just "r" and "p" for
    // a line beside its type.
    object.SetLine(ReadPoints(s), false, 0.5, ReadCoordinateAttr(s, "r", 0.0));
  } else if (type == "img") {
    ReadImage(object, s, pack, chunkName);
  } else if (type == "text") {
    ReadText(object, s, pack, chunkName, fonts);
  } else if (type == "comic") {
    // The setter goes first, since the geometry is then read straight into the object's own comic
    // settings.
    object.SetComicTemplate(p.name);
    ReadComicTemplateXml(s, p.comic);
  } else if (type == "3d") {
    object.Set3D(p.name);
    ReadScene3DXml(object, s);
  }
}

}  // namespace

bool WriteVectorXml(const CMangaLayer& layer, TiXmlElement* parent, std::uint8_t flag, CPackerEncode* pack,
                    const std::string& prefix) {
  (void)flag;
  bool ok = true;
  const CMangaVectors& objects = layer.GetVectors();
  for (int j = 0; j < objects.Count(); ++j) {
    const CMangaVector& object = *objects.Get(j);
    TiXmlElement s("S");
    WriteCommon(&s, object);
    // WriteKind stands before "&& ok" so that it still runs after an earlier failure; the other
    // way round, the remaining objects would lose their kind's attributes. The chunk number is the
    // list index, so object 2 gets the prefix followed by "2".
    ok = WriteKind(&s, object, pack, prefix + std::to_string(j)) && ok;
    // The parent receives a copy, so the element has to be complete by now.
    parent->InsertEndChild(s);
  }
  return ok;
}

bool ReadVectorXml(CMangaLayer& layer, const TiXmlElement* parent, CPackerDecode* pack, const std::string& prefix,
                   const CFontList* fonts, TProgressFunc progress) {
  const int n = XmlChildCount(parent, "S");
  CMangaVectors& objects = layer.GetVectors();
  int i = 0;
  // The counter follows the elements, not the list: if the layer already holds three objects, the
  // first one read still takes chunk prefix + "0". It also advances when an element is skipped,
  // which keeps later elements on their own chunks.
  for (const TiXmlElement* s = parent != nullptr ? parent->FirstChildElement("S") : nullptr; s != nullptr;
       s = s->NextSiblingElement("S"), ++i) {
    int index = 0;
    CMangaVector* object = objects.Add(index);
    // Null means the list took no more objects; the element is passed over and gives no progress
    // step.
    if (object == nullptr) continue;
    object->SetEngine(layer.GetEngine());
    ReadCommon(*object, s);
    ReadKind(*object, s, pack, prefix + std::to_string(i), fonts);
    // The thumbnail is made only after the kind was read, when the object has its final shape and
    // picture.
    object->ResetThumbnail();
    object->UpdateThumbnail();
    ProgressCount(progress, i, n);
  }
  // Done once after the loop rather than per object, and also when no element was found.
  layer.ResizeThumbnails();
  layer.UpdateThumbnails();
  return true;
}

// Overwrites all seven fields, so nothing of the settings' earlier content survives; a missing
// measure becomes 0.
void ReadComicTemplateXml(const TiXmlElement* element, TComicTemplate& comic) {
  comic.innerWidth = ReadRealAttr(element, "innerWidth", 0.0);
  comic.innerHeight = ReadRealAttr(element, "innerHeight", 0.0);
  comic.outerWidth = ReadRealAttr(element, "outerWidth", 0.0);
  comic.outerHeight = ReadRealAttr(element, "outerHeight", 0.0);
  comic.cutSize = ReadRealAttr(element, "cutSize", 0.0);
  comic.open = ReadTrueAttr(element, "open");
  comic.openOffset = ReadRealAttr(element, "openOffset", 0.0);
}

}  // namespace reru
