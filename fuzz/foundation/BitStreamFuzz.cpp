// Writes, reads, seeks and alignment on the bit stream, checked against a model that keeps every
// bit written so far and the cursor. Bits the stream holds but nobody wrote are unknown to the
// model; reads may return anything there, but only from inside the buffer.

#include <cstdint>
#include <vector>

#include "foundation/BitStream.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Drives the bit stream with operations picked by the input and repeats each on a plain model: one
// cell per bit plus a cursor. A cell holds 0, 1 or -1 for unknown, so a read is compared only
// where the written value is known. After an operation that can enlarge the stream, Grow has to
// run before Put, since Put and Get index the cells without a bounds check. The model refers to
// the stream for its capacity, so the stream must outlive it. Whatever the operation, the loop
// ends by comparing the two cursors.
class Model {
 public:
  explicit Model(const reru::CBitStream& stream) : stream_(stream) {}

  std::int64_t cursor = 0;

  // Follows the stream's capacity: bits beyond what was written are unknown.
  void Grow() { bits_.resize(static_cast<std::size_t>(stream_.GetCapacity()) * 8, -1); }
  // The cells stay empty until the next Grow, so Capacity is 0 and a read straight after a clear
  // is expected to be refused.
  void Forget() {
    bits_.clear();
    cursor = 0;
  }
  std::int64_t Capacity() const { return static_cast<std::int64_t>(bits_.size()); }
  // Bits go least significant first: bit i comes from byte i >> 3 at place i & 7, so bit 10 is bit
  // 2 of the second byte. The cursor need not stand on a byte boundary.
  void Put(const std::uint8_t* source, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i, ++cursor) {
      bits_[static_cast<std::size_t>(cursor)] = static_cast<std::int8_t>((source[i >> 3] >> (i & 7)) & 1);
    }
  }
  // True when the read bits agree with every known bit.
  bool Get(const std::uint8_t* read, std::int64_t count) {
    // A mismatch doesn't stop the loop, so the cursor still advances by the full count.
    bool same = true;
    for (std::int64_t i = 0; i < count; ++i, ++cursor) {
      const int known = bits_[static_cast<std::size_t>(cursor)];
      if (known >= 0 && known != ((read[i >> 3] >> (i & 7)) & 1)) same = false;
    }
    return same;
  }

 private:
  const reru::CBitStream& stream_;
  std::vector<std::int8_t> bits_;
};

// GetLength counts the whole bytes before the cursor: length 3 with bit position 5 is bit 29.
std::int64_t Cursor(const reru::CBitStream& s) {
  return static_cast<std::int64_t>(s.GetLength()) * 8 + s.GetBitPosition();
}

}  // namespace

