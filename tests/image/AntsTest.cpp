#include "image/Ants.h"

#include "image/Image32.h"
#include "image/ImageViewWin32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <tuple>
#include <vector>

namespace {

using reru::CImage32;
using reru::CImageTile8;
using reru::CMangaAnts;
using reru::TAntsData;

using Edge = std::tuple<int, int, int>;  // x, y, vertical

std::set<Edge> EdgeSet(const CMangaAnts& ants)
{
    std::set<Edge> out;
    for (const TAntsData& e : ants.Edges())
        out.insert({e.x, e.y, e.vertical});
    return out;
}

// Every unit edge between a zero and a non-zero pixel, outside the image
// counting as zero, found by visiting every pixel.
std::set<Edge> ReferenceOutline(const CImageTile8& mask)
{
    std::set<Edge> out;
    for (int y = 0; y <= mask.Height(); ++y)
        for (int x = 0; x <= mask.Width(); ++x) {
            const bool on = mask.GetPixel(x, y) != 0;
            if (on != (mask.GetPixel(x - 1, y) != 0))
                out.insert({x, y, 1});
            if (on != (mask.GetPixel(x, y - 1) != 0))
                out.insert({x, y, 0});
        }
    return out;
}

void FillRect(CImageTile8& mask, int x0, int y0, int w, int h, uint8_t v)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            mask.SetPixel(x, y, v);
}

TEST(Ants, SinglePixelGivesItsFourSides)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(200, 100));
    mask.SetPixel(10, 20, 1);
    CMangaAnts ants;
    ants.Build(mask);
    EXPECT_EQ(ants.Edges().size(), 4u);
    EXPECT_EQ(EdgeSet(ants), (std::set<Edge>{{10, 20, 1}, {11, 20, 1}, {10, 20, 0}, {10, 21, 0}}));
    EXPECT_EQ(ants.MaskWidth(), 200);
    EXPECT_EQ(ants.MaskHeight(), 100);
}

TEST(Ants, WholeMaskIsOutlinedAlongTheImageBorderOnly)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(200, 100));
    // Uniform tiles without pixel memory, whose fill reaches past the image.
    mask.Fill(255);
    CMangaAnts ants;
    ants.Build(mask);

    std::set<Edge> border;
    for (int x = 0; x < 200; ++x) {
        border.insert({x, 0, 0});
        border.insert({x, 100, 0});
    }
    for (int y = 0; y < 100; ++y) {
        border.insert({0, y, 1});
        border.insert({200, y, 1});
    }
    EXPECT_EQ(EdgeSet(ants), border);
    // Each border edge at most twice: once from the tile pass, once from the
    // border pass.
    std::map<Edge, int> count;
    for (const TAntsData& e : ants.Edges())
        ++count[{e.x, e.y, e.vertical}];
    for (const auto& [edge, n] : count)
        EXPECT_LE(n, 2);
}

