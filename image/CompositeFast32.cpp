#include "image/CompositeFast32.h"

#include <algorithm>
#include <cstring>

#include "image/BlendModes.h"
#include "image/ExactDivide.h"
#include "image/SpanKernels32.h"
#include "image/VectorBlocks.h"

// The per-pixel functions below are the plain kernels' arithmetic with every
// branch turned into a select: a case the plain kernel skips ("alpha 0, leave
// the pixel") is either the same arithmetic giving the pixel back (a weight of
// 0 mixes nothing in) or a select of the old pixel. Only quotients differ in
// form: DivExactF gives the plain kernels' integer quotients exactly.

namespace reru {

namespace {

using vector_blocks::kBlock;
using vector_blocks::Pick;

TV_INLINE uint32_t Ch(uint32_t p, int c)
{
    return (p >> (8 * c)) & 0xFFu;
}

// ---------------------------------------------------------------------------
// Channel results B(d, s) in forms that vectorise: the quotients of divide,
// dodge and burn through DivExactF, soft light through its table.

struct MulB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return Div255(s * d); }
};
struct DivB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return std::min<uint32_t>(255, DivExactF(d * 256, s + 1)); }
};
struct OverlayB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return BlendChannelOverlay(d, s); }
};
struct ScreenB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return BlendChannelScreen(d, s); }
};
struct LightB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return std::max(d, s); }
};
struct DarkB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return std::min(d, s); }
};
struct DiffB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return d > s ? d - s : s - d; }
};
struct ExclusionB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return BlendChannelExclusion(d, s); }
};
struct DodgeB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return std::min<uint32_t>(255, DivExactF(d * 256, 256 - s)); }
};
struct BurnB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s)
    {
        return 255 - std::min<uint32_t>(255, DivExactF((255 - d) * 256, s + 1));
    }
};
struct SoftLightB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s)
    {
        const uint32_t hi = Div255(uint32_t(GetBlendTable().Data()[d]) * (2 * s - 255)) + Div255(2 * d * (255 - s));
        // Past 65025 the shift division is kept on purpose, as in the plain kernel.
        const uint32_t lo = Div255(Div255(d * d * (255 - 2 * s))) + Div255(2 * s * d);
        return s >= 128 ? hi : lo;
    }
};
struct HardLightB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return BlendChannelHardLight(d, s); }
};
// Add is weighted by the source alpha inside the mode; see AlphaCore.
struct AddB {
    static TV_INLINE uint32_t B(uint32_t d, uint32_t s) { return d + s; }
};

// ---------------------------------------------------------------------------
// Pixels. s is a straight-alpha source pixel, o the opacity (0 .. 255).

// Normal onto an opaque destination (mode 6): the destination alpha stays.
TV_INLINE uint32_t NormalOpaque(uint32_t d, uint32_t s, uint32_t k)
{
    uint32_t out = d & 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        out |= Div255(Ch(s, c) * k + Ch(d, c) * (255 - k)) << (8 * c);
    return out;
}

// A separable mode onto an opaque destination at weight k = source alpha x opacity.
template <class M>
TV_INLINE uint32_t OpaqueCore(uint32_t d, uint32_t s, uint32_t k)
{
    uint32_t out = d & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const uint32_t dc = Ch(d, c), sc = Ch(s, c);
        if constexpr (std::is_same_v<M, AddB>)
            out |= std::min<uint32_t>(255, dc + Div255(sc * k)) << (8 * c);
        else
            out |= (Div255(M::B(dc, sc) * k + dc * (255 - k)) & 0xFFu) << (8 * c);
    }
    return out;
}

// Source-over onto a destination with alpha (mode 39) for o > 0; the plain
// kernel's cases (empty source, empty or opaque destination, opaque source)
// all come out of the two formulas below.
TV_INLINE uint32_t NormalAlpha(uint32_t d, uint32_t s, uint32_t o)
{
    const uint32_t sa = s >> 24, da = d >> 24;
    const uint32_t r = sa * o;
    const uint32_t k = Div255(r);
    const uint32_t u = r + 255 * da - da * k;
    const uint32_t dw = (255 - k) * da;
    const uint32_t uu = u | (u == 0);
    const bool opaque = da == 255;
    uint32_t out = Pick(opaque, 0xFF000000u, Div255(u) << 24);
    for (int c = 0; c < 3; ++c) {
        const uint32_t dc = Ch(d, c), sc = Ch(s, c);
        const uint32_t mixed = Div255(sc * k + dc * (255 - k));
        const uint32_t united = DivExactF(dw * dc + r * sc, uu);
        out |= Pick(opaque, mixed, united) << (8 * c);
    }
    return Pick(u == 0, d, out);
}

