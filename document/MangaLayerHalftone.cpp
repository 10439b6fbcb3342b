/*
 * Turns an 8-bit grey layer into a 1-bit screened copy, one 128-pixel tile at a time. SetHalftone
 * stores the settings and builds the screen; the update methods then read tiles8_ through that
 * screen and write tiles1_, with mip1_ refreshed last from the result. ScreenRect is the shared
 * gate: it refuses work when there is no screen and widens an area to whole tiles. Changing the
 * settings draws nothing by itself, so an update has to follow before tiles1_ matches them.
 */
#include "document/MangaLayer.h"

#include <algorithm>
#include <vector>

#include "document/HalftoneJob.h"
#include "document/MangaEngine.h"
#include "document/Mipmap1Rect.h"
#include "image/Clipping.h"
#include "image/PictureChanges.h"

namespace reru {

namespace {

constexpr int kTile = 128;
constexpr int kMinRuling = 5;
constexpr int kLastType = 3;

} // namespace

void CMangaLayer::SetHalftone(int type, int line, bool resizePlane)
{
    if (kind_ != k8bpp)
        return;
    // A type the screen does not know draws no screen rather than a broken one.
    if (type < 0 || type > kLastType)
        type = 0;
    // The raised value is what gets stored, even for type 0: a request for 3 is kept as 5.
    line = std::max(line, kMinRuling);
    prop_.halftoneType = type;
    prop_.halftoneLine = line;
    if (type == 0) {
        halftone_.Free();
        return;
    }
    const int dpi = engine_ ? engine_->GetDpi() : CMangaCore::kDefaultDpi;
    halftone_.Build(type, double(line), dpi);
    // The 1-bit plane takes the grey plane's size, and its levels are resized after it because
    // they depend on that size. Type 0 has already returned, so it leaves both alone.
    if (resizePlane) {
        tiles1_.Resize(tiles8_.Width(), tiles8_.Height());
        mip1_.Resize();
    }
}

void CMangaLayer::ApplyHalftone() { SetHalftone(prop_.halftoneType, prop_.halftoneLine, true); }

int CMangaLayer::GetHalftonePeriod() const
{
    if (kind_ != k8bpp || prop_.halftoneType == 0 || !halftone_.LevelScreen(0))
        return 0;
    const int cell = halftone_.CellWidth();
    // The dot kind repeats only after two cells, so a cell width of 10 gives a period of 20; other
    // kinds give 10.
    return halftone_.Kind() == CHalftoneData::kDot ? 2 * cell : cell;
}

void CMangaLayer::UpdateHalftone(bool levels)
{
    NotePictureChange();
    if (kind_ != k8bpp)
        return;
    // Emptied first because the redraw below covers only the bounds of the grey tiles. With no
    // screen the redraw does nothing and the 1-bit plane stays empty.
    tiles1_.Clear();
    mip1_.ClearLevels();
    const NRECT bounds = tiles8_.TileBounds();
    UpdateHalftoneRect(bounds.x, bounds.y, bounds.width, bounds.height, levels);
}

bool CMangaLayer::ScreenRect(int x, int y, int w, int h, NRECT& rect) const
{
    // No screen is built while the type is 0 (or before the first SetHalftone).
    if (kind_ != k8bpp || prop_.halftoneType == 0 || !halftone_.LevelScreen(0))
        return false;
    rect = NRECT(x, y, w, h);
    if (w <= 0 || h <= 0 || !ClipRect(tiles1_.Width(), tiles1_.Height(), rect))
        return false;
    // Clipping comes first, then the growth to the grid: x 100 with width 50 spans 100 to 150 and
    // becomes 0 to 256, which is tile columns 0 and 1.
    rect.ExpandToGrid(kTile);
    return true;
}

// Refreshes the reduced levels without redrawing tiles, which completes earlier UpdateHalftoneRect
// calls made with levels false.
void CMangaLayer::UpdateHalftoneLevels()
{
    const NRECT bounds = tiles8_.TileBounds();
    NRECT rect;
    if (ScreenRect(bounds.x, bounds.y, bounds.width, bounds.height, rect))
        UpdateMipmap1Rect(mip1_, rect.x, rect.y, rect.width, rect.height);
}

void CMangaLayer::UpdateHalftoneRect(int x, int y, int w, int h, bool levels)
{
    NotePictureChange();
    NRECT rect;
    if (!ScreenRect(x, y, w, h, rect))
        return;
    // The grid-aligned rectangle can reach past the plane's edge, so the end is capped at the real
    // tile count.
    const int colEnd = std::min((rect.x + rect.width) / kTile, tiles1_.TileCountX());
    const int rowEnd = std::min((rect.y + rect.height) / kTile, tiles1_.TileCountY());
    std::vector<CUpdateHalftoneThread> jobs;
    // Each difference is held at zero so that a negative count never turns into a huge size_t.
    jobs.reserve(size_t(std::max(colEnd - rect.x / kTile, 0) * std::max(rowEnd - rect.y / kTile, 0)));
    for (int r = rect.y / kTile; r < rowEnd; ++r)
        for (int c = rect.x / kTile; c < colEnd; ++c) {
            uint8_t fill = 0;
            const CImage8* source = tiles8_.GetTileOrFill(c, r, fill);
            // An absent tile with fill 0 needs no 1-bit tile; an absent tile with another fill is
            // still screened, from the fill value alone.
            if (!source && fill == 0) {
                tiles1_.DeleteTile(c, r);
                continue;
            }
            // Created here, on this thread: the jobs only write into tiles.
            if (!tiles1_.AllocTile(c, r))
                continue;
            CUpdateHalftoneThread job;
            // The job holds bare pointers into this layer, so the screen and both planes must stay
            // in place until RenderHalftoneTiles returns.
            job.halftone = &halftone_;
            job.target = &tiles1_;
            job.source = source;
            job.fill = fill;
            job.col = c;
            job.row = r;
            job.phaseX = prop_.ofsx;
            job.phaseY = prop_.ofsy;
            jobs.push_back(job);
        }
    RenderHalftoneTiles(jobs);
    // Must come after the tiles are rendered, since the levels are reduced from them.
    if (levels)
        UpdateMipmap1Rect(mip1_, rect.x, rect.y, rect.width, rect.height);
}

} // namespace reru
