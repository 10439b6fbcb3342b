/*
 * Checks the kernels that write 16-bit rows and 64-bit rows with four 16-bit channels. The record
 * test comes first, then plain copies and widening, then compositing and coverage painting into
 * 64-bit pixels. Opacity in these records runs up to 65535, while 8-bit sources and coverages are
 * widened on the way in. Many expected values therefore pin down the exact scaling, where a result
 * one step off would mean a different formula.
 */
#include "image/SpanKernels16.h"
#include "image/SpanKernels64.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/BlendModes.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

uint32_t AlphaOf(uint64_t p) { return Channel64(p, 3); }

TEST(SpanKernels16, WideRecordsResetAllButTheDirtyRectangle)
{
    TDrawMode16 m16;
    TDrawMode64 m64;
    EXPECT_EQ(m16.rect, NRECT());
    EXPECT_EQ(m64.rect, NRECT());
    // The fields are moved off their defaults so that a value Reset left behind would show.
    m16.mode = m64.mode = 39;
    m16.opacity = m64.opacity = 7;
    m16.value1 = 3;
    m64.color = 9;
    m16.slot = m64.slot = 2;
    m16.rect = m64.rect = NRECT(1, 2, 3, 4);
    m16.Reset();
    m64.Reset();
    EXPECT_EQ(m16.mode, 0);
    EXPECT_EQ(m16.opacity, 65535);
    EXPECT_EQ(m16.value1, 0);
    EXPECT_EQ(m16.flag, 1);
    EXPECT_EQ(m16.slot, -1);
    EXPECT_EQ(m64.mode, 0);
    EXPECT_EQ(m64.opacity, 65535);
    EXPECT_EQ(m64.color, 0u);
    EXPECT_EQ(m64.slot, -1);
    EXPECT_EQ(m16.rect, NRECT(1, 2, 3, 4));
    EXPECT_EQ(m64.rect, NRECT(1, 2, 3, 4));
}

TEST(SpanKernels16, CopyAndWidenOnlyInModeZero)
{
    TDrawMode16 m;
    const uint16_t src16[] = {1, 2, 3};
    const uint8_t src8[] = {255, 1, 0};
    std::vector<uint16_t> d(4, 9);
    BltLine16(m, src16, 1, d.data(), 2, 2);
    EXPECT_EQ(d, (std::vector<uint16_t>{9, 9, 2, 3}));
    BltLine8To16(m, src8, 0, d.data(), 0, 3);
    // Widening multiplies by 256, so 255 becomes 65280 and not 65535. The fourth element lies past
    // the count and keeps its 3.
    EXPECT_EQ(d, (std::vector<uint16_t>{65280, 256, 0, 3}));
    // Mode 6 has no effect in either kernel, so the row must stay as the widening left it.
    m.mode = 6;
    BltLine16(m, src16, 0, d.data(), 0, 3);
    BltLine8To16(m, src8, 0, d.data(), 0, 3);
    EXPECT_EQ(d, (std::vector<uint16_t>{65280, 256, 0, 3}));
}

TEST(SpanKernels64, BltLine64Modes)
{
    // MakePixel64 takes blue, green, red and alpha in that order, so this is opaque red.
    const uint64_t red = MakePixel64(0, 0, 65535, 65535);
    const uint64_t halfBlue = MakePixel64(65535, 0, 0, 32768);
    const uint64_t grey = MakePixel64(1000, 1000, 1000, 40000);
    TDrawMode64 m;
    uint64_t d[3] = {grey, grey, grey};
    const uint64_t s[3] = {red, halfBlue, 0};
    BltLine64(m, s, 0, d, 0, 3);
    EXPECT_EQ(d[0], red);
    EXPECT_EQ(d[2], 0u) << "copy also copies transparency";

    // Normal onto opaque keeps the destination alpha.
    m.mode = 6;
    uint64_t o[2] = {grey, grey};
    BltLine64(m, s, 0, o, 0, 2);
    EXPECT_EQ(o[0], MakePixel64(0, 0, 65535, 40000));
    EXPECT_EQ(AlphaOf(o[1]), 40000u);

    // Normal onto alpha: a transparent pixel takes the source with its alpha
    // scaled by the opacity; a transparent source changes nothing.
    m.mode = 39;
    m.opacity = 32768;
    uint64_t a[2] = {0, grey};
    const uint64_t s2[2] = {red, 0};
    BltLine64(m, s2, 0, a, 0, 2);
    EXPECT_EQ(a[0], MakePixel64(0, 0, 65535, 32768));
    EXPECT_EQ(a[1], grey);
    m.opacity = 65535;
    // Only a[1] is drawn, from s[0]. An opaque source at full opacity replaces the whole pixel,
    // including the alpha of 40000 that mode 6 kept.
    BltLine64(m, s, 0, a, 1, 1);
    EXPECT_EQ(a[1], red);
}

