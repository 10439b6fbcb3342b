/*
 * Checks the record that tells a filter where to work, and the helpers that act on it. Setup
 * derives a rectangle in layer coordinates from the selection mask, FilterTileRange turns a
 * rectangle into tiles, and MakeFilterTileItems builds one work item for each chosen tile, which
 * RunFilterTileItems passes to a worker. MergeMasked then mixes a filtered image back into its
 * target through the mask. Layer and canvas coordinates differ by the record's offset, which is
 * added to a layer position before the mask is read.
 */
#include "filters/engine/FilterInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "FilterTestImages.h"
#include "filters/engine/FilterTileWork.h"
#include "filters/engine/MergeMasked.h"
#include "foundation/MultiThread.h"

namespace reru {
namespace {

// The Setup test compares this function's address with the stored callback.
bool NoProgress(TProgressInfo) { return true; }

TEST(FilterInfo, StartsEmpty)
{
    const CFilterInfo info;
    EXPECT_EQ(info.progress, nullptr);
    EXPECT_EQ(info.mask, nullptr);
    EXPECT_EQ(info.rect, NRECT());
    EXPECT_EQ(info.offsetX, 0);
    EXPECT_EQ(info.offsetY, 0);
}

// The painted mask touches tiles (2, 1) and (4, 5), which together span x 256 to 639 and y 128 to
// 767. Taking off the offset (40, 30) gives the rectangle (216, 98, 384, 640). It reaches below
// the 500-row layer, so Setup does not clip it. Without a mask, or with one that has no tiles in
// use, the rectangle is the whole layer and the mask pointer stays null.
TEST(FilterInfo, SetupTakesTheSelectionsTileBoundsInLayerCoordinates)
{
    CImageTile8 empty, painted, filled, noContent;
    empty.Resize(1000, 800);
    painted.Resize(1000, 800);
    painted.SetPixel(300, 140, 9);   // tile (2, 1)
    painted.SetPixel(520, 700, 255); // tile (4, 5)
    filled.Resize(1000, 800);
    filled.FillTile(3, 2, 255); // a whole selected tile, held only as a fill value
    noContent.Resize(1000, 800);
    noContent.AllocTile(1, 1); // a tile of zeros still counts as pixels

    const struct {
        const char* name;
        const CImageTile8* mask;
        bool kept;
        NRECT rect;
    } cases[] = {
        {"none", nullptr, false, NRECT(0, 0, 600, 500)},
        {"empty", &empty, false, NRECT(0, 0, 600, 500)},
        {"painted", &painted, true, NRECT(256 - 40, 128 - 30, 384, 640)},
        {"fill only", &filled, true, NRECT(384 - 40, 256 - 30, 128, 128)},
        {"tile of zeros", &noContent, true, NRECT(128 - 40, 128 - 30, 128, 128)},
    };
    for (const auto& c : cases) {
        CImageTile32 layer32;
        CImageTile8 layer8;
        CImageTile1 layer1;
        layer32.Resize(600, 500);
        layer8.Resize(600, 500);
        layer1.Resize(600, 500);
        // One setup for each layer depth; all three must fill the record alike.
        CFilterInfo infos[3];
        infos[0].Setup32(layer32, 40, 30, c.mask, NoProgress);
        infos[1].Setup8(layer8, 40, 30, c.mask, NoProgress);
        infos[2].Setup1(layer1, 40, 30, c.mask, NoProgress);
        for (const CFilterInfo& info : infos) {
            EXPECT_EQ(info.mask, c.kept ? c.mask : nullptr) << c.name;
            EXPECT_EQ(info.rect, c.rect) << c.name;
            EXPECT_EQ(info.offsetX, 40) << c.name;
            EXPECT_EQ(info.offsetY, 30) << c.name;
            EXPECT_EQ(info.progress, NoProgress) << c.name;
        }
    }
}

TEST(FilterInfo, MaskValueIsReadAtTheCanvasPosition)
{
    CImageTile8 mask;
    mask.Resize(300, 300);
    mask.SetPixel(110, 95, 77);
    CFilterInfo info;
    // With no mask everything counts as fully selected.
    EXPECT_EQ(info.MaskAt(10, 20), 255);
    info.mask = &mask;
    info.offsetX = 100;
    info.offsetY = 75;
    // Layer position (10, 20) plus the offset (100, 75) is (110, 95) on the canvas, where the 77
    // was set.
    EXPECT_EQ(info.MaskAt(10, 20), 77);
    EXPECT_EQ(info.MaskAt(110, 95), 0);
    // This lands at canvas x = -100, and a position off the mask reads as unselected.
    EXPECT_EQ(info.MaskAt(-200, 20), 0);
}

// The start is divided by 128 and cut toward zero, so -100 gives 0 and -130 gives -1. The size is
// divided rounding up before the two extra tiles are added: 300 gives 3 + 2 = 5, 128 gives 1 + 2 =
// 3 and 0 gives 2. The extra tiles cover a rectangle that starts partway into a tile.
TEST(FilterInfo, TileRangeTruncatesTowardZeroAndAddsTwoTiles)
{
    const struct {
        NRECT rect, range;
    } cases[] = {
        {NRECT(0, 0, 300, 200), NRECT(0, 0, 5, 4)},
        {NRECT(128, 256, 128, 1), NRECT(1, 2, 3, 3)},
        {NRECT(129, 255, 0, 0), NRECT(1, 1, 2, 2)},
        {NRECT(-100, -130, 10, 1000), NRECT(0, -1, 3, 10)},
        {NRECT(-300, 0, 128, 129), NRECT(-2, 0, 3, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterTileRange(c.rect), c.range) << c.rect.x << "," << c.rect.y;
}

// Each mixed channel is (s x m + d x (255 - m)) / 255, rounded down. In the fifth case alpha is
// (255 x 64 + 128 x 191) / 255 = 159, or 9F, and blue is 48 x 64 / 255 = 12, or 0C.
TEST(MergeMasked, PixelMixesTable)
{
    const struct {
        uint32_t s, d;
        uint8_t m;
        uint32_t want;
    } cases[] = {
        {0xFFFFFFFF, 0xFF000000, 128, 0xFF808080},
        {0xFFFFFFFF, 0x00000000, 128, 0x80FFFFFF}, // a transparent target takes the colour whole
        {0x40123456, 0x00ABCDEF, 255, 0x40123456},
        {0x40123456, 0x00ABCDEF, 0, 0x00ABCDEF},
        // Equal channels stay untouched, alpha is mixed always.
        {0xFF10FF30, 0x8010FF00, 64, 0x9F10FF0C},
        {0x00000000, 0xFF204060, 128, 0x7F0F1F2F},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergePixel32(c.s, c.d, c.m), c.want) << std::hex << c.s << " " << c.d << " " << int(c.m);

    const struct {
        uint8_t s, d, m, want;
    } grey[] = {{255, 0, 128, 128}, {0, 255, 128, 127}, {200, 10, 255, 200}, {200, 10, 0, 10}, {100, 100, 77, 100}};
    for (const auto& c : grey)
        EXPECT_EQ(MergePixel8(c.s, c.d, c.m), c.want) << int(c.s) << " " << int(c.d) << " " << int(c.m);
}

TEST(MergeMasked, ClipsToTheRectangleAndReadsTheMaskAtCanvasPositions)
{
    CImageTile32 target, filtered;
    target.Resize(400, 300);
    filtered.Resize(400, 300);
    target.FillRect(0, 0, 400, 300, 0xFF000000);
    filtered.FillRect(0, 0, 400, 300, 0xFFFFFFFF);
    CImageTile8 mask;
    mask.Resize(500, 500);
    mask.FillRect(0, 0, 500, 500, 128);
    // In layer coordinates this block starts at (150 - 50, 100 - 20) = (100, 80).
    mask.FillRect(150, 100, 10, 10, 255);
    CFilterInfo info;
    info.mask = &mask;
    info.offsetX = 50;
    info.offsetY = 20;
    // Starts left of the layer, so only columns 0 to 289 can change.
    info.rect = NRECT(-10, 60, 300, 100);
    MergeMasked32(info, filtered, target);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            uint32_t want = 0xFF000000;
            if (x < 290 && y >= 60 && y < 160)
                want = x >= 100 && x < 110 && y >= 80 && y < 90 ? 0xFFFFFFFF : 0xFF808080;
            ASSERT_EQ(target.GetPixel(x, y), want) << x << "," << y;
        }
}

TEST(MergeMasked, CreatesNoTileWhereNothingChanges)
{
    CImageTile8 target, filtered, mask;
    target.Resize(512, 256);
    filtered.Resize(512, 256);
    filtered.FillTile(3, 1, 200); // off the selection
    filtered.SetPixel(10, 10, 90);
    mask.Resize(512, 256);
    mask.FillRect(0, 0, 128, 128, 255);
    CFilterInfo info;
    info.Setup8(target, 0, 0, &mask, nullptr);
    // Setup narrowed the rectangle to the one selected tile. Widening it again makes the merge
    // cover the unselected tiles, where it must not create pixels.
    info.rect = NRECT(0, 0, 512, 256);
    MergeMasked8(info, filtered, target);
    EXPECT_EQ(test::TilesWithPixels(target), 1);
    EXPECT_EQ(target.GetPixel(10, 10), 90);
    EXPECT_EQ(target.GetPixel(400, 200), 0);
}

// --- Tile work items ------------------------------------------------------------

struct TShift {
    uint32_t add;
};

// Atomic because workers may run on several threads at once.
std::atomic<int> g_ran{0};

// The record carries an untyped pointer, so the cast must name the same image and parameter types
// the items were built with. Adding the column as well as the parameter shows that each item kept
// its own tile.
uint32_t AddToTile(TWorkRecord* work)
{
    int32_t slot = -1;
    auto* item = static_cast<TFilterTileItem<CImageTile32, TShift>*>(UnpackWorkItem(work, &slot, nullptr, nullptr));
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, kParallelBatchSize);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            item->tile->SetPixel(x, y, item->tile->GetPixel(x, y) + item->params->add + uint32_t(item->col));
    ++g_ran;
    return 0;
}

TEST(FilterTileWork, ItemsFollowTheTileRangeRowsFirstAndMakeMissingTiles)
{
    CImageTile32 image;
    image.Resize(700, 500); // 6 x 4 tiles
    image.SetPixel(300, 200, 1);  // tile (2, 1)
    image.FillTile(4, 1, 5);      // fill only
    image.SetPixel(650, 450, 2);  // tile (5, 3), outside the rectangle's range
    CImageTile8 mask;
    mask.Resize(900, 900);
    CFilterInfo info;
    info.rect = NRECT(200, 130, 300, 100); // range: columns 1 .. 5, rows 1 .. 3
    info.mask = &mask;
    info.offsetX = 7;
    info.offsetY = 9;
    // The items hold a pointer to this object, so it must outlive every run over them.
    const TShift params{100};
    // The predicate chooses tiles that exist, plus all of column 1. Those in column 1 have no
    // content yet and are created here.
    auto items = MakeFilterTileItems(info, image, params,
                                     [&](int col, int row) { return image.IsTileExist(col, row) || col == 1; });
    std::vector<std::pair<int, int>> order;
    for (const auto& item : items) {
        order.emplace_back(item.col, item.row);
        EXPECT_EQ(item.tile, image.GetTile(item.col, item.row));
        EXPECT_EQ(item.x, item.col * 128);
        EXPECT_EQ(item.y, item.row * 128);
        EXPECT_EQ(item.params, &params);
        EXPECT_EQ(item.mask, &mask);
        EXPECT_EQ(item.offsetX, 7);
        EXPECT_EQ(item.offsetY, 9);
    }
    // Row 1 comes first from left to right, then rows 2 and 3. Tile (5, 3) is the last corner of
    // the range.
    const std::vector<std::pair<int, int>> want = {{1, 1}, {2, 1}, {4, 1}, {1, 2}, {1, 3}, {5, 3}};
    EXPECT_EQ(order, want);
    EXPECT_EQ(image.GetPixel(520, 130), 5u) << "a tile made from its fill value keeps it";

    // The same items run twice, once serially and once threaded, and both runs add to the pixels.
    // Pixel (300, 200) in column 2 therefore ends at 1 + 2 x 102 = 205.
    for (bool threaded : {false, true}) {
        SetMultiThread(threaded);
        g_ran = 0;
        RunFilterTileItems(items, AddToTile, nullptr);
        EXPECT_EQ(g_ran, int(items.size()));
    }
    // The switch is global, so it is left on for the tests that follow.
    SetMultiThread(true);
    EXPECT_EQ(image.GetPixel(300, 200), 1u + 2 * (100 + 2));
    EXPECT_EQ(image.GetPixel(520, 130), 5u + 2 * (100 + 4));
    EXPECT_EQ(image.GetPixel(300, 300), 0u) << "tile (2, 2) had no item";
}

} // namespace
} // namespace reru