TEST(Ants, OutlineMatchesEveryPixelChangeAcrossTiles)
{
    struct Case {
        const char* name;
        int width, height;
        void (*paint)(CImageTile8&);
    };
    const Case cases[] = {
        {"blobs across tile borders", 300, 260,
         [](CImageTile8& m) {
             FillRect(m, 120, 120, 20, 20, 255);  // over the corner of four tiles
             FillRect(m, 0, 200, 5, 60, 7);       // on the left and bottom border
             FillRect(m, 290, 3, 10, 1, 1);       // on the right border
             FillRect(m, 128, 0, 1, 128, 9);      // first column of a tile
             m.SetPixel(127, 127, 3);             // last pixel of a tile
         }},
        {"closing edges in empty tiles", 300, 260,
         [](CImageTile8& m) {
             m.SetPixel(50, 127, 1);   // closed below, in the next tile row
             m.SetPixel(127, 60, 1);   // closed on the right, in the next tile column
             m.SetPixel(127, 127, 1);  // both
         }},
        {"flat tile past the image edge", 300, 260,
         [](CImageTile8& m) {
             m.FillTile(2, 1, 200);
             m.SetPixel(260, 130, 0);  // gives the flat tile pixels, also past the edge
             m.FillTile(0, 0, 1);
         }},
        {"size a multiple of the tile", 256, 128,
         [](CImageTile8& m) {
             FillRect(m, 200, 100, 56, 28, 255);
             FillRect(m, 0, 0, 1, 1, 255);
         }},
        {"holes", 140, 140,
         [](CImageTile8& m) {
             FillRect(m, 10, 10, 125, 125, 255);
             FillRect(m, 20, 20, 3, 3, 0);
             FillRect(m, 126, 126, 4, 4, 0);
             m.AllocTile(0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(c.width, c.height));
        c.paint(mask);
        CMangaAnts ants;
        ants.Build(mask);
        EXPECT_EQ(EdgeSet(ants), ReferenceOutline(mask));
    }
}

TEST(Ants, MasksWithoutSelectedPixelsHaveNoOutline)
{
    CMangaAnts ants;
    CImageTile8 mask;
    ants.Build(mask);  // 0 x 0
    EXPECT_TRUE(ants.Edges().empty());

    ASSERT_TRUE(mask.Resize(300, 300));
    ants.AddEdge(1, 1, 1);
    ants.Build(mask);
    EXPECT_TRUE(ants.Edges().empty());

    // Tiles with pixel memory that holds only zeros.
    mask.AllocTile(1, 1);
    mask.SetPixel(5, 5, 9);
    mask.SetPixel(5, 5, 0);
    ants.Build(mask);
    EXPECT_TRUE(ants.Edges().empty());
}

TEST(Ants, RectangleOutline)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(50, 40));
    CMangaAnts ants;
    ants.AddEdge(0, 0, 0);
    ants.BuildRect(mask, 5, 5, 3, 2);
    EXPECT_EQ(ants.Edges().size(), 10u);
    EXPECT_EQ(EdgeSet(ants), (std::set<Edge>{{5, 5, 0}, {6, 5, 0}, {7, 5, 0}, {5, 7, 0}, {6, 7, 0}, {7, 7, 0},
                                             {5, 5, 1}, {5, 6, 1}, {8, 5, 1}, {8, 6, 1}}));
    // The same as the outline of the selected rectangle.
    FillRect(mask, 5, 5, 3, 2, 255);
    CMangaAnts built;
    built.Build(mask);
    EXPECT_EQ(EdgeSet(built), EdgeSet(ants));

    ants.BuildRect(mask, 5, 5, 0, -3);
    EXPECT_TRUE(ants.Edges().empty());
}

// --- Drawing ---------------------------------------------------------------

constexpr uint32_t kA = 0xFFFFFFFF;
constexpr uint32_t kB = 0xFF000000;
constexpr uint32_t kBack = 0x00123456;

CImage32 Canvas(int w, int h)
{
    CImage32 image(w, h);
    image.Fill(kBack);
    return image;
}

std::vector<std::pair<int, int>> Painted(const CImage32& image)
{
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) != kBack)
                out.push_back({x, y});
    return out;
}

TEST(Ants, DashesAreFourPixelsAndMoveWithThePhase)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(100, 100));
    CMangaAnts ants;
    for (int i = 0; i < 16; ++i) {
        ants.AddEdge(i, 10, 0);  // top sides along row 10
        ants.AddEdge(30, i, 1);  // left sides down column 30
    }
    for (int phase : {0, 4, 1, 13}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        CImage32 image = Canvas(40, 40);
        ants.DrawImage(image, phase, kA, kB, 0, 0);
        for (int i = 0; i < 16; ++i) {
            const uint32_t expected = ((i + phase) % 8) >= 4 ? kB : kA;
            EXPECT_EQ(image.GetPixel(i, 10), expected) << i;
            EXPECT_EQ(image.GetPixel(30, i), expected) << i;
        }
    }
    CImage32 image = Canvas(40, 40);
    ants.DrawImage(image, 0, kA, kB, 0, 0);
    EXPECT_EQ(image.GetPixel(3, 10), kA);
    EXPECT_EQ(image.GetPixel(4, 10), kB);
    image.Fill(kBack);
    ants.DrawImage(image, 4, kA, kB, 0, 0);
    EXPECT_EQ(image.GetPixel(3, 10), kB);
    EXPECT_EQ(image.GetPixel(4, 10), kA);
}

TEST(Ants, ZoomDrawsEachEdgeAsManyPixelsAsTheZoom)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(100, 100));
    CMangaAnts ants;
    ants.AddEdge(3, 2, 1);
    ants.AddEdge(5, 6, 0);

    CImage32 image = Canvas(64, 64);
    ants.SetTransform(0, 0, 0.0, 4.0, false);
    ants.DrawImage(image, 0, kA, kB, 0, 0);
    EXPECT_EQ(Painted(image), (std::vector<std::pair<int, int>>{
                                  {12, 8}, {12, 9}, {12, 10}, {12, 11}, {20, 24}, {21, 24}, {22, 24}, {23, 24}}));

    image.Fill(kBack);
    ants.SetTransform(0, 0, 0.0, 0.5, false);
    ants.DrawImage(image, 0, kA, kB, 0, 0);
    EXPECT_EQ(Painted(image), (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}}));

    // A zoom that is not a usable number draws nothing.
    for (double bad : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        image.Fill(kBack);
        ants.SetTransform(0, 0, 0.0, bad, false);
        ants.DrawImage(image, 0, kA, kB, 0, 0);
        EXPECT_TRUE(Painted(image).empty()) << bad;
    }
}

