#include "filters/engine/LensBlurRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/engine/TileSpans.h"
#include "foundation/WorkDeadline.h"
#include "image/CircleSpans.h"

namespace reru {

namespace {

// Entries of one disc row's window that keep to 32-bit integers: the
// largest, 255 x 255^2, times a disc row of 2 x 64 + 1 stays below 2^31.
constexpr int kExactRadiusMost = 64;
// The most memory one engine's window may take; beyond it the rows of the
// disc are loaded one at a time for every output row.
constexpr size_t kWindowMostBytes = size_t(24) << 20;
// Columns of one piece: the band's entries under a piece stay in the
// second-level cache while every row of the band works through it.
constexpr int kPieceColumns = lens_detail::kLensPieceMost;

uint32_t Blend(uint32_t v) { return ((v + 1) + ((v + 1) >> 8)) >> 8; }

uint32_t MixRounded(uint32_t computed, uint32_t source, uint32_t k)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Blend(((computed >> shift) & 0xFF) * k + ((source >> shift) & 0xFF) * (255 - k)) << shift;
    return out;
}

} // namespace

void CLensRows::Setup(const TLensJob& job)
{
    job_ = job;
    std::vector<IPOINT> ends;
    CircleSpans(ends, std::max(job.radius, 0));
    half_.clear();
    count_ = 0;
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        half_.push_back(ends[i + 1].x);
        count_ += 2 * ends[i + 1].x + 1;
    }
    spans_ = int(half_.size());
    const int r = std::max(job.radius, 0);
    length_ = job.width + 2 * r;
    exact_ = job.exponent == 2.0 && r <= kExactRadiusMost;
    entryBytes_ = exact_ ? 4 * sizeof(int32_t) : 4 * sizeof(double);
    capacity_ = spans_ + kBandRows - 1;
    windowed_ = size_t(capacity_) * size_t(length_) * entryBytes_ <= kWindowMostBytes;
    if (!windowed_) {
        // One disc row at a time keeps no window to lay out; doubles hold
        // whole-number entries exactly.
        exact_ = false;
        entryBytes_ = 4 * sizeof(double);
    }
    roots_.Build(job.exponent);
    for (int c = 0; c < 256; ++c) {
        squares_[c] = c * c;
        powers_[c] = job.exponent == 2.0 ? double(c) * double(c) : std::pow(double(c), job.exponent);
    }
    loadedFrom_ = loadedTo_ = 0;
}

void CLensRows::LoadEntries(int sy, void* entries)
{
    const CImageTile32& src = *job_.source;
    const int r = std::max(job_.radius, 0);
    const int lo = std::max(job_.x0 - r, 0), hi = std::min(job_.x0 + job_.width - 1 + r, src.Width() - 1);
    loaded_.resize(size_t(hi - lo + 1));
    LoadRowSpan(src, std::clamp(sy, 0, src.Height() - 1), lo, hi + 1, loaded_.data());
    const int first = job_.x0 - r;
    const auto pixel = [&](int i) { return loaded_[size_t(std::clamp(first + i, lo, hi) - lo)]; };
    if (exact_) {
        int32_t* e = static_cast<int32_t*>(entries);
        for (int i = 0; i < length_; ++i, e += 4) {
            const uint32_t p = pixel(i);
            const int32_t a = int32_t(p >> 24);
            e[0] = a;
            e[1] = a * squares_[(p >> 16) & 0xFF];
            e[2] = a * squares_[(p >> 8) & 0xFF];
            e[3] = a * squares_[p & 0xFF];
        }
    } else {
        double* e = static_cast<double*>(entries);
        for (int i = 0; i < length_; ++i, e += 4) {
            const uint32_t p = pixel(i);
            const double a = double(p >> 24);
            e[0] = a;
            e[1] = a * powers_[(p >> 16) & 0xFF];
            e[2] = a * powers_[(p >> 8) & 0xFF];
            e[3] = a * powers_[p & 0xFF];
        }
    }
}

void* CLensRows::WindowRow(int virtualRow)
{
    const int slot = ((virtualRow % capacity_) + capacity_) % capacity_;
    return window_.get() + size_t(slot) * size_t(length_) * entryBytes_;
}

