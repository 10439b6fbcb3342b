/*
 * Loads a regular file into a malloc buffer that the object owns and swaps in only once every byte
 * has arrived.
 */
#include "foundation/FileRead.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "foundation/FileHelpers.h"
#include "foundation/TextConvert.h"

namespace reru {

CFileRead::~CFileRead() { std::free(m_buffer); }

bool CFileRead::Read(const std::wstring& path) {
  if (!FileExists(path)) return false;
  std::FILE* f = OpenCFile(path, L"rb");
  if (f == nullptr) return false;
  // The size of the open file, not of the path: the file may change between the two.
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      st.st_size > std::numeric_limits<std::int32_t>::max()) {
    std::fclose(f);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  auto* buffer = static_cast<std::uint8_t*>(std::malloc(size));
  const bool whole = buffer != nullptr && std::fread(buffer, 1, size, f) == size;
  std::fclose(f);
  if (!whole) {
    std::free(buffer);
    return false;
  }
  // The old buffer is freed this late so that a failure above leaves m_buffer and m_size as a
  // matching pair. Pointers taken from an earlier Read become invalid here.
  std::free(m_buffer);
  m_buffer = buffer;
  m_size = static_cast<std::int32_t>(size);
  return true;
}

}  // namespace reru
