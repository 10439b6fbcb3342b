// Texture application: the fixed-point mapping, where target pixels read the
// pattern, the paint rules of each pattern depth on each target depth, the
// hue copy, threaded against serial bytes and refused records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "filters/engine/FilterTexture.h"
#include "foundation/MultiThread.h"
#include "image/Dither.h"
#include "tests/filters/engine/FilterTestImages.h"

using namespace reru;

namespace {

// A w x h colour pattern whose texel (x, y) is opaque with x in red and y in green.
void MakeIndexTexture(CImageTile32& tex, int w, int h)
{
    // Sizes must stay within 256 x 256, since each index has one colour byte; a larger y would
    // spill into red.
    tex.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex.SetPixel(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8);
}

// A texel position recovered from a painted pixel. It can be trusted only where the texel was laid
// down whole, because mixing would change the two bytes.
struct TexelIndex {
    int x, y;
};
TexelIndex IndexOf(uint32_t p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)}; }

// One dither object for all tests that need no particular pattern, set up on the first call and
// handed out as const. Threshold mode makes one-bit results independent of the pixel's position,
// so a single pixel can stand for the whole target.
const CDither& Threshold()
{
    static CDither d;
    static bool made = false;
    if (!made) {
        d.SetMode(CDither::kThreshold);
        made = true;
    }
    return d;
}

// A mask of 255 everywhere lets the paint through in full, which leaves density as the only thing
// that can weaken it.
void FullMask(CImageTile8& m, int w, int h)
{
    m.Resize(w, h);
    m.Fill(255);
}

} // namespace