int CLensRows::Rows(int from, int to, const CWorkDeadline* deadline)
{
    // A row by spans reads every row of the disc afresh, as long as a band
    // of the window takes on smaller discs: it is the step between two looks
    // at the deadline.
    const int step = windowed_ ? kBandRows : 1;
    for (int y = from; y < to;) {
        const int end = std::min(y + step, to);
        if (windowed_)
            Band(y, end);
        else
            RowBySpans(y);
        y = end;
        if (y < to && deadline != nullptr && deadline->Passed())
            return y;
    }
    return to;
}

void CLensRows::Band(int from, int to)
{
    const int r = std::max(job_.radius, 0);
    const int rows = to - from;
    const size_t bytes = size_t(capacity_) * size_t(length_) * entryBytes_;
    if (windowBytes_ < bytes) {
        // The old window goes first (memory is short at this size); none is held while the new
        // one is being had.
        window_.reset();
        windowBytes_ = 0;
        window_.reset(new unsigned char[bytes]);
        windowBytes_ = bytes;
    }
    // Virtual rows from - r .. to - 1 + r; those a band just before left
    // behind are kept.
    const int need0 = from - r, need1 = to + r;
    const bool keep = loadedFrom_ < loadedTo_ && need0 >= loadedFrom_ && need0 <= loadedTo_;
    const int start = keep ? loadedTo_ : need0;
    loadedFrom_ = loadedTo_ = 0; // until every row is in
    for (int v = start; v < need1; ++v)
        LoadEntries(v, WindowRow(v));
    loadedFrom_ = need0;
    loadedTo_ = need1;

    const size_t stateSize = exact_ ? 4 : 4 * size_t(spans_);
    rows_.resize(size_t(rows) * size_t(spans_));
    state_.resize(size_t(rows) * stateSize);
    pixels_.resize(size_t(rows) * kPieceColumns);
    for (int i = 0; i < rows; ++i)
        for (int s = 0; s < spans_; ++s)
            rows_[size_t(i) * size_t(spans_) + size_t(s)] =
                static_cast<const unsigned char*>(WindowRow(from + i - r + s)) + size_t(r) * entryBytes_;

    lens_detail::TLensRowArgs args;
    args.half = half_.data();
    args.spans = spans_;
    args.count = double(count_);
    args.exponent = job_.exponent;
    args.roots = &roots_;
    for (int x = 0; x < job_.width; x += kPieceColumns) {
        const int end = std::min(x + kPieceColumns, job_.width);
        for (int i = 0; i < rows; ++i) {
            args.rows = rows_.data() + size_t(i) * size_t(spans_);
            args.state = state_.data() + size_t(i) * stateSize;
            args.out = pixels_.data() + size_t(i) * kPieceColumns;
            if (exact_)
                lens_detail::ExactRow(args, x, end);
            else
                lens_detail::OrderedRow(args, x, end);
        }
        for (int i = 0; i < rows; ++i)
            Write(from + i, x, end, pixels_.data() + size_t(i) * kPieceColumns);
    }
}

void CLensRows::RowBySpans(int y)
{
    const int r = std::max(job_.radius, 0);
    single_.resize(size_t(length_) * entryBytes_);
    totals_.assign(size_t(4) * size_t(job_.width), 0.0);
    const double* entries = reinterpret_cast<const double*>(single_.data()) + 4 * r;
    for (int s = 0; s < spans_; ++s) {
        LoadEntries(y - r + s, single_.data());
        lens_detail::AddDiscRow(entries, half_[size_t(s)], job_.width, totals_.data());
    }
    pixels_.resize(size_t(job_.width));
    lens_detail::FinishRow(totals_.data(), job_.width, double(count_), job_.exponent, &roots_, pixels_.data());
    Write(y, 0, job_.width, pixels_.data());
}

void CLensRows::Write(int y, int from, int to, const uint32_t* pixels)
{
    const int x0 = job_.x0 + from, n = to - from;
    if (!job_.mask) {
        StoreRowSpan(*job_.output, y, x0, x0 + n, pixels);
        return;
    }
    // Every pixel of the span is written, the source's own where the selection leaves it out:
    // an output read in place holds nothing yet under the rows it has not reached.
    under_.resize(size_t(n));
    LoadRowSpan(*job_.source, y, x0, x0 + n, under_.data());
    for (int i = 0; i < n; ++i) {
        const uint32_t k = job_.mask->GetPixel(x0 + i + job_.offsetX, y + job_.offsetY);
        if (k != 0)
            under_[size_t(i)] = k == 255 ? pixels[i] : MixRounded(pixels[i], under_[size_t(i)], k);
    }
    StoreRowSpan(*job_.output, y, x0, x0 + n, under_.data());
}

} // namespace reru
