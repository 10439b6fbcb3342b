#include "filters/engine/LensBlur.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

#include "filters/engine/BlurTileWork.h"
#include "filters/engine/LensBlurSampler.h"
#include "filters/engine/TileSpans.h"
#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "foundation/WorkDeadline.h"
#include "image/CircleSpans.h"
#include "image/ParallelRunner.h"
#include "image/PulledWork.h"

namespace reru {

// --- Ring buffer and sampler -------------------------------------------------

void CLensBlurRingBuffer::Fill(const TLensSums* entries, int count)
{
    slots_.assign(entries, entries + std::max(count, 0));
    next_ = 0;
    sums_ = TLensSums();
    for (const TLensSums& e : slots_) {
        sums_.a += e.a;
        sums_.r += e.r;
        sums_.g += e.g;
        sums_.b += e.b;
    }
}

void CLensBlurSampler::SetRadius(int radius)
{
    std::vector<IPOINT> ends;
    CircleSpans(ends, std::max(radius, 0));
    spans_.clear();
    for (size_t i = 0; i + 1 < ends.size(); i += 2)
        spans_.emplace_back(ends[i], ends[i + 1]);
    rings_.clear();
    count_ = 0;
}

namespace {

// Reads clamped into the image, so that its edge pixels repeat outward.
struct TClampedRead {
    const CImageTile32* image;
    uint32_t operator()(int x, int y) const
    {
        return image->GetPixel(std::clamp(x, 0, std::max(image->Width() - 1, 0)),
                               std::clamp(y, 0, std::max(image->Height() - 1, 0)));
    }
};

} // namespace

int CLensBlurSampler::Begin(const CImageTile32& image, int x, int y, double exponent)
{
    return BeginWith(TClampedRead{&image}, x, y, exponent);
}

void CLensBlurSampler::Slide(const CImageTile32& image, int x, int y, double exponent)
{
    SlideWith(TClampedRead{&image}, x, y, exponent);
}

TLensSums CLensBlurSampler::Sum() const
{
    TLensSums totals;
    for (const CLensBlurRingBuffer& ring : rings_)
        ring.AddSums(totals);
    return totals;
}

// --- The blur --------------------------------------------------------------------

namespace {

// A worker of one batch: it takes up the rows it left at the end of the last
// batch, then takes rows from the batch's counter until none is left or the
// batch's time is up, each piece with the engine of its slot. Pieces are a
// band high while there is plenty left and shrink towards the end of the
// batch, down to a few engine bands, so that the workers run out of rows
// together instead of most of them waiting on the last long band. When the
// time is up a worker stops at the next row it can (LensBlurRows.h) and
// keeps the rest of its piece for the next batch: a band as a whole may take
// seconds on a slow machine, and the batch's end is where progress is told.
struct TBandWorker {
    std::vector<std::unique_ptr<CLensRows>>* engines = nullptr;
    std::vector<int>* setFor = nullptr; // per slot, the start its engine was set up for
    int start = 0;
    const TLensJob* job = nullptr;
    std::atomic<int>* next = nullptr;
    TLensRange* held = nullptr; // the piece this worker left, carried from batch to batch
    const CWorkDeadline* deadline = nullptr;
    int workers = 1;
    int end = 0;
    int band = 0;
    bool failed = false;

    // Rows the piece starting at `from` takes.
    int Piece(int from) const
    {
        const int left = end - from;
        const int least = std::min(band, 2 * CLensRows::kBandRows);
        return std::min(left, std::clamp(left / (2 * workers), least, band));
    }

    // Rows from .. to - 1; false when the time is up, the rows left held.
    bool Work(CLensRows& engine, int from, int to) const
    {
        // Held until done: a piece that runs out of memory is given back by the cancel.
        *held = TLensRange{from, to};
        const int reached = engine.Rows(from, to, deadline);
        *held = TLensRange{reached, to};
        return reached == to && !deadline->Passed();
    }

