#include "document/TilePacker.h"

#include <snappy.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "image/ParallelRunner.h"

namespace reru {

namespace {

constexpr int32_t kScratchGrowth = 1 << 20;
constexpr int32_t kStreamGrowth = 1024;
// The smallest record: column, row and code.
constexpr int64_t kMinRecordBytes = 12;
// Tiles handled per round of the workers; bounds the scratch memory of a pack.
constexpr int kTilesPerRound = kParallelBatchSize * 8;
// Below this many tiles a round is not worth waking the workers for.
constexpr int kMinTilesForThreads = 4;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Runs job(i) for i in [0, n), spread over the worker slots when that pays.
template <class TJob>
void RunSpread(int n, TJob& job)
{
    if (n < kMinTilesForThreads) {
        for (int i = 0; i < n; ++i)
            job(i);
        return;
    }
    struct TItem {
        TJob* job;
        int first;
        int step;
        int end;
    };
    const int workers = std::min(n, int(kParallelBatchSize));
    std::vector<TItem> items(size_t(workers), TItem{});
    std::vector<void*> pointers;
    for (int w = 0; w < workers; ++w) {
        items[size_t(w)] = TItem{&job, w, workers, n};
        pointers.push_back(&items[size_t(w)]);
    }
    RunParallel(
        [](TWorkRecord* work) -> uint32_t {
            auto* item = static_cast<TItem*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
            for (int i = item->first; i < item->end; i += item->step)
                (*item->job)(i);
            return 0;
        },
        pointers, nullptr);
}

template <class TPixel>
void PutValue(uint8_t* out, TPixel value)
{
    for (size_t i = 0; i < sizeof(TPixel); ++i)
        out[i] = uint8_t(uint64_t(value) >> (8 * i));
}

template <class TPixel>
TPixel GetValue(const uint8_t* in)
{
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(TPixel); ++i)
        v |= uint64_t(in[i]) << (8 * i);
    return TPixel(v);
}

uint32_t GetInt32(const uint8_t* in) { return GetValue<uint32_t>(in); }

int64_t Align4(int64_t n) { return (n + 3) & ~int64_t(3); }

} // namespace

// One record as the parse found it.
template <class TTile>
struct CTilePacker<TTile>::TRecord {
    int32_t col = 0;
    int32_t row = 0;
    uint32_t code = 0;
    Pixel value = 0;
    int32_t offset = 0; // of the data, codes 0 and 2
    int32_t length = 0;
};

template <class TTile>
CTilePacker<TTile>::CTilePacker(int32_t method) : method_(method), stream_(std::make_unique<CBitStream>(kStreamGrowth))
{
}

template <class TTile>
CTilePacker<TTile>::~CTilePacker() = default;

template <class TTile>
void CTilePacker<TTile>::Clear()
{
    // A stream that once failed to grow refuses every later reservation; a
    // new pack starts with a fresh one.
    stream_ = std::make_unique<CBitStream>(kStreamGrowth);
    length_ = 0;
    packed_ = false;
}

template <class TTile>
bool CTilePacker<TTile>::Assign(const uint8_t* bytes, int32_t length)
{
    Clear();
    if (length < 0 || (length > 0 && !stream_->WriteBytes(bytes, length))) {
        Clear();
        return false;
    }
    length_ = length;
    packed_ = true;
    return true;
}

