#pragma once
// Takes a fuzz input apart as a script: small numbers that pick operations and their arguments,
// and runs of bytes that operations consume. An input that runs out reads as zeros, so every
// input is a complete script.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tvfuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  std::size_t Remaining() const { return size_ - at_; }

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  std::uint32_t U32() { return U16() | (static_cast<std::uint32_t>(U16()) << 16); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  bool Flag() { return (Byte() & 1) != 0; }

  // Up to n bytes, fewer when the input ends.
  std::string Bytes(std::size_t n) {
    n = std::min(n, Remaining());
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }
  std::string Rest() { return Bytes(Remaining()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace tvfuzz
