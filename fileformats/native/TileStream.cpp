#include "fileformats/native/TileStream.h"

#include <snappy.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "fileformats/native/ZlibStreams.h"
#include "foundation/LittleEndian.h"
#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "foundation/WorkDeadline.h"
#include "image/WorkerPool.h"

namespace reru {
namespace {

// A 32-bit tile is stored as its pixels lie in memory: B, G, R, A, the value 0xAARRGGBB
// least significant byte first.
static_assert(std::endian::native == std::endian::little,
              "tile bytes are written as they lie in memory");

constexpr std::uint32_t kRecordHead = 16;
constexpr int kWorkers = kParallelBatchSize;
// Compressed tiles held per round on the pool before their records are written, in order. Large
// rounds keep a worker that the system puts to sleep from holding up the others for long. A round
// also ends when its time is up (WorkDeadline.h): a layer's tiles take seconds on a slow machine,
// and the progress window of the save hears from it between rounds.
constexpr std::size_t kRoundBytes = std::size_t(32) << 20;

template <class TTile>
struct TDepth;
template <>
struct TDepth<CImageTile32> {
  static constexpr std::size_t kTileBytes = 65536;
};
template <>
struct TDepth<CImageTile8> {
  static constexpr std::size_t kTileBytes = 16384;
};
template <>
struct TDepth<CImageTile1> {
  static constexpr std::size_t kTileBytes = 2048;
};

template <class TTile>
constexpr std::size_t kTileBytes = TDepth<TTile>::kTileBytes;

using Block = std::unique_ptr<std::uint8_t[]>;

Block NewBlock(std::size_t n) { return Block(new (std::nothrow) std::uint8_t[n]); }

template <class TTile>
std::size_t CompressCapacity() {
  return std::max<std::size_t>(compressBound(kTileBytes<TTile>),
                               snappy::MaxCompressedLength(kTileBytes<TTile>));
}

template <class TTile>
const std::uint8_t* TileBytes(const typename TTile::Image* tile) {
  return reinterpret_cast<const std::uint8_t*>(tile->Pixels());
}

// A whole tile of one fill value, in the tile's memory layout.
template <class TTile>
void FillTileBytes(std::uint8_t* out, typename TTile::Pixel value) {
  if constexpr (std::is_same_v<TTile, CImageTile32>) {
    for (std::size_t i = 0; i < kTileBytes<TTile>; i += 4) std::memcpy(out + i, &value, 4);
  } else if constexpr (std::is_same_v<TTile, CImageTile1>) {
    std::memset(out, value ? 0xFF : 0x00, kTileBytes<TTile>);
  } else {
    std::memset(out, value, kTileBytes<TTile>);
  }
}

// True, with the value, when every pixel of the tile bytes holds the same value.
template <class TTile>
bool UniformValue(const std::uint8_t* bytes, typename TTile::Pixel& value) {
  constexpr std::size_t unit = sizeof(typename TTile::Pixel);
  // Each unit equals the next one exactly when all of them are equal.
  if (std::memcmp(bytes, bytes + unit, kTileBytes<TTile> - unit) != 0) return false;
  if constexpr (std::is_same_v<TTile, CImageTile1>) {
    if (bytes[0] != 0x00 && bytes[0] != 0xFF) return false;
    value = bytes[0] & 1;
  } else {
    std::memcpy(&value, bytes, unit);
  }
  return true;
}

bool CompressTile(const std::uint8_t* source, std::size_t n, std::uint32_t method,
                  CZlibDeflater& zlib, std::uint8_t* out, std::size_t capacity,
                  std::uint32_t& outSize) {
  outSize = 0;
  if (method == kTileMethodSnappy) {
    std::size_t length = 0;
    snappy::RawCompress(reinterpret_cast<const char*>(source), n, reinterpret_cast<char*>(out),
                        &length);
    outSize = static_cast<std::uint32_t>(length);
    return true;
  }
  return zlib.Compress(source, n, out, capacity, outSize);
}

struct TTilePos {
  int col;
  int row;
};

template <class TTile>
std::vector<TTilePos> TilesWithContent(const TTile& image) {
  std::vector<TTilePos> tiles;
  for (int row = 0; row < image.TileCountY(); ++row) {
    for (int col = 0; col < image.TileCountX(); ++col) {
      typename TTile::Pixel fill{};
      if (image.GetTileOrFill(col, row, fill) != nullptr || fill != 0) tiles.push_back({col, row});
    }
  }
  return tiles;
}

// Codes tiles for one thread. Tiles held as a fill value are all alike in a flat layer, so the
// last one coded is kept and reused: compression is deterministic, so the bytes are the same.
template <class TTile>
class CTileEncoder {
 public:
  using Pixel = typename TTile::Pixel;

