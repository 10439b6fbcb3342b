// The bytes of the lens blur, the table filters, the mosaic and the line
// generators, pinned as hashes of their output on pictures that exercise
// every path (fractional exponents whose sums are not integers, flat colours
// whose means land exactly on a whole value, selections with offsets, cells
// and lines that cross tiles, all three line targets). The faster paths must
// give these bytes on one thread and on the worker runner alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <cstdio>
#include <string>
#include <type_traits>

#include "filters/engine/ConcentLine.h"
#include "filters/engine/LensBlur.h"
#include "filters/engine/LutFilters.h"
#include "filters/engine/Mosaic.h"
#include "filters/engine/RyusenLine.h"
#include "filters/engine/UniLine.h"
#include "image/Random.h"
#include "tests/filters/engine/FilterTestImages.h"
#include "tests/filters/engine/ThreadModes.h"

namespace reru {
namespace {

// FNV-1a over the size, every pixel and which tiles hold pixels.
template <class TTile>
uint64_t Hash(const TTile& img)
{
    // The pinned values rest on this start value, the multiplier and the byte order below; a
    // change to one of them makes the table entries useless.
    uint64_t h = 1469598103934665603ull;
    // Takes the lowest bytes first by shifting, so the result does not depend on how the machine
    // lays out an integer in memory.
    const auto add = [&h](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    add(uint64_t(img.Width()), 4);
    add(uint64_t(img.Height()), 4);
    // Pixels go in row by row, four bytes each whatever the depth, so the 8-bit and 1-bit layers
    // add zero bytes too. The order is part of the hash.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            add(uint64_t(img.GetPixel(x, y)), 4);
    // Two layers with equal pixels but different allocated tiles get different hashes. This
    // catches a path that allocates a tile another path leaves missing.
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            add(img.HasTileImage(c, r) ? 1 : 0, 1);
    return h;
}

// Comparing text rather than numbers makes a failed check print the hash in the notation of the
// tables. The text takes 18 characters and a terminating zero, which fits the 24 bytes.
std::string Hex(uint64_t v)
{
    char s[24];
    std::snprintf(s, sizeof s, "0x%016llx", static_cast<unsigned long long>(v));
    return s;
}

// Flat rectangles of a few colours and alphas over a random layer: the
// disc and cell means over them come out exactly whole, where a rounding
// in another order would show first.
void MakeBlockLayer(CImageTile32& img, int w, int h, uint32_t seed)
{
    // The random layer has to come first, because the rectangles are painted over it and it
    // remains visible in the gaps, 21 pixels wide between columns and 17 high between rows.
    test::MakeRandomLayer(img, w, h, seed);
    const uint32_t colours[] = {0xFF0A0A0A, 0x80FFFFFF, 0xFF406080, 0x01FF0000, 0xC0030507, 0xFFFEFEFE};
    int k = 0;
    // Only rectangles that fit whole are drawn, and every second row is shifted by 23. For 301 x
    // 263 the rows start at y = 0, 57, 114 and 171 (228 + 40 exceeds 263), with four rectangles in
    // each, so the six colours repeat over 16 rectangles.
    for (int y = 0; y + 40 <= h; y += 57)
        for (int x = (y / 57) % 2 * 23; x + 50 <= w; x += 71)
            img.FillRect(x, y, 50, 40, colours[k++ % 6]);
}

// Drives a started blur to its end in slices. The thread mode is chosen by the step method called
// here, not by the global multi-thread switch that the other filters are run under.
void RunLens(CLensBlur& blur, bool threaded)
{
    // The guard ends the loop after 100000 steps, so a blur that stops making progress shows up as
    // a failed IsDone check in the caller instead of a hang.
    for (int guard = 0; !blur.IsDone() && !blur.IsCancelled() && guard < 100000; ++guard) {
        if (threaded)
            blur.StepThreaded(1000000);
        else
            blur.Step(1000000);
    }
}

// One lens blur setting with its expected hash. The single hash serves both thread modes, which is
// what ties their bytes together.
struct TLensPin {
    int radius;
    double exponent;
    bool masked;
    // Given as left, top, width and height; it may reach outside the picture, as in the row that
    // starts at x = -5 and ends at y = 3 + 270 = 273 on a picture 263 high.
    NRECT rect;
    uint64_t hash;
};

TEST(PinnedOutput, LensBlur)
{
    CImageTile32 picture;
    MakeBlockLayer(picture, 301, 263, 71);
    CImageTile8 mask;
    test::MakeRandomMask(mask, 340, 300, 72);
    // Changing the picture, its seeds or a rectangle invalidates the hashes, since all of them
    // feed into the output.
    const TLensPin pins[] = {
        {1, 2.0, false, NRECT(0, 0, 301, 263), 0x791f8ba8495f9d22},
        {7, 2.0, false, NRECT(-5, 3, 290, 270), 0x2eb2aae7cf6aab0e},
        {13, 2.0, true, NRECT(10, 0, 301, 263), 0x1efee6d669c7f2e0},
        {70, 2.0, false, NRECT(0, 100, 301, 30), 0x04a7726c8fd47506},
        {5, 2.6, false, NRECT(0, 0, 301, 263), 0x3764ebcc4d4c93dd},
        {9, 3.3, true, NRECT(-20, -20, 400, 400), 0x6bdbcbf872bc6216},
        {11, 4.0, false, NRECT(40, 50, 200, 150), 0x4d1b641889e5c470},
        {66, 2.02, false, NRECT(0, 0, 301, 20), 0x231db42086b626fb},
        {0, 3.0, false, NRECT(0, 0, 301, 263), 0xd9306331a8416c15},
    };
    for (const TLensPin& p : pins) {
        // A fresh info for each row keeps the mask and offsets of a masked row from carrying over
        // into the next one.
        CFilterInfo info;
        info.rect = p.rect;
        if (p.masked) {
            info.mask = &mask;
            // Offsets of different size and sign make a swap of x and y, or a lost sign, change
            // the selected pixels and with them the hash.
            info.offsetX = 17;
            info.offsetY = -9;
        }
        for (bool threaded : {false, true}) {
            // The blur delivers its result in an output of its own, so the picture can serve both
            // runs without a copy. A new object for each run keeps state of the first out of the
            // second.
            CLensBlur blur;
            ASSERT_TRUE(blur.Start(info, picture, p.radius, p.exponent));
            RunLens(blur, threaded);
            // RunLens also returns on a cancel or when its guard runs out. The hash means
            // something only for a finished output, so the test stops here otherwise.
            ASSERT_TRUE(blur.IsDone());
            EXPECT_EQ(Hex(Hash(blur.GetOutput())), Hex(p.hash))
                << "radius " << p.radius << " p " << p.exponent << (threaded ? " threaded" : " one thread");
        }
    }
}

TEST(PinnedOutput, LensBlurAtTheEndsOfItsRanges)
{
    // White paint with black specks: the largest entries a disc row of the
    // whole-number path holds (radius 64), and one past it.
    CImageTile32 white;
    white.Resize(400, 150);
    white.FillRect(0, 0, 400, 150, 0xFFFFFFFF);
    // The specks are spread over the rows by the remainder: x = 0, 7, 14, 21 go to y = 0, 91, 32,
    // 123.
    for (int i = 0; i < 400; i += 7)
        white.SetPixel(i, (i * 13) % 150, 0xFF000000);
    // A huge disc over a wide picture, whose rows are loaded one at a time.
    CImageTile32 wide;
    // At height 90 only one row of rectangles fits, since 57 + 40 is 97. Eleven of them span the
    // width, the last from x = 710 to the right edge, and the random layer fills the rest.
    MakeBlockLayer(wide, 760, 90, 77);
    // The rows point at the two pictures above, which therefore have to stay alive and unchanged
    // until the loop is over.
    const struct {
        const CImageTile32* picture;
        int radius;
        double exponent;
        NRECT rect;
        uint64_t hash;
    } pins[] = {
        {&white, 64, 2.0, NRECT(0, 0, 400, 150), 0x2550dee3937d979b},
        {&white, 65, 2.0, NRECT(0, 40, 400, 30), 0x949b65e396693bde},
        {&wide, 300, 2.0, NRECT(0, 30, 760, 12), 0x78e6899104709677},
        {&wide, 280, 3.7, NRECT(5, 0, 750, 9), 0xb1bae4ada6c226e4},
    };
    for (const auto& p : pins) {
        CFilterInfo info;
        info.rect = p.rect;
        for (bool threaded : {false, true}) {
            CLensBlur blur;
            ASSERT_TRUE(blur.Start(info, *p.picture, p.radius, p.exponent));
            RunLens(blur, threaded);
            ASSERT_TRUE(blur.IsDone());
            EXPECT_EQ(Hex(Hash(blur.GetOutput())), Hex(p.hash))
                << "radius " << p.radius << " p " << p.exponent << (threaded ? " threaded" : " one thread");
        }
    }
}

TEST(PinnedOutput, TableFilters)
{
    CImageTile32 picture32;
    test::MakeRandomLayer(picture32, 530, 300, 81);
    // Tiles are 128 pixels wide, so this is the tile from x = 384 to 511 in the top row. Hash
    // records tile presence, so a filter that allocated it would be noticed even with all its
    // pixels still transparent.
    picture32.FillTile(3, 0, 0); // a transparent tile held as a fill, which stays missing
    CImageTile8 picture8;
    test::MakeRandomLayer(picture8, 530, 300, 82);
    CImageTile8 mask;
    test::MakeRandomMask(mask, 600, 360, 83);
    TLevelParam level;
    level.black = 20;
    level.white = 230;
    level.outBlack = 10;
    level.outWhite = 240;
    level.gamma = 0.7;
    double curve[256];
    // A falling curve from 255 at entry 0 to 51 at entry 255. Most entries are fractions, such as
    // 254.2 at entry 1, so a change in how a filter rounds its table can show in the hash.
    for (int i = 0; i < 256; ++i)
        curve[i] = 255.0 - i * 0.8;
    const struct {
        const char* name;
        bool masked;
        NRECT rect;
        uint64_t hash32;
        uint64_t hash8;
    } pins[] = {
        {"whole", false, NRECT(0, 0, 530, 300), 0x1f1af576f479736a, 0xe16d32177b17aee4},
        {"part", false, NRECT(130, -40, 300, 200), 0xd38adfe2cc2cffd0, 0x53be73e550a034d2},
        {"masked", true, NRECT(-10, 5, 560, 300), 0xf497f75d3ec38970, 0x75b79903cca51212},
    };
    for (const auto& p : pins) {
        CFilterInfo info;
        info.rect = p.rect;
        if (p.masked) {
            info.mask = &mask;
            info.offsetX = 13;
            info.offsetY = 29;
        }
        for (bool threaded : {false, true}) {
            // Sets the global switch for this turn and puts the old value back at its end, so the
            // mode does not leak into later tests.
            test::MultiThreadScope scope(threaded);
            CImageTile32 img32;
            // The filters work in place, so each mode needs a fresh copy; otherwise the second run
            // would start from the result of the first.
            img32.Copy(picture32);
            // The four filters run in a chain, each on the result of the one before, and one hash
            // covers them all. Their order is therefore part of the pinned value, and a mismatch
            // does not tell which filter caused it. The middle table keeps its default values,
            // unlike the two beside it.
            FilterLevel32(info, img32, level, TLevelParam(), level);
            FilterPoster32(info, img32, 5);
            FilterChannel32(info, img32, 140, 60, 300);
            FilterToneCurve32(info, img32, curve, curve, curve);
            EXPECT_EQ(Hex(Hash(img32)), Hex(p.hash32)) << p.name << (threaded ? " threaded" : " one thread");
            CImageTile8 img8;
            img8.Copy(picture8);
            FilterLevel8(info, img8, level);
            FilterPoster8(info, img8, 3);
            FilterToneCurve8(info, img8, curve);
            FilterHomogenize8(info, img8, 77);
            EXPECT_EQ(Hex(Hash(img8)), Hex(p.hash8)) << p.name << (threaded ? " threaded" : " one thread");
        }
    }
}

TEST(PinnedOutput, Mosaic)
{
    CImageTile32 picture32;
    MakeBlockLayer(picture32, 410, 290, 91);
    CImageTile8 picture8;
    test::MakeRandomLayer(picture8, 410, 290, 92);
    CImageTile8 mask;
    test::MakeRandomMask(mask, 450, 330, 93);
    // The cells of 5 x 7 and 9 x 9 do not divide the 128-pixel tiles, so some lie across tile
    // borders, and a cell 130 wide is wider than a tile. The 16 x 16 cells do divide a tile, but
    // not the picture: 410 leaves a last column of 10 pixels and 290 a last row of 2.
    const struct {
        int cw, ch, type;
        bool masked;
        NRECT rect;
        uint64_t hash32;
        uint64_t hash8;
    } pins[] = {
        {16, 16, 0, false, NRECT(0, 0, 410, 290), 0x1f0e79a6f8881ebb, 0xf9b2c949a604a1cc},
        {5, 7, 0, false, NRECT(3, 9, 300, 200), 0xed92074572900bd0, 0xb74cdc3e990e0ed2},
        {130, 3, 1, false, NRECT(-30, -30, 500, 400), 0xa857ee111231843f, 0x9ca4de809de63333},
        {9, 9, 0, true, NRECT(0, 0, 410, 290), 0xe7d21803b4279b99, 0xade2762f635f1840},
        {24, 40, 1, true, NRECT(50, 20, 330, 250), 0xafc3925826a426f4, 0x703be034a0a061d1},
    };
    for (const auto& p : pins) {
        CFilterInfo info;
        info.rect = p.rect;
        if (p.masked) {
            info.mask = &mask;
            info.offsetX = 7;
            info.offsetY = 11;
        }
        for (bool threaded : {false, true}) {
            test::MultiThreadScope scope(threaded);
            CImageTile32 img32;
            img32.Copy(picture32);
            // The filter reads one layer and writes another. The target begins as a copy of the
            // source, so the hash also covers the pixels the filter leaves alone.
            FilterMosaic32(info, picture32, img32, p.cw, p.ch, p.type);
            EXPECT_EQ(Hex(Hash(img32)), Hex(p.hash32))
                << p.cw << "x" << p.ch << " type " << p.type << (threaded ? " threaded" : " one thread");
            CImageTile8 img8;
            img8.Copy(picture8);
            FilterMosaic8(info, picture8, img8, p.cw, p.ch, p.type);
            EXPECT_EQ(Hex(Hash(img8)), Hex(p.hash8))
                << p.cw << "x" << p.ch << " type " << p.type << (threaded ? " threaded" : " one thread");
        }
    }
}

// The dialogs' start values, a little thicker and with every random on.
template <class T>
void LineValues(T& g)
{
    g.width = 6.5;
    g.density = 0.4;
    g.length = 0.6;
    // Random amounts above zero make the lines depend on the random sequence, so a caller has to
    // seed it before drawing to get repeatable bytes.
    g.lengthRandom = 0.3;
    g.densityRandom = 0.4;
    g.widthRandom = 0.5;
}

// One generator setting with a hash for each of the three target depths. DrawLines derives the
// taper settings from masked and lineMode, so they have no column here.
struct TLineCase {
    int kind; // 0 concentration, 1 speed, 2 burst
    bool antialias;
    bool highQuality;
    bool lineMode;
    bool masked;
    // Goes to waveCount. The wave amplitude and phase are set in every row, also where this is 0.
    int waves;
    uint64_t hash32, hash8, hash1;
};

template <class TTile>
void DrawLines(const TLineCase& c, const CImageTile8& mask, TTile& target)
{
    NRECT area(0, 0, 700, 520);
    // Seeds anew on every call, so the three targets and both thread modes start from the same
    // random sequence. Without it the second run would go on where the first stopped and could not
    // match the same hash.
    reru::srand(4321);
    // The settings shared by the three generators, applied through their base class. It has to run
    // before Draw, because it also sets the target.
    const auto common = [&](CLineGenerator& g) {
        LineValues(g);
        g.antialias = c.antialias;
        g.SetHighQuality(c.highQuality);
        g.SetLineMode(c.lineMode);
        g.waveCount = c.waves;
        g.waveAmplitude = 0.15;
        g.wavePhase = 0.3;
        if (c.masked) {
            g.SetMask(&mask, 12, -8);
            // A masked row gets a clip rectangle as well, so the one flag covers both limits
            // together.
            g.SetClipRect(100, 60, 500, 400);
        }
        // The choice has to be made at compile time: a pointer to one layer type does not convert
        // to the others, and only the matching branch is compiled. Exactly one target is set.
        if constexpr (std::is_same_v<TTile, CImageTile32>) {
            g.target32 = &target;
            g.colour32 = 0xE0204080;
        } else if constexpr (std::is_same_v<TTile, CImageTile8>) {
            g.target8 = &target;
            g.value8 = 230;
        } else {
            g.target1 = &target;
            g.value1 = 1;
        }
    };
    if (c.kind == 0) {
        CConcentLine g;
        common(g);
        g.aspect = 0.3;
        g.Draw(area, 1.0, 330, 270);
    } else if (c.kind == 1) {
        CRyusenLine g;
        common(g);
        g.angle = 0.4;
        // Derived from the mask flag, so the speed rows cover both settings: the unmasked row
        // tapers, the two masked ones do not.
        g.taper = !c.masked;
        g.Draw(area, 1.0);
    } else {
        CUniLine g;
        common(g);
        g.positionRandom = 0.2;
        // Off only for the burst row in line mode, which covers both settings without another
        // column.
        g.taperInner = !c.lineMode;
        g.Draw(area, 1.0, 350, 250);
    }
}

TEST(PinnedOutput, LineGenerators)
{
    // The 32-bit and 8-bit lines are drawn over random paint, so the hash depends on how they
    // combine with what lies below and not on their shape alone.
    CImageTile32 under32;
    test::MakeRandomLayer(under32, 700, 520, 101);
    CImageTile8 under8;
    test::MakeRandomLayer(under8, 700, 520, 102);
    CImageTile8 mask;
    test::MakeRandomMask(mask, 760, 560, 103);
    const TLineCase cases[] = {
        {0, true, true, false, false, 0, 0xb8c25a2e6636515b, 0xde657347cf9f2f70, 0x4e24446a904486ca},
        {0, true, false, false, true, 3, 0x33fa2ded739a99a4, 0x0c1628fdf00436b4, 0xf1958477f820c890},
        {0, false, false, false, false, 0, 0x6ba34571d273ff57, 0x6ec18df43fe958a2, 0xcd746f8126203ddb},
        {0, true, false, true, false, 0, 0xe516046c256d3b2d, 0x2885ba6a82093666, 0x33b1209dd64f5bdb},
        {1, true, true, false, false, 0, 0xa0c81a02f60613c4, 0x0b63ef90e1738775, 0x567b743173e98f5b},
        {1, false, true, false, true, 0, 0xfb77f6250497f3ba, 0x22c39dee7526d26a, 0x02095d5f36392127},
        {1, true, false, true, true, 0, 0xa74ea8ba71da9267, 0x26c1e6af570b25dd, 0x1dcae8ed5556642e},
        {2, true, true, false, false, 5, 0x786969e49b33880e, 0x200fe907640f8dbe, 0xeae6f03ebe43ba31},
        {2, false, false, false, true, 0, 0x757bce58f8c9ea84, 0x762ebffb00d2a468, 0xcce5bdfdbbea8fae},
        {2, true, false, true, false, 0, 0xcf463d6add89a97c, 0x482f2081f9471d02, 0x807bd9c31b43a29a},
    };
    int n = 0;
    for (const TLineCase& c : cases) {
        for (bool threaded : {false, true}) {
            test::MultiThreadScope scope(threaded);
            // Rows are numbered from 0 in table order, so "case 4 threaded" is the first speed row
            // on the worker runner.
            const std::string what = "case " + std::to_string(n) + (threaded ? " threaded" : " one thread");
            CImageTile32 img32;
            img32.Copy(under32);
            DrawLines(c, mask, img32);
            EXPECT_EQ(Hex(Hash(img32)), Hex(c.hash32)) << what;
            CImageTile8 img8;
            img8.Copy(under8);
            DrawLines(c, mask, img8);
            EXPECT_EQ(Hex(Hash(img8)), Hex(c.hash8)) << what;
            CImageTile1 img1;
            // The 1-bit target has no picture below it; it is a newly sized layer for each run.
            img1.Resize(700, 520);
            DrawLines(c, mask, img1);
            EXPECT_EQ(Hex(Hash(img1)), Hex(c.hash1)) << what;
        }
        // Counted after both thread modes, so the two runs of a row report the same number.
        ++n;
    }
}

TEST(PinnedOutput, LineGeneratorsInMoreThanOneBatch)
{
    // Thin burst lines, more than one batch of them, onto paint.
    CImageTile8 under;
    test::MakeRandomLayer(under, 900, 640, 111);
    for (bool threaded : {false, true}) {
        test::MultiThreadScope scope(threaded);
        CImageTile8 img;
        img.Copy(under);
        CUniLine g;
        LineValues(g);
        // Width and density replace what LineValues has just set (6.5 and 0.4), so these lines
        // have to stay below that call.
        g.width = 0.4;
        g.density = 1.0;
        g.SetHighQuality(true);
        NRECT area(0, 0, 900, 640);
        // Seeded inside the loop, so that both modes draw the same lines and can share one hash.
        reru::srand(99);
        // Here the target layer is passed in the call instead of being set through target8
        // beforehand, as DrawLines does.
        g.Draw8(img, area, 1.0, 450, 320, 200);
        EXPECT_EQ(Hex(Hash(img)), Hex(0xca3a1749961e6658)) << (threaded ? " threaded" : " one thread");
    }
}

} // namespace
} // namespace reru
