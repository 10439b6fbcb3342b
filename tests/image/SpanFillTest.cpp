/*
 * Checks row fills at 1, 8, 16, 32 and 64 bits per pixel on small buffers whose expected contents
 * are written out. The FillRow calls take a length in bytes, the FillLine calls a start and a
 * pixel count with a mode and opacity, and the FillSpan calls two fractional ends on a row of
 * given width. Many buffers hold spare pixels beyond the filled part, so an overrun shows up in
 * the comparison. SpanValuesAA8 is tested against FillSpanAA8 instead of fixed numbers, which ties
 * the two together.
 */
#include "image/SpanFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "image/BlendModes.h"

namespace reru {
namespace {

TEST(SpanFill, RawRowFills)
{
    std::vector<uint8_t> b(5, 0x55);
    // The 4 counts bytes, so the fifth keeps 0x55. The value 3 has bit 0 set and therefore fills
    // with ones.
    FillRow1(b.data(), 4, 3);
    EXPECT_EQ(b, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x55}));
    FillRow1(b.data(), 4, 2); // only bit 0 counts
    EXPECT_EQ(b, (std::vector<uint8_t>{0, 0, 0, 0, 0x55}));
    FillRow8(b.data(), 2, 9);
    EXPECT_EQ(b[1], 9);
    EXPECT_EQ(b[2], 0);

    // A partial trailing pixel is left alone by a value, cleared by 0.
    std::vector<uint32_t> w(3, 0x11111111);
    FillRow32(w.data(), 10, 0xAABBCCDD);
    EXPECT_EQ(w[0], 0xAABBCCDDu);
    EXPECT_EQ(w[1], 0xAABBCCDDu);
    EXPECT_EQ(w[2], 0x11111111u);
    FillRow32(w.data(), 10, 0);
    EXPECT_EQ(w[1], 0u);
    // Ten bytes are two pixels and a half. With 0 the two remaining bytes are cleared as well,
    // which on a little-endian machine are the low ones.
    EXPECT_EQ(w[2], 0x11110000u);

    std::vector<uint16_t> h(3, 7);
    FillRow16(h.data(), 4, 0x1234);
    EXPECT_EQ(h, (std::vector<uint16_t>{0x1234, 0x1234, 7}));
    std::vector<uint64_t> q(2, 7);
    FillRow64(q.data(), 8, 0x0102030405060708ull);
    EXPECT_EQ(q, (std::vector<uint64_t>{0x0102030405060708ull, 7}));
}

TEST(SpanFill, FillLine8Modes)
{
    TFillInfo8 f;
    f.value = 200;
    std::vector<uint8_t> d = {0, 50, 250, 100};
    FillLine8(f, d.data(), 1, 2);
    EXPECT_EQ(d, (std::vector<uint8_t>{0, 200, 200, 100}));

    f.mode = 1;
    f.opacity = 128;
    d = {100, 0};
    FillLine8(f, d.data(), 0, 2);
    // 100 moves 128 / 255 of the way to 200 and gives 150; 0 gives 100, both rounded down.
    EXPECT_EQ(d, (std::vector<uint8_t>{150, 100}));

    // Keep the larger: never lowers a byte.
    f.mode = 6;
    for (int o : {255, 128, 0}) {
        f.opacity = uint8_t(o);
        d = {0, 99, 100, 101, 255};
        FillLine8(f, d.data(), 0, 5);
        // Opacity scales the value before the comparison: 200 at 128 is 100, so 99 rises to 100
        // and 101 stays. At opacity 0 nothing changes.
        const uint8_t top = o == 255 ? 200 : uint8_t(200 * o / 255);
        const std::vector<uint8_t> before = {0, 99, 100, 101, 255};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(d[i], std::max(before[i], top)) << o << " " << i;
    }
}

TEST(SpanFill, FillLine32Modes)
{
    TFillInfo32 f;
    f.color = 0xFF102030;
    std::vector<uint32_t> d = {0x80FFFFFF, 0, 0x12345678};
    FillLine32(f, d.data(), 0, 2);
    EXPECT_EQ(d, (std::vector<uint32_t>{0xFF102030, 0xFF102030, 0x12345678}));

    // Mode 1 blends as onto opaque and keeps every alpha.
    f.mode = 1;
    f.color = 0xFFFFFFFF;
    f.opacity = 128;
    d = {0xFF000000, 0x40000000};
    FillLine32(f, d.data(), 0, 2);
    // Both colours become 0x80, yet the second pixel keeps alpha 0x40: this mode never makes a
    // pixel more opaque.
    EXPECT_EQ(d, (std::vector<uint32_t>{0xFF808080, 0x40808080}));

    // Mode 2 is source-over.
    f.mode = 2;
    d = {0, 0xFF000000, 0x80000000};
    FillLine32(f, d.data(), 0, 3);
    EXPECT_EQ(d[0], 0x80FFFFFFu) << "a transparent pixel takes the colour at the opacity";
    EXPECT_EQ(d[1], 0xFF808080u);
    // 128 + 128 * 127 / 255 is 191.75, cut to 0xBF.
    EXPECT_EQ(d[2] >> 24, 0xBFu) << "alpha grows as source-over";
}

