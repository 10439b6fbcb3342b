#include "platform/qt/StripedPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace plat {
namespace {

constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::int64_t kMaxSide = std::int64_t(1) << 20;
// A strip's filtered bytes: big enough that its fresh start costs the deflate little, small
// enough that a page gives every core several.
constexpr std::size_t kStripBytes = std::size_t(2) << 20;
// Pictures from this many filtered bytes on (a 1024 x 1024 colour picture) take zlib's fastest
// level that still compresses.
constexpr std::size_t kFastLevelBytes = std::size_t(4) << 20;
constexpr int kFastLevel = 1;
constexpr std::size_t kChunkBytes = std::size_t(1) << 30;
// What a worker's deflate is given to write into at first; it grows as it needs.
constexpr std::size_t kFirstOutput = std::size_t(64) << 20;

std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
int Get16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// A chunk whose data the caller has: length, type, data, CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t size) {
  PutBig32(out, std::uint32_t(size));
  const auto* t = reinterpret_cast<const std::uint8_t*>(type);
  out.insert(out.end(), t, t + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, t, 4);
  if (size > 0) crc = crc32(crc, data, uInt(size));
  PutBig32(out, std::uint32_t(crc));
}

// IDAT chunks of a strip's deflated bytes, with the bytes that go before and after them in the
// stream; chunks of at most kChunkBytes, far below the format's limit of 2^31 - 1.
void PutIdat(std::vector<std::uint8_t>& out, const std::uint8_t* before, std::size_t beforeSize,
             const std::vector<std::uint8_t>& data, const std::uint8_t* after, std::size_t afterSize) {
  std::size_t at = 0;
  do {
    const std::size_t part = std::min(kChunkBytes, data.size() - at);
    const std::size_t head = at == 0 ? beforeSize : 0;
    const std::size_t tail = at + part == data.size() ? afterSize : 0;
    PutBig32(out, std::uint32_t(head + part + tail));
    const auto* type = reinterpret_cast<const std::uint8_t*>("IDAT");
    out.insert(out.end(), type, type + 4);
    uLong crc = crc32(0L, type, 4);
    if (head > 0) {
      out.insert(out.end(), before, before + head);
      crc = crc32(crc, before, uInt(head));
    }
    out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + part));
    crc = crc32(crc, data.data() + at, uInt(part));
    if (tail > 0) {
      out.insert(out.end(), after, after + tail);
      crc = crc32(crc, after, uInt(tail));
    }
    PutBig32(out, std::uint32_t(crc));
    at += part;
  } while (at < data.size());
}

// The bitmap as the header describes it, its sizes checked against its bytes.
struct Bitmap {
  int width = 0;
  int rows = 0;
  int bits = 0;
  bool bottomUp = true;
  const std::uint8_t* pixels = nullptr;
  std::size_t stride = 0;
  // Blue, green, red and alpha as the table holds them, `entries` of them.
  const std::uint8_t* table = nullptr;
  std::uint32_t entries = 0;

  const std::uint8_t* Row(int y) const {
    return pixels + std::size_t(bottomUp ? rows - 1 - y : y) * stride;
  }
  // Bytes of a PNG row after its filter byte.
  std::size_t RowBytes() const { return bits == 32 ? std::size_t(width) * 4 : (std::size_t(width) * bits + 7) / 8; }
};

bool ReadBitmap(const std::uint8_t* dib, std::size_t size, Bitmap& b) {
  if (dib == nullptr || size < kInfoHeaderBytes) return false;
  const std::uint32_t headerSize = Get32(dib);
  const std::int32_t width = std::int32_t(Get32(dib + 4));
  const std::int32_t height = std::int32_t(Get32(dib + 8));
  const int bits = Get16(dib + 14);
  std::uint32_t colours = Get32(dib + 32);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  if (headerSize < kInfoHeaderBytes || headerSize > size || Get32(dib + 16) != 0 || width < 1 || width > kMaxSide ||
      height == 0 || height > kMaxSide || height < -kMaxSide || colours > 256)
    return false;
  if (bits != 1 && bits != 8 && bits != 32) return false;
  const std::uint64_t tableAt = headerSize;
  const std::uint64_t pixelsAt = tableAt + 4 * std::uint64_t(colours);
  const std::uint64_t rows = height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
  const std::uint64_t stride = ((std::uint64_t(width) * std::uint64_t(bits) + 31) / 32) * 4;
  // Divided, not multiplied: a damaged header's sides multiply past 64 bits.
  if (pixelsAt > size || rows > (size - pixelsAt) / stride) return false;
  b.width = width;
  b.rows = int(rows);
  b.bits = bits;
  b.bottomUp = height > 0;
  b.pixels = dib + pixelsAt;
  b.stride = std::size_t(stride);
  b.table = dib + tableAt;
  b.entries = colours;
  return true;
}

