/*
 * Checks that the ways of rebuilding a layer from its start copy and the coverage buffers agree
 * byte for byte. ComposeRect is compared with ComposeRectPlain, and CComposeTracker, which
 * rebuilds what changed since its last call, is compared with ComposeRect. Each comparison works
 * on two Images built from the same seed, so that both sides start equal and neither sees the
 * other's writes. A tracker has to be armed while the layer equals its start copy and the buffers
 * are empty, and must then be told of each changed area.
 */
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include "BrushCanvas.h"
#include "brush/StrokeComposite.h"
#include "image/SpanKernels32.h"

namespace {

using reru::CComposeTracker;
using reru::CImageTile16;
using reru::CImageTile32;
using reru::CImageTile8;
using reru::NRECT;
using reru::TCoverPaint;

// Scattered values with runs, whole tiles held only as fill values, tiles without pixels.
template <class TTile>
void Scatter(TTile& image, std::mt19937& rng, uint64_t mask)
{
    // Runs of 1 to 5 equal pixels start 1 to 6 columns apart, so a run may overwrite part of the
    // one before or leave a gap of up to five pixels.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = int(rng() % 9); x < image.Width(); x += 1 + int(rng() % 6)) {
            // The masks used here are at most 32 bits wide, so the upper draw is masked away.
            const uint64_t v = ((uint64_t(rng()) << 32) | rng()) & mask;
            const int run = 1 + int(rng() % 5);
            for (int k = 0; k < run && x + k < image.Width(); ++k)
                image.SetPixel(x + k, y, typename TTile::Pixel(v));
        }
    // These two come after the pixel loop, since they replace whatever it left in those tiles. The
    // mask cuts the fill to the pixel size: 0xFF gives 0x80 and 0xFFFF gives 0xFF80.
    image.FillTile(1, 0, typename TTile::Pixel(0xFF00FF80u & mask));
    image.DeleteTile(0, 1);
}

// A layer and its start copy in both depths, with the coverage buffers to paint through. The
// contents depend on the seed alone, so two objects with one seed are equal and can go through two
// different routines.
struct Images {
    CImageTile32 layer32, start32;
    CImageTile8 layer8, start8;
    CImageTile8 cover, cover2;
    CImageTile16 cover16;

    explicit Images(uint32_t seed)
    {
        std::mt19937 rng(seed);
        layer32.Resize(300, 260);
        start32.Resize(300, 260);
        layer8.Resize(300, 260);
        start8.Resize(300, 260);
        // The buffers are wider and lower than the 300 x 260 layers, so even with no offset the
        // last ten layer rows have no coverage over them.
        cover.Resize(320, 250);
        cover2.Resize(320, 250);
        cover16.Resize(320, 250);
        // One generator feeds the calls in turn, so their order decides the contents, and the
        // start copy differs from the layer. A pixel that is not restored therefore shows.
        Scatter(layer32, rng, 0xFFFFFFFFu);
        Scatter(start32, rng, 0xFFFFFFFFu);
        Scatter(layer8, rng, 0xFF);
        Scatter(start8, rng, 0xFF);
        Scatter(cover, rng, 0xFF);
        Scatter(cover2, rng, 0xFF);
        Scatter(cover16, rng, 0xFFFF);
    }
};

