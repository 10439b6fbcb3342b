// The fast row kernels against the plain ones, byte for byte: rows that mix
// every alpha class in runs of every length, at every kind of opacity, and the
// whole (source alpha, destination alpha) table; in blocks of eight pixels and,
// where the processor has them, of sixteen.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/CompositeFast32.h"
#include "image/SpanKernels32.h"
#include "image/SpanKernels8.h"

namespace reru {
namespace {

// Runs of 1 to 40 pixels (some past a whole block of eight), each empty,
// opaque, of one partial alpha, or of random alphas; colours random, with
// some all-zero pixels and some that differ only in alpha.
std::vector<uint32_t> MixedRow(std::mt19937& rng, int n)
{
    std::vector<uint32_t> row(static_cast<size_t>(n));
    int i = 0;
    while (i < n) {
        const int len = 1 + int(rng() % 40);
        const int kind = int(rng() % 5);
        const uint32_t runAlpha = 1 + rng() % 254;
        const uint32_t runColour = rng() & 0x00FFFFFFu;
        for (int j = 0; j < len && i < n; ++j, ++i) {
            const uint32_t colour = rng() % 4 == 0 ? runColour : rng() & 0x00FFFFFFu;
            uint32_t a = 0;
            switch (kind) {
            case 0: a = 0; break;
            case 1: a = 255; break;
            case 2: a = runAlpha; break;
            case 3: a = rng() & 0xFF; break;
            default: a = rng() % 3 == 0 ? 0 : (rng() % 2 ? 255 : rng() & 0xFF); break;
            }
            row[size_t(i)] = (kind == 0 && rng() % 2) ? 0 : colour | a << 24;
        }
    }
    return row;
}

std::vector<uint8_t> MixedBytes(std::mt19937& rng, int n)
{
    std::vector<uint8_t> row(static_cast<size_t>(n));
    int i = 0;
    while (i < n) {
        const int len = 1 + int(rng() % 40);
        const int kind = int(rng() % 4);
        const uint8_t runValue = uint8_t(rng());
        for (int j = 0; j < len && i < n; ++j, ++i)
            row[size_t(i)] = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? runValue : uint8_t(rng());
    }
    return row;
}

const int kOpacities[] = {255, 254, 200, 128, 1, 0};

// Runs check with the baseline build's eight-pixel loops, then again with the AVX2 build's and
// the sixteen-pixel ones where this processor has them; the kernels are left free to take any
// afterwards.
template <class Check>
void ForEachBlockWidth(Check check)
{
    const bool wide = AllowWideBlocks(false);
    const bool avx2 = AllowAvx2Blocks(false);
    {
        SCOPED_TRACE("blocks of 8, baseline");
        check();
    }
    if (avx2) {
        AllowAvx2Blocks(true);
        SCOPED_TRACE("blocks of 8, AVX2");
        check();
    }
    if (wide) {
        AllowWideBlocks(true);
        SCOPED_TRACE("blocks of 16");
        check();
    }
    AllowAvx2Blocks(true);
    AllowWideBlocks(true);
}

// Every mode number the kernels know, plus one they do not.
std::vector<int> AllModes()
{
    std::vector<int> modes;
    for (int mode = 0; mode <= 58; ++mode)
        modes.push_back(mode);
    return modes;
}

TEST(CompositeFast, ThirtyTwoBitRowsMatchThePlainKernel)
{
    ForEachBlockWidth([&] {
        std::mt19937 rng(24);
        for (int pass = 0; pass < 4; ++pass) {
            const int n = 500 + pass * 37; // counts that leave every tail length
            const auto src = MixedRow(rng, n + 3);
            const auto dst0 = MixedRow(rng, n + 5);
            for (int mode : AllModes()) {
                for (int o : kOpacities) {
                    TDrawMode m;
                    m.mode = mode;
                    m.opacity = uint8_t(o);
                    auto fast = dst0, plain = dst0;
                    BltLine32(m, src.data(), 3, fast.data(), 5, n);
                    BltLine32Plain(m, src.data(), 3, plain.data(), 5, n);
                    for (int i = 0; i < n + 5; ++i)
                        ASSERT_EQ(fast[size_t(i)], plain[size_t(i)])
                            << "mode " << mode << " opacity " << o << " pixel " << i << " source "
                            << std::hex << (i >= 5 ? src[size_t(i - 2)] : 0) << " destination " << dst0[size_t(i)];
                }
            }
        }
    });
}

TEST(CompositeFast, EveryPairOfAlphasMatchesThePlainKernel)
{
    ForEachBlockWidth([&] {
        // Row da holds every source alpha over destination alpha da, with colours
        // that include equal, black and white channels.
        const uint32_t colours[][2] = {{0x123456, 0x123456}, {0x000000, 0xFFFFFF}, {0xFF8001, 0x7F00FE}, {0x3C9A5B, 0xC4106D}};
        for (int mode : {6, 8, 10, 11, 17, 18, 39, 40, 41, 42, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53}) {
            for (int o : {255, 200, 1}) {
                TDrawMode m;
                m.mode = mode;
                m.opacity = uint8_t(o);
                for (const auto& c : colours) {
                    std::vector<uint32_t> src(256);
                    for (uint32_t sa = 0; sa < 256; ++sa)
                        src[sa] = c[1] | sa << 24;
                    for (uint32_t da = 0; da < 256; ++da) {
                        std::vector<uint32_t> fast(256, c[0] | da << 24), plain = fast;
                        BltLine32(m, src.data(), 0, fast.data(), 0, 256);
                        BltLine32Plain(m, src.data(), 0, plain.data(), 0, 256);
                        for (int sa = 0; sa < 256; ++sa)
                            ASSERT_EQ(fast[size_t(sa)], plain[size_t(sa)])
                                << "mode " << mode << " opacity " << o << " sa " << sa << " da " << da;
                    }
                }
            }
        }
    });
}

TEST(CompositeFast, NormalOntoAlphaAtFullOpacityMatchesForEveryAlphaPairAndColour)
{
    // Every (source alpha, destination alpha, destination channel) at full opacity, the source
    // channel set three ways across a pixel's channels: scattered, with the destination's
    // channel mirrored, and equal to or the inverse of it (equal colours the plain kernel
    // leaves alone). Laid out twice: rows of one source alpha, whose blocks of like alphas
    // take the formulas of their own (empty source, opaque source, over empty or opaque
    // pixels); and rows of one destination channel where both alphas change from pixel to
    // pixel, so that every pair goes through the general formula.
    struct TCase {
        uint32_t sa, da, dc;
    };
    const auto byAlphaRows = [](uint32_t row, uint32_t i) { return TCase{row, i >> 8, i & 0xFF}; };
    const auto mixedRows = [](uint32_t row, uint32_t i) { return TCase{((i >> 8) + i) & 0xFF, i & 0xFF, row}; };
    ForEachBlockWidth([&] {
        TDrawMode m;
        m.mode = 39;
        m.opacity = 255;
        std::vector<uint32_t> src(256 * 256), dst0(256 * 256);
        for (int layout = 0; layout < 2; ++layout) {
            for (uint32_t row = 0; row < 256; ++row) {
                for (uint32_t i = 0; i < 256 * 256; ++i) {
                    const TCase c = layout == 0 ? byAlphaRows(row, i) : mixedRows(row, i);
                    const uint32_t sc0 = (c.dc * 151 + c.sa * 97 + c.da * 31 + 7) & 0xFF;
                    const uint32_t dc1 = 255 - c.dc, sc1 = (c.dc + c.da) & 0xFF;
                    const uint32_t dc2 = (c.dc * 3 + c.sa) & 0xFF, sc2 = c.dc % 2 ? dc2 : 255 - dc2;
                    src[i] = c.sa << 24 | sc2 << 16 | sc1 << 8 | sc0;
                    dst0[i] = c.da << 24 | dc2 << 16 | dc1 << 8 | c.dc;
                }
                auto fast = dst0, plain = dst0;
                BltLine32(m, src.data(), 0, fast.data(), 0, int(fast.size()));
                BltLine32Plain(m, src.data(), 0, plain.data(), 0, int(plain.size()));
                for (size_t i = 0; i < fast.size(); ++i)
                    ASSERT_EQ(fast[i], plain[i]) << "layout " << layout << " source " << std::hex << src[i]
                                                 << " destination " << dst0[i];
            }
        }
    });
}

TEST(CompositeFast, NormalOntoOpaqueMatchesForEveryWeightAndChannelPair)
{
    // Normal onto an opaque destination (mode 6) over every (source alpha, destination channel,
    // source channel): the fast blocks take each mix's 255ths by a multiply and a shift, the
    // plain kernel by its shift formula, and the two must agree at every mix. Rows of one source
    // alpha; pixel i pairs destination channel i % 256 with source channel i / 256 in blue, the
    // pair swapped in green and both inverted in red. At full opacity the weight is the source
    // alpha itself, so every weight comes up.
    ForEachBlockWidth([&] {
        TDrawMode m;
        m.mode = 6;
        m.opacity = 255;
        std::vector<uint32_t> src(256 * 256), dst0(256 * 256);
        for (uint32_t sa = 0; sa < 256; ++sa) {
            for (uint32_t i = 0; i < 256 * 256; ++i) {
                const uint32_t dc = i & 0xFF, sc = i >> 8;
                src[i] = sa << 24 | (255 - sc) << 16 | dc << 8 | sc;
                dst0[i] = 0xFF000000u | (255 - dc) << 16 | sc << 8 | dc;
            }
            auto fast = dst0, plain = dst0;
            BltLine32(m, src.data(), 0, fast.data(), 0, int(fast.size()));
            BltLine32Plain(m, src.data(), 0, plain.data(), 0, int(plain.size()));
            for (size_t i = 0; i < fast.size(); ++i)
                ASSERT_EQ(fast[i], plain[i]) << "source " << std::hex << src[i] << " destination " << dst0[i];
        }
    });
}

TEST(CompositeFast, CoverageRowsMatchThePlainKernels)
{
    ForEachBlockWidth([&] {
        std::mt19937 rng(2024);
        const uint32_t colours[] = {0xFF3060A0, 0x80FFFFFF, 0x00000000, 0x01000000, 0xC0102030};
        for (int pass = 0; pass < 3; ++pass) {
            const int n = 300 + pass * 13;
            const auto cover = MixedBytes(rng, n + 4);
            const auto mask = MixedBytes(rng, n + 4);
            const auto dst0 = MixedRow(rng, n + 2);
            for (uint32_t colour : colours) {
                for (int mode : AllModes()) {
                    for (int o : kOpacities) {
                        TDrawMode m;
                        m.mode = mode;
                        m.opacity = uint8_t(o);
                        m.color = colour;
                        auto fast = dst0, plain = dst0;
                        BltLine8To32(m, cover.data(), 4, fast.data(), 2, n);
                        BltLine8To32Plain(m, cover.data(), 4, plain.data(), 2, n);
                        for (int i = 0; i < n + 2; ++i)
                            ASSERT_EQ(fast[size_t(i)], plain[size_t(i)]) << "coverage mode " << mode << " opacity " << o
                                                                         << " colour " << std::hex << colour << " pixel "
                                                                         << std::dec << i;
                        fast = dst0;
                        plain = dst0;
                        BltLine8To32Masked(m, cover.data(), 4, fast.data(), 2, n, mask.data());
                        BltLine8To32MaskedPlain(m, cover.data(), 4, plain.data(), 2, n, mask.data());
                        for (int i = 0; i < n + 2; ++i)
                            ASSERT_EQ(fast[size_t(i)], plain[size_t(i)]) << "masked mode " << mode << " opacity " << o
                                                                         << " colour " << std::hex << colour << " pixel "
                                                                         << std::dec << i;
                    }
                }
            }
        }
    });
}

TEST(CompositeFast, EightBitRowsMatchThePlainKernel)
{
    std::mt19937 rng(8);
    for (int pass = 0; pass < 3; ++pass) {
        const int n = 400 + pass * 11;
        const auto src = MixedBytes(rng, n + 6);
        const auto dst0 = MixedBytes(rng, n + 1);
        for (int mode = 0; mode <= 40; ++mode) {
            for (int o : kOpacities) {
                for (int value : {0, 77, 255}) {
                    TDrawMode8 m;
                    m.mode = mode;
                    m.opacity = uint8_t(o);
                    m.value = uint8_t(value);
                    auto fast = dst0, plain = dst0;
                    BltLine8(m, src.data(), 6, fast.data(), 1, n);
                    BltLine8Plain(m, src.data(), 6, plain.data(), 1, n);
                    ASSERT_EQ(fast, plain) << "mode " << mode << " opacity " << o << " value " << value;
                }
            }
        }
    }
}

TEST(CompositeFast, TakesTheModesItIsBuiltFor)
{
    // A mode without a fast path must come back untouched for the plain kernel.
    const struct {
        int mode;
        int opacity;
        bool fast32;
        bool fast8;
        bool fastMasked;
    } cases[] = {
        {6, 255, true, true, true},    {39, 255, true, true, true},   {40, 200, true, true, false},
        {53, 255, true, true, false},  {8, 0, true, true, false},     {39, 0, false, true, true},
        {45, 255, false, false, false}, {12, 255, false, false, false}, {54, 255, false, false, false},
        {0, 255, false, false, false}, {30, 255, false, false, true},  {58, 255, false, false, false},
    };
    for (const auto& c : cases) {
        TDrawMode m;
        m.mode = c.mode;
        m.opacity = uint8_t(c.opacity);
        uint32_t d[3] = {0x80112233, 0xFF445566, 0};
        const uint32_t s[3] = {0x80FFFFFF, 0x40000000, 0xFF010203};
        const uint8_t cover[3] = {255, 128, 1};
        const uint32_t before[3] = {d[0], d[1], d[2]};
        EXPECT_EQ(FastBltLine32(m, s, d, 3), c.fast32) << c.mode;
        if (!c.fast32) {
            EXPECT_TRUE(d[0] == before[0] && d[1] == before[1] && d[2] == before[2]) << c.mode;
        }
        EXPECT_EQ(FastBltLine8To32(m, cover, d, 3), c.fast8) << c.mode;
        EXPECT_EQ(FastBltLine8To32Masked(m, cover, cover, d, 3), c.fastMasked) << c.mode;
    }
}

} // namespace
} // namespace reru
