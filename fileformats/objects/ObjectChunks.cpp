/*
 * Moves pixels between image tiles and named chunks of a pack. Each AddRowChunk overload pairs its
 * tile type with the matching row writer and lets AddRows encode and store the result. For
 * reading, a CObjectChunk fetches the chunk and holds its bytes, and DecodeRowChunk sizes the
 * image before the matching row reader fills it.
 */
#include "fileformats/objects/ObjectChunks.h"

#include <cstdlib>

#include "document/ImageSizeClamp.h"
#include "fileformats/native/RowStream.h"
#include "foundation/BitStream.h"
#include "foundation/ChunkPack.h"

namespace reru {
namespace {

template <class TTile>
bool AddRows(CPackerEncode& pack, const std::string& name, const TTile& image, std::int32_t growth,
             bool (*write)(const TTile&, CBitStream&)) {
  CBitStream rows(growth);
  // The stream's own failure flag is checked besides the writer's result, so a stream marked as
  // failed is not stored as a chunk.
  if (!write(image, rows) || rows.IsFailed()) return false;
  return pack.AddChunk(rows.GetBuffer(), static_cast<std::size_t>(rows.GetLength()), name, kPackMethodZlib);
}

template <class TTile>
void DecodeRows(const CObjectChunk& chunk, int width, int height, TTile& image,
                bool (*read)(TTile&, const std::uint8_t*, std::uint64_t)) {
  // A picture stored without a size stays without one.
  if (width <= 0 || height <= 0) {
    image.Resize(0, 0);
    return;
  }
  // The size comes from the file, so it is clamped before Resize allocates anything for it.
  ClampImageSize(width, height);
  if (!image.Resize(width, height)) return;
  // A damaged stream keeps the rows decoded before the fault; nothing else is to be had.
  if (chunk.State() == CObjectChunk::EState::Data) (void)read(image, chunk.Data(), chunk.Size());
}

}  // namespace

bool AddRowChunk(CPackerEncode& pack, const std::string& name, const CImageTile32& image, std::int32_t growth) {
  return AddRows(pack, name, image, growth, WriteRows32);
}
bool AddRowChunk(CPackerEncode& pack, const std::string& name, const CImageTile8& image, std::int32_t growth) {
  return AddRows(pack, name, image, growth, WriteRows8);
}
bool AddRowChunk(CPackerEncode& pack, const std::string& name, const CImageTile1& image, std::int32_t growth) {
  return AddRows(pack, name, image, growth, WriteRows1);
}

// Both early returns leave the state at Missing, its initial value; callers tell this apart from
// Empty.
CObjectChunk::CObjectChunk(CPackerDecode* pack, const std::string& name) {
  if (pack == nullptr) return;
  TPackerHeader header;
  if (!pack->ReadChunk(name, header, data_)) return;
  size_ = header.rawSize;
  // A chunk that was found but holds no bytes is Empty: DecodeRows then sizes the image and
  // decodes nothing.
  state_ = data_ != nullptr && size_ > 0 ? EState::Data : EState::Empty;
}

// The bytes are released with free, which accepts null. Copying is deleted, so no second record
// can free them again.
CObjectChunk::~CObjectChunk() { std::free(data_); }

void DecodeRowChunk(const CObjectChunk& chunk, int width, int height, CImageTile32& image) {
  DecodeRows(chunk, width, height, image, ReadRows32);
}
void DecodeRowChunk(const CObjectChunk& chunk, int width, int height, CImageTile8& image) {
  DecodeRows(chunk, width, height, image, ReadRows8);
}
void DecodeRowChunk(const CObjectChunk& chunk, int width, int height, CImageTile1& image) {
  DecodeRows(chunk, width, height, image, ReadRows1);
}

}  // namespace reru
