// Rendering a region of the view through the scroll cache: the region is cut
// into 256 x 256 blocks of its level on a grid fixed to the canvas, so that
// after a scroll only the blocks new to the view are rendered.

#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "foundation/MultiThread.h"
#include "image/Geometry.h"
#include "view/MangaView.h"

namespace reru {

void CMangaView::RenderRegionCached(const NRECT& rect, int level, double levelScale)
{
    const int size = CMangaViewSC::kBlockSize;
    const int bx = workImage_.Width() / size + 2;
    const int by = workImage_.Height() / size + 2;
    const int n = bx * by;
    const int e = TruncToInt(size / levelScale);
    if (e <= 0 || n <= 0)
        return;
    const int fx = e * (rect.x / e);
    const int fy = e * (rect.y / e);
    const int ox = TruncToInt(levelScale * (fx - rect.x));
    const int oy = TruncToInt(levelScale * (fy - rect.y));
    auto blockOf = [&](int c, int r) { return NRECT(fx + c * e, fy + r * e, e, e); };
    int hits = 0;
    bool hit = false;

    if (IsMultiThread()) {
        sc_.BeginPass();
        for (int i = 0; i < n; ++i) {
            const int c = i % bx, r = i / bx;
            sc_.Lookup(blockOf(c, r), level, levelScale, hit, true, c, r);
            hits += hit ? 1 : 0;
        }
        const std::vector<TScrollCacheStack>& work = sc_.WorkList();
        std::vector<CDrawCanvasThread::Param> params;
        params.reserve(work.size());
        for (const TScrollCacheStack& entry : work) {
            if (entry.hit || entry.noSlot || !entry.slot)
                continue;
            CDrawCanvasThread::Param p;
            p.view = this;
            p.image = entry.slot->image.get();
            p.region = entry.block;
            p.level = entry.level;
            p.scale = entry.levelScale;
            p.skipVector = 1;
            p.wholeImage = 1;
            params.push_back(p);
        }
        std::vector<void*> items;
        items.reserve(params.size());
        for (CDrawCanvasThread::Param& p : params)
            items.push_back(&p);
        // The workers only read the colour transforms: made here, once.
        if (!items.empty() && engine_ && engine_->GetCMS())
            engine_->GetCMS()->PrepareTransforms();
        if (!items.empty())
            RunParallel(CDrawCanvasThread::Proc, items, nullptr);
        CImage32 spare;
        for (const TScrollCacheStack& entry : work) {
            const int px = entry.column * size + ox, py = entry.row * size + oy;
            if (entry.slot && entry.slot->image) {
                workImage_.Blt(px, py, *entry.slot->image);
            } else if (spare.Width() == size || spare.Resize(size, size)) {
                // Every slot is taken by this pass: rendered for this redraw only.
                draw_->DrawRegion(&spare, entry.block, entry.level, entry.levelScale, true, 0, 0);
                workImage_.Blt(px, py, spare);
            }
        }
    } else {
        CImage32 spare;
        for (int r = 0; r < by; ++r) {
            for (int c = 0; c < bx; ++c) {
                const NRECT block = blockOf(c, r);
                TScrollCacheSlot* slot = sc_.Lookup(block, level, levelScale, hit, false, c, r);
                CImage32* image = slot ? slot->image.get() : nullptr;
                if (hit) {
                    ++hits;
                } else {
                    if (!image) {
                        // No memory for a slot: the block is rendered uncached.
                        if (spare.Width() != size && !spare.Resize(size, size))
                            continue;
                        image = &spare;
                    }
                    draw_->DrawRegion(image, block, level, levelScale, true, -1, 0);
                }
                workImage_.Blt(c * size + ox, r * size + oy, *image);
            }
        }
    }
    sc_.SetHitPercentage(hits * 100 / n);
}

} // namespace reru