// Row y of a 32-bit bitmap (blue, green, red, alpha) as PNG's red, green, blue and alpha under
// PNG's Up filter, each byte less the one above it (`above` null for the first row, which has
// none). Of PNG's filters Up compresses a layer's pictures best at zlib's fastest level, better
// than choosing one row by row as libpng does, and costs a subtraction a byte.
void UpFilteredRow(const std::uint8_t* row, const std::uint8_t* above, int width, std::uint8_t* out) {
  if (above == nullptr) {
    for (int x = 0; x < width; ++x, row += 4, out += 4) {
      out[0] = row[2];
      out[1] = row[1];
      out[2] = row[0];
      out[3] = row[3];
    }
    return;
  }
  for (int x = 0; x < width; ++x, row += 4, above += 4, out += 4) {
    out[0] = std::uint8_t(row[2] - above[2]);
    out[1] = std::uint8_t(row[1] - above[1]);
    out[2] = std::uint8_t(row[0] - above[0]);
    out[3] = std::uint8_t(row[3] - above[3]);
  }
}

// One strip's part of the zlib stream and of the file.
struct Strip {
  std::vector<std::uint8_t> deflated;
  uLong adler = 1;
  std::size_t filtered = 0;
  bool done = false;
};

class StripWorker {
 public:
  StripWorker(const Bitmap& b, int level) : b_(b) {
    n_ = b.RowBytes();
    row_.resize(n_ + 1);
    ok_ = deflateInit2(&z_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~StripWorker() {
    if (ok_) deflateEnd(&z_);
  }
  StripWorker(const StripWorker&) = delete;
  StripWorker& operator=(const StripWorker&) = delete;

  // Rows y0 .. y1 - 1 into the strip; the last strip finishes the stream.
  bool Run(int y0, int y1, bool last, Strip& s) {
    if (!ok_ || deflateReset(&z_) != Z_OK) return false;
    const std::size_t raw = std::size_t(y1 - y0) * (n_ + 1);
    // The worker's own buffer, kept from strip to strip: the strip takes only what it used.
    const std::size_t first = std::min<std::size_t>(deflateBound(&z_, uLong(raw)) + 64, kFirstOutput);
    if (out_.size() < first) out_.resize(first);
    z_.next_out = out_.data();
    z_.avail_out = uInt(out_.size());
    for (int y = y0; y < y1; ++y) {
      if (b_.bits == 32) {
        // The row above comes from the bitmap: the strip needs nothing of the strip before.
        row_[0] = y > 0 ? 2 : 0;
        UpFilteredRow(b_.Row(y), y > 0 ? b_.Row(y - 1) : nullptr, b_.width, row_.data() + 1);
      } else {
        // Palette rows go unfiltered, as PNG advises for them.
        row_[0] = 0;
        std::memcpy(row_.data() + 1, b_.Row(y), n_);
      }
      s.adler = adler32(s.adler, row_.data(), uInt(row_.size()));
      if (!Deflate(row_.data(), row_.size(), Z_NO_FLUSH)) return false;
    }
    if (!Deflate(nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH)) return false;
    s.deflated.assign(out_.begin(), out_.end() - std::ptrdiff_t(z_.avail_out));
    s.filtered = raw;
    s.done = true;
    return true;
  }

 private:
  bool Deflate(const std::uint8_t* data, std::size_t size, int flush) {
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = uInt(size);
    for (;;) {
      if (z_.avail_out == 0) {
        const std::size_t used = out_.size();
        out_.resize(used + std::min(used / 2 + 4096, kFirstOutput));
        z_.next_out = out_.data() + used;
        z_.avail_out = uInt(out_.size() - used);
      }
      const int result = deflate(&z_, flush);
      if (result == Z_STREAM_ERROR) return false;
      if (flush == Z_FINISH ? result == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out > 0)) return true;
      if (result == Z_BUF_ERROR && z_.avail_out > 0) return false;
    }
  }

  const Bitmap& b_;
  std::size_t n_ = 0;
  std::vector<std::uint8_t> row_;
  std::vector<std::uint8_t> out_;
  z_stream z_{};
  bool ok_ = false;
};

bool Cancelled(const StripedPngOptions& o) {
  return o.cancel != nullptr && o.cancel->load(std::memory_order_relaxed);
}

// Every strip deflated, side by side on up to `threads` threads (the caller's among them).
bool DeflateStrips(const Bitmap& b, int level, int rowsPerStrip, int threads, const StripedPngOptions& o,
                   std::vector<Strip>& strips) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    try {
      StripWorker worker(b, level);
      for (std::size_t i = next++; i < strips.size(); i = next++) {
        if (failed.load(std::memory_order_relaxed) || Cancelled(o)) return;
        const int y0 = int(i) * rowsPerStrip;
        const int y1 = std::min(b.rows, y0 + rowsPerStrip);
        if (!worker.Run(y0, y1, i + 1 == strips.size(), strips[i])) failed = true;
      }
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads, the same bytes
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  if (failed || Cancelled(o)) return false;
  return std::all_of(strips.begin(), strips.end(), [](const Strip& s) { return s.done; });
}

}  // namespace

