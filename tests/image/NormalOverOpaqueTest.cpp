// The precomputed normal blend over opaque pixels gives BlendNormal's bytes
// for every opacity, every source alpha and every destination channel value,
// and the grid lines and line spans built on it give what blending each
// pixel on its own gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/BlendModes.h"
#include "image/FillInfo.h"
#include "image/Image32.h"
#include "image/NormalOverOpaque.h"
#include "image/SpanFill.h"

using namespace reru;

namespace {

// Blends one pixel through BlendNormal and returns the result, the reference the tests compare
// against. The pixels travel through byte arrays by memcpy, so both keep the machine's own byte
// order and no channel is reordered on the way.
uint32_t Plain(uint32_t d, uint32_t s, uint8_t o)
{
    uint8_t db[4], sb[4];
    std::memcpy(db, &d, 4);
    std::memcpy(sb, &s, 4);
    BlendNormal(db, sb, o);
    std::memcpy(&d, db, 4);
    return d;
}

} // namespace

TEST(NormalOverOpaque, GivesTheBytesOfTheNormalBlendEverywhere)
{
    // Every opacity and source alpha; channel values that hit every
    // destination byte in each of the three channels, against sources at
    // the ends and in between.
    const uint32_t sources[] = {0x00000000u, 0x00FFFFFFu, 0x12345678u, 0x80FF0080u, 0xFF0000FFu, 0xFFFFFFFFu};
    int differ = 0;
    for (uint32_t rgb : sources) {
        // The step is 1 near both ends, where rounding is most delicate, and 7 between: 0 to 8 one
        // by one, then 15, 22 and so on to 246, then 253, 254 and 255.
        for (uint32_t sa = 0; sa < 256; sa += (sa < 8 || sa > 247) ? 1 : 7) {
            // The alpha written in the table entry is dropped here and replaced by sa, so only the
            // entry's three colour channels matter.
            const uint32_t colour = (rgb & 0x00FFFFFFu) | (sa << 24);
            for (int o = 0; o < 256; ++o) {
                // One object serves all 768 destination pixels of a colour and opacity, so Over
                // must give a result that depends on its argument alone.
                const CNormalOverOpaque over(colour, uint8_t(o));
                for (uint32_t v = 0; v < 256; ++v) {
                    for (uint32_t alpha : {255u, 0u, 77u}) {
                        // Each channel runs through all 256 values as v does. Since 7 is odd, v *
                        // 7 modulo 256 never repeats. For v = 100 the channels are 100, 155 and
                        // 188.
                        const uint32_t d = (alpha << 24) | (v << 16) | ((255 - v) << 8) | ((v * 7) & 255);
                        // Mismatches are counted and checked once at the end, because an
                        // expectation per pixel would run tens of millions of times. The whole
                        // word is compared, alpha byte included.
                        differ += over.Over(d) != Plain(d, colour, uint8_t(o));
                    }
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(NormalOverOpaque, LinesAndSpansMatchBlendingEachPixel)
{
    // A picture of every kind of pixel: opaque, clear and half-covered.
    CImage32 base(64, 40);
    for (int y = 0; y < base.Height(); ++y)
        for (int x = 0; x < base.Width(); ++x) {
            // The test for 5 comes first, so column 35 is clear although it also divides by 7.
            // Column 7 is half-covered and column 8 opaque.
            const uint32_t a = (x % 5 == 0) ? 0u : (x % 7 == 0 ? 0x80u : 0xFFu);
            // The factors keep each channel within its byte: x * 4 reaches 252 and y * 6 reaches
            // 234, so nothing spills into a neighbour.
            base.SetPixel(x, y, (a << 24) | uint32_t(x * 4 << 16) | uint32_t(y * 6 << 8) | uint32_t((x ^ y) & 255));
        }
    struct Case {
        uint32_t colour;
        uint8_t opacity;
    };
    const Case cases[] = {{0xFF808080u, 32}, {0xFF202020u, 64}, {0xC0FF4000u, 112}, {0xFFFFFFFFu, 255},
                          {0x00123456u, 200}, {0x80000000u, 0}, {0x01FFFFFFu, 1}};
    for (const Case& c : cases) {
        // Vertical lines, including one twice at the same column.
        CImage32 lines(64, 40), expected(64, 40);
        lines.Blt(0, 0, base);
        expected.Blt(0, 0, base);
        // The columns cover the three kinds of pixel: 3 is opaque, 10 is clear and 63, the last
        // one, is half-covered. At column 10 the black mark must be blended before the coloured
        // one.
        const std::vector<CImage32::TVLineMark> marks = {
            {3, c.colour, c.opacity}, {10, 0xFF000000u, 48}, {10, c.colour, c.opacity}, {63, c.colour, 255}};
        lines.DrawVLines(marks.data(), int(marks.size()), 2, 37);
        // Both end rows, 2 and 37, belong to the line. The comparison below covers the whole
        // picture, so rows 0, 1, 38 and 39 must come out untouched.
        for (int y = 2; y <= 37; ++y)
            for (const CImage32::TVLineMark& m : marks) {
                uint32_t* p = expected.PixelAtUnchecked(m.x, y);
                uint8_t s[4];
                std::memcpy(s, &m.colour, 4);
                // Alpha is read from the pixel as it stands now, so the second mark at column 10
                // chooses its blend by what the first one left there.
                if ((*p >> 24) == 255)
                    BlendNormal(reinterpret_cast<uint8_t*>(p), s, m.opacity);
                else
                    BlendNormalAlpha(reinterpret_cast<uint8_t*>(p), s, m.opacity);
            }
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x)
                differ += lines.GetPixel(x, y) != expected.GetPixel(x, y);
        EXPECT_EQ(differ, 0) << std::hex << c.colour << " at " << std::dec << int(c.opacity);

        // Spans in both blending modes.
        for (int mode : {1, 2}) {
            std::vector<uint32_t> row(64), plain(64);
            for (int x = 0; x < 64; ++x)
                row[size_t(x)] = plain[size_t(x)] = base.GetPixel(x, 5);
            TFillInfo32 f;
            f.mode = mode;
            f.color = c.colour;
            f.opacity = c.opacity;
            // The last two arguments are the first pixel and the count, so the span covers 3 to
            // 60. Pixels on either side must keep their values, as the full rows are compared.
            FillLine32(f, row.data(), 3, 58);
            uint8_t s[4];
            std::memcpy(s, &c.colour, 4);
            for (int x = 3; x < 61; ++x) {
                uint32_t& p = plain[size_t(x)];
                const uint32_t da = p >> 24;
                // Mode 1 blends as if the pixel were opaque whatever its alpha, while mode 2
                // chooses by the destination alpha.
                if (mode == 1 || da == 255) {
                    p = Plain(p, c.colour, c.opacity);
                } else if (da == 0) {
                    // A clear pixel has no colour to mix with, so it takes the source colour with
                    // its alpha scaled by the opacity. For 0xC0FF4000 at 112 that is 192 * 112 /
                    // 255, about 84, giving 0x54FF4000.
                    if (!((c.colour >> 24) == 255 && c.opacity == 255))
                        p = c.opacity == 255 ? c.colour
                                             : (c.colour & 0x00FFFFFFu) | Div255(uint32_t(c.opacity) * (c.colour >> 24)) << 24;
                    else
                        p = c.colour;
                } else if ((c.colour >> 24) == 255 && c.opacity == 255) {
                    p = c.colour;
                } else {
                    BlendNormalAlpha(reinterpret_cast<uint8_t*>(&p), s, c.opacity);
                }
            }
            EXPECT_EQ(row, plain) << "mode " << mode << " " << std::hex << c.colour;
        }
    }
}

TEST(NormalOverOpaque, LongSpansInBlocksMatchBlendingEachPixel)
{
    // Rows long enough for blocks of pixels at once, starting at every
    // offset into a block and ending short of one, over opaque paper with a
    // clear or half-covered pixel here and there (which breaks a run).
    const uint32_t colours[] = {0xFF808080u, 0xC0FF4000u, 0xFFFFFFFFu, 0x00123456u};
    const uint8_t opacities[] = {32, 48, 255, 0};
    int differ = 0, runs = 0;
    for (int mode : {1, 2})
        for (uint32_t colour : colours)
            for (uint8_t opacity : opacities)
                for (int first = 0; first < 9; ++first)
                    for (int breakAt : {-1, 0, 7, 8, 23, 70}) {
                        std::vector<uint32_t> row(100), plain(100);
                        for (int x = 0; x < 100; ++x) {
                            uint32_t a = 255;
                            if (x == breakAt)
                                a = (x % 2) ? 0x40u : 0u;
                            // Neighbouring pixels differ in two channels, so a block written one
                            // pixel off would show up in the comparison.
                            row[size_t(x)] = plain[size_t(x)] =
                                (a << 24) | uint32_t((x * 37) & 255) << 16 | uint32_t((x * 11) & 255) << 8 | 200u;
                        }
                        // Spans end at pixel 90 whatever their start, which leaves ten pixels
                        // behind them to reveal a write past the end.
                        const int count = 90 - first;
                        TFillInfo32 f;
                        f.mode = mode;
                        f.color = colour;
                        f.opacity = opacity;
                        FillLine32(f, row.data(), first, count);
                        uint8_t s[4];
                        std::memcpy(s, &colour, 4);
                        for (int x = first; x < first + count; ++x) {
                            uint32_t& p = plain[size_t(x)];
                            const uint32_t da = p >> 24;
                            if (mode == 1 || da == 255)
                                p = Plain(p, colour, opacity);
                            else if ((colour >> 24) == 255 && opacity == 255)
                                p = colour;
                            else if (da == 0)
                                p = opacity == 255 ? colour
                                                   : (colour & 0x00FFFFFFu) | Div255(uint32_t(opacity) * (colour >> 24)) << 24;
                            else
                                BlendNormalAlpha(reinterpret_cast<uint8_t*>(&p), s, opacity);
                        }
                        differ += row != plain;
                        ++runs;
                    }
    EXPECT_EQ(differ, 0);
    // Checks that the loops really ran through their 1728 combinations, so a zero in differ cannot
    // come from skipped work.
    EXPECT_EQ(runs, 2 * 4 * 4 * 9 * 6);
}
