/*
 * Walks the tiles under the record's rectangle and runs a grey conversion on each as a whole,
 * chosen by a pair of member pointers. The plain one serves when there is no mask. Otherwise the
 * masked one gets either the mask's own tile, when layer and mask line up, or a copy gathered
 * pixel by pixel.
 */
#include "filters/engine/MonoFilters.h"

#include "image/Image8.h"

namespace reru {

namespace {

using TWholeTile = void (CImage32::*)();
using TMaskedTile = void (CImage32::*)(const CImage8*, uint8_t);

// The selection values over tile (col, row) of a layer off the canvas
// origin, whose tiles do not line up with the selection's.
void GatherMask(const CFilterInfo& info, int col, int row, CImage8& out)
{
    for (int y = 0; y < 128; ++y) {
        uint8_t* p = out.GetLine(0, y);
        for (int x = 0; x < 128; ++x)
            p[x] = info.MaskAt(col * 128 + x, row * 128 + y);
    }
}

void Mono(const CFilterInfo& info, CImageTile32& image, TWholeTile whole, TMaskedTile masked)
{
    // One buffer is reused for all tiles, as GatherMask overwrites every pixel of it.
    CImage8 gathered(128, 128);
    const NRECT range = FilterTileRange(info.rect);
    const int total = range.width * range.height;
    int counter = 0;
    for (int row = range.y; row < range.y + range.height; ++row)
        for (int col = range.x; col < range.x + range.width; ++col) {
            // Counting before the skips lets empty tiles count towards the percentage.
            ++counter;
            uint32_t fill;
            // A missing tile with fill 0 is fully transparent, so there is nothing to turn grey
            // and no reason to allocate it.
            if (!image.GetTileOrFill(col, row, fill) && fill == 0)
                continue;
            CImage32* tile = image.AllocTile(col, row);
            if (!tile)
                continue;
            ProgressPercent(info.progress, double(counter) / double(total) * 100.0);
            if (!info.mask) {
                (tile->*whole)();
            } else if (info.offsetX == 0 && info.offsetY == 0) {
                // The mask tile may be null, in which case maskFill carries the selection value
                // for the whole tile.
                uint8_t maskFill;
                const CImage8* maskTile = info.mask->GetTileOrFill(col, row, maskFill);
                (tile->*masked)(maskTile, maskFill);
            } else if (gathered.Width() == 128) {
                GatherMask(info, col, row, gathered);
                (tile->*masked)(&gathered, 0);
            }
        }
}

} // namespace

void FilterMonoY32(const CFilterInfo& info, CImageTile32& image)
{
    Mono(info, image, &CImage32::MonoY, &CImage32::MonoYMasked);
}

void FilterMonoRGB32(const CFilterInfo& info, CImageTile32& image)
{
    Mono(info, image, &CImage32::MonoRGB, &CImage32::MonoRGBMasked);
}

} // namespace reru