TEST(StrokeComposite, OnePassRebuildGivesTheBytesOfRestoreAndBlits)
{
    // In order: the whole layer, one cut at the top left, one cut at the bottom right, a strip
    // over columns 127 to 129 that straddles a tile border, one without width, and one beyond the
    // right edge.
    const NRECT rects[] = {NRECT(0, 0, 300, 260), NRECT(-20, -7, 150, 90), NRECT(120, 100, 250, 200),
                           NRECT(127, 1, 3, 255), NRECT(5, 5, 0, 10), NRECT(400, 10, 10, 10)};
    // The offset is added to a layer position to find the buffer position. With -130, layer column
    // 130 reads buffer column 0 and those before it read none; with 130, layer rows from 120 on
    // fall below the 250 buffer rows.
    const int offsets[][2] = {{0, 0}, {3, -2}, {-130, 17}, {25, 130}};
    for (const NRECT& r : rects)
        for (const auto& o : offsets) {
            // Fresh images for each rectangle and offset; the modes then run one after another on
            // the same pair, so a later mode also has to clear away what the earlier one painted.
            Images a(1), b(1);
            SCOPED_TRACE(testing::Message() << "rect " << r.x << "," << r.y << " " << r.width << "x" << r.height
                                            << " origin " << o[0] << "," << o[1]);
            for (const int mode : {39, 6, 30}) {
                // A paint names either an 8-bit or a 16-bit buffer and leaves the other null. For
                // 32-bit layers the colour counts and the value after it is 0; the 8-bit layers
                // below have it the other way round.
                const TCoverPaint pa[] = {{&a.cover, nullptr, 0xFF3060C0, 0, mode},
                                          {&a.cover2, nullptr, 0x80E0D0A0, 0, mode}};
                const TCoverPaint pb[] = {{&b.cover, nullptr, 0xFF3060C0, 0, mode},
                                          {&b.cover2, nullptr, 0x80E0D0A0, 0, mode}};
                reru::ComposeRect(a.layer32, a.start32, o[0], o[1], r, pa);
                reru::ComposeRectPlain(b.layer32, b.start32, o[0], o[1], r, pb);
                ASSERT_TRUE(brushtest::SamePixels(a.layer32, b.layer32)) << "mode " << mode;
                // The 16-bit buffer goes through a paint of its own, over a rectangle that still
                // shows the two 8-bit paints.
                const TCoverPaint qa[] = {{nullptr, &a.cover16, 0xFF102030, 0, mode}};
                const TCoverPaint qb[] = {{nullptr, &b.cover16, 0xFF102030, 0, mode}};
                reru::ComposeRect(a.layer32, a.start32, o[0], o[1], r, qa);
                reru::ComposeRectPlain(b.layer32, b.start32, o[0], o[1], r, qb);
                ASSERT_TRUE(brushtest::SamePixels(a.layer32, b.layer32)) << "16-bit, mode " << mode;
            }
            for (const int mode : {25, 4}) {
                const TCoverPaint pa[] = {{&a.cover, nullptr, 0, 200, mode}, {&a.cover2, nullptr, 0, 40, mode}};
                const TCoverPaint pb[] = {{&b.cover, nullptr, 0, 200, mode}, {&b.cover2, nullptr, 0, 40, mode}};
                reru::ComposeRect(a.layer8, a.start8, o[0], o[1], r, pa);
                reru::ComposeRectPlain(b.layer8, b.start8, o[0], o[1], r, pb);
                ASSERT_TRUE(brushtest::SamePixels(a.layer8, b.layer8)) << "mode " << mode;
                const TCoverPaint qa[] = {{nullptr, &a.cover16, 0, 170, mode}};
                const TCoverPaint qb[] = {{nullptr, &b.cover16, 0, 170, mode}};
                reru::ComposeRect(a.layer8, a.start8, o[0], o[1], r, qa);
                reru::ComposeRectPlain(b.layer8, b.start8, o[0], o[1], r, qb);
                ASSERT_TRUE(brushtest::SamePixels(a.layer8, b.layer8)) << "16-bit, mode " << mode;
            }
        }
}

