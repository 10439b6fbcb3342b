// A vector layer file: any bytes, read into a vector layer, written back and read again.

#include <string>

#include "fileformats/objects/VectorFile.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/objects/ObjectChecks.h"

TV_FUZZ_TARGET(VectorFile) {
  const std::filesystem::path path = tvfuzz::ScratchPath("layer.rvl");
  tvfuzz::WriteFileBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  reru::CMangaLayer layer;
  layer.SetType(reru::CMangaLayer::kVector);
  const bool read = reru::LoadVectorFile(layer, reru::Utf8ToWide(path.string()), nullptr);
  // A file that is refused leaves the layer as it was.
  if (!read) TV_FUZZ_CHECK(layer.GetVectors().Count() == 0);
  tvfuzz::CheckObjects(layer);

  // What was read is written whole and reads back as as many objects.
  const std::filesystem::path again = tvfuzz::ScratchPath("again.rvl");
  TV_FUZZ_CHECK(reru::SaveVectorFile(100, 100, layer, reru::Utf8ToWide(again.string())));
  reru::CMangaLayer copy;
  copy.SetType(reru::CMangaLayer::kVector);
  TV_FUZZ_CHECK(reru::LoadVectorFile(copy, reru::Utf8ToWide(again.string()), nullptr));
  TV_FUZZ_CHECK(copy.GetVectors().Count() == layer.GetVectors().Count());
}
