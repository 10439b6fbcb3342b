// The fast row kernels themselves, written once for both block widths. Each file that builds
// them for one instruction set (the baseline, AVX2, AVX-512) includes this inside its own
// unnamed namespace, after the standard headers and VectorBlocks.h, having defined:
//   TV_ROW          what the row functions are marked with (nothing, or attributes of theirs);
//   TV_ROW_LANES    the block they take (Lanes or WideLanes);
//   SoftLightRamp() the soft light square-root ramp (BlendModes.h).
// A file built for 512-bit vectors compiles every helper here with them too: helpers compiled
// for the baseline and only then inlined came apart into single lanes wherever a comparison
// was kept as a vector.
//
// The per-pixel functions below are the plain kernels' arithmetic with every
// branch turned into a select: a case the plain kernel skips ("alpha 0, leave
// the pixel") is either the same arithmetic giving the pixel back (a weight of
// 0 mixes nothing in) or a select of the old pixel. Only quotients differ in
// form: DivExactF gives the plain kernels' integer quotients exactly. Each is
// a template over the lane type (VectorBlocks.h): one pixel, or a block at once.

// NOLINT(build/header_guard): included once per instruction set, deliberately without a guard.

template <class T>
TV_INLINE T Ch(T p, int c)
{
    return (p >> (8 * c)) & 0xFFu;
}

// ---------------------------------------------------------------------------
// Channel results B(d, s), as in BlendModes.h.

struct MulB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return DivBy255(s * d); }
};
struct DivB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return Min(DivExactF(d * 256, s + 1), Splat<T>(255)); }
};
struct OverlayB {
    // 511 rather than 510, as in BlendChannelOverlay.
    template <class T>
    static TV_INLINE T B(T d, T s)
    {
        return Pick(d >= 128, 255 - DivBy255((511 - 2 * d) * (255 - s)), DivBy255(2 * d * s));
    }
};
struct ScreenB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return 255 - DivBy255((255 - d) * (255 - s)); }
};
struct LightB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return Max(d, s); }
};
struct DarkB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return Min(d, s); }
};
struct DiffB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return Pick(d > s, d - s, s - d); }
};
struct ExclusionB {
    template <class T>
    static TV_INLINE T B(T d, T s)
    {
        const T x = 2 * d * s;
        return d + s - ((x + (x >> 8) + 1) >> 8);
    }
};
struct DodgeB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return Min(DivExactF(d * 256, 256 - s), Splat<T>(255)); }
};
struct BurnB {
    template <class T>
    static TV_INLINE T B(T d, T s) { return 255 - Min(DivExactF((255 - d) * 256, s + 1), Splat<T>(255)); }
};
struct SoftLightB {
    // Both halves are worked out; the one not picked may wrap, harmlessly.
    template <class T>
    static TV_INLINE T B(T d, T s)
    {
        const T hi = DivBy255(Lookup(SoftLightRamp(), d) * (2 * s - 255)) + DivBy255(2 * d * (255 - s));
        // Past 65025 the shift division is kept on purpose, as in the plain kernel.
        const T lo = DivBy255(DivBy255(d * d * (255 - 2 * s))) + DivBy255(2 * s * d);
        return Pick(s >= 128, hi, lo);
    }
};
struct HardLightB {
    template <class T>
    static TV_INLINE T B(T d, T s)
    {
        return Pick(s >= 128, 255 - DivBy255((255 - d) * 2 * (255 - s)), DivBy255(2 * d * s));
    }
};
// Add is weighted by the source alpha inside the mode; see AlphaCore.
struct AddB {};

// ---------------------------------------------------------------------------
// Pixels. s is a straight-alpha source pixel, o the opacity (0 .. 255).

