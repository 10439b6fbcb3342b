#pragma once
// zlib at the default level: one-shot deflate and inflate into caller buffers, and inflate into a
// growable buffer. Every call ends its zlib state, also on failure, and never throws.

#include <cstdint>

namespace reru {

class CStringMerge;

// Decodes the whole stream into the destination; on success *outEnd points one past the last byte
// written. False (and *outEnd null) unless the stream ended inside the destination.
bool Inflate(const void* source, std::uint32_t sourceLength, void* destination,
             std::uint32_t capacity, std::uint8_t** outEnd);
// Appends the decoded stream to the buffer in steps of at most 2048 bytes; false for damaged or
// truncated data (what was decoded so far stays appended), and for a stream that would decode to
// more than `limit` bytes (decoding stops there).
bool InflateAppend(const void* source, std::uint32_t sourceLength, CStringMerge& buffer,
                   std::uint32_t limit = UINT32_MAX);
// Compresses the whole source; false (and *outEnd null) when it does not fit.
bool Deflate(const void* source, std::uint32_t sourceLength, void* destination,
             std::uint32_t capacity, std::uint8_t** outEnd);

}  // namespace reru