// A separable mode onto a destination with alpha da > 0: the mode's result
// mixed with the plain source-over by how much destination was there.
template <class M>
TV_INLINE uint32_t AlphaCore(uint32_t d, uint32_t s, uint32_t o)
{
    const uint32_t sa = s >> 24, da = d >> 24;
    const uint32_t r = sa * o;
    const uint32_t k = Div255(r);
    const uint32_t u = r + 255 * da - da * k;
    const uint32_t uu = u | (u == 0);
    // u runs to 65279, so onto an opaque pixel f can reach 256; from 255 up
    // the mode's result stands alone.
    const uint32_t g = (u + 510) >> 8;
    const uint32_t f = Pick(da == 255, g, Div255(da * g));
    const uint32_t dw = (255 - k) * da;
    uint32_t out = Div255(u) << 24;
    for (int c = 0; c < 3; ++c) {
        const uint32_t dc = Ch(d, c), sc = Ch(s, c);
        uint32_t v;
        if constexpr (std::is_same_v<M, AddB>)
            v = std::min<uint32_t>(255, dc + Div255(sc * k));
        else
            v = Div255(dc * (255 - k) + M::B(dc, sc) * k);
        const uint32_t n = DivExactF(r * sc + dw * dc, uu);
        out |= (Pick(f >= 255, v, Div255(f * v + (255 - f) * n)) & 0xFFu) << (8 * c);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Kernels over 32-bit source rows: Px(d, s, o) per pixel, with the whole
// blocks they can settle without it.

struct Normal6K {
    static constexpr bool kCopiesOpaque = false;
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t s, uint32_t o) { return NormalOpaque(d, s, Div255((s >> 24) * o)); }
};

template <class M>
struct OpaqueK {
    static constexpr bool kCopiesOpaque = false;
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t s, uint32_t o)
    {
        return OpaqueCore<M>(d, s, Div255((s >> 24) * o));
    }
};

struct Normal39K {
    static constexpr bool kCopiesOpaque = true;
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t s, uint32_t o) { return NormalAlpha(d, s, o); }
};

template <class M>
struct AlphaK {
    static constexpr bool kCopiesOpaque = false;
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t s, uint32_t o)
    {
        const uint32_t sa = s >> 24, da = d >> 24;
        const uint32_t mode = AlphaCore<M>(d, s, o);
        const uint32_t normal = NormalAlpha(d, s, o);
        return Pick(sa == 0, d, Pick(da == 0, normal, mode));
    }
};

template <class K>
TV_INLINE void Run32(const uint32_t* s, uint32_t* d, int n, uint32_t o)
{
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        uint32_t any = 0, all = 0xFFFFFFFFu;
        for (int j = 0; j < kBlock; ++j) {
            any |= s[i + j];
            all &= s[i + j];
        }
        // Every kernel here leaves the destination under an empty source.
        if ((any >> 24) == 0)
            continue;
        if (K::kCopiesOpaque && o == 255 && (all >> 24) == 255) {
            std::memmove(d + i, s + i, kBlock * sizeof(uint32_t));
            continue;
        }
        uint32_t out[kBlock];
        for (int j = 0; j < kBlock; ++j)
            out[j] = K::Px(d[i + j], s[i + j], o);
        std::memcpy(d + i, out, sizeof out);
    }
    for (; i < n; ++i)
        d[i] = K::Px(d[i], s[i], o);
}

template <class K>
TV_CLONES void Row32(const uint32_t* s, uint32_t* d, int n, uint32_t o)
{
    Run32<K>(s, d, n, o);
}

// ---------------------------------------------------------------------------
// Kernels over 8-bit coverage rows painting one colour: Px(d, c) per pixel.

struct CoverParams {
    uint32_t colour; // 0 stands for opaque black, as in the plain kernels
    uint32_t o;
};

struct Cover6K {
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t c, const CoverParams& p)
    {
        const uint32_t k = Div255(c * p.o);
        // Full coverage copies the colour whatever its alpha.
        const uint32_t kk = k == 255 ? 255 : Div255((p.colour >> 24) * k);
        return NormalOpaque(d, p.colour, kk);
    }
};