// Normal onto an opaque destination at weight k: the destination alpha stays. The blocks built
// for AVX2 or AVX-512 take the 255ths by DivBy255Small unless kByProduct is false: mode 39's rows
// keep DivBy255 for their blocks over opaque pixels, whose loop also runs the general formula;
// with the multiplier held there too, random pixels (where such blocks are rare) ran 2 % slower.
template <bool kByProduct = true, class T>
TV_INLINE T NormalOpaque(T d, T s, T k)
{
    if constexpr (LaneBlock<T> && kProductsInFloats) {
        // The mixes are integers to 65025, exact in floats, and their products with the float
        // 1/255 round down to DivBy255's quotients (see FloorBy255).
        using M = typename TLanesOf<T>::Mask;
        const auto kf = AsFloats(k);
        const auto mix = [&](T dc, T sc) TV_LAMBDA_INLINE {
            return T(__builtin_convertvector((AsFloats(sc) * kf + AsFloats(dc) * (255.0f - kf)) * (1.0f / 255.0f), M));
        };
        return FromBytes(mix(ByteOf<0>(d), ByteOf<0>(s)), mix(ByteOf<1>(d), ByteOf<1>(s)),
                         mix(ByteOf<2>(d), ByteOf<2>(s)), ByteOf<3>(d));
    }
    if constexpr (LaneBlock<T> && kByProduct) {
        // The channels by shuffles and one pack, each mix (at most 65025) by DivBy255Small.
        const T kd = 255 - k;
        const auto mix = [&](T dc, T sc) TV_LAMBDA_INLINE { return DivBy255Small(sc * k + dc * kd); };
        return FromBytes(mix(ByteOf<0>(d), ByteOf<0>(s)), mix(ByteOf<1>(d), ByteOf<1>(s)),
                         mix(ByteOf<2>(d), ByteOf<2>(s)), ByteOf<3>(d));
    }
    T out = d & 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        out |= DivBy255(Ch(s, c) * k + Ch(d, c) * (255 - k)) << (8 * c);
    return out;
}

// A separable mode onto an opaque destination at weight k = source alpha x opacity.
template <class M, class T>
TV_INLINE T OpaqueCore(T d, T s, T k)
{
    T out = d & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const T dc = Ch(d, c), sc = Ch(s, c);
        if constexpr (std::is_same_v<M, AddB>)
            out |= Min(dc + DivBy255(sc * k), Splat<T>(255)) << (8 * c);
        else
            out |= (DivBy255(M::B(dc, sc) * k + dc * (255 - k)) & 0xFFu) << (8 * c);
    }
    return out;
}

// Source-over onto a destination with alpha (mode 39) at full opacity, the layers' usual case,
// where k is sa itself. Over an opaque pixel the general quotient's weights are then 255 times
// those of the opaque mix with u = 65025: the same fraction, so one formula serves every
// destination. Under an empty source the destination's weight and the divisor each take one
// more (where both could be 0), which gives the destination back unchanged, its alpha and
// colour included, with no select at the end.
template <class T>
TV_INLINE T NormalAlphaFull(T d, T s)
{
    const T sa = ByteOf<3>(s), da = ByteOf<3>(d);
    if constexpr (LaneBlock<T> && kProductsInFloats) {
        // The same numbers, every one an integer below 2^24, in floats.
        using M = typename TLanesOf<T>::Mask;
        using F = typename TLanesOf<T>::Floats;
        const F saf = AsFloats(sa);
        const F r = saf * 255.0f;
        const F w = (255.0f - saf) * AsFloats(da) + AsFloats(T(M{} - M(sa == 0)));
        const F q = r + w;
        const auto mean = [&](T dc, T sc) TV_LAMBDA_INLINE {
            return T(__builtin_convertvector((w * AsFloats(dc) + r * AsFloats(sc)) / q, M));
        };
        return FromBytes(mean(ByteOf<0>(d), ByteOf<0>(s)), mean(ByteOf<1>(d), ByteOf<1>(s)),
                         mean(ByteOf<2>(d), ByteOf<2>(s)), T(__builtin_convertvector(q * (1.0f / 255.0f), M)));
    }
    const T r = TimesConstant(sa, 255);
    const T w = (255 - sa) * da - AllOnesWhere(sa == 0);
    const T q = r + w;
    const T c0 = DivExactF(w * ByteOf<0>(d) + r * ByteOf<0>(s), q);
    const T c1 = DivExactF(w * ByteOf<1>(d) + r * ByteOf<1>(s), q);
    const T c2 = DivExactF(w * ByteOf<2>(d) + r * ByteOf<2>(s), q);
    // q is u, or u + 1 where u is 255 da: its 255ths are the result's alpha either way.
    return FromBytes(c0, c1, c2, FloorBy255(q));
}

