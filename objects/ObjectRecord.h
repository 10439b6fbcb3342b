#pragma once
// The clipboard's reference to vector objects of an open document: which document window, which
// layer, how many objects that layer held and which of them were chosen. The objects themselves
// stay in their document; a paste copies them from there, so the record is only as good as the
// document still matches it.
//
// Payload, little-endian: the document window's id (64 bits), the layer index, the layer's object
// count, n, then n object indices in ascending order (20 + 4n bytes).

#include <cstdint>
#include <optional>
#include <vector>

namespace reru {

class CMangaEngine;

struct TObjectRecord {
    uint64_t window = 0;
    int32_t layer = 0;
    int32_t count = 0;
    std::vector<int32_t> indices;
};

inline constexpr int kObjectRecordFixedSize = 20;
inline constexpr int kObjectRecordMaxCount = 1024;

std::vector<uint8_t> EncodeObjectRecord(const TObjectRecord& record);
// Nothing unless the size is exactly 20 + 4n, 0 <= n <= count <= 1024, the layer index is not
// negative and the indices ascend strictly within 0 .. count - 1.
std::optional<TObjectRecord> DecodeObjectRecord(const std::vector<uint8_t>& payload);

// The id under which a document window's objects go on the clipboard: a token drawn once per run
// (never 0) above the document's own number, so that no window of this or any other run of the
// program names the same document.
uint64_t ObjectRecordWindowId(const CMangaEngine& document);

} // namespace reru
