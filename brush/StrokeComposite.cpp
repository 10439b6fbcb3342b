#include "brush/StrokeComposite.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <type_traits>

#include "image/BltRect.h"
#include "image/SpanKernels32.h"
#include "image/SpanKernels8.h"

namespace reru {

namespace {

constexpr int kTile = 128;
constexpr size_t kMaxPaints = 4;

// Address of pixel (x, y) in its tile, or null with the tile's fill value where it has no
// pixels. (x, y) must lie in the image.
template <class TTile>
typename TTile::Pixel* PixelsAt(const TTile& image, int x, int y, typename TTile::Pixel& fill)
{
    auto* tile = image.GetTileOrFill(x >> 7, y >> 7, fill);
    if (!tile)
        return nullptr;
    return reinterpret_cast<typename TTile::Pixel*>(reinterpret_cast<uint8_t*>(tile->Pixels()) +
                                                     size_t(y & (kTile - 1)) * size_t(tile->Stride())) +
           (x & (kTile - 1));
}

// Where a paint's buffer lies over the layer: columns x0 .. x1 - 1 and rows y0 .. y1 - 1 of the
// layer, within the rectangle being rebuilt.
struct TClip {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool Row(int y) const { return y >= y0 && y < y1; }
};

template <class TLayer>
TClip PaintClip(const TLayer& layer, const NRECT& r, const TCoverPaint& p, int ox, int oy)
{
    const int w = p.cover8 ? p.cover8->Width() : p.cover16->Width();
    const int h = p.cover8 ? p.cover8->Height() : p.cover16->Height();
    TClip c;
    c.x0 = std::max({r.x, 0, -ox});
    c.x1 = int(std::min<int64_t>({int64_t(r.x) + r.width, layer.Width(), int64_t(w) - ox}));
    c.y0 = std::max({r.y, 0, -oy});
    c.y1 = int(std::min<int64_t>({int64_t(r.y) + r.height, layer.Height(), int64_t(h) - oy}));
    if (c.x1 < c.x0)
        c.x1 = c.x0;
    if (c.y1 < c.y0)
        c.y1 = c.y0;
    return c;
}

template <class T>
bool AllZero(const T* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

// One coverage paint over n pixels of a layer row.
void PaintRun(const TCoverPaint& p, const void* cover, uint32_t* dst, int n)
{
    TDrawMode m;
    m.mode = p.mode;
    m.color = p.colour;
    if (p.cover8)
        BltLine8To32(m, static_cast<const uint8_t*>(cover), 0, dst, 0, n);
    else
        BltLine16To32(m, static_cast<const uint16_t*>(cover), 0, dst, 0, n);
}

void PaintRun(const TCoverPaint& p, const void* cover, uint8_t* dst, int n)
{
    TDrawMode8 m;
    m.mode = p.mode;
    m.value = p.value;
    if (p.cover8)
        BltLine8(m, static_cast<const uint8_t*>(cover), 0, dst, 0, n);
    else
        BltLine16To8(m, static_cast<const uint16_t*>(cover), 0, dst, 0, n);
}

// Room for one paint's run of its buffer's fill value.
struct TFillRun {
    uint8_t fill8[kTile];
    uint16_t fill16[kTile];
};

// The row of paint p's buffer at (x, y), n pixels: its pixels; a run of its fill, written into
// the paint's own room, where its tile holds no pixels but a fill; null where it holds nothing.
const void* CoverRow(const TCoverPaint& p, int x, int y, int n, TFillRun& room)
{
    if (p.cover8) {
        uint8_t fill = 0;
        const uint8_t* r = PixelsAt(*p.cover8, x, y, fill);
        if (!r && fill != 0) {
            std::fill(room.fill8, room.fill8 + n, fill);
            r = room.fill8;
        }
        return r;
    }
    uint16_t fill = 0;
    const uint16_t* r = PixelsAt(*p.cover16, x, y, fill);
    if (!r && fill != 0) {
        std::fill(room.fill16, room.fill16 + n, fill);
        r = room.fill16;
    }
    return r;
}

// Whether a row from CoverRow paints anything.
bool Covers(const TCoverPaint& p, const void* row, int n)
{
    return row && (p.cover8 ? !AllZero(static_cast<const uint8_t*>(row), n)
                            : !AllZero(static_cast<const uint16_t*>(row), n));
}

// n pixels of value v, four at a time (the short runs of a stroke's rebuild are worth it).
template <class Pixel>
inline void FillPixels(Pixel* d, int n, Pixel v)
{
    constexpr int kQuad = 16 / int(sizeof(Pixel));
    Pixel quad[kQuad];
    for (int k = 0; k < kQuad; ++k)
        quad[k] = v;
    int i = 0;
    for (; i + kQuad <= n; i += kQuad)
        std::memcpy(d + i, quad, sizeof quad);
    for (; i < n; ++i)
        d[i] = v;
}

// Pixels x .. x + n - 1 of layer row y (within one tile) set back to the start copy, or null where
// the layer's tile has no pixels and keeps none: nothing paints there (covered() is false) and it
// would only be restored to its own fill, or no tile can be made.
template <class TLayer, class Covered>
typename TLayer::Pixel* RestorePiece(TLayer& layer, const TLayer& startCopy, int x, int y, int n, Covered covered)
{
    using Pixel = typename TLayer::Pixel;
    Pixel startFill = 0, layerFill = 0;
    const Pixel* s = PixelsAt(startCopy, x, y, startFill);
    Pixel* d = PixelsAt(layer, x, y, layerFill);
    if (!d) {
        if ((!covered() && !s && startFill == layerFill) || !layer.AllocTile(x >> 7, y >> 7))
            return nullptr;
        d = PixelsAt(layer, x, y, layerFill);
    }
    if (s)
        std::memcpy(d, s, size_t(n) * sizeof(Pixel));
    else
        FillPixels(d, n, startFill);
    return d;
}

// ComposeRow for a single paint: the same pieces and the same bytes without the paint loops.
template <class TLayer>
void ComposeRowOne(TLayer& layer, const TLayer& startCopy, int ox, int oy, int y, int x0, int x1,
                   const TCoverPaint& p, const TClip& c)
{
    using Pixel = typename TLayer::Pixel;
    TFillRun room;
    const bool row = c.Row(y);
    for (int x = x0; x < x1;) {
        int n = std::min(std::min(x1 - x, kTile - (x & (kTile - 1))), kTile - ((x + ox) & (kTile - 1)));
        if (x < c.x0)
            n = std::min(n, c.x0 - x);
        else if (x < c.x1)
            n = std::min(n, c.x1 - x);
        const void* cover = row && x >= c.x0 && x < c.x1 ? CoverRow(p, x + ox, y + oy, n, room) : nullptr;
        Pixel* d = RestorePiece(layer, startCopy, x, y, n, [&] { return Covers(p, cover, n); });
        if (d && cover)
            PaintRun(p, cover, d, n);
        x += n;
    }
}

// Rebuilds pixels x0 .. x1 - 1 of layer row y: the start copy, then every paint whose clip
// holds the pixel. Pieces run within one tile of the layer and one of the buffers.
template <class TLayer>
void ComposeRow(TLayer& layer, const TLayer& startCopy, int ox, int oy, int y, int x0, int x1,
                std::span<const TCoverPaint> paints, const TClip* clips)
{
    using Pixel = typename TLayer::Pixel;
    if (paints.size() == 1) {
        ComposeRowOne(layer, startCopy, ox, oy, y, x0, x1, paints[0], clips[0]);
        return;
    }
    // Each paint has room of its own: two buffers held as different fills share no run.
    TFillRun rooms[kMaxPaints];
    for (int x = x0; x < x1;) {
        int n = std::min(std::min(x1 - x, kTile - (x & (kTile - 1))), kTile - ((x + ox) & (kTile - 1)));
        for (size_t k = 0; k < paints.size(); ++k) {
            const TClip& c = clips[k];
            if (x < c.x0)
                n = std::min(n, c.x0 - x);
            else if (x < c.x1)
                n = std::min(n, c.x1 - x);
        }
        // The buffers under the piece.
        const void* covers[kMaxPaints] = {};
        for (size_t k = 0; k < paints.size(); ++k) {
            const TClip& c = clips[k];
            if (c.Row(y) && x >= c.x0 && x < c.x1)
                covers[k] = CoverRow(paints[k], x + ox, y + oy, n, rooms[k]);
        }
        Pixel* d = RestorePiece(layer, startCopy, x, y, n, [&] {
            for (size_t k = 0; k < paints.size(); ++k)
                if (Covers(paints[k], covers[k], n))
                    return true;
            return false;
        });
        for (size_t k = 0; d && k < paints.size(); ++k)
            if (covers[k])
                PaintRun(paints[k], covers[k], d, n);
        x += n;
    }
}

template <class TLayer>
bool SameSize(const TLayer& a, const TLayer& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height();
}

template <class TLayer>
void ComposePlain(TLayer& layer, const TLayer& startCopy, int ox, int oy, const NRECT& r,
                  std::span<const TCoverPaint> paints)
{
    typename TLayer::DrawRecord copy;
    copy.mode = 0;
    layer.BltExRect(copy, r.x, r.y, startCopy, r.x, r.y, r.width, r.height);
    for (const TCoverPaint& p : paints) {
        if constexpr (std::is_same_v<TLayer, CImageTile32>) {
            TDrawMode m;
            m.mode = p.mode;
            m.color = p.colour;
            if (p.cover8)
                BltRect(m, layer, r.x, r.y, *p.cover8, r.x + ox, r.y + oy, r.width, r.height);
            else
                BltRect(m, layer, r.x, r.y, *p.cover16, r.x + ox, r.y + oy, r.width, r.height);
        } else {
            TDrawMode8 m;
            m.mode = p.mode;
            m.value = p.value;
            if (p.cover8)
                BltRect(m, layer, r.x, r.y, *p.cover8, r.x + ox, r.y + oy, r.width, r.height);
            else
                BltRect(m, layer, r.x, r.y, *p.cover16, r.x + ox, r.y + oy, r.width, r.height);
        }
    }
}

bool Usable(std::span<const TCoverPaint> paints)
{
    if (paints.size() > kMaxPaints)
        return false;
    for (const TCoverPaint& p : paints)
        if (!p.cover8 == !p.cover16)
            return false;
    return true;
}

template <class TLayer>
void ComposeFast(TLayer& layer, const TLayer& startCopy, int ox, int oy, const NRECT& r,
                 std::span<const TCoverPaint> paints)
{
    // The paints lie within the restored area when layer and start copy agree in size; other
    // shapes are not worth a path of their own.
    if (!Usable(paints) || !SameSize(layer, startCopy)) {
        ComposePlain(layer, startCopy, ox, oy, r, paints);
        return;
    }
    TClip clips[kMaxPaints];
    for (size_t k = 0; k < paints.size(); ++k)
        clips[k] = PaintClip(layer, r, paints[k], ox, oy);
    const int x0 = std::max(r.x, 0);
    const int x1 = int(std::min<int64_t>(int64_t(r.x) + r.width, layer.Width()));
    const int y0 = std::max(r.y, 0);
    const int y1 = int(std::min<int64_t>(int64_t(r.y) + r.height, layer.Height()));
    for (int y = y0; y < y1; ++y)
        if (x0 < x1)
            ComposeRow(layer, startCopy, ox, oy, y, x0, x1, paints, clips);
}

using TRun = TComposeRun;

// Changed runs closer than this are rebuilt as one: the pixels between show what they would be
// rebuilt to anyway, and fewer runs cost less than the few pixels more.
constexpr int kRunGap = 16;

// Runs before index rowFirst belong to earlier rows and are never joined.
inline __attribute__((always_inline)) void AddRun(std::vector<TRun>& runs, int x0, int x1, size_t rowFirst = 0)
{
    if (runs.size() > rowFirst && x0 <= runs.back().x1 + kRunGap) {
        runs.back().x1 = std::max(runs.back().x1, x1);
        return;
    }
    runs.push_back({x0, x1});
}

// Segment x .. x + n - 1 (within one tile) of a buffer row against the remembered copy, at c and
// s, compared eight bytes at a time: appends the runs that differ (moved by dx) and copies the
// buffer there into the remembered copy. Runs come out in order and may include a few equal
// pixels.
template <class Pixel>
void SyncSegment(const Pixel* c, Pixel* s, int x, int n, int dx, std::vector<TRun>& runs, size_t rowFirst)
{
    constexpr int kChunk = 8 / int(sizeof(Pixel));
    // Which chunks of eight bytes differ, one bit each (a segment holds at most 32).
    uint32_t differ = 0;
    int i = 0, bit = 0;
    // Two chunks at a time while whole pairs remain.
    for (; i + 2 * kChunk <= n; i += 2 * kChunk, bit += 2) {
        uint64_t a[2], b[2];
        std::memcpy(a, c + i, 16);
        std::memcpy(b, s + i, 16);
        differ |= (uint32_t(a[0] != b[0]) | uint32_t(a[1] != b[1]) << 1) << bit;
    }
    for (; i < n; i += kChunk, ++bit) {
        bool d;
        // The last chunk of a segment that is not a whole number of them is read as the last
        // eight bytes: a few pixels of the chunk before may mark it too, which only rebuilds them.
        const int at = i + kChunk <= n ? i : n - kChunk;
        if (at >= 0) {
            uint64_t a, b;
            std::memcpy(&a, c + at, 8);
            std::memcpy(&b, s + at, 8);
            d = a != b;
        } else {
            d = std::memcmp(c + i, s + i, size_t(n - i) * sizeof(Pixel)) != 0;
        }
        differ |= uint32_t(d) << bit;
    }
    // Runs of differing chunks, in order.
    while (differ) {
        const int first = std::countr_zero(differ);
        const int end = first + std::countr_one(differ >> first);
        const int from = first * kChunk, to = std::min(end * kChunk, n);
        if (n >= kChunk) {
            // Chunk by chunk, the last as the segment's last eight bytes (bytes of the chunk
            // before that are equal stay so).
            for (int k = first; k < end; ++k) {
                const int at = std::min(k * kChunk, n - kChunk);
                uint64_t v;
                std::memcpy(&v, c + at, 8);
                std::memcpy(s + at, &v, 8);
            }
        } else {
            std::memcpy(s + from, c + from, size_t(to - from) * sizeof(Pixel));
        }
        AddRun(runs, x + from + dx, x + to + dx, rowFirst);
        differ = end >= 32 ? 0 : differ & ~((uint32_t(1) << end) - 1);
    }
}

// Pixels x0 .. x1 - 1 of row y of a buffer against the remembered copy (both in buffer pixels):
// appends the runs that differ (moved by dx) and brings the remembered copy up to date there.
template <class TTile>
void SyncRow(const TTile& cover, TTile& shown, int y, int x0, int x1, int dx, std::vector<TRun>& runs,
             size_t rowFirst = 0)
{
    using Pixel = typename TTile::Pixel;
    Pixel fillBuffer[kTile];
    for (int x = x0; x < x1;) {
        const int n = std::min(x1 - x, kTile - (x & (kTile - 1)));
        Pixel coverFill = 0, shownFill = 0;
        const Pixel* c = PixelsAt(cover, x, y, coverFill);
        Pixel* s = PixelsAt(shown, x, y, shownFill);
        if (!c && !s && coverFill == shownFill) {
            x += n;
            continue;
        }
        if (!c) {
            std::fill(fillBuffer, fillBuffer + n, coverFill);
            c = fillBuffer;
        }
        if (!s) {
            if (!shown.AllocTile(x >> 7, y >> 7)) {
                // Nothing to remember with: the run counts as changed, and stays so.
                AddRun(runs, x + dx, x + n + dx, rowFirst);
                x += n;
                continue;
            }
            s = PixelsAt(shown, x, y, shownFill);
        }
        SyncSegment(c, s, x, n, dx, runs, rowFirst);
        x += n;
    }
}

// The runs of rows y0 .. y1 - 1 (buffer pixels, columns x0 .. x1 - 1) that differ from the
// remembered copy, as SyncRow row by row: row y's runs are runs[rowStart[y - y0]] ..
// runs[rowStart[y - y0 + 1] - 1]. A row of tiles is looked up once for all its rows; a segment
// that is a tile without pixels in both goes the row-by-row way.
template <class TTile>
void SyncRows(const TTile& cover, TTile& shown, int y0, int y1, int x0, int x1, int dx, std::vector<TRun>& runs,
              std::vector<int>& rowStart)
{
    using Pixel = typename TTile::Pixel;
    runs.clear();
    rowStart.assign(size_t(std::max(y1 - y0, 0)) + 1, 0);
    if (x0 >= x1)
        return;
    const int firstCol = x0 >> 7, cols = ((x1 - 1) >> 7) - firstCol + 1;
    // Tiles of one row of tiles, per column: pixels of row 0 of the tile (null without) and stride.
    struct TTiles {
        const uint8_t* c;
        uint8_t* s;
        size_t cStride, sStride;
    };
    constexpr int kMaxCols = 8;
    if (cols > kMaxCols) {
        for (int y = y0; y < y1; ++y) {
            SyncRow(cover, shown, y, x0, x1, dx, runs, runs.size());
            rowStart[size_t(y - y0) + 1] = int(runs.size());
        }
        return;
    }
    TTiles tiles[kMaxCols];
    for (int y = y0; y < y1;) {
        const int bandEnd = std::min(y1, (y & ~(kTile - 1)) + kTile);
        for (int k = 0; k < cols; ++k) {
            const auto* ct = cover.GetTile(firstCol + k, y >> 7);
            auto* st = shown.GetTile(firstCol + k, y >> 7);
            tiles[k].c = ct ? reinterpret_cast<const uint8_t*>(ct->Pixels()) : nullptr;
            tiles[k].cStride = ct ? size_t(ct->Stride()) : 0;
            tiles[k].s = st ? reinterpret_cast<uint8_t*>(st->Pixels()) : nullptr;
            tiles[k].sStride = st ? size_t(st->Stride()) : 0;
        }
        for (; y < bandEnd; ++y) {
            const size_t rowFirst = runs.size();
            for (int x = x0; x < x1;) {
                const int n = std::min(x1 - x, kTile - (x & (kTile - 1)));
                TTiles& t = tiles[(x >> 7) - firstCol];
                if (t.c && t.s) {
                    const size_t at = size_t(x & (kTile - 1)) * sizeof(Pixel);
                    const size_t r = size_t(y & (kTile - 1));
                    SyncSegment(reinterpret_cast<const Pixel*>(t.c + r * t.cStride + at),
                                reinterpret_cast<Pixel*>(t.s + r * t.sStride + at), x, n, dx, runs, rowFirst);
                } else {
                    SyncRow(cover, shown, y, x, x + n, dx, runs, rowFirst);
                    // The remembered copy may have been given pixels.
                    auto* st = shown.GetTile(x >> 7, y >> 7);
                    t.s = st ? reinterpret_cast<uint8_t*>(st->Pixels()) : nullptr;
                    t.sStride = st ? size_t(st->Stride()) : 0;
                }
                x += n;
            }
            rowStart[size_t(y - y0) + 1] = int(runs.size());
        }
    }
}

} // namespace

void ComposeRect(CImageTile32& layer, const CImageTile32& startCopy, int ox, int oy, const NRECT& r,
                 std::span<const TCoverPaint> paints)
{
    ComposeFast(layer, startCopy, ox, oy, r, paints);
}

void ComposeRect(CImageTile8& layer, const CImageTile8& startCopy, int ox, int oy, const NRECT& r,
                 std::span<const TCoverPaint> paints)
{
    ComposeFast(layer, startCopy, ox, oy, r, paints);
}

void ComposeRectPlain(CImageTile32& layer, const CImageTile32& startCopy, int ox, int oy, const NRECT& r,
                      std::span<const TCoverPaint> paints)
{
    ComposePlain(layer, startCopy, ox, oy, r, paints);
}

void ComposeRectPlain(CImageTile8& layer, const CImageTile8& startCopy, int ox, int oy, const NRECT& r,
                      std::span<const TCoverPaint> paints)
{
    ComposePlain(layer, startCopy, ox, oy, r, paints);
}

void CComposeTracker::Arm()
{
    for (auto& s : shown_) {
        s->shown8.Clear();
        s->shown16.Clear();
    }
    armed_ = true;
}

CComposeTracker::TShown* CComposeTracker::ShownFor(const TCoverPaint& paint)
{
    const void* buffer = paint.cover8 ? static_cast<const void*>(paint.cover8) : paint.cover16;
    TShown* entry = nullptr;
    for (auto& s : shown_)
        if (s->buffer == buffer)
            entry = s.get();
    if (!entry) {
        shown_.push_back(std::make_unique<TShown>());
        entry = shown_.back().get();
        entry->buffer = buffer;
    }
    // A new or resized buffer starts as showing nothing, as at pen-down.
    const CImageBase& b = paint.cover8 ? static_cast<const CImageBase&>(*paint.cover8) : *paint.cover16;
    const CImageBase& s = paint.cover8 ? static_cast<const CImageBase&>(entry->shown8) : entry->shown16;
    if (s.Width() != b.Width() || s.Height() != b.Height()) {
        const bool sized = paint.cover8 ? entry->shown8.Resize(b.Width(), b.Height())
                                        : entry->shown16.Resize(b.Width(), b.Height());
        if (!sized)
            return nullptr;
    }
    return entry;
}

template <class TLayer>
void CComposeTracker::ComposeChanged(TLayer& layer, const TLayer& startCopy, int ox, int oy, const NRECT& r,
                                     std::span<const TCoverPaint> paints)
{
    TShown* shown[kMaxPaints] = {};
    bool ready = armed_ && Usable(paints) && SameSize(layer, startCopy);
    for (size_t k = 0; ready && k < paints.size(); ++k) {
        shown[k] = ShownFor(paints[k]);
        ready = shown[k] != nullptr;
    }
    if (!ready) {
        ComposeFast(layer, startCopy, ox, oy, r, paints);
        return;
    }
    // Changes are looked for within r; rebuilt runs may reach a little past it, where every
    // buffer still paints.
    TClip clips[kMaxPaints], wholeClips[kMaxPaints];
    int y0 = INT_MAX, y1 = INT_MIN;
    const NRECT whole(0, 0, layer.Width(), layer.Height());
    for (size_t k = 0; k < paints.size(); ++k) {
        clips[k] = PaintClip(layer, r, paints[k], ox, oy);
        wholeClips[k] = PaintClip(layer, whole, paints[k], ox, oy);
        y0 = std::min(y0, clips[k].y0);
        y1 = std::max(y1, clips[k].y1);
    }
    // Outside every buffer the coverage is nothing, now as at pen-down: those pixels still show
    // the start copy.
    // Each buffer's changed runs over all its rows first, then the rows rebuilt in order.
    for (size_t k = 0; k < paints.size(); ++k) {
        const TClip& c = clips[k];
        if (paints[k].cover8)
            SyncRows(*paints[k].cover8, shown[k]->shown8, c.y0 + oy, c.y1 + oy, c.x0 + ox, c.x1 + ox, -ox,
                     paintRuns_[k], paintRowStart_[k]);
        else
            SyncRows(*paints[k].cover16, shown[k]->shown16, c.y0 + oy, c.y1 + oy, c.x0 + ox, c.x1 + ox, -ox,
                     paintRuns_[k], paintRowStart_[k]);
    }
    std::vector<TRun>& runs = runs_;
    std::vector<TRun>& merged = mergedRuns_;
    for (int y = y0; y < y1; ++y) {
        // The row's runs: one buffer's own, or those of several in order and united.
        std::span<const TRun> rowRuns;
        int contributing = 0;
        for (size_t k = 0; k < paints.size(); ++k) {
            const TClip& c = clips[k];
            if (!c.Row(y) || c.x0 >= c.x1)
                continue;
            const int from = paintRowStart_[k][size_t(y - c.y0)], to = paintRowStart_[k][size_t(y - c.y0) + 1];
            if (from >= to)
                continue;
            const std::span<const TRun> own(paintRuns_[k].data() + from, size_t(to - from));
            if (++contributing == 1) {
                rowRuns = own;
                continue;
            }
            if (contributing == 2)
                runs.assign(rowRuns.begin(), rowRuns.end());
            runs.insert(runs.end(), own.begin(), own.end());
        }
        if (contributing == 0)
            continue;
        if (contributing > 1) {
            std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.x0 < b.x0; });
            merged.clear();
            for (const TRun& run : runs)
                AddRun(merged, run.x0, run.x1);
            runs.swap(merged);
            rowRuns = runs;
        }
        // Whole blocks of sixteen pixels suit the row kernels (eight or sixteen to a block, and a
        // block left short goes pixel by pixel); the few unchanged pixels taken along are rebuilt
        // to what they show.
        merged.clear();
        for (const TRun& run : rowRuns)
            AddRun(merged, std::max(run.x0 & ~15, 0), std::min((run.x1 + 15) & ~15, layer.Width()));
        for (const TRun& run : merged)
            ComposeRow(layer, startCopy, ox, oy, y, run.x0, run.x1, paints, wholeClips);
    }
}

