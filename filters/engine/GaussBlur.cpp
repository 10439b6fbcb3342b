#include "filters/engine/GaussBlur.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "filters/engine/BlurTileWork.h"
#include "filters/engine/GaussBands.h"
#include "filters/engine/GaussPasses.h"
#include "filters/engine/MergeMasked.h"
#include "filters/engine/WorkBlock.h"
#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "image/ParallelRunner.h"
#include "image/PulledWork.h"

namespace reru {

namespace {

using namespace gauss_detail;

enum class EPass { kGaussRows, kGaussColumns, kBoxRows, kBoxColumns };

template <class D>
struct TPass {
    EPass kind = EPass::kGaussRows;
    bool wideSums = false; // box sums that could pass 32 bits
    const TPassShape* shape = nullptr;
    const typename D::Tile* src = nullptr;
    typename D::Tile* dst = nullptr;
};

// Rows or columns [first, last) of one tile row or tile column.
struct TSlice {
    int first = 0;
    int last = 0;
};

template <class D>
void RunSlice(const TPass<D>& p, int first, int last)
{
    const TPassShape& s = *p.shape;
    switch (p.kind) {
    case EPass::kGaussRows:
        GaussRows<D>(s, *p.src, *p.dst, first, last);
        break;
    case EPass::kGaussColumns:
        GaussColumns<D>(s, *p.src, *p.dst, first, last);
        break;
    case EPass::kBoxRows:
        if (p.wideSums)
            BoxRows<D, uint64_t>(s, *p.src, *p.dst, first, last);
        else
            BoxRows<D, uint32_t>(s, *p.src, *p.dst, first, last);
        break;
    case EPass::kBoxColumns:
        if (p.wideSums)
            BoxColumns<D, uint64_t>(s, *p.src, *p.dst, first, last);
        else
            BoxColumns<D, uint32_t>(s, *p.src, *p.dst, first, last);
        break;
    }
}

// Where the progress of a blur goes: percent p of a part of the work is
// reported as from + p x span / 100.
struct TProgressRange {
    TProgressFunc func = nullptr;
    double from = 0.0;
    double span = 100.0;
    void Report(double percent) const { ProgressPercent(func, from + span * percent / 100.0); }
};

// One pass over the work area, a slice per tile row (along x) or tile column
// (along y), the slices pulled by the workers in batches that end when their
// time is up; after each batch the progress of this pass's share
// [base, base + share) is reported. Each slice is done by exactly one worker
// and writes only its own tiles, so the result does not depend on which
// worker did it.
template <class D>
bool RunPass(const TPass<D>& pass, const TProgressRange& progress, double base, double share)
{
    const TPassShape& s = *pass.shape;
    const bool rows = pass.kind == EPass::kGaussRows || pass.kind == EPass::kBoxRows;
    const int a = rows ? s.y0 : s.x0, b = rows ? s.y1 : s.x1;
    std::vector<TSlice> slices;
    for (int first = a; first < b; first = (first | 127) + 1)
        slices.push_back(TSlice{first, std::min(b, (first | 127) + 1)});
    const auto report = [&](size_t done) { progress.Report(base + share * double(done) / double(slices.size())); };
    return RunPulledBatches(slices.size(), true, report,
                            [&](size_t i) { RunSlice(pass, slices[i].first, slices[i].last); });
}

void MergeMasked(const CFilterInfo& info, const CImageTile32& filtered, CImageTile32& target)
{
    MergeMasked32(info, filtered, target);
}

void MergeMasked(const CFilterInfo& info, const CImageTile8& filtered, CImageTile8& target)
{
    MergeMasked8(info, filtered, target);
}

uint64_t GaussWeightSum(const TPassShape& s)
{
    uint64_t sum = 0;
    for (int k = -s.half; k <= s.half; ++k)
        sum += uint64_t(s.weights[std::abs(k)]);
    return sum;
}

// Pixels in the box's window; it never holds more than the work area is long.
uint64_t BoxWindow(const TPassShape& s)
{
    return std::min<uint64_t>(2 * uint64_t(s.half) + 1, uint64_t(std::max(s.x1 - s.x0, s.y1 - s.y0)));
}

// Box sums that could pass 32 bits, or whose reciprocals would not be exact.
template <class D>
bool BoxSumsAreWide(const TPassShape& s)
{
    const uint64_t window = BoxWindow(s);
    return window * D::kPlaneMax > UINT32_MAX || window * 255 >= kReciprocalLimit;
}

// The blur as separate passes over the whole work area through temporary
// images, each pass on the worker runner.
template <class D>
bool BlurByPasses(const CFilterInfo& info, typename D::Tile& image, const TGaussPlan& plan, TPassShape s,
                  const TProgressRange& progress)
{
    // Without a mask the passes go back and forth between the image and one
    // temporary; with one they end in a second temporary that is merged in.
    typename D::Tile t1, t2;
    if (!t1.Resize(s.width, s.height) || (info.mask && !t2.Resize(s.width, s.height)))
        return false;
    typename D::Tile& out = info.mask ? t2 : image;

    TPass<D> pass;
    pass.shape = &s;
    bool ok = true;
    if (!plan.box) {
        const std::vector<uint64_t> rowKeys = EdgeWeightKeys(s.x1 - s.x0, s.weights, s.half);
        const std::vector<uint64_t> columnKeys = EdgeWeightKeys(s.y1 - s.y0, s.weights, s.half);
        const CReciprocals reciprocals(255 * GaussWeightSum(s));
        s.reciprocals = &reciprocals;
        pass.kind = EPass::kGaussRows;
        s.weightKeys = &rowKeys;
        pass.src = &image;
        pass.dst = &t1;
        ok = RunPass(pass, progress, 0.0, 50.0);
        pass.kind = EPass::kGaussColumns;
        s.weightKeys = &columnKeys;
        pass.src = &t1;
        pass.dst = &out;
        ok = ok && RunPass(pass, progress, 50.0, 50.0);
    } else {
        pass.wideSums = BoxSumsAreWide<D>(s);
        const CReciprocals reciprocals(pass.wideSums ? 0 : 255 * BoxWindow(s));
        s.reciprocals = &reciprocals;
        for (int round = 0; round < 3 && ok; ++round) {
            pass.kind = EPass::kBoxRows;
            pass.src = round == 0 ? &image : &out;
            pass.dst = &t1;
            ok = RunPass(pass, progress, 32.0 * round, 100.0 / 6.0);
            pass.kind = EPass::kBoxColumns;
            pass.src = &t1;
            pass.dst = &out;
            ok = ok && RunPass(pass, progress, 32.0 * round + 16.0, 100.0 / 6.0);
        }
    }
    // A blur cut short by a lack of memory is not merged into the selection.
    if (ok && info.mask)
        MergeMasked(info, t2, image);
    return ok;
}

// Rows [first, end) of the work area that one band makes.
struct TBand {
    int first = 0;
    int end = 0;
};

// A band's rings stay below this: rings far beyond the processor's caches
// (a radius of 300 on a picture 4300 wide needs 31 MB) cost more than the
// separate passes' temporaries, and a wide radius on a wide picture must not
// ask for hundreds of megabytes.
constexpr uint64_t kMostBandBytes = uint64_t(16) << 20;
// Bands run side by side only when there are at least this many.
constexpr int kFewestBands = 4;
// Tile rows from which the separate passes on the worker runner beat one
// band on one thread.
constexpr int kFewestPassTiles = 8;

// The bands the work area is cut into, in whole tile rows: one band on one
// thread; on the worker runner, bands tall enough that the rows each works
// out again around it cost about a tenth more (the box's three rounds reach
// three radii beyond it, the true Gaussian's one). Empty when the separate
// passes are the better way: the rings would be too large, or too few bands
// would share the threads on a tall work area.
template <class D>
std::vector<TBand> PlanBands(const TPassShape& s, bool box, bool threaded)
{
    std::vector<TBand> bands;
    const int rounds = box ? 3 : 1;
    if (BandBytes<D>(s, box, rounds) > kMostBandBytes)
        return bands;
    const int firstTile = s.y0 >> 7, tiles = ((s.y1 - 1) >> 7) - firstTile + 1;
    int count = 1;
    if (threaded) {
        const int64_t reach = int64_t(rounds) * s.half;
        const int64_t tallest = std::max<int64_t>(1, (12 * reach + 127) / 128);
        count = int(std::min<int64_t>(tiles, std::max<int64_t>(1, tiles / tallest)));
        // A wide radius on a tall picture leaves too few bands; the separate
        // passes then share the threads instead.
        if (count < kFewestBands && tiles >= kFewestPassTiles)
            return bands;
        if (count < kFewestBands)
            count = 1;
        // Whole rounds of bands for the workers, so that none waits for a
        // last band alone.
        const int workers = WorkerCount();
        if (count > workers)
            count -= count % workers;
    }
    for (int b = 0; b < count; ++b) {
        const int from = (firstTile + int(int64_t(tiles) * b / count)) * 128;
        const int to = (firstTile + int(int64_t(tiles) * (b + 1) / count)) * 128;
        bands.push_back(TBand{std::max(from, s.y0), std::min(to, s.y1)});
    }
    return bands;
}

enum class EBands { kDone, kNotSame, kFailed };

// Runs the bands: one on the calling thread, reporting its rows as it goes;
// several on the worker runner, reporting after them. written[i] is the end
// of the rows band i wrote, also when it failed part way.
template <class D, class Acc>
EBands RunBands(const TBandJob<D>& job, const std::vector<TBand>& bands, const TProgressRange& progress,
                std::vector<int>& written)
{
    const TPassShape& s = *job.shape;
    const int count = s.x1 - s.x0;
    // Findings per worker slot: they are merged over all bands anyway.
    std::vector<TBandFindings> found(bands.size() == 1 ? 1 : size_t(kParallelBatchSize));
    for (TBandFindings& f : found)
        f.Reset(job.rounds, count);
    written.resize(bands.size());
    for (size_t i = 0; i < bands.size(); ++i)
        written[i] = bands[i].first;
    if (bands.size() == 1) {
        try {
            CGaussBand<D, Acc> band(job, found[0]);
            const double rows = double(s.y1 - s.y0);
            band.Run(bands[0].first, bands[0].end, [&](int y) {
                written[0] = y + 1;
                if (((y - s.y0 + 1) & 63) == 0)
                    progress.Report(100.0 * double(y - s.y0 + 1) / rows);
            });
        } catch (const std::bad_alloc&) {
            return EBands::kFailed;
        }
    } else {
        // One band pipeline per worker slot, made for its first band and
        // used for the rest: its rings and sums take over a megabyte on a
        // wide picture, and fresh memory is slow to touch.
        // A band takes long on a slow machine: the workers stop at a row
        // when the batch's time is up, and each goes on with its band, in its
        // pipeline, in the next batch, so that progress is told in between.
        std::vector<std::unique_ptr<CGaussBand<D, Acc>>> pipes(found.size());
        std::vector<size_t> at(found.size(), bands.size()); // per slot, the band its pipeline is in
        const auto report = [&](size_t done) { progress.Report(100.0 * double(done) / double(bands.size())); };
        const bool ok = RunPulledResumable(bands.size(), report, [&](size_t i, int32_t slot,
                                                                     const CWorkDeadline& deadline) {
            std::unique_ptr<CGaussBand<D, Acc>>& band = pipes[size_t(slot)];
            if (!band)
                band = std::make_unique<CGaussBand<D, Acc>>(job, found[size_t(slot)]);
            if (at[size_t(slot)] != i) {
                band->Begin(bands[i].first, bands[i].end);
                at[size_t(slot)] = i;
            }
            return band->Continue(&deadline, [&](int y) { written[i] = y + 1; });
        });
        if (!ok)
            return EBands::kFailed;
    }
    progress.Report(100.0);
    for (size_t i = 1; i < found.size(); ++i)
        found[0].Merge(found[i], job.rounds);
    return found[0].SameAsPasses(job.rounds) ? EBands::kDone : EBands::kNotSame;
}

// Before bands work in place: the rows within reach of each cut between two
// bands, kept as they are, a cut per work item.
template <class D>
bool KeepRowsAtCuts(const TBandJob<D>& job, const std::vector<TBand>& bands)
{
    const TPassShape& s = *job.shape;
    int lo = 0, hi = 0;
    BandReadColumns(s, job.box, lo, hi);
    return blur_detail::RunPulled(bands.size() - 1, &ProgressPulse, [&](size_t i) {
        int from = 0, to = 0;
        KeptBeforeBands(s, job.rounds, bands[i + 1].first, from, to);
        for (int y = from; y < to; ++y)
            LoadRowSpan(*job.image, y, lo, hi, job.saved + size_t(y - s.y0) * size_t(hi - lo));
    });
}

// Puts back the rows the bands wrote over in place, a band per work item.
// No tile is made: a row written over lies in a tile that now exists or
// still holds its fill, which is what the kept row holds.
template <class D>
void PutBackRows(const TBandJob<D>& job, const std::vector<TBand>& bands, const std::vector<int>& written)
{
    const TPassShape& s = *job.shape;
    int lo = 0, hi = 0;
    BandReadColumns(s, job.box, lo, hi);
    const auto putBack = [&](size_t i) {
        for (int y = bands[i].first; y < written[i]; ++y)
            StoreRowSpan(*job.image, y, s.x0, s.x1, job.saved + size_t(y - s.y0) * size_t(hi - lo) + (s.x0 - lo));
    };
    // The runner needs a little memory of its own; where even that is
    // lacking, the rows go back on this thread.
    try {
        blur_detail::RunPulled(bands.size(), &ProgressPulse, putBack);
    } catch (const std::bad_alloc&) {
        for (size_t i = 0; i < bands.size(); ++i)
            putBack(i);
    }
}

template <class D>
bool Blur(const CFilterInfo& info, typename D::Tile& image, double radius)
{
    const TGaussPlan plan = PlanGaussBlur(radius, image.Width(), image.Height());
    if (!plan.blur)
        return true;
    TPassShape s;
    s.x0 = std::max(info.rect.x, 0);
    s.y0 = std::max(info.rect.y, 0);
    s.x1 = int(std::min<int64_t>(int64_t(info.rect.x) + info.rect.width, image.Width()));
    s.y1 = int(std::min<int64_t>(int64_t(info.rect.y) + info.rect.height, image.Height()));
    if (s.x0 >= s.x1 || s.y0 >= s.y1)
        return true;
    s.width = image.Width();
    s.height = image.Height();
    s.half = plan.halfWidth;
    s.weights = plan.weights.data();

    const std::vector<TBand> bands = PlanBands<D>(s, plan.box, IsMultiThread());
    if (bands.empty())
        return BlurByPasses<D>(info, image, plan, s, TProgressRange{info.progress, 0.0, 100.0});

    // Through a selection the bands write a result of their own, which is
    // merged in after them. Without one they work in place, keeping every
    // row of the work area they write over in a block of rows, whose fresh
    // memory is much cheaper to touch than as many fresh tiles
    // (WorkBlock.h): the rows are put back where the separate passes have
    // to run after all, or a band failed.
    typename D::Tile result;
    CWorkBlock rows;
    int lo = 0, hi = 0;
    BandReadColumns(s, plan.box, lo, hi);
    if (info.mask && !result.Resize(s.width, s.height))
        return false;
    // Where the one large block cannot be had, the separate passes may still
    // find their memory a tile at a time.
    if (!info.mask && !rows.Allocate(uint64_t(hi - lo) * uint64_t(s.y1 - s.y0) * sizeof(typename D::Pixel)))
        return BlurByPasses<D>(info, image, plan, s, TProgressRange{info.progress, 0.0, 100.0});
    TBandJob<D> job;
    job.shape = &s;
    job.box = plan.box;
    job.rounds = plan.box ? 3 : 1;
    job.image = &image;
    job.result = &result;
    job.saved = static_cast<typename D::Pixel*>(rows.Data());
    job.intoImage = info.mask == nullptr;
    if (job.saved && bands.size() > 1 && !KeepRowsAtCuts<D>(job, bands))
        return false;
    // Where the bands' rows differ from the passes', the passes run after
    // them, in the second half of the progress.
    const TProgressRange bandProgress{info.progress, 0.0, 50.0};
    EBands ran = EBands::kFailed;
    std::vector<int> written;
    if (!plan.box) {
        const std::vector<uint64_t> rowKeys = EdgeWeightKeys(s.x1 - s.x0, s.weights, s.half);
        const std::vector<uint64_t> columnKeys = EdgeWeightKeys(s.y1 - s.y0, s.weights, s.half);
        const CReciprocals reciprocals(255 * GaussWeightSum(s));
        s.reciprocals = &reciprocals;
        s.weightKeys = &rowKeys;
        job.columnWeightKeys = &columnKeys;
        ran = RunBands<D, uint32_t>(job, bands, bandProgress, written);
    } else {
        const bool wide = BoxSumsAreWide<D>(s);
        const CReciprocals reciprocals(wide ? 0 : 255 * BoxWindow(s));
        s.reciprocals = &reciprocals;
        ran = wide ? RunBands<D, uint64_t>(job, bands, bandProgress, written)
                   : RunBands<D, uint32_t>(job, bands, bandProgress, written);
    }
    s.reciprocals = nullptr;
    s.weightKeys = nullptr;
    if (ran != EBands::kDone && job.saved)
        PutBackRows<D>(job, bands, written);
    if (ran == EBands::kFailed)
        return false;
    if (ran == EBands::kNotSame) {
        rows.Release();
        result.Resize(0, 0);
        return BlurByPasses<D>(info, image, plan, s, TProgressRange{info.progress, 50.0, 50.0});
    }
    if (info.mask)
        MergeMasked(info, result, image);
    ProgressPercent(info.progress, 100.0);
    return true;
}

} // namespace

bool FilterGauss32(const CFilterInfo& info, CImageTile32& image, double radius)
{
    try {
        return Blur<TDepth32>(info, image, radius);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool FilterGauss8(const CFilterInfo& info, CImageTile8& image, double radius)
{
    try {
        return Blur<TDepth8>(info, image, radius);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace reru
