/*
 * Writes and reads a container of named chunks, each a fixed-size header followed by its payload,
 * stored raw or deflated. The encoder appends records, or reserves a header and fills it in once
 * the payload behind it is written. The decoder walks the headers from a settable offset only as
 * far as a lookup needs and keeps an index of those passed, so a later lookup goes on where the
 * last one stopped. ReadChunk and CopyChunk both find their record this way and then read its
 * payload by absolute position.
 */
#include "foundation/ChunkPack.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/LittleEndian.h"
#include "foundation/Progress.h"
#include "foundation/Zlib.h"

namespace reru {
namespace {

constexpr char kMagic[4] = {'P', 'A', 'C', ' '};
// CFileSeek moves at most 2^31 - 1 bytes per call.
constexpr std::uint64_t kIoPiece = std::uint64_t(1) << 30;
// Reads go in pieces of this size, so that a long one can tell the progress window that it runs.
constexpr std::uint64_t kReadPiece = std::uint64_t(16) << 20;
constexpr std::size_t kCopyBuffer = 65536;
// Deflate never shrinks data by more than about 1032 to 1; a raw size beyond this bound is a
// damaged field and must not size an allocation.
constexpr std::uint64_t kMaxInflateRatio = 1040;

// Blocks come from malloc because ReadChunk hands them out as plain pointers, which the receiver
// has to release with free.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using MallocBlock = std::unique_ptr<std::uint8_t, FreeDeleter>;

// The name up to its first NUL; false when it does not fit the 64-byte field with a NUL after it.
bool NameFits(std::string_view& name) {
  // The caller's view itself is shortened, so storing and looking up a name both use the part
  // before the NUL. Without a NUL, find answers npos and the minimum keeps the whole name.
  name = name.substr(0, std::min(name.find('\0'), name.size()));
  return name.size() < kPackNameBytes;
}

void SetName(TPackerHeader& header, std::string_view name) {
  // Zeroing the field first provides the terminator and clears a longer earlier name; the name
  // must have passed NameFits.
  std::memset(header.name, 0, sizeof header.name);
  std::memcpy(header.name, name.data(), name.size());
}

bool WriteAll(CFileSeek& stream, const void* data, std::uint64_t n) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bool ok = true;
  while (n > 0) {
    const std::uint64_t piece = std::min(n, kIoPiece);
    // The write stands before the && so that later pieces are still written after a failed one,
    // while the answer stays false.
    ok = stream.Write(p, static_cast<std::int32_t>(piece)) && ok;
    p += piece;
    n -= piece;
  }
  return ok;
}

bool WriteHeader(CFileSeek& stream, const TPackerHeader& header) {
  std::uint8_t bytes[kPackHeaderSize];
  EncodePackerHeader(header, bytes);
  return stream.Write(bytes, kPackHeaderSize);
}

}  // namespace

void EncodePackerHeader(const TPackerHeader& header, std::uint8_t bytes[kPackHeaderSize]) {
  std::memcpy(bytes, header.magic, 4);
  // Each field goes to a fixed offset, so the stored form depends neither on the struct's padding
  // nor on the host's byte order.
  StoreLE32(bytes + 4, header.recordLength);
  StoreLE32(bytes + 8, header.method);
  StoreLE32(bytes + 12, header.storedSize);
  StoreLE32(bytes + 16, header.rawSize);
  std::memcpy(bytes + 20, header.reserved, sizeof header.reserved);
  std::memcpy(bytes + 68, header.name, sizeof header.name);
}

bool DecodePackerHeader(const std::uint8_t bytes[kPackHeaderSize], TPackerHeader& header) {
  // Tested before anything is copied, so a wrong signature leaves `header` unchanged.
  if (std::memcmp(bytes, kMagic, 4) != 0) return false;
  std::memcpy(header.magic, bytes, 4);
  header.recordLength = LoadLE32(bytes + 4);
  header.method = LoadLE32(bytes + 8);
  header.storedSize = LoadLE32(bytes + 12);
  header.rawSize = LoadLE32(bytes + 16);
  std::memcpy(header.reserved, bytes + 20, sizeof header.reserved);
  std::memcpy(header.name, bytes + 68, sizeof header.name);
  return true;
}

