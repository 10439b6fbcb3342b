/*
 * Finds out whether a 32-bit picture can be stored without colour and serves its rows as ink. The
 * scan keeps the lowest level met so far and stops once it reaches colour. The row class converts
 * on request into a single buffer it owns, so each converted row overwrites the one before.
 */
#include "fileformats/export/GreyPicture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace reru {

namespace {

// 0 colour or transparency, 1 grey, 2 black or white.
int PixelLevel(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if ((pixel >> 24) != 0xFF || r != g || g != b)
        return 0;
    return r == 0 || r == 255 ? 2 : 1;
}

} // namespace

EGreyLevels GreyLevelsOf(const CImageTile32& picture)
{
    // Levels are ordered so that the minimum decides: pixels of level 2, 1 and 2 make the picture
    // grey.
    int level = 2;
    CTileRows<CImageTile32> rows(picture);
    for (int y = 0; y < rows.Height() && level > 0; ++y) {
        const auto* row = static_cast<const uint32_t*>(rows.Row(y));
        // An unreadable row proves nothing about its pixels, so the answer is the one that
        // promises least.
        if (row == nullptr)
            return EGreyLevels::kColour;
        for (int x = 0; x < rows.Width() && level > 0; ++x)
            level = std::min(level, PixelLevel(row[x]));
    }
    return level == 2 ? EGreyLevels::kBlackWhite : level == 1 ? EGreyLevels::kGrey : EGreyLevels::kColour;
}

// Any depth other than 1 becomes 8. A failed allocation leaves ink_ null, which Row reports as a
// null row.
CGreyInkRows::CGreyInkRows(const CImageTile32& picture, int bits)
    : colour_(picture), bits_(bits == 1 ? 1 : 8),
      ink_(picture.Width() > 0 ? new (std::nothrow) uint8_t[size_t(picture.Width())] : nullptr)
{
}

const void* CGreyInkRows::Row(int y)
{
    const auto* row = static_cast<const uint32_t*>(colour_.Row(y));
    if (row == nullptr || !ink_)
        return nullptr;
    const int width = colour_.Width();
    uint8_t* out = ink_.get();
    if (bits_ == 8) {
        for (int x = 0; x < width; ++x)
            out[x] = uint8_t(255 - ((row[x] >> 16) & 0xFF));
        return out;
    }
    // The loop only sets bits, so the previous row's must be cleared first.
    std::memset(out, 0, size_t(width + 7) / 8);
    for (int x = 0; x < width; ++x)
        if (((row[x] >> 16) & 0xFF) < 128)
            out[x >> 3] = uint8_t(out[x >> 3] | (1u << (x & 7)));
    return out;
}

} // namespace reru