// Two buffers whose tiles over the same place hold only fill values, and different ones: each
// paint puts down its own buffer's value.
TEST(StrokeComposite, BuffersHeldAsDifferentFillsPaintTheirOwnValues)
{
    for (const int mode : {39, 6, 30}) {
        Images a(2), b(2);
        // Scatter fills this tile with 0x80 in both buffers, so the other test could not tell them
        // apart there. The second one gets 0x20 here, and painting one fill value twice would now
        // show.
        a.cover.FillTile(1, 0, 0x80);
        a.cover2.FillTile(1, 0, 0x20);
        b.cover.FillTile(1, 0, 0x80);
        b.cover2.FillTile(1, 0, 0x20);
        const TCoverPaint pa[] = {{&a.cover, nullptr, 0xFF3060C0, 0, mode}, {&a.cover2, nullptr, 0x80E0D0A0, 0, mode}};
        const TCoverPaint pb[] = {{&b.cover, nullptr, 0xFF3060C0, 0, mode}, {&b.cover2, nullptr, 0x80E0D0A0, 0, mode}};
        reru::ComposeRect(a.layer32, a.start32, 0, 0, NRECT(0, 0, 300, 260), pa);
        reru::ComposeRectPlain(b.layer32, b.start32, 0, 0, NRECT(0, 0, 300, 260), pb);
        ASSERT_TRUE(brushtest::SamePixels(a.layer32, b.layer32)) << "mode " << mode;
    }
}

TEST(StrokeComposite, RebuildingLeavesUntouchedTilesWithoutPixels)
{
    CImageTile32 layer, start;
    CImageTile8 cover;
    layer.Resize(512, 512);
    start.Resize(512, 512);
    cover.Resize(512, 512);
    // Fill leaves the tiles as plain fill values without pixels of their own, which is the state
    // the count at the end relies on.
    layer.Fill(0xFFFFFFFF);
    start.Fill(0xFFFFFFFF);
    cover.SetPixel(300, 300, 255);
    const TCoverPaint paint[] = {{&cover, nullptr, 0xFF000000, 0, 39}};
    reru::ComposeRect(layer, start, 0, 0, NRECT(0, 0, 512, 512), paint);
    EXPECT_EQ(layer.GetPixel(300, 300), 0xFF000000u);
    EXPECT_EQ(layer.GetPixel(10, 10), 0xFFFFFFFFu);
    // Four by four tiles cover 512 pixels, so a tile has 128 a side and (300, 300) lies in tile
    // (2, 2). That one needs pixels; giving them to the others would cost memory for an unchanged
    // white.
    int tiles = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            tiles += layer.HasTileImage(c, r) ? 1 : 0;
    EXPECT_EQ(tiles, 1);
}