std::string PackerHeaderName(const TPackerHeader& header) {
  // A name that fills the whole field has no NUL; it is then taken at full length.
  const void* nul = std::memchr(header.name, 0, sizeof header.name);
  const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - header.name)
                            : sizeof header.name;
  return std::string(header.name, n);
}

// ---------------------------------------------------------------------------------------------

bool CPackerEncode::Open(const std::wstring& path) { return OpenWrite(path); }

bool CPackerEncode::MakeHeader(TPackerHeader& header, std::string_view name, std::uint32_t method) {
  if (!NameFits(name)) return false;
  // Clears the sizes and the reserved bytes too; the caller fills in the sizes and the record
  // length.
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.magic, kMagic, 4);
  header.method = method;
  SetName(header, name);
  return true;
}

bool CPackerEncode::AddChunk(const void* data, std::size_t size, std::string_view name,
                             std::uint32_t method) {
  TPackerHeader header;
  if (!MakeHeader(header, name, method)) return false;
  if (size > 0 && data == nullptr) return false;
  if (method == kPackMethodStored) {
    // The size is checked before it is narrowed to the 32-bit fields below.
    if (size > kPackMaxStored) return false;
    header.storedSize = header.rawSize = static_cast<std::uint32_t>(size);
    header.recordLength = header.storedSize + kPackHeaderSize;
    // The results of these writes are not looked at here: true means that the chunk was accepted,
    // and the write-error state is asked for in Close.
    WriteHeader(*this, header);
    WriteAll(*this, data, size);
    return true;
  }
  if (method != kPackMethodZlib || size > 0xFFFFFFFFull) return false;
  // Room for deflate's worst case, which the stored-size field must still be able to hold.
  const std::uint64_t capacity = std::min<std::uint64_t>(compressBound(static_cast<uLong>(size)),
                                                         kPackMaxStored);
  MallocBlock buffer(static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(capacity))));
  if (!buffer) return false;
  std::uint8_t* end = nullptr;
  // The payload is compressed completely before anything is written, since the header in front of
  // it needs the compressed size. A failure therefore leaves the file as it was.
  if (!Deflate(data, static_cast<std::uint32_t>(size), buffer.get(),
               static_cast<std::uint32_t>(capacity), &end)) {
    return false;
  }
  header.storedSize = static_cast<std::uint32_t>(end - buffer.get());
  header.rawSize = static_cast<std::uint32_t>(size);
  header.recordLength = header.storedSize + kPackHeaderSize;
  WriteHeader(*this, header);
  WriteAll(*this, buffer.get(), header.storedSize);
  return true;
}

CFileSeek& CPackerEncode::ReserveHeader(std::uint64_t& offset) {
  // The caller keeps this offset, writes the payload through the returned stream and then passes
  // both offset and size to FinishChunk. Until then the zeros fail the signature test, and a
  // decoder's scan ends at them.
  offset = GetByteCount();
  const std::uint8_t zeros[kPackHeaderSize] = {};
  Write(zeros, kPackHeaderSize);
  return *this;
}

bool CPackerEncode::FinishChunk(std::uint64_t offset, std::uint64_t size, std::string_view name) {
  TPackerHeader header;
  if (!MakeHeader(header, name, kPackMethodStored) || size > kPackMaxStored) return false;
  const std::uint64_t end = GetByteCount();
  // The reserved header and the payload must already lie within what was written. Testing offset >
  // end first keeps the unsigned subtraction from wrapping.
  if (GetFilePointer() == nullptr || offset > end || end - offset < kPackHeaderSize + size) {
    return false;
  }
  header.storedSize = header.rawSize = static_cast<std::uint32_t>(size);
  header.recordLength = header.storedSize + kPackHeaderSize;
  // Skip moves relative to the current position, so rewinding first turns the offset into an
  // absolute one.
  bool ok = Rewind() && Skip(static_cast<std::int64_t>(offset));
  ok = ok && WriteHeader(*this, header);
  // The way back to the end must succeed whatever happened, or later chunks land inside this one.
  const bool back = Rewind() && Skip(static_cast<std::int64_t>(end));
  return ok && back;
}

bool CPackerEncode::Close() {
  const bool opened = GetFilePointer() != nullptr;
  // The error state is taken before the base class closes the file, and closing still happens when
  // a write had failed. The answer is true only for a file that was open, had no write error and
  // closed successfully.
  const bool failed = HasWriteError();
  const bool placed = CFileSeek::Close();
  return opened && !failed && placed;
}

