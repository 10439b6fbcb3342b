/*
 * Applies two channel filters tile by tile: one takes red and blue from shifted positions in a
 * separate picture, the other rebuilds a pixel's four channels from a table of sources. Each
 * filter function checks or limits its arguments, makes work items that point to common
 * parameters, and runs them through its thread procedure. A procedure writes only its own item's
 * tile, so tiles need no ordering among themselves.
 */
#include "filters/engine/ChannelShift.h"

#include <algorithm>

#include "filters/engine/FilterTileWork.h"
#include "filters/engine/NonEmptyTile.h"
#include "filters/engine/PixelMix.h"

namespace reru {

namespace {

struct TAberrationParams {
    const CImageTile32* source = nullptr;
    int dx = 0;
    int dy = 0;
};

using TAberrationItem = TFilterTileItem<CImageTile32, TAberrationParams>;

uint32_t AberrationThreadProc(TWorkRecord* work)
{
    const auto* item = static_cast<const TAberrationItem*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const TAberrationParams& p = *item->params;
    const CImageTile32& source = *p.source;
    for (int j = 0; j < CImageTile32::kTileSize; ++j) {
        uint32_t* line = item->tile->GetLine(0, j);
        const int y = item->y + j;
        for (int i = 0; i < CImageTile32::kTileSize; ++i) {
            const int x = item->x + i;
            // The source is read in image coordinates, not tile ones, because a shifted read may
            // land in a neighbouring tile.
            const uint32_t c = source.GetPixel(x, y);
            if ((c >> 24) == 0)
                continue;
            // Only the horizontal shift is mirrored. With dx = 3 and dy = 1, pixel (10, 10) takes
            // red from (13, 11) and blue from (7, 11).
            uint32_t red = (source.GetPixel(x + p.dx, y + p.dy) >> 16) & 0xFF;
            uint32_t blue = source.GetPixel(x - p.dx, y + p.dy) & 0xFF;
            // Mask value 0 leaves the target pixel unwritten; other values mix from the unshifted
            // red and blue toward the shifted ones.
            if (item->mask) {
                const uint32_t m = item->mask->GetPixel(x + item->offsetX, y + item->offsetY);
                if (m == 0)
                    continue;
                red = MixByte(red, (c >> 16) & 0xFF, m);
                blue = MixByte(blue, c & 0xFF, m);
            }
            // Green and alpha come from the source pixel, not from what the target holds, so both
            // pictures must agree beforehand.
            line[i] = (c & 0xFF00FF00u) | red << 16 | blue;
        }
    }
    return 0;
}

// The defaults map each channel to itself, which leaves a pixel as it was.
struct TChannelOpParams {
    int alpha = 0, red = 1, green = 2, blue = 3;
};

using TChannelOpItem = TFilterTileItem<CImageTile32, TChannelOpParams>;

uint32_t ChannelOpThreadProc(TWorkRecord* work)
{
    const auto* item = static_cast<const TChannelOpItem*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const TChannelOpParams& p = *item->params;
    for (int j = 0; j < CImageTile32::kTileSize; ++j) {
        uint32_t* line = item->tile->GetLine(0, j);
        for (int i = 0; i < CImageTile32::kTileSize; ++i) {
            const uint32_t c = line[i];
            // All four sources read the saved pixel c, so channels can be swapped: sources 0, 3,
            // 2, 1 turn 0xFF102030 into 0xFF302010.
            line[i] = ChannelSource(c, p.alpha) << 24 | ChannelSource(c, p.red) << 16 |
                      ChannelSource(c, p.green) << 8 | ChannelSource(c, p.blue);
        }
    }
    return 0;
}

constexpr int kMaxShift = 1 << 24;

bool ValidSource(int source) { return source >= 0 && source < kChannelSourceCount; }

} // namespace

uint32_t ChannelSource(uint32_t pixel, int source)
{
    const uint32_t a = pixel >> 24, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    switch (source) {
    case 0: return a;
    case 1: return r;
    case 2: return g;
    case 3: return b;
    case 4: return 255 - a;
    case 5: return 255 - r;
    case 6: return 255 - g;
    case 7: return 255 - b;
    case 8: return 0;
    case 9: return 255;
    case 10: return (r + g + b) / 3;
    // The mean is truncated before source 11 inverts it: 10, 20, 31 give 20 here and 235 there.
    case 11: return 255 - (r + g + b) / 3;
    default: return 0;
    }
}

void FilterChromaticAberration32(const CFilterInfo& info, CImageTile32& target, const CImageTile32& source, int dx,
                                 int dy)
{
    TAberrationParams params;
    params.source = &source;
    // Shifts past any image's size read the same zeros; the clamp keeps the
    // shifted coordinates inside an int.
    params.dx = std::clamp(dx, -kMaxShift, kMaxShift);
    params.dy = std::clamp(dy, -kMaxShift, kMaxShift);
    auto items = MakeFilterTileItems(info, target, params, NonEmptyTile(target));
    RunFilterTileItems(items, AberrationThreadProc, info.progress);
}

void FilterChannelOp32(const CFilterInfo& info, CImageTile32& image, int alphaSource, int redSource,
                       int greenSource, int blueSource)
{
    if (!ValidSource(alphaSource) || !ValidSource(redSource) || !ValidSource(greenSource) || !ValidSource(blueSource))
        return;
    TChannelOpParams params{alphaSource, redSource, greenSource, blueSource};
    // The operation ignores the selection, so the items carry none.
    CFilterInfo unmasked = info;
    unmasked.mask = nullptr;
    auto items = MakeFilterTileItems(unmasked, image, params, NonEmptyTile(image));
    RunFilterTileItems(items, ChannelOpThreadProc, info.progress);
}

} // namespace reru
