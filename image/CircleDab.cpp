#include "image/CircleDab.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/DabRows.h"
#include "image/Falloff.h"
#include "image/NoiseScreen.h"

namespace reru {

namespace {

constexpr double kMaxRadius = 2000.0;
// Centres further out than this cannot touch any image and would overflow
// the 1/8-pixel grid.
constexpr double kMaxCentre = double(1 << 26);

inline uint32_t R8(uint32_t v)
{
    return Div255(v);
}
inline uint32_t R16(uint32_t v)
{
    return (v + (v >> 16) + 1) >> 16;
}

template <class TBpp>
constexpr bool kIs1 = std::is_same_v<TBpp, TBpp1>;
// Formats whose strength runs to 65535.
template <class TBpp>
constexpr bool kIsWide = std::is_same_v<TBpp, TBpp16> || std::is_same_v<TBpp, TBpp64>;

template <class TInfo>
auto InfoColour(const TInfo& info)
{
    if constexpr (requires { info.colour; })
        return info.colour;
    else
        return info.value;
}

// A stroke repeats one radius, opacity and hardness for many dabs; the
// tables of the last dab on this thread are kept rather than built again.
struct TFalloffTables {
    double radius = 0, hardness = 0;
    int scale = -1;
    std::shared_ptr<const int32_t[]> table;
    // Strength by d >> 8 for dabs above radius 3, built on first use; null
    // past kMaxBySquare entries, where the index is divided per pixel.
    std::shared_ptr<const int32_t[]> bySquare;
};

constexpr uint32_t kMaxBySquare = 1u << 16;

// Sub-sample grids finer than this, and centres this far out on the sub-sample grid, take the
// pixel-by-pixel loop.
constexpr int kMaxChordSubSamples = 256;
constexpr int64_t kMaxChordCentre = int64_t(1) << 26;

TFalloffTables& FalloffTablesFor(double radius, int scale, double hardness)
{
    thread_local TFalloffTables last;
    if (!(last.table && last.radius == radius && last.scale == scale && last.hardness == hardness)) {
        last = TFalloffTables{radius, hardness, scale, std::shared_ptr<const int32_t[]>(MakeFalloffTable(radius, scale, hardness)),
                              nullptr};
    }
    return last;
}
} // namespace

void DabWrite32(uint32_t* p, uint32_t colour, uint32_t s, bool ownBlend)
{
    uint8_t* d = reinterpret_cast<uint8_t*>(p);
    const uint8_t c[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
    if (!ownBlend) {
        BlendNormal(d, c, uint8_t(s));
        return;
    }
    if (d[3] == 0) {
        *p = colour;
        if (s != 255)
            d[3] = uint8_t(c[3] * s / 255);
        return;
    }
    if (c[3] == 255 && s == 255) {
        *p = colour;
        return;
    }
    if (d[3] == 255) {
        const uint32_t o = R8(c[3] * s);
        for (int k = 0; k < 3; ++k)
            d[k] = uint8_t(R8(d[k] * (255 - o) + c[k] * o));
        return;
    }
    const uint32_t sa = c[3] * s;
    const uint32_t o = R8(sa);
    const uint32_t a = d[3] * 255u + sa - o * d[3];
    if (a == 0)
        return;
    const uint32_t w = (255 - o) * d[3];
    for (int k = 0; k < 3; ++k)
        if (d[k] != c[k])
            d[k] = uint8_t((d[k] * w + c[k] * sa) / a);
    d[3] = uint8_t(R8(a));
}

namespace {

// Cases 1 to 3 of the 64-bit source-over; false when the caller must do the
// general case.
inline bool DabWrite64Simple(uint64_t* d, uint64_t colour, uint32_t s)
{
    const uint32_t da = Channel64(*d, 3), ca = Channel64(colour, 3);
    if (da == 0) {
        *d = colour;
        if (s != 65535)
            *d = (colour & 0x0000FFFFFFFFFFFFull) | (uint64_t(R16(ca * s)) << 48);
        return true;
    }
    if (ca == 65535 && s == 65535) {
        *d = colour;
        return true;
    }
    if (da == 65535) {
        uint64_t out = uint64_t(65535) << 48;
        for (int k = 0; k < 3; ++k)
            out |= uint64_t(R16(Channel64(*d, k) * (65535 - s) + Channel64(colour, k) * s)) << (16 * k);
        *d = out;
        return true;
    }
    return false;
}

// The colour channels of the general case; false when the united alpha is 0.
inline bool DabMix64Channels(uint64_t& out, uint64_t d, uint64_t colour, uint32_t s, uint32_t& unitedAlpha)
{
    const uint32_t da = Channel64(d, 3), ca = Channel64(colour, 3);
    const uint32_t o = R16(ca * s);
    // Taken modulo 2^32 as it stands; the true value always fits.
    const uint32_t a = R16(da * 65535u + ca * s - o * da);
    if (a == 0)
        return false;
    const uint64_t w = R16((65535 - o) * da);
    out = d & (uint64_t(0xFFFF) << 48);
    for (int k = 0; k < 3; ++k) {
        const uint64_t dc = Channel64(d, k), cc = Channel64(colour, k);
        // Both rounded weights together can pass the united alpha by one, so
        // the quotient is held to the channel's range.
        const uint64_t v = dc == cc ? dc : std::min<uint64_t>((dc * w + cc * o) / a, 65535);
        out |= v << (16 * k);
    }
    unitedAlpha = a;
    return true;
}

} // namespace

void DabWrite64(uint64_t* d, uint64_t colour, uint32_t s, bool ownBlend)
{
    if (!ownBlend) {
        BlendNormal64(d, &colour, uint16_t(s));
        return;
    }
    if (DabWrite64Simple(d, colour, s))
        return;
    uint64_t out;
    uint32_t a;
    if (!DabMix64Channels(out, *d, colour, s, a))
        return;
    *d = (out & 0x0000FFFFFFFFFFFFull) | (uint64_t(a) << 48);
}

void DabWriteMix64(uint64_t* d, uint64_t colour, uint32_t s)
{
    if (DabWrite64Simple(d, colour, s))
        return;
    uint64_t out;
    uint32_t a;
    if (!DabMix64Channels(out, *d, colour, s, a))
        return;
    const uint32_t da = Channel64(*d, 3), ca = Channel64(colour, 3);
    *d = (out & 0x0000FFFFFFFFFFFFull) | (uint64_t(R16(da * (65535 - s) + ca * s)) << 48);
}

namespace {

// The one-channel write rule, for a channel whose full value is kFull and
// whose products come back to channel scale through Round.
template <class T, uint32_t kFull, uint32_t (*Round)(uint32_t)>
inline void DabWriteChannel(T* d, T value, uint32_t s, bool keepLarger, bool unionMode)
{
    const uint32_t dv = *d;
    if (keepLarger) {
        if (dv < s)
            *d = T(s);
    } else if (s == kFull) {
        *d = value;
    } else if (unionMode) {
        // Modulo 2^32 as it stands; the true value always fits.
        *d = T(Round(dv * kFull + value * s - Round(value * s) * dv));
    } else {
        *d = T(Round(dv * (kFull - s) + value * s));
    }
}

} // namespace

void DabWrite16(uint16_t* d, uint16_t value, uint32_t s, bool keepLarger, bool unionMode)
{
    DabWriteChannel<uint16_t, 65535, R16>(d, value, s, keepLarger, unionMode);
}

void DabWrite8(uint8_t* d, uint8_t value, uint32_t s, bool keepLarger, bool unionMode)
{
    DabWriteChannel<uint8_t, 255, R8>(d, value, s, keepLarger, unionMode);
}

bool CircleDabBounds(double cx, double cy, double radius, const CImageBase& target, NRECT& bounds,
                     NRECT& targetSize)
{
    targetSize = NRECT(0, 0, target.Width(), target.Height());
    if (!(radius > 0.0 && radius <= kMaxRadius))
        return false;
    if (!(std::fabs(cx) <= kMaxCentre && std::fabs(cy) <= kMaxCentre))
        return false;
    const int edge = int(2.0 * radius + 2.0);
    bounds = NRECT(int(cx - radius), int(cy - radius), edge, edge);
    return ClipRect(target.Width(), target.Height(), bounds);
}

template <class TBpp>
void CFillLineInfo<TBpp>::Init(const Info* info, const NRECT* bounds, double cx, double cy, double radius)
{
    table_.reset();
    info_ = info;
    bounds_ = bounds;
    cx_ = cx;
    cy_ = cy;
    radius_ = radius;
    cx8_ = int32_t(cx * 8.0);
    cy8_ = int32_t(cy * 8.0);
    const int32_t r8 = int32_t(radius * 8.0);
    outer_ = r8 * r8;
    if (radius > 2.0) {
        const int32_t i8 = int32_t((radius - 2.0) * 8.0);
        inner_ = i8 * i8;
    } else {
        inner_ = 0;
    }
    // Counts and steps below 1 are outside the contract; holding them at 1
    // keeps the sampling loops finite.
    subCount_ = std::max(info->subSample.count, 1);
    subStepX_ = std::max(info->subSample.stepX, 1);
    subStepY_ = std::max(info->subSample.stepY, 1);
    subRadius_ = int64_t(double(subCount_) * radius);
    subRadius2_ = subRadius_ * subRadius_;
    subSamples_ = ((subCount_ + subStepX_ - 1) / subStepX_) * ((subCount_ + subStepY_ - 1) / subStepY_);
    subCX_ = int64_t(double(subCount_) * cx);
    subCY_ = int64_t(double(subCount_) * cy);
    // The chord arithmetic holds sub-columns in 32 bits.
    byChords_ = subCount_ <= kMaxChordSubSamples && std::abs(subCX_) < kMaxChordCentre &&
                std::abs(subCY_) < kMaxChordCentre;
    if (byChords_) {
        const int32_t rowsSampled = (subCount_ + subStepY_ - 1) / subStepY_;
        const int32_t columnsSampled = (subCount_ + subStepX_ - 1) / subStepX_;
        byColumns_ = columnsSampled < rowsSampled;
        linesPerPixel_ = byColumns_ ? columnsSampled : rowsSampled;
        alongStep_ = byColumns_ ? subStepY_ : subStepX_;
        alongMagic_ = DabCeilDivMagic(alongStep_);
    }
    linesReady_ = false;
    spansReady_ = false;
    tilesRow_ = -1;
    rowFirst_ = bounds->y;
    rowEnd_ = bounds->y + bounds->height;
    keepLarger_ = info->keepLarger;
    strengthCap_ = int32_t(uint32_t(InfoColour(*info)) * info->opacity / 255);
    if constexpr (!std::is_same_v<TBpp, TBpp8>)
        strengthCap_ = 0;
    small_ = radius <= 3.0;
    colour_ = Pixel(InfoColour(*info));
    if constexpr (kIs1<TBpp>)
        colour_ &= 1;
    falloffScale_ = int32_t(radius * 4.0);
    // The index divides by the same limit at every pixel: floor(n / L) is
    // (n x M) >> 64 with M = floor(2^64 / L) + 1 whenever n x L < 2^64, and
    // n < falloffScale x L with L at most 576 (small dabs) or 10^6 holds that.
    indexDivisor_ = uint32_t(small_ ? outer_ : outer_ >> 8);
    indexMagic_ = indexDivisor_ > 1 ? uint64_t(((unsigned __int128)1 << 64) / indexDivisor_) + 1 : 0;
    bySquare_.reset();
    if (info->softEdge) {
        TFalloffTables& tables = FalloffTablesFor(radius, info->opacity, info->hardness);
        table_ = tables.table;
        if (table_ && !small_ && indexDivisor_ < kMaxBySquare) {
            if (!tables.bySquare) {
                std::shared_ptr<int32_t[]> bySquare(new (std::nothrow) int32_t[indexDivisor_ + 1]);
                if (bySquare)
                    for (uint32_t d = 0; d <= indexDivisor_; ++d)
                        bySquare[d] = table_[size_t(FalloffIndex(int32_t(d)))];
                tables.bySquare = bySquare;
            }
            bySquare_ = tables.bySquare;
        }
    }
}

template <class TBpp>
int CFillLineInfo<TBpp>::FalloffIndex(int32_t d) const
{
    const uint64_t n = uint64_t(falloffScale_) * uint64_t(d);
    if (indexDivisor_ <= 1)
        return indexDivisor_ == 0 ? 0 : int(n);
    return int(uint64_t(((unsigned __int128)n * indexMagic_) >> 64));
}

template <class TBpp>
void CFillLineInfo<TBpp>::WriteStrengths(Tile& target, int row, int first, int end)
{
    const Info& info = *info_;
    const int left = bounds_->x;
    for (int i = first; i < end;) {
        const int x = left + i;
        const int n = std::min(end - i, 128 - (x & 127));
        typename TBpp::Image* tile = target.GetTile(x >> 7, row >> 7);
        if (tile) {
            auto* pixels = reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(tile->Pixels()) +
                                                    size_t(row & 127) * size_t(tile->Stride())) +
                           (x & 127);
            if constexpr (std::is_same_v<TBpp, TBpp32>)
                DabWriteRow32(pixels, strengths_.data() + i, n, colour_, info.ownBlend);
            else if constexpr (std::is_same_v<TBpp, TBpp8>)
                DabWriteRow8(pixels, strengths_.data() + i, n, colour_, keepLarger_, info.unionMode);
        }
        i += n;
    }
}

template <class TBpp>
void CFillLineInfo<TBpp>::SetRow(int row, int maskOffsetX, int maskOffsetY)
{
    rowDx8_ = bounds_->x * 8 - cx8_;
    rowDy8_ = row * 8 - cy8_;
    maskX_ = bounds_->x + maskOffsetX;
    maskY_ = row + maskOffsetY;
}

template <class TBpp>
void CFillLineInfo<TBpp>::FillRow(Tile& target, const CImageTile8* mask, int row)
{
    FillRowImpl<false>(target, mask, row);
}

template <class TBpp>
void CFillLineInfo<TBpp>::FillRowMix(Tile& target, const CImageTile8* mask, int row)
    requires std::is_same_v<TBpp, TBpp64>
{
    FillRowImpl<true>(target, mask, row);
}

template <class TBpp>
template <bool Mix>
void CFillLineInfo<TBpp>::FillRowImpl(Tile& target, const CImageTile8* mask, int row)
{
    using TImage = typename TBpp::Image;
    const Info& info = *info_;
    const bool soft = info.softEdge != 0;
    // A soft dab whose table could not be built paints nothing rather than
    // reading a missing table.
    if (soft && !table_)
        return;
    const int left = bounds_->x;
    const int width = bounds_->width;
    const int32_t opacity = info.opacity;
    const int32_t cy8c = cy8_ - (8 * row + 4);
    const int64_t subRowY = int64_t(row) * subCount_ - subCY_;
    uint8_t* tileRow = nullptr;

    // The 32- and 8-bit fills gather the strengths of the row first and write
    // them afterwards in vector blocks. A mask that is the target itself would
    // see the row's earlier writes, so that case writes pixel by pixel.
    constexpr bool kCanDefer = !Mix && (std::is_same_v<TBpp, TBpp32> || std::is_same_v<TBpp, TBpp8>);
    bool deferred = false;
    // (The common soft dab, no mask, no scatter, not small, takes FillRowsSoft.)
    if constexpr (kCanDefer) {
        deferred = static_cast<const void*>(mask) != static_cast<const void*>(&target);
        if (deferred && !soft && !small_ && !mask && !info.noiseThreshold && byChords_) {
            FillRowHard(target, row);
            return;
        }
        if (deferred)
            strengths_.assign(size_t(width), -1);
    }
    int reached = width;

    for (int i = 0; i < width; ++i) {
        const int x = left + i;
        if (i == 0 || (x & 127) == 0) {
            TImage* tile = allocateTiles_ ? target.AllocTile(x >> 7, row >> 7) : target.GetTile(x >> 7, row >> 7);
            if (!tile) {
                reached = i;
                break;
            }
            tileRow = reinterpret_cast<uint8_t*>(tile->Pixels()) + size_t(row & 127) * size_t(tile->Stride());
        }

        int32_t m = 255;
        if (mask) {
            m = mask->GetPixel(maskX_ + i, maskY_);
            if (kIs1<TBpp> ? m < 128 : m == 0)
                continue;
        }

        Pixel* dst = nullptr;
        if constexpr (!kIs1<TBpp>)
            dst = reinterpret_cast<Pixel*>(tileRow) + (x & 127);
        if constexpr (std::is_same_v<TBpp, TBpp8>)
            if (keepLarger_ && int32_t(*dst) >= strengthCap_)
                continue;

        bool partial = false;
        const int32_t dx8 = rowDx8_ + 8 * i;
        const int32_t dy8 = rowDy8_;
        if (!soft) {
            if (small_) {
                partial = true;
            } else if (dx8 * dx8 + dy8 * dy8 >= inner_) {
                int corners = 0;
                const int32_t dx8b = dx8 + 8, dy8b = dy8 + 8;
                corners += dx8 * dx8 + dy8 * dy8 < outer_;
                corners += dx8b * dx8b + dy8 * dy8 < outer_;
                corners += dx8 * dx8 + dy8b * dy8b < outer_;
                corners += dx8b * dx8b + dy8b * dy8b < outer_;
                if (corners == 0)
                    continue;
                partial = corners != 4;
            }
        }

        int32_t s = opacity;
        if constexpr (std::is_same_v<TBpp, TBpp8>)
            if (keepLarger_)
                s = strengthCap_;

        if (soft) {
            const int32_t dxc = cx8_ - (8 * x + 4);
            int32_t d = dxc * dxc + cy8c * cy8c;
            if (d >= outer_)
                continue;
            // Past small radii both sides of the index lose 8 bits (see Init).
            if (!small_)
                d >>= 8;
            const int index = FalloffIndex(d);
            s = table_[size_t(index)];
            if (s == 0)
                continue;
            partial = small_ && !kIs1<TBpp>;
        }

        if constexpr (!kIs1<TBpp>)
            if (mask && m < 255)
                s = ((s + 1) * m) >> 8;

        if (partial) {
            int inside = 0, samples = 0;
            for (int sy = 0; sy < subCount_; sy += subStepY_) {
                const int64_t py = sy + subRowY;
                const int64_t py2 = py * py;
                for (int sx = 0; sx < subCount_; sx += subStepX_) {
                    const int64_t px = sx + int64_t(x) * subCount_ - subCX_;
                    ++samples;
                    inside += px * px + py2 < subRadius2_;
                }
            }
            int32_t c = inside * 255 / samples;
            if constexpr (kIs1<TBpp>) {
                if (c < 128)
                    continue;
            } else {
                if (!info.antiAlias) {
                    if (c < 128)
                        continue;
                    c = 255;
                }
                s = c * s / 255;
            }
        }

        if constexpr (!Mix) {
            if (info.noiseThreshold) {
                const int32_t t = NoiseScreenAt(x, row);
                if constexpr (kIsWide<TBpp>) {
                    // The screen holds bytes; brought to the 16-bit scale the
                    // scatter follows the strength as it does in 8 bits.
                    if (t * 257 > s)
                        continue;
                    s = 65535;
                } else {
                    if (t > s)
                        continue;
                    s = 255;
                }
            }
        }

        if constexpr (kCanDefer) {
            if (deferred) {
                strengths_[size_t(i)] = s;
                continue;
            }
        }
        if constexpr (kIs1<TBpp>) {
            uint8_t& byte = tileRow[(x & 127) >> 3];
            const uint8_t bit = uint8_t(1u << (x & 7));
            byte = uint8_t((byte & ~bit) | (colour_ ? bit : 0));
        } else if constexpr (std::is_same_v<TBpp, TBpp8>) {
            DabWrite8(dst, colour_, uint32_t(s), keepLarger_, info.unionMode);
        } else if constexpr (std::is_same_v<TBpp, TBpp16>) {
            DabWrite16(dst, colour_, uint32_t(s), keepLarger_, info.unionMode);
        } else if constexpr (std::is_same_v<TBpp, TBpp32>) {
            DabWrite32(dst, colour_, uint32_t(s), info.ownBlend);
        } else if constexpr (Mix) {
            DabWriteMix64(dst, colour_, uint32_t(s));
        } else {
            DabWrite64(dst, colour_, uint32_t(s), info.ownBlend);
        }
    }
    if (deferred)
        WriteStrengths(target, row, 0, reached);
}

template <class TBpp>
void CFillLineInfo<TBpp>::PrepareLines()
{
    linesReady_ = true;
    // By rows only the rows of this state are needed (a threaded dab gives each worker a band).
    lineFirst_ = byColumns_ ? bounds_->x : rowFirst_;
    lineCount_ = std::max(byColumns_ ? bounds_->width : rowEnd_ - rowFirst_, 0);
    // Rim pixels are counted in blocks of eight, which by columns read past the last one.
    const size_t n = size_t(lineCount_) * size_t(linesPerPixel_) + 8;
    if (lineLo_.size() < n) {
        lineLo_.resize(n);
        lineHi_.resize(n);
    }
    const int32_t lineStep = byColumns_ ? subStepX_ : subStepY_;
    // A sub-row's chord runs across the sub-columns around the centre's column, a
    // sub-column's across the sub-rows around its row.
    const int64_t along = byColumns_ ? subCX_ : subCY_;
    const int64_t across = byColumns_ ? subCY_ : subCX_;
    // Each line's chords in whole blocks of eight: the few past its end land on the next line's
    // first entries, which are worked out after them, or in the padding after the last line.
    const int blocks = (lineCount_ + 7) & ~7;
    for (int k = 0; k < linesPerPixel_; ++k) {
        const int64_t first = int64_t(lineFirst_) * subCount_ + int64_t(k) * lineStep - along;
        DabSubRowChords(lineLo_.data() + size_t(k) * size_t(lineCount_),
                        lineHi_.data() + size_t(k) * size_t(lineCount_), blocks, int32_t(first), subCount_,
                        subRadius2_, int32_t(across));
    }
}

template <class TBpp>
TDabLines CFillLineInfo<TBpp>::RimLines()
{
    if (!linesReady_)
        PrepareLines();
    TDabLines l;
    l.lo = lineLo_.data();
    l.hi = lineHi_.data();
    l.stride = lineCount_;
    l.lines = linesPerPixel_;
    l.first = lineFirst_;
    l.count = subCount_;
    l.step = alongStep_;
    l.magic = alongMagic_;
    l.samples = subSamples_;
    l.byColumns = byColumns_;
    return l;
}

namespace {

// p[i] = max(p[i], s): sixteen bytes at a time, the last sixteen overlapping where the run is
// not a multiple (the larger of two values does not change on a second pass). The last block is
// read before the others are written: reading bytes just written by a store that covers only some
// of them would stall.
inline void KeepLargerRun8(uint8_t* p, int n, uint8_t s)
{
    using V = uint8_t __attribute__((vector_size(16)));
    if (n >= 16) {
        const V sv = V{} + s;
        V last;
        std::memcpy(&last, p + n - 16, sizeof last);
        for (int i = 0; i + 16 < n; i += 16) {
            V v;
            std::memcpy(&v, p + i, sizeof v);
            v = v > sv ? v : sv;
            std::memcpy(p + i, &v, sizeof v);
        }
        last = last > sv ? last : sv;
        std::memcpy(p + n - 16, &last, sizeof last);
        return;
    }
    if (n >= 8) {
        // Two overlapping halves of eight in one vector, both read before either is written (the
        // halves go in and out as whole words: a vector half-filled in memory would stall).
        using Q = uint64_t __attribute__((vector_size(16)));
        uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        const V sv = V{} + s;
        V v = V(Q{a, b});
        v = v > sv ? v : sv;
        const Q q = Q(v);
        a = q[0];
        b = q[1];
        std::memcpy(p, &a, 8);
        std::memcpy(p + n - 8, &b, 8);
        return;
    }
    for (int i = 0; i < n; ++i)
        p[i] = p[i] < s ? s : p[i];
}

} // namespace

template <class TBpp>
void CFillLineInfo<TBpp>::PrepareSpans()
{
    spansReady_ = true;
    const int rows = std::max(rowEnd_ - rowFirst_, 0);
    if (spans_.size() < size_t(rows) * 4)
        spans_.resize(size_t(rows) * 4);
    int32_t* s = spans_.data();
    DabRowSpans(s, s + rows, s + 2 * rows, s + 3 * rows, rows, rowFirst_ * 8 - cy8_, bounds_->x * 8 - cx8_,
                outer_);
}

template <class TBpp>
int CFillLineInfo<TBpp>::TilesReached(Tile& target, int row)
{
    if ((row >> 7) == tilesRow_)
        return tilesReached_;
    const int left = bounds_->x;
    const int width = bounds_->width;
    int reached = width;
    for (int x = left; x < left + width; x = (x & ~127) + 128) {
        if (!(allocateTiles_ ? target.AllocTile(x >> 7, row >> 7) : target.GetTile(x >> 7, row >> 7))) {
            reached = x - left;
            break;
        }
    }
    tilesRow_ = row >> 7;
    tilesReached_ = reached;
    return reached;
}

template <class TBpp>
void CFillLineInfo<TBpp>::FillRowHard(Tile& target, int row)
{
    const Info& info = *info_;
    const int left = bounds_->x;
    const int width = bounds_->width;
    // Tiles along the whole row first, as the pixel loop gives them, stopping where one is
    // missing.
    const int reached = TilesReached(target, row);
    if (!spansReady_)
        PrepareSpans();
    const int rows = rowEnd_ - rowFirst_;
    const int32_t* span = spans_.data() + (row - rowFirst_);
    const int64_t touchLo = span[0], touchHi = span[rows], fullLo = span[2 * rows], fullHi = span[3 * rows];
    const int first = int(std::clamp<int64_t>(touchLo, 0, reached));
    const int end = int(std::clamp<int64_t>(touchHi + 1, first, reached));
    if (first >= end)
        return;
    const int innerFirst = int(std::clamp<int64_t>(fullLo, first, end));
    const int innerEnd = int(std::clamp<int64_t>(fullHi + 1, innerFirst, end));

    // (Keep-larger 8-bit dabs take FillRowsHard.)
    const int32_t s = info.opacity;
    strengths_.resize(size_t(width));
    int32_t* strengths = strengths_.data();
    std::fill(strengths + innerFirst, strengths + innerEnd, s);
    if (first == innerFirst && innerEnd == end) {
        WriteStrengths(target, row, first, end);
        return;
    }
    const TDabLines lines = RimLines();
    DabRimStrengths(strengths + first, innerFirst - first, left + first, row, lines, s, info.antiAlias);
    DabRimStrengths(strengths + innerEnd, end - innerEnd, left + innerEnd, row, lines, s, info.antiAlias);
    WriteStrengths(target, row, first, end);
}

template <class TBpp>
bool CFillLineInfo<TBpp>::FillRowsHard(Tile& target, const CImageTile8* mask, int first, int end)
{
    if constexpr (!std::is_same_v<TBpp, TBpp8>) {
        return false;
    } else {
        const Info& info = *info_;
        if (mask || info.softEdge || small_ || info.noiseThreshold || !byChords_ || !keepLarger_)
            return false;
        SetRowRange(first, end);
        if (!spansReady_)
            PrepareSpans();
        const int left = bounds_->x;
        const int rows = rowEnd_ - rowFirst_;
        const uint8_t cap = uint8_t(strengthCap_);
        // The rims' coverage is counted for all the dab's runs at once at the end. Rim pixels
        // already at the cap are counted too: the larger of the two leaves them alone, and
        // looking for them first cost more than counting them.
        // At most two runs per tile segment of a row; the list is sized for them once.
        const int segments = ((left + bounds_->width - 1) >> 7) - (left >> 7) + 1;
        const size_t most = size_t(std::max(end - first, 0)) * size_t(2 * segments);
        if (rimRuns_.size() < most)
            rimRuns_.resize(most);
        TDabRimRun* runs = rimRuns_.data();
        size_t runCount = 0;
        const auto rim = [&](uint8_t* p, int n, int x, int row) __attribute__((always_inline)) {
            runs[runCount++] = TDabRimRun{p, x, n, row};
        };
        // One row's pixels from .. to - 1 at p (p + i is pixel left + i): the rim before the
        // inner run, the inner run as one strength, the rim after it.
        const auto fillRow = [&](uint8_t* p, int row, int from, int to, int innerFirst, int innerEnd)
                                 __attribute__((always_inline)) {
            if (from < innerFirst)
                rim(p + from, innerFirst - from, left + from, row);
            if (innerFirst < innerEnd)
                KeepLargerRun8(p + innerFirst, innerEnd - innerFirst, cap);
            if (innerEnd < to)
                rim(p + innerEnd, to - innerEnd, left + innerEnd, row);
        };
        // A row's pixels touched and wholly inside (from .. to - 1, innerFirst .. innerEnd - 1),
        // within the first reached pixels.
        struct TRowSpan {
            int from, to, innerFirst, innerEnd;
        };
        const auto rowSpan = [&](int row, int reached) __attribute__((always_inline)) {
            const int32_t* span = spans_.data() + (row - rowFirst_);
            const int from = std::clamp(span[0], 0, reached);
            const int to = std::clamp(span[rows] + 1, from, reached);
            const int innerFirst = std::clamp(span[2 * rows], from, to);
            return TRowSpan{from, to, innerFirst, std::clamp(span[3 * rows] + 1, innerFirst, to)};
        };
        // Tiles are looked up once per row of tiles: row 0 of the band in each column the dab
        // reaches, and the column's stride.
        constexpr int kMaxCols = 40;
        uint8_t* bandRows[kMaxCols];
        size_t strides[kMaxCols];
        const int firstCol = left >> 7;
        for (int band = first; band < end;) {
            // The rows within one row of tiles.
            const int bandEnd = std::min(end, (band & ~127) + 128);
            const int reached = (band >> 7) == tilesRow_ ? tilesReached_ : TilesReached(target, band);
            const int cols = reached > 0 ? ((left + reached - 1) >> 7) - firstCol + 1 : 0;
            const bool cached = cols <= kMaxCols;
            for (int k = 0; cached && k < cols; ++k) {
                auto* tile = target.GetTileUnchecked(firstCol + k, band >> 7);
                strides[k] = size_t(tile->Stride());
                bandRows[k] = reinterpret_cast<uint8_t*>(tile->Pixels()) + size_t(band & 127) * strides[k];
            }
            if (cols == 1) {
                // Most small dabs lie within one column of tiles: the row's pixels are one run.
                uint8_t* p = bandRows[0] + (left & 127);
                for (int row = band; row < bandEnd; ++row, p += strides[0]) {
                    const TRowSpan r = rowSpan(row, reached);
                    fillRow(p, row, r.from, r.to, r.innerFirst, r.innerEnd);
                }
                band = bandEnd;
                continue;
            }
            for (int row = band; row < bandEnd; ++row) {
                const auto [from, to, innerFirst, innerEnd] = rowSpan(row, reached);
                if (from >= to)
                    continue;
                // Tile by tile.
                for (int i = from; i < to;) {
                    const int x = left + i;
                    const int segEnd = std::min(to, i + 128 - (x & 127));
                    uint8_t* p;
                    if (cached) {
                        const int k = (x >> 7) - firstCol;
                        p = bandRows[k] + size_t(row - band) * strides[k] + (x & 127) - i;
                    } else {
                        auto* tile = target.GetTileUnchecked(x >> 7, row >> 7);
                        p = reinterpret_cast<uint8_t*>(tile->Pixels()) + size_t(row & 127) * size_t(tile->Stride()) +
                            (x & 127) - i;
                    }
                    const int a = std::clamp(innerFirst, i, segEnd);
                    const int b = std::clamp(innerEnd, a, segEnd);
                    fillRow(p, row, i, segEnd, a, b);
                    i = segEnd;
                }
            }
            band = bandEnd;
        }
        if (runCount > 0)
            DabRimKeepLarger8(runs, int(runCount), RimLines(), cap, info.antiAlias);
        return true;
    }
}

template <class TBpp>
bool CFillLineInfo<TBpp>::FillRowsSoft(Tile& target, const CImageTile8* mask, int first, int end)
{
    if constexpr (!std::is_same_v<TBpp, TBpp32> && !std::is_same_v<TBpp, TBpp8>) {
        return false;
    } else {
        const Info& info = *info_;
        if (mask || !info.softEdge || small_ || info.noiseThreshold || keepLarger_)
            return false;
        // A soft dab whose table could not be built paints nothing.
        if (!table_)
            return true;
        const int left = bounds_->x;
        const int width = bounds_->width;
        const int64_t dx0 = int64_t(cx8_) - (8 * int64_t(left) + 4);
        if constexpr (!std::is_same_v<TBpp, TBpp32>)
            strengths_.resize(size_t(width));
        // Only the chord of the disc on each row, for all rows at once: pixel i is inside where
        // (dx0 - 8 i)^2 < outer - dy^2, that is dx0 - t <= 8 i <= dx0 + t.
        const int rows = std::max(end - first, 0);
        if (spans_.size() < size_t(rows) * 2)
            spans_.resize(size_t(rows) * 2);
        int32_t* chordLo = spans_.data();
        int32_t* chordHi = chordLo + rows;
        DabSubRowChords(chordLo, chordHi, rows, 8 * first + 4 - cy8_, 8, outer_, int32_t(dx0));
        for (int row = first; row < end; ++row) {
            const int reached = (row >> 7) == tilesRow_ ? tilesReached_ : TilesReached(target, row);
            // ceil((dx0 - t) / 8) and floor((dx0 + t) / 8), for either sign; none where the row
            // misses the disc.
            const int64_t lo = -((-int64_t(chordLo[row - first])) >> 3);
            const int64_t hi = int64_t(chordHi[row - first]) >> 3;
            const int from = int(std::clamp<int64_t>(lo, 0, reached));
            const int to = int(std::clamp<int64_t>(hi + 1, from, reached));
            const int32_t cy8c = cy8_ - (8 * row + 4);
            const int32_t dy2 = cy8c * cy8c;
            for (int i = from; i < to;) {
                const int x = left + i;
                const int n = std::min(to - i, 128 - (x & 127));
                auto* tile = target.GetTileUnchecked(x >> 7, row >> 7);
                auto* pixels = reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(tile->Pixels()) +
                                                        size_t(row & 127) * size_t(tile->Stride())) +
                               (x & 127);
                const int32_t dx = int32_t(dx0 - 8 * int64_t(i));
                if constexpr (std::is_same_v<TBpp, TBpp32>) {
                    if (bySquare_) {
                        DabSoftRow32(pixels, n, dx, dy2, outer_, bySquare_.get(), colour_, info.ownBlend);
                        i += n;
                        continue;
                    }
                }
                int32_t* strengths = strengths_.data();
                if (strengths_.size() < size_t(n)) {
                    strengths_.resize(size_t(width));
                    strengths = strengths_.data();
                }
                if (bySquare_)
                    SoftDabStrengthsBySquare(strengths, n, dx, dy2, outer_, bySquare_.get());
                else
                    SoftDabStrengths(strengths, n, dx, dy2, outer_, table_.get(), falloffScale_);
                if constexpr (std::is_same_v<TBpp, TBpp32>)
                    DabWriteRow32(pixels, strengths, n, colour_, info.ownBlend);
                else
                    DabWriteRow8(pixels, strengths, n, colour_, false, info.unionMode);
                i += n;
            }
        }
        return true;
    }
}

