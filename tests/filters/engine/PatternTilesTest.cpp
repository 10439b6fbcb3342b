// The sixteen pattern tiles: sizes, golden pictures at two sizes each (drawn,
// looked at, then pinned by a hash of their pixels), the whole-pixel Sanki
// Kuzushi bars, transparent grounds and refused sizes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "filters/engine/PatternTiles.h"
#include "image/DrawMode.h"
#include "image/MaskBlt.h"

using namespace reru;

namespace {

constexpr uint32_t kInk = 0xFF203080;
constexpr uint32_t kGround = 0xFFF0E8D0;

using TDraw = std::function<void(CImage32&, int size, uint32_t colour, uint32_t ground)>;

// width12, height12 and hash12 belong to size value 12, hash40 to size value 40.
struct PatternCase {
    const char* name;
    TDraw draw; // takes the dialog's size value and passes what the dialog passes
    int width12, height12;
    uint64_t hash12, hash40;
};

// Mixes the pixels in by xor and multiply, in the manner of FNV-1a, row by row and from the blue
// byte up to alpha; the unsigned product wraps at 64 bits. Width and height do not enter, so a 2 x
// 3 and a 3 x 2 image with the same run of pixels hash alike, and sizes need their own check. A
// change of order or constants invalidates every pinned value.
uint64_t Hash(const CImage32& img)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const uint32_t p = img.GetPixel(x, y);
            for (int k = 0; k < 4; ++k) {
                h ^= (p >> (8 * k)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

// The wrappers bring the drawing functions to one signature. Yagasuri and Kikkou get half the size
// value, 6 for 12 and 20 for 40; PolkaDot runs at density 50, and Checker takes no trailing flag.
const PatternCase kPatterns[] = {
    {"Seigaiha", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawSeigaiha(i, s, c, g, true); }, 24, 12, 0xa39a0f11861dcfd3ull, 0x5dacb1015c9403b3ull},
    {"HishiSeigaiha", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawHishiSeigaiha(i, s, c, g, true); }, 24, 12,
     0x657b6fd3c1a0eb7ull, 0xed367b443586f61full},
    {"Shippou", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawShippou(i, s, c, g, true); }, 12, 12, 0x2cc15495dc907acfull, 0xc12acd28c542a2a3ull},
    {"SankiKuzushi", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawSankiKuzushi(i, s, c, g, true); }, 24, 24,
     0x33f56e4cd5c14503ull, 0x5f5db2b421851c03ull},
    {"Yagasuri", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawYagasuri(i, s / 2, c, g, false, true); }, 26,
     36, 0xb019d8d1a648b58bull, 0xba70899fe208ec43ull},
    {"Yagasuri2", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawYagasuri(i, s / 2, c, g, true, true); }, 26,
     48, 0xbc92e0d69b0bd2ebull, 0xce44385f8b3dab43ull},
    {"Uroko", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawUroko(i, s, c, g, true); }, 12, 20, 0xf429383053b94a3ull, 0x2a23784d172358c9ull},
    {"HoundsTooth", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawHoundsTooth(i, s, c, g, true); }, 24, 24, 0x2ad062c045785e83ull, 0xce95a97963f0b7c3ull},
    {"PolkaDot", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawPolkaDot(i, s, c, g, 50, true); }, 12, 12, 0xb74cb1b3bbedc0abull, 0xbcefe9447682636full},
    {"SuriBitta", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawSuriBitta(i, s, c, g, true); }, 12, 12, 0x42318f01dcacefe5ull, 0x647b7a2834cb4f63ull},
    {"Kikkou", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawKikkou(i, s / 2, c, g, true); }, 20, 36, 0x3cafd515f8c17dc3ull, 0x9b062183a9cfa865ull},
    {"Checker", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawChecker(i, s, c, g); }, 24, 24, 0x95560924543c083ull, 0x933428b7c204df83ull},
    {"Asanoha", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawAsanoha(i, s, c, g, true); }, 41, 24, 0x14714038f37e82bbull, 0x20fa491adab244dbull},
    {"Tatewaku", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawTatewaku(i, s, c, g, true); }, 12, 30, 0x5401b6ccbfc158c3ull, 0xac2588a99b52a4abull},
    {"Hundou", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawHundou(i, s, c, g, true); }, 12, 12, 0xf1aa02d7ae0ba990ull, 0x805505712187f721ull},
    {"Sayagata", [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawSayagata(i, s, c, g, true); }, 26, 30, 0xdd3ba56ed77ac2c3ull, 0x9d9be2bb6c6a5623ull},
};

class PatternTiles : public ::testing::TestWithParam<PatternCase> {};

} // namespace

TEST_P(PatternTiles, SizeAndGoldenPictures)
{
    const PatternCase& p = GetParam();
    CImage32 tile;
    p.draw(tile, 12, kInk, kGround);
    EXPECT_EQ(tile.Width(), p.width12);
    EXPECT_EQ(tile.Height(), p.height12);
    // A mismatch prints the new hash in hex, ready to be pinned once the picture has been looked
    // at.
    EXPECT_EQ(Hash(tile), p.hash12) << std::hex << Hash(tile);
    // Drawn into the same image as before, so a draw has to set the size anew and leave nothing of
    // the smaller picture behind.
    p.draw(tile, 40, kInk, kGround);
    EXPECT_EQ(Hash(tile), p.hash40) << std::hex << Hash(tile);
}