void CComposeTracker::Compose(CImageTile32& layer, const CImageTile32& startCopy, int ox, int oy, const NRECT& r,
                              std::span<const TCoverPaint> paints)
{
    ComposeChanged(layer, startCopy, ox, oy, r, paints);
}

void CComposeTracker::Compose(CImageTile8& layer, const CImageTile8& startCopy, int ox, int oy, const NRECT& r,
                              std::span<const TCoverPaint> paints)
{
    ComposeChanged(layer, startCopy, ox, oy, r, paints);
}

void CComposeTracker::Remember(int ox, int oy, const NRECT& r, std::span<const TCoverPaint> paints)
{
    if (!armed_)
        return;
    for (const TCoverPaint& p : paints) {
        if (!p.cover8 == !p.cover16)
            continue;
        TShown* s = ShownFor(p);
        if (!s) {
            armed_ = false;
            return;
        }
        const int w = p.cover8 ? p.cover8->Width() : p.cover16->Width();
        const int h = p.cover8 ? p.cover8->Height() : p.cover16->Height();
        const int x0 = std::max(r.x + ox, 0);
        const int x1 = int(std::min<int64_t>(int64_t(r.x) + r.width + ox, w));
        const int y0 = std::max(r.y + oy, 0);
        const int y1 = int(std::min<int64_t>(int64_t(r.y) + r.height + oy, h));
        for (int y = y0; y < y1; ++y) {
            runs_.clear();
            if (p.cover8)
                SyncRow(*p.cover8, s->shown8, y, x0, x1, 0, runs_);
            else
                SyncRow(*p.cover16, s->shown16, y, x0, x1, 0, runs_);
        }
    }
}

} // namespace reru
