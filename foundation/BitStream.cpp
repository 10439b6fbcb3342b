/*
 * Stores and fetches bytes or single bits at one cursor shared by reading and writing, made of a
 * byte position and a bit offset of 0 to 7. Writes and forward seeks first go through Reserve,
 * which grows the buffer; reads go through HasBits and never grow it. At a byte boundary whole
 * bytes are copied directly, otherwise they are shifted or moved bit by bit. To read back what was
 * written, the cursor has to be moved back first, for instance with Rewind.
 */
#include "foundation/BitStream.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace reru {

namespace {

// Bits count from the least significant bit of each byte up.
void CopyBit(std::uint8_t* to, std::int64_t toBit, const std::uint8_t* from, std::int64_t fromBit) {
  // Bit 13, for example, is bit 5 of byte 1.
  std::uint8_t& byte = to[toBit >> 3];
  const std::uint8_t mask = static_cast<std::uint8_t>(1u << (toBit & 7));
  // The target bit is cleared first because fresh memory from realloc holds arbitrary values; the
  // neighbouring bits are kept.
  byte = static_cast<std::uint8_t>(byte & ~mask);
  if ((from[fromBit >> 3] >> (fromBit & 7)) & 1) byte |= mask;
}

}  // namespace

// A step below 1 becomes 1, since Reserve divides by it.
CBitStream::CBitStream(std::int32_t growthStep)
    : growthStep_(growthStep > 0 ? growthStep : 1), currentStep_(growthStep_) {}

CBitStream::~CBitStream() { Clear(); }

void CBitStream::Clear() {
  std::free(buffer_);
  buffer_ = nullptr;
  capacity_ = 0;
  bytePos_ = 0;
  bitPos_ = 0;
  currentStep_ = growthStep_;
}

bool CBitStream::Rewind() {
  bytePos_ = 0;
  bitPos_ = 0;
  return true;
}

bool CBitStream::Reserve(std::int32_t n) {
  if (failed_) return false;
  // A partly used byte at the cursor takes up one byte beyond the n asked for.
  const std::int64_t extra = bitPos_ != 0 ? 1 : 0;
  if (static_cast<std::int64_t>(bytePos_) + n + extra <= capacity_) return true;
  const std::int64_t step = currentStep_;
  // Growth is a whole number of steps that always covers n + extra: with a step of 100, a request
  // for 250 bytes adds 300, and one for 99 plus the partial byte adds 100.
  const std::int64_t grow = (n + extra < step) ? step : (n / step + 1) * step;
  const std::int64_t wanted = static_cast<std::int64_t>(capacity_) + grow;
  void* grown = nullptr;
  // Positions and capacity are 32-bit, so a larger buffer counts as a failed allocation.
  if (wanted <= std::numeric_limits<std::int32_t>::max()) {
    grown = std::realloc(buffer_, static_cast<std::size_t>(wanted));
  }
  // A failed realloc leaves the old block valid, so buffer_ still owns the data written so far.
  if (grown == nullptr) {
    failed_ = true;
    return false;
  }
  buffer_ = static_cast<std::uint8_t*>(grown);
  capacity_ = static_cast<std::int32_t>(wanted);
  return true;
}

bool CBitStream::HasBits(std::int64_t bits) const {
  // The bound is the capacity, which Reserve rounds up, so it says nothing about how many bytes
  // were really written; the caller has to know that.
  if (buffer_ == nullptr) return false;
  const std::int64_t end = static_cast<std::int64_t>(bytePos_) * 8 + bitPos_ + bits;
  return end <= static_cast<std::int64_t>(capacity_) * 8;
}

// Does no bounds check: the caller must have reserved the room.
void CBitStream::PutBits(const std::uint8_t* source, std::int32_t bits) {
  std::int64_t k = static_cast<std::int64_t>(bytePos_) * 8 + bitPos_;
  for (std::int32_t i = 0; i < bits; ++i, ++k) CopyBit(buffer_, k, source, i);
  bytePos_ = static_cast<std::int32_t>(k >> 3);
  bitPos_ = static_cast<std::int32_t>(k & 7);
}

void CBitStream::GetBits(std::uint8_t* destination, std::int32_t bits) {
  std::int64_t k = static_cast<std::int64_t>(bytePos_) * 8 + bitPos_;
  for (std::int32_t i = 0; i < bits; ++i, ++k) CopyBit(destination, i, buffer_, k);
  bytePos_ = static_cast<std::int32_t>(k >> 3);
  bitPos_ = static_cast<std::int32_t>(k & 7);
}

bool CBitStream::WriteInt32(std::uint32_t value) {
  // Splitting by shifts fixes the order whatever the host's own is: 0x12345678 is stored as 78 56
  // 34 12.
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 24)};
  if (bitPos_ != 0) return WriteBits(bytes, 32);
  if (!Reserve(4)) return false;
  std::memcpy(buffer_ + bytePos_, bytes, 4);
  bytePos_ += 4;
  return true;
}

bool CBitStream::WriteBytes(const void* source, std::int32_t n) {
  if (n <= 0) return true;
  // Keeps n * 8 within 32 bits for the call to WriteBits.
  if (n > std::numeric_limits<std::int32_t>::max() / 8) return false;
  if (bitPos_ != 0) return WriteBits(source, n * 8);
  if (!Reserve(n)) return false;
  std::memcpy(buffer_ + bytePos_, source, static_cast<std::size_t>(n));
  bytePos_ += n;
  return true;
}

