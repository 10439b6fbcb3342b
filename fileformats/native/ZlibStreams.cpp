/*
 * Packs and unpacks single blocks through one zlib state per object. The first call allocates the
 * state, later calls reset it, and the destructor frees it. ready_ is true only after a successful
 * init, so a failed init is tried again on the next call and is not ended by the destructor.
 */
#include "fileformats/native/ZlibStreams.h"

namespace reru {

CZlibDeflater::~CZlibDeflater() {
  if (ready_) deflateEnd(&stream_);
}

bool CZlibDeflater::Compress(const std::uint8_t* source, std::size_t size, std::uint8_t* out,
                             std::size_t capacity, std::uint32_t& outSize) {
  outSize = 0;
  // avail_in and avail_out are 32-bit counts, so a larger size would be cut short by the casts
  // below.
  if (size > 0xFFFFFFFFu || capacity > 0xFFFFFFFFu) return false;
  if (!ready_) {
    stream_ = z_stream{};
    ready_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK;
    if (!ready_) return false;
  } else if (deflateReset(&stream_) != Z_OK) {
    return false;
  }
  stream_.next_in = const_cast<Bytef*>(source);
  stream_.avail_in = static_cast<uInt>(size);
  stream_.next_out = out;
  stream_.avail_out = static_cast<uInt>(capacity);
  // All input and output space is offered at once, so a result such as Z_OK means out was too
  // small; outSize then stays 0.
  if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return false;
  outSize = static_cast<std::uint32_t>(capacity - stream_.avail_out);
  return true;
}

CZlibInflater::~CZlibInflater() {
  if (ready_) inflateEnd(&stream_);
}

bool CZlibInflater::Decompress(const std::uint8_t* source, std::uint32_t sourceSize,
                               std::uint8_t* out, std::size_t size) {
  if (size > 0xFFFFFFFFu) return false;
  if (!ready_) {
    stream_ = z_stream{};
    ready_ = inflateInit(&stream_) == Z_OK;
    if (!ready_) return false;
  } else if (inflateReset(&stream_) != Z_OK) {
    return false;
  }
  stream_.next_in = const_cast<Bytef*>(source);
  stream_.avail_in = sourceSize;
  stream_.next_out = out;
  stream_.avail_out = static_cast<uInt>(size);
  // A stream that ends early leaves avail_out above 0, and one that holds more than size bytes
  // fills out before reaching its end; both fail.
  return inflate(&stream_, Z_FINISH) == Z_STREAM_END && stream_.avail_out == 0;
}

}  // namespace reru
