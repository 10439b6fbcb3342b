// The settings file: any bytes load without harm and cost at most the values they damage; the
// global settings read from it; and a file once loaded and saved stays the same through every
// later load and save.

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "imaging/MangaSystemConfig.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool IsValidUtf8(const std::string& text) { return reru::WideToUtf8(reru::Utf8ToWide(text)) == text; }

std::string SaveAndRead(const reru::CConfigFile& config, const std::filesystem::path& file) {
  TV_FUZZ_CHECK(config.Save(reru::Utf8ToWide(file.string())));
  return tvfuzz::ReadFileBytes(file);
}

}  // namespace

TV_FUZZ_TARGET(ConfigFile) {
  const std::filesystem::path file = tvfuzz::ScratchPath("config.xml");
  if (!tvfuzz::WriteFileBytes(file, std::string(reinterpret_cast<const char*>(data), size))) return;
  const std::wstring path = reru::Utf8ToWide(file.string());

  reru::CConfigFile config;
  config.Load(path);
  for (const reru::CConfigValues& section : config.Sections()) {
    for (const reru::CConfigValue& v : section) {
      if (v.type == reru::ConfigStr) TV_FUZZ_CHECK(IsValidUtf8(v.textValue));
    }
  }
  reru::CMangaSystem system;
  reru::LoadMangaSystem(config, system);

  const std::string once = SaveAndRead(config, file);
  reru::CConfigFile again;
  TV_FUZZ_CHECK(again.Load(path));
  TV_FUZZ_CHECK(again.SectionNames() == config.SectionNames());
  TV_FUZZ_CHECK(SaveAndRead(again, file) == once);

  // The global settings written back and read again change nothing. (One settings object per
  // input: making one builds its halftone screens, which is most of this harness's time.)
  reru::CConfigFile first;
  reru::SaveMangaSystem(first, system);
  reru::LoadMangaSystem(first, system);
  reru::CConfigFile second;
  reru::SaveMangaSystem(second, system);
  TV_FUZZ_CHECK(SaveAndRead(first, file) == SaveAndRead(second, file));
}
