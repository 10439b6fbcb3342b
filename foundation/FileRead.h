#pragma once
// Reads a whole file into one buffer. Callers read `m_buffer` and `m_size` directly after a
// successful Read.

#include <cstdint>
#include <string>

namespace reru {

class CFileRead {
 public:
  CFileRead() = default;
  ~CFileRead();
  CFileRead(const CFileRead&) = delete;
  CFileRead& operator=(const CFileRead&) = delete;

  // True only when the whole file arrived. A missing, empty, unreadable or too large file (2 GiB
  // and more), a short read or a failed allocation gives false and keeps the previous buffer.
  bool Read(const std::wstring& path);

  std::uint8_t* m_buffer = nullptr;  // from the C allocator, owned
  std::int32_t m_size = 0;
};

}  // namespace reru
