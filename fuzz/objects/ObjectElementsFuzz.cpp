// "S" and "Material" elements read with a pack. The input is a 32-bit little-endian length n,
// n bytes of XML whose root holds the elements, and the pack's bytes after them. The "S"
// children go into a vector layer (chunks "v0", "v1", ...), the "Material" children into the
// overlay of a 64 x 48 layer (chunks "m0", "m1", ...); both are then written into a new pack.

#include <tinyxml.h>

#include <string>

#include "document/MangaLayerOverlay.h"
#include "fileformats/objects/MaterialXml.h"
#include "fileformats/objects/VectorXml.h"
#include "foundation/ChunkPack.h"
#include "foundation/TextConvert.h"
#include "foundation/XmlParse.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/objects/ObjectChecks.h"

TV_FUZZ_TARGET(ObjectElements) {
  if (size < 4) return;
  const std::size_t n = data[0] | data[1] << 8 | data[2] << 16 | std::size_t(data[3]) << 24;
  const std::size_t xmlSize = n < size - 4 ? n : size - 4;
  const std::string xml(reinterpret_cast<const char*>(data + 4), xmlSize);
  const std::filesystem::path packPath = tvfuzz::ScratchPath("objects.tvrbin");
  tvfuzz::WriteFileBytes(packPath, std::string(reinterpret_cast<const char*>(data + 4 + xmlSize), size - 4 - xmlSize));

  TiXmlDocument doc;
  reru::ParseXmlText(doc, xml, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = doc.RootElement();
  reru::CPackerDecode pack;
  const bool opened = pack.Open(reru::Utf8ToWide(packPath.string()));

  reru::CMangaLayer vectors;
  vectors.SetType(reru::CMangaLayer::kVector);
  TV_FUZZ_CHECK(reru::ReadVectorXml(vectors, root, opened ? &pack : nullptr, "v", nullptr, nullptr));
  tvfuzz::CheckObjects(vectors);

  reru::CMangaLayer raster;
  raster.SetSize(64, 48);
  reru::ReadMaterialXml(raster, root, opened ? &pack : nullptr, "m");
  const reru::CMangaLayerOverlay& overlay = raster.GetOverlay();
  TV_FUZZ_CHECK(overlay.GetItems().Count() <= 1024);
  TV_FUZZ_CHECK(overlay.GetImage().Width() == 64 && overlay.GetImage().Height() == 48);
  for (int i = 0; i < overlay.GetItems().Count(); ++i) {
    const reru::CImageTile32& picture = overlay.GetItems().Get(i)->GetImage();
    tvfuzz::CheckPicture(picture.Width(), picture.Height());
  }
  pack.Close();

  // Whatever was read can be stored again.
  reru::CPackerEncode out;
  TV_FUZZ_CHECK(out.Open(reru::Utf8ToWide(tvfuzz::ScratchPath("out.tvrbin").string())));
  TiXmlElement layer("Layer");
  TV_FUZZ_CHECK(reru::WriteVectorXml(vectors, &layer, 1, &out, "v"));
  TV_FUZZ_CHECK(reru::WriteMaterialXml(raster, &layer, &out, "m"));
  TV_FUZZ_CHECK(out.Close());
}
