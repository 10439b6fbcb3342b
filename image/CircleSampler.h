#pragma once

// A sliding maximum or minimum over a disc, for the round grow and shrink of
// masks. The disc is held as one ring buffer per disc row; moving the centre
// one pixel to the right pushes one new value into each row and drops its
// oldest, and a row looks at all its values again only when the value it
// remembered as its extreme leaves the window.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "image/ImageTile.h"
#include "image/Vector2.h"

namespace reru {

namespace circle_detail {

// Pixels x0 .. x0 + n - 1 of row y, 0 outside the image, read a tile row at
// a time.
template <class TImage, class TOut>
void ReadRow(const TImage& image, int x0, int y, int n, TOut* out)
{
    int j = 0;
    if (y < 0 || y >= image.Height()) {
        for (; j < n; ++j)
            out[j] = 0;
        return;
    }
    constexpr int S = TImage::kTileSize;
    for (; j < n && int64_t(x0) + j < 0; ++j)
        out[j] = 0;
    while (j < n && x0 + j < image.Width()) {
        const int x = x0 + j;
        const int count = std::min({n - j, S - (x & (S - 1)), image.Width() - x});
        typename TImage::Pixel fill;
        const auto* tile = image.GetTileOrFill(x / S, y / S, fill);
        if (!tile) {
            if constexpr (sizeof(TOut) == 1)
                std::memset(out + j, int(TOut(fill)), size_t(count));
            else
                for (int k = 0; k < count; ++k)
                    out[j + k] = TOut(fill);
        } else if constexpr (std::is_same_v<TImage, CImageTile1>) {
            const uint8_t* bits = tile->GetLine(0, y & (S - 1));
            for (int k = 0; k < count; ++k) {
                const int tx = (x & (S - 1)) + k;
                out[j + k] = TOut((bits[tx >> 3] >> (tx & 7)) & 1);
            }
        } else {
            const uint8_t* row = tile->GetLine(0, y & (S - 1)) + (x & (S - 1));
            if constexpr (sizeof(TOut) == 1)
                std::memcpy(out + j, row, size_t(count));
            else
                for (int k = 0; k < count; ++k)
                    out[j + k] = TOut(row[k]);
        }
        j += count;
    }
    for (; j < n; ++j)
        out[j] = 0;
}

} // namespace circle_detail

// One disc row: the last `length` pixels of an image row.
template <class TImage>
class CPeakRingBuffer {
public:
    CPeakRingBuffer() = default;
    CPeakRingBuffer(const CPeakRingBuffer&) = delete;
    CPeakRingBuffer& operator=(const CPeakRingBuffer&) = delete;

    // From here on the buffer tracks the smallest value.
    void SetMinimum()
    {
        maximum_ = false;
        start_ = 256;
    }
    // Pixels x0 .. x0 + n - 1 of row y (0 outside the image); the oldest is
    // the leftmost. n below 1 is taken as 1.
    void Load(const TImage& image, int x0, int y, int n)
    {
        Reserve(n);
        circle_detail::ReadRow(image, x0, y, length_, values_.get());
        Rescan(0);
        write_ = 0;
    }
    // The same from n values already read, oldest first.
    void LoadValues(const uint8_t* values, int n)
    {
        Reserve(n);
        for (int j = 0; j < length_; ++j)
            values_[size_t(j)] = values[j];
        Rescan(0);
        write_ = 0;
    }
    // The newest value takes the place of the oldest.
    void Push(int v)
    {
        const int p = peak_;
        const int s = write_;
        values_[size_t(s)] = v;
        write_ = s + 1 == length_ ? 0 : s + 1;
        if (p == s)
            Rescan(s);
        else if (Beats(v, values_[size_t(p)]))
            peak_ = s;
    }
    int Peak() const { return values_[size_t(peak_)]; }
    int Length() const { return length_; }

private:
    // Room for n values (at least one); the buffer is kept from load to load.
    void Reserve(int n)
    {
        length_ = n < 1 ? 1 : n;
        if (length_ > capacity_) {
            values_.reset(new int[size_t(length_)]);
            capacity_ = length_;
        }
    }
    bool Beats(int v, int extreme) const { return maximum_ ? v >= extreme : v <= extreme; }
    // All slots in the order from, from + 1, ... (wrapping); ties go to the
    // slot seen last.
    void Rescan(int from)
    {
        int extreme = start_;
        for (int t = 0, i = from; t < length_; ++t, i = i + 1 == length_ ? 0 : i + 1)
            if (Beats(values_[size_t(i)], extreme)) {
                peak_ = i;
                extreme = values_[size_t(i)];
            }
    }

    std::unique_ptr<int[]> values_;
    int capacity_ = 0;
    int length_ = 0;
    int write_ = 0;
    int peak_ = 0;
    int start_ = -1;
    bool maximum_ = true;
};

// The extreme of an image over the disc of radius r around a centre that
// starts anywhere (Begin) and then steps right one pixel at a time (Next).
template <class TImage>
class CCircleSampler {
public:
    // The value a mask pixel has when fully set: 255, or 1 for 1-bit images.
    static constexpr int kFull = std::is_same_v<TImage, CImageTile1> ? 1 : 255;

