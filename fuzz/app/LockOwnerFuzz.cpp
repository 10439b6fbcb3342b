// The lock file beside a document another user opened: any bytes at all, read for the name the
// open path shows.

#include <fstream>
#include <string>

#include "app/LockInfo.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"

TV_FUZZ_TARGET(LockOwner) {
  const std::filesystem::path path = tvfuzz::ScratchPath("page.tvp.lock");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::wstring name = CLockInfo::ReadOwner(reru::Utf8ToWide(path.string()));
  TV_FUZZ_CHECK(name.size() <= CLockInfo::kOwnerUnits);
  TV_FUZZ_CHECK(name == CLockInfo::DecodeOwner(data, size));
  // Whatever it holds, the name is whole characters: no surrogate halves reach the message.
  for (wchar_t c : name) TV_FUZZ_CHECK(c < 0xD800 || c >= 0xE000);
}