template <class TTile>
bool CTilePacker<TTile>::Pack(const TTile& image, const NRECT* area)
{
    Clear();
    const NRECT r = area ? *area : NRECT(0, 0, image.Width(), image.Height());
    int64_t left = 0, top = 0, cols = 0, rows = 0;
    if (r.width > 0 && r.height > 0) {
        left = FloorDiv(r.x, TTile::kTileSize);
        top = FloorDiv(r.y, TTile::kTileSize);
        cols = FloorDiv(int64_t(r.x) + r.width + TTile::kTileSize - 1, TTile::kTileSize) - left;
        rows = FloorDiv(int64_t(r.y) + r.height + TTile::kTileSize - 1, TTile::kTileSize) - top;
    }
    const int64_t count = cols * rows;
    // Every record takes at least 12 bytes; a stream that could never hold
    // them all is refused before any work.
    if (4 + count * kMinRecordBytes > std::numeric_limits<int32_t>::max())
        return false;

    CBitStream scratch(kScratchGrowth);
    bool ok = scratch.WriteInt32(uint32_t(count));

    const bool compress = method_ == kMethodSnappy;
    const size_t slotBytes = compress ? snappy::MaxCompressedLength(size_t(kTileBytes)) : 0;
    std::unique_ptr<char[]> buffers;
    if (compress && count > 0) {
        buffers.reset(new (std::nothrow) char[slotBytes * size_t(std::min<int64_t>(count, kTilesPerRound))]);
        ok = ok && buffers != nullptr;
    }

    struct TOut {
        int32_t col;
        int32_t row;
        uint32_t code;
        Pixel value;
        const Pixel* pixels;
        size_t length;
    };
    std::vector<TOut> round;
    for (int64_t first = 0; ok && first < count; first += kTilesPerRound) {
        const int n = int(std::min<int64_t>(count - first, kTilesPerRound));
        round.assign(size_t(n), TOut{});
        auto classify = [&](int i) {
            TOut& t = round[size_t(i)];
            const int64_t k = first + i;
            t.col = int32_t(left + k % cols);
            t.row = int32_t(top + k / cols);
            Pixel fill = 0;
            const auto* tile = image.GetTileOrFill(t.col, t.row, fill);
            if (!tile) {
                t.code = fill != 0 ? kCodeUniform : kCodeEmpty;
                t.value = fill;
                return;
            }
            Pixel value = 0;
            if (tile->IsUniform(value)) {
                t.code = kCodeUniform;
                t.value = value;
                return;
            }
            t.pixels = tile->Pixels();
            if (!compress) {
                t.code = kCodeRaw;
                t.length = size_t(kTileBytes);
                return;
            }
            t.code = kCodeSnappy;
            snappy::RawCompress(reinterpret_cast<const char*>(t.pixels), size_t(kTileBytes),
                                buffers.get() + size_t(i) * slotBytes, &t.length);
        };
        RunSpread(n, classify);

        for (int i = 0; ok && i < n; ++i) {
            const TOut& t = round[size_t(i)];
            ok = scratch.WriteInt32(uint32_t(t.col)) && scratch.WriteInt32(uint32_t(t.row)) &&
                 scratch.WriteInt32(t.code);
            if (!ok || t.code == kCodeEmpty)
                continue;
            if (t.code == kCodeUniform) {
                uint8_t bytes[sizeof(Pixel)];
                PutValue(bytes, t.value);
                ok = scratch.WriteBytes(bytes, kValueBytes);
            } else {
                const void* data = t.code == kCodeRaw ? static_cast<const void*>(t.pixels)
                                                      : buffers.get() + size_t(i) * slotBytes;
                ok = scratch.WriteInt32(uint32_t(t.length)) && scratch.WriteBytes(data, int32_t(t.length));
            }
            ok = ok && scratch.AlignWrite4(false);
        }
    }
    buffers.reset();

    ok = ok && !scratch.IsFailed() && stream_->WriteBytes(scratch.GetBuffer(), scratch.GetLength());
    if (!ok) {
        Clear();
        return false;
    }
    length_ = scratch.GetLength();
    packed_ = true;
    return true;
}