// Positions and steps are 16.16 fixed point, so 65536 is one texel. The start is the pattern's
// centre minus the position: a 10-wide pattern moved by 3 starts at 5 - 3 = 2. The steps shrink as
// the scale grows: 65536 / 2 = 32768 at scale 2. The first step pair is for one pixel right, the
// second for one pixel down.
TEST(TextureMapping, TableOfRecords)
{
    const double pi = std::numbers::pi;
    struct Case {
        const char* what;
        double scale, angle, zoom;
        int posX, posY, offX, offY;
        TTextureMapping want;
    } cases[] = {
        {"default", 1.0, 0.0, 1.0, 0, 0, 0, 0, {5 << 16, 5 << 16, 65536, 0, 0, 65536, 0, 0}},
        {"scale 2", 2.0, 0.0, 1.0, 0, 0, 0, 0, {5 << 16, 5 << 16, 32768, 0, 0, 32768, 0, 0}},
        {"scale 0.5", 0.5, 0.0, 1.0, 0, 0, 0, 0, {5 << 16, 5 << 16, 131072, 0, 0, 131072, 0, 0}},
        {"quarter turn", 1.0, pi / 2, 1.0, 0, 0, 0, 0, {5 << 16, 5 << 16, 0, -65536, 65536, 0, 0, 0}},
        {"position", 1.0, 0.0, 1.0, 3, -2, 0, 0, {2 << 16, 7 << 16, 65536, 0, 0, 65536, 0, 0}},
        {"position scaled", 2.0, 0.0, 1.0, 7, 0, 0, 0, {2 << 16, 5 << 16, 32768, 0, 0, 32768, 0, 0}},
        {"position zoomed out", 1.0, 0.0, 0.5, 8, 4, 0, 0, {1 << 16, 3 << 16, 65536, 0, 0, 65536, 0, 0}},
        {"position zoomed in", 1.0, 0.0, 2.0, 8, 4, 0, 0, {-3 * 65536, 1 << 16, 65536, 0, 0, 65536, 0, 0}},
        {"offsets zoomed", 1.0, 0.0, 2.0, 0, 0, 3, -4, {5 << 16, 5 << 16, 65536, 0, 0, 65536, 6, -8}},
        {"offsets turned", 1.0, pi / 2, 1.0, 0, 0, 3, 0, {5 << 16, 5 << 16, 0, -65536, 65536, 0, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFilterTextureInfo info;
        info.scale = c.scale;
        info.angle = c.angle;
        info.zoom = c.zoom;
        info.posX = c.posX;
        info.posY = c.posY;
        info.textureOffsetX = c.offX;
        info.textureOffsetY = c.offY;
        TTextureMapping m;
        ASSERT_TRUE(TextureMapping(info, 10, 10, m));
        EXPECT_EQ(m.u0, c.want.u0);
        EXPECT_EQ(m.v0, c.want.v0);
        EXPECT_EQ(m.dux, c.want.dux);
        EXPECT_EQ(m.dvx, c.want.dvx);
        EXPECT_EQ(m.duy, c.want.duy);
        EXPECT_EQ(m.dvy, c.want.dvy);
        EXPECT_EQ(m.ox, c.want.ox);
        EXPECT_EQ(m.oy, c.want.oy);
    }
    // A 0 x 0 pattern counts as 1 x 1: its centre is half a texel in.
    TTextureMapping m;
    ASSERT_TRUE(TextureMapping(TFilterTextureInfo(), 0, 0, m));
    EXPECT_EQ(m.u0, 32768);
    EXPECT_EQ(m.v0, 32768);
}

// Scale and zoom must be finite and above zero and the angle finite, and the results must fit
// their fields. A scale of 1e-6 would need a step of about 6.5e10, beyond 32 bits. With 1e-3 the
// step still fits, so that case fails on the position alone: 2000000000 / 0.001 texels.
TEST(TextureMapping, RefusedRecords)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double scale, zoom, angle;
        int posX, offX;
    } cases[] = {{"scale 0", 0, 1, 0, 0, 0},         {"scale -1", -1, 1, 0, 0, 0},
                 {"scale NaN", nan, 1, 0, 0, 0},     {"scale inf", inf, 1, 0, 0, 0},
                 {"zoom 0", 1, 0, 0, 0, 0},          {"zoom NaN", 1, nan, 0, 0, 0},
                 {"zoom inf", 1, inf, 0, 0, 0},      {"angle NaN", 1, 1, nan, 0, 0},
                 {"angle inf", 1, 1, inf, 0, 0},     {"step overflow", 1e-6, 1, 0, 0, 0},
                 {"position overflow", 1e-3, 1, 0, 2000000000, 0},
                 {"offset overflow", 1, 1e6, 0, 0, 2000000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFilterTextureInfo info;
        info.scale = c.scale;
        info.zoom = c.zoom;
        info.angle = c.angle;
        info.posX = c.posX;
        info.textureOffsetX = c.offX;
        TTextureMapping m;
        // A marker value that shows a refused record leaves the output as it was.
        m.u0 = 77;
        EXPECT_FALSE(TextureMapping(info, 10, 10, m));
        EXPECT_EQ(m.u0, 77);

        // Nothing painted, no tile made.
        CImageTile32 tex, target;
        MakeIndexTexture(tex, 10, 10);
        target.Resize(300, 300);
        FilterTexture32(&target, nullptr, nullptr, NRECT(0, 0, 300, 300), nullptr, tex, info, Threshold());
        EXPECT_FALSE(target.AnyTile());
    }
}

TEST(FilterTexture, DefaultRecordCentresThePatternAndRepeatsIt)
{
    CImageTile32 tex, target;
    MakeIndexTexture(tex, 10, 10);
    target.Resize(40, 30);
    TFilterTextureInfo info;
    // The first three arguments are the 32-bit, 8-bit and 1-bit targets, and each call in these
    // tests passes just one of them. The rectangle is in target coordinates, and a null mask means
    // no selection.
    FilterTexture32(&target, nullptr, nullptr, NRECT(0, 0, 40, 30), nullptr, tex, info, Threshold());
    EXPECT_EQ(IndexOf(target.GetPixel(0, 0)).x, 5);
    EXPECT_EQ(IndexOf(target.GetPixel(0, 0)).y, 5);
    EXPECT_EQ(IndexOf(target.GetPixel(5, 5)).x, 0);
    EXPECT_EQ(IndexOf(target.GetPixel(5, 5)).y, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const TexelIndex t = IndexOf(target.GetPixel(x, y));
            // The pattern's centre sits on the target's origin, so pixel 0 reads texel 5 and pixel
            // 5 wraps round to texel 0.
            ASSERT_EQ(t.x, (x + 5) % 10) << x << "," << y;
            ASSERT_EQ(t.y, (y + 5) % 10) << x << "," << y;
        }
}

// A single copy centred on the origin has three quarters of its area at negative coordinates. Only
// texels 5 to 9 of each axis remain, on pixels 0 to 4.
TEST(FilterTexture, WithoutWrapOnlyTheLowerRightQuarterLands)
{
    CImageTile32 tex, target;
    MakeIndexTexture(tex, 10, 10);
    target.Resize(40, 30);
    TFilterTextureInfo info;
    info.wrap = false;
    FilterTexture32(&target, nullptr, nullptr, NRECT(0, 0, 40, 30), nullptr, tex, info, Threshold());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t p = target.GetPixel(x, y);
            if (x < 5 && y < 5) {
                ASSERT_EQ(IndexOf(p).x, x + 5);
                ASSERT_EQ(IndexOf(p).y, y + 5);
                ASSERT_EQ(p >> 24, 0xFFu);
            } else {
                ASSERT_EQ(p, 0u) << x << "," << y;
            }
        }
}

