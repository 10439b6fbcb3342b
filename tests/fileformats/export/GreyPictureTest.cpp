// A flattened picture told grey or black-and-white, and its rows as the ink the grey and
// black-and-white writers take.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fileformats/export/GreyPicture.h"

namespace {

using reru::CGreyInkRows;
using reru::CImageTile32;
using reru::EGreyLevels;

// What a 200 x 3 picture (two tile columns, the second only partly covered) of opaque white holds
// with one pixel at 150, 1 set.
EGreyLevels LevelsOfWhiteWith(uint32_t pixel)
{
    CImageTile32 picture;
    EXPECT_TRUE(picture.Resize(200, 3));
    picture.Fill(0xFFFFFFFFu);
    picture.SetPixel(150, 1, pixel);
    return GreyLevelsOf(picture);
}

TEST(GreyPicture, OneOpaqueGreyOrColouredPixelDecides)
{
    struct Case {
        uint32_t pixel;
        EGreyLevels levels;
    } cases[] = {
        {0xFF000000u, EGreyLevels::kBlackWhite}, {0xFFFFFFFFu, EGreyLevels::kBlackWhite},
        {0xFF808080u, EGreyLevels::kGrey},       {0xFF010101u, EGreyLevels::kGrey},
        {0xFF808081u, EGreyLevels::kColour},     {0xFF817F7Fu, EGreyLevels::kColour},
        {0xFE000000u, EGreyLevels::kColour},     {0x00FFFFFFu, EGreyLevels::kColour},
        {0x00000000u, EGreyLevels::kColour},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelsOfWhiteWith(c.pixel), c.levels) << std::hex << c.pixel;
    // A picture of fill values only (no tile holds pixels) is read by its fills.
    CImageTile32 fills;
    ASSERT_TRUE(fills.Resize(300, 300));
    fills.Fill(0xFF404040u);
    EXPECT_EQ(GreyLevelsOf(fills), EGreyLevels::kGrey);
    fills.Fill(0u);
    EXPECT_EQ(GreyLevelsOf(fills), EGreyLevels::kColour);
}

TEST(GreyPicture, RowsAreTheInkOfTheGreys)
{
    CImageTile32 picture;
    ASSERT_TRUE(picture.Resize(11, 2));
    picture.Fill(0xFFFFFFFFu);
    const uint8_t greys[11] = {0, 255, 1, 127, 128, 254, 0, 0, 255, 0, 200};
    for (int x = 0; x < 11; ++x)
        picture.SetPixel(x, 1, 0xFF000000u | uint32_t(greys[x]) * 0x010101u);

    CGreyInkRows ink8(picture, 8);
    EXPECT_EQ(ink8.Bits(), 8);
    EXPECT_EQ(ink8.Width(), 11);
    EXPECT_EQ(ink8.Height(), 2);
    const auto* row = static_cast<const uint8_t*>(ink8.Row(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 11), (std::vector<uint8_t>{255, 0, 254, 128, 127, 1, 255, 255, 0, 255, 55}));
    row = static_cast<const uint8_t*>(ink8.Row(0));
    EXPECT_EQ(std::vector<uint8_t>(row, row + 11), std::vector<uint8_t>(11, 0));

    // 1 bit: set below 128, leftmost pixel in the lowest bit, the bits past the width clear.
    CGreyInkRows ink1(picture, 1);
    EXPECT_EQ(ink1.Bits(), 1);
    row = static_cast<const uint8_t*>(ink1.Row(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], 0b11001101);
    EXPECT_EQ(row[1], 0b00000010);
    row = static_cast<const uint8_t*>(ink1.Row(0));
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 0);
}

} // namespace