// Source-over onto a destination with alpha (mode 39) for o > 0; the plain
// kernel's cases (empty source, empty or opaque destination, opaque source)
// all come out of one quotient. Over an opaque pixel the plain kernel mixes
// Div255(s k + d (255 - k)), which is the same quotient with weights k and
// 255 - k over 255; there u is at least 65025, so its alpha is 255 as well.
template <class T>
TV_INLINE T NormalAlpha(T d, T s, uint32_t o)
{
    if (o == 255)
        return NormalAlphaFull(d, s);
    const T sa = s >> 24, da = d >> 24;
    const T r = sa * o;
    const T k = DivBy255(r);
    const T u = r + 255 * da - da * k;
    const auto opaque = da == 255;
    const T sw = Pick(opaque, k, r);
    const T dw = Pick(opaque, 255 - k, (255 - k) * da);
    const T q = Pick(opaque, Splat<T>(255), Max(u, Splat<T>(1)));
    const T c0 = DivExactF(dw * ByteOf<0>(d) + sw * ByteOf<0>(s), q);
    const T c1 = DivExactF(dw * ByteOf<1>(d) + sw * ByteOf<1>(s), q);
    const T c2 = DivExactF(dw * ByteOf<2>(d) + sw * ByteOf<2>(s), q);
    return Pick(u == 0, d, FromBytes(c0, c1, c2, DivBy255(u)));
}

// Onto an empty pixel every mode onto alpha paints the source at weight
// alpha x opacity (nothing where that is 0).
template <class T>
TV_INLINE T OntoEmpty(T d, T s, uint32_t o)
{
    const T r = (s >> 24) * o;
    return Pick(r == 0, d, (s & 0x00FFFFFFu) | DivBy255(r) << 24);
}

