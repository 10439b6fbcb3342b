#pragma once
// The pieces of a crash-safe file replacement: write to a fresh file beside the target, then put
// it in place with one rename. Shared by the file stream and the whole-file helpers. Each step
// that fails notes the system's reason (WriteError.h), the bytes written through the stream
// included, so that a caller can say why a save failed.

#include <cstdio>
#include <string>

namespace reru {

struct TTempBeside {
  std::FILE* stream = nullptr;  // open for writing ("wb"), null on failure
  std::string tempPath;         // UTF-8 path of the temporary file
  int fd = -1;                  // the stream's file, for the flush to the disk
};

// Creates an empty temporary file in the folder of `targetUtf8`, with the permissions a new file
// there would get (or those of the existing target). A target that exists but may not be written
// is refused (EACCES), as it would be by writing it in place: the rename would otherwise replace
// a file the user made read-only.
TTempBeside CreateTempBeside(const std::string& targetUtf8);
// Flushes and closes the stream, then renames the temporary file over the target. With `keep`
// false, or when any step fails, the temporary file is removed and the target left alone.
// Returns true when the target now holds the new content.
bool FinishTempBeside(TTempBeside& temp, const std::string& targetUtf8, bool keep);

}  // namespace reru