TEST(FilterTexture, ScaleAndAngle)
{
    CImageTile32 tex;
    MakeIndexTexture(tex, 10, 10);
    CImageTile32 scaled, turned;
    scaled.Resize(40, 40);
    turned.Resize(40, 40);
    TFilterTextureInfo info;
    info.scale = 2.0;
    FilterTexture32(&scaled, nullptr, nullptr, NRECT(0, 0, 40, 40), nullptr, tex, info, Threshold());
    // Each texel covers 2 x 2 target pixels: (x, y) reads ((x / 2 + 5) % 10, ...).
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The step is half a texel, so pixels 0 and 1 both read texel 5 and pixel 2 reads
            // texel 6.
            ASSERT_EQ(IndexOf(scaled.GetPixel(x, y)).x, (x / 2 + 5) % 10);
            ASSERT_EQ(IndexOf(scaled.GetPixel(x, y)).y, (y / 2 + 5) % 10);
        }
    // Starts from a fresh record so that the scale of 2 does not carry over into the turned paste.
    info = TFilterTextureInfo();
    info.angle = std::numbers::pi / 2;
    FilterTexture32(&turned, nullptr, nullptr, NRECT(0, 0, 40, 40), nullptr, tex, info, Threshold());
    // A quarter turn: moving right in the target walks up the pattern's
    // rows, moving down walks along its columns.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(IndexOf(turned.GetPixel(x, y)).x, (y + 5) % 10);
            // The row index falls below zero once x passes 5, and the C++ remainder keeps that
            // sign, hence the added 10: at x = 7, -2 becomes 8.
            ASSERT_EQ(IndexOf(turned.GetPixel(x, y)).y, ((5 - x) % 10 + 10) % 10);
        }
}

TEST(FilterTexture, PixelsOutsideTheRectangleAndTheMaskStay)
{
    CImageTile32 tex, target;
    MakeIndexTexture(tex, 10, 10);
    target.Resize(300, 300);
    CImageTile8 mask;
    mask.Resize(400, 400);
    // Taking off the mask offset (100, 50) puts this block at columns 20 to 69 and rows 50 to 99
    // of the layer, all within the rectangle below.
    mask.FillRect(120, 100, 50, 50, 255); // canvas coordinates
    TFilterTextureInfo info;
    info.maskOffsetX = 100; // the layer sits at (100, 50) on the canvas
    info.maskOffsetY = 50;
    FilterTexture32(&target, nullptr, nullptr, NRECT(10, 20, 100, 100), &mask, tex, info, Threshold());
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool inside = x >= 20 && x < 70 && y >= 50 && y < 100;
            // Each texel of the index pattern is opaque and therefore never 0, so a pixel that is
            // not 0 has been painted.
            ASSERT_EQ(target.GetPixel(x, y) != 0, inside) << x << "," << y;
        }
    // Without a mask the rectangle alone bounds the paint, also inside a
    // tile it touches; the touched tiles are made, no other.
    CImageTile32 plain;
    plain.Resize(300, 300);
    FilterTexture32(&plain, nullptr, nullptr, NRECT(10, 20, 100, 100), nullptr, tex, info, Threshold());
    EXPECT_NE(plain.GetPixel(10, 20), 0u);
    EXPECT_NE(plain.GetPixel(109, 119), 0u);
    EXPECT_EQ(plain.GetPixel(9, 20), 0u);
    EXPECT_EQ(plain.GetPixel(110, 20), 0u);
    EXPECT_EQ(plain.GetPixel(10, 120), 0u);
    // The rectangle ends at column 109, short of the tile border at 128, so the next tile must not
    // be created.
    EXPECT_TRUE(plain.HasTileImage(0, 0));
    EXPECT_FALSE(plain.HasTileImage(1, 0));
}

