/*
 * Turns a rectangle of image pixels into the sample rows of one PSD channel and joins them, raw or
 * PackBits coded, in one buffer. EncodePsdChannel cuts the height into bands, RunParallel runs
 * EncodeBand on them, and each band extracts and codes its rows into a buffer of its own. The
 * buffers are joined in band order after the run, so the order in which workers finish does not
 * show in the bytes. PsdChannelRow gives a single uncoded row through the same extraction.
 */
#include "fileformats/psd/PsdChannels.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "fileformats/pictures/PsdFormat.h"
#include "fileformats/psd/PackBits.h"
#include "foundation/OneBitRows.h"
#include "foundation/Progress.h"
#include "image/ParallelRunner.h"

namespace reru {
namespace {

constexpr int kBandRows = 64;

// Scratch rows of one band's worker.
struct TRowScratch {
    std::vector<uint32_t> line;  // a full-width row of the source image
    std::vector<uint8_t> row;    // one channel row
    std::vector<uint8_t> coded;  // one coded row
};

// The scratch buffer is made of 32-bit words, rounded up from the line's bytes, so that it is
// aligned for 32-bit pixels too. Callers index the result by the image's own column, line[sx + i],
// and not from x.
template <class Tiles>
const typename Tiles::Pixel* ReadSourceLine(const Tiles& tiles, TRowScratch& s, int x, int y, int w)
{
    const size_t words = (size_t(tiles.LineBytes()) + 3) / 4;
    if (s.line.size() < words)
        s.line.assign(words, 0);
    return tiles.ReadLine(reinterpret_cast<typename Tiles::Pixel*>(s.line.data()), x, y, w);
}

// Row y (relative to the rectangle) of the channel into s.row.
void ExtractRow(const TPsdChannelSource& src, int y, TRowScratch& s)
{
    const int w = src.rect.width;
    const int rowBytes = PsdRowBytes(src);
    // The callers have already sized s.row to PsdRowBytes; nothing here grows it.
    uint8_t* out = s.row.data();
    if (src.kind == TPsdChannelSource::kConstant) {
        std::memset(out, src.value, size_t(rowBytes));
        return;
    }
    // Outside the image: no ink, and the white a matted transparent pixel shows.
    const bool white = src.kind == TPsdChannelSource::kInverted8 || src.kind == TPsdChannelSource::kMatted32;
    std::memset(out, white ? 255 : 0, size_t(rowBytes));
    const int sy = src.rect.y + y;
    const int sx = src.rect.x;
    const CImageBase* image = src.tiles32 ? static_cast<const CImageBase*>(src.tiles32)
                              : src.tiles8  ? static_cast<const CImageBase*>(src.tiles8)
                                            : static_cast<const CImageBase*>(src.tiles1);
    if (!image || sy < 0 || sy >= image->Height())
        return;
    // Clips the row to the image's columns. With sx = -3, w = 10 and an image 5 wide, from is 3
    // and to is 8, which are image columns 0 to 4; the other samples keep the fill value from
    // above.
    const int from = std::max(0, -sx);
    const int to = std::min(w, image->Width() - sx);
    if (from >= to)
        return;
    switch (src.kind) {
    case TPsdChannelSource::kBytes32: {
        const uint32_t* line = src.tiles32 ? ReadSourceLine(*src.tiles32, s, sx + from, sy, to - from) : nullptr;
        if (!line)
            return;
        const int shift = 8 * src.byteIndex;
        for (int i = from; i < to; ++i)
            out[i] = uint8_t(line[sx + i] >> shift);
        return;
    }
    case TPsdChannelSource::kMatted32: {
        const uint32_t* line = src.tiles32 ? ReadSourceLine(*src.tiles32, s, sx + from, sy, to - from) : nullptr;
        if (!line)
            return;
        const int shift = 8 * src.byteIndex;
        for (int i = from; i < to; ++i)
            out[i] = PsdMatteOnWhite(uint8_t(line[sx + i] >> shift), uint8_t(line[sx + i] >> 24));
        return;
    }
    case TPsdChannelSource::kValues8:
    case TPsdChannelSource::kInverted8: {
        const uint8_t* line = src.tiles8 ? ReadSourceLine(*src.tiles8, s, sx + from, sy, to - from) : nullptr;
        if (!line)
            return;
        if (src.kind == TPsdChannelSource::kValues8)
            std::memcpy(out + from, line + sx + from, size_t(to - from));
        else
            for (int i = from; i < to; ++i)
                out[i] = uint8_t(255 - line[sx + i]);
        return;
    }
    case TPsdChannelSource::kCoverage1:
    case TPsdChannelSource::kBits1: {
        const uint8_t* line = src.tiles1 ? ReadSourceLine(*src.tiles1, s, sx + from, sy, to - from) : nullptr;
        if (!line)
            return;
        for (int i = from; i < to; ++i) {
            if (!GetBit(line, sx + i))
                continue;
            // Bits are packed by i, counted from the rectangle's left edge, so the first byte
            // starts there whatever the image column is. For i = 10 the bit 0x20 of byte 1 is set;
            // the OR relies on the row having been cleared to 0.
            if (src.kind == TPsdChannelSource::kCoverage1)
                out[i] = 255;
            else
                out[i >> 3] |= uint8_t(0x80 >> (i & 7));
        }
        return;
    }
    case TPsdChannelSource::kConstant:
        return;
    }
}

// One work item. A worker writes only its own band's data, ok and slice of counts, while the
// source is shared and only read, so the bands need no lock.
struct TBand {
    const TPsdChannelSource* source = nullptr;
    bool compress = false;
    int first = 0;
    int count = 0;
    uint16_t* counts = nullptr;  // this band's entries
    std::vector<uint8_t> data;
    bool ok = true;
};

uint32_t EncodeBand(TWorkRecord* work)
{
    auto* band = static_cast<TBand*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const TPsdChannelSource& src = *band->source;
    const size_t rowBytes = size_t(PsdRowBytes(src));
    try {
        TRowScratch s;
        s.row.resize(rowBytes);
        if (band->compress)
            s.coded.resize(PackBitsBound(rowBytes));
        // A quarter of the raw size is only a guess for coded rows; the inserts below grow the
        // buffer when a band codes worse than that.
        band->data.reserve(band->compress ? rowBytes * size_t(band->count) / 4 : rowBytes * size_t(band->count));
        for (int r = 0; r < band->count; ++r) {
            const int y = band->first + r;
            if (!band->compress) {
                ExtractRow(src, y, s);
                band->data.insert(band->data.end(), s.row.begin(), s.row.end());
                continue;
            }
            size_t n = 0;
            // Every row of a constant channel is the same, so it is coded from the value without
            // filling a sample row first.
            if (src.kind == TPsdChannelSource::kConstant) {
                n = PackBitsFill(src.value, rowBytes, s.coded.data());
            } else {
                ExtractRow(src, y, s);
                n = PackBitsEncode(s.row.data(), rowBytes, s.coded.data());
            }
            // The coded length has to fit 16 bits: a row of 30000 bytes takes at most
            // PackBitsBound = 45002.
            band->counts[r] = uint16_t(n);
            band->data.insert(band->data.end(), s.coded.begin(), s.coded.begin() + ptrdiff_t(n));
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes a flag that EncodePsdChannel reads after the run, so
        // bad_alloc does not leave the worker.
        band->ok = false;
    }
    return 0;
}

} // namespace

int PsdRowBytes(const TPsdChannelSource& source)
{
    return source.kind == TPsdChannelSource::kBits1 ? (source.rect.width + 7) / 8 : source.rect.width;
}

void PsdChannelRow(const TPsdChannelSource& source, int y, std::vector<uint8_t>& row)
{
    TRowScratch s;
    s.row.resize(size_t(std::max(0, PsdRowBytes(source))));
    ExtractRow(source, y, s);
    // The caller's vector gets the new buffer and so ends up exactly PsdRowBytes long, whatever it
    // held before. A bad_alloc goes through to the caller; PsdFoldMasks catches it.
    row.swap(s.row);
}

bool EncodePsdChannel(const TPsdChannelSource& source, bool compress, std::vector<uint16_t>& counts,
                      std::vector<uint8_t>& data)
{
    counts.clear();
    data.clear();
    const int height = std::max(0, source.rect.height);
    // An empty rectangle is a success with both vectors empty, so even with compress there are no
    // counts for it.
    if (source.rect.width <= 0 || height == 0)
        return true;
    try {
        if (compress)
            counts.assign(size_t(height), 0);
        // The vector gets its final size at once, because items keeps pointers to its elements. A
        // height of 150 gives three bands of 64, 64 and 22 rows.
        std::vector<TBand> bands(size_t((height + kBandRows - 1) / kBandRows));
        std::vector<void*> items;
        for (size_t i = 0; i < bands.size(); ++i) {
            TBand& band = bands[i];
            band.source = &source;
            band.compress = compress;
            band.first = int(i) * kBandRows;
            band.count = std::min(kBandRows, height - band.first);
            band.counts = compress ? counts.data() + band.first : nullptr;
            items.push_back(&band);
        }
        // A channel of a large picture takes a good part of a second: the save's progress window
        // hears that it runs between the batches.
        RunParallel(&EncodeBand, items, &ProgressPulse);
        size_t total = 0;
        for (const TBand& band : bands) {
            if (!band.ok)
                return false;
            total += band.data.size();
        }
        data.reserve(total);
        for (TBand& band : bands) {
            data.insert(data.end(), band.data.begin(), band.data.end());
            // Swapping with an empty vector frees the band's memory as soon as it is copied, which
            // clear() would not do.
            std::vector<uint8_t>().swap(band.data);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace reru