  CTileEncoder() = default;
  CTileEncoder(const CTileEncoder&) = delete;
  CTileEncoder& operator=(const CTileEncoder&) = delete;

  bool Init(std::uint32_t method) {
    method_ = method;
    scratch_ = NewBlock(kTileBytes<TTile>);
    cached_ = NewBlock(CompressCapacity<TTile>());
    return scratch_ && cached_;
  }

  // `out` holds CompressCapacity bytes.
  bool Encode(const TTile& image, TTilePos pos, std::uint8_t* out, std::uint32_t& size) {
    Pixel fill{};
    const typename TTile::Image* tile = image.GetTileOrFill(pos.col, pos.row, fill);
    const std::size_t capacity = CompressCapacity<TTile>();
    if (tile != nullptr) {
      return CompressTile(TileBytes<TTile>(tile), kTileBytes<TTile>, method_, zlib_, out, capacity,
                          size);
    }
    if (!hasCached_ || cachedValue_ != fill) {
      FillTileBytes<TTile>(scratch_.get(), fill);
      hasCached_ = CompressTile(scratch_.get(), kTileBytes<TTile>, method_, zlib_, cached_.get(),
                                capacity, cachedSize_);
      cachedValue_ = fill;
      if (!hasCached_) {
        size = 0;
        return false;
      }
    }
    std::memcpy(out, cached_.get(), cachedSize_);
    size = cachedSize_;
    return true;
  }