TV_FUZZ_TARGET(BitStream) {
  tvfuzz::FuzzInput in(data, size);
  reru::CBitStream stream(in.Byte() % 16 + 1);
  // No Grow here: a read before the first growing operation is expected to fail, whatever size the
  // constructor was given.
  Model model(stream);
  std::uint8_t buffer[64];
  while (!in.Empty()) {
    const int op = in.Byte() % 13;
    switch (op) {
      case 0: {  // a 32-bit value, least significant byte first
        const std::uint32_t v = in.U32();
        const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                       std::uint8_t(v >> 24)};
        TV_FUZZ_CHECK(stream.WriteInt32(v));
        model.Grow();
        model.Put(bytes, 32);
        break;
      }
      case 1: {
        // The remainder keeps the sign, giving -47 to 47, which the 48 bytes filled below cover.
        // Zero and negative counts must succeed and write nothing, unlike WriteBits, which must
        // refuse them.
        const int n = static_cast<std::int8_t>(in.Byte()) % 48;
        for (int i = 0; i < 48; ++i) buffer[i] = in.Byte();
        TV_FUZZ_CHECK(stream.WriteBytes(buffer, n));
        model.Grow();
        if (n > 0) model.Put(buffer, std::int64_t(n) * 8);
        break;
      }
      case 2: {
        const int bits = static_cast<std::int8_t>(in.Byte()) % 100;
        for (int i = 0; i < 16; ++i) buffer[i] = in.Byte();
        const bool ok = stream.WriteBits(buffer, bits);
        TV_FUZZ_CHECK(ok == (bits > 0));
        model.Grow();
        if (ok) model.Put(buffer, bits);
        break;
      }
      case 3: {
        // Worked out before the read, because Get moves the model's cursor. A read that doesn't
        // fit must return 0 and leave the cursor alone.
        const bool fits = model.cursor + 32 <= model.Capacity();
        const std::uint32_t v = stream.ReadInt32();
        const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                       std::uint8_t(v >> 24)};
        if (fits) {
          TV_FUZZ_CHECK(model.Get(bytes, 32));
        } else {
          TV_FUZZ_CHECK(v == 0);
        }
        break;
      }
      case 4: {
        const int n = static_cast<std::int8_t>(in.Byte()) % 48;
        const bool fits = n > 0 && model.cursor + std::int64_t(n) * 8 <= model.Capacity();
        TV_FUZZ_CHECK(stream.ReadBytes(buffer, n) == fits);
        if (fits) TV_FUZZ_CHECK(model.Get(buffer, std::int64_t(n) * 8));
        break;
      }
      case 5: {
        const int bits = static_cast<std::int8_t>(in.Byte()) % 100;
        const bool fits = bits > 0 && model.cursor + bits <= model.Capacity();
        TV_FUZZ_CHECK(stream.ReadBits(buffer, bits) == fits);
        if (fits) TV_FUZZ_CHECK(model.Get(buffer, bits));
        break;
      }
      case 6: {
        const int n = static_cast<std::int8_t>(in.Byte());
        TV_FUZZ_CHECK(stream.SeekBytes(n));
        model.Grow();
        // A backward seek keeps the bit offset unless it passes the start, which clamps to bit 0.
        // From bit 21 (byte 2, bit 5), -1 gives bit 13 and -2 gives bit 5, but -3 gives 0.
        if (n < 0) {
          const std::int64_t byte = model.cursor / 8 + n;
          model.cursor = byte < 0 ? 0 : byte * 8 + model.cursor % 8;
        } else {
          model.cursor += std::int64_t(n) * 8;
        }
        break;
      }
      case 7: {
        const int n = static_cast<std::int16_t>(in.U16()) % 400;
        TV_FUZZ_CHECK(stream.SeekBits(n));
        model.Grow();
        model.cursor = model.cursor + n < 0 ? 0 : model.cursor + n;
        break;
      }
      case 8: {
        const bool fill = in.Flag();
        TV_FUZZ_CHECK(stream.PadToByte(fill));
        model.Grow();
        const std::uint8_t ones = fill ? 0xFF : 0x00;
        // The outer remainder makes this 0 on a byte boundary; from bit 13 it is 3.
        model.Put(&ones, (8 - model.cursor % 8) % 8);
        break;
      }
      case 9: {
        const bool fill = in.Flag();
        TV_FUZZ_CHECK(stream.AlignWrite4(fill));
        model.Grow();
        const std::uint8_t ones[4] = {std::uint8_t(fill ? 0xFF : 0), std::uint8_t(fill ? 0xFF : 0),
                                      std::uint8_t(fill ? 0xFF : 0), std::uint8_t(fill ? 0xFF : 0)};
        model.Put(ones, (32 - model.cursor % 32) % 32);
        break;
      }
      case 10: {
        const int alignment = static_cast<std::int8_t>(in.Byte()) % 9;
        TV_FUZZ_CHECK(stream.AlignRead(alignment));
        model.Grow();
        // The cursor first rounds up to a whole byte, then to a multiple of the alignment counted
        // from the stream's start. With alignment 3, bit 35 goes to byte 5 and then to byte 6, bit
        // 48. Nothing is written, so the skipped cells keep their state. Zero or a negative
        // alignment moves nothing, even in mid-byte.
        if (alignment > 0) {
          model.cursor = (model.cursor + 7) / 8 * 8;
          const std::int64_t byte = model.cursor / 8;
          if (byte % alignment != 0) model.cursor = (byte / alignment + 1) * alignment * 8;
        }
        break;
      }
      case 11:
        TV_FUZZ_CHECK(stream.Rewind());
        // The cells are kept, so reads after a rewind are checked against what was written
        // earlier.
        model.cursor = 0;
        break;
      default:
        stream.Clear();
        model.Forget();
        break;
    }
    TV_FUZZ_CHECK(Cursor(stream) == model.cursor);
    TV_FUZZ_CHECK(stream.GetLength() <= stream.GetCapacity());
  }
}
