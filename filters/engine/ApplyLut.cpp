#include "filters/engine/ApplyLut.h"

#include <vector>

#include "filters/engine/FilterTileWork.h"
#include "foundation/Progress.h"

namespace reru {

namespace {

uint32_t MapColour(uint32_t p, const TLut& red, const TLut& green, const TLut& blue)
{
    return (p & 0xFF000000u) | uint32_t(red[(p >> 16) & 0xFF]) << 16 | uint32_t(green[(p >> 8) & 0xFF]) << 8 |
           blue[p & 0xFF];
}

// Calls work(col, row) for every tile of the record's tile range that lies
// on the image's grid, rows outer.
template <class TTile, class TWork>
void ForEachRangeTile(const CFilterInfo& info, const TTile& image, TWork work)
{
    const NRECT range = FilterTileRange(info.rect);
    for (int row = range.y; row < range.y + range.height; ++row)
        for (int col = range.x; col < range.x + range.width; ++col)
            if (image.IsTileInGrid(col, row))
                work(col, row);
}

// The three tables as two of 65536 entries, one for each half of a pixel:
// alpha and red (alpha kept), green and blue. Two lookups a pixel instead of
// three, from tables small enough for a core's second-level cache.
struct TLutHalves {
    std::vector<uint16_t> high, low;
    TLutHalves(const TLut& red, const TLut& green, const TLut& blue) : high(65536), low(65536)
    {
        for (uint32_t i = 0; i < 65536; ++i) {
            high[i] = uint16_t((i & 0xFF00) | red[i & 0xFF]);
            low[i] = uint16_t(uint32_t(green[i >> 8]) << 8 | blue[i & 0xFF]);
        }
    }
    void MapTile(CImage32& tile) const
    {
        const uint16_t* h = high.data();
        const uint16_t* l = low.data();
        for (int y = 0; y < tile.Height(); ++y) {
            uint32_t* p = tile.GetLine(0, y);
            for (int x = 0; x < tile.Width(); ++x)
                p[x] = uint32_t(h[p[x] >> 16]) << 16 | l[p[x] & 0xFFFF];
        }
    }
};

} // namespace

void ApplyLutTile32(CImage32& tile, const TLut& red, const TLut& green, const TLut& blue)
{
    for (int y = 0; y < tile.Height(); ++y) {
        uint32_t* p = tile.GetLine(0, y);
        for (int x = 0; x < tile.Width(); ++x)
            p[x] = MapColour(p[x], red, green, blue);
    }
}

void ApplyLutTile8(CImage8& tile, const TLut& table)
{
    for (int y = 0; y < tile.Height(); ++y) {
        uint8_t* p = tile.GetLine(0, y);
        for (int x = 0; x < tile.Width(); ++x)
            p[x] = table[p[x]];
    }
}

void ApplyLutMasked32(const CFilterInfo& info, CImageTile32& image, int col, int row, const TLut& red,
                      const TLut& green, const TLut& blue)
{
    for (int y = row * 128; y < row * 128 + 128; ++y)
        for (int x = col * 128; x < col * 128 + 128; ++x) {
            const uint8_t m = info.MaskAt(x, y);
            if (m == 0)
                continue;
            const uint32_t p = image.GetPixel(x, y);
            if ((p >> 24) == 0)
                continue;
            image.BlendPixelColor(x, y, MapColour(p, red, green, blue), m);
        }
}

void ApplyLutMasked8(const CFilterInfo& info, CImageTile8& image, int col, int row, const TLut& table)
{
    for (int y = row * 128; y < row * 128 + 128; ++y)
        for (int x = col * 128; x < col * 128 + 128; ++x) {
            const uint8_t m = info.MaskAt(x, y);
            if (m != 0)
                image.BlendPixel(x, y, table[image.GetPixel(x, y)], m);
        }
}

void ApplyLut32(const CFilterInfo& info, CImageTile32& image, const TLut& red, const TLut& green, const TLut& blue)
{
    // The tiles are made on this thread, then mapped on the workers, each
    // item its own tile.
    struct TItem {
        CImage32* tile;
        int col, row;
    };
    std::vector<TItem> items;
    ForEachRangeTile(info, image, [&](int col, int row) {
        uint32_t fill;
        if (!image.GetTileOrFill(col, row, fill) && fill == 0)
            return;
        if (CImage32* tile = image.AllocTile(col, row))
            items.push_back({tile, col, row});
    });
    if (items.empty())
        return;
    if (info.mask) {
        RunPulled(items.size(), info.progress, [&](size_t i) {
            ApplyLutMasked32(info, image, items[i].col, items[i].row, red, green, blue);
        });
        return;
    }
    // Without a selection the offset places nothing, so whole tiles are
    // mapped. The two large tables pay once there are more pixels than
    // their entries.
    if (items.size() < 8) {
        RunPulled(items.size(), info.progress, [&](size_t i) { ApplyLutTile32(*items[i].tile, red, green, blue); });
        return;
    }
    const TLutHalves halves(red, green, blue);
    RunPulled(items.size(), info.progress, [&](size_t i) { halves.MapTile(*items[i].tile); });
}

void ApplyLut8(const CFilterInfo& info, CImageTile8& image, const TLut& table)
{
    struct TItem {
        CImage8* tile;
        int col, row;
    };
    std::vector<TItem> items;
    ForEachRangeTile(info, image, [&](int col, int row) {
        if (CImage8* tile = image.AllocTile(col, row))
            items.push_back({tile, col, row});
    });
    RunPulled(items.size(), info.progress, [&](size_t i) {
        const TItem& it = items[i];
        if (info.mask)
            ApplyLutMasked8(info, image, it.col, it.row, table);
        else
            ApplyLutTile8(*it.tile, table);
    });
    // Every tile of the image, as one after another: each item looks at and
    // frees only its own tile.
    const int cols = image.TileCountX();
    RunPulled(size_t(cols) * size_t(image.TileCountY()), &ProgressPulse,
              [&](size_t i) { image.CompactTile(int(i % size_t(cols)), int(i / size_t(cols))); });
}

} // namespace reru
