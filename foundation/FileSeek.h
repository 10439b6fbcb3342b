#pragma once
// The stream under every file format the system reads or writes itself. It counts the bytes
// requested through it (whether or not they arrived), so that callers can compute offsets and
// pad records to 4 bytes; integers are stored least significant byte first. The count and skips
// are 64-bit, so that packs and containers of 2 GiB and more keep exact offsets.

#include <cstdint>
#include <cstdio>
#include <string>

namespace reru {

class CFileSeek {
 public:
  CFileSeek() = default;
  ~CFileSeek();
  CFileSeek(const CFileSeek&) = delete;
  CFileSeek& operator=(const CFileSeek&) = delete;

  // Closes the stream; the byte count returns to 0 and the flags stay. A file opened with
  // OpenWrite is put in place here, replacing the old file, only when every write succeeded;
  // otherwise the old file is left untouched and the write flag is set. Returns false when a
  // written file could not be put in place.
  bool Close();
  // Closes a file opened with OpenWrite without putting it in place: the old file stays.
  void Discard();

  bool OpenRead(const std::wstring& path);
  // Creates or replaces the file. The bytes go to a new file beside it until Close.
  bool OpenWrite(const std::wstring& path);
  // Writes after the existing content (in place); a missing file is created as by OpenWrite.
  bool OpenAppend(const std::wstring& path);

  bool Skip(std::int64_t n);
  bool Rewind();
  bool Read(void* buffer, std::int32_t n);
  bool Write(const void* buffer, std::int32_t n);
  bool WriteBytes(const void* buffer, std::int32_t n) { return Write(buffer, n); }
  bool WriteInt32(std::uint32_t value);
  // The n (1..4) low-order bytes of the value.
  bool WriteValue(std::uint32_t value, std::int32_t n);
  // Pads a block of n bytes just written to a multiple of 4 with 0xFF (fill) or 0x00.
  bool PadTo4(std::int32_t n, bool fill);
  bool AlignSkip(std::int32_t alignment);
  bool AlignWrite(std::int32_t alignment);

  std::uint64_t GetByteCount() const { return byteCount_; }
  bool HasReadError() const { return readFailed_; }
  bool HasWriteError() const { return writeFailed_; }
  // For libraries that read from or print to the open file themselves.
  std::FILE* GetFilePointer() const { return stream_; }

 private:
  bool Finish(bool keep);

  std::FILE* stream_ = nullptr;
  std::uint64_t byteCount_ = 0;
  bool readFailed_ = true;
  bool writeFailed_ = true;
  // Set while the stream writes to a temporary file that replaces `target_` at Close.
  std::string tempPath_;
  int tempFd_ = -1;
  std::string target_;
};

}  // namespace reru