// ---------------------------------------------------------------------------------------------

void CPackerDecode::SetOffset(std::uint64_t offset) {
  offset_ = offset;
  // Entries found from the old offset no longer apply, so the index starts again.
  ResetIndex();
}

void CPackerDecode::ResetIndex() {
  entries_.clear();
  firstByName_.clear();
  scanPos_ = offset_;
  scanLimit_ = fileSize_;
  scanEnded_ = false;
  scanAtBadHeader_ = false;
}

bool CPackerDecode::Open(const std::wstring& path) {
  Close();
  open_ = file_.OpenRead(path);
  fileSize_ = 0;
  struct stat st {};
  if (open_ && ::fstat(::fileno(file_.GetFilePointer()), &st) == 0 && S_ISREG(st.st_mode)) {
    fileSize_ = static_cast<std::uint64_t>(st.st_size);
  }
  // Comes after the size is known, because the scan limit is taken from it. Close leaves offset_
  // alone, so SetOffset may be called before Open.
  ResetIndex();
  return open_;
}

void CPackerDecode::Close() {
  file_.Close();
  open_ = false;
  fileSize_ = 0;
  ResetIndex();
}

bool CPackerDecode::SeekTo(std::uint64_t position) {
  return file_.Rewind() && file_.Skip(static_cast<std::int64_t>(position));
}

bool CPackerDecode::ReadAt(std::uint64_t position, void* buffer, std::uint64_t n, bool counted) {
  if (!SeekTo(position)) return false;
  auto* p = static_cast<std::uint8_t*>(buffer);
  const std::uint64_t total = n;
  while (n > 0) {
    // A counted read of 40 MiB goes in three pieces and reports 16, 32 and 40 MiB of 40.
    const std::uint64_t piece = std::min(n, kReadPiece);
    if (!file_.Read(p, static_cast<std::int32_t>(piece))) return false;
    p += piece;
    n -= piece;
    // A layer's chunk may be hundreds of megabytes: the progress window of the open hears how
    // far the read is.
    if (counted) ProgressTick(total - n, total);
  }
  return true;
}

bool CPackerDecode::ScanNext() {
  if (scanEnded_) return false;
  std::uint8_t bytes[kPackHeaderSize];
  TEntry entry{};
  // A record counts only when its header and its whole payload lie inside the file. The headers
  // passed on the way to a chunk are not that chunk's read: each would tell the whole of it.
  const bool whole = scanLimit_ >= kPackHeaderSize && scanPos_ <= scanLimit_ - kPackHeaderSize &&
                     ReadAt(scanPos_, bytes, kPackHeaderSize, false);
  // A wrong signature ends the scan for good, while a record that is cut off by the end of the
  // file may be tried again by Find once the file has grown.
  if (whole && !DecodePackerHeader(bytes, entry.header)) {
    scanEnded_ = scanAtBadHeader_ = true;
    return false;
  }
  // scanPos_ has not moved yet, so a retry starts at this same record. When `whole` is true the
  // subtraction cannot go below zero.
  if (!whole || scanLimit_ - scanPos_ - kPackHeaderSize < entry.header.storedSize) {
    scanEnded_ = true;
    return false;
  }
  entry.payload = scanPos_ + kPackHeaderSize;
  // The next header is found through storedSize; recordLength is not consulted.
  scanPos_ = entry.payload + entry.header.storedSize;
  // emplace does not replace an existing key, so the first of several chunks with one name wins.
  // It must come before push_back, as the current size is the index the new entry will get.
  firstByName_.emplace(PackerHeaderName(entry.header), entries_.size());
  entries_.push_back(entry);
  return true;
}

const CPackerDecode::TEntry* CPackerDecode::Find(std::string_view name) {
  if (!open_ || !NameFits(name)) return nullptr;
  const std::string key(name);
  for (;;) {
    if (auto it = firstByName_.find(key); it != firstByName_.end()) return &entries_[it->second];
    while (ScanNext()) {
      // The key was not in the index, so the first match met here is also the first in the file,
      // and the scan can pause behind it.
      if (PackerHeaderName(entries_.back().header) == key) return &entries_.back();
    }
    // A scan that ran out of file may go on where something was appended since.
    struct stat st {};
    // The search gives up at a bad header or when the file is no longer than at the last look.
    // Otherwise the limit is raised and another round continues from scanPos_.
    if (scanAtBadHeader_ || ::fstat(::fileno(file_.GetFilePointer()), &st) != 0 ||
        static_cast<std::uint64_t>(st.st_size) <= scanLimit_) {
      return nullptr;
    }
    scanLimit_ = static_cast<std::uint64_t>(st.st_size);
    scanEnded_ = false;
  }
}

