#pragma once
// How a fuzz input or a sample of the damaged-sample corpus reaches each native reader. The
// fuzzers and the tests share these, so every corpus file is both a fuzzer seed and a test case.
//
// Tile and row inputs start with 5 bytes: flags (bits 0-1 depth: 0 32-bit, 1 8-bit, 2 1-bit;
// bit 2 decode on the worker pool), then width and height as 16-bit little-endian numbers
// (taken modulo 2049); the payload follows. Pack and .tvp inputs are whole files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fileformats/native/PrivateTemp.h"
#include "fileformats/native/RowStream.h"
#include "fileformats/native/TileStream.h"
#include "fileformats/native/TvpContainer.h"
#include "foundation/ChunkPack.h"
#include "foundation/FileHelpers.h"
#include "foundation/MultiThread.h"

namespace tvfuzz {

// The chunk names the pack samples use; "c" is the one whose read is the sample's result.
inline const char* const kPackNames[] = {"c", "a", "b", "thumb", "layer0img", ""};

// The input as a file of its own, removed again with this object.
class InputFile {
 public:
  InputFile(const std::uint8_t* data, std::size_t size, const char* suffix) {
    std::FILE* f = reru::CreatePrivateTempFile("fuzz_", suffix, path_);
    if (f == nullptr) return;
    ok_ = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok_ = std::fclose(f) == 0 && ok_;
  }
  ~InputFile() {
    if (!path_.empty()) reru::RemoveFile(path_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool Ok() const { return ok_; }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
  bool ok_ = false;
};

// Every lookup of the pack reader; the result is that of reading chunk "c".
inline bool FeedPack(const std::uint8_t* data, std::size_t size) {
  InputFile input(data, size, ".tvrbin");
  if (!input.Ok()) std::abort();
  reru::CPackerDecode pack;
  if (!pack.Open(input.Path())) std::abort();
  bool result = false;
  for (const char* name : kPackNames) {
    reru::TPackerHeader header;
    std::uint8_t* bytes = nullptr;
    const bool read = pack.ReadChunk(name, header, bytes);
    if (read && header.rawSize > 0 && bytes == nullptr) std::abort();
    std::free(bytes);
    if (name == kPackNames[0]) result = read;
    pack.FindHeader(name, header);
  }
  std::wstring copyPath;
  if (std::FILE* f = reru::CreatePrivateTempFile("fuzzcopy_", ".tvrbin", copyPath)) {
    std::fclose(f);
    reru::CFileSeek copy;
    if (copy.OpenAppend(copyPath)) pack.CopyChunk("c", "d", copy);
    copy.Close();
    reru::RemoveFile(copyPath);
  }
  return result;
}

struct TImageInput {
  int depth = 32;
  bool pooled = false;
  int width = 0;
  int height = 0;
  const std::uint8_t* payload = nullptr;
  std::size_t size = 0;
};

inline bool SplitImageInput(const std::uint8_t* data, std::size_t size, TImageInput& in) {
  if (size < 5) return false;
  const int depths[4] = {32, 8, 1, 32};
  in.depth = depths[data[0] & 3];
  in.pooled = (data[0] & 4) != 0;
  in.width = (data[1] | (data[2] << 8)) % 2049;
  in.height = (data[3] | (data[4] << 8)) % 2049;
  in.payload = data + 5;
  in.size = size - 5;
  return true;
}

template <class TTile, class TRead>
bool FeedImage(const TImageInput& in, TRead read) {
  TTile image;
  if (!image.Resize(in.width, in.height)) std::abort();
  const bool old = reru::IsMultiThread();
  reru::SetMultiThread(in.pooled);
  const bool result = read(image, in.payload, in.size);
  reru::SetMultiThread(old);
  return result;
}

inline bool FeedTiles(const std::uint8_t* data, std::size_t size) {
  TImageInput in;
  if (!SplitImageInput(data, size, in)) return false;
  if (in.depth == 32) return FeedImage<reru::CImageTile32>(in, reru::ReadTiles32);
  if (in.depth == 8) return FeedImage<reru::CImageTile8>(in, reru::ReadTiles8);
  return FeedImage<reru::CImageTile1>(in, reru::ReadTiles1);
}

inline bool FeedRows(const std::uint8_t* data, std::size_t size) {
  TImageInput in;
  if (!SplitImageInput(data, size, in)) return false;
  if (in.depth == 32) return FeedImage<reru::CImageTile32>(in, reru::ReadRows32);
  if (in.depth == 8) return FeedImage<reru::CImageTile8>(in, reru::ReadRows8);
  return FeedImage<reru::CImageTile1>(in, reru::ReadRows1);
}

struct TTvpResult {
  bool sizeOk = false;
  bool valid = false;
  bool readable = false;  // ReadTvpXmlText and UnpackTvp, which must agree
};

inline TTvpResult FeedTvp(const std::uint8_t* data, std::size_t size) {
  InputFile input(data, size, ".tvp");
  if (!input.Ok()) std::abort();
  TTvpResult r;
  r.sizeOk = reru::CheckTvpSize(input.Path());
  r.valid = reru::ValidateTvp(input.Path());
  std::string text;
  std::uint64_t offset = 0;
  std::uint64_t end = 0;
  r.readable = reru::ReadTvpXmlText(input.Path(), text, offset, end);
  std::wstring xmlPath;
  const bool unpacked = reru::UnpackTvp(input.Path(), xmlPath, offset, end);
  if (unpacked != r.readable || unpacked == xmlPath.empty()) std::abort();
  if (unpacked) reru::RemoveFile(xmlPath);
  if (r.readable && (offset < reru::kTvpHeaderSize || offset > size)) std::abort();
  return r;
}

}  // namespace tvfuzz
