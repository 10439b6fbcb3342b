/*
 * Each coder here fills a z_stream through NewStream, runs it, and ends it before judging the
 * result. Inflate and Deflate make a single zlib call over the whole input and report success only
 * on Z_STREAM_END. InflateAppend loops through a small stack block instead, because the decoded
 * size is not known beforehand.
 */
#include "foundation/Zlib.h"

#include <zlib.h>

#include "foundation/StringMerge.h"

namespace reru {
namespace {

z_stream NewStream(const void* source, std::uint32_t sourceLength) {
  z_stream z{};
  z.zalloc = Z_NULL;
  z.zfree = Z_NULL;
  z.opaque = Z_NULL;
  // zlib declares next_in without const but only reads through it, hence the cast.
  z.next_in = static_cast<Bytef*>(const_cast<void*>(source));
  z.avail_in = sourceLength;
  return z;
}

}  // namespace

bool Inflate(const void* source, std::uint32_t sourceLength, void* destination,
             std::uint32_t capacity, std::uint8_t** outEnd) {
  if (outEnd != nullptr) *outEnd = nullptr;
  z_stream z = NewStream(source, sourceLength);
  if (inflateInit(&z) != Z_OK) return false;
  z.next_out = static_cast<Bytef*>(destination);
  z.avail_out = capacity;
  // One call must finish the stream, so a full destination and a cut-off source both fail; bytes
  // already written stay in the destination.
  const int r = inflate(&z, Z_NO_FLUSH);
  inflateEnd(&z);
  if (r != Z_STREAM_END) return false;
  if (outEnd != nullptr) *outEnd = z.next_out;
  return true;
}

bool InflateAppend(const void* source, std::uint32_t sourceLength, CStringMerge& buffer,
                   std::uint32_t limit) {
  z_stream z = NewStream(source, sourceLength);
  if (inflateInit(&z) != Z_OK) return false;
  Bytef step[2048];
  std::uint32_t decoded = 0;
  bool ok = false;
  for (;;) {
    z.next_out = step;
    z.avail_out = sizeof step;
    const uInt inBefore = z.avail_in;
    const int r = inflate(&z, Z_NO_FLUSH);
    const std::uint32_t produced = static_cast<std::uint32_t>(sizeof step - z.avail_out);
    // Checked before the append, which keeps decoded <= limit, so the subtraction cannot wrap.
    // With limit 5000, two full blocks leave 904, and a third block of 2048 stops the loop with
    // 4096 bytes appended.
    if (produced > limit - decoded) break;
    decoded += produced;
    if (produced > 0 && !buffer.Append(step, produced)) break;
    if (r == Z_STREAM_END) {
      ok = true;
      break;
    }
    if (r != Z_OK) break;
    if (produced == 0 && z.avail_in == inBefore) break;  // truncated: no progress possible
  }
  inflateEnd(&z);
  return ok;
}

bool Deflate(const void* source, std::uint32_t sourceLength, void* destination,
             std::uint32_t capacity, std::uint8_t** outEnd) {
  if (outEnd != nullptr) *outEnd = nullptr;
  z_stream z = NewStream(source, sourceLength);
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  z.next_out = static_cast<Bytef*>(destination);
  z.avail_out = capacity;
  const int r = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (r != Z_STREAM_END) return false;
  if (outEnd != nullptr) *outEnd = z.next_out;
  return true;
}

}  // namespace reru