    explicit CCircleSampler(bool maximum) : maximum_(maximum) {}
    ~CCircleSampler() { Release(); }
    CCircleSampler(const CCircleSampler&) = delete;
    CCircleSampler& operator=(const CCircleSampler&) = delete;

    // Two points per disc row dy = -r .. r: (-c, dy) and (c, dy), where c is
    // the whole part of sqrt(r x r - dy x dy).
    void SetRadius(int r)
    {
        rows_.clear();
        Release();
        if (r < 0)
            r = 0;
        radius_ = r;
        for (int dy = -r; dy <= r; ++dy) {
            const int64_t q = int64_t(r) * r - int64_t(dy) * dy;
            int64_t c = int64_t(std::sqrt(double(q)));
            while (c * c > q)
                --c;
            while ((c + 1) * (c + 1) <= q)
                ++c;
            rows_.emplace_back(-int(c), dy);
            rows_.emplace_back(int(c), dy);
        }
    }
    // Fills every disc row around centre (x, y). The row buffers of the
    // last start are loaded anew rather than made again.
    void Begin(const TImage& image, int x, int y)
    {
        const size_t n = rows_.size() / 2;
        if (buffers_.size() != n) {
            Release();
            buffers_.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                auto buffer = std::make_unique<CPeakRingBuffer<TImage>>();
                if (!maximum_)
                    buffer->SetMinimum();
                buffers_.push_back(std::move(buffer));
            }
        }
        const bool cached = Track(image, x, y);
        for (size_t i = 0; i < n; ++i) {
            const IPOINT& a = rows_[2 * i];
            const IPOINT& b = rows_[2 * i + 1];
            if (cached)
                buffers_[i]->LoadValues(rowStart_[i] + x + a.x, b.x - a.x + 1);
            else
                buffers_[i]->Load(image, x + a.x, y + a.y, b.x - a.x + 1);
        }
    }
    // The centre moved to (x, y), one pixel right of the last one.
    void Next(const TImage& image, int x, int y)
    {
        if (Track(image, x, y)) {
            for (size_t i = 0; i < buffers_.size(); ++i) {
                const IPOINT& b = rows_[2 * i + 1];
                buffers_[i]->Push(rowStart_[i][x + b.x]);
            }
            return;
        }
        for (size_t i = 0; i < buffers_.size(); ++i) {
            const IPOINT& b = rows_[2 * i + 1];
            buffers_[i]->Push(int(image.GetPixel(x + b.x, y + b.y)));
        }
    }
    int Peak() const
    {
        if (maximum_) {
            int best = 0;
            for (const auto& b : buffers_) {
                const int v = b->Peak();
                if (v >= kFull)
                    return kFull;
                if (v > best)
                    best = v;
            }
            return best;
        }
        int best = kFull;
        for (const auto& b : buffers_) {
            const int v = b->Peak();
            if (v <= 0)
                return 0;
            if (v < best)
                best = v;
        }
        return best;
    }
    // Drops the row buffers and the rows read from the image.
    void Release()
    {
        buffers_.clear();
        cachedImage_ = nullptr;
    }

    const std::vector<IPOINT>& RowTable() const { return rows_; }

private:
    // The image rows around the centre row are kept in a ring, each padded
    // with r zeros at both ends, so that a step reads plain bytes and the
    // next centre row down reads one image row. The image must not change
    // while the sampler works on it. False for a centre outside the image,
    // which is read pixel by pixel instead.
    bool Track(const TImage& image, int x, int y)
    {
        if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
            return false;
        const int n = 2 * radius_ + 1;
        if (cachedImage_ == &image && y == cachedY_)
            return true;
        if (cachedImage_ != &image) {
            stride_ = image.Width() + 2 * radius_;
            cache_.assign(size_t(n) * size_t(stride_), 0);
            for (int row = y - radius_; row <= y + radius_; ++row)
                FillRow(image, row);
        } else if (y == cachedY_ + 1) {
            FillRow(image, y + radius_);
        } else {
            for (int row = y - radius_; row <= y + radius_; ++row)
                FillRow(image, row);
        }
        cachedImage_ = &image;
        cachedY_ = y;
        // Where each disc row's image row starts (its pixel 0), for this centre row.
        rowStart_.resize(rows_.size() / 2);
        for (size_t i = 0; i < rowStart_.size(); ++i)
            rowStart_[i] = Row(y + rows_[2 * i].y) + radius_;
        return true;
    }
    void FillRow(const TImage& image, int row)
    {
        uint8_t* dst = const_cast<uint8_t*>(Row(row));
        std::fill(dst, dst + stride_, uint8_t(0));
        circle_detail::ReadRow(image, 0, row, image.Width(), dst + radius_);
    }
    const uint8_t* Row(int row) const
    {
        const int n = 2 * radius_ + 1;
        const int slot = ((row % n) + n) % n;
        return cache_.data() + size_t(slot) * size_t(stride_);
    }

    std::vector<IPOINT> rows_;
    std::vector<std::unique_ptr<CPeakRingBuffer<TImage>>> buffers_;
    bool maximum_;
    int radius_ = 0;
    const TImage* cachedImage_ = nullptr;
    int cachedY_ = 0;
    int stride_ = 0;
    std::vector<uint8_t> cache_;
    std::vector<const uint8_t*> rowStart_;
};

} // namespace reru