TEST(FilterTexture, EightBitTargetsTakeTheDarknessOfColourPatterns)
{
    // Under a full mask an opaque white texel removes ink and an opaque
    // black one sets full ink; a transparent one leaves the pixel.
    CImageTile32 tex;
    tex.Resize(3, 1);
    tex.SetPixel(0, 0, 0xFFFFFFFF);
    tex.SetPixel(1, 0, 0xFF000000);
    tex.SetPixel(2, 0, 0x00000000);
    CImageTile8 target;
    target.Resize(3, 1);
    target.Fill(100);
    CImageTile8 mask;
    FullMask(mask, 3, 1);
    TFilterTextureInfo info;
    info.posX = 1; // target x reads texel x: u0 = (1.5 - 1) x 65536
    // Darkness is what an 8-bit layer stores: white gives 0, which replaces the 100 that was
    // there, and black gives 255.
    FilterTexture32(nullptr, &target, nullptr, NRECT(0, 0, 3, 1), &mask, tex, info, Threshold());
    EXPECT_EQ(target.GetPixel(0, 0), 0);
    EXPECT_EQ(target.GetPixel(1, 0), 255);
    EXPECT_EQ(target.GetPixel(2, 0), 100);
}

TEST(FilterTexture, PaintRulesOfEachPatternDepth)
{
    // One texel repeated over a small target; each case gives the pattern,
    // the record and the pixel before and after.
    struct Case {
        const char* what;
        int depth;       // of the pattern
        // Cut to its low byte when it fills the 8-bit or 1-bit pattern.
        uint32_t texel;  // colour, value or bit
        // Density works as coverage out of 255. Black at 128 over white leaves 255 x 127 / 255 =
        // 127, or 7F, and a texel alpha of 128 at full density does the same. Onto a transparent
        // pixel the colour arrives whole and only alpha is scaled. The 8-bit result for that case
        // is (163 x 128 + 10 x 127) / 255 = 86, where 163 is the colour's darkness, 255 - 92.
        uint8_t density;
        // The pixel's alpha of 0x40 stays while its colour is replaced in full. An 8-bit target
        // has no alpha, so its result is the plain one.
        bool keepAlpha;
        // This changes the 8-bit results but not the 32-bit ones. A density of 100 leaves the
        // 8-bit pixel at 7, while 200 sets it to full ink. The 32-bit pixel is still mixed: (64 x
        // 100 + 255 x 155) / 255 = 180, or B4.
        bool binarize;
        uint32_t before32;
        uint32_t after32;
        uint8_t before8;
        uint8_t after8;
    } cases[] = {
        {"colour, full", 32, 0xFF336699, 255, false, false, 0xFFFFFFFF, 0xFF336699, 0, 255 - 92},
        {"colour, density 128", 32, 0xFF000000, 128, false, false, 0xFFFFFFFF, 0xFF7F7F7F, 0, 128},
        {"colour, half alpha", 32, 0x80000000, 255, false, false, 0xFFFFFFFF, 0xFF7F7F7F, 0, 128},
        {"colour onto nothing", 32, 0xFF336699, 128, false, false, 0x00000000, 0x80336699, 10, 86},
        {"colour, keep alpha", 32, 0xFF000000, 255, true, false, 0x40FFFFFF, 0x40000000, 0, 255},
        {"colour, binarised", 32, 0xFF404040, 100, false, true, 0xFFFFFFFF, 0xFFB4B4B4, 7, 7},
        {"colour, binarised strong", 32, 0xFF404040, 200, false, true, 0xFFFFFFFF, 0xFF696969, 7, 255},
        {"ink 255", 8, 255, 255, false, false, 0xFFFFFFFF, 0xFF000000, 0, 255},
        {"ink 128", 8, 128, 255, false, false, 0xFFFFFFFF, 0xFF7F7F7F, 0, 128},
        {"ink 0", 8, 0, 255, false, false, 0xFFFFFFFF, 0xFFFFFFFF, 9, 9},
        {"ink, density 128", 8, 255, 128, false, false, 0xFFFFFFFF, 0xFF7F7F7F, 0, 128},
        {"ink, binarised", 8, 100, 255, false, true, 0xFFFFFFFF, 0xFF9B9B9B, 9, 9},
        {"bit set", 1, 1, 255, false, false, 0xFFFFFFFF, 0xFF000000, 0, 255},
        {"bit clear", 1, 0, 255, false, false, 0xFFFFFFFF, 0xFFFFFFFF, 9, 9},
        {"bit, density 128", 1, 1, 128, false, false, 0x00000000, 0x80000000, 0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFilterTextureInfo info;
        info.density = c.density;
        info.keepAlpha = c.keepAlpha;
        info.binarize = c.binarize;
        CImageTile32 t32;
        CImageTile8 t8;
        t32.Resize(4, 4);
        t32.Fill(c.before32);
        t8.Resize(4, 4);
        t8.Fill(c.before8);
        CImageTile32 p32;
        CImageTile8 p8;
        CImageTile1 p1;
        p32.Resize(2, 2);
        p8.Resize(2, 2);
        p1.Resize(2, 2);
        // All three patterns get the texel, but only the one of the case's depth is used. Each
        // case then paints a 32-bit and an 8-bit target in separate calls.
        p32.Fill(c.texel);
        p8.Fill(uint8_t(c.texel));
        p1.Fill(uint8_t(c.texel));
        const NRECT r(0, 0, 4, 4);
        if (c.depth == 32) {
            FilterTexture32(&t32, nullptr, nullptr, r, nullptr, p32, info, Threshold());
            FilterTexture32(nullptr, &t8, nullptr, r, nullptr, p32, info, Threshold());
        } else if (c.depth == 8) {
            FilterTexture8(&t32, nullptr, nullptr, r, nullptr, p8, info, Threshold());
            FilterTexture8(nullptr, &t8, nullptr, r, nullptr, p8, info, Threshold());
        } else {
            FilterTexture1(&t32, nullptr, nullptr, r, nullptr, p1, info, Threshold());
            FilterTexture1(nullptr, &t8, nullptr, r, nullptr, p1, info, Threshold());
        }
        // One pixel is enough because both the pattern and the target are uniform.
        EXPECT_EQ(t32.GetPixel(2, 1), c.after32) << std::hex << t32.GetPixel(2, 1);
        EXPECT_EQ(t8.GetPixel(2, 1), c.after8);
    }
}

// Ink 255 at density 128 over an empty pixel gives 255 x 128 / 255 = 128. Mask value and density
// must weigh the paint equally, so swapping the two has to give the same number.
TEST(FilterTexture, DensityHalfUnderAFullMaskGivesCoverage128)
{
    CImageTile8 tex, target;
    tex.Resize(4, 4);
    tex.Fill(255);
    target.Resize(8, 8);
    CImageTile8 mask;
    FullMask(mask, 8, 8);
    TFilterTextureInfo info;
    info.density = 128;
    FilterTexture8(nullptr, &target, nullptr, NRECT(0, 0, 8, 8), &mask, tex, info, Threshold());
    EXPECT_EQ(target.GetPixel(3, 5), 128);
    // A mask value mixes the same way: 255 x 128 / 255 of the ink.
    mask.Fill(128);
    info.density = 255;
    target.Fill(0);
    FilterTexture8(nullptr, &target, nullptr, NRECT(0, 0, 8, 8), &mask, tex, info, Threshold());
    EXPECT_EQ(target.GetPixel(3, 5), 128);
}

TEST(FilterTexture, OnlyColourPatternsClearBitsOfOneBitTargets)
{
    // Threshold dither: a dot for darkness 128 and above.
    CImageTile32 white32;
    CImageTile8 light8;
    CImageTile1 clear1;
    white32.Resize(2, 2);
    white32.Fill(0xFFFFFFFF);
    light8.Resize(2, 2);
    light8.Fill(60);
    clear1.Resize(2, 2);
    clear1.Fill(0);
    TFilterTextureInfo info;
    // None of these patterns produces a dot: white has darkness 0, the ink of 60 is below 128 and
    // the bit is clear. The target starts with its bits set, so a 0 afterwards means the pattern
    // cleared it. An 8-bit or 1-bit pattern without a dot leaves the bit alone.
    for (int depth : {32, 8, 1}) {
        SCOPED_TRACE(depth);
        CImageTile1 target;
        target.Resize(6, 6);
        target.Fill(1);
        const NRECT r(0, 0, 6, 6);
        if (depth == 32)
            FilterTexture32(nullptr, nullptr, &target, r, nullptr, white32, info, Threshold());
        else if (depth == 8)
            FilterTexture8(nullptr, nullptr, &target, r, nullptr, light8, info, Threshold());
        else
            FilterTexture1(nullptr, nullptr, &target, r, nullptr, clear1, info, Threshold());
        EXPECT_EQ(target.GetPixel(3, 3), depth == 32 ? 0 : 1);
    }
    // And they set bits where the dither puts dots.
    CImageTile32 black32;
    black32.Resize(2, 2);
    black32.Fill(0xFF000000);
    CImageTile8 ink8;
    ink8.Resize(2, 2);
    ink8.Fill(200);
    CImageTile1 set1;
    set1.Resize(2, 2);
    set1.Fill(1);
    // Here the targets start empty and all three patterns are dark enough: darkness 255, ink 200
    // and a set bit.
    for (int depth : {32, 8, 1}) {
        CImageTile1 target;
        target.Resize(6, 6);
        const NRECT r(0, 0, 6, 6);
        if (depth == 32)
            FilterTexture32(nullptr, nullptr, &target, r, nullptr, black32, info, Threshold());
        else if (depth == 8)
            FilterTexture8(nullptr, nullptr, &target, r, nullptr, ink8, info, Threshold());
        else
            FilterTexture1(nullptr, nullptr, &target, r, nullptr, set1, info, Threshold());
        EXPECT_EQ(target.GetPixel(3, 3), 1) << depth;
    }
}

// A hue shift is applied in one of two ways, never both: MakeHueTexture builds a rotated copy of a
// small pattern, while TextureHueNeedsPixel reports that a large one must be rotated as it is
// read. A hue of 0 needs neither. Turning red by 120 degrees gives green.
TEST(FilterTexture, HueRotationOnACopyOrPerPixelAlike)
{
    TFilterTextureInfo info;
    info.hue = 120.0;
    CImageTile32 small, large, out;
    small.Resize(16, 16);
    small.Fill(0xFFFF0000);
    large.Resize(256, 256); // 65536 pixels: rotated per pixel
    large.Fill(0xFFFF0000);
    EXPECT_TRUE(MakeHueTexture(out, small, info));
    EXPECT_EQ(out.Width(), 16);
    EXPECT_EQ(out.GetPixel(3, 3), 0xFF00FF00u);
    EXPECT_FALSE(MakeHueTexture(out, large, info));
    EXPECT_FALSE(TextureHueNeedsPixel(small, info));
    EXPECT_TRUE(TextureHueNeedsPixel(large, info));
    TFilterTextureInfo none;
    EXPECT_FALSE(MakeHueTexture(out, small, none));
    EXPECT_FALSE(TextureHueNeedsPixel(large, none));

    // The same red pattern goes through both ways, and the results must match to the byte;
    // otherwise a layer would change colour with the size of its pattern.
    CImageTile32 a, b;
    a.Resize(50, 50);
    b.Resize(50, 50);
    FilterTexture32(&a, nullptr, nullptr, NRECT(0, 0, 50, 50), nullptr, small, info, Threshold());
    FilterTexture32(&b, nullptr, nullptr, NRECT(0, 0, 50, 50), nullptr, large, info, Threshold());
    EXPECT_EQ(a.GetPixel(7, 9), 0xFF00FF00u);
    EXPECT_EQ(test::FirstDifference(a, b), "");

    // Grey stays grey; a hue of more than a turn still gives a colour.
    CImageTile32 grey;
    grey.Resize(4, 4);
    grey.Fill(0xFF808080);
    EXPECT_TRUE(MakeHueTexture(out, grey, info));
    EXPECT_EQ(out.GetPixel(0, 0), 0xFF808080u);
    // 840 is two full turns plus 120 degrees, so red becomes green again.
    info.hue = 840.0;
    EXPECT_TRUE(MakeHueTexture(out, small, info));
    EXPECT_EQ(out.GetPixel(0, 0), 0xFF00FF00u);
}

TEST(FilterTexture, ThreadedEqualsSerialBytes)
{
    // A masked, hue-rotated, bilinear and rotated paste onto each depth, and
    // a dithered one onto 1 bit, over a layer of several tiles.
    CImageTile32 tex32;
    test::MakeRandomLayer(tex32, 37, 29, 5);
    CImageTile8 tex8;
    test::MakeRandomLayer(tex8, 23, 31, 6);
    CImageTile8 mask;
    test::MakeRandomMask(mask, 700, 520, 7);
    CDither dither;
    // Unlike the threshold, an ordered dither depends on the pixel's position, so tiles that began
    // at the wrong origin would show up in the one-bit comparison.
    dither.SetMode(CDither::kOrdered4);
    TFilterTextureInfo info;
    info.hue = 45;
    info.bilinear = true;
    info.angle = 0.4;
    info.scale = 1.7;
    info.posX = 31;
    info.textureOffsetY = 5;
    info.density = 200;
    info.maskOffsetX = 20;
    info.maskOffsetY = 10;
    // Covers columns 30 to 629 and rows 20 to 439, which spreads the work over five by four tiles,
    // many of them only partly inside.
    const NRECT rect(30, 20, 600, 420);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Repeated over the rectangle, then once around (300, 250).
        info.wrap = pass == 0;
        info.posX = pass == 0 ? 31 : 300;
        info.posY = pass == 0 ? 0 : 250;
        CImageTile32 a32, b32;
        CImageTile8 a8, b8;
        CImageTile1 a1, b1;
        // Equal seeds give equal layers, so the serial and threaded pastes start from the same
        // pixels. The one-bit pair starts empty instead.
        test::MakeRandomLayer(a32, 650, 500, 1);
        test::MakeRandomLayer(b32, 650, 500, 1);
        test::MakeRandomLayer(a8, 650, 500, 2);
        test::MakeRandomLayer(b8, 650, 500, 2);
        a1.Resize(650, 500);
        b1.Resize(650, 500);
        SetMultiThread(false);
        FilterTexture32(&a32, nullptr, nullptr, rect, &mask, tex32, info, dither);
        FilterTexture8(nullptr, &a8, nullptr, rect, &mask, tex8, info, dither);
        FilterTexture32(nullptr, nullptr, &a1, rect, &mask, tex32, info, dither);
        // The second half also leaves threading switched on for later tests.
        SetMultiThread(true);
        FilterTexture32(&b32, nullptr, nullptr, rect, &mask, tex32, info, dither);
        FilterTexture8(nullptr, &b8, nullptr, rect, &mask, tex8, info, dither);
        FilterTexture32(nullptr, nullptr, &b1, rect, &mask, tex32, info, dither);
        EXPECT_EQ(test::FirstDifference(a32, b32), "");
        EXPECT_EQ(test::FirstDifference(a8, b8), "");
        EXPECT_EQ(test::FirstDifference(a1, b1), "");
        // Two untouched layers would also compare equal, so this counts changes on every third
        // pixel both ways. The single copy of the second pass is about 63 x 49 pixels, or some 340
        // samples before mask and transparent texels take their share, hence the lower limit.
        int changed = 0;
        CImageTile32 before;
        test::MakeRandomLayer(before, 650, 500, 1);
        for (int y = 0; y < 500; y += 3)
            for (int x = 0; x < 650; x += 3)
                changed += a32.GetPixel(x, y) != before.GetPixel(x, y);
        EXPECT_GT(changed, pass == 0 ? 1000 : 100);
    }
}