TEST(SpanKernels64, BltLine32To64WidensAndComposites)
{
    TDrawMode64 m;
    const uint32_t src[] = {0xFF8040C0, 0x80FFFFFF, 0};
    uint64_t d[3] = {};
    BltLine32To64(m, src, 0, d, 0, 3);
    // Each byte moves to the high half of its channel, so even an opaque alpha arrives as 0xFF00.
    EXPECT_EQ(d[0], MakePixel64(0xC000, 0x4000, 0x8000, 0xFF00));
    EXPECT_EQ(d[1], MakePixel64(0xFF00, 0xFF00, 0xFF00, 0x8000));

    m.mode = 39;
    uint64_t e[2] = {0, MakePixel64(1, 2, 3, 4)};
    const uint32_t s2[] = {0xFF102030, 0};
    BltLine32To64(m, s2, 0, e, 0, 2);
    // 255 * 65535 / 256 = 65279, one less than the 0xFF00 = 65280 that the copy above stores.
    EXPECT_EQ(e[0], MakePixel64(0x3000, 0x2000, 0x1000, 65279)) << "alpha Sa * o / 256";
    EXPECT_EQ(e[1], MakePixel64(1, 2, 3, 4)) << "transparent source skipped";
}

TEST(SpanKernels64, BltLine8To64CoverageModes)
{
    const uint64_t opaque = MakePixel64(100, 200, 300, 65535);
    const uint64_t faint = MakePixel64(100, 200, 300, 1000);

    // Cap the alpha by the coverage.
    TDrawMode64 m;
    m.mode = 38;
    const uint8_t cov[] = {128, 128, 0, 255};
    uint64_t d[4] = {opaque, faint, opaque, faint};
    BltLine8To64(m, cov, 0, d, 0, 4);
    // Coverage 128 allows an alpha of at most 128 * 256 = 32768. The colour channels are not
    // scaled with it.
    EXPECT_EQ(d[0], MakePixel64(100, 200, 300, 32768));
    EXPECT_EQ(d[1], faint) << "an alpha already below the cap stays";
    EXPECT_EQ(AlphaOf(d[2]), 0u);
    EXPECT_EQ(d[3], faint);

    // Erase outside the coverage.
    m.mode = 31;
    uint64_t e[4] = {opaque, faint, opaque, opaque};
    BltLine8To64(m, cov, 0, e, 0, 4);
    // The uncovered part is 255 - 128 = 127, so 32512 is removed and 33023 remains.
    EXPECT_EQ(AlphaOf(e[0]), 65535u - 127u * 256u);
    // The alpha of 1000 is smaller than the 32512 to remove, so it stops at 0 and does not wrap.
    EXPECT_EQ(AlphaOf(e[1]), 0u);
    // Coverage 0 has to clear the alpha completely; removing only 255 * 256 would leave 255.
    EXPECT_EQ(AlphaOf(e[2]), 0u);
    EXPECT_EQ(e[3], opaque);

    // Paint the record's colour.
    m.mode = 39;
    m.color = MakePixel64(7, 8, 9, 65535);
    const uint8_t paint[] = {128, 255, 0};
    uint64_t p[3] = {0, opaque, opaque};
    BltLine8To64(m, paint, 0, p, 0, 3);
    // The exact share of 65535 for coverage 128 is 128 * 257 = 32896, and the expected alpha is
    // one below it.
    EXPECT_EQ(p[0], MakePixel64(7, 8, 9, 32895));
    EXPECT_EQ(p[1], m.color);
    EXPECT_EQ(p[2], opaque);
}

} // namespace
} // namespace reru
