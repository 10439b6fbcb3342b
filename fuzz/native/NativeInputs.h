#pragma once
// How a fuzz input or a sample of the damaged-sample corpus reaches each native reader. The
// fuzzers and the tests share these, so every corpus file is both a fuzzer seed and a test case.
//
// Tile and row inputs start with 5 bytes: flags (bits 0-1 depth: 0 32-bit, 1 8-bit, 2 1-bit;
// bit 2 decode on the worker pool), then width and height as 16-bit little-endian numbers
// (taken modulo 2049); the payload follows. Pack, .tvp and description inputs are whole files (a
// description input is a .tvp: its description with the pack its layers read from).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/ImageSizeClamp.h"
#include "document/MangaEngine.h"
#include "fileformats/native/AutoSave.h"
#include "fileformats/native/PrivateTemp.h"
#include "fileformats/native/RowStream.h"
#include "fileformats/native/TileStream.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "image/Image32.h"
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

// The auto-save info file through its reader, from a file as recovery reads it.
inline std::wstring FeedAutoSavePath(const std::uint8_t* data, std::size_t size) {
  InputFile input(data, size, ".xml");
  if (!input.Ok()) std::abort();
  return reru::ReadAutoSavePath(input.Path());
}

// What a document read from a description must hold, whatever the file said: at least one layer,
// at most the stack's capacity, sizes inside the bounds, unique ids.
inline void CheckDocument(const reru::CMangaEngine& engine) {
  const int count = engine.GetLayers().Count();
  if (count < 1 || count > reru::CMangaEngine::kMaxLayers) std::abort();
  if (engine.GetWidth() < 1 || engine.GetWidth() > reru::kMaxImageSize || engine.GetHeight() < 1 ||
      engine.GetHeight() > reru::kMaxImageSize) {
    std::abort();
  }
  for (int i = 0; i < count; ++i) {
    const reru::CMangaLayer* layer = engine.GetLayer(i);
    if (layer->Width() < 1 || layer->Width() > reru::kMaxImageSize || layer->Height() < 1 ||
        layer->Height() > reru::kMaxImageSize) {
      std::abort();
    }
    for (int j = 0; j < i; ++j) {
      if (engine.GetLayer(j)->GetId() == layer->GetId()) std::abort();
    }
  }
}

struct TDescriptionResult {
  bool loaded = false;    // LoadTvpFile into a new document
  bool appended = false;  // the same added to a document of two layers
  bool info = false;
  bool thumbnail = false;
};

// Every reader of a document description. A refused file must leave the document as it was.
inline TDescriptionResult FeedDescription(const std::uint8_t* data, std::size_t size) {
  InputFile input(data, size, ".tvp");
  if (!input.Ok()) std::abort();
  TDescriptionResult r;
  {
    reru::CMangaEngine engine(nullptr, nullptr);
    reru::CTVROpenInfo info;
    r.loaded = reru::LoadTvpFile(engine, input.Path(), nullptr, info, nullptr);
    if (r.loaded) CheckDocument(engine);
    else if (engine.GetLayers().Count() != 0 || engine.GetWidth() != 10) std::abort();
  }
  {
    reru::CMangaEngine engine(nullptr, nullptr);
    engine.NewDocument(64, 48, reru::CMangaLayer::k32bpp);
    engine.GetLayer(0)->SetId(9);
    reru::CTVROpenInfo info;
    info.append = 1;
    r.appended = reru::LoadTvpFile(engine, input.Path(), nullptr, info, nullptr);
    CheckDocument(engine);
    if (engine.GetWidth() != 64 || engine.GetHeight() != 48 || engine.GetLayer(0)->GetId() != 9) {
      std::abort();
    }
    if (!r.appended && engine.GetLayers().Count() != 1) std::abort();
  }
  reru::CTVRFileInfo fileInfo;
  r.info = reru::ReadTvpInfo(input.Path(), fileInfo);
  reru::CImage32 thumb;
  int w = 0, h = 0;
  r.thumbnail = reru::LoadTvpThumbnail(thumb, input.Path(), w, h);
  if (r.thumbnail && (thumb.Width() < 1 || thumb.Height() < 1)) std::abort();
  return r;
}

}  // namespace tvfuzz
