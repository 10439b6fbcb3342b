// A file of any content read whole and through the counting stream, and a file written through
// the stream read back. The input is a script (its length in the first byte) followed by the
// file's content.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FileRead.h"
#include "foundation/FileSeek.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

namespace {

// The stream's byte count, whatever its width; it wraps like any unsigned count.
using Count = decltype(std::declval<reru::CFileSeek>().GetByteCount());

std::wstring Wide(const std::filesystem::path& p) { return reru::Utf8ToWide(p.string()); }

// Follows the file offset (pos) and the stream's byte count (count) separately, because they drift
// apart: short reads and refused skips change the count by the full request, while the offset
// moves only as far as the file allows.
void ReadThroughStream(tvfuzz::FuzzInput& script, const std::wstring& path, const std::string& content) {
  reru::CFileSeek stream;
  TV_FUZZ_CHECK(stream.OpenRead(path));
  TV_FUZZ_CHECK(!stream.HasReadError() && stream.GetByteCount() == 0);
  const auto size = static_cast<std::int64_t>(content.size());
  std::int64_t pos = 0;
  Count count = 0;
  bool failed = false;
  std::vector<char> buffer;
  while (!script.Empty()) {
    switch (script.Byte() % 4) {
      case 0: {
        const std::int32_t n = static_cast<std::int16_t>(script.U16()) % 2048;
        // At least one byte, so that data() points at real storage even when n is zero or
        // negative.
        buffer.assign(static_cast<std::size_t>(std::max(n, 1)), '\0');
        const bool whole = n > 0 && pos + n <= size;
        TV_FUZZ_CHECK(stream.Read(buffer.data(), n) == whole);
        // A request of zero or fewer bytes returns false but is not a read error: neither the
        // count nor the flag changes.
        if (n <= 0) break;
        count += static_cast<Count>(n);
        if (whole) {
          TV_FUZZ_CHECK(std::memcmp(buffer.data(), content.data() + pos, static_cast<std::size_t>(n)) == 0);
          pos += n;
        } else {
          failed = true;
          // A short read stops at the end of the file, but an earlier skip may already stand
          // beyond it. With 10 bytes, reading 8 from offset 6 ends at 10, and from 15 it stays at
          // 15; the count grows by 8 both times.
          pos = std::max(pos, size);
        }
        break;
      }
      case 1: {
        const std::int32_t n = static_cast<std::int16_t>(script.U16());
        const bool moves = pos + n >= 0;
        TV_FUZZ_CHECK(stream.Skip(n) == moves);
        // Counted even when the skip is refused. At offset 3, a skip of -5 leaves the offset at 3
        // and lowers the count by 5, wrapping below zero if need be. Skipping past the end of the
        // file is allowed.
        count += static_cast<Count>(n);
        if (moves) pos += n;
        break;
      }
      case 2: {
        const std::int32_t alignment = static_cast<std::int8_t>(script.Byte()) % 9;
        // Alignment goes by the byte count, not the file offset. A count of 14 aligned to 4 leaves
        // 2, so both advance by 2, wherever the offset stands.
        const Count rest = alignment > 0 ? count % static_cast<Count>(alignment) : 0;
        TV_FUZZ_CHECK(stream.AlignSkip(alignment));
        if (rest != 0) {
          count += static_cast<Count>(alignment) - rest;
          pos += alignment - static_cast<std::int32_t>(rest);
        }
        break;
      }
      default:
        // Rewinding resets the offset and the count but not the error flag, so failed is left as
        // it is.
        TV_FUZZ_CHECK(stream.Rewind());
        pos = 0;
        count = 0;
        break;
    }
    TV_FUZZ_CHECK(stream.GetByteCount() == count && stream.HasReadError() == failed);
  }
}

// The same script drives writes; what lands in the file is what the model collected.
void WriteThroughStream(tvfuzz::FuzzInput& script, const std::wstring& path) {
  reru::CFileSeek stream;
  TV_FUZZ_CHECK(stream.OpenWrite(path));
  std::string expected;
  Count count = 0;
  while (!script.Empty()) {
    switch (script.Byte() % 4) {
      case 0: {
        const std::string bytes = script.Bytes(script.Byte());
        const bool ok = stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        TV_FUZZ_CHECK(ok == !bytes.empty());
        expected += bytes;
        count += static_cast<Count>(bytes.size());
        break;
      }
      case 1: {
        const std::uint32_t value = script.U32();
        // Gives -5 to 5, so that sizes on both sides of the valid 1 to 4 are tried. The low byte
        // is written first: 0x11223344 with n = 2 appends 44 33. A refused size adds nothing to
        // the file or the count.
        const std::int32_t n = static_cast<std::int8_t>(script.Byte()) % 6;
        TV_FUZZ_CHECK(stream.WriteValue(value, n) == (n >= 1 && n <= 4));
        for (std::int32_t i = 0; i < n && n <= 4; ++i) expected.push_back(static_cast<char>(value >> (8 * i)));
        if (n >= 1 && n <= 4) count += static_cast<Count>(n);
        break;
      }
      case 2: {
        const std::int32_t n = static_cast<std::int8_t>(script.Byte());
        const bool fill = script.Flag();
        TV_FUZZ_CHECK(stream.PadTo4(n, fill));
        // The padding follows the n passed in, not the stream's own count. Adding 4 brings a
        // negative remainder into 0 to 3: for n = -3 the rest is 1, so 3 bytes are added.
        const int rest = ((n % 4) + 4) % 4;
        if (rest != 0) {
          expected.append(static_cast<std::size_t>(4 - rest), fill ? '\xFF' : '\0');
          count += static_cast<Count>(4 - rest);
        }
        break;
      }
      default: {
        const std::int32_t alignment = static_cast<std::int8_t>(script.Byte()) % 6;
        TV_FUZZ_CHECK(stream.AlignWrite(alignment));
        // Here the stream's own count decides: 10 aligned to 4 adds 2 zero bytes. Alignments
        // outside 1 to 4 must still return true, but add nothing.
        if (alignment >= 1 && alignment <= 4 && count % static_cast<Count>(alignment) != 0) {
          const Count pad = static_cast<Count>(alignment) - count % static_cast<Count>(alignment);
          expected.append(static_cast<std::size_t>(pad), '\0');
          count += pad;
        }
        break;
      }
    }
    TV_FUZZ_CHECK(stream.GetByteCount() == count);
  }
  // Closing comes before the read back, which opens the file by name and needs every written byte
  // to be in it.
  TV_FUZZ_CHECK(stream.Close() && !stream.HasWriteError());
  TV_FUZZ_CHECK(tvfuzz::ReadFileBytes(reru::WideToUtf8(path)) == expected);
}

}  // namespace