TEST_P(PatternTiles, ATransparentGroundStaysTransparentWhereNoPatternLies)
{
    const PatternCase& p = GetParam();
    CImage32 tile;
    p.draw(tile, 40, kInk, 0x00000000);
    int ground = 0, ink = 0;
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x) {
            const uint32_t px = tile.GetPixel(x, y);
            if ((px >> 24) == 0) {
                ++ground;
                continue;
            }
            ++ink;
            // Partly covered pixels may differ from the ink only in alpha. If their colour were
            // mixed with the ground's zero bytes, the edges would come out dark.
            ASSERT_EQ(px & 0xFFFFFF, kInk & 0xFFFFFF) << x << "," << y;
        }
    // Both kinds must occur, or the loop above would also pass on an empty or a fully inked tile.
    EXPECT_GT(ground, 0);
    EXPECT_GT(ink, 0);

    // Over an opaque ground the pattern covers exactly the pixels that it
    // covers over a transparent one.
    CImage32 opaque;
    p.draw(opaque, 40, kInk, kGround);
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x)
            ASSERT_EQ(tile.GetPixel(x, y) >> 24 == 0, opaque.GetPixel(x, y) == kGround) << x << "," << y;
}

// The pattern's name ends the test name, as in Sixteen/PatternTiles.SizeAndGoldenPictures/Uroko.
// gtest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Sixteen, PatternTiles, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternTilesSanki, WholePixelBarsWhenTheSizeIsAMultipleOfEight)
{
    CImage32 tile;
    DrawSankiKuzushi(tile, 64, kInk, kGround, true);
    ASSERT_EQ(tile.Width(), 128);
    ASSERT_EQ(tile.Height(), 128);
    // Block of horizontal bars at (0, 0) and (64, 64): bars 56 x 8 from
    // (4, 4), one every 16 rows; vertical bars at (64, 0) and (0, 64).
    auto inkAt = [&](int x, int y) { return tile.GetPixel(x, y) == kInk; };
    for (int oy : {0, 64}) {
        // The blocks of horizontal bars lie on the diagonal, so one value serves as both offsets.
        // vx = 64 - ox then picks the vertical block in the same band: 64 for 0 and 0 for 64.
        const int ox = oy;
        for (int i = 0; i < 4; ++i) {
            const int y = oy + 4 + 16 * i;
            // The bar fills x = 4 to 4 + 56 - 1 = 59 within its block and eight rows from y. Its
            // four corners must be ink, and the pixels just outside must not.
            EXPECT_TRUE(inkAt(ox + 4, y) && inkAt(ox + 59, y) && inkAt(ox + 4, y + 7) && inkAt(ox + 59, y + 7));
            EXPECT_FALSE(inkAt(ox + 3, y) || inkAt(ox + 60, y) || inkAt(ox + 4, y - 1) || inkAt(ox + 4, y + 8));
        }
        const int vx = 64 - ox;
        for (int i = 0; i < 4; ++i) {
            const int x = vx + 4 + 16 * i;
            EXPECT_TRUE(inkAt(x, oy + 4) && inkAt(x, oy + 59) && inkAt(x + 7, oy + 4));
            EXPECT_FALSE(inkAt(x - 1, oy + 4) || inkAt(x + 8, oy + 4) || inkAt(x, oy + 3) || inkAt(x, oy + 60));
        }
    }
    // The corner checks say nothing about the inside of the bars; the totals do. Four blocks of
    // four bars make 16 x 56 x 8 = 7168 ink pixels, and other counts blends, which whole-pixel
    // bars must not produce.
    int ink = 0, other = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            ink += inkAt(x, y);
            other += !inkAt(x, y) && tile.GetPixel(x, y) != kGround;
        }
    EXPECT_EQ(ink, 16 * 56 * 8);
    EXPECT_EQ(other, 0);

    // Size 12 is not a multiple of 8: anti-aliased polygon bars, so some
    // pixels are only partly covered; without anti-aliasing whole pixels.
    DrawSankiKuzushi(tile, 12, kInk, kGround, true);
    int partial = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            partial += tile.GetPixel(x, y) != kInk && tile.GetPixel(x, y) != kGround;
    EXPECT_GT(partial, 0);
    DrawSankiKuzushi(tile, 12, kInk, kGround, false);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_TRUE(tile.GetPixel(x, y) == kInk || tile.GetPixel(x, y) == kGround);
}

