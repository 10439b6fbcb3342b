/*
 * Reads and writes through one C stream, and opening another file first closes the current one.
 * OpenRead, and OpenAppend on an existing file, work on the file itself; OpenWrite works on a
 * temporary file that Finish puts in place or drops. A failed transfer sets a flag that stays
 * until a later open of its kind succeeds, so callers can write many pieces and check once.
 * AlignSkip and AlignWrite work from the byte count, not from the stream's position.
 */
#include "foundation/FileSeek.h"

#include <sys/types.h>

#include "foundation/FileHelpers.h"
#include "foundation/SafeReplace.h"
#include "foundation/TextConvert.h"

namespace reru {

// Destruction commits: a file still open from OpenWrite replaces its target here, unless a write
// failed. Call Discard first to keep the old file.
CFileSeek::~CFileSeek() { Close(); }

bool CFileSeek::Finish(bool keep) {
  bool ok = true;
  if (stream_ != nullptr) {
    if (!tempPath_.empty()) {
      TTempBeside temp{stream_, tempPath_, tempFd_};
      ok = FinishTempBeside(temp, target_, keep && !writeFailed_);
      if (keep && !ok) writeFailed_ = true;
      // Dropping the file was asked for, so it is not reported as a failure.
      if (!keep) ok = true;
    } else {
      std::fclose(stream_);
    }
  }
  stream_ = nullptr;
  byteCount_ = 0;
  tempPath_.clear();
  tempFd_ = -1;
  target_.clear();
  return ok;
}

bool CFileSeek::Close() { return Finish(true); }

void CFileSeek::Discard() { Finish(false); }

bool CFileSeek::OpenRead(const std::wstring& path) {
  Close();
  stream_ = OpenCFile(path, L"rb");
  if (stream_ == nullptr) return false;
  readFailed_ = false;
  std::fseek(stream_, 0, SEEK_SET);
  return true;
}

bool CFileSeek::OpenWrite(const std::wstring& path) {
  Close();
  const std::string target = WideToUtf8(path);
  TTempBeside temp = CreateTempBeside(target);
  if (temp.stream == nullptr) return false;
  stream_ = temp.stream;
  tempPath_ = temp.tempPath;
  tempFd_ = temp.fd;
  target_ = target;
  writeFailed_ = false;
  return true;
}

bool CFileSeek::OpenAppend(const std::wstring& path) {
  if (!FileExists(path)) return OpenWrite(path);
  Close();
  stream_ = OpenCFile(path, L"ab");
  if (stream_ == nullptr) return false;
  writeFailed_ = false;
  // Append mode writes at the end whatever the position. The byte count starts at 0, so it counts
  // appended bytes and is not an offset in the file.
  std::fseek(stream_, 0, SEEK_SET);
  return true;
}

bool CFileSeek::Skip(std::int64_t n) {
  // A negative n wraps in the unsigned sum and so subtracts: from 10, Skip(-4) gives 6.
  byteCount_ += static_cast<std::uint64_t>(n);
  return stream_ != nullptr && ::fseeko(stream_, static_cast<off_t>(n), SEEK_CUR) == 0;
}

bool CFileSeek::Rewind() {
  byteCount_ = 0;
  return stream_ != nullptr && std::fseek(stream_, 0, SEEK_SET) == 0;
}

bool CFileSeek::Read(void* buffer, std::int32_t n) {
  // A length of 0 or less returns false without touching the count or the error flag.
  if (n <= 0) return false;
  byteCount_ += static_cast<std::uint64_t>(n);
  const std::size_t want = static_cast<std::size_t>(n);
  const bool whole = stream_ != nullptr && buffer != nullptr &&
                     std::fread(buffer, 1, want, stream_) == want;
  if (!whole) readFailed_ = true;
  return whole;
}

bool CFileSeek::Write(const void* buffer, std::int32_t n) {
  if (n <= 0) return false;
  byteCount_ += static_cast<std::uint64_t>(n);
  const std::size_t want = static_cast<std::size_t>(n);
  const bool whole = stream_ != nullptr && buffer != nullptr &&
                     std::fwrite(buffer, 1, want, stream_) == want;
  if (!whole) writeFailed_ = true;
  return whole;
}

bool CFileSeek::WriteInt32(std::uint32_t value) { return WriteValue(value, 4); }

bool CFileSeek::WriteValue(std::uint32_t value, std::int32_t n) {
  // More than 4 would read past the array below; Write refuses 0 and less. The value 0x0102 with n
  // = 2 is stored as 02 01.
  if (n > 4) return false;
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 24)};
  return Write(bytes, n);
}

bool CFileSeek::PadTo4(std::int32_t n, bool fill) {
  const std::int32_t rest = n % 4;
  if (rest == 0) return true;
  const std::uint8_t byte = fill ? 0xFF : 0x00;
  const std::uint8_t pad[4] = {byte, byte, byte, byte};
  // For n = 6 the rest is 2 and 2 bytes follow; for n = 5 the rest is 1 and 3 follow.
  return Write(pad, 4 - (rest < 0 ? rest + 4 : rest));
}

bool CFileSeek::AlignSkip(std::int32_t alignment) {
  if (alignment <= 0) return true;
  const std::uint64_t rest = byteCount_ % static_cast<std::uint64_t>(alignment);
  if (rest == 0) return true;
  return Skip(alignment - static_cast<std::int32_t>(rest));
}

bool CFileSeek::AlignWrite(std::int32_t alignment) {
  if (alignment <= 0 || alignment > 4) return true;
  const std::uint64_t rest = byteCount_ % static_cast<std::uint64_t>(alignment);
  if (rest == 0) return true;
  const std::uint8_t zeros[4] = {0, 0, 0, 0};
  return Write(zeros, alignment - static_cast<std::int32_t>(rest));
}

}  // namespace reru
