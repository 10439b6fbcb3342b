// Feeds arbitrary bytes as "shortcut.xml" to the shortcut table's reader, then writes and reads
// the result again: the reader must neither crash nor lose commands, and what it accepted must
// survive a round trip.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/TextConvert.h"
#include "i18n/shortcuts/TovrinShortcut.h"

namespace {

std::string TempPath(const char* name) {
  return "/tmp/tv_fuzz_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = TempPath("in.xml");
  const std::string output = TempPath("out.xml");
  if (std::FILE* f = std::fopen(input.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  CTovrinShortcut table;
  table.LoadShortcuts(reru::Utf8ToWide(input));
  if (table.commands.size() != 141) std::abort();

  if (table.SaveShortcuts(reru::Utf8ToWide(output))) {
    CTovrinShortcut again;
    again.ClearAllBindings();
    again.LoadShortcuts(reru::Utf8ToWide(output));
    for (std::size_t i = 0; i < table.commands.size(); ++i) {
      // A key that is only modifiers is not written, so compare bound commands only.
      if (table.commands[i].key.empty()) continue;
      if (!again.commands[i].SameBinding(table.commands[i])) std::abort();
    }
  }
  std::remove(input.c_str());
  std::remove(output.c_str());
  return 0;
}