    static uint32_t Run(TWorkRecord* work)
    {
        auto* w = static_cast<TBandWorker*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
        // An exception must not leave a worker thread; the caller learns of it.
        try {
            std::unique_ptr<CLensRows>& engine = (*w->engines)[size_t(work->slot)];
            if (!engine)
                engine = std::make_unique<CLensRows>();
            if ((*w->setFor)[size_t(work->slot)] != w->start) {
                engine->Setup(*w->job);
                (*w->setFor)[size_t(work->slot)] = w->start;
            }
            if (!w->held->Empty() && !w->Work(*engine, w->held->from, w->held->to))
                return 0;
            int from = w->next->load();
            while (from < w->end) {
                const int rows = w->Piece(from);
                if (!w->next->compare_exchange_weak(from, from + rows))
                    continue;
                if (!w->Work(*engine, from, from + rows))
                    return 0;
                from = w->next->load();
            }
        } catch (const std::bad_alloc&) {
            w->failed = true;
        }
        return 0;
    }
};

} // namespace

bool CLensBlur::PrepareOutput(const CImageTile32& image, bool blankInside)
{
    if (!output_.Resize(image.Width(), image.Height()))
        return false;
    // The workers store into every tile, so all are made here. Tiles the blur writes whole
    // (inside the rectangle, when the caller never looks at rows not reached) are taken as they
    // come, on this thread: that is only a lock each, which several threads would contend for.
    // The others are copies of the image's, made on the workers, whose copying is the work.
    const int cols = output_.TileCountX();
    const int64_t x1 = int64_t(x0_) + width_, y1 = int64_t(y0_) + height_;
    std::vector<size_t> copies;
    for (int row = 0; row < output_.TileCountY(); ++row) {
        const int64_t ty0 = int64_t(row) * CImageTile32::kTileSize;
        const int64_t ty1 = std::min<int64_t>(ty0 + CImageTile32::kTileSize, image.Height());
        for (int col = 0; col < cols; ++col) {
            const int64_t tx0 = int64_t(col) * CImageTile32::kTileSize;
            const int64_t tx1 = std::min<int64_t>(tx0 + CImageTile32::kTileSize, image.Width());
            if (!blankInside || tx0 < x0_ || tx1 > x1 || ty0 < y0_ || ty1 > y1) {
                copies.push_back(size_t(col) + size_t(row) * size_t(cols));
                continue;
            }
            CImageTile32::Image* tile = CImageTile32::NewTileImage();
            if (!tile)
                return false;
            output_.PutTile(col, row, tile);
        }
        // A large layer's tiles take a while: an apply's progress window hears that it runs.
        ProgressTick();
    }
    std::atomic<bool> ok{true};
    const bool ran = RunPulled(copies.size(), &ProgressPulse, [&](size_t i) {
        const int col = int(copies[i] % size_t(cols)), row = int(copies[i] / size_t(cols));
        if (!output_.CopyTile(col, row, image, col, row) || !output_.AllocTile(col, row))
            ok = false;
    });
    return ran && ok;
}

void CLensBlur::Cancel()
{
    cancelled_ = true;
    if (!inPlace_)
        return;
    // The rows not reached show the image, as a copied output would. A tile's width at a time
    // through a buffer on the stack: a cancel for want of memory must not need any.
    uint32_t part[CImageTile32::kTileSize];
    const auto keep = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = x0_; x < x0_ + width_; x += CImageTile32::kTileSize) {
                const int end = std::min(x + CImageTile32::kTileSize, x0_ + width_);
                LoadRowSpan(*job_.source, y, x, end, part);
                StoreRowSpan(output_, y, x, end, part);
            }
    };
    for (const TLensRange& piece : held_)
        keep(piece.from, piece.to);
    keep(current_, y0_ + height_);
}

int CLensBlur::HeldRows() const
{
    int rows = 0;
    for (const TLensRange& piece : held_)
        rows += piece.to - piece.from;
    return rows;
}