TEST(SpanFill, FillLine1AndFillLine16AndFillLine64)
{
    struct TCase {
        int mode;
        uint8_t value;
        uint8_t want; // byte 0xCC with bits 2 .. 5 filled
    };
    // Bits count from the lowest, so the span is the mask 0x3C, in which 0xCC has bits 2 and 3
    // set. In these cases mode 3 acts as AND, mode 4 as OR and mode 5 as XOR (0xCC ^ 0x3C = 0xF0),
    // while mode 6 leaves the byte alone.
    const TCase cases[] = {
        {0, 1, 0xFC}, {0, 0, 0xC0}, {2, 1, 0xFC}, {3, 0, 0xC0}, {3, 1, 0xCC},
        {4, 1, 0xFC}, {4, 0, 0xCC}, {5, 1, 0xF0}, {6, 1, 0xCC},
    };
    for (const TCase& c : cases) {
        TFillInfo1 f;
        f.mode = c.mode;
        f.value = c.value;
        uint8_t b = 0xCC;
        FillLine1(f, &b, 2, 4);
        EXPECT_EQ(b, c.want) << c.mode << " " << int(c.value);
    }

    TFillInfo16 f16;
    f16.value = 0x4321;
    std::vector<uint16_t> h(3, 1);
    FillLine16(f16, h.data(), 1, 2);
    EXPECT_EQ(h, (std::vector<uint16_t>{1, 0x4321, 0x4321}));
    f16.mode = 1;
    FillLine16(f16, h.data(), 0, 1);
    // The 16-bit fill does nothing in mode 1, so the 1 from the start is still there.
    EXPECT_EQ(h[0], 1);

    TFillInfo64 f64;
    f64.color = MakePixel64(65535, 0, 0, 65535);
    std::vector<uint64_t> q = {MakePixel64(0, 0, 0, 30000), 0};
    f64.mode = 1;
    f64.opacity = 65535;
    FillLine64(f64, q.data(), 0, 1);
    EXPECT_EQ(q[0], MakePixel64(65535, 0, 0, 30000)) << "onto opaque keeps the alpha";
    f64.mode = 2;
    FillLine64(f64, q.data(), 1, 1);
    EXPECT_EQ(q[1], f64.color);
    f64.mode = 0;
    FillLine64(f64, q.data(), 0, 1);
    EXPECT_EQ(q[0], f64.color);
}

// White painted on opaque black shows each pixel's opacity in its channels.
std::vector<int> PaintedOpacities(int width, double x0, double x1, uint8_t opacity = 255)
{
    std::vector<uint32_t> row(size_t(width), 0xFF000000);
    TFillInfo32 f;
    f.color = 0xFFFFFFFF;
    f.opacity = opacity;
    FillSpanAA32(f, row.data(), width, x0, x1);
    std::vector<int> out;
    for (uint32_t p : row)
        out.push_back(int(p & 0xFF));
    return out;
}

TEST(SpanFill, FillSpanAA32CoversFractionalEnds)
{
    // The left end takes off the uncovered part, 255 - 63 = 192 for a quarter, while the right end
    // rounds its covered part down, 127 for a half. A left end at a half therefore gives 128.
    EXPECT_EQ(PaintedOpacities(8, 2.25, 5.5), (std::vector<int>{0, 0, 192, 255, 255, 127, 0, 0}));
    EXPECT_EQ(PaintedOpacities(8, 5.5, 2.25), PaintedOpacities(8, 2.25, 5.5)) << "ends in either order";
    // The start lies left of the row, so pixel 0 is fully covered and gets no fractional edge.
    EXPECT_EQ(PaintedOpacities(4, -0.5, 1.5), (std::vector<int>{255, 127, 0, 0}));
    EXPECT_EQ(PaintedOpacities(4, 1.0, 9.0), (std::vector<int>{0, 255, 255, 255}));
    const std::vector<int> edge = PaintedOpacities(16, 15.5, 20);
    EXPECT_EQ(edge[15], 128);
    EXPECT_EQ(edge[14], 0);
    // The edge values are scaled by the opacity: 192 * 128 / 255 gives 96 and 127 * 128 / 255
    // gives 63.
    EXPECT_EQ(PaintedOpacities(8, 2.25, 5.5, 128), (std::vector<int>{0, 0, 96, 128, 128, 63, 0, 0}));

    // Nothing when the span misses the row; nothing odd with wild ends.
    EXPECT_EQ(PaintedOpacities(4, -3, -1), std::vector<int>(4, 0));
    EXPECT_EQ(PaintedOpacities(4, 4, 9), std::vector<int>(4, 0));
    EXPECT_EQ(PaintedOpacities(4, std::nan(""), 2), std::vector<int>(4, 0));
    // Such ends do not fit an int, and converting them unclamped would be undefined behaviour in
    // C++.
    EXPECT_EQ(PaintedOpacities(4, -1e300, 1e300), std::vector<int>(4, 255));
}