std::vector<std::uint8_t> StripedPngOfDib(const std::uint8_t* dib, std::size_t size, bool tableAlpha,
                                          const StripedPngOptions& options) {
  Bitmap b;
  if (!ReadBitmap(dib, size, b)) return {};
  const std::size_t rowBytes = b.RowBytes() + 1;
  int rowsPerStrip = options.rowsPerStrip;
  if (rowsPerStrip <= 0) rowsPerStrip = int(std::clamp<std::size_t>(kStripBytes / rowBytes, 1, std::size_t(b.rows)));
  const std::size_t count = (std::size_t(b.rows) + std::size_t(rowsPerStrip) - 1) / std::size_t(rowsPerStrip);
  int threads = options.threads > 0 ? options.threads : int(std::max(1u, std::thread::hardware_concurrency()));
  threads = int(std::min<std::size_t>(std::size_t(threads), count));
  const std::size_t filtered = rowBytes * std::size_t(b.rows);
  const int level = options.level >= 0 ? std::min(options.level, 9)
                                       : (filtered >= kFastLevelBytes ? kFastLevel : Z_DEFAULT_COMPRESSION);

  try {
    std::vector<Strip> strips(count);
    if (!DeflateStrips(b, level, rowsPerStrip, threads, options, strips)) return {};

    std::vector<std::uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
    std::size_t total = 8 + 25 + 12 + 3 * 256 + 12 + 256 + 12 + 2 + 4;
    for (const Strip& s : strips) total += s.deflated.size() + 12 * (1 + s.deflated.size() / kChunkBytes);
    png.reserve(total);
    std::vector<std::uint8_t> header;
    PutBig32(header, std::uint32_t(b.width));
    PutBig32(header, std::uint32_t(b.rows));
    const bool palette = b.bits != 32;
    header.push_back(std::uint8_t(palette ? b.bits : 8));
    header.push_back(palette ? 3 : 6);  // palette, or RGBA
    header.insert(header.end(), {0, 0, 0});
    PutChunk(png, "IHDR", header.data(), header.size());
    if (palette) {
      // Entries the table lacks show nothing rather than a colour of the reader's choosing.
      const std::uint32_t entries = 1u << b.bits;
      std::vector<std::uint8_t> rgb, alpha;
      for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = i < b.entries ? b.table + 4 * i : nullptr;
        rgb.insert(rgb.end(), {e ? e[2] : std::uint8_t(0), e ? e[1] : std::uint8_t(0), e ? e[0] : std::uint8_t(0)});
        alpha.push_back(tableAlpha ? (e ? e[3] : std::uint8_t(0)) : std::uint8_t(255));
      }
      PutChunk(png, "PLTE", rgb.data(), rgb.size());
      // Entries after the last one with transparency are opaque without being listed.
      while (!alpha.empty() && alpha.back() == 255) alpha.pop_back();
      if (!alpha.empty()) PutChunk(png, "tRNS", alpha.data(), alpha.size());
    }
    // The zlib stream: its header, the strips, the checksum of all the filtered bytes.
    const std::uint8_t cmf = 0x78;  // deflate, a 32 KB window
    const int flevel = level == Z_DEFAULT_COMPRESSION ? 2 : level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    const std::uint8_t flg = std::uint8_t((flevel << 6) + 31 - ((cmf << 8) + (flevel << 6)) % 31);
    const std::uint8_t zlibHeader[2] = {cmf, flg};
    uLong adler = 1;
    for (std::size_t i = 0; i < count; ++i) {
      Strip& s = strips[i];
      adler = adler32_combine(adler, s.adler, z_off_t(s.filtered));
      std::uint8_t checksum[4] = {};
      const bool last = i + 1 == count;
      if (last)
        for (int k = 0; k < 4; ++k) checksum[k] = std::uint8_t(adler >> (24 - 8 * k));
      PutIdat(png, i == 0 ? zlibHeader : nullptr, i == 0 ? 2 : 0, s.deflated, last ? checksum : nullptr,
              last ? 4 : 0);
      std::vector<std::uint8_t>().swap(s.deflated);
    }
    PutChunk(png, "IEND", nullptr, 0);
    return png;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace plat