TEST(PatternTilesPolka, DensityIsClampedToFiveAndAHundred)
{
    CImage32 low, five, full, hundred;
    DrawPolkaDot(low, 40, kInk, kGround, 0, true);
    DrawPolkaDot(five, 40, kInk, kGround, 5, true);
    EXPECT_EQ(Hash(low), Hash(five));
    DrawPolkaDot(full, 40, kInk, kGround, 300, true);
    DrawPolkaDot(hundred, 40, kInk, kGround, 100, true);
    EXPECT_EQ(Hash(full), Hash(hundred));
    // Radius a / 2: the corner dots touch along the edges' middles.
    EXPECT_NE(hundred.GetPixel(20, 0), kGround);
    EXPECT_NE(hundred.GetPixel(0, 20), kGround);
    // At density 5 the middle of the top edge stays free, so the density does change the dots
    // between its two limits.
    EXPECT_EQ(five.GetPixel(20, 0), kGround);
}

TEST(PatternTilesSizes, SizesBelowOneGiveOneGroundPixel)
{
    // Yagasuri and Kikkou get the size unhalved here, so the extreme values reach them as they
    // stand.
    const TDraw draws[] = {
        [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawSeigaiha(i, s, c, g, true); },
        [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawYagasuri(i, s, c, g, true, true); },
        [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawKikkou(i, s, c, g, true); },
        [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawSayagata(i, s, c, g, true); },
        [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawAsanoha(i, s, c, g, true); },
        [](CImage32& i, int s, uint32_t c, uint32_t g) { DrawChecker(i, s, c, g); },
    };
    // Sizes that are far too large are refused like those below one. Doubling INT32_MAX or
    // negating INT32_MIN would overflow, so a size has to be checked before it enters such
    // arithmetic. The single ground pixel still gives the caller an image it can use.
    for (int size : {0, -7, 1 << 20, INT32_MAX, INT32_MIN}) {
        for (const TDraw& draw : draws) {
            CImage32 tile;
            draw(tile, size, kInk, kGround);
            ASSERT_EQ(tile.Width(), 1) << size;
            ASSERT_EQ(tile.Height(), 1) << size;
            EXPECT_EQ(tile.GetPixel(0, 0), kGround) << size;
        }
    }
}

TEST(PatternTilesParts, KikkouHexagonAndSayagataUnit)
{
    CShape ring;
    MakeKikkouHexagon(ring, 50, 50, 20, 10, 4);
    // A ring around a closed path of six corners: twice the seven points.
    EXPECT_EQ(ring.GetPoints().size(), 14u);

    // Directions 0 to 3 are right, down, left and up, each one pixel long, so distances along the
    // outline can be counted as steps.
    const NPOINT steps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<NPOINT> unit;
    SayagataUnit(unit, NPOINT(3, 4), steps);
    ASSERT_EQ(unit.size(), 28u);
    EXPECT_EQ(unit[0], NPOINT(3, 4));
    EXPECT_EQ(unit[1], NPOINT(3, 11)); // seven steps of direction 1
    // The last point lies one step of direction 0 short of the origin.
    EXPECT_EQ(unit[27] + steps[0], unit[0]);
}

TEST(PatternTilesBlits, CoverageOntoColourAndMultiply)
{
    CImage8 coverage(4, 1);
    coverage.Fill(0);
    coverage.SetPixel(1, 0, 255);
    coverage.SetPixel(2, 0, 128);
    CImage32 dst(6, 1);
    dst.Fill(0);
    dst.SetPixel(3, 0, 0xFFFFFFFF);
    TDrawMode mode;
    mode.mode = 39;
    mode.color = 0xFF000000;
    // Coverage pixel i lands on target pixel i + 1, so 0, 255 and 128 meet pixels 1, 2 and 3.
    EXPECT_TRUE(BltMask8To32(mode, dst, 1, 0, coverage));
    EXPECT_EQ(dst.GetPixel(1, 0), 0u);          // no coverage: untouched
    EXPECT_EQ(dst.GetPixel(2, 0), 0xFF000000u); // full coverage
    EXPECT_EQ(dst.GetPixel(3, 0) >> 24, 0xFFu); // half over white: grey
    // Black at 128 / 255 over white leaves about 127 = 0x7F. The bounds admit 0x71 to 0x8F and so
    // do not pin the rounding.
    EXPECT_LT(dst.GetPixel(3, 0) & 0xFF, 0x90u);
    EXPECT_GT(dst.GetPixel(3, 0) & 0xFF, 0x70u);
    // Offsets without any overlap return false: 6 starts just past the last pixel, and -2147483647
    // puts the coverage far to the left, close to the limit of int, where clipping must not
    // overflow.
    EXPECT_FALSE(BltMask8To32(mode, dst, 6, 0, coverage));
    EXPECT_FALSE(BltMask8To32(mode, dst, -2147483647, 0, coverage));

    // The two overlap in 2 x 2 pixels: column 2 of a has no source, and row 2 of b has no target.
    CImage8 a(3, 2), b(2, 3);
    a.Fill(200);
    b.Fill(128);
    TDrawMode8 multiply;
    multiply.mode = 8;
    EXPECT_TRUE(BltImage8(multiply, a, b));
    EXPECT_EQ(a.GetPixel(0, 0), 100); // 200 x 128 / 255, the shift division
    EXPECT_EQ(a.GetPixel(1, 1), 100);
    EXPECT_EQ(a.GetPixel(2, 0), 200); // outside the source
}
