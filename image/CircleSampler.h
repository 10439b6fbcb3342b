#pragma once

// A sliding maximum or minimum over a disc, for the round grow and shrink of
// masks. The disc is held as one ring buffer per disc row; moving the centre
// one pixel to the right pushes one new value into each row and drops its
// oldest, and a row looks at all its values again only when the value it
// remembered as its extreme leaves the window.

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "image/ImageTile.h"
#include "image/Vector2.h"

namespace reru {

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
        length_ = n < 1 ? 1 : n;
        values_.reset(new int[size_t(length_)]);
        for (int j = 0; j < length_; ++j)
            values_[size_t(j)] = int(image.GetPixel(x0 + j, y));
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
        if (r < 0)
            r = 0;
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
    // Fills every disc row around centre (x, y).
    void Begin(const TImage& image, int x, int y)
    {
        Release();
        const size_t n = rows_.size() / 2;
        buffers_.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const IPOINT& a = rows_[2 * i];
            const IPOINT& b = rows_[2 * i + 1];
            auto buffer = std::make_unique<CPeakRingBuffer<TImage>>();
            if (!maximum_)
                buffer->SetMinimum();
            buffer->Load(image, x + a.x, y + a.y, b.x - a.x + 1);
            buffers_.push_back(std::move(buffer));
        }
    }
    // The centre moved to (x, y), one pixel right of the last one.
    void Next(const TImage& image, int x, int y)
    {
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
    void Release() { buffers_.clear(); }

    const std::vector<IPOINT>& RowTable() const { return rows_; }

private:
    std::vector<IPOINT> rows_;
    std::vector<std::unique_ptr<CPeakRingBuffer<TImage>>> buffers_;
    bool maximum_;
};

} // namespace reru
