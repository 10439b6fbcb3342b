#include "fileformats/native/TvpDocument.h"

#include <cstdio>

#include "document/MangaEngine.h"
#include "fileformats/native/TvpContainer.h"
#include "foundation/FileHelpers.h"
#include "foundation/SafeReplace.h"
#include "foundation/TextConvert.h"

namespace reru {
namespace {

// The two parts of a save on their way into the container: fresh names beside the target, so
// that they use the target's disk, never another user's files, and go again on every path.
class TPartFiles {
 public:
  explicit TPartFiles(const std::wstring& target) {
    // The empty file reserves the stem the two parts are named after.
    TTempBeside stem = CreateTempBeside(WideToUtf8(target));
    if (stem.stream == nullptr) return;
    std::fclose(stem.stream);
    stem_ = Utf8ToWide(stem.tempPath);
  }
  ~TPartFiles() {
    if (stem_.empty()) return;
    RemoveFile(Xml());
    RemoveFile(Pack());
    RemoveFile(stem_);
  }
  TPartFiles(const TPartFiles&) = delete;
  TPartFiles& operator=(const TPartFiles&) = delete;

  bool Ok() const { return !stem_.empty(); }
  std::wstring Xml() const { return stem_ + L".tvr"; }
  std::wstring Pack() const { return stem_ + L".tvrbin"; }

 private:
  std::wstring stem_;
};

}  // namespace

bool SaveTvp(CMangaEngine& engine, const std::wstring& path, const CTVRSaveOption& options) {
  const std::int32_t createTime = engine.GetCreateTime();
  const std::int32_t revision = engine.GetRevision();
  CTVRSaveOption own = options;
  own.pack = nullptr;
  bool ok = false;
  {
    TPartFiles parts(path);
    ok = parts.Ok() && SaveTvr(engine, parts.Xml(), own) && PackTvp(parts.Xml(), parts.Pack(), path);
  }
  ok = ok && ValidateTvp(path);
  if (!ok) {
    engine.SetCreateTime(createTime);
    engine.SetRevision(revision);
  }
  return ok;
}

bool LoadTvpFile(CMangaEngine& engine, const std::wstring& path, const CFontList* fonts,
                 CTVROpenInfo& info, TProgressFunc progress) {
  std::string text;
  std::uint64_t packOffset = 0;
  std::uint64_t packEnd = 0;
  if (!ReadTvpXmlText(path, text, packOffset, packEnd)) return false;
  return LoadTvrText(engine, text, path, packOffset, packEnd, fonts, info, progress);
}

bool LoadTvpThumbnail(CImage32& image, const std::wstring& path, int& canvasWidth, int& canvasHeight) {
  std::string text;
  std::uint64_t packOffset = 0;
  std::uint64_t packEnd = 0;
  return ReadTvpXmlText(path, text, packOffset, packEnd) &&
         ReadTvrThumbnail(image, text, path, packOffset, canvasWidth, canvasHeight);
}

bool ReadTvpInfo(const std::wstring& path, CTVRFileInfo& info) {
  std::string text;
  std::uint64_t packOffset = 0;
  std::uint64_t packEnd = 0;
  return ReadTvpXmlText(path, text, packOffset, packEnd) && ReadTvrInfoText(info, text);
}

}  // namespace reru