struct Cover39K {
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t c, const CoverParams& p)
    {
        const uint32_t col = p.colour, o = p.o;
        const uint32_t ca = col >> 24, da = d >> 24;
        const uint32_t w = (c * (o + 1)) >> 8;
        const uint32_t r = ca * w;
        const uint32_t k = Div255(r);
        const uint32_t u = r + 255 * da - da * k;
        const uint32_t uu = u | (u == 0);
        const uint32_t dw = (255 - k) * da;
        uint32_t united = Div255(u) << 24, mixed = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            const uint32_t dc = Ch(d, ch), cc = Ch(col, ch);
            united |= DivExactF(dw * dc + r * cc, uu) << (8 * ch);
            mixed |= ((cc * w + dc * (256 - w)) >> 8) << (8 * ch);
        }
        // At full opacity w is the coverage itself.
        const uint32_t empty = (col & 0x00FFFFFFu) | w << 24;
        const bool full = (ca == 255) & (o == 255) & (c == 255);
        const uint32_t v = Pick(da == 0, empty, Pick(full, col, Pick(da == 255, mixed, united)));
        return Pick(c == 0, d, v);
    }
};

template <class M>
struct CoverOpaqueK {
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t c, const CoverParams& p)
    {
        const uint32_t k = Div255((p.colour >> 24) * Div255(c * p.o));
        return OpaqueCore<M>(d, p.colour, k);
    }
};

template <class M>
struct CoverAlphaK {
    static TV_INLINE uint32_t Px(uint32_t d, uint32_t c, const CoverParams& p)
    {
        const uint32_t w = (c * (p.o + 1)) >> 8;
        const uint32_t empty = (p.colour & 0x00FFFFFFu) | w << 24;
        const uint32_t mode = AlphaCore<M>(d, p.colour, w);
        return Pick(c == 0, d, Pick((d >> 24) == 0, empty, mode));
    }
};

// The eight bytes of a block, as loaded, one per lane (the vectorisers
// handle byte-to-word widening of a short block poorly).
TV_INLINE void Widen(uint64_t bytes, uint32_t* out)
{
    uint8_t b[kBlock];
    std::memcpy(b, &bytes, kBlock);
    for (int j = 0; j < kBlock; ++j)
        out[j] = b[j];
}

template <class K>
TV_INLINE void Run8(const uint8_t* s, uint32_t* d, int n, const CoverParams& p)
{
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        uint64_t any;
        std::memcpy(&any, s + i, sizeof any);
        if (any == 0)
            continue;
        uint32_t cover[kBlock], out[kBlock];
        Widen(any, cover);
        for (int j = 0; j < kBlock; ++j)
            out[j] = K::Px(d[i + j], cover[j], p);
        std::memcpy(d + i, out, sizeof out);
    }
    for (; i < n; ++i)
        d[i] = K::Px(d[i], s[i], p);
}

template <class K>
TV_CLONES void Row8(const uint8_t* s, uint32_t* d, int n, CoverParams p)
{
    Run8<K>(s, d, n, p);
}

// ---------------------------------------------------------------------------
// Masked coverage (modes 6, 39 and 30): the strength is the coverage scaled
// by the opacity and by the mask, each through a true division by 255.

template <int Mode>
TV_INLINE uint32_t MaskedPx(uint32_t d, uint32_t c, uint32_t mv, const CoverParams& p)
{
    const uint32_t col = p.colour, ca = col >> 24, da = d >> 24;
    const uint32_t v = mv * (p.o * c / 255) / 255;
    uint32_t out;
    if constexpr (Mode == 6) {
        const uint32_t g = v * ca / 255;
        uint32_t mixed = d & 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch)
            mixed |= ((Ch(d, ch) * (255 - g) + g * Ch(col, ch)) / 255) << (8 * ch);
        out = Pick(v == 255, (d & 0xFF000000u) | (col & 0x00FFFFFFu), mixed);
    } else if constexpr (Mode == 39) {
        const uint32_t r = ca * v;
        const uint32_t k = Div255(r);
        const uint32_t u = r + 255 * da - da * k;
        const uint32_t uu = u | (u == 0);
        const uint32_t dw = (255 - k) * da;
        uint32_t united = Div255(u) << 24, mixed = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            const uint32_t dc = Ch(d, ch), cc = Ch(col, ch);
            united |= DivExactF(dw * dc + r * cc, uu) << (8 * ch);
            mixed |= Div255(cc * k + dc * (255 - k)) << (8 * ch);
        }
        const uint32_t empty = Pick(v == 255, col, (col & 0x00FFFFFFu) | (ca * v / 255) << 24);
        const bool full = (ca == 255) & (v == 255);
        out = Pick(full, col, Pick(da == 0, empty, Pick(da == 255, mixed, united)));
    } else {
        out = (d & 0x00FFFFFFu) | (da > v ? da - v : 0) << 24;
    }
    return Pick((c == 0) | (mv == 0), d, out);
}

