#include "edit/GapClosing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "edit/FillTimings.h"
#include "edit/FloodFill.h"
#include "edit/TileRowReader.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/MaskGrow.h"
#include "image/Vector2.h"

namespace reru {

namespace {

using TRow = TTileRowReader<CImageTile8>;

bool SameSize(const CImageTile8& a, const CImageTile8& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height();
}

// The columns and rows a fill may reach: the image, cut to the clip.
struct TArea {
    int left, top, right, bottom;
    TArea(const CImageTile8& image, const NRECT* clip)
        : left(0), top(0), right(image.Width()), bottom(image.Height())
    {
        if (clip) {
            left = std::max(left, clip->x);
            top = std::max(top, clip->y);
            right = int(std::clamp<int64_t>(int64_t(clip->x) + clip->width, left, right));
            bottom = int(std::clamp<int64_t>(int64_t(clip->y) + clip->height, top, bottom));
        }
    }
    bool Contains(const IPOINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// Appends a position unless the result already holds it: its entry would be
// skipped anyway.
void Queue(std::vector<IPOINT>& list, const CImageTile8& result, int x, int y)
{
    if (result.GetPixel(x, y) == 0)
        list.emplace_back(x, y);
}

void Mix(CImageTile8& dst, const CImageTile8& src, int mode)
{
    TDrawMode8 m;
    m.mode = mode;
    BltTile8To8(m, dst, 0, 0, src);
}

} // namespace

bool FillAcrossGaps(const CImageTile8& barrier, const CImageTile8& gaps, const CImageTile8& allowed,
                    CImageTile8& result, int x, int y, uint8_t value, const NRECT* clip)
{
    const int width = barrier.Width(), height = barrier.Height();
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    if (value == 0 || !SameSize(barrier, gaps) || !SameSize(barrier, allowed) || !SameSize(barrier, result))
        return false;
    const uint8_t s = barrier.GetPixel(x, y);
    const TArea area(barrier, clip);

    // Phase 1: the region inside the allowed area; the gap pixels it runs
    // into are kept for phase 2.
    std::vector<IPOINT> seeds{IPOINT(x, y)};
    std::vector<IPOINT> gapSeeds;
    for (size_t n = 0; n < seeds.size(); ++n) {
        const IPOINT p = seeds[n];
        if (!area.Contains(p) || result.GetPixel(p.x, p.y) != 0)
            continue;
        const TRow rowP(barrier, p.y), rowA(allowed, p.y), rowG(gaps, p.y);
        const int sideY[2] = {p.y - 1, p.y + 1};
        const TRow sideP[2] = {TRow(barrier, sideY[0]), TRow(barrier, sideY[1])};
        const TRow sideA[2] = {TRow(allowed, sideY[0]), TRow(allowed, sideY[1])};
        // The allowed area's last value seen beside the walk: where it
        // changes, a new run of the side row may start.
        uint8_t lastA[2] = {0, 0};
        bool failed = false;
        auto walk = [&](int step, int stop) {
            bool open[2] = {true, true};
            int last = -1;
            for (int i = p.x; i != stop; i += step) {
                if (rowP.Get(i) != s || rowA.Get(i) == 0)
                    break;
                if (rowG.Get(i) != 0) {
                    gapSeeds.emplace_back(i, p.y);
                    break;
                }
                result.SetPixel(i, p.y, value);
                // A pixel the result could not take would be entered again
                // and again.
                if (result.GetPixel(i, p.y) == 0) {
                    failed = true;
                    break;
                }
                last = i;
                for (int k = 0; k < 2; ++k) {
                    if (!sideP[k].Valid())
                        continue;
                    const uint8_t a = sideA[k].Get(i);
                    if (a != lastA[k]) {
                        open[k] = true;
                        lastA[k] = a;
                    }
                    if (sideP[k].Get(i) == s) {
                        if (open[k]) {
                            Queue(seeds, result, i, sideY[k]);
                            open[k] = false;
                        }
                    } else {
                        open[k] = true;
                    }
                }
            }
            return last;
        };
        // The ends of both walks look above and below once more.
        auto ends = [&](int i) {
            if (i < 0)
                return;
            for (int k = 0; k < 2; ++k)
                if (sideP[k].Valid() && sideP[k].Get(i) == s)
                    Queue(seeds, result, i, sideY[k]);
        };
        ends(walk(-1, area.left - 1));
        ends(walk(1, area.right));
        if (failed)
            return false;
    }

    // Phase 2: the gap pixels met, each filled as a region of gap pixels.
    for (size_t n = 0; n < gapSeeds.size(); ++n) {
        const IPOINT p = gapSeeds[n];
        if (!area.Contains(p) || result.GetPixel(p.x, p.y) != 0)
            continue;
        const TRow rowG(gaps, p.y);
        const int sideY[2] = {p.y - 1, p.y + 1};
        const TRow sideG[2] = {TRow(gaps, sideY[0]), TRow(gaps, sideY[1])};
        bool failed = false;
        auto walk = [&](int step, int stop) {
            bool open[2] = {true, true};
            for (int i = p.x; i != stop; i += step) {
                if (rowG.Get(i) != 255)
                    break;
                result.SetPixel(i, p.y, value);
                if (result.GetPixel(i, p.y) == 0) {
                    failed = true;
                    break;
                }
                for (int k = 0; k < 2; ++k) {
                    if (!sideG[k].Valid())
                        continue;
                    if (sideG[k].Get(i) == 255) {
                        if (open[k]) {
                            Queue(gapSeeds, result, i, sideY[k]);
                            open[k] = false;
                        }
                    } else {
                        open[k] = true;
                    }
                }
            }
        };
        walk(-1, area.left - 1);
        walk(1, area.right);
        if (failed)
            return false;
    }
    return true;
}

bool FillGapClosing(int x, int y, const NRECT* clip, CImageTile8& barrier, CImageTile8& result, int gap)
{
    // Gaps wider than the grow can reach cannot be closed; nothing is filled.
    if (gap < 1 || gap > kMaxMaskRadius)
        return false;
    if (!SameSize(barrier, result) || x < 0 || y < 0 || x >= barrier.Width() || y >= barrier.Height())
        return false;

    // The closed barrier: grown by the gap width, shrunk back by one less,
    // which shuts openings narrower than about twice the width.
    CImageTile8 closed;
    if (!closed.Copy(barrier))
        return false;
    closed.Compact();
    {
        CFillBenchStep step(kBenchGrow);
        if (!ExtendMask8(closed, gap))
            return false;
    }
    closed.Compact();
    {
        CFillBenchStep step(kBenchShrink);
        if (!ShrinkMaskKeepBorder8(closed, gap - 1))
            return false;
    }

    // The region on the closed barrier.
    CImageTile8 region;
    if (!region.Resize(closed.Width(), closed.Height()))
        return false;
    {
        CFillBenchStep step(kBenchClosedFill);
        CBucketFastWrapper<CImageTile8> rows(closed);
        FloodFillWrapped8(rows, region, x, y, 255, 1, nullptr, 0);
        rows.ReleaseRows();
    }

    // The allowed area: the closed barrier with the region, shrunk by one
    // pixel; the final fill stays inside it.
    {
        CFillBenchStep step(kBenchAllowed);
        Mix(closed, region, 2);
        closed.Compact();
        if (!ShrinkMaskKeepBorder8(closed, 1))
            return false;
    }

    // The gap pixels: what a closing of radius 2 adds to the barrier near
    // the region, the narrow openings of the lines.
    CImageTile8 gaps;
    {
        CFillBenchStep step(kBenchGapPixels);
        if (!gaps.Copy(barrier))
            return false;
        for (int row = 0; row < gaps.TileCountY(); ++row)
            for (int col = 0; col < gaps.TileCountX(); ++col)
                if (region.CountTilesAround(col, row, 1) == 0)
                    gaps.DeleteTile(col, row);
        region.Clear();
        gaps.Compact();
        if (!ExtendMask8(gaps, 2))
            return false;
        gaps.Compact();
        if (!ShrinkMaskKeepBorder8(gaps, 2))
            return false;
        Mix(gaps, barrier, 4);
    }

    bool filled;
    {
        CFillBenchStep step(kBenchFill);
        filled = FillAcrossGaps(barrier, gaps, closed, result, x, y, 255, clip);
    }
    barrier.Clear();
    gaps.Clear();
    closed.Clear();
    return filled;
}

} // namespace reru
