#include "fileformats/native/TvpFastSave.h"

#include <memory>

#include "document/MangaEngine.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/ChunkPack.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileSeek.h"
#include "foundation/LittleEndian.h"
#include "foundation/SystemServices.h"

namespace reru {
namespace {

std::string PixelChunkName(int index) { return "layer" + std::to_string(index) + "img"; }

// Appends the previous file's pixel chunks of every layer that did not change to the new pack,
// under the index the layer has now. A layer the previous file does not know, or whose chunk is
// missing there, gets nothing; the final check of the container then refuses the file.
bool CopyUnchangedChunks(CMangaEngine& engine, CTVRSaveFastInfo& info, const std::wstring& prevPath,
                         const std::wstring& tmpPack) {
  std::string xmlText;
  std::uint64_t packOffset = 0;
  std::uint64_t packEnd = 0;
  if (!ReadTvpXmlText(prevPath, xmlText, packOffset, packEnd)) return false;

  // Only the previous file's layer list is needed: ids map to its chunk indices. Read without its
  // pixels, it takes no time worth telling, and its layer steps would take the window's bar back
  // to the start after the layers written.
  std::uint32_t start = GetTickMs();
  CMangaEngine previous(engine.GetAlign(), engine.GetSystem());
  info.openInfo.loadData = 0;
  const bool structureRead =
      LoadTvrText(previous, xmlText, prevPath, packOffset, packEnd, nullptr, info.openInfo, nullptr);
  info.stepTimes.push_back(GetTickMs() - start);
  if (!structureRead) return false;

  CPackerDecode source;
  source.SetOffset(packOffset);
  if (!source.Open(prevPath)) return false;
  CFileSeek target;
  if (!target.OpenAppend(tmpPack)) return false;
  const int count = engine.GetLayers().Count();
  for (int i = 0; i < count; ++i) {
    const CMangaLayer* layer = engine.GetLayer(i);
    if (layer == nullptr || layer->IsVector() || layer->IsModified()) continue;
    const int j = previous.GetIndexById(layer->GetId());
    if (j < 0) continue;
    start = GetTickMs();
    // A layer without a chunk there (a folder) simply has none here either.
    source.CopyChunk(PixelChunkName(j), PixelChunkName(i), target);
    info.copyTimes.push_back(GetTickMs() - start);
    if (target.HasWriteError()) break;
  }
  const bool written = !target.HasWriteError();
  const bool closed = target.Close();
  source.Close();
  return written && closed;
}

}  // namespace

bool SaveTvpFast(CMangaEngine& engine, CTVRSaveFastInfo& info, const std::wstring& prevPath,
                 const std::wstring& tmpXml, const std::wstring& tmpPack, const std::wstring& newPath) {
  if (newPath == prevPath) return false;
  if (!FileExists(prevPath)) {
    CTVRSaveOption whole;
    whole.progress = info.progress;
    const bool ok = SaveTvp(engine, newPath, whole);
    if (ok) engine.ClearLayerModifiedFlags();
    return ok;
  }

  const std::int32_t createTime = engine.GetCreateTime();
  const std::int32_t revision = engine.GetRevision();
  CTVRSaveOption options;
  options.modifiedOnly = 1;
  options.progress = info.progress;
  std::uint32_t start = GetTickMs();
  bool ok = WriteTvrXml(engine, tmpXml, tmpPack, options);
  info.stepTimes.push_back(GetTickMs() - start);
  if (ok) ok = CopyUnchangedChunks(engine, info, prevPath, tmpPack);
  if (ok) {
    start = GetTickMs();
    // The join checks the new container before it takes the new path's place.
    ok = PackTvp(tmpXml, tmpPack, newPath);
    info.stepTimes.push_back(GetTickMs() - start);
  }
  RemoveFile(tmpXml);
  RemoveFile(tmpPack);
  if (ok) {
    start = GetTickMs();
    ok = ValidateTvp(newPath);
    info.stepTimes.push_back(GetTickMs() - start);
  }
  if (ok) {
    engine.ClearLayerModifiedFlags();
  } else {
    engine.SetCreateTime(createTime);
    engine.SetRevision(revision);
  }
  return ok;
}

}  // namespace reru
