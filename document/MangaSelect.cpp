/*
 * Keeps a selection mask and the pictures derived from it in step. Data flows one way: the mask
 * feeds the reduced levels, the levels feed the preview, and the mask feeds the outline. Levels
 * therefore have to be brought up to date before the preview is drawn, and after a change of mask
 * size they are resized first. UpdateAll, UpdateRect and ResetRect leave the outline alone;
 * Refresh rebuilds it as well.
 */
#include "document/MangaSelect.h"

#include <algorithm>

#include "document/ImageSizeClamp.h"
#include "document/PlaneShrink.h"
#include "document/TileMemory.h"
#include "foundation/SystemServices.h"
#include "image/RectGeometry.h"
#include "image/Resample.h"
#include "image/PictureChanges.h"

namespace reru {

namespace {

// Grown outward to the 128-pixel grid: x 130, w 10 becomes x 128, w 128.
NRECT GrowToTiles(int x, int y, int w, int h)
{
    NRECT r(x, y, w, h);
    r.ExpandToGrid(128);
    return r;
}

} // namespace

CMangaSelect::CMangaSelect() { mipmap_.Attach(&mask_); }

void CMangaSelect::Resample(int width, int height, TProgressFunc progress)
{
    // Clamped first, so that the scale factors match the size the mask really gets.
    ClampImageSize(width, height);
    // A selection held only as uniform tiles (a selected whole canvas) is a
    // selection too and must survive the stretch.
    if (mask_.HasContent() && mask_.Width() > 0 && mask_.Height() > 0) {
        // The mask is both source and target, so its pixels are read from a copy.
        CImageTile8 old;
        old.Copy(mask_);
        const NRECT b = old.TileBounds();
        const double rx = double(width) / old.Width();
        const double ry = double(height) / old.Height();
        mask_.Resize(width, height);
        StretchTile8Rect(mask_, old, int(b.x * rx), int(b.y * ry), int(b.width * rx) + 1, int(b.height * ry) + 1, 1,
                         progress);
    } else {
        mask_.Resize(width, height);
    }
    Refresh();
}

void CMangaSelect::Crop(const NRECT& rect)
{
    int width = rect.width;
    int height = rect.height;
    ClampImageSize(width, height);
    if (mask_.HasContent()) {
        CImageTile8 old;
        old.Copy(mask_);
        mask_.Resize(width, height);
        TDrawMode8 m;
        m.mode = 2;
        // The rectangle's corner becomes the new origin: with rect.x 100 old column 100 lands on
        // column 0, and with rect.x -20 old column 0 lands on 20.
        mask_.BltEx(m, -rect.x, -rect.y, old);
    } else {
        mask_.Resize(width, height);
    }
    Refresh();
}

void CMangaSelect::Refresh()
{
    mipmap_.Resize();
    UpdateAll();
    ants_.Clear();
    ants_.Build(mask_);
}

void CMangaSelect::Clear()
{
    NotePictureChange();
    mask_.Clear();
    mipmap_.ClearLevels();
    ants_.Clear();
    kind_ = kNone;
}

void CMangaSelect::FitPreview()
{
    NRECT fit;
    FitAspect(kPreviewSide, kPreviewSide, mask_.Width(), mask_.Height(), fit);
    // A very long mask could fit with a side of 0: 32760 x 100 scales to 50 x 0.15.
    preview_.Resize(std::max(fit.width, 1), std::max(fit.height, 1));
}

// Walks from fine to coarse and stops at the first level whose size is out of date or smaller than
// the preview. With a 50 x 50 preview a 100 x 100 level is taken and a 25 x 25 one ends the walk;
// 0 means the full mask.
int CMangaSelect::PreviewLevel() const
{
    int level = 0;
    for (int k = 1; k <= CMangaMipmap8::kLevels; ++k) {
        const CImageTile8* l = mipmap_.Level(k);
        // Levels not sized from the current mask are not a picture of it.
        if (l->Width() != MipmapTileLevelSize(mask_.Width(), k) ||
            l->Height() != MipmapTileLevelSize(mask_.Height(), k))
            break;
        if (l->Width() < preview_.Width() || l->Height() < preview_.Height())
            break;
        level = k;
    }
    return level;
}

void CMangaSelect::RenderPreviewRect(int x, int y, int w, int h)
{
    const int level = PreviewLevel();
    const CImageTile8* plane = mipmap_.Level(level);
    // The area in level coordinates, grown so that no covered pixel is lost.
    const int left = x >> level;
    const int top = y >> level;
    // At level 2, x 5 and w 6 give left 1 and right (11 + 3) >> 2 = 3: level pixels 1 and 2, which
    // cover mask pixels 4 to 11.
    const int right = (x + w + (1 << level) - 1) >> level;
    const int bottom = (y + h + (1 << level) - 1) >> level;
    ShrinkPlaneToImage8(preview_, *plane, left, top, right - left, bottom - top, true);
}

void CMangaSelect::RenderPreview() { RenderPreviewRect(0, 0, mask_.Width(), mask_.Height()); }

void CMangaSelect::UpdateAll()
{
    NotePictureChange();
    mipmap_.UpdateAll();
    RenderPreview();
}

void CMangaSelect::UpdateRect(int x, int y, int w, int h)
{
    NotePictureChange();
    const NRECT r = GrowToTiles(x, y, w, h);
    mipmap_.UpdateRect(r.x, r.y, r.width, r.height);
    RenderPreviewRect(r.x, r.y, r.width, r.height);
}

void CMangaSelect::ResetRect(int x, int y, int w, int h)
{
    NotePictureChange();
    const NRECT r = GrowToTiles(x, y, w, h);
    mipmap_.ClearLevels();
    mipmap_.UpdateRect(r.x, r.y, r.width, r.height);
    preview_.Fill(0);
    RenderPreviewRect(r.x, r.y, r.width, r.height);
}

void CMangaSelect::ClearDerived()
{
    NotePictureChange();
    mipmap_.ClearLevels();
    preview_.Fill(0);
}

void CMangaSelect::FillDerived()
{
    NotePictureChange();
    for (int k = 1; k <= CMangaMipmap8::kLevels; ++k)
        mipmap_.Level(k)->Fill(255);
    preview_.Fill(255);
}

void CMangaSelect::MarkChanged()
{
    NotePictureChange();
    changed_ = true;
    changeTime_ = GetTickMs();
}

uint64_t CMangaSelect::GetSize() const
{
    uint64_t bytes = TilePixelBytes(mask_);
    for (int k = 1; k <= CMangaMipmap8::kLevels; ++k)
        bytes += TilePixelBytes(*mipmap_.Level(k));
    return bytes;
}

} // namespace reru