bool CPackerDecode::FindHeader(std::string_view name, TPackerHeader& header) {
  const TEntry* entry = Find(name);
  if (entry == nullptr) return false;
  header = entry->header;
  return true;
}

bool CPackerDecode::ReadChunk(std::string_view name, TPackerHeader& header, std::uint8_t*& data,
                              std::uint64_t maxRaw) {
  data = nullptr;
  const TEntry* found = Find(name);
  if (found == nullptr) return false;
  // Works on a copy, so nothing below depends on the index keeping its entry in place.
  const TEntry entry = *found;
  header = entry.header;
  const std::uint32_t raw = entry.header.rawSize;
  const std::uint32_t stored = entry.header.storedSize;
  // An empty chunk is a success with `data` null, so a caller must go by the answer and not by the
  // pointer.
  if (raw == 0) return true;
  // The caller's limit applies before anything is allocated; `header` is already filled in and
  // shows the size that was refused.
  if (raw > maxRaw) return false;
  if (entry.header.method == kPackMethodStored) {
    if (stored != raw) return false;
    MallocBlock out(static_cast<std::uint8_t*>(std::malloc(raw)));
    if (!out || !ReadAt(entry.payload, out.get(), raw)) return false;
    data = out.release();
    return true;
  }
  // With 100 stored bytes, for example, a raw size above 104000 is refused.
  if (entry.header.method != kPackMethodZlib || stored == 0 ||
      raw > std::uint64_t(stored) * kMaxInflateRatio) {
    return false;
  }
  MallocBlock in(static_cast<std::uint8_t*>(std::malloc(stored)));
  MallocBlock out(static_cast<std::uint8_t*>(std::malloc(raw)));
  if (!in || !out || !ReadAt(entry.payload, in.get(), stored)) return false;
  std::uint8_t* end = nullptr;
  // The output must fill the block exactly; a stream that inflates to fewer bytes than the header
  // says is refused, and both blocks are freed.
  if (!Inflate(in.get(), stored, out.get(), raw, &end) || end != out.get() + raw) return false;
  data = out.release();
  return true;
}

bool CPackerDecode::CopyChunk(std::string_view name, std::string_view newName,
                              CFileSeek& destination) {
  const TEntry* found = Find(name);
  if (found == nullptr || !NameFits(newName)) return false;
  const TEntry entry = *found;
  TPackerHeader header = entry.header;
  // Only the name changes. The payload is copied in its stored form without inflating it, so the
  // method, sizes and reserved bytes of the old header still hold.
  SetName(header, newName);
  MallocBlock buffer(static_cast<std::uint8_t*>(std::malloc(kCopyBuffer)));
  // Done before the first write, so a failure here leaves the destination untouched.
  if (!buffer || !SeekTo(entry.payload)) return false;
  WriteHeader(destination, header);
  std::uint64_t left = entry.header.storedSize;
  while (left > 0) {
    const auto piece = static_cast<std::int32_t>(std::min<std::uint64_t>(left, kCopyBuffer));
    // A failure from here on leaves the header and part of the payload in the destination.
    if (!file_.Read(buffer.get(), piece)) return false;
    destination.Write(buffer.get(), piece);
    left -= static_cast<std::uint64_t>(piece);
    // An unchanged layer copied by a fast save may be hundreds of megabytes.
    ProgressTick(entry.header.storedSize - left, entry.header.storedSize);
  }
  return true;
}

bool ReadPackedChunk(const std::wstring& path, std::uint64_t offset, std::string_view name,
                     TPackerHeader& header, std::uint8_t*& data, std::uint64_t maxRaw) {
  data = nullptr;
  CPackerDecode pack;
  pack.SetOffset(offset);
  if (!pack.Open(path)) return false;
  // The block does not belong to the decoder, so it outlives `pack` and is the caller's to free.
  return pack.ReadChunk(name, header, data, maxRaw);
}

}  // namespace reru
