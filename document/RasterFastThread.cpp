/*
 * Renders the canvas in horizontal strips, one work item each, and copies every strip into its
 * band of the output. Both Run methods first make the plan and the colour transforms on the
 * calling thread, then build one parameter record per strip and hand pointers to them to the
 * runner. The plan and the records are locals of Run, so the items must be finished before it
 * returns.
 */
#include "document/RasterFastThread.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "document/MangaEngine.h"
#include "image/BltRect.h"
#include "image/ParallelRunner.h"

namespace reru {

namespace {

constexpr int kStrip = CMangaEngineRaster::kStripHeight;

// Rounded up, so a partial last strip counts: 300 rows give 427 / 128 = 3 strips.
int StripCount(const CMangaEngine& engine) { return (engine.GetHeight() + kStrip - 1) / kStrip; }

// The plan of the options, and everything the strips would otherwise make
// on first use from several threads at once.
void Prepare(CMangaEngine& engine, const TRasterInfo& info, CCompositePlan& plan)
{
    // Made before any item starts, since the strips share this one plan through a const pointer.
    engine.GetRaster()->MakePlan(plan, info);
    if (info.colorManage)
        engine.GetCMS()->PrepareTransforms();
}

// Strips of a folder rendered alone run on the calling thread.
void RunItems(TThreadProc proc, const std::vector<void*>& items, const TRasterInfo& info, TProgressFunc progress)
{
    if (info.onlyId != -1)
        RunParallelSerial(proc, items, progress);
    else
        RunParallel(proc, items, progress);
}

uint32_t RenderStrip(TWorkRecord* work)
{
    int32_t slot = 0;
    auto* p = static_cast<CRasterFastThread::Param*>(UnpackWorkItem(work, &slot, nullptr, nullptr));
    CImage32 strip;
    if (!strip.Resize(p->engine->GetWidth(), kStrip))
        return 0;
    p->engine->GetRaster()->Render(*p->plan, strip, *p->info, p->strip, 0, slot);
    const int y = p->strip * kStrip;
    // One render of the strip serves both outputs, so asking for the two together costs no second
    // composite.
    if (p->out32) {
        TDrawMode m(slot);
        m.mode = 0;
        BltRect<CImageTile32, CImage32>(m, *p->out32, 0, y, strip, 0, 0, strip.Width(), kStrip);
    }
    if (p->out8) {
        TDrawMode8 m;
        m.mode = 28;
        m.slot = slot;
        BltRect<CImageTile8, CImage32>(m, *p->out8, 0, y, strip, 0, 0, strip.Width(), kStrip);
    }
    return 0;
}

uint32_t RenderKeyStrip(TWorkRecord* work)
{
    int32_t slot = 0;
    auto* p = static_cast<CRasterBucketFastThread::Param*>(UnpackWorkItem(work, &slot, nullptr, nullptr));
    CImage32 strip;
    if (!strip.Resize(p->engine->GetWidth(), kStrip))
        return 0;
    p->engine->GetRaster()->Render(*p->plan, strip, *p->info, p->strip, 0, slot);
    TDrawMode8 m;
    m.mode = 37;
    m.refColor = p->key;
    // Capped before the conversion, because a larger unsigned value would turn negative as an
    // int32_t.
    m.tolerance = int32_t(std::min<uint32_t>(p->info->tolerance, INT32_MAX));
    m.slot = slot;
    BltRect<CImageTile8, CImage32>(m, *p->out, 0, p->strip * kStrip, strip, 0, 0, strip.Width(), kStrip);
    return 0;
}

} // namespace

void CRasterFastThread::Run(CImageTile32* out32, CImageTile8* out8, CMangaEngine* engine, const TRasterInfo& info,
                            TProgressFunc progress)
{
    if (!engine)
        return;
    CCompositePlan plan;
    Prepare(*engine, info, plan);
    // Sized once up front, so the addresses taken in the loop stay valid.
    std::vector<Param> params(size_t(StripCount(*engine)));
    std::vector<void*> items;
    for (size_t i = 0; i < params.size(); ++i) {
        params[i] = Param{out32, out8, engine, &info, int32_t(i), &plan};
        items.push_back(&params[i]);
    }
    RunItems(&RenderStrip, items, info, progress);
}

void CRasterBucketFastThread::Run(CImageTile8& out, CMangaEngine* engine, const TRasterInfo& info, uint32_t key,
                                  const NRECT* area, TProgressFunc progress)
{
    if (!engine)
        return;
    CCompositePlan plan;
    Prepare(*engine, info, plan);
    std::vector<Param> params;
    for (int i = 0; i < StripCount(*engine); ++i) {
        const int64_t top = int64_t(i) * kStrip;
        // Both comparisons include equality, so a strip that merely borders the area is rendered
        // too: rows 128 to 137 take strips 0 and 1. The sums are 64-bit so that y + height cannot
        // overflow.
        if (area && !(top + kStrip >= area->y && int64_t(area->y) + area->height >= top))
            continue;
        params.push_back(Param{&out, engine, &info, key, int32_t(i), &plan});
    }
    // Pointers are gathered only after the last push_back, as growing params moves its records.
    std::vector<void*> items;
    for (Param& p : params)
        items.push_back(&p);
    RunItems(&RenderKeyStrip, items, info, progress);
}

} // namespace reru