template <class TTile>
bool CTilePacker<TTile>::Parse(int width, int height, TRecord* records, int32_t count) const
{
    const uint8_t* data = stream_->GetBuffer();
    const int64_t end = length_;
    const int cols = width > 0 ? (width + TTile::kTileSize - 1) / TTile::kTileSize : 0;
    const int rows = height > 0 ? (height + TTile::kTileSize - 1) / TTile::kTileSize : 0;
    std::vector<bool> seen(size_t(cols) * size_t(rows), false);
    int64_t pos = 4;
    for (int32_t k = 0; k < count; ++k) {
        TRecord& rec = records[k];
        if (pos + kMinRecordBytes > end)
            return false;
        rec.col = int32_t(GetInt32(data + pos));
        rec.row = int32_t(GetInt32(data + pos + 4));
        rec.code = GetInt32(data + pos + 8);
        pos += kMinRecordBytes;
        const bool inGrid = rec.col >= 0 && rec.col < cols && rec.row >= 0 && rec.row < rows;
        if (inGrid) {
            // A tile named twice is not a stream this packer wrote.
            const size_t at = size_t(rec.col) + size_t(rec.row) * size_t(cols);
            if (seen[at])
                return false;
            seen[at] = true;
        }
        if (rec.code == kCodeEmpty)
            continue; // an empty tile off the grid is what the pack writes there
        if (!inGrid)
            return false;
        if (rec.code == kCodeUniform) {
            if (pos + kValueBytes > end)
                return false;
            rec.value = GetValue<Pixel>(data + pos);
            if constexpr (TTile::kIs1) {
                if (rec.value > 1)
                    return false;
            }
            pos = Align4(pos + kValueBytes);
            continue;
        }
        if (rec.code != kCodeRaw && rec.code != kCodeSnappy)
            return false;
        if (pos + 4 > end)
            return false;
        const int64_t length = GetInt32(data + pos);
        pos += 4;
        if (length > end - pos)
            return false;
        rec.offset = int32_t(pos);
        rec.length = int32_t(length);
        if (rec.code == kCodeRaw) {
            if (length != kTileBytes)
                return false;
        } else {
            size_t plain = 0;
            if (!snappy::GetUncompressedLength(reinterpret_cast<const char*>(data + pos), size_t(length), &plain) ||
                plain != size_t(kTileBytes))
                return false;
        }
        pos = Align4(pos + length);
    }
    if (pos > end)
        return false;

    // The compressed blocks decode completely (checked apart, on the workers).
    std::vector<int32_t> blocks;
    for (int32_t k = 0; k < count; ++k)
        if (records[k].code == kCodeSnappy)
            blocks.push_back(k);
    std::vector<char> valid(blocks.size(), 0);
    auto check = [&](int i) {
        const TRecord& rec = records[blocks[size_t(i)]];
        valid[size_t(i)] =
            snappy::IsValidCompressedBuffer(reinterpret_cast<const char*>(data + rec.offset), size_t(rec.length)) ? 1
                                                                                                                   : 0;
    };
    RunSpread(int(blocks.size()), check);
    return std::all_of(valid.begin(), valid.end(), [](char v) { return v != 0; });
}

template <class TTile>
bool CTilePacker<TTile>::Check(int width, int height) const
{
    if (!packed_ || length_ < 4)
        return false;
    const uint32_t count = GetInt32(stream_->GetBuffer());
    if (int64_t(count) > (length_ - 4) / kMinRecordBytes)
        return false;
    std::unique_ptr<TRecord[]> records(new (std::nothrow) TRecord[count]);
    return (count == 0 || records) && Parse(width, height, records.get(), int32_t(count));
}

template <class TTile>
bool CTilePacker<TTile>::Unpack(TTile& image) const
{
    if (!packed_ || length_ < 4)
        return false;
    const uint32_t count = GetInt32(stream_->GetBuffer());
    if (int64_t(count) > (length_ - 4) / kMinRecordBytes)
        return false;
    std::unique_ptr<TRecord[]> records(new (std::nothrow) TRecord[count]);
    if ((count != 0 && !records) || !Parse(image.Width(), image.Height(), records.get(), int32_t(count)))
        return false;

    // Tiles are created and filled in order; the compressed ones decode
    // afterwards, each into its own tile.
    struct TDecode {
        const TRecord* rec;
        Pixel* pixels;
    };
    std::vector<TDecode> decodes;
    const uint8_t* data = stream_->GetBuffer();
    for (uint32_t k = 0; k < count; ++k) {
        const TRecord& rec = records[k];
        if (rec.code == kCodeEmpty) {
            image.DeleteTile(rec.col, rec.row);
            continue;
        }
        if (rec.code == kCodeUniform) {
            image.FillTile(rec.col, rec.row, rec.value);
            continue;
        }
        auto* tile = image.AllocTile(rec.col, rec.row);
        if (!tile)
            return false;
        if (rec.code == kCodeRaw)
            std::memcpy(tile->Pixels(), data + rec.offset, size_t(kTileBytes));
        else
            decodes.push_back(TDecode{&rec, tile->Pixels()});
    }
    std::vector<char> done(decodes.size(), 0);
    auto decode = [&](int i) {
        const TDecode& d = decodes[size_t(i)];
        done[size_t(i)] = snappy::RawUncompress(reinterpret_cast<const char*>(data + d.rec->offset),
                                                size_t(d.rec->length), reinterpret_cast<char*>(d.pixels))
                              ? 1
                              : 0;
    };
    RunSpread(int(decodes.size()), decode);
    return std::all_of(done.begin(), done.end(), [](char v) { return v != 0; });
}

template class CTilePacker<CImageTile1>;
template class CTilePacker<CImageTile8>;
template class CTilePacker<CImageTile32>;
template class CTilePacker<CImageTile64>;

} // namespace reru
