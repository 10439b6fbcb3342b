/*
 * Turns a clipboard record of chosen vector objects into bytes and back, and makes the window id
 * stored in it. Encoding writes what it is given unchecked; decoding does the checking and yields
 * nothing at the first mismatch. Both go through the low-byte-first 32-bit helpers, so the offsets
 * read in decoding must follow the order of the writes in encoding.
 */
#include "objects/ObjectRecord.h"

#include <random>

#include "document/MangaEngine.h"

namespace reru {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Has no bounds check, so the caller must test the payload size first.
uint32_t Get32(const std::vector<uint8_t>& in, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(in[at + size_t(i)]) << (8 * i);
    return v;
}

uint32_t RunToken()
{
    static const uint32_t token = [] {
        std::random_device device;
        std::uniform_int_distribution<uint32_t> draw(1u, 0xFFFFFFFFu);
        return draw(device);
    }();
    return token;
}

} // namespace

std::vector<uint8_t> EncodeObjectRecord(const TObjectRecord& record)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(kObjectRecordFixedSize) + 4 * record.indices.size());
    Put32(out, uint32_t(record.window));
    Put32(out, uint32_t(record.window >> 32));
    Put32(out, uint32_t(record.layer));
    Put32(out, uint32_t(record.count));
    Put32(out, uint32_t(record.indices.size()));
    for (int32_t index : record.indices)
        Put32(out, uint32_t(index));
    return out;
}

std::optional<TObjectRecord> DecodeObjectRecord(const std::vector<uint8_t>& payload)
{
    if (payload.size() < size_t(kObjectRecordFixedSize))
        return std::nullopt;
    TObjectRecord record;
    record.window = uint64_t(Get32(payload, 0)) | (uint64_t(Get32(payload, 4)) << 32);
    record.layer = int32_t(Get32(payload, 8));
    record.count = int32_t(Get32(payload, 12));
    const int32_t n = int32_t(Get32(payload, 16));
    // Capping count, and n through it, keeps the size sum below small: at most 20 + 4 * 1024 =
    // 4116 bytes.
    if (record.layer < 0 || n < 0 || record.count < n || record.count > kObjectRecordMaxCount)
        return std::nullopt;
    if (payload.size() != size_t(kObjectRecordFixedSize) + 4 * size_t(n))
        return std::nullopt;
    record.indices.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = int32_t(Get32(payload, size_t(kObjectRecordFixedSize) + 4 * size_t(i)));
        // With count 5, the indices 1, 3 pass, while 3, 3 or 3, 1 or a 5 ends the decoding.
        if (index < 0 || index >= record.count || (!record.indices.empty() && index <= record.indices.back()))
            return std::nullopt;
        record.indices.push_back(index);
    }
    return record;
}

uint64_t ObjectRecordWindowId(const CMangaEngine& document)
{
    // Token 2 and document number 3 give 0x0000000200000003.
    return (uint64_t(RunToken()) << 32) | (document.GetDocumentId() & 0xFFFFFFFFu);
}

} // namespace reru
