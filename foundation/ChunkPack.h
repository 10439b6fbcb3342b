#pragma once
// The "PAC " chunk pack: named blocks of bytes laid back to back, each behind a 132-byte header,
// with no index and no trailer. Documents, auto-saves and brush exports keep their binary data
// in it; the document description refers to the blocks by name only. A pack may start anywhere
// inside a larger file, so readers are told its start offset.
//
// Header fields are unsigned 32-bit little-endian: magic "PAC ", record length (stored size +
// 132), method (0 stored, 1 zlib), stored size, raw size, 48 zero bytes, a 64-byte name padded
// with NULs (at most 63 characters).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/FileSeek.h"

namespace reru {

constexpr std::uint32_t kPackHeaderSize = 132;
constexpr std::size_t kPackNameBytes = 64;
constexpr std::uint32_t kPackMethodStored = 0;
constexpr std::uint32_t kPackMethodZlib = 1;
// The record length field holds stored size + 132, so no payload may be larger than this.
constexpr std::uint64_t kPackMaxStored = 0xFFFFFFFFull - kPackHeaderSize;
// The raw-size bound of a read that sets none.
constexpr std::uint64_t kPackAnyRawSize = 0xFFFFFFFFull;

struct TPackerHeader {
  char magic[4];
  std::uint32_t recordLength;
  std::uint32_t method;
  std::uint32_t storedSize;
  std::uint32_t rawSize;
  std::uint8_t reserved[48];
  char name[kPackNameBytes];
};
static_assert(sizeof(TPackerHeader) == kPackHeaderSize, "a pack header is 132 bytes");

// The header as it lies in the file.
void EncodePackerHeader(const TPackerHeader& header, std::uint8_t bytes[kPackHeaderSize]);
// False when the bytes do not begin with "PAC ".
bool DecodePackerHeader(const std::uint8_t bytes[kPackHeaderSize], TPackerHeader& header);
// The name field up to its first NUL (all 64 bytes when it has none).
std::string PackerHeaderName(const TPackerHeader& header);

// Writes a pack. It is a file stream itself, so that a payload produced piece by piece (the tile
// codec) goes straight into it between ReserveHeader and FinishChunk. Like every file write of
// the system, the pack goes to a new file beside the target, which replaces the target at Close
// only when every write succeeded.
class CPackerEncode : public CFileSeek {
 public:
  // Creates (or replaces, at Close) the file.
  bool Open(const std::wstring& path);
  // Writes one whole chunk: method 0 stores the bytes, method 1 stores one zlib stream of them.
  // False, with nothing written, for a name of 64 characters or more, an unknown method, a size
  // the header's 32-bit fields cannot hold, or a buffer that cannot be had. Short writes are not
  // reported here; Close reports them.
  bool AddChunk(const void* data, std::size_t size, std::string_view name, std::uint32_t method);
  // Streamed chunk, step 1: notes the current position and writes 132 zero bytes.
  CFileSeek& ReserveHeader(std::uint64_t& offset);
  // Step 2: turns the reserved header into a method-0 header for the `size` bytes written after
  // it, then returns to the end. False, with nothing written, for a bad name, a size the header
  // cannot hold, or a payload that is not there.
  bool FinishChunk(std::uint64_t offset, std::uint64_t size, std::string_view name);
  // Magic, method, zero area and name; sizes are left to the caller (set to 0 here). False for a
  // name of 64 characters or more.
  static bool MakeHeader(TPackerHeader& header, std::string_view name, std::uint32_t method);
  // True when the file had been opened, no write came up short and the file is in place.
  bool Close();
};

// Finds and reads chunks. Lookups walk the pack once, remembering every header they pass, so a
// document's many chunks cost one scan in all. As a fresh scan would, a lookup finds the first
// chunk of a name in file order and stops where no whole record begins (a short or foreign
// header, or a payload running past the end of the file); a miss at the end of the file looks
// again at whatever was appended since.
class CPackerDecode {
 public:
  CPackerDecode() = default;
  CPackerDecode(const CPackerDecode&) = delete;
  CPackerDecode& operator=(const CPackerDecode&) = delete;

  // Start of the pack inside its file; before or after Open.
  void SetOffset(std::uint64_t offset);
  // Notes the file's size, then opens it for reading.
  bool Open(const std::wstring& path);
  void Close();
  std::uint64_t GetFileSize() const { return fileSize_; }

  // The chunk's header and its bytes (inflated for method 1) in a block from malloc that the
  // caller frees; `data` is null for an empty chunk and after every failure. False when the
  // chunk is missing, damaged, of an unknown method, or a method-1 stream does not inflate to
  // exactly its raw size. A caller that knows how many bytes it can use passes `maxRaw`: a
  // chunk claiming more is refused before anything is allocated or inflated.
  bool ReadChunk(std::string_view name, TPackerHeader& header, std::uint8_t*& data,
                 std::uint64_t maxRaw = kPackAnyRawSize);
  bool FindHeader(std::string_view name, TPackerHeader& header);
  // Appends the chunk, header and stored payload unchanged but for the name, at the current
  // position of the destination. False when the chunk is missing, the new name has 64
  // characters or more, or the payload could not be read; write failures show in the
  // destination's write-error flag.
  bool CopyChunk(std::string_view name, std::string_view newName, CFileSeek& destination);

 private:
  struct TEntry {
    TPackerHeader header;
    std::uint64_t payload;  // file offset of the first payload byte
  };

  const TEntry* Find(std::string_view name);
  // Reads the next record's header into the index; false at the end of the pack.
  bool ScanNext();
  void ResetIndex();
  bool SeekTo(std::uint64_t position);
  // `counted`: the bytes are the chunk being read, whose progress the read reports.
  bool ReadAt(std::uint64_t position, void* buffer, std::uint64_t n, bool counted = true);

  CFileSeek file_;
  bool open_ = false;
  std::uint64_t offset_ = 0;
  std::uint64_t fileSize_ = 0;
  // The end the scan may not pass: the file size, refreshed when a lookup misses.
  std::uint64_t scanLimit_ = 0;
  std::uint64_t scanPos_ = 0;
  bool scanEnded_ = false;
  bool scanAtBadHeader_ = false;
  std::vector<TEntry> entries_;
  std::unordered_map<std::string, std::size_t> firstByName_;
};

// ReadChunk on a file opened for this one call.
bool ReadPackedChunk(const std::wstring& path, std::uint64_t offset, std::string_view name,
                     TPackerHeader& header, std::uint8_t*& data, std::uint64_t maxRaw = kPackAnyRawSize);

}  // namespace reru
