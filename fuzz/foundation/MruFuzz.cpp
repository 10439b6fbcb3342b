// The recent-file and recent-folder lists loaded from any settings file: entries in use are
// real, distinct paths within the capacity, and they survive a save, a load and a fresh Init.

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/Mru.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::vector<std::wstring> InUse(const reru::CMRU& mru) {
  return std::vector<std::wstring>(mru.Entries().begin(), mru.Entries().begin() + mru.Count());
}

void CheckList(reru::CConfigFile& store, int capacity, const char* prefix) {
  reru::CMRU mru;
  mru.Init(&store, capacity, "Config", prefix);
  TV_FUZZ_CHECK(mru.Load());
  const std::vector<std::wstring> entries = InUse(mru);
  TV_FUZZ_CHECK(mru.Count() >= 0 && mru.Count() <= capacity);
  TV_FUZZ_CHECK(static_cast<int>(mru.Entries().size()) == capacity);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TV_FUZZ_CHECK(!entries[i].empty());
    TV_FUZZ_CHECK(std::find(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end(), entries[i]) ==
                  entries.end());
  }

  // Saved into an empty store and loaded from it, the list is the same.
  reru::CConfigFile copy;
  TV_FUZZ_CHECK(mru.Save());
  mru.Init(&copy, capacity, "Config", prefix);
  TV_FUZZ_CHECK(mru.Count() == 0);
  TV_FUZZ_CHECK(mru.Save());
  TV_FUZZ_CHECK(copy.SectionNames().empty());
  mru.Init(&store, capacity, "Config", prefix);
  TV_FUZZ_CHECK(mru.Load());
  TV_FUZZ_CHECK(InUse(mru) == entries);
  mru.Init(&copy, capacity, "Config", prefix);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) TV_FUZZ_CHECK(mru.Add(*it));
  TV_FUZZ_CHECK(InUse(mru) == entries);
  TV_FUZZ_CHECK(mru.Save());
  reru::CMRU back;
  back.Init(&copy, capacity, "Config", prefix);
  TV_FUZZ_CHECK(back.Load());
  TV_FUZZ_CHECK(InUse(back) == entries);
}

}  // namespace

TV_FUZZ_TARGET(Mru) {
  const std::filesystem::path file = tvfuzz::ScratchPath("config.xml");
  if (!tvfuzz::WriteFileBytes(file, std::string(reinterpret_cast<const char*>(data), size))) return;
  reru::CConfigFile store;
  store.Load(reru::Utf8ToWide(file.string()));
  CheckList(store, 16, "MRUFiles");
  CheckList(store, 8, "MRUFolders");
  CheckList(store, 1, "MRUFiles");
}