template <int Mode>
TV_CLONES void RowMasked(const uint8_t* s, const uint8_t* mask, uint32_t* d, int n, CoverParams p)
{
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        uint64_t any, anyMask;
        std::memcpy(&any, s + i, sizeof any);
        std::memcpy(&anyMask, mask + i, sizeof anyMask);
        if (any == 0 || anyMask == 0)
            continue;
        uint32_t cover[kBlock], masks[kBlock], out[kBlock];
        Widen(any, cover);
        Widen(anyMask, masks);
        for (int j = 0; j < kBlock; ++j)
            out[j] = MaskedPx<Mode>(d[i + j], cover[j], masks[j], p);
        std::memcpy(d + i, out, sizeof out);
    }
    for (; i < n; ++i)
        d[i] = MaskedPx<Mode>(d[i], s[i], mask[i], p);
}

// Runs body with the channel type of a separable draw mode numbered as onto
// an opaque destination (7 to 20, not 12, which is inverse).
template <class Body>
bool WithSeparable(int mode, Body&& body)
{
    switch (mode) {
    case 7: body(AddB{}); return true;
    case 8: body(MulB{}); return true;
    case 9: body(DivB{}); return true;
    case 10: body(OverlayB{}); return true;
    case 11: body(ScreenB{}); return true;
    case 13: body(LightB{}); return true;
    case 14: body(DarkB{}); return true;
    case 15: body(DiffB{}); return true;
    case 16: body(ExclusionB{}); return true;
    case 17: body(DodgeB{}); return true;
    case 18: body(BurnB{}); return true;
    case 19: body(SoftLightB{}); return true;
    case 20: body(HardLightB{}); return true;
    default: return false;
    }
}

// The same mode onto alpha (40 to 53, not 45) in the numbering above; -1 for others.
int SeparableOfAlphaMode(int mode)
{
    static constexpr int kOpaque[] = {8, 9, 7, 10, 11, -1, 13, 14, 15, 16, 17, 18, 19, 20};
    return mode >= 40 && mode <= 53 ? kOpaque[mode - 40] : -1;
}

} // namespace

bool FastBltLine32(const TDrawMode& m, const uint32_t* s, uint32_t* d, int count)
{
    const uint32_t o = m.opacity;
    if (m.mode == 6) {
        Row32<Normal6K>(s, d, count, o);
        return true;
    }
    if (WithSeparable(m.mode, [&](auto b) { Row32<OpaqueK<decltype(b)>>(s, d, count, o); }))
        return true;
    // At opacity 0 the plain kernel still gives empty destinations the source
    // colour; that corner stays with it.
    if (o == 0)
        return false;
    if (m.mode == 39) {
        Row32<Normal39K>(s, d, count, o);
        return true;
    }
    return WithSeparable(SeparableOfAlphaMode(m.mode),
                               [&](auto b) { Row32<AlphaK<decltype(b)>>(s, d, count, o); });
}

bool FastBltLine8To32(const TDrawMode& m, const uint8_t* s, uint32_t* d, int count)
{
    const CoverParams p{m.color ? m.color : 0xFF000000u, m.opacity};
    switch (m.mode) {
    case 6: Row8<Cover6K>(s, d, count, p); return true;
    case 39: Row8<Cover39K>(s, d, count, p); return true;
    default: break;
    }
    if (WithSeparable(m.mode, [&](auto b) { Row8<CoverOpaqueK<decltype(b)>>(s, d, count, p); }))
        return true;
    return WithSeparable(SeparableOfAlphaMode(m.mode),
                               [&](auto b) { Row8<CoverAlphaK<decltype(b)>>(s, d, count, p); });
}

bool FastBltLine8To32Masked(const TDrawMode& m, const uint8_t* s, const uint8_t* mask, uint32_t* d, int count)
{
    const CoverParams p{m.color, m.opacity};
    switch (m.mode) {
    case 6: RowMasked<6>(s, mask, d, count, p); return true;
    case 39: RowMasked<39>(s, mask, d, count, p); return true;
    case 30: RowMasked<30>(s, mask, d, count, p); return true;
    default: return false;
    }
}

// The public row kernels: the fast path where it takes the mode, else the
// plain kernel.

void BltLine32(const TDrawMode& m, const uint32_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    if (!FastBltLine32(m, src + sx, dst + dx, count))
        BltLine32Plain(m, src, sx, dst, dx, count);
}

void BltLine8To32(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    if (!FastBltLine8To32(m, src + sx, dst + dx, count))
        BltLine8To32Plain(m, src, sx, dst, dx, count);
}

void BltLine8To32Masked(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count,
                        const uint8_t* mask)
{
    if (!src || !dst || !mask || count <= 0)
        return;
    if (!FastBltLine8To32Masked(m, src + sx, mask + sx, dst + dx, count))
        BltLine8To32MaskedPlain(m, src, sx, dst, dx, count, mask);
}

} // namespace reru