 private:
  std::uint32_t method_ = kTileMethodZlib;
  CZlibDeflater zlib_;
  Block scratch_;
  Block cached_;
  bool hasCached_ = false;
  Pixel cachedValue_{};
  std::uint32_t cachedSize_ = 0;
};

void WriteRecord(CFileSeek& stream, std::uint64_t start, TTilePos pos, std::uint32_t method,
                 const std::uint8_t* data, std::uint32_t size) {
  std::uint8_t head[kRecordHead];
  StoreLE32(head, static_cast<std::uint32_t>(pos.col));
  StoreLE32(head + 4, static_cast<std::uint32_t>(pos.row));
  StoreLE32(head + 8, method);
  StoreLE32(head + 12, size);
  stream.Write(head, kRecordHead);
  if (size > 0) stream.Write(data, static_cast<std::int32_t>(size));
  const auto rest = static_cast<std::uint32_t>((stream.GetByteCount() - start) % 4);
  if (rest != 0) {
    const std::uint8_t zeros[4] = {};
    stream.Write(zeros, static_cast<std::int32_t>(4 - rest));
  }
}

void WriteStreamHead(CFileSeek& stream, std::size_t count) {
  stream.WriteInt32(static_cast<std::uint32_t>(count));
  stream.WriteInt32(kTileStreamSide);
}

template <class TTile>
bool WriteSerial(const TTile& image, const std::vector<TTilePos>& tiles, CFileSeek& stream,
                 std::uint64_t start, std::uint32_t method) {
  CTileEncoder<TTile> encoder;
  Block out = NewBlock(CompressCapacity<TTile>());
  if (!out || !encoder.Init(method)) return false;
  WriteStreamHead(stream, tiles.size());
  bool ok = true;
  std::size_t done = 0;
  for (const TTilePos& pos : tiles) {
    std::uint32_t size = 0;
    if (!encoder.Encode(image, pos, out.get(), size)) ok = false;
    WriteRecord(stream, start, pos, method, out.get(), size);
    ProgressTick(++done, tiles.size());
  }
  return ok;
}

// One round of tiles on the pool; each worker takes the next tile nobody has taken yet.
template <class TTile>
struct TEncodeRound {
  const TTile* image;
  const TTilePos* tiles;
  std::size_t count;
  std::atomic<std::size_t> next{0};
  std::uint8_t* outs;  // count slots of CompressCapacity bytes
  std::uint32_t* sizes;
  bool* oks;
  CTileEncoder<TTile>* encoders;
  const CWorkDeadline* deadline = nullptr;
};

template <class TTile>
struct TEncodeItem {
  TEncodeRound<TTile>* round;
  int worker;
};

template <class TTile>
std::uint32_t EncodeWorker(TWorkRecord* work) {
  auto* item = static_cast<TEncodeItem<TTile>*>(work->item);
  TEncodeRound<TTile>& r = *item->round;
  const std::size_t capacity = CompressCapacity<TTile>();
  // A worker stops taking tiles once the round's time is up; the tiles taken are all done.
  for (std::size_t i = r.next++; i < r.count; i = r.next++) {
    r.oks[i] = r.encoders[item->worker].Encode(*r.image, r.tiles[i], r.outs + i * capacity,
                                               r.sizes[i]);
    if (r.deadline->Passed()) break;
  }
  return 0;
}

// Runs the items on the worker pool, or here one after another when the pool is taken.
void RunItems(TThreadProc proc, std::array<TWorkRecord, kWorkers>& records) {
  if (RunOnWorkerPool(proc, records.data(), kWorkers)) return;
  for (TWorkRecord& record : records) proc(&record);
}

template <class TTile>
bool WritePooled(const TTile& image, const std::vector<TTilePos>& tiles, CFileSeek& stream,
                 std::uint64_t start, std::uint32_t method) {
  const std::size_t capacity = CompressCapacity<TTile>();
  std::array<CTileEncoder<TTile>, kWorkers> encoders;
  for (auto& e : encoders) {
    if (!e.Init(method)) return false;
  }
  const std::size_t roundTiles = std::min(tiles.size(), kRoundBytes / capacity);
  Block outs = NewBlock(roundTiles * capacity);
  std::unique_ptr<std::uint32_t[]> sizes(new (std::nothrow) std::uint32_t[roundTiles]);
  std::unique_ptr<bool[]> oks(new (std::nothrow) bool[roundTiles]);
  if (!outs || !sizes || !oks) return false;
  TEncodeRound<TTile> round;
  round.image = &image;
  round.outs = outs.get();
  round.sizes = sizes.get();
  round.oks = oks.get();
  round.encoders = encoders.data();
  std::array<TEncodeItem<TTile>, kWorkers> items;
  std::array<TWorkRecord, kWorkers> records;
  for (int k = 0; k < kWorkers; ++k) {
    items[k] = {&round, k};
    records[k] = TWorkRecord{k, kParallelBatchSize, k, &items[k]};
  }
  WriteStreamHead(stream, tiles.size());
  bool ok = true;
  for (std::size_t begin = 0; begin < tiles.size();) {
    round.tiles = tiles.data() + begin;
    round.count = std::min(roundTiles, tiles.size() - begin);
    round.next = 0;
    const CWorkDeadline deadline;
    round.deadline = &deadline;
    RunItems(&EncodeWorker<TTile>, records);
    // The records go out in the tiles' order, whichever round coded them: the bytes are the same.
    const std::size_t done = std::min(round.next.load(), round.count);
    for (std::size_t i = 0; i < done; ++i) {
      if (!oks[i]) ok = false;
      WriteRecord(stream, start, round.tiles[i], method, outs.get() + i * capacity,
                  oks[i] ? sizes[i] : 0);
    }
    begin += done;
    ProgressTick(begin, tiles.size());
  }
  return ok;
}

template <class TTile>
bool WriteTilesOf(const TTile& image, CFileSeek& stream, std::uint8_t compression) {
  const std::uint64_t start = stream.GetByteCount();
  const std::vector<TTilePos> tiles = TilesWithContent(image);
  if (tiles.empty()) {
    stream.WriteInt32(0);
    return true;
  }
  // Buffers are had before the first byte is written, so a failure leaves no stream behind.
  const std::uint32_t method = compression == 0 ? kTileMethodSnappy : kTileMethodZlib;
  if (IsMultiThread() && tiles.size() > 1) return WritePooled(image, tiles, stream, start, method);
  return WriteSerial(image, tiles, stream, start, method);
}

// ---------------------------------------------------------------------------------------------

struct TTileRecord {
  TTilePos pos;
  std::uint32_t method;
  std::uint32_t size;
  const std::uint8_t* data;
};

// Decodes one record straight into a new tile image, which replaces the tile only when the whole
// record decoded, so that a record that fails leaves its tile as it was. No fill is written
// before the pixels, and a spare tile image spares the first touch of fresh memory.
template <class TTile>
bool DecodeRecord(TTile& image, const TTileRecord& r, CZlibInflater& zlib) {
  constexpr std::size_t n = kTileBytes<TTile>;
  // A method this system does not know: the tile stays as it was.
  if (r.method != kTileMethodZlib && r.method != kTileMethodSnappy) return true;
  typename TTile::Image* tile = TTile::NewTileImage();
  if (tile == nullptr) return false;
  auto* pixels = reinterpret_cast<std::uint8_t*>(tile->Pixels());
  bool decoded = false;
  if (r.method == kTileMethodZlib) {
    decoded = zlib.Decompress(r.data, r.size, pixels, n);
  } else {
    const auto* source = reinterpret_cast<const char*>(r.data);
    std::size_t length = 0;
    decoded = snappy::GetUncompressedLength(source, r.size, &length) && length == n &&
              snappy::RawUncompress(source, r.size, reinterpret_cast<char*>(pixels));
  }
  typename TTile::Pixel value{};
  if (!decoded || UniformValue<TTile>(pixels, value)) {
    GiveSpareTile(tile);
    if (decoded) image.FillTile(r.pos.col, r.pos.row, value);
    return decoded;
  }
  image.PutTile(r.pos.col, r.pos.row, tile);
  return true;
}

template <class TTile>
struct TDecodeJob {
  TTile* image;
  const std::vector<TTileRecord>* records;
  std::array<CZlibInflater, kWorkers> zlib;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  const CWorkDeadline* deadline = nullptr;
};

template <class TTile>
struct TDecodeItem {
  TDecodeJob<TTile>* job;
  int worker;
};

template <class TTile>
std::uint32_t DecodeWorker(TWorkRecord* work) {
  auto* item = static_cast<TDecodeItem<TTile>*>(work->item);
  TDecodeJob<TTile>& job = *item->job;
  const std::vector<TTileRecord>& records = *job.records;
  for (std::size_t i = job.next++; i < records.size(); i = job.next++) {
    if (!DecodeRecord(*job.image, records[i], job.zlib[item->worker])) job.ok = false;
    if (job.deadline->Passed()) break;
  }
  return 0;
}

// Workers touch only their own tiles, so every tile may be named once at most; a stream that
// names one twice is decoded in order on this thread.
template <class TTile>
bool TilesAreDistinct(const TTile& image, const std::vector<TTileRecord>& records) {
  std::vector<bool> seen(static_cast<std::size_t>(image.TileCountX()) *
                         static_cast<std::size_t>(image.TileCountY()));
  for (const TTileRecord& r : records) {
    const auto i = static_cast<std::size_t>(image.TileIndex(r.pos.col, r.pos.row));
    if (seen[i]) return false;
    seen[i] = true;
  }
  return true;
}

template <class TTile>
bool DecodeRecords(TTile& image, const std::vector<TTileRecord>& records) {
  if (records.empty()) return true;
  if (IsMultiThread() && records.size() > 1 && TilesAreDistinct(image, records)) {
    TDecodeJob<TTile> job;
    job.image = &image;
    job.records = &records;
    std::array<TDecodeItem<TTile>, kWorkers> items;
    std::array<TWorkRecord, kWorkers> work;
    for (int k = 0; k < kWorkers; ++k) {
      items[k] = {&job, k};
      work[k] = TWorkRecord{k, kParallelBatchSize, k, &items[k]};
    }
    // Rounds that end when their time is up, so that the progress window of the open hears from
    // it between them; each tile is decoded once, in whichever round.
    while (job.next.load() < records.size()) {
      const CWorkDeadline deadline;
      job.deadline = &deadline;
      RunItems(&DecodeWorker<TTile>, work);
      ProgressTick(std::min(job.next.load(), records.size()), records.size());
    }
    return job.ok;
  }
  CZlibInflater zlib;
  // A record that fails does not stop the others, as on the pool: both give the same tiles.
  bool ok = true;
  std::size_t done = 0;
  for (const TTileRecord& r : records) {
    if (!DecodeRecord(image, r, zlib)) ok = false;
    ProgressTick(++done, records.size());
  }
  return ok;
}

template <class TTile>
bool ReadTilesOf(TTile& image, const std::uint8_t* payload, std::uint64_t size) {
  if (size == 0) return true;
  if (payload == nullptr || size < 4) return false;
  const std::uint32_t count = LoadLE32(payload);
  if (count == 0) return true;
  if (size < 8 || LoadLE32(payload + 4) != kTileStreamSide) return false;
  const std::uint64_t cols = static_cast<std::uint64_t>(image.TileCountX());
  const std::uint64_t rows = static_cast<std::uint64_t>(image.TileCountY());
  // Checked before anything is sized by it: each record takes 16 bytes at least, and a stream
  // never names more tiles than the image has.
  if (count > cols * rows || count > (size - 8) / kRecordHead) return false;

  std::vector<TTileRecord> records;
  records.reserve(count);
  bool whole = true;
  std::uint64_t pos = 8;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (size - pos < kRecordHead) {
      whole = false;
      break;
    }
    const std::uint8_t* head = payload + pos;
    const std::uint32_t col = LoadLE32(head);
    const std::uint32_t row = LoadLE32(head + 4);
    const std::uint32_t stored = LoadLE32(head + 12);
    if (col >= cols || row >= rows || stored > size - pos - kRecordHead) {
      whole = false;
      break;
    }
    records.push_back({{static_cast<int>(col), static_cast<int>(row)}, LoadLE32(head + 8), stored,
                       head + kRecordHead});
    // The last record's padding may be missing; a record after it then finds no room.
    pos = std::min(size, pos + kRecordHead + (std::uint64_t(stored) + 3) / 4 * 4);
  }
  const bool decoded = DecodeRecords(image, records);
  return whole && decoded;
}

}  // namespace

bool WriteTiles32(const CImageTile32& image, CFileSeek& stream, std::uint8_t compression) {
  return WriteTilesOf(image, stream, compression);
}
bool WriteTiles8(const CImageTile8& image, CFileSeek& stream, std::uint8_t compression) {
  return WriteTilesOf(image, stream, compression);
}
bool WriteTiles1(const CImageTile1& image, CFileSeek& stream, std::uint8_t compression) {
  return WriteTilesOf(image, stream, compression);
}

bool ReadTiles32(CImageTile32& image, const std::uint8_t* payload, std::uint64_t size) {
  return ReadTilesOf(image, payload, size);
}
bool ReadTiles8(CImageTile8& image, const std::uint8_t* payload, std::uint64_t size) {
  return ReadTilesOf(image, payload, size);
}
bool ReadTiles1(CImageTile1& image, const std::uint8_t* payload, std::uint64_t size) {
  return ReadTilesOf(image, payload, size);
}

}  // namespace reru
