#include "filters/engine/GaussBlur.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

#include "filters/engine/GaussPasses.h"
#include "filters/engine/MergeMasked.h"
#include "image/ParallelRunner.h"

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

// One worker of a batch: it takes slices in turn from the batch's shared
// counter until none is left, so a worker held up by the rest of the
// machine does not hold up the batch. Each slice is done by exactly one
// worker and writes only its own tiles, so the result does not depend on
// which worker did it.
template <class D>
struct TPassWorker {
    const TPass<D>* pass = nullptr;
    const std::vector<TSlice>* slices = nullptr;
    std::atomic<size_t>* next = nullptr;
    size_t end = 0;
    bool failed = false;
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

template <class D>
uint32_t RunPassWorker(TWorkRecord* work)
{
    auto* worker = static_cast<TPassWorker<D>*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    // An exception must not leave a worker thread; the caller learns of it.
    try {
        for (size_t i = (*worker->next)++; i < worker->end; i = (*worker->next)++)
            RunSlice(*worker->pass, (*worker->slices)[i].first, (*worker->slices)[i].last);
    } catch (const std::bad_alloc&) {
        worker->failed = true;
    }
    return 0;
}

// One pass over the work area, a slice per tile row (along x) or tile column
// (along y), handed out to batches of the runner's size; after each batch
// the progress of this pass's share [base, base + share) is reported.
template <class D>
bool RunPass(const TPass<D>& pass, TProgressFunc progress, double base, double share)
{
    const TPassShape& s = *pass.shape;
    const bool rows = pass.kind == EPass::kGaussRows || pass.kind == EPass::kBoxRows;
    const int a = rows ? s.y0 : s.x0, b = rows ? s.y1 : s.x1;
    std::vector<TSlice> slices;
    for (int first = a; first < b; first = (first | 127) + 1)
        slices.push_back(TSlice{first, std::min(b, (first | 127) + 1)});
    // Batches of equal size, none above four slices per worker.
    constexpr size_t kMostPerBatch = 4 * kParallelBatchSize;
    const size_t batches = (slices.size() + kMostPerBatch - 1) / kMostPerBatch;
    bool ok = true;
    for (size_t k = 0, start = 0; k < batches; ++k) {
        const size_t end = slices.size() * (k + 1) / batches;
        std::atomic<size_t> next{start};
        std::vector<TPassWorker<D>> workers(std::min(end - start, size_t(kParallelBatchSize)),
                                            TPassWorker<D>{&pass, &slices, &next, end, false});
        std::vector<void*> batch;
        for (TPassWorker<D>& w : workers)
            batch.push_back(&w);
        RunParallel(RunPassWorker<D>, batch, nullptr);
        ok = ok && std::none_of(workers.begin(), workers.end(), [](const TPassWorker<D>& w) { return w.failed; });
        ProgressPercent(progress, base + share * double(end) / double(slices.size()));
        start = end;
    }
    return ok;
}

void MergeMasked(const CFilterInfo& info, const CImageTile32& filtered, CImageTile32& target)
{
    MergeMasked32(info, filtered, target);
}

void MergeMasked(const CFilterInfo& info, const CImageTile8& filtered, CImageTile8& target)
{
    MergeMasked8(info, filtered, target);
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
        uint64_t weightSum = 0;
        for (int k = -s.half; k <= s.half; ++k)
            weightSum += uint64_t(s.weights[std::abs(k)]);
        const CReciprocals reciprocals(255 * weightSum);
        s.reciprocals = &reciprocals;
        pass.kind = EPass::kGaussRows;
        s.weightKeys = &rowKeys;
        pass.src = &image;
        pass.dst = &t1;
        ok = RunPass(pass, info.progress, 0.0, 50.0);
        pass.kind = EPass::kGaussColumns;
        s.weightKeys = &columnKeys;
        pass.src = &t1;
        pass.dst = &out;
        ok = ok && RunPass(pass, info.progress, 50.0, 50.0);
    } else {
        // The window never holds more pixels than the work area is long.
        const uint64_t window = std::min<uint64_t>(2 * uint64_t(s.half) + 1,
                                                   uint64_t(std::max(s.x1 - s.x0, s.y1 - s.y0)));
        pass.wideSums = window * D::kPlaneMax > UINT32_MAX || window * 255 >= kReciprocalLimit;
        const CReciprocals reciprocals(pass.wideSums ? 0 : 255 * window);
        s.reciprocals = &reciprocals;
        for (int round = 0; round < 3 && ok; ++round) {
            pass.kind = EPass::kBoxRows;
            pass.src = round == 0 ? &image : &out;
            pass.dst = &t1;
            ok = RunPass(pass, info.progress, 32.0 * round, 100.0 / 6.0);
            pass.kind = EPass::kBoxColumns;
            pass.src = &t1;
            pass.dst = &out;
            ok = ok && RunPass(pass, info.progress, 32.0 * round + 16.0, 100.0 / 6.0);
        }
    }
    // A blur cut short by a lack of memory is not merged into the selection.
    if (ok && info.mask)
        MergeMasked(info, t2, image);
    return ok;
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
