// The compositor's outputs: single tiles, whole pictures, tiled pictures of
// 32 and 8 bits, single strips and the bucket fill's key-colour mask. Each
// works out the per-layer steps once and renders strip after strip on the
// calling thread.

#include <algorithm>
#include <climits>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "image/BltRect.h"

namespace reru {

namespace {

// Band i of a tiled image (rows i x 128 .. i x 128 + 127) is tile row i.
// Emptied, it takes a strip by OR as a copy, whatever it held before.
template <class TTile>
void ClearBand(TTile& image, int i)
{
    for (int c = 0; c < image.TileCountX(); ++c)
        image.DeleteTile(c, i);
}

void CompactBand(CImageTile32& image, int i)
{
    image.CompactArea(0, i * CMangaEngineRaster::kStripHeight, image.Width(), CMangaEngineRaster::kStripHeight);
}

void CompactBand(CImageTile8& image, int i)
{
    image.CompactArea(0, i * CMangaEngineRaster::kStripHeight, image.Width(), CMangaEngineRaster::kStripHeight);
}

// Strips i with i x 128 + 128 >= y and i x 128 < y + h.
bool TouchesRows(int i, int y, int h)
{
    const int64_t top = int64_t(i) * CMangaEngineRaster::kStripHeight;
    return top + CMangaEngineRaster::kStripHeight >= y && top < int64_t(y) + h;
}

} // namespace

void CMangaEngineRaster::RenderTile(CImage32& image, const TRasterInfo& info, int column, int row)
{
    if (image.Width() != kStripHeight || image.Height() != kStripHeight)
        return;
    Render(image, info, row, -column * kStripHeight, -1);
}

bool CMangaEngineRaster::RenderImage(CImage32& image, const TRasterInfo& info, TProgressFunc progress)
{
    CImage32 strip;
    if (!strip.Resize(image.Width(), kStripHeight))
        return false;
    CCompositePlan plan;
    MakePlan(plan, info);
    const int last = LastStrip(image.Height());
    for (int i = 0; i <= last; ++i) {
        Render(plan, strip, info, i, 0, -1);
        image.Blt(0, i * kStripHeight, strip);
        if (progress && !ProgressCount(progress, i, last))
            return false;
    }
    return true;
}

void CMangaEngineRaster::RenderTiles(CImageTile32& image, const TRasterInfo& info)
{
    Flatten32(image, info, 0, image.Height(), nullptr);
}

bool CMangaEngineRaster::Flatten32(CImageTile32& image, const TRasterInfo& info, int y, int h, TProgressFunc progress)
{
    CImage32 strip;
    if (!strip.Resize(image.Width(), kStripHeight))
        return false;
    CCompositePlan plan;
    MakePlan(plan, info);
    const int last = LastStrip(image.Height());
    for (int i = 0; i <= last; ++i) {
        if (progress && !ProgressCount(progress, i, last))
            return false;
        // A strip wholly below the image has nowhere to go.
        if (!TouchesRows(i, y, h) || i * kStripHeight >= image.Height())
            continue;
        strip.Fill(0);
        Render(plan, strip, info, i, 0, -1);
        ClearBand(image, i);
        TDrawMode m;
        m.mode = 2; // onto the band's cleared tiles: a copy
        BltRect<CImageTile32, CImage32>(m, image, 0, i * kStripHeight, strip, 0, 0, strip.Width(), kStripHeight);
        CompactBand(image, i);
    }
    return true;
}

bool CMangaEngineRaster::Flatten8(CImageTile8& image, const TRasterInfo& info, int y, int h, TProgressFunc progress)
{
    CImage32 strip;
    if (!strip.Resize(image.Width(), kStripHeight))
        return false;
    CCompositePlan plan;
    MakePlan(plan, info);
    const int last = LastStrip(image.Height());
    for (int i = 0; i <= last; ++i) {
        if (progress && !ProgressCount(progress, i, last))
            return false;
        if (!TouchesRows(i, y, h) || i * kStripHeight >= image.Height())
            continue;
        strip.Fill(0);
        Render(plan, strip, info, i, 0, -1);
        ClearBand(image, i);
        TDrawMode8 m;
        m.mode = 28; // ink: alpha x darkness
        BltRect<CImageTile8, CImage32>(m, image, 0, i * kStripHeight, strip, 0, 0, strip.Width(), kStripHeight);
        CompactBand(image, i);
    }
    return true;
}

bool CMangaEngineRaster::RenderStripTile(CImageTile32& image, int index, const TRasterInfo& info)
{
    if (int64_t(engine_->GetHeight()) < int64_t(index) * kStripHeight)
        return false;
    if (!image.Resize(engine_->GetWidth(), kStripHeight))
        return false;
    CImage32 strip;
    if (!strip.Resize(engine_->GetWidth(), kStripHeight))
        return false;
    strip.Fill(0);
    Render(strip, info, index, 0, -1);
    TDrawMode m;
    m.mode = 0;
    BltRect<CImageTile32, CImage32>(m, image, 0, 0, strip, 0, 0, strip.Width(), kStripHeight);
    image.Compact();
    return true;
}

void CMangaEngineRaster::RenderFolderRaster(CImageTile32& out, const CMangaLayer& folder)
{
    if (!folder.IsFolder())
        return;
    TRasterInfo info;
    info.background = 0;
    info.onlyId = folder.GetId();
    info.rasterOnly = true;
    out.Resize(engine_->GetWidth(), engine_->GetHeight());
    RenderTiles(out, info);
}

void CMangaEngineRaster::RenderKeyMask(CImageTile8& out, const CImageTile8* area, const TRasterInfo& info,
                                       uint32_t key)
{
    CImage32 tile(kStripHeight, kStripHeight);
    CCompositePlan plan;
    MakePlan(plan, info);
    for (int row = 0; row < out.TileCountY(); ++row) {
        for (int col = 0; col < out.TileCountX(); ++col) {
            if (area && area->CountTilesAround(col, row, 1) == 0)
                continue;
            Render(plan, tile, info, row, -col * kStripHeight, -1);
            TDrawMode8 m;
            m.mode = 37;
            m.refColor = key;
            m.tolerance = int32_t(std::min<uint32_t>(info.tolerance, INT32_MAX));
            BltRect<CImageTile8, CImage32>(m, out, col * kStripHeight, row * kStripHeight, tile, 0, 0,
                                           kStripHeight, kStripHeight);
        }
    }
}

} // namespace reru
