#pragma once
// An append-only byte buffer that always stays zero-terminated.

#include <cstdint>

namespace reru {

class CStringMerge {
 public:
  CStringMerge();
  ~CStringMerge();
  CStringMerge(const CStringMerge&) = delete;
  CStringMerge& operator=(const CStringMerge&) = delete;

  // False, with nothing appended, when the buffer cannot grow; the content stays.
  bool Append(const void* data, std::uint32_t n);
  bool AppendString(const char* text);
  bool AppendInt32(std::uint32_t value);
  bool AppendInt16(std::uint16_t value);
  bool AppendInt8(std::uint8_t value);
  // Pads with zeros to a multiple of 2 or 4; any other alignment does nothing.
  bool Align(std::uint32_t alignment);

  std::uint8_t* GetBuffer() const { return buffer_; }
  std::uint32_t GetLength() const { return length_; }
  std::uint32_t GetCapacity() const { return capacity_; }

 private:
  std::uint8_t* buffer_;
  std::uint32_t capacity_ = 16;
  std::uint32_t length_ = 0;
};

}  // namespace reru