// A separable mode onto a destination with alpha da > 0: the mode's result
// mixed with the plain source-over by how much destination was there.
template <class M, class T>
TV_INLINE T AlphaCore(T d, T s, T o)
{
    const T sa = s >> 24, da = d >> 24;
    const T r = sa * o;
    const T k = DivBy255(r);
    const T u = r + 255 * da - da * k;
    const T uu = Max(u, Splat<T>(1));
    // u runs to 65279, so onto an opaque pixel f can reach 256; from 255 up
    // the mode's result stands alone.
    const T g = (u + 510) >> 8;
    const T f = Pick(da == 255, g, DivBy255(da * g));
    const T dw = (255 - k) * da;
    T out = DivBy255(u) << 24;
    for (int c = 0; c < 3; ++c) {
        const T dc = Ch(d, c), sc = Ch(s, c);
        T v;
        if constexpr (std::is_same_v<M, AddB>)
            v = Min(dc + DivBy255(sc * k), Splat<T>(255));
        else
            v = DivBy255(dc * (255 - k) + M::B(dc, sc) * k);
        const T n = DivExactF(r * sc + dw * dc, uu);
        out |= (Pick(f >= 255, v, DivBy255(f * v + (255 - f) * n)) & 0xFFu) << (8 * c);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Kernels over 32-bit source rows: Px(d, s, o) per pixel, with the whole
// blocks they can settle by a cheaper formula.

struct Normal6K {
    static constexpr bool kCopiesOpaque = false;
    static constexpr bool kDestinationClasses = false;
    template <class T>
    static TV_INLINE T Px(T d, T s, uint32_t o) { return NormalOpaque(d, s, DivBy255((s >> 24) * o)); }
};

template <class M>
struct OpaqueK {
    static constexpr bool kCopiesOpaque = false;
    static constexpr bool kDestinationClasses = false;
    template <class T>
    static TV_INLINE T Px(T d, T s, uint32_t o) { return OpaqueCore<M>(d, s, DivBy255((s >> 24) * o)); }
};

// At full opacity (chosen once a row, not at every block).
struct Normal39FullK {
    static constexpr bool kCopiesOpaque = true;
    static constexpr bool kDestinationClasses = true;
    template <class T>
    static TV_INLINE T Px(T d, T s, uint32_t) { return NormalAlphaFull(d, s); }
    template <class T>
    static TV_INLINE T PxOntoOpaque(T d, T s, uint32_t) { return NormalOpaque<false>(d, s, s >> 24); }
    template <class T>
    static TV_INLINE T PxOntoEmpty(T d, T s, uint32_t o) { return OntoEmpty(d, s, o); }
};

struct Normal39K {
    static constexpr bool kCopiesOpaque = true;
    static constexpr bool kDestinationClasses = true;
    template <class T>
    static TV_INLINE T Px(T d, T s, uint32_t o) { return NormalAlpha(d, s, o); }
    template <class T>
    static TV_INLINE T PxOntoOpaque(T d, T s, uint32_t o)
    {
        return NormalOpaque<false>(d, s, DivBy255((s >> 24) * o));
    }
    template <class T>
    static TV_INLINE T PxOntoEmpty(T d, T s, uint32_t o) { return OntoEmpty(d, s, o); }
};

// Onto an empty pixel AlphaCore's quotient is the source colour and its
// alpha the source-over alpha, as the plain kernel's normal composite there;
// only an empty source must be left out.
template <class M>
struct AlphaK {
    static constexpr bool kCopiesOpaque = false;
    static constexpr bool kDestinationClasses = true;
    template <class T>
    static TV_INLINE T Px(T d, T s, uint32_t o)
    {
        return Pick((s >> 24) == 0, d, AlphaCore<M>(d, s, Splat<T>(o)));
    }
    template <class T>
    static TV_INLINE T PxOntoOpaque(T d, T s, uint32_t o) { return Px(d, s, o); }
    template <class T>
    static TV_INLINE T PxOntoEmpty(T d, T s, uint32_t o) { return OntoEmpty(d, s, o); }
};

// Pixels ahead of the block being worked that the row loops ask the memory for.
constexpr int kPrefetchAhead = 512;

// Whether kernel K has formulas of its own for blocks wholly over opaque or wholly over empty
// pixels.
template <class K>
constexpr bool TakesDestinationClasses()
{
    if constexpr (requires { K::kDestinationClasses; })
        return K::kDestinationClasses;
    else
        return false;
}

// One block of kernel K at d, from source lanes v: blocks wholly over opaque or wholly over
// empty pixels take the one formula that holds there. False where the block took the general
// formula.
template <class K, class L, class P>
TV_INLINE bool WorkBlock(uint32_t* d, L v, const P& p)
{
    using B = BlockOf<L>;
    if constexpr (TakesDestinationClasses<K>()) {
        const BlockAlphas da = AlphasOfPixels<B::kPixels>(d);
        if (da.full) {
            Store(d, K::PxOntoOpaque(B::Load(d), v, p));
            return true;
        }
        if (da.none) {
            Store(d, K::PxOntoEmpty(B::Load(d), v, p));
            return true;
        }
    }
    Store(d, K::Px(B::Load(d), v, p));
    return false;
}

// Blocks after one of mixed alphas that go straight to the general formula. The classes only
// save work where they hold, within runs of like pixels (a layer's flat areas); over pixels that
// vary one by one the tests never hold and cost a good part of the work. Seven blocks lose little
// of a run of 256 like pixels and spare seven tests in eight elsewhere. The general formula
// gives every class the bytes of its own, so this changes only the time.
constexpr int kUntestedAfterMixed = 7;

template <class K, class L>
TV_INLINE void Run32(const uint32_t* s, uint32_t* d, int n, uint32_t o)
{
    using B = BlockOf<L>;
    constexpr int kPixels = B::kPixels;
    int i = 0;
    int untested = 0;
    for (; i + kPixels <= n; i += kPixels) {
        // Two kilobytes ahead: the hardware's own prefetch starts afresh at every page, and the
        // heavier blocks leave it behind.
        __builtin_prefetch(s + i + kPrefetchAhead);
        __builtin_prefetch(d + i + kPrefetchAhead, 1);
        if (untested > 0) {
            --untested;
            Store(d + i, K::Px(B::Load(d + i), B::Load(s + i), o));
            continue;
        }
        const BlockAlphas sa = AlphasOfPixels<kPixels>(s + i);
        // Every kernel here leaves the destination under an empty source, and these blocks
        // need not read it.
        if (sa.none)
            continue;
        const L sv = B::Load(s + i);
        if (K::kCopiesOpaque && o == 255 && sa.full) {
            Store(d + i, sv);
            continue;
        }
        if (!WorkBlock<K>(d + i, sv, o))
            untested = kUntestedAfterMixed;
    }
    // What is left of a row in sixteens takes a block of eight before the single pixels:
    // strokes recompose short runs, where the tail is much of the work.
    if constexpr (std::is_same_v<L, WideLanes>) {
        Run32<K, Lanes>(s + i, d + i, n - i, o);
        return;
    }
    for (; i < n; ++i)
        d[i] = K::Px(d[i], s[i], o);
}

template <class K>
TV_ROW void Row32(const uint32_t* s, uint32_t* d, int n, uint32_t o)
{
    Run32<K, TV_ROW_LANES>(s, d, n, o);
}

// ---------------------------------------------------------------------------
// Kernels over 8-bit coverage rows painting one colour: Px(d, c) per pixel.

struct CoverParams {
    uint32_t colour; // 0 stands for opaque black, as in the plain kernels
    uint32_t o;
};

struct Cover6K {
    template <class T>
    static TV_INLINE T Px(T d, T c, const CoverParams& p)
    {
        const T k = DivBy255(c * p.o);
        // Full coverage copies the colour whatever its alpha.
        const T kk = Pick(k == 255, Splat<T>(255), DivBy255((p.colour >> 24) * k));
        return NormalOpaque(d, Splat<T>(p.colour), kk);
    }
};

struct Cover39K {
    static constexpr bool kDestinationClasses = true;
    template <class T>
    static TV_INLINE T Weight(T c, const CoverParams& p)
    {
        return (c * (p.o + 1)) >> 8;
    }
    // Onto an opaque pixel the colour is mixed in by the weight alone.
    template <class T>
    static TV_INLINE T Mixed(T d, T w, uint32_t col)
    {
        T mixed = Splat<T>(0xFF000000u);
        for (int ch = 0; ch < 3; ++ch) {
            const uint32_t cc = (col >> (8 * ch)) & 0xFFu;
            mixed |= ((cc * w + Ch(d, ch) * (256 - w)) >> 8) << (8 * ch);
        }
        return mixed;
    }
    // At full opacity w is the coverage itself.
    template <class T>
    static TV_INLINE auto Full(T c, const CoverParams& p)
    {
        return And(And(Splat<T>(p.colour >> 24) == 255, Splat<T>(p.o) == 255), c == 255);
    }
    template <class T>
    static TV_INLINE T Px(T d, T c, const CoverParams& p)
    {
        const uint32_t col = p.colour, ca = col >> 24;
        const T da = d >> 24;
        const T w = Weight(c, p);
        const T r = ca * w;
        const T k = DivBy255(r);
        const T u = r + 255 * da - da * k;
        const T uu = Max(u, Splat<T>(1));
        const T dw = (255 - k) * da;
        T united = DivBy255(u) << 24;
        for (int ch = 0; ch < 3; ++ch) {
            const uint32_t cc = (col >> (8 * ch)) & 0xFFu;
            united |= DivExactF(dw * Ch(d, ch) + r * cc, uu) << (8 * ch);
        }
        const T empty = (col & 0x00FFFFFFu) | w << 24;
        const T v = Pick(da == 0, empty, Pick(Full(c, p), Splat<T>(col), Pick(da == 255, Mixed(d, w, col), united)));
        return Pick(c == 0, d, v);
    }
    template <class T>
    static TV_INLINE T PxOntoOpaque(T d, T c, const CoverParams& p)
    {
        return Pick(c == 0, d, Pick(Full(c, p), Splat<T>(p.colour), Mixed(d, Weight(c, p), p.colour)));
    }
    template <class T>
    static TV_INLINE T PxOntoEmpty(T d, T c, const CoverParams& p)
    {
        return Pick(c == 0, d, (p.colour & 0x00FFFFFFu) | Weight(c, p) << 24);
    }
};

template <class M>
struct CoverOpaqueK {
    template <class T>
    static TV_INLINE T Px(T d, T c, const CoverParams& p)
    {
        const T k = DivBy255((p.colour >> 24) * DivBy255(c * p.o));
        return OpaqueCore<M>(d, Splat<T>(p.colour), k);
    }
};

template <class M>
struct CoverAlphaK {
    template <class T>
    static TV_INLINE T Px(T d, T c, const CoverParams& p)
    {
        const T w = (c * (p.o + 1)) >> 8;
        const T empty = (p.colour & 0x00FFFFFFu) | w << 24;
        const T mode = AlphaCore<M>(d, Splat<T>(p.colour), w);
        return Pick(c == 0, d, Pick((d >> 24) == 0, empty, mode));
    }
};

template <class K, class L>
TV_INLINE void Run8(const uint8_t* s, uint32_t* d, int n, const CoverParams& p)
{
    using B = BlockOf<L>;
    constexpr int kPixels = B::kPixels;
    int i = 0;
    for (; i + kPixels <= n; i += kPixels) {
        __builtin_prefetch(s + i + kPrefetchAhead);
        __builtin_prefetch(d + i + kPrefetchAhead, 1);
        if (NoneOfBytes<kPixels>(s + i))
            continue;
        WorkBlock<K>(d + i, B::LoadBytes(s + i), p);
    }
    if constexpr (std::is_same_v<L, WideLanes>) {
        Run8<K, Lanes>(s + i, d + i, n - i, p);
        return;
    }
    for (; i < n; ++i)
        d[i] = K::Px(d[i], uint32_t(s[i]), p);
}

// The parameters go in as two words: passed as one, the compiler built the pair from a spilled
// half and stalled on the reload of the whole.
template <class K>
TV_ROW void Row8(const uint8_t* s, uint32_t* d, int n, uint32_t colour, uint32_t o)
{
    Run8<K, TV_ROW_LANES>(s, d, n, CoverParams{colour, o});
}

// ---------------------------------------------------------------------------
// Masked coverage (modes 6, 39 and 30): the strength is the coverage scaled
// by the opacity and by the mask, each through a true division by 255
// (DivBy255 is that division below 65026).

template <int Mode, class T>
TV_INLINE T MaskedPx(T d, T c, T mv, const CoverParams& p)
{
    const uint32_t col = p.colour, ca = col >> 24;
    const T da = d >> 24;
    const T v = DivBy255(mv * DivBy255(p.o * c));
    T out;
    if constexpr (Mode == 6) {
        const T g = DivBy255(v * ca);
        T mixed = d & 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch)
            mixed |= DivBy255(Ch(d, ch) * (255 - g) + g * ((col >> (8 * ch)) & 0xFFu)) << (8 * ch);
        out = Pick(v == 255, (d & 0xFF000000u) | (col & 0x00FFFFFFu), mixed);
    } else if constexpr (Mode == 39) {
        const T r = ca * v;
        const T k = DivBy255(r);
        const T u = r + 255 * da - da * k;
        const T uu = Max(u, Splat<T>(1));
        const T dw = (255 - k) * da;
        T united = DivBy255(u) << 24, mixed = Splat<T>(0xFF000000u);
        for (int ch = 0; ch < 3; ++ch) {
            const T dc = Ch(d, ch);
            const uint32_t cc = (col >> (8 * ch)) & 0xFFu;
            united |= DivExactF(dw * dc + r * cc, uu) << (8 * ch);
            mixed |= DivBy255(cc * k + dc * (255 - k)) << (8 * ch);
        }
        const T empty = Pick(v == 255, Splat<T>(col), (col & 0x00FFFFFFu) | DivBy255(ca * v) << 24);
        const auto full = And(Splat<T>(ca) == 255, v == 255);
        out = Pick(full, Splat<T>(col), Pick(da == 0, empty, Pick(da == 255, mixed, united)));
    } else {
        out = (d & 0x00FFFFFFu) | Pick(da > v, da - v, Splat<T>(0)) << 24;
    }
    return Pick(Or(c == 0, mv == 0), d, out);
}

template <int Mode, class L>
TV_INLINE void RunMasked(const uint8_t* s, const uint8_t* mask, uint32_t* d, int n, const CoverParams& p)
{
    using B = BlockOf<L>;
    constexpr int kPixels = B::kPixels;
    int i = 0;
    for (; i + kPixels <= n; i += kPixels) {
        if (NoneOfBytes<kPixels>(s + i) || NoneOfBytes<kPixels>(mask + i))
            continue;
        Store(d + i, MaskedPx<Mode>(B::Load(d + i), B::LoadBytes(s + i), B::LoadBytes(mask + i), p));
    }
    if constexpr (std::is_same_v<L, WideLanes>) {
        RunMasked<Mode, Lanes>(s + i, mask + i, d + i, n - i, p);
        return;
    }
    for (; i < n; ++i)
        d[i] = MaskedPx<Mode>(d[i], uint32_t(s[i]), uint32_t(mask[i]), p);
}

template <int Mode>
TV_ROW void RowMasked(const uint8_t* s, const uint8_t* mask, uint32_t* d, int n, uint32_t colour, uint32_t o)
{
    RunMasked<Mode, TV_ROW_LANES>(s, mask, d, n, CoverParams{colour, o});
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


// The kernels by draw mode: false, touching nothing, when the mode (or the opacity) has none.
bool Line32(int mode, uint32_t o, const uint32_t* s, uint32_t* d, int count)
{
    if (mode == 6) {
        Row32<Normal6K>(s, d, count, o);
        return true;
    }
    if (WithSeparable(mode, [&](auto b) { Row32<OpaqueK<decltype(b)>>(s, d, count, o); }))
        return true;
    // At opacity 0 the plain kernel still gives empty destinations the source
    // colour; that corner stays with it.
    if (o == 0)
        return false;
    if (mode == 39) {
        if (o == 255)
            Row32<Normal39FullK>(s, d, count, o);
        else
            Row32<Normal39K>(s, d, count, o);
        return true;
    }
    return WithSeparable(SeparableOfAlphaMode(mode), [&](auto b) { Row32<AlphaK<decltype(b)>>(s, d, count, o); });
}

bool Line8To32(int mode, uint32_t o, uint32_t colour, const uint8_t* s, uint32_t* d, int count)
{
    const uint32_t c = colour ? colour : 0xFF000000u;
    switch (mode) {
    case 6: Row8<Cover6K>(s, d, count, c, o); return true;
    case 39: Row8<Cover39K>(s, d, count, c, o); return true;
    default: break;
    }
    if (WithSeparable(mode, [&](auto b) { Row8<CoverOpaqueK<decltype(b)>>(s, d, count, c, o); }))
        return true;
    return WithSeparable(SeparableOfAlphaMode(mode),
                         [&](auto b) { Row8<CoverAlphaK<decltype(b)>>(s, d, count, c, o); });
}

bool Line8To32Masked(int mode, uint32_t o, uint32_t colour, const uint8_t* s, const uint8_t* mask, uint32_t* d,
                     int count)
{
    switch (mode) {
    case 6: RowMasked<6>(s, mask, d, count, colour, o); return true;
    case 39: RowMasked<39>(s, mask, d, count, colour, o); return true;
    case 30: RowMasked<30>(s, mask, d, count, colour, o); return true;
    default: return false;
    }
}