TEST(SpanFill, FillSpanAA32InsideOnePixelAndOntoAlpha)
{
    std::vector<uint32_t> row(4, 0);
    TFillInfo32 f;
    f.color = 0xFFFF0000;
    FillSpanAA32(f, row.data(), 4, 1.25, 1.75);
    EXPECT_EQ(row[1], 0x7FFF0000u) << "half a pixel gives half the alpha";
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[2], 0u);

    // Transparent pixels are composited with alpha.
    std::vector<uint32_t> clear(3, 0);
    FillSpanAA32(f, clear.data(), 3, 0.5, 2.0);
    EXPECT_EQ(clear[0], 0x80FF0000u);
    EXPECT_EQ(clear[1], 0xFFFF0000u);
    // An end exactly on a pixel edge does not touch the pixel that starts there.
    EXPECT_EQ(clear[2], 0u);
}

TEST(SpanFill, FillSpanAA8)
{
    TFillInfo8 f;
    f.value = 255;
    std::vector<uint8_t> row(8, 0);
    FillSpanAA8(f, row.data(), 8, 2.25, 5.5);
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 192, 255, 255, 127, 0, 0}));
    std::vector<uint8_t> one(3, 0);
    FillSpanAA8(f, one.data(), 3, 1.25, 1.75);
    EXPECT_EQ(one, (std::vector<uint8_t>{0, 127, 0}));
}

TEST(SpanFill, SpanValuesAA8AreWhatFillSpanAA8WritesOverZeros)
{
    // Ends inside one pixel, on pixel edges, off either side and across the whole row; values
    // and opacities where the blend rounds and where it is exact.
    const double ends[] = {-3.0, -0.4, 0.0, 0.3, 1.0, 1.2, 1.9, 2.5, 5.0, 6.99, 7.0, 7.4, 9.0};
    const int looks[][2] = {{255, 255}, {230, 255}, {255, 128}, {77, 3}, {0, 255}};
    constexpr int kWidth = 7;
    for (const auto& look : looks) {
        TFillInfo8 f;
        f.value = uint8_t(look[0]);
        f.opacity = uint8_t(look[1]);
        for (double a : ends)
            for (double b : ends) {
                std::vector<uint8_t> want(kWidth, 0);
                FillSpanAA8(f, want.data(), kWidth, a, b);
                std::vector<uint8_t> got(kWidth, 0);
                TSpanValues8 v;
                // When this returns false the row stays zero, so the real fill must have left
                // zeros too.
                if (SpanValuesAA8(f, kWidth, a, b, v)) {
                    ASSERT_TRUE(0 <= v.first && v.first <= v.last && v.last < kWidth) << a << " " << b;
                    // The first pixel is tested before the last, so a span within one pixel takes
                    // firstValue.
                    for (int x = v.first; x <= v.last; ++x)
                        got[size_t(x)] = x == v.first ? v.firstValue : x == v.last ? v.lastValue : v.middleValue;
                }
                EXPECT_EQ(got, want) << "span " << a << " .. " << b << ", value " << look[0] << " at " << look[1];
            }
    }
}

TEST(SpanFill, FillSpanAA1StaysInsideTheRow)
{
    TFillInfo1 f;
    f.value = 1;
    std::vector<uint8_t> row(3, 0);
    // A 1-bit row has no partial coverage: pixels 3 and 7 are touched in part and are set whole.
    // Width 16 fills two bytes, and the third is the guard.
    FillSpanAA1(f, row.data(), 16, 7.9, 3.2); // bits 3 .. 7
    EXPECT_EQ(row, (std::vector<uint8_t>{0xF8, 0, 0}));
    // Ends past the row are cut at its width; the guard byte stays.
    FillSpanAA1(f, row.data(), 16, 12, 100);
    EXPECT_EQ(row, (std::vector<uint8_t>{0xF8, 0xF0, 0}));
    // The end at 1 still sets bit 1, unlike the 32-bit span, where an end on a pixel edge adds
    // nothing.
    FillSpanAA1(f, row.data(), 16, -40, 1); // the part left of the row is dropped
    EXPECT_EQ(row, (std::vector<uint8_t>{0xFB, 0xF0, 0}));
    f.value = 0;
    FillSpanAA1(f, row.data(), 16, 0, 3.5);
    EXPECT_EQ(row, (std::vector<uint8_t>{0xF0, 0xF0, 0}));
}

} // namespace
} // namespace reru