bool CBitStream::WriteBits(const void* source, std::int32_t bits) {
  if (bits <= 0) return false;
  // The 2 covers the leftover bits and the bits already used in the current byte: 15 bits from
  // offset 7 end at bit 22, which needs 3 bytes, and 15 / 8 + 2 is 3.
  if (!Reserve(bits / 8 + 2)) return false;
  PutBits(static_cast<const std::uint8_t*>(source), bits);
  return true;
}

std::uint32_t CBitStream::ReadInt32() {
  // Off a byte boundary the 32 bits touch a fifth byte, which must be inside the buffer too.
  if (!HasBits(32)) return 0;
  std::uint8_t bytes[4];
  if (bitPos_ == 0) {
    std::memcpy(bytes, buffer_ + bytePos_, 4);
    bytePos_ += 4;
  } else {
    GetBits(bytes, 32);
  }
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool CBitStream::ReadBytes(void* destination, std::int32_t n) {
  // The bit count is 64 bits wide: n * 8 leaves 32 bits above 2^28 bytes.
  if (n <= 0 || !HasBits(static_cast<std::int64_t>(n) * 8)) return false;
  const std::uint8_t* from = buffer_ + bytePos_;
  auto* to = static_cast<std::uint8_t*>(destination);
  if (bitPos_ == 0) {
    std::memcpy(to, from, static_cast<std::size_t>(n));
  } else {
    // Off the boundary each byte is the high bits of one stored byte and the low bits of the
    // next; the bits checked above include the next byte of the last one.
    const int low = bitPos_;
    const int high = 8 - bitPos_;
    for (std::int32_t i = 0; i < n; ++i) {
      // With an offset of 3, the upper 5 bits of from[i] become the low bits and the lower 3 bits
      // of from[i + 1] go above them; the cast drops the rest.
      to[i] = static_cast<std::uint8_t>((from[i] >> low) | (from[i + 1] << high));
    }
  }
  bytePos_ += n;
  return true;
}

bool CBitStream::ReadBits(void* destination, std::int32_t bits) {
  if (bits <= 0 || !HasBits(bits)) return false;
  GetBits(static_cast<std::uint8_t*>(destination), bits);
  return true;
}

// Moving back past the start stops at bit 0 of byte 0; any other move keeps the bit offset. Moving
// forward reserves room as a write does, and the bytes passed over keep what the buffer held.
bool CBitStream::SeekBytes(std::int32_t n) {
  if (n < 0) {
    const std::int64_t pos = static_cast<std::int64_t>(bytePos_) + n;
    if (pos < 0) {
      bytePos_ = 0;
      bitPos_ = 0;
    } else {
      bytePos_ = static_cast<std::int32_t>(pos);
    }
    return true;
  }
  if (!Reserve(n)) return false;
  bytePos_ += n;
  return true;
}

bool CBitStream::SeekBits(std::int32_t n) {
  // Widened before the sign is turned, because the lowest int32 has no positive counterpart.
  const std::int64_t m = n < 0 ? -static_cast<std::int64_t>(n) : n;
  const std::int32_t bytes = static_cast<std::int32_t>(m / 8);
  const std::int32_t bits = static_cast<std::int32_t>(m % 8);
  if (n >= 0) {
    if (bytes > std::numeric_limits<std::int32_t>::max() - 2 || !Reserve(bytes + 2)) return false;
    bytePos_ += bytes;
    bitPos_ += bits;
    if (bitPos_ >= 8) {
      bitPos_ -= 8;
      ++bytePos_;
    }
    return true;
  }
  // The odd bits go first and may borrow a byte, then the whole bytes follow. From byte 2, bit 1,
  // a move of -12 borrows to byte 1, bit 5, and ends at byte 0, bit 5. The byte position may be -1
  // in between, which the test below catches.
  bitPos_ -= bits;
  if (bitPos_ < 0) {
    bitPos_ += 8;
    --bytePos_;
  }
  const std::int64_t pos = static_cast<std::int64_t>(bytePos_) - bytes;
  if (pos < 0) {
    bytePos_ = 0;
    bitPos_ = 0;
  } else {
    bytePos_ = static_cast<std::int32_t>(pos);
  }
  return true;
}

bool CBitStream::PadToByte(bool fill) {
  if (bitPos_ == 0) return true;
  if (!Reserve(1)) return false;
  const std::uint8_t ones = fill ? 0xFF : 0x00;
  // At most 7 bits are missing, so one source byte is enough, and the cursor ends on the next byte
  // boundary.
  PutBits(&ones, 8 - bitPos_);
  return true;
}

bool CBitStream::AlignWrite4(bool fill) {
  if (bitPos_ != 0 && !PadToByte(fill)) return false;
  // The multiple is counted from the start of the buffer: a length of 5 gets 3 more bytes.
  const std::int32_t rest = bytePos_ % 4;
  if (rest == 0) return true;
  const std::uint8_t byte = fill ? 0xFF : 0x00;
  const std::uint8_t pad[4] = {byte, byte, byte, byte};
  return WriteBytes(pad, 4 - rest);
}

bool CBitStream::AlignRead(std::int32_t alignment) {
  if (alignment <= 0) return true;
  // Unlike AlignWrite4 this only moves the cursor and leaves the skipped bits unchanged.
  if (bitPos_ != 0 && !SeekBits(8 - bitPos_)) return false;
  if (alignment != 1) {
    const std::int32_t rest = bytePos_ % alignment;
    if (rest != 0 && !SeekBytes(alignment - rest)) return false;
  }
  return true;
}

}  // namespace reru
