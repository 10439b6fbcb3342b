/*
 * Checks the two grey filters on 32-bit layers: FilterMonoY32 weighs the channels, FilterMonoRGB32
 * takes their plain mean. Each test builds a tile image, ties it to a layer position and an
 * optional selection through Setup32, filters it in place and compares pixels. Setup32 has to run
 * first, since the filters get their area and selection only through the info.
 */
#include "filters/engine/MonoFilters.h"

#include <gtest/gtest.h>

#include "FilterTestImages.h"

namespace reru {
namespace {

TEST(MonoFilters, GreyOfPrimariesWhiteAndHalfTransparentPixels)
{
    // Alone the primaries give 76 + 149 + 29 = 254, yet white must stay 255, so the weighted
    // channels are summed before the fraction is dropped. Alpha passes through unchanged.
    const struct {
        uint32_t in, luma, mean;
    } cases[] = {
        {0xFFFF0000, 0xFF4C4C4C, 0xFF555555}, // red: 76 and 85
        {0xFF00FF00, 0xFF959595, 0xFF555555}, // green: 149
        {0xFF0000FF, 0xFF1D1D1D, 0xFF555555}, // blue: 29
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {0x80FF0000, 0x804C4C4C, 0x80555555},
        {0x00FF0000, 0x00FF0000, 0x00FF0000}, // transparent: untouched
    };
    for (const auto& c : cases) {
        CImageTile32 a, b;
        a.Resize(3, 3);
        b.Resize(3, 3);
        a.SetPixel(1, 1, c.in);
        b.SetPixel(1, 1, c.in);
        CFilterInfo info;
        info.Setup32(a, 0, 0, nullptr, nullptr);
        FilterMonoY32(info, a);
        FilterMonoRGB32(info, b);
        EXPECT_EQ(a.GetPixel(1, 1), c.luma) << std::hex << c.in;
        EXPECT_EQ(b.GetPixel(1, 1), c.mean) << std::hex << c.in;
    }
}

TEST(MonoFilters, SelectionMixesTheGreyInByItsValue)
{
    CImageTile32 img;
    img.Resize(300, 300);
    const uint32_t colour = 0xFFC83214; // red 200, green 50, blue 20; mean 90
    img.FillRect(0, 0, 300, 300, colour);
    CImageTile8 mask;
    mask.Resize(300, 300);
    mask.SetPixel(10, 10, 255);
    mask.SetPixel(11, 10, 100);
    CFilterInfo info;
    info.Setup32(img, 0, 0, &mask, nullptr);
    FilterMonoRGB32(info, img);
    EXPECT_EQ(img.GetPixel(10, 10), 0xFF5A5A5Au);
    // The weights are 255 - 100 = 155 and 100, rounded down: red 40000 / 255 = 156, green 16750 /
    // 255 = 65, blue 12100 / 255 = 47.
    const uint32_t r = (155 * 200 + 100 * 90) / 255, g = (155 * 50 + 100 * 90) / 255, b = (155 * 20 + 100 * 90) / 255;
    EXPECT_EQ(img.GetPixel(11, 10), 0xFF000000u | r << 16 | g << 8 | b);
    EXPECT_EQ(img.GetPixel(12, 10), colour);
    EXPECT_EQ(img.GetPixel(200, 200), colour);
}

TEST(MonoFilters, ShiftedLayerReadsTheSelectionAtCanvasPositionsLikeAnAlignedOne)
{
    // The same picture and selection, once with the layer at the canvas
    // origin and once moved by (70, -45) with the selection moved along.
    CImageTile32 aligned, shifted;
    test::MakeRandomLayer(aligned, 300, 280, 8);
    shifted.Copy(aligned);
    CImageTile8 maskAligned, maskShifted;
    test::MakeRandomMask(maskAligned, 300, 280, 9);
    maskShifted.Resize(400, 300);
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 300; ++x)
            if (y - 45 >= 0)
                maskShifted.SetPixel(x + 70, y - 45, maskAligned.GetPixel(x, y));
    // Rows the shifted selection cannot reach are cleared in both.
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 300; ++x)
            maskAligned.SetPixel(x, y, 0);
    CFilterInfo a, b;
    a.Setup32(aligned, 0, 0, &maskAligned, nullptr);
    // Layer pixel (x, y) reads the selection at (x + 70, y - 45), so layer rows 0 to 44 fall above
    // the canvas and count as unselected.
    b.Setup32(shifted, 70, -45, &maskShifted, nullptr);
    FilterMonoY32(a, aligned);
    FilterMonoY32(b, shifted);
    EXPECT_EQ(test::FirstDifference(aligned, shifted), "");
}

} // namespace
} // namespace reru