TEST(FilterTexture, BilinearBlendsNeighbours)
{
    CImageTile8 tex;
    tex.Resize(2, 1);
    tex.SetPixel(0, 0, 0);
    tex.SetPixel(1, 0, 200);
    TFilterTextureInfo info;
    info.bilinear = true;
    // Eight pixels at a quarter texel each cross the two-texel pattern exactly once. Several of
    // them fall between the texel values, which a scale with whole-texel steps would not show.
    info.scale = 4.0; // a quarter texel per target pixel
    CImageTile8 nearest, smooth;
    nearest.Resize(8, 1);
    smooth.Resize(8, 1);
    FilterTexture8(nullptr, &smooth, nullptr, NRECT(0, 0, 8, 1), nullptr, tex, info, Threshold());
    info.bilinear = false;
    FilterTexture8(nullptr, &nearest, nullptr, NRECT(0, 0, 8, 1), nullptr, tex, info, Threshold());
    int between = 0;
    for (int x = 0; x < 8; ++x) {
        const int v = smooth.GetPixel(x, 0);
        // Strictly between the two inks, so a pixel that merely copies a texel does not count.
        between += v > 0 && v < 200;
        // The unsmoothed paste may give only the values the pattern holds.
        ASSERT_TRUE(nearest.GetPixel(x, 0) == 0 || nearest.GetPixel(x, 0) == 200);
    }
    EXPECT_GE(between, 4);
}