// The first byte gives the script's length, at most 255, and what follows the script is the file's
// content. The whole-file reader is checked first, then the script runs twice, once as reads on
// that file and once as writes to another.
TV_FUZZ_TARGET(FileReadSeek) {
  tvfuzz::FuzzInput in(data, size);
  const std::string script = in.Bytes(in.Byte());
  const std::string content = in.Rest();
  const std::filesystem::path file = tvfuzz::ScratchPath("file.bin");
  if (!tvfuzz::WriteFileBytes(file, content)) return;

  // The whole file, or on failure the buffer of the read before.
  reru::CFileRead whole;
  const bool read = whole.Read(Wide(file));
  // An empty file counts as a failed read.
  TV_FUZZ_CHECK(read == !content.empty());
  if (read) {
    TV_FUZZ_CHECK(whole.m_size == static_cast<std::int32_t>(content.size()) &&
                  std::memcmp(whole.m_buffer, content.data(), content.size()) == 0);
    // A name with an embedded null must be refused. Cut at the null it would be the existing file,
    // and the read would wrongly succeed.
    TV_FUZZ_CHECK(!whole.Read(Wide(file) + L'\0' + L"x"));
    TV_FUZZ_CHECK(whole.m_size == static_cast<std::int32_t>(content.size()));
  }

  tvfuzz::FuzzInput reads(reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
  ReadThroughStream(reads, Wide(file), content);
  // A second reader over the same script, so the writes start again from its first byte.
  tvfuzz::FuzzInput writes(reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
  WriteThroughStream(writes, Wide(tvfuzz::ScratchPath("written.bin")));
}