CLensBlur::CLensBlur() = default;
CLensBlur::~CLensBlur() = default;

bool CLensBlur::Start(const CFilterInfo& info, const CImageTile32& image, int radius, double exponent,
                      TLensSource source)
{
    info_ = info;
    radius_ = std::min(radius, kLensRadiusMax);
    exponent_ = exponent;
    cancelled_ = false;
    done_ = false;
    // The engines stay with their windows' memory, set up afresh when they next run: a preview
    // restarts at every change of the radius, and fresh windows cost every worker its page faults.
    ++starts_;
    batchRows_ = 0;
    held_.assign(size_t(kParallelBatchSize), TLensRange());
    const int64_t ix0 = std::max<int64_t>(info.rect.x, 0), iy0 = std::max<int64_t>(info.rect.y, 0);
    const int64_t ix1 = std::min<int64_t>(int64_t(info.rect.x) + std::max(info.rect.width, 0), image.Width());
    const int64_t iy1 = std::min<int64_t>(int64_t(info.rect.y) + std::max(info.rect.height, 0), image.Height());
    x0_ = int(ix0);
    y0_ = int(iy0);
    width_ = ix1 > ix0 ? int(ix1 - ix0) : 0;
    height_ = iy1 > iy0 && width_ > 0 ? int(iy1 - iy0) : 0;
    current_ = y0_;
    // A preview restarts at every change: the copies it gives up are the memory the new ones need,
    // taken back instead of freed and touched afresh.
    reserve_ = std::make_unique<CSpareTileReserve>(2 * std::max(image.MemorySize(), source_.MemorySize()));
    inPlace_ = source == TLensSource::kReadInPlace;
    if (inPlace_)
        source_.Resize(0, 0);
    const bool runs = radius >= 0 && std::isfinite(exponent) && exponent > 0;
    if (!(inPlace_ || blur_detail::CopyForReading(image, source_)) || !PrepareOutput(image, inPlace_ && runs)) {
        ClearImages();
        return false;
    }
    if (!runs)
        done_ = true;
    job_ = TLensJob();
    job_.source = inPlace_ ? &image : &source_;
    job_.output = &output_;
    job_.mask = info.mask;
    job_.offsetX = info.offsetX;
    job_.offsetY = info.offsetY;
    job_.radius = radius_;
    job_.exponent = exponent_;
    job_.x0 = x0_;
    job_.width = width_;
    return true;
}