TEST(Ants, BorderEdgesAreDrawnInsideAndClipAndOffsetsApply)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(10, 8));
    mask.Fill(1);
    CMangaAnts ants;
    ants.Build(mask);

    CImage32 image = Canvas(30, 30);
    ants.SetTransform(2, 3, 0.0, 1.0, false);
    ants.DrawImage(image, 0, kA, kB, 5, 6);
    // Offset and origin add up to (7, 9); the right and bottom sides fall on
    // the last column and row of the mask, not past them.
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x < 10; ++x) {
        expected.insert({7 + x, 9});
        expected.insert({7 + x, 9 + 7});
    }
    for (int y = 0; y < 8; ++y) {
        expected.insert({7, 9 + y});
        expected.insert({7 + 9, 9 + y});
    }
    const auto painted = Painted(image);
    EXPECT_EQ((std::set<std::pair<int, int>>(painted.begin(), painted.end())), expected);

    // Only edges whose screen point lies in the clip are drawn.
    image.Fill(kBack);
    ants.SetClip(7, 9, 3, 2);
    ants.DrawImage(image, 0, kA, kB, 5, 6);
    const auto clipped = Painted(image);
    EXPECT_EQ((std::set<std::pair<int, int>>(clipped.begin(), clipped.end())),
              (std::set<std::pair<int, int>>{{7, 9}, {8, 9}, {9, 9}, {7, 10}}));

    // Mostly off the image: only the pixels inside it are written.
    CImage32 small = Canvas(4, 4);
    ants.SetClip(-100, -100, 1000, 1000);
    ants.DrawImage(small, 0, kA, kB, -8, -8);
    const auto inside = Painted(small);
    EXPECT_EQ((std::set<std::pair<int, int>>(inside.begin(), inside.end())),
              (std::set<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST(Ants, MirrorFlipsAcrossTheOrigin)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(100, 100));
    CMangaAnts ants;
    ants.AddEdge(3, 1, 0);
    ants.SetTransform(0, 0, 0.0, 2.0, true);
    CImage32 image = Canvas(40, 40);
    ants.DrawImage(image, 0, kA, kB, 20, 0);
    EXPECT_EQ(Painted(image), (std::vector<std::pair<int, int>>{{13, 2}, {14, 2}}));
}

TEST(Ants, QuarterTurnRunsDashesAlongTheOtherAxis)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(100, 100));
    CMangaAnts ants;
    ants.Build(mask);  // takes the mask's size, so x = 0 is not its right border
    // A column of left sides; turned a quarter, it becomes a screen row.
    for (int y = 0; y < 16; ++y)
        ants.AddEdge(0, y, 1);
    ants.SetTransform(0, 0, std::numbers::pi / 2, 1.0, false);
    CImage32 image = Canvas(40, 40);
    ants.DrawImage(image, 0, kA, kB, 30, 5);
    int painted = 0;
    for (int x = 0; x < 40; ++x) {
        const uint32_t p = image.GetPixel(x, 5);
        if (p == kBack)
            continue;
        ++painted;
        EXPECT_EQ(p, (x % 8) >= 4 ? kB : kA) << x;
    }
    EXPECT_EQ(painted, 16);
    EXPECT_EQ(Painted(image).size(), 16u);

    // A whole turn backwards is drawn upright, dashes following the rows.
    CImage32 turned = Canvas(40, 40);
    ants.SetTransform(0, 0, -2 * std::numbers::pi, 1.0, false);
    ants.DrawImage(turned, 0, kA, kB, 5, 5);
    EXPECT_EQ(Painted(turned).size(), 16u);
    EXPECT_EQ(turned.GetPixel(5, 7), kB);
    EXPECT_EQ(turned.GetPixel(5, 8), kA);
}

TEST(Ants, WindowPictureGetsTheSamePixels)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(60, 60));
    FillRect(mask, 5, 7, 20, 11, 1);
    CMangaAnts ants;
    ants.Build(mask);
    ants.SetTransform(1, 2, 0.3, 1.5, true);

    CImage32 image = Canvas(64, 64);
    reru::CImageViewWin32 view(64, 64);
    view.Fill(kBack);
    ants.DrawImage(image, 3, kA, kB, 40, 0);
    ants.DrawDC(view, 3, kA, kB, 40, 0);
    EXPECT_FALSE(Painted(image).empty());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(view.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;
}

} // namespace
