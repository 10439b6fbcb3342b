#pragma once
// The pixels of image and text objects and of material pictures: one zlib chunk each in the
// document's pack, holding the picture's row stream.

#include <cstdint>
#include <string>

#include "image/ImageTile.h"

namespace reru {

class CPackerDecode;
class CPackerEncode;

// Encodes the picture as a row stream in a bit stream growing by `growth` bytes and adds it to
// the pack. False when the stream cannot grow or the chunk cannot be added.
bool AddRowChunk(CPackerEncode& pack, const std::string& name, const CImageTile32& image, std::int32_t growth);
bool AddRowChunk(CPackerEncode& pack, const std::string& name, const CImageTile8& image, std::int32_t growth);
bool AddRowChunk(CPackerEncode& pack, const std::string& name, const CImageTile1& image, std::int32_t growth);

// A chunk looked up for an object: missing (also without a pack, or damaged), found without
// data, or found with data, which this record owns.
class CObjectChunk {
 public:
  enum class EState { Missing, Empty, Data };

  CObjectChunk(CPackerDecode* pack, const std::string& name);
  ~CObjectChunk();
  CObjectChunk(const CObjectChunk&) = delete;
  CObjectChunk& operator=(const CObjectChunk&) = delete;

  EState State() const { return state_; }
  const std::uint8_t* Data() const { return data_; }
  std::uint64_t Size() const { return size_; }

 private:
  EState state_ = EState::Missing;
  std::uint8_t* data_ = nullptr;
  std::uint64_t size_ = 0;
};

// Sizes the picture (at most 32760 on each side; 0 x 0 when either side is not positive) and decodes the chunk's rows into it;
// an empty chunk leaves it empty at that size. Rows before a damaged record are kept.
void DecodeRowChunk(const CObjectChunk& chunk, int width, int height, CImageTile32& image);
void DecodeRowChunk(const CObjectChunk& chunk, int width, int height, CImageTile8& image);
void DecodeRowChunk(const CObjectChunk& chunk, int width, int height, CImageTile1& image);

}  // namespace reru
