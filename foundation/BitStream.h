#pragma once
// A growable byte buffer with a cursor that can also address single bits. Stream bit k is bit
// (k mod 8) of byte k / 8, least significant first, so 32-bit values written at a byte boundary
// come out least significant byte first. Once an allocation fails every later reservation fails.

#include <cstdint>

namespace reru {

class CBitStream {
 public:
  explicit CBitStream(std::int32_t growthStep);
  ~CBitStream();
  CBitStream(const CBitStream&) = delete;
  CBitStream& operator=(const CBitStream&) = delete;

  // Frees the buffer and returns to the empty state; the failed flag stays.
  void Clear();
  bool Rewind();
  // Room for n more bytes from the cursor, growing by at least one step.
  bool Reserve(std::int32_t n);

  bool WriteInt32(std::uint32_t value);
  bool WriteBytes(const void* source, std::int32_t n);
  bool WriteBits(const void* source, std::int32_t bits);
  // 0 without moving when the 4 bytes are not there.
  std::uint32_t ReadInt32();
  bool ReadBytes(void* destination, std::int32_t n);
  bool ReadBits(void* destination, std::int32_t bits);

  bool SeekBytes(std::int32_t n);
  bool SeekBits(std::int32_t n);
  // Completes the current byte with 1 bits (fill) or 0 bits.
  bool PadToByte(bool fill);
  // Completes the byte, then pads with 0xFF (fill) or 0x00 bytes to a multiple of 4.
  bool AlignWrite4(bool fill);
  bool AlignRead(std::int32_t alignment);

  std::uint8_t* GetBuffer() const { return buffer_; }
  // The byte position: after writing, the number of bytes produced.
  std::int32_t GetLength() const { return bytePos_; }
  std::int32_t GetCapacity() const { return capacity_; }
  std::int32_t GetBitPosition() const { return bitPos_; }
  bool IsFailed() const { return failed_; }

 private:
  // True when bits [cursor, cursor + bits) lie inside the buffer.
  bool HasBits(std::int64_t bits) const;
  void PutBits(const std::uint8_t* source, std::int32_t bits);
  void GetBits(std::uint8_t* destination, std::int32_t bits);

  std::int32_t growthStep_;
  std::int32_t currentStep_;
  std::int32_t capacity_ = 0;
  bool failed_ = false;
  std::int32_t bytePos_ = 0;
  std::int32_t bitPos_ = 0;
  std::uint8_t* buffer_ = nullptr;
};

}  // namespace reru
