// Scaling a layer: its plane resampled (area means, or the nearest pixel for
// enlargements beyond twice and for 1-bit planes), its offsets, text offset
// and vector objects scaled with it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/StretchJob.h"
#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "image/Geometry.h"
#include "image/PulledCopy.h"
#include "image/PulledWork.h"
#include "image/Resample.h"

namespace reru {

namespace {

constexpr int64_t kMaxPlaneSide = 1 << 20;

template <class TTile>
constexpr bool kIsBits = std::is_same_v<TTile, CImageTile1>;

// Smooth scaling as tile jobs: the destination rectangle grown to whole
// tiles, each tile created and filled by its own job on the workers (made
// there, their fresh memory is touched by all of them at once, and the
// progress is told from the first batch on).
template <class TTile>
void ScaleByTiles(TTile& dest, const TTile& source, const NRECT& d, uint32_t stepX, uint32_t stepY,
                  TProgressFunc progress)
{
    constexpr int kTile = TTile::kTileSize;
    const int c0 = d.x / kTile, c1 = (d.x + d.width - 1) / kTile;
    const int r0 = d.y / kTile, r1 = (d.y + d.height - 1) / kTile;
    std::vector<TStretchThread<TTile>> jobs;
    jobs.reserve(size_t(c1 - c0 + 1) * size_t(r1 - r0 + 1));
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            TStretchThread<TTile> job;
            job.x = c * kTile;
            job.y = r * kTile;
            job.source = &source;
            job.rect = d;
            job.stepX = stepX;
            job.stepY = stepY;
            jobs.push_back(job);
        }
    }
    // A tile that cannot be had is left out, as it always was.
    RunPulled(jobs.size(), progress, [&](size_t i) {
        TStretchThread<TTile>& job = jobs[i];
        job.tile = dest.AllocTile(job.x / kTile, job.y / kTile);
        if (job.tile)
            RunStretchJob(job);
    });
}

// Scales the source rectangle (x, y, w, h) of the source into the
// destination plane at the ratio of the two plane sizes.
template <class TTile>
void ScaleInto(TTile& dest, const TTile& source, const NRECT& area, TProgressFunc progress)
{
    const int dw = dest.Width(), dh = dest.Height();
    const int tw = source.Width(), th = source.Height();
    if (dw <= 0 || dh <= 0 || tw <= 0 || th <= 0)
        return;
    const double fx = double(dw) / tw;
    const double fy = double(dh) / th;
    NRECT d(TruncToInt(area.x * fx), TruncToInt(area.y * fy), TruncToInt(area.width * fx) + 1,
            TruncToInt(area.height * fy) + 1);
    d.SetIntersection(NRECT(d), NRECT(0, 0, dw, dh));
    if (d.width <= 0 || d.height <= 0)
        return;
    const double kx = double(tw) / dw;
    const double ky = double(th) / dh;
    const bool smooth = !kIsBits<TTile> && kx > 0.5 && ky > 0.5;
    const uint32_t stepX = uint32_t(TruncToInt(kx * 65536));
    const uint32_t stepY = uint32_t(TruncToInt(ky * 65536));
    if constexpr (kIsBits<TTile>) {
        for (int j = d.y; j < d.y + d.height; ++j) {
            const int v = int((int64_t(stepY) * j) >> 16);
            for (int i = d.x; i < d.x + d.width; ++i)
                dest.SetPixel(i, j, source.GetPixel(int((int64_t(stepX) * i) >> 16), v));
            ProgressStep(progress, j - d.y, d.height);
        }
    } else {
        if (smooth && IsMultiThread()) {
            ScaleByTiles(dest, source, d, stepX, stepY, progress);
        } else if constexpr (std::is_same_v<TTile, CImageTile32>) {
            StretchTile32Rect(dest, source, d.x, d.y, d.width, d.height, smooth ? 1 : 0, progress);
        } else {
            StretchTile8Rect(dest, source, d.x, d.y, d.width, d.height, smooth ? 1 : 0, progress);
        }
    }
}

// The plane scaled by (sx, sy); f and g get the plane's new size. False,
// the plane untouched, when that size cannot be had.
template <class TTile>
bool StretchPlane(TTile& plane, double sx, double sy, bool fit, TProgressFunc progress, int& f, int& g)
{
    const int w = plane.Width(), h = plane.Height();
    const double fw = std::round(w * sx);
    const double fh = std::round(h * sy);
    if (!(fw >= 0 && fh >= 0 && fw <= kMaxPlaneSide && fh <= kMaxPlaneSide))
        return false;
    f = std::max(1, int(fw));
    g = std::max(1, int(fh));
    TTile copy;
    if (!CopyTilesPulled(plane, copy, &ProgressPulse))
        return false;
    if (fit) {
        if (!plane.Resize(f, g)) {
            plane.Copy(copy);
            return false;
        }
        ScaleInto(plane, copy, copy.TileBounds(), progress);
    } else {
        TTile scaled;
        if (!scaled.Resize(f, g))
            return false;
        ScaleInto(scaled, copy, NRECT(0, 0, w, h), progress);
        f = std::max(f, w);
        g = std::max(g, h);
        if (scaled.Width() == f && scaled.Height() == g) {
            // Enlarged both ways, the scaled plane is the new plane: taken over, not copied.
            plane.Swap(scaled);
        } else {
            if (!plane.Resize(f, g)) {
                plane.Copy(copy);
                return false;
            }
            // A band of tiles at a time, so that the operation's progress window hears from it.
            constexpr int kTile = TTile::kTileSize;
            for (int y = 0; y < scaled.Height(); y += kTile) {
                plane.BltExRect(typename TTile::DrawRecord(), 0, y, scaled, 0, y, scaled.Width(),
                                std::min(kTile, scaled.Height() - y));
                ProgressTick();
            }
        }
    }
    plane.Compact();
    return true;
}

} // namespace

bool CMangaLayer::Stretch(double sx, double sy, bool fit, TProgressFunc progress)
{
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0 || sy <= 0)
        return false;
    int f = 1, g = 1;
    bool ok = true;
    switch (kind_) {
    case k32bpp:
        ok = StretchPlane(tiles32_, sx, sy, fit, progress, f, g);
        break;
    case k8bpp:
        ok = StretchPlane(tiles8_, sx, sy, fit, progress, f, g);
        break;
    case k1bpp:
        ok = StretchPlane(tiles1_, sx, sy, fit, progress, f, g);
        break;
    default:
        break;
    }
    if (!ok)
        return false;
    if (IsRaster())
        SetOffset(TruncToInt(sx * prop_.ofsx), TruncToInt(sy * prop_.ofsy));
    if (kind_ == kText) {
        tofsx_ = TruncToInt(sx * tofsx_);
        tofsy_ = TruncToInt(sy * tofsy_);
    }
    for (int i = 0; i < vectors_.Count(); ++i)
        vectors_.Get(i)->Scale(sx, sy, false);
    if (kind_ == kVector) {
        f = width_;
        g = height_;
    }
    OnResized(f, g);
    // The items scale with the canvas; the image keeps the layer's size,
    // which the planes may have rounded differently.
    overlay_.Scale(sx, sy);
    if (overlay_.GetImage().Width() != Width() || overlay_.GetImage().Height() != Height()) {
        overlay_.Resize(Width(), Height());
        overlay_.Render();
    }
    SetModified();
    return true;
}

} // namespace reru