void CLensBlur::Step(uint32_t budgetMs)
{
    if (done_)
        return;
    if (height_ == 0) {
        done_ = true;
        return;
    }
    const uint32_t start = GetTickMs();
    // Rows go in bands, which share the loading of the disc's rows; small
    // pictures take smaller ones, so a slice still shows rows filling in.
    // A band stops early where its time is up, so that progress is told.
    const int band = std::clamp(height_ / 16, 1, CLensRows::kBandRows);
    for (;;) {
        // Rows the workers of a threaded step left come first.
        const auto held = std::find_if(held_.begin(), held_.end(), [](const TLensRange& r) { return !r.Empty(); });
        TLensRange piece{current_, current_ + std::min(band, y0_ + height_ - current_)};
        if (held != held_.end())
            piece = *held;
        const CWorkDeadline deadline(std::min(budgetMs, kWorkSliceMs));
        bool failed = false;
        try {
            if (!serial_)
                serial_ = std::make_unique<CLensRows>();
            if (serialSetFor_ != starts_) {
                serial_->Setup(job_);
                serialSetFor_ = starts_;
            }
            piece.from = serial_->Rows(piece.from, piece.to, &deadline);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        if (held != held_.end())
            *held = piece;
        else
            current_ = piece.from;
        const int done = current_ - HeldRows();
        if (failed || !ProgressPercent(info_.progress, double(done - y0_) / height_ * 100)) {
            Cancel();
            return;
        }
        if (done >= y0_ + height_) {
            done_ = true;
            return;
        }
        if (GetTickMs() - start >= budgetMs)
            return;
    }
}

bool CLensBlur::RunBands(int first, int rows, int band, const CWorkDeadline& deadline)
{
    const int bands = (rows + band - 1) / band;
    int count = std::min({WorkerCount(), int(kParallelBatchSize), bands});
    // A worker that holds rows from the last batch takes part in this one, whatever it has.
    for (int i = 0; i < int(held_.size()); ++i)
        if (!held_[size_t(i)].Empty())
            count = std::max(count, i + 1);
    workers_.resize(size_t(kParallelBatchSize));
    workerSetFor_.resize(size_t(kParallelBatchSize), -1);
    std::atomic<int> next{first};
    std::vector<TBandWorker> items(static_cast<size_t>(count));
    std::vector<void*> batch;
    for (TBandWorker& w : items) {
        w.engines = &workers_;
        w.setFor = &workerSetFor_;
        w.start = starts_;
        w.job = &job_;
        w.next = &next;
        w.held = &held_[size_t(&w - items.data())];
        w.deadline = &deadline;
        w.workers = count;
        w.end = first + rows;
        w.band = band;
        batch.push_back(&w);
    }
    RunParallel(TBandWorker::Run, batch, nullptr);
    // Rows handed out past the batch's end were never taken.
    current_ = std::min(next.load(), first + rows);
    return std::none_of(items.begin(), items.end(), [](const TBandWorker& w) { return w.failed; });
}

void CLensBlur::StepThreaded(uint32_t budgetMs)
{
    if (done_)
        return;
    if (height_ == 0) {
        done_ = true;
        return;
    }
    const uint32_t start = GetTickMs();
    const int workers = std::min(WorkerCount(), int(kParallelBatchSize));
    // A worker starting a band loads the disc's rows around it; bands of
    // four disc heights keep that to a quarter more loading than one thread
    // does, and four bands a worker at the least keep the workers even on
    // small pictures.
    const int band = std::max(1, std::min(std::clamp(8 * radius_, 64, 256), height_ / (4 * workers)));
    const int smallest = band * workers;
    if (batchRows_ == 0)
        batchRows_ = smallest;
    for (;;) {
        const int rows = std::min(batchRows_, y0_ + height_ - current_);
        const int doneBefore = current_ - HeldRows();
        const uint32_t before = GetTickMs();
        // The workers stop where the time is up, keeping the rest of their pieces for the next
        // batch, so that progress is told at least every slice of time.
        const CWorkDeadline deadline(std::min(budgetMs, kWorkSliceMs));
        const bool ok = RunBands(current_, rows, band, deadline);
        const uint32_t spent = GetTickMs() - before;
        const int done = current_ - HeldRows();
        if (!ok || !ProgressPercent(info_.progress, double(done - y0_) / height_ * 100)) {
            Cancel();
            return;
        }
        if (done >= y0_ + height_) {
            done_ = true;
            return;
        }
        // The next batch takes about three quarters of the budget, growing
        // at most fourfold: the workers wait for the slowest band at the
        // end of each batch, so batches are made as long as the budget lets.
        const int made = std::max(done - doneBefore, 1);
        const double wanted = spent > 0 ? double(made) * 0.75 * budgetMs / spent : 2.0 * made;
        batchRows_ = int(std::clamp(wanted, double(smallest), std::max(4.0 * made, double(smallest))));
        batchRows_ = std::min(batchRows_, height_);
        if (GetTickMs() - start >= budgetMs)
            return;
    }
}

void CLensBlur::ClearImages()
{
    done_ = true;
    inPlace_ = false;
    job_ = TLensJob();
    serial_.reset();
    workers_.clear();
    held_.clear();
    workerSetFor_.clear();
    source_.Resize(0, 0);
    output_.Resize(0, 0);
    reserve_.reset();
}

} // namespace reru