template class CFillLineInfo<TBpp64>;
template class CFillLineInfo<TBpp32>;
template class CFillLineInfo<TBpp16>;
template class CFillLineInfo<TBpp8>;
template class CFillLineInfo<TBpp1>;

namespace {

template <class TBpp, bool Mix = false>
bool FillSerial(typename TCircleDabFormat<TBpp>::Tile& target, const CImageTile8* mask, int maskOffsetX,
                int maskOffsetY, double cx, double cy, double radius, const typename TCircleDabFormat<TBpp>::Info* info)
{
    NRECT bounds, size;
    if (!info || !CircleDabBounds(cx, cy, radius, target, bounds, size))
        return false;
    // One state per thread, kept: its row buffers then stay allocated from dab to dab.
    thread_local CFillLineInfo<TBpp> state;
    state.Init(info, &bounds, cx, cy, radius);
    FillCircleRows<Mix>(state, target, mask, maskOffsetX, maskOffsetY, bounds.y, bounds.y + bounds.height);
    return true;
}

} // namespace

bool FillCircleTileSerial64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                            double cx, double cy, double radius, const TCircleInfo64* info)
{
    return FillSerial<TBpp64>(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTileSerialMix64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                               double cx, double cy, double radius, const TCircleInfo64* info)
{
    return FillSerial<TBpp64, true>(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTileSerial32(CImageTile32& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                            double cx, double cy, double radius, const TCircleInfo32* info)
{
    return FillSerial<TBpp32>(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTileSerial16(CImageTile16& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                            double cx, double cy, double radius, const TCircleInfo16* info)
{
    return FillSerial<TBpp16>(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTileSerial8(CImageTile8& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                           double cx, double cy, double radius, const TCircleInfo8* info)
{
    return FillSerial<TBpp8>(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTileSerial1(CImageTile1& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                           double cx, double cy, double radius, const TCircleInfo1* info)
{
    return FillSerial<TBpp1>(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

} // namespace reru
