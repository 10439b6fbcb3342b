/*
 * Reads a document's thumbnail, size and layer counts from its description without building a
 * document. Both text readers parse the description afresh and go on only when the root element is
 * "Tovrin". The thumbnail alone needs the pack, for the one chunk its element names. ReadTvrInfo
 * first brings the file into memory with ReadDescriptionText, which the full loader uses too.
 */
#include <tinyxml.h>

#include <cstdlib>
#include <exception>

#include "document/ImageSizeClamp.h"
#include "fileformats/native/DescriptionXml.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/native/TvrObjectHooks.h"
#include "fileformats/native/TvrValues.h"
#include "foundation/ChunkPack.h"
#include "foundation/FileHelpers.h"
#include "image/Image32.h"

namespace reru {
namespace {

// Thumbnails are written 256 pixels on their longer side; this leaves room for larger ones.
constexpr int kMaxThumbSide = 1024;

// The returned element belongs to doc, so doc must outlive every use of it.
const TiXmlElement* ParseRoot(TiXmlDocument& doc, const std::string& text) {
  if (!ParseDescription(doc, text)) return nullptr;
  const TiXmlElement* root = doc.RootElement();
  return root != nullptr && root->ValueStr() == "Tovrin" ? root : nullptr;
}

}  // namespace

bool ReadTvrThumbnail(CImage32& image, const std::string& xmlText, const std::wstring& packPath,
                      std::uint64_t packOffset, int& canvasWidth, int& canvasHeight) {
  TiXmlDocument doc;
  const TiXmlElement* root = ParseRoot(doc, xmlText);
  if (root == nullptr) return false;
  // Set before the thumbnail is looked for, so a caller can have the canvas size even when the
  // result is false.
  canvasWidth = ReadIntAttr(root, "width", 0);
  canvasHeight = ReadIntAttr(root, "height", 0);
  const TiXmlElement* thumb = root->FirstChildElement("Thumb");
  if (thumb == nullptr) return false;
  const std::int32_t w = ReadIntAttr(thumb, "width", 0);
  const std::int32_t h = ReadIntAttr(thumb, "height", 0);
  // A larger claim is a damaged file and must not size an allocation or an inflation; bytes
  // past the pixels are tolerated, up to as many again.
  if (w < 1 || h < 1 || w > kMaxThumbSide || h > kMaxThumbSide) return false;
  // For 256 x 128 pixels this is 131072 bytes, and the chunk read is given a limit of 262144.
  const std::uint64_t needed = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4u;
  TPackerHeader header;
  std::uint8_t* data = nullptr;
  if (!ReadPackedChunk(packPath, packOffset, ReadAttr(thumb, "bin"), header, data, 2 * needed)) return false;
  // A chunk shorter than the pixels is refused here, before the loop below would read past its
  // end.
  const bool ok = data != nullptr && header.rawSize >= needed && image.Resize(w, h) &&
                  image.Width() == w && image.Height() == h;
  if (ok) {
    for (int y = 0; y < h; ++y) {
      std::uint32_t* row = image.GetLine(0, y);
      const std::uint8_t* p = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4u;
      for (int x = 0; x < w; ++x, p += 4) {
        // Shifts make the result independent of the machine's byte order: bytes 10 20 30 FF (hex)
        // give 0xFF302010.
        row[x] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                 static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      }
    }
  }
  std::free(data);
  return ok;
}

bool ReadTvrInfoText(CTVRFileInfo& info, const std::string& xmlText) {
  TiXmlDocument doc;
  const TiXmlElement* root = ParseRoot(doc, xmlText);
  if (root == nullptr) return false;
  info.width = ReadIntAttr(root, "width", 1);
  info.height = ReadIntAttr(root, "height", 1);
  info.dpi = ReadIntAttr(root, "dpi", 600);
  const TiXmlElement* layers = root->FirstChildElement("Layers");
  // Without a "Layers" element the call still succeeds, and the layer count stays as the caller
  // passed it.
  if (layers == nullptr) return true;
  const auto readComic = TvrObjectHooks().readComicTemplate;
  info.layerCount = 0;
  for (const TiXmlElement* layer = layers->FirstChildElement("Layer"); layer != nullptr;
       layer = layer->NextSiblingElement("Layer")) {
    ++info.layerCount;
    if (ReadAttr(layer, "type") != "vector") continue;
    for (const TiXmlElement* s = layer->FirstChildElement("S"); s != nullptr;
         s = s->NextSiblingElement("S")) {
      if (ReadAttr(s, "type") != "comic") continue;
      ++info.comicCount;
      if (readComic != nullptr) readComic(s, info.comic);
    }
  }
  return true;
}

bool ReadDescriptionText(const std::wstring& path, std::string& text) {
  std::FILE* f = OpenCFile(path, L"rb");
  if (f == nullptr) return false;
  text.clear();
  bool ok = true;
  // Growing the text can run out of memory; catching that here lets the file still be closed
  // below.
  try {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  } catch (const std::exception&) {
    ok = false;
  }
  // fread gives 0 both at the end and on an error; only ferror tells them apart.
  ok = ok && std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

bool ReadTvrInfo(CTVRFileInfo& info, const std::wstring& xmlPath) {
  std::string text;
  return ReadDescriptionText(xmlPath, text) && ReadTvrInfoText(info, text);
}

}  // namespace reru
