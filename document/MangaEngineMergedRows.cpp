// The answers that go through the compositor: the colour of the rendered
// canvas row under a point, and the two on-demand caches of the merged
// picture (128 x 128 tiles, and rows rendered 64 at a time) that the fill and
// wand commands read many times.

#include <algorithm>
#include <cstring>
#include <new>

#include "document/MangaEngine.h"
#include "image/BlendModes.h"
#include "image/DrawMode.h"
#include "image/SpanKernels32.h"

namespace reru {

namespace {

constexpr int kBandRows = 64;

bool InsideCanvas(const CMangaEngine& engine, int x, int y)
{
    // The casts turn a negative coordinate into a huge one (-1 becomes 4294967295), so one
    // comparison per axis rejects both sides.
    return uint32_t(x) < uint32_t(engine.GetWidth()) && uint32_t(y) < uint32_t(engine.GetHeight());
}

uint32_t OverWhite(uint32_t p)
{
    // Starting from opaque white, a fully transparent pixel comes out white.
    uint32_t back = 0xFFFFFFFFu;
    BlendNormal(reinterpret_cast<uint8_t*>(&back), reinterpret_cast<const uint8_t*>(&p), 255);
    return back;
}

// Canvas row y rendered with the options; the pixel at x, 0 outside.
uint32_t RenderedPixel(CMangaEngine& engine, const TRasterInfo& info, int x, int y)
{
    if (!InsideCanvas(engine, x, y))
        return 0;
    // A whole canvas row is composited to read one pixel and nothing is kept, so the cost is the
    // same on every call.
    CImage32 row;
    if (!row.Resize(engine.GetWidth(), 1))
        return 0;
    // The third argument counts strips of the image's own height. This image is one row high, so
    // it is y itself; the tile and band renders below pass y / 128 and y / 64.
    engine.GetRaster()->Render(row, info, y, 0);
    return row.GetPixel(x, 0);
}

} // namespace

uint32_t CMangaEngine::PickRendered(int x, int y, bool black, bool skipDraft)
{
    TRasterInfo info;
    info.background = IsTransBG() ? 0u : BgColor();
    info.noHalftone = true;
    info.monoColor = false;
    info.blackColor = black;
    info.withDraft = !skipDraft;
    // A point outside the canvas arrives here as 0 and is therefore reported as white.
    return OverWhite(RenderedPixel(*this, info, x, y));
}

// Unlike PickRendered, the pixel keeps its alpha and is not laid over white, so 0 can mean
// transparent, outside the canvas or out of memory.
uint32_t CMangaEngine::PickRenderedRaw(int x, int y)
{
    TRasterInfo info;
    info.background = IsTransBG() ? 0u : BgColor();
    info.noHalftone = true;
    info.withDraft = false;
    return RenderedPixel(*this, info, x, y);
}

uint32_t CMangaEngine::PickRenderedMono(int x, int y)
{
    TRasterInfo info;
    info.noHalftone = true;
    info.monoColor = true;
    info.withDraft = false;
    return RenderedPixel(*this, info, x, y);
}

bool CMangaEngine::RenderMergedTile(int column, int row, CImage32& tile)
{
    // The size must be exact, because the strip number and the shift below both count in steps of
    // 128. Column 2 shifts by -256, which brings canvas column 256 to x = 0.
    if (!mergedTiles_.IsTileInGrid(column, row) || tile.Width() != 128 || tile.Height() != 128)
        return false;
    TRasterInfo info;
    info.noHalftone = true;
    info.background = 0;
    raster_->Render(tile, info, row, -128 * column);
    return true;
}

uint32_t CMangaEngine::GetMergedPixel(int x, int y)
{
    if (!InsideCanvas(*this, x, y))
        return 0;
    const int column = x / 128;
    const int row = y / 128;
    // A tile that exists is taken as current; nothing here compares it with the canvas.
    if (!mergedTiles_.HasTileImage(column, row)) {
        CImage32* tile = mergedTiles_.AllocTile(column, row);
        if (!tile || !RenderMergedTile(column, row, *tile))
            return 0;
    }
    return mergedTiles_.GetPixel(x, y);
}

// The returned row stays owned by the engine, so the caller must not free it. Null means that y is
// out of range or that there is no selection to mask by; when memory runs out the answer is
// spareRow_ instead.
uint32_t* CMangaEngine::GetMergedRow(int y, bool maskBySelection)
{
    if (y < 0 || y >= GetHeight() || size_t(y) >= mergedRows_.size())
        return nullptr;
    if (mergedRows_[size_t(y)])
        return mergedRows_[size_t(y)].get();
    // Without a selection there is nothing to mask by.
    CMangaSelect* mask = selects_.ActiveItem();
    if (maskBySelection && (!mask || !mask->GetImage().HasContent()))
        return nullptr;
    const int width = GetWidth();
    CImage32 band;
    if (!band.Resize(width, kBandRows))
        return spareRow_.get();
    TRasterInfo info;
    info.noHalftone = true;
    info.background = 0;
    // Rounds down to the start of the band: y = 130 gives 128, so rows 128 .. 191 are rendered
    // together and later reads of its neighbours are served from the cache.
    const int first = y / kBandRows * kBandRows;
    raster_->Render(band, info, y / kBandRows, 0);
    if (maskBySelection) {
        TDrawMode push;
        push.mode = 32;
        for (int j = 0; j < kBandRows; ++j)
            if (const uint8_t* coverage = mask->GetImage().LoadLine(0, first + j, width))
                BltLine8To32(push, coverage, 0, band.PixelAt(0, j), 0, width);
    }
    // The last band can reach past the canvas. With a height of 200 the band from 192 has 64 rows,
    // but only the first 8 are stored.
    for (int j = 0; j < kBandRows && first + j < GetHeight(); ++j) {
        std::unique_ptr<uint32_t[]> cached(new (std::nothrow) uint32_t[size_t(width)]);
        // A row without memory is skipped and the others are still kept; a later request for it
        // renders the band again.
        if (!cached)
            continue;
        std::memcpy(cached.get(), band.PixelAt(0, j), size_t(width) * sizeof(uint32_t));
        mergedRows_[size_t(first + j)] = std::move(cached);
    }
    return mergedRows_[size_t(y)] ? mergedRows_[size_t(y)].get() : spareRow_.get();
}

} // namespace reru
