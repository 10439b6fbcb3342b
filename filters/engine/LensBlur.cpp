#include "filters/engine/LensBlur.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "filters/engine/BlurTileWork.h"
#include "filters/engine/LensBlurSampler.h"
#include "filters/engine/TileSpans.h"
#include "foundation/SystemServices.h"
#include "image/CircleSpans.h"
#include "image/ParallelRunner.h"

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

// --- Rows ----------------------------------------------------------------------

namespace {

// One row of the blur: each has a sampler of its own and writes only its
// row of the output; the source is shared and read-only.
struct TLensRowItem {
    const CImageTile32* source = nullptr;
    CImageTile32* output = nullptr;
    CLensBlurSampler sampler;
    double exponent = 2.0;
    int radius = 0;
    int row = 0;
    int x0 = 0;
    int width = 0;
    const CImageTile8* mask = nullptr;
    int offsetX = 0;
    int offsetY = 0;
    bool failed = false;
    // The rows the disc covers, kept from row to row.
    std::vector<uint32_t> rows;
};

// Points a row item at the blur's copies and settings; its row is set per use.
void SetUpRowItem(TLensRowItem& item, const CImageTile32& source, CImageTile32& output, int radius, double exponent,
                  int x0, int width, const CFilterInfo& info)
{
    item.source = &source;
    item.output = &output;
    item.sampler.SetRadius(radius);
    item.exponent = exponent;
    item.radius = radius;
    item.x0 = x0;
    item.width = width;
    item.mask = info.mask;
    item.offsetX = info.offsetX;
    item.offsetY = info.offsetY;
}

uint32_t LensColour(double sum, double count, double mean, double exponent)
{
    const double base = sum / count / mean;
    if (!(base > 0))
        return 0;
    const double c = exponent == 2.0 ? std::sqrt(base) : std::pow(base, 1 / exponent);
    return c >= 255 ? 255 : uint32_t(c);
}

uint32_t LensPixel(const TLensSums& s, int count, double exponent)
{
    const double n = double(count);
    const double m = s.a / n;
    if (m == 0)
        return 0;
    const uint32_t a = m >= 255 ? 255 : m > 0 ? uint32_t(m) : 0;
    return a << 24 | LensColour(s.r, n, m, exponent) << 16 | LensColour(s.g, n, m, exponent) << 8 |
           LensColour(s.b, n, m, exponent);
}

uint32_t Blend(uint32_t v) { return ((v + 1) + ((v + 1) >> 8)) >> 8; }

uint32_t MixRounded(uint32_t computed, uint32_t source, uint32_t k)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Blend(((computed >> shift) & 0xFF) * k + ((source >> shift) & 0xFF) * (255 - k)) << shift;
    return out;
}

// Rows of source the disc of one output row covers, loaded once when they
// take little memory; a huge disc reads through the tiles instead. Both
// read the same pixels.
constexpr size_t kRowCacheMostPixels = size_t(1) << 20;

template <class TRead>
void WalkRow(TLensRowItem& p, TRead read)
{
    const CImageTile32& src = *p.source;
    const int count = p.sampler.BeginWith(read, p.x0, p.row, p.exponent);
    for (int x = p.x0; x < p.x0 + p.width; ++x) {
        if (x > p.x0)
            p.sampler.SlideWith(read, x, p.row, p.exponent);
        uint32_t v = LensPixel(p.sampler.Sum(), count, p.exponent);
        if (p.mask) {
            const uint32_t k = p.mask->GetPixel(x + p.offsetX, p.row + p.offsetY);
            if (k == 0)
                continue;
            if (k != 255)
                v = MixRounded(v, src.GetPixel(x, p.row), k);
        }
        CImage32* tile = p.output->GetTile(x >> 7, p.row >> 7);
        if (tile)
            *tile->PixelAtUnchecked(x & 127, p.row & 127) = v;
    }
}

