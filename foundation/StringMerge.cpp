/*
 * Grows a zero-filled heap block by doubling and copies bytes to its end. Every append, number and
 * padding goes through Append, which keeps the length below the capacity and the bytes after the
 * content zero; that is what terminates the buffer.
 */
#include "foundation/StringMerge.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace reru {

CStringMerge::CStringMerge() : buffer_(static_cast<std::uint8_t*>(std::calloc(16, 1))) {
  if (buffer_ == nullptr) throw std::bad_alloc();
}

CStringMerge::~CStringMerge() { std::free(buffer_); }

bool CStringMerge::Append(const void* data, std::uint32_t n) {
  const std::uint64_t needed = static_cast<std::uint64_t>(length_) + n;
  // 64-bit arithmetic keeps the sum and the doubling from wrapping. One byte stays spare for the
  // terminator: 15 bytes fit a capacity of 16, 16 bytes need 32.
  std::uint64_t capacity = capacity_;
  while (capacity - 1 < needed) capacity *= 2;
  if (capacity > 0xFFFFFFFFull) return false;
  if (capacity != capacity_) {
    // A failed realloc leaves the old block valid, so the members change only after it succeeds.
    void* grown = std::realloc(buffer_, static_cast<std::size_t>(capacity));
    if (grown == nullptr) return false;
    buffer_ = static_cast<std::uint8_t*>(grown);
    std::memset(buffer_ + capacity_, 0, static_cast<std::size_t>(capacity - capacity_));
    capacity_ = static_cast<std::uint32_t>(capacity);
  }
  if (n > 0) std::memcpy(buffer_ + length_, data, n);
  length_ += n;
  return true;
}

bool CStringMerge::AppendString(const char* text) {
  return Append(text, static_cast<std::uint32_t>(std::strlen(text)));
}

bool CStringMerge::AppendInt32(std::uint32_t value) {
  // Low byte first on any machine: 0x12345678 is stored as 78 56 34 12.
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                             static_cast<std::uint8_t>(value >> 16),
                             static_cast<std::uint8_t>(value >> 24)};
  return Append(b, 4);
}

bool CStringMerge::AppendInt16(std::uint16_t value) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  return Append(b, 2);
}

bool CStringMerge::AppendInt8(std::uint8_t value) { return Append(&value, 1); }

bool CStringMerge::Align(std::uint32_t alignment) {
  if (alignment != 2 && alignment != 4) return true;
  const std::uint32_t rest = length_ % alignment;
  if (rest == 0) return true;
  // At length 5 and alignment 4 the rest is 1, so three zeros bring the length to 8.
  const std::uint8_t zeros[4] = {0, 0, 0, 0};
  return Append(zeros, alignment - rest);
}

}  // namespace reru