// A stroke's coverage growing and, with soft erasers and mixing, also falling, call after
// call: the tracker rebuilds only what changed and must end where whole rebuilds end.
TEST(StrokeComposite, TrackedRebuildsMatchWholeRebuildsCallAfterCall)
{
    // One stroke per way of painting: 32-bit normal, erasing and protect alpha, 8-bit paint.
    for (const int strokeMode : {39, 30, 6, 25}) {
        // Mode 25 is the stroke on the 8-bit layers; the other three paint the 32-bit ones.
        const bool eight = strokeMode == 25;
        SCOPED_TRACE(strokeMode);
        Images tracked(5), whole(5);
        // Pen-down: the layer is its start copy and the buffers are empty.
        tracked.start32.Copy(tracked.layer32);
        // A tracker looks at changes of coverage alone, so a layer that differed from its start
        // copy when armed would keep the difference wherever the coverage stays the same.
        whole.start32.Copy(whole.layer32);
        tracked.start8.Copy(tracked.layer8);
        whole.start8.Copy(whole.layer8);
        for (Images* im : {&tracked, &whole}) {
            im->cover.Clear();
            im->cover2.Clear();
            im->cover16.Clear();
        }
        CComposeTracker tracker;
        // Without this the tracker rebuilds whole rectangles, as the last test shows, and the
        // comparison would prove nothing about tracking.
        tracker.Arm();
        std::mt19937 rng(9);
        const int ox = 7, oy = -5;
        for (int call = 0; call < 60; ++call) {
            // Change a few blocks of the buffers, then rebuild the area they lie in.
            NRECT r;
            for (int k = 0; k < 3; ++k) {
                const int bx = int(rng() % 300), by = int(rng() % 240), bw = 1 + int(rng() % 60),
                          bh = 1 + int(rng() % 40);
                // The new value replaces the old one whatever it was, so coverage falls as often
                // as it rises and may drop back to 0.
                const uint8_t v = uint8_t(rng());
                const uint16_t v16 = uint16_t(rng());
                const int which = int(rng() % 3);
                for (int y = by; y < by + bh; ++y)
                    for (int x = bx; x < bx + bw; ++x)
                        for (Images* im : {&tracked, &whole}) {
                            // A block goes into one of the three buffers, the same one in both
                            // sets, so the tracker has to notice a change in any of them while the
                            // other two stand still.
                            if (which == 0)
                                im->cover.SetPixel(x, y, v);
                            else if (which == 1)
                                im->cover2.SetPixel(x, y, v);
                            else
                                im->cover16.SetPixel(x, y, v16);
                        }
                // The area is in layer coordinates, hence the offset is taken off. It starts up to
                // two columns early and is four wider, so it still holds the block: at bx 100 and
                // a shift of 2 it begins at 91, the block at 93. The random shift varies how the
                // area lies on the tiles.
                r.Union(NRECT(bx - ox - int(rng() % 3), by - oy - 1, bw + 4, bh + 2));
            }
            if (eight) {
                const TCoverPaint pt[] = {{&tracked.cover, nullptr, 0, 210, 25},
                                          {&tracked.cover2, nullptr, 0, 30, 25},
                                          {nullptr, &tracked.cover16, 0, 120, 25}};
                const TCoverPaint pw[] = {{&whole.cover, nullptr, 0, 210, 25},
                                          {&whole.cover2, nullptr, 0, 30, 25},
                                          {nullptr, &whole.cover16, 0, 120, 25}};
                tracker.Compose(tracked.layer8, tracked.start8, ox, oy, r, pt);
                reru::ComposeRect(whole.layer8, whole.start8, ox, oy, r, pw);
                // The whole layer is compared after each call, so an error is reported at the call
                // that made it and not after later rebuilds have covered it.
                ASSERT_TRUE(brushtest::SamePixels(tracked.layer8, whole.layer8)) << "call " << call;
            } else {
                const int mode = strokeMode;
                const TCoverPaint pt[] = {{&tracked.cover, nullptr, 0xFF3060C0, 0, mode},
                                          {&tracked.cover2, nullptr, 0xC0E0D0A0, 0, mode},
                                          {nullptr, &tracked.cover16, 0xFF102030, 0, mode}};
                const TCoverPaint pw[] = {{&whole.cover, nullptr, 0xFF3060C0, 0, mode},
                                          {&whole.cover2, nullptr, 0xC0E0D0A0, 0, mode},
                                          {nullptr, &whole.cover16, 0xFF102030, 0, mode}};
                tracker.Compose(tracked.layer32, tracked.start32, ox, oy, r, pt);
                reru::ComposeRect(whole.layer32, whole.start32, ox, oy, r, pw);
                ASSERT_TRUE(brushtest::SamePixels(tracked.layer32, whole.layer32)) << "call " << call;
            }
        }
    }
}

TEST(StrokeComposite, ADisarmedTrackerRebuildsTheWholeRectangle)
{
    Images im(3);
    CComposeTracker tracker;
    // A value that comes from neither the start copy nor the paint. No coverage has changed, so a
    // tracker that looked for changes would leave it standing.
    im.layer32.SetPixel(50, 50, 0x12345678);
    const TCoverPaint paint[] = {{&im.cover, nullptr, 0xFF000000, 0, 39}};
    tracker.Compose(im.layer32, im.start32, 0, 0, NRECT(40, 40, 20, 20), paint);
    // The expected pixel is built by hand: begin with the start copy, then blend one pixel of
    // coverage over it in place, using the same mode and colour as the paint.
    uint32_t expected = im.start32.GetPixel(50, 50);
    const uint8_t c = im.cover.GetPixel(50, 50);
    reru::TDrawMode m;
    m.mode = 39;
    m.color = 0xFF000000;
    reru::BltLine8To32(m, &c, 0, &expected, 0, 1);
    EXPECT_EQ(im.layer32.GetPixel(50, 50), expected);
}

} // namespace
