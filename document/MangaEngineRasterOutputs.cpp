// The compositor's outputs: single tiles, whole pictures, tiled pictures of
// 32 and 8 bits, single strips and the bucket fill's key-colour mask. Each
// works out the per-layer steps once and renders strip after strip on the
// calling thread; the tiled pictures render their strips side by side on the
// worker threads while multithreading is on, the same pixels either way.

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "foundation/MultiThread.h"
#include "image/BltRect.h"
#include "image/ParallelRunner.h"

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

// Band i of the tiled picture from a rendered strip: emptied, the strip put
// in (a copy for 32 bits, the ink for 8), its uniform tiles freed. Bands are
// tile rows of their own, so the strips of a worker slot each may do this
// side by side.
void StripToBand(CImageTile32& image, const CImage32& strip, int i, int slot)
{
    ClearBand(image, i);
    TDrawMode m;
    m.mode = 2; // onto the band's cleared tiles: a copy
    m.slot = slot;
    BltRect<CImageTile32, CImage32>(m, image, 0, i * CMangaEngineRaster::kStripHeight, strip, 0, 0, strip.Width(),
                                    CMangaEngineRaster::kStripHeight);
    CompactBand(image, i);
}

void StripToBand(CImageTile8& image, const CImage32& strip, int i, int slot)
{
    ClearBand(image, i);
    TDrawMode8 m;
    m.mode = 28; // ink: alpha x darkness
    m.slot = slot;
    BltRect<CImageTile8, CImage32>(m, image, 0, i * CMangaEngineRaster::kStripHeight, strip, 0, 0, strip.Width(),
                                   CMangaEngineRaster::kStripHeight);
    CompactBand(image, i);
}

// One strip of a threaded flattening, on the worker slot it runs in.
template <class TTile>
struct TFlattenStrip {
    CMangaEngineRaster* raster = nullptr;
    const CCompositePlan* plan = nullptr;
    const TRasterInfo* info = nullptr;
    TTile* image = nullptr;
    std::array<CImage32, kParallelBatchSize>* strips = nullptr;
    int index = 0;
    bool ok = true;
};

template <class TTile>
uint32_t FlattenStripProc(TWorkRecord* work)
{
    int32_t slot = 0;
    auto* s = static_cast<TFlattenStrip<TTile>*>(UnpackWorkItem(work, &slot, nullptr, nullptr));
    CImage32& strip = (*s->strips)[size_t(slot)];
    // Each slot's strip is made by the first item that runs in it.
    if (strip.Width() != s->image->Width() || strip.Height() != CMangaEngineRaster::kStripHeight) {
        if (!strip.Resize(s->image->Width(), CMangaEngineRaster::kStripHeight)) {
            s->ok = false;
            return 0;
        }
    }
    strip.Fill(0);
    s->raster->Render(*s->plan, strip, *s->info, s->index, 0, slot);
    StripToBand(*s->image, strip, s->index, slot);
    return 0;
}

} // namespace

template <class TTile>
bool CMangaEngineRaster::FlattenTiles(TTile& image, const TRasterInfo& info, int y, int h, TProgressFunc progress)
{
    CCompositePlan plan;
    MakePlan(plan, info);
    const int last = LastStrip(image.Height());
    const int workers = std::min(WorkerCount(), int(kParallelBatchSize));
    // A folder rendered alone keeps to one thread, as the other strip renders do.
    if (!IsMultiThread() || last < 1 || workers < 2 || info.onlyId != -1) {
        CImage32 strip;
        if (!strip.Resize(image.Width(), kStripHeight))
            return false;
        for (int i = 0; i <= last; ++i) {
            if (progress && !ProgressCount(progress, i, last))
                return false;
            // A strip wholly below the image has nowhere to go.
            if (!TouchesRows(i, y, h) || i * kStripHeight >= image.Height())
                continue;
            strip.Fill(0);
            Render(plan, strip, info, i, 0, -1);
            StripToBand(image, strip, i, -1);
        }
        return true;
    }
    // What the strips would otherwise make on first use from several
    // threads at once.
    if (info.colorManage)
        engine_->GetCMS()->PrepareTransforms();
    // As many strips at a time as there are workers, each batch reported
    // (and the cancel answer heeded) strip by strip before it runs.
    std::array<CImage32, kParallelBatchSize> strips;
    std::vector<TFlattenStrip<TTile>> batch;
    std::vector<void*> items;
    int i = 0;
    while (i <= last) {
        batch.clear();
        for (; i <= last && int(batch.size()) < workers; ++i) {
            if (progress && !ProgressCount(progress, i, last))
                return false;
            if (!TouchesRows(i, y, h) || i * kStripHeight >= image.Height())
                continue;
            TFlattenStrip<TTile> s;
            s.raster = this;
            s.plan = &plan;
            s.info = &info;
            s.image = &image;
            s.strips = &strips;
            s.index = i;
            batch.push_back(s);
        }
        items.clear();
        for (TFlattenStrip<TTile>& s : batch)
            items.push_back(&s);
        RunParallel(&FlattenStripProc<TTile>, items, nullptr);
        for (const TFlattenStrip<TTile>& s : batch)
            if (!s.ok)
                return false;
    }
    return true;
}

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
    return FlattenTiles(image, info, y, h, progress);
}

bool CMangaEngineRaster::Flatten8(CImageTile8& image, const TRasterInfo& info, int y, int h, TProgressFunc progress)
{
    return FlattenTiles(image, info, y, h, progress);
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