void ProcessRow(TLensRowItem& p)
{
    const CImageTile32& src = *p.source;
    const int r = p.radius, w = src.Width(), h = src.Height();
    const int lo = std::max(p.x0 - r, 0), hi = std::min(p.x0 + p.width - 1 + r, w - 1);
    const size_t length = size_t(hi - lo + 1), lines = size_t(2 * r + 1);
    if (length * lines > kRowCacheMostPixels) {
        WalkRow(p, TClampedRead{&src});
        return;
    }
    p.rows.resize(length * lines);
    for (int dy = -r; dy <= r; ++dy)
        LoadRowSpan(src, std::clamp(p.row + dy, 0, h - 1), lo, hi + 1, p.rows.data() + size_t(dy + r) * length);
    const uint32_t* base = p.rows.data();
    const int top = p.row - r;
    WalkRow(p, [=](int x, int y) {
        return base[size_t(y - top) * length + size_t(std::clamp(x, lo, hi) - lo)];
    });
}

void ProcessRowGuarded(TLensRowItem& p)
{
    // An exception must not leave a worker thread; the caller learns of it.
    try {
        ProcessRow(p);
    } catch (const std::bad_alloc&) {
        p.failed = true;
    }
}

uint32_t RunRowItem(TWorkRecord* work)
{
    ProcessRowGuarded(*static_cast<TLensRowItem*>(UnpackWorkItem(work, nullptr, nullptr, nullptr)));
    return 0;
}

} // namespace

// --- The blur --------------------------------------------------------------------

bool CLensBlur::Start(const CFilterInfo& info, const CImageTile32& image, int radius, double exponent)
{
    info_ = info;
    radius_ = std::min(radius, kLensRadiusMax);
    exponent_ = exponent;
    cancelled_ = false;
    done_ = false;
    const int64_t ix0 = std::max<int64_t>(info.rect.x, 0), iy0 = std::max<int64_t>(info.rect.y, 0);
    const int64_t ix1 = std::min<int64_t>(int64_t(info.rect.x) + std::max(info.rect.width, 0), image.Width());
    const int64_t iy1 = std::min<int64_t>(int64_t(info.rect.y) + std::max(info.rect.height, 0), image.Height());
    x0_ = int(ix0);
    y0_ = int(iy0);
    width_ = ix1 > ix0 ? int(ix1 - ix0) : 0;
    height_ = iy1 > iy0 && width_ > 0 ? int(iy1 - iy0) : 0;
    current_ = y0_;
    bool ok = blur_detail::CopyForReading(image, source_) && blur_detail::CopyForReading(image, output_);
    for (int row = 0; ok && row < output_.TileCountY(); ++row)
        for (int col = 0; ok && col < output_.TileCountX(); ++col)
            ok = output_.AllocTile(col, row) != nullptr;
    if (!ok) {
        ClearImages();
        done_ = true;
        return false;
    }
    if (radius < 0 || !std::isfinite(exponent) || exponent <= 0)
        done_ = true;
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
    TLensRowItem item;
    SetUpRowItem(item, source_, output_, radius_, exponent_, x0_, width_, info_);
    const uint32_t start = GetTickMs();
    for (;;) {
        item.row = current_;
        ProcessRowGuarded(item);
        if (item.failed || !ProgressPercent(info_.progress, double(current_ - y0_) / height_ * 100)) {
            cancelled_ = true;
            return;
        }
        if (++current_ >= y0_ + height_) {
            done_ = true;
            return;
        }
        if (GetTickMs() - start >= budgetMs)
            return;
    }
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
    std::vector<TLensRowItem> items(kParallelBatchSize);
    for (TLensRowItem& item : items)
        SetUpRowItem(item, source_, output_, radius_, exponent_, x0_, width_, info_);
    for (;;) {
        std::vector<void*> batch;
        for (int i = 0; i < kParallelBatchSize && current_ + i < y0_ + height_; ++i) {
            items[size_t(i)].row = current_ + i;
            batch.push_back(&items[size_t(i)]);
        }
        RunParallel(RunRowItem, batch, nullptr);
        const bool failed = std::any_of(items.begin(), items.end(), [](const TLensRowItem& i) { return i.failed; });
        if (failed || !ProgressPercent(info_.progress, double(current_ - y0_) / height_ * 100)) {
            cancelled_ = true;
            return;
        }
        current_ += kParallelBatchSize;
        if (current_ >= y0_ + height_) {
            current_ = y0_ + height_;
            done_ = true;
            return;
        }
        if (GetTickMs() - start >= budgetMs)
            return;
    }
}

void CLensBlur::ClearImages()
{
    source_.Resize(0, 0);
    output_.Resize(0, 0);
}

} // namespace reru