// TextureMapping accepts a 0 x 0 pattern, so the record alone does not stop these calls. Wrapping
// by a width of 0 or reading bilinear neighbours would have nothing to work on, which is why both
// settings are tried together.
TEST(FilterTexture, EmptyPatternsAndRectanglesPaintNothing)
{
    CImageTile32 empty32, target;
    CImageTile8 empty8;
    CImageTile1 empty1;
    target.Resize(200, 200);
    TFilterTextureInfo info;
    for (bool wrap : {true, false})
        for (bool bilinear : {true, false}) {
            info.wrap = wrap;
            info.bilinear = bilinear;
            FilterTexture32(&target, nullptr, nullptr, NRECT(0, 0, 200, 200), nullptr, empty32, info, Threshold());
            FilterTexture8(&target, nullptr, nullptr, NRECT(0, 0, 200, 200), nullptr, empty8, info, Threshold());
            FilterTexture1(&target, nullptr, nullptr, NRECT(0, 0, 200, 200), nullptr, empty1, info, Threshold());
        }
    CImageTile32 full;
    full.Resize(3, 3);
    full.Fill(0xFF000000);
    // A rectangle of no size, one beyond the layer, and one whose right edge, INT32_MAX - 5 + 100,
    // does not fit in 32 bits. The last also starts above the layer, so its rows overlap the image
    // and only the columns rule it out.
    FilterTexture32(&target, nullptr, nullptr, NRECT(0, 0, 0, 0), nullptr, full, info, Threshold());
    FilterTexture32(&target, nullptr, nullptr, NRECT(500, 500, 10, 10), nullptr, full, info, Threshold());
    FilterTexture32(&target, nullptr, nullptr, NRECT(INT32_MAX - 5, -20, 100, 100), nullptr, full, info,
                    Threshold());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(target.GetPixel(x, y), 0u);
}

TEST(FilterTexture, FarPositionsStayExactWhenWrapping)
{
    // A small scale over a wide layer moves the 16.16 positions far past
    // what 32 bits hold; the pattern still repeats exactly.
    CImageTile32 tex;
    MakeIndexTexture(tex, 10, 10);
    TFilterTextureInfo info;
    // The step is 100 x 65536 = 6553600, so positions exceed a signed 32-bit value from about
    // pixel 328 onwards.
    info.scale = 0.01; // a hundred texels per target pixel
    CImageTile32 target;
    target.Resize(2000, 2);
    FilterTexture32(&target, nullptr, nullptr, NRECT(0, 0, 2000, 2), nullptr, tex, info, Threshold());
    // Each step skips ten whole repeats, so every pixel must read texel 5. A position that wrapped
    // at 32 bits would lose 65536 texels, which is not a multiple of 10, and would land on another
    // texel.
    for (int x = 0; x < 2000; x += 7)
        ASSERT_EQ(IndexOf(target.GetPixel(x, 1)).x, 5) << x; // 100 x x + 5, modulo 10
}
