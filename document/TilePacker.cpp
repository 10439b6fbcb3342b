#include "document/TilePacker.h"

#include <snappy.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "filters/engine/WorkBlock.h"
#include "foundation/Progress.h"
#include "image/FloorDiv.h"
#include "image/PulledWork.h"

namespace reru {

namespace {

// The smallest record: column, row and code.
constexpr int64_t kMinRecordBytes = 12;
// Below this many tiles a pass is not worth waking the workers for.
constexpr int kMinTilesForThreads = 4;
// The most a pack stages at once for compressed tiles before their records
// are written (address space; only what the compressed tiles take is
// touched). Larger packs go in turns of this many tiles' worst case.
constexpr uint64_t kStagingBytes = uint64_t(512) << 20;

// Raw tiles are copied straight from the image; a turn of them is bounded
// only to bound the bookkeeping of a pack past the image.
constexpr int64_t kRawTurn = int64_t(1) << 16;

// Runs job(i) for i in [0, n) once each, the workers taking indices in turn
// when that pays. Which worker does which index does not matter to callers:
// each index writes only its own results. False when a job ran out of memory.
// A pack of a whole large layer takes a good part of a second: the progress
// window of an operation that records its undo step hears that it runs.
template <class TJob>
bool RunSpread(int64_t n, TJob& job)
{
    if (n < kMinTilesForThreads) {
        for (int64_t i = 0; i < n; ++i)
            job(i);
        return true;
    }
    return RunPulled(size_t(n), &ProgressPulse, [&job](size_t i) { job(int64_t(i)); });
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

// A worker's room for one compressed tile, kept from pack to pack so that
// it is not fresh memory each time. Null when it cannot be had.
char* CompressScratch(size_t bytes)
{
    thread_local std::unique_ptr<char[]> scratch;
    thread_local size_t size = 0;
    if (size < bytes) {
        scratch.reset(new (std::nothrow) char[bytes]);
        size = scratch ? bytes : 0;
    }
    return scratch.get();
}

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

// The places a pack takes, the k-th record's: a list, or an area walked
// rows first.
template <class TTile>
struct CTilePacker<TTile>::TPlaces {
    const IPOINT* list = nullptr;
    int64_t left = 0;
    int64_t top = 0;
    int64_t cols = 1;
    int64_t count = 0;
    IPOINT At(int64_t k) const
    {
        return list ? list[k] : IPOINT(int32_t(left + k % cols), int32_t(top + k / cols));
    }
};

template <class TTile>
CTilePacker<TTile>::CTilePacker(int32_t method) : method_(method)
{
}

template <class TTile>
CTilePacker<TTile>::~CTilePacker() = default;

template <class TTile>
void CTilePacker<TTile>::Clear()
{
    stream_.Release();
    length_ = 0;
    packed_ = false;
}

template <class TTile>
bool CTilePacker<TTile>::Assign(const uint8_t* bytes, int32_t length)
{
    Clear();
    if (length < 0 || (length > 0 && !stream_.Reserve(size_t(length), 0))) {
        Clear();
        return false;
    }
    if (length > 0)
        std::memcpy(stream_.Data(), bytes, size_t(length));
    length_ = length;
    packed_ = true;
    return true;
}

template <class TTile>
bool CTilePacker<TTile>::Pack(const TTile& image, const NRECT* area)
{
    const NRECT r = area ? *area : NRECT(0, 0, image.Width(), image.Height());
    TPlaces places;
    if (r.width > 0 && r.height > 0) {
        places.left = FloorDiv(r.x, TTile::kTileSize);
        places.top = FloorDiv(r.y, TTile::kTileSize);
        places.cols = FloorDiv(int64_t(r.x) + r.width + TTile::kTileSize - 1, TTile::kTileSize) - places.left;
        const int64_t rows =
            FloorDiv(int64_t(r.y) + r.height + TTile::kTileSize - 1, TTile::kTileSize) - places.top;
        places.count = places.cols * rows;
    }
    return PackPlaces(image, places);
}

template <class TTile>
bool CTilePacker<TTile>::PackTiles(const TTile& image, const std::vector<IPOINT>& tiles)
{
    // A tile of the grid named twice would make a stream the unpack refuses.
    std::vector<bool> seen(size_t(image.TileCountX()) * size_t(image.TileCountY()), false);
    for (const IPOINT& p : tiles) {
        if (!image.IsTileInGrid(p.x, p.y))
            continue;
        const size_t at = size_t(p.x) + size_t(p.y) * size_t(image.TileCountX());
        if (seen[at]) {
            Clear();
            return false;
        }
        seen[at] = true;
    }
    TPlaces places;
    places.list = tiles.data();
    places.count = int64_t(tiles.size());
    return PackPlaces(image, places);
}

template <class TTile>
bool CTilePacker<TTile>::PackPlaces(const TTile& image, const TPlaces& places)
{
    Clear();
    const int64_t count = places.count;
    // Every record takes at least 12 bytes; a stream that could never hold
    // them all is refused before any work.
    if (4 + count * kMinRecordBytes > std::numeric_limits<int32_t>::max())
        return false;

    const bool compress = method_ == kMethodSnappy;
    const size_t most = compress ? snappy::MaxCompressedLength(size_t(kTileBytes)) : 0;
    // Tiles a turn takes: as many as the staging allows (halved while the
    // memory cannot be had), and for raw tiles a bound on the bookkeeping.
    int64_t turn = compress ? std::max<int64_t>(1, int64_t(kStagingBytes / most)) : kRawTurn;

    // Per tile of a turn: what its record holds and where it goes.
    struct TOut {
        IPOINT place;
        uint32_t code;
        Pixel value;
        const uint8_t* data; // raw pixels or the staged compressed bytes
        int64_t length;
        int64_t at; // the record's offset in the stream
    };
    std::vector<TOut> outs;
    CWorkBlock staged;
    std::unique_ptr<uint8_t[]> stagedHeap;
    int64_t length = 4;
    if (!stream_.Reserve(size_t(length), 0))
        return false;

    for (int64_t first = 0; first < count;) {
        int64_t n = std::min(turn, count - first);
        uint8_t* staging = nullptr;
        while (compress) {
            const uint64_t bytes = uint64_t(n) * most;
            if (staged.Allocate(bytes)) {
                staging = static_cast<uint8_t*>(staged.Data());
                break;
            }
            // The block refuses sizes past the image allocation limit; the
            // heap may still serve.
            stagedHeap.reset(new (std::nothrow) uint8_t[size_t(bytes)]);
            if (stagedHeap) {
                staging = stagedHeap.get();
                break;
            }
            if (n == 1) {
                Clear();
                return false;
            }
            n = turn = std::max<int64_t>(1, n / 2);
        }
        outs.assign(size_t(n), TOut{});

        // The tiles classified and compressed, each staged where the shared
        // counter puts it.
        std::atomic<uint64_t> used{0};
        std::atomic<bool> failed{false};
        auto classify = [&](int64_t i) {
            TOut& t = outs[size_t(i)];
            t.place = places.At(first + i);
            Pixel fill = 0;
            const auto* tile = image.GetTileOrFill(t.place.x, t.place.y, fill);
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
            t.data = reinterpret_cast<const uint8_t*>(tile->Pixels());
            t.length = kTileBytes;
            if (!compress) {
                t.code = kCodeRaw;
                return;
            }
            t.code = kCodeSnappy;
            char* scratch = CompressScratch(most);
            if (!scratch) {
                failed = true;
                return;
            }
            size_t packed = 0;
            snappy::RawCompress(reinterpret_cast<const char*>(t.data), size_t(kTileBytes), scratch, &packed);
            uint8_t* at = staging + used.fetch_add(packed);
            std::memcpy(at, scratch, packed);
            t.data = at;
            t.length = int64_t(packed);
        };
        if (!RunSpread(n, classify) || failed) {
            Clear();
            return false;
        }

        // Each record's place in the stream, then the records written there.
        int64_t end = length;
        for (TOut& t : outs) {
            t.at = end;
            end += kMinRecordBytes;
            if (t.code == kCodeUniform)
                end += Align4(kValueBytes);
            else if (t.code != kCodeEmpty)
                end += 4 + Align4(t.length);
        }
        if (end > std::numeric_limits<int32_t>::max() || !stream_.Reserve(size_t(end), size_t(length))) {
            Clear();
            return false;
        }
        uint8_t* out = stream_.Data();
        auto write = [&](int64_t i) {
            const TOut& t = outs[size_t(i)];
            uint8_t* p = out + t.at;
            PutValue(p, uint32_t(t.place.x));
            PutValue(p + 4, uint32_t(t.place.y));
            PutValue(p + 8, t.code);
            p += kMinRecordBytes;
            if (t.code == kCodeUniform) {
                std::memset(p, 0, size_t(Align4(kValueBytes)));
                PutValue(p, t.value);
            } else if (t.code != kCodeEmpty) {
                PutValue(p, uint32_t(t.length));
                std::memcpy(p + 4, t.data, size_t(t.length));
                std::memset(p + 4 + t.length, 0, size_t(Align4(t.length) - t.length));
            }
        };
        if (!RunSpread(n, write)) {
            Clear();
            return false;
        }
        length = end;
        first += n;
    }
    PutValue(stream_.Data(), uint32_t(count));
    length_ = int32_t(length);
    packed_ = true;
    return true;
}

template <class TTile>
std::vector<IPOINT> CTilePacker<TTile>::Tiles() const
{
    if (!packed_ || length_ < 4)
        return {};
    const uint8_t* data = stream_.Data();
    const int64_t end = length_;
    const uint32_t count = GetInt32(data);
    if (int64_t(count) > (end - 4) / kMinRecordBytes)
        return {};
    std::vector<IPOINT> places;
    places.reserve(count);
    int64_t pos = 4;
    for (uint32_t k = 0; k < count; ++k) {
        if (pos + kMinRecordBytes > end)
            return {};
        places.emplace_back(int32_t(GetInt32(data + pos)), int32_t(GetInt32(data + pos + 4)));
        const uint32_t code = GetInt32(data + pos + 8);
        pos += kMinRecordBytes;
        if (code == kCodeEmpty)
            continue;
        if (code == kCodeUniform) {
            pos = Align4(pos + kValueBytes);
            continue;
        }
        if ((code != kCodeRaw && code != kCodeSnappy) || pos + 4 > end)
            return {};
        const int64_t bytes = GetInt32(data + pos);
        pos = Align4(pos + 4 + bytes);
    }
    return pos <= end ? places : std::vector<IPOINT>{};
}

template <class TTile>
bool CTilePacker<TTile>::Parse(int width, int height, TRecord* records, int32_t count) const
{
    const uint8_t* data = stream_.Data();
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
    const uint32_t count = GetInt32(stream_.Data());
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
    const uint32_t count = GetInt32(stream_.Data());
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
    const uint8_t* data = stream_.Data();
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
