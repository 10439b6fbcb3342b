/*
 * Checks drawing into 32-bit rows: the record's defaults and reset, the mapping from blend modes
 * to draw modes, and the row kernels for several source depths, with masked and stretched
 * variants. Expected pixels are written out, computed from a short formula, or produced by calling
 * a blend kernel directly on a copy of the destination. That last kind checks which pixels,
 * opacity and kernel a row function picks, not the blend arithmetic itself. A record is often
 * shared by several calls in a test, so a mode, opacity or colour stays in force until it is
 * replaced.
 */
#include "image/SpanKernels32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "image/BlendModes.h"

namespace reru {
namespace {

using Kernel = void (*)(uint8_t*, const uint8_t*, uint8_t);

// The colour arrays below rely on the lowest byte coming first in memory: 0xFF3060C0 is read as
// C0, 60, 30, FF, that is blue, green, red, alpha.
uint8_t* Bytes(uint32_t* p) { return reinterpret_cast<uint8_t*>(p); }

std::vector<uint32_t> RandomRow(std::mt19937& rng, int n)
{
    std::vector<uint32_t> row(n);
    // Pixels 0, 3, 6, 9 and 12 get these alphas in turn, and the cycle repeats every 15 pixels.
    // The pixels between them keep a random alpha.
    const uint32_t alphas[] = {0, 255, 1, 128, 254};
    for (int i = 0; i < n; ++i) {
        uint32_t v = rng();
        // Plenty of the alphas that take special paths.
        if (i % 3 == 0)
            v = (v & 0x00FFFFFF) | alphas[(i / 3) % 5] << 24;
        row[i] = v;
    }
    return row;
}

TEST(DrawMode, RecordsStartInCopyModeAtFullOpacity)
{
    TDrawMode m;
    EXPECT_EQ(m.mode, 0);
    EXPECT_EQ(m.opacity, 255);
    EXPECT_EQ(m.flag, 1);
    EXPECT_EQ(m.slot, -1);
    EXPECT_EQ(m.rect, NRECT());
    // The fields are moved off their defaults first, otherwise a Reset that did nothing would
    // pass.
    m.mode = 39;
    m.opacity = 3;
    m.color = 5;
    m.slot = 4;
    m.rect = NRECT(1, 2, 3, 4);
    m.Reset();
    EXPECT_EQ(m.mode, 0);
    EXPECT_EQ(m.opacity, 255);
    EXPECT_EQ(m.color, 0u);
    EXPECT_EQ(m.slot, -1);
    EXPECT_EQ(m.rect, NRECT(1, 2, 3, 4)) << "reset keeps the dirty rectangle";

    TDrawMode8 m8;
    TDrawMode1 m1;
    EXPECT_EQ(m8.tolerance, 1);
    EXPECT_EQ(m8.opacity, 255);
    EXPECT_EQ(m1.slot, -1);
    EXPECT_EQ(m1.value, 0);
}

TEST(DrawMode, BlendModeToDrawModeTables)
{
    // Both tables are indexed by blend mode. Entry 2, for example, gives 8 and 40, the two
    // multiply modes in the kernel tables below.
    const int opaque[20] = {6, 6, 8, 7, 12, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    const int alpha[20] = {39, 39, 40, 42, 45, 41, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    for (int b = 0; b < 20; ++b) {
        EXPECT_EQ(GetDrawModeOpaque(b), opaque[b]) << b;
        EXPECT_EQ(GetDrawModeAlpha(b), alpha[b]) << b;
    }
    // An index outside 0 .. 19 falls back to the normal modes, the same pair as index 0.
    for (int b : {-1, 20, 1000}) {
        EXPECT_EQ(GetDrawModeOpaque(b), 6);
        EXPECT_EQ(GetDrawModeAlpha(b), 39);
    }
}

TEST(DrawMode, OnlyFourModesWorkWithoutSource)
{
    // The range goes below 0 and past 57, the highest mode in the tables above. Such numbers must
    // report that they need a source.
    for (int mode = -1; mode < 70; ++mode) {
        const bool noSource = mode == 0 || mode == 5 || mode == 27 || mode == 31;
        EXPECT_EQ(BltNeedsSource(mode), !noSource) << mode;
    }
}

// Each blend draw mode must run exactly the kernel its blend mode names.
struct ModeKernel {
    int mode;
    Kernel kernel;
};
// Mode 12 is not listed: its result follows a formula of its own, checked in InverseOntoOpaque.
const ModeKernel kOpaqueModes[] = {
    {7, BlendAdd}, {8, BlendMul}, {9, BlendDiv}, {10, BlendOverlay}, {11, BlendScreen}, {13, BlendLight},
    {14, BlendDark}, {15, BlendDiff}, {16, BlendExclusion}, {17, BlendDodge}, {18, BlendBurn},
    {19, BlendSoftLight}, {20, BlendHardLight}, {21, BlendHue}, {22, BlendSaturation}, {23, BlendColor},
    {24, BlendLuminosity}, {6, BlendNormal},
};
// Mode 39 is not listed because it does not follow the plain rule of the loop below: it copies an
// opaque source and uses BlendNormal on an opaque destination. NormalOntoAlphaCases checks it.
const ModeKernel kAlphaModes[] = {
    {40, BlendMulAlpha}, {41, BlendDivAlpha}, {42, BlendAddAlpha}, {43, BlendOverlayAlpha},
    {44, BlendScreenAlpha}, {46, BlendLightAlpha}, {47, BlendDarkAlpha}, {48, BlendDiffAlpha},
    {49, BlendExclusionAlpha}, {50, BlendDodgeAlpha}, {51, BlendBurnAlpha}, {52, BlendSoftLightAlpha},
    {53, BlendHardLightAlpha}, {54, BlendHueAlpha}, {55, BlendSaturationAlpha}, {56, BlendColorAlpha},
    {57, BlendLuminosityAlpha},
};

TEST(SpanKernels32, BlendModesRunTheirKernels)
{
    std::mt19937 rng(7);
    const int n = 600;
    for (int o : {255, 200, 1, 0}) {
        // The extra pixels make room for different start indexes, 3 in the source and 5 in the
        // destination.
        const auto src = RandomRow(rng, n + 3);
        const auto dst0 = RandomRow(rng, n + 5);
        TDrawMode m;
        m.opacity = uint8_t(o);
        for (const ModeKernel& mk : kOpaqueModes) {
            m.mode = mk.mode;
            auto dst = dst0;
            BltLine32(m, src.data(), 3, dst.data(), 5, n);
            for (int i = 0; i < n + 5; ++i) {
                uint32_t want = dst0[i];
                // Destination 5 takes source 3, so the source index is i - 5 + 3 = i - 2. The
                // first five pixels lie before the span and must not change.
                if (i >= 5 && (src[i - 2] >> 24) != 0)
                    mk.kernel(Bytes(&want), reinterpret_cast<const uint8_t*>(&src[i - 2]), uint8_t(o));
                ASSERT_EQ(dst[i], want) << "mode " << mk.mode << " pixel " << i << " o " << o;
                ASSERT_EQ(dst[i] >> 24, dst0[i] >> 24) << "opaque modes keep the alpha";
            }
        }
        for (const ModeKernel& mk : kAlphaModes) {
            m.mode = mk.mode;
            auto dst = dst0;
            BltLine32(m, src.data(), 3, dst.data(), 5, n);
            for (int i = 0; i < n + 5; ++i) {
                uint32_t want = dst0[i];
                if (i >= 5) {
                    const uint32_t s = src[i - 2];
                    const uint32_t sa = s >> 24;
                    // A transparent source leaves the pixel alone even where the destination is
                    // transparent too, so this check has to come before the next one.
                    if (sa == 0) {
                    } else if ((want >> 24) == 0) {
                        // With no destination colour to blend with, the source colour is taken
                        // whole and only the alpha is scaled: 128 at opacity 200 gives 128 * 200 /
                        // 255 = 100. At opacity 0 the colour bytes still change although the alpha
                        // stays 0.
                        want = o == 255 ? s : (s & 0xFFFFFF) | (sa * o / 255) << 24;
                    } else {
                        mk.kernel(Bytes(&want), reinterpret_cast<const uint8_t*>(&s), uint8_t(o));
                    }
                }
                ASSERT_EQ(dst[i], want) << "mode " << mk.mode << " pixel " << i << " o " << o;
            }
        }
    }
}

TEST(SpanKernels32, NormalOntoAlphaCases)
{
    TDrawMode m;
    m.mode = 39;
    struct Case {
        uint32_t d, s;
        uint8_t o;
        uint32_t want;
        const char* what;
    } cases[] = {
        {0x00000000, 0x80102030, 255, 0x80102030, "onto transparent: a copy"},
        {0x00ABCDEF, 0xFF102030, 128, 0x80102030, "onto transparent below full opacity: alpha scaled"},
        {0xFF000000, 0x00FFFFFF, 255, 0xFF000000, "transparent source: nothing"},
        {0x40FFFFFF, 0xFF102030, 255, 0xFF102030, "opaque source: a copy"},
    };
    for (const Case& c : cases) {
        uint32_t d = c.d;
        m.opacity = c.o;
        BltLine32(m, &c.s, 0, &d, 0, 1);
        EXPECT_EQ(d, c.want) << c.what;
    }
    // Onto an opaque pixel: the opaque normal kernel; onto a partial one: the alpha kernel.
    uint32_t d[2] = {0xFF808080, 0x80808080};
    // The same half-transparent red goes onto both pixels, so only the destination alpha can
    // decide which kernel runs.
    const uint32_t s[2] = {0x80FF0000, 0x80FF0000};
    uint32_t w0 = d[0], w1 = d[1];
    BlendNormal(Bytes(&w0), reinterpret_cast<const uint8_t*>(&s[0]), 200);
    BlendNormalAlpha(Bytes(&w1), reinterpret_cast<const uint8_t*>(&s[1]), 200);
    m.opacity = 200;
    BltLine32(m, s, 0, d, 0, 2);
    EXPECT_EQ(d[0], w0);
    EXPECT_EQ(d[1], w1);
}

TEST(SpanKernels32, InverseOntoOpaque)
{
    TDrawMode m;
    m.mode = 12;
    std::vector<uint32_t> d = {0xFF0080FF, 0xFF123456, 0xFF123456, 0xFF123456};
    const std::vector<uint32_t> s = {0xFF000000, 0xFFFFFFFF, 0x00000000, 0x80000000};
    BltLine32(m, s.data(), 0, d.data(), 0, 4);
    // At full strength a channel becomes 255 minus itself: 00, 80 and FF turn into FF, 7F and 00.
    EXPECT_EQ(d[0], 0xFFFF7F00u) << "black at full strength inverts";
    EXPECT_EQ(d[1], 0xFF123456u) << "white leaves it";
    EXPECT_EQ(d[2], 0xFF123456u) << "transparent leaves it";
    // Half alpha: a = floor(255 * 129 / 256) + 1 = 129, kc = floor(255 * 129 / 256) = 128.
    auto inv = [](int ch) { return ch + 128 * (255 - 2 * ch) / 255; };
    // All three channels land on 127, because an inversion at about half strength ends near the
    // middle. For 0x12 = 18 the sum is 18 + 128 * 219 / 255 = 18 + 109.
    EXPECT_EQ(d[3], 0xFF000000u | uint32_t(inv(0x12)) << 16 | uint32_t(inv(0x34)) << 8 | uint32_t(inv(0x56)));

    // The coverage kernels invert with the record's colour.
    m.color = 0xFF000000;
    uint32_t p = 0xFF204060;
    const uint8_t full = 255;
    BltLine8To32(m, &full, 0, &p, 0, 1);
    EXPECT_EQ(p, 0xFFDFBF9Fu);
    // p still holds the inverted colour, so inverting it once more through the bit mask has to
    // bring back the first value.
    const uint8_t bit = 1;
    BltLine1To32(m, &bit, 0, &p, 0, 1);
    EXPECT_EQ(p, 0xFF204060u);
}

TEST(SpanKernels32, LogicCopyEraseAndKey)
{
    TDrawMode m;
    const std::vector<uint32_t> s = {0xFF00FF00, 0x0F0F0F0F, 0x80000000, 0x00FFFFFF};
    const std::vector<uint32_t> d0 = {0xF0F0F0F0, 0xFFFFFFFF, 0xC0112233, 0x90445566};

    // Each run starts from a fresh copy of d0, but m is shared: a keyColor or color set between
    // runs applies to the later ones.
    auto run = [&](int mode, uint8_t o = 255) {
        auto d = d0;
        m.mode = mode;
        m.opacity = o;
        BltLine32(m, s.data(), 0, d.data(), 0, 4);
        return d;
    };
    EXPECT_EQ(run(0), s);
    // AND and OR work on all 32 bits, so the alpha changes along with the colour: in the last
    // pixel 0x90 AND 0x00 gives 0.
    EXPECT_EQ(run(1), (std::vector<uint32_t>{0xF000F000, 0x0F0F0F0F, 0x80000000, 0x00445566}));
    EXPECT_EQ(run(2), (std::vector<uint32_t>{0xFFF0FFF0, 0xFFFFFFFF, 0xC0112233, 0x90FFFFFF}));
    // Erase lowers alpha by the source alpha and keeps the colour bytes.
    EXPECT_EQ(run(30), (std::vector<uint32_t>{0x00F0F0F0, 0xF0FFFFFF, 0x40112233, 0x90445566}));
    // Erase outside lowers alpha where the source is not opaque.
    EXPECT_EQ(run(31), (std::vector<uint32_t>{0xF0F0F0F0, 0x0FFFFFFF, 0x41112233, 0x00445566}));
    // The alpha starts at 0xC0 = 192, and 192 - 64 = 128.
    EXPECT_EQ(run(30, 128)[2], 0x80112233u) << "k = floor(128 * 128 / 255) = 64";

    // Mode 33 skips exact matches of all four bytes only.
    m.keyColor = 0xFF00FF00;
    auto keyed = run(33);
    EXPECT_EQ(keyed[0], d0[0]);
    EXPECT_NE(keyed[1], d0[1]);
    m.keyColor = 0x0000FF00;
    // The opaque source replaces the colour, while the destination alpha of 0xF0 stays.
    EXPECT_EQ(run(33)[0], 0xF000FF00u) << "a different alpha is not a match";

    // Mode 36 paints the record's colour with the source alpha as opacity.
    m.color = 0xFF0000FF;
    // The colour bytes of the source do not matter here: pixel 2 is black with alpha 0x80, yet
    // blue is painted. Pixel 3 has alpha 0 and paints nothing.
    auto painted = run(36);
    uint32_t want = d0[2];
    const uint8_t blue[4] = {0xFF, 0, 0, 0xFF};
    BlendNormalAlpha(Bytes(&want), blue, 0x80);
    EXPECT_EQ(painted[2], want);
    EXPECT_EQ(painted[3], d0[3]);

    // Modes without a meaning for this kernel leave the row alone.
    for (int mode : {3, 4, 5, 25, 26, 27, 28, 29, 32, 34, 35, 37, 38, 58, 99, -1})
        EXPECT_EQ(run(mode), d0) << mode;

    // Null rows and empty counts do nothing.
    auto d = d0;
    // Copy mode is used because every source pixel differs from its d0 pixel, so a call that drew
    // anything would show.
    m.mode = 0;
    BltLine32(m, nullptr, 0, d.data(), 0, 4);
    BltLine32(m, s.data(), 0, nullptr, 0, 4);
    BltLine32(m, s.data(), 0, d.data(), 0, 0);
    BltLine32(m, s.data(), 0, d.data(), 0, -3);
    EXPECT_EQ(d, d0);
}

TEST(SpanKernels32, CoverageOntoThirtyTwoBits)
{
    TDrawMode m;
    const std::vector<uint8_t> cov = {0, 255, 128, 1};
    // Pixels 0 and 1 are opaque, pixel 2 is half transparent and pixel 3 fully transparent, so one
    // row covers the destination cases that the alpha modes tell apart.
    const std::vector<uint32_t> d0 = {0xFF102030, 0xFF102030, 0x80102030, 0x00000000};
    auto run = [&](int mode, uint32_t colour, uint8_t o = 255) {
        auto d = d0;
        m.mode = mode;
        m.color = colour;
        m.opacity = o;
        BltLine8To32(m, cov.data(), 0, d.data(), 0, 4);
        return d;
    };
    // A colour of 0 paints opaque black.
    EXPECT_EQ(run(6, 0)[1], 0xFF000000u);
    EXPECT_EQ(run(6, 0xFF0000FF)[1], 0xFF0000FFu);
    EXPECT_EQ(run(6, 0xFF0000FF)[0], d0[0]) << "zero coverage leaves the pixel";
    // No copy, AND or OR for coverage rows.
    for (int mode : {0, 1, 2, 3, 33, 36})
        EXPECT_EQ(run(mode, 0xFF0000FF), d0) << mode;
    // Erase turns a pixel whose alpha reaches 0 into transparent black.
    auto erased = run(30, 0xFF0000FF);
    // Here the colour bytes are cleared too. BltLine32 keeps them in the same mode, where a fully
    // erased pixel ends as 0x00F0F0F0.
    EXPECT_EQ(erased[1], 0u);
    EXPECT_EQ(erased[2], 0x00000000u) << "128 - 128 leaves nothing: transparent black";
    EXPECT_EQ(erased[0], d0[0]);
    // Normal onto alpha: a transparent pixel takes the colour with the coverage as alpha.
    auto over = run(39, 0xFF0000FF);
    EXPECT_EQ(over[3], 0x010000FFu);
    EXPECT_EQ(over[1], 0xFF0000FFu);
    // Paint where the coverage is low: full paint on zero coverage.
    auto low = run(27, 0xFF0000FF);
    EXPECT_EQ(low[0], 0xFF0000FFu);
    EXPECT_EQ(low[1], d0[1]);

    // Mode 32 pushes every byte, alpha too, toward the other half.
    m.mode = 32;
    m.opacity = 255;
    uint32_t p = 0x00807FFF; // bytes FF, 7F, 80, 00
    const uint8_t full = 255;
    BltLine8To32(m, &full, 0, &p, 0, 1);
    // Bytes below 128 rise by 127 and the others fall by 127: FF to 80, 7F to FE, 80 to 01 and 00
    // to 7F.
    EXPECT_EQ(p, 0x7F01FE80u);

    // Blend modes get the colour with the effective coverage as opacity.
    for (const ModeKernel& mk : kOpaqueModes) {
        auto d = run(mk.mode, 0xFF3060C0, 200);
        uint32_t want = d0[2];
        const uint8_t c[4] = {0xC0, 0x60, 0x30, 0xFF};
        // The effective coverage is 128 * 200 / 255 = 100, rounded down.
        mk.kernel(Bytes(&want), c, uint8_t(128 * 200 / 255));
        EXPECT_EQ(d[2], want) << mk.mode;
        EXPECT_EQ(d[0], d0[0]) << mk.mode;
    }
    for (const ModeKernel& mk : kAlphaModes) {
        auto d = run(mk.mode, 0xFF3060C0, 200);
        uint32_t want = d0[2];
        const uint8_t c[4] = {0xC0, 0x60, 0x30, 0xFF};
        // The alpha modes scale by opacity + 1 over 256 instead; 128 * 201 / 256 also rounds down
        // to 100.
        mk.kernel(Bytes(&want), c, uint8_t(128 * 201 / 256));
        EXPECT_EQ(d[2], want) << mk.mode;
        // Coverage 1 scales to 201 / 256 = 0, so the pixel takes the colour bytes but stays
        // transparent.
        EXPECT_EQ(d[3], 0x003060C0u | uint32_t(201 / 256) << 24) << mk.mode << ": transparent pixel takes the colour";
    }
}

TEST(SpanKernels32, OneBitMasksOntoThirtyTwoBits)
{
    TDrawMode m;
    const uint8_t bits[2] = {0b00000101, 0b1}; // pixels 0, 2 and 8 set
    std::vector<uint32_t> d(9, 0xFF808080);
    m.mode = 0;
    // Copy mode ignores this colour: set bits give opaque black and clear bits opaque white.
    m.color = 0xFF00FF00;
    BltLine1To32(m, bits, 0, d.data(), 0, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(d[i], (i == 0 || i == 2 || i == 8) ? 0xFF000000u : 0xFFFFFFFFu) << i;

    // The source index counts bits, so a start of 2 reads pixel 2 first.
    std::fill(d.begin(), d.end(), 0xFF808080);
    // Mode 2 also paints black and not the record's colour, but clear bits leave the pixel alone.
    // Destination pixels 0 and 6 read source pixels 2 and 8.
    m.mode = 2;
    BltLine1To32(m, bits, 2, d.data(), 0, 7);
    EXPECT_EQ(d[0], 0xFF000000u);
    EXPECT_EQ(d[1], 0xFF808080u);
    EXPECT_EQ(d[6], 0xFF000000u);

    // Inversion: full opacity flips all bits; less opacity blends toward the
    // inverted colour, also on opaque pixels.
    uint32_t p[2] = {0xFF204060, 0xFF204060};
    const uint8_t both = 0b11;
    m.mode = 3;
    m.opacity = 255;
    BltLine1To32(m, &both, 0, p, 0, 1);
    // The alpha flips as well, so an opaque pixel becomes fully transparent.
    EXPECT_EQ(p[0], 0x00DFBF9Fu);
    m.opacity = 128;
    BltLine1To32(m, &both, 1, p, 1, 1);
    uint32_t want = 0xFF204060;
    // The inverted colour is passed with alpha 0xFF, so the opacity of 128 alone sets the strength
    // of the blend.
    const uint8_t inv[4] = {0x9F, 0xBF, 0xDF, 0xFF};
    BlendNormal(Bytes(&want), inv, 128);
    EXPECT_EQ(p[1], want);
    EXPECT_NE(p[1], 0xFF204060u);

    // Erase where set, erase outside where clear.
    uint32_t e[2] = {0xFF112233, 0xFF112233};
    const uint8_t one = 0b01;
    m.mode = 30;
    m.opacity = 100;
    BltLine1To32(m, &one, 0, e, 0, 2);
    // 255 - 100 = 155, which is 0x9B.
    EXPECT_EQ(e[0], 0x9B112233u);
    EXPECT_EQ(e[1], 0xFF112233u);
    m.mode = 31;
    // The row carries on from the erase above: the set bit protects pixel 0 with its alpha of
    // 0x9B, and the clear bit takes away the whole alpha of pixel 1.
    m.opacity = 255;
    BltLine1To32(m, &one, 0, e, 0, 2);
    EXPECT_EQ(e[0], 0x9B112233u);
    EXPECT_EQ(e[1], 0x00112233u);

    // Hue onto a transparent pixel paints the colour at the opacity.
    uint32_t t = 0;
    m.mode = 54;
    m.color = 0xFF0000FF;
    m.opacity = 77;
    BltLine1To32(m, &one, 0, &t, 0, 1);
    // The opacity of 77 becomes the alpha, 0x4D.
    EXPECT_EQ(t, 0x4D0000FFu);
}

TEST(SpanKernels32, SixteenAndSixtyFourBitSources)
{
    TDrawMode m;
    m.color = 0xFF336699;
    // The last value has a high byte of 0, so for copy and erase it must count as no coverage at
    // all.
    const uint16_t v[4] = {0, 0xFFFF, 0x8000, 0x00FF};
    std::vector<uint32_t> d = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    m.mode = 0;
    BltLine16To32(m, v, 0, d.data(), 0, 4);
    EXPECT_EQ(d, (std::vector<uint32_t>{0x00336699, 0xFF336699, 0x80336699, 0x00336699}));

    // Onto an opaque pixel the 16-bit coverage mixes in eight bits with r8.
    std::vector<uint32_t> o = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    m.mode = 39;
    m.opacity = 255;
    BltLine16To32(m, v, 0, o.data(), 0, 4);
    // This divides by 255 with shifts. Half coverage gives f = (32640 + 127 + 1) >> 8 = 128, and
    // over black the red 0x33 then becomes 25.
    const auto r8 = [](uint32_t x) { return (x + (x >> 8) + 1) >> 8; };
    const uint32_t f = r8(0x80 * 255);
    EXPECT_EQ(o[2], 0xFF000000u | r8(f * 0x33) << 16 | r8(f * 0x66) << 8 | r8(f * 0x99));
    EXPECT_EQ(o[1], 0xFF336699u);
    EXPECT_EQ(o[0], 0xFF000000u);

    // Erase needs at least one step of the high byte.
    std::vector<uint32_t> e = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    m.mode = 30;
    BltLine16To32(m, v, 0, e.data(), 0, 4);
    EXPECT_EQ(e, (std::vector<uint32_t>{0xFF000000, 0x00000000, 0x7F000000, 0xFF000000}));

    // Each 16-bit channel keeps only its high byte: FFFF 8000 1234 ABCD becomes FF 80 12 AB.
    const uint64_t s64[3] = {0xFFFF80001234ABCDull, 0x0000FFFFFFFFFFFFull, 0x8000FF0000000000ull};
    std::vector<uint32_t> c(3, 0x11223344);
    m.mode = 0;
    BltLine64To32(m, s64, 0, c.data(), 0, 3);
    EXPECT_EQ(c, (std::vector<uint32_t>{0xFF8012ABu, 0x00FFFFFFu, 0x80FF0000u}));
    std::vector<uint32_t> t = {0x00000000, 0x00000000, 0x40000000};
    m.mode = 39;
    m.opacity = 255;
    BltLine64To32(m, s64, 0, t.data(), 0, 3);
    EXPECT_EQ(t[0], 0xFF8012ABu);
    EXPECT_EQ(t[1], 0u) << "transparent source: nothing";
    // This is s64[2] cut to eight bits per channel. Drawing the wide pixel must match the blend
    // kernel run on the reduced one.
    uint32_t reduced = 0x80FF0000u, want = 0x40000000;
    BlendNormalAlpha(Bytes(&want), reinterpret_cast<const uint8_t*>(&reduced), 255);
    EXPECT_EQ(t[2], want);
    std::vector<uint32_t> n = {0xFF000000, 0xFF000000};
    m.mode = 6;
    BltLine64To32(m, s64, 0, n.data(), 0, 1);
    EXPECT_EQ(n[0], 0xFF8012ABu);
}

TEST(SpanKernels32, MaskedCoverage)
{
    TDrawMode m;
    m.mode = 6;
    m.color = 0xFFFF0000;
    const uint8_t cov[4] = {255, 255, 0, 200};
    const uint8_t mask[4] = {255, 0, 255, 128};
    std::vector<uint32_t> d(4, 0xFF000000);
    BltLine8To32Masked(m, cov, 0, d.data(), 0, 4, mask);
    EXPECT_EQ(d[0], 0xFFFF0000u);
    EXPECT_EQ(d[1], 0xFF000000u) << "masked out";
    EXPECT_EQ(d[2], 0xFF000000u) << "no coverage";
    // Coverage and mask multiply to 100, and over black that is also the resulting red value.
    const uint32_t v = 128 * 200 / 255;
    EXPECT_EQ(d[3], 0xFF000000u | ((255 * v) / 255) << 16);

    m.mode = 30;
    std::vector<uint32_t> e(4, 0xFF123456);
    BltLine8To32Masked(m, cov, 0, e.data(), 0, 4, mask);
    // Erasing through a mask keeps the colour bytes even at alpha 0, unlike BltLine8To32 above.
    EXPECT_EQ(e[0], 0x00123456u);
    EXPECT_EQ(e[3], uint32_t(255 - v) << 24 | 0x123456u);
    BltLine8To32Masked(m, cov, 0, e.data(), 0, 4, nullptr);
    // Pixel 1 has full coverage and was held back only by its mask value of 0. With a null mask it
    // must still not be erased.
    EXPECT_EQ(e[1], 0xFF123456u);
}

TEST(SpanKernels32, StretchingStepsInFixedPoint)
{
    TDrawMode m;
    const uint32_t src[3] = {0xFF000001, 0xFF000002, 0xFF000003};
    std::vector<uint32_t> d(6, 0);
    // Twice as wide: step 0.5.
    BltLine32Stretch(m, src, d.data(), 0, 6, 0, 0x8000);
    // The upper 16 bits of a position are the source index. Steps of 0x8000 visit 0, 0.5, 1, 1.5,
    // 2 and 2.5, which read pixels 0, 0, 1, 1, 2 and 2.
    EXPECT_EQ(d, (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000002, 0xFF000003, 0xFF000003}));

    const uint8_t cov[2] = {0, 255};
    std::vector<uint32_t> c(4, 0xFF000000);
    m.mode = 6;
    m.color = 0x800000FF;
    BltLine8To32Stretch(m, cov, c.data(), 0, 4, 0, 0x8000);
    EXPECT_EQ(c[0], 0xFF000000u);
    // The opaque destination alpha is replaced by 0x80, although mode 6 keeps the destination
    // alpha in BltLine32.
    EXPECT_EQ(c[2], 0x800000FFu) << "full coverage stores all four bytes of the colour";

    // A 1-bit source is addressed by bit p >> 16, across bytes.
    const uint8_t bits[2] = {0x00, 0x01}; // only pixel 8 set
    std::vector<uint32_t> b(4, 0);
    m.mode = 0;
    BltLine1To32Stretch(m, bits, b.data(), 0, 4, 6 << 16, 1 << 16);
    // From position 6 the four steps read pixels 6, 7, 8 and 9, so only the third turns black.
    EXPECT_EQ(b, (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));

    // Onto transparent in mode 39 the alpha is scaled by opacity + 1.
    std::vector<uint32_t> t(1, 0);
    m.mode = 39;
    m.opacity = 127;
    BltLine32Stretch(m, src, t.data(), 0, 1, 0, 0x10000);
    // 255 * 128 / 256 = 127 after rounding down, which is 0x7F.
    EXPECT_EQ(t[0], 0x7F000001u);
}

} // namespace
} // namespace reru
