// The image runs' lines: labels, times from the clock, headings and blank
// lines in their order; and the tiles the allocation run makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenchTestSupport.h"
#include "devtools/ImageBenchRuns.h"

using namespace reru;

namespace {

// Every label followed by the clock's step and " ms"; "" and "[..]" lines
// stay as they are.
std::vector<std::string> Results(const std::vector<std::string>& labels, uint32_t step)
{
    // With a step of 7, "Rot: " becomes "Rot: 7 ms", while "" and "[64]" pass through unchanged.
    // The empty test comes first, so the first character is looked at only when there is one.
    std::vector<std::string> out;
    for (const std::string& l : labels)
        out.push_back(l.empty() || l[0] == '[' ? l : l + std::to_string(step) + " ms");
    return out;
}

} // namespace

TEST(ImageBenchRuns, EachRunWritesItsLinesInOrder)
{
    struct Case {
        const char* name;
        void (*run)(TBenchContext&);
        std::vector<std::string> labels;
    };
    // The labels are listed in the order of writing, with blank lines and headings in their
    // places, because the whole list is compared at once. A new measurement in a run needs its
    // label at the same position here.
    const std::vector<Case> cases = {
        {"Fill 1", RunFill1, {"Fill Once: ", "Fill PS: ", "Fill Cache: "}},
        {"Fill 8", RunFill8, {"Fill Once: ", "Fill PS: ", "Fill Cache: "}},
        {"Fill 32", RunFill32, {"Fill Once: ", "Fill PS: ", "Fill PS (DA): ", "Fill Cache: "}},
        {"Fill 64/16",
         RunFill64,
         {"[64]", "Fill Once: ", "Fill PS: ", "Fill PS (DA): ", "Fill Cache: ", "", "[16]", "Fill PS: ",
          "Fill Cache: "}},
        {"Mipmap",
         RunMipmap,
         {"Mipmap 64: ", "Mipmap 16: ", "Mipmap 32: ", "Mipmap 32 (Bst): ", "Mipmap 8: ", "Mipmap 32 (Part): ",
          "Mipmap 8 (Part): "}},
        {"Circle",
         RunCircle,
         {"AB Tbl 500: ", "AB Tbl 2000: ", "",
          "Circle 64 (NA): ", "Circle 64 (AA): ", "Circle 64 (AB): ", "Circle 64 (AB/MT): ",
          "Circle 64 (FastTest): ", "",
          "Circle 16 (NA): ", "Circle 16 (AA): ", "Circle 16 (AB): ", "Circle 16 (AA/MT): ", "",
          "Circle 32 (NA): ", "Circle 32 (AA): ", "Circle 32 (AB): ", "Circle 32 (AB/MT): ",
          "Circle 32 (FastTest): ", "",
          "Circle 8 (NA): ", "Circle 8 (AA): ", "Circle 8 (MT): ", "Circle 8 (Test): ", "Circle 8 (Abo): ",
          "Circle 8 (Test/Abo): ", "Circle 8 (Test Fade): ", "Circle 8 (FastTest Abo): ", "Circle 8 (FastTest): ",
          "",
          "Circle 1: ", "Circle 1 (Fast): ", "Circle 1 (MT): "}},
        {"Rot", RunRot, {"Rot (NA): ", "Rot: ", "Rot MT: "}},
        {"Alloc", RunAlloc, {"Alloc T: ", "Alloc T (NC): ", "Alloc P (Pixel): ", "Alloc P (Fill): "}},
        {"Line", RunLine, {"Line T: ", "Line P: ", "Line T (A): ", "Line P (A): "}},
        {"Set/Get",
         RunSetGet,
         {"Set (Tiled): ", "Set (Tiled/Cache): ", "Set (Tiled/DL): ", "Set (Plain): ", "Set (Plain/Ptr): ", "",
          "Get (Tiled): ", "Get (Tiled/Cache): ", "Get (Plain): ", "Get (Plain/Ptr): "}},
    };
    for (const Case& c : cases) {
        bt::RecordingSink sink;
        // Left over on purpose: the run has to remove it before writing.
        sink.lines = {"old line"};
        bt::StepClock clock(7);
        TBenchContext ctx = bt::SmallContext(sink, clock);
        c.run(ctx);
        // Exactly one clear; a second one halfway would throw away results already written.
        EXPECT_EQ(sink.clears, 1) << c.name;
        EXPECT_EQ(sink.lines, Results(c.labels, 7)) << c.name;
    }
}

TEST(ImageBenchRuns, CircleRunsAtTheirOwnSizeDrawOnTheImages)
{
    // The circles of the measurement lie at (1000 + 50 i, ...), so they need
    // an image large enough to meet them; the run must still finish quickly
    // with two circles per run.
    bt::RecordingSink sink;
    bt::StepClock clock(1);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    // With two circles, i is 0 and 1, which puts them at 1000 and 1050, both within 1200.
    ctx.sizes.image = 1200;
    RunCircle(ctx);
    // 28 timings and 5 blank lines, the same count as for "Circle" in the table above.
    EXPECT_EQ(sink.lines.size(), 33u);
}

TEST(ImageBenchRuns, AllocPassMakesEveryTileAfreshOrKeepsThem)
{
    CImageTile32 image;
    // 5000 / 128 is a little over 39, so there are 40 tiles each way and 1600 in all. The last row
    // and column of tiles begin at 4992 and are cut off by the image's edge.
    ASSERT_TRUE(image.Resize(5000, 5000));
    // Mark a second pixel in every tile, so that a fresh tile shows.
    for (int y = 0; y < 5000; y += 128)
        for (int x = 0; x < 5000; x += 128)
            image.SetPixel(x + 1, y + 1, 0xFF0000FFu);

    // Counts either the tiles that exist or those still carrying the mark. The mark sits one pixel
    // right of and below the grid point that the pass writes, so the pass cannot overwrite it; it
    // vanishes only if the tile is made anew.
    auto count = [&](bool marked) {
        int tiles = 0, withMark = 0;
        for (int r = 0; r < image.TileCountY(); ++r)
            for (int c = 0; c < image.TileCountX(); ++c) {
                tiles += image.HasTileImage(c, r) ? 1 : 0;
                withMark += image.GetPixel(c * 128 + 1, r * 128 + 1) == 0xFF0000FFu ? 1 : 0;
            }
        return marked ? withMark : tiles;
    };
    ASSERT_EQ(count(false), 1600);

    // The pass that keeps the tiles goes first, since the clearing one destroys the marks both
    // checks depend on.
    AllocTilesPass(image, false);
    EXPECT_EQ(count(false), 1600);
    EXPECT_EQ(count(true), 1600) << "without clearing the tiles stay";
    // 128 * 39 = 4992 is the last grid point, so the pass reached the far corner.
    EXPECT_EQ(image.GetPixel(128 * 39, 128 * 39), 0xFF00FF00u);

    AllocTilesPass(image, true);
    EXPECT_EQ(count(false), 1600) << "one tile made per grid point";
    // The tile count alone would be 1600 either way; the lost marks are what show that the old
    // tiles were dropped.
    EXPECT_EQ(count(true), 0) << "every tile was made from none";
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF00FF00u);
}
