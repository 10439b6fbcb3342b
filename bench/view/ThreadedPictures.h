#pragma once

// What the view benchmarks use to check that a threaded redraw draws the
// same picture as one on the calling thread before they time either.

#include <cstdint>

#include "foundation/MultiThread.h"
#include "image/Image32.h"

namespace bv {

// Composes threaded or on the calling thread alone while it lives.
class ThreadsScope {
public:
    explicit ThreadsScope(bool on) : previous_(reru::IsMultiThread()) { reru::SetMultiThread(on); }
    ~ThreadsScope() { reru::SetMultiThread(previous_); }
    ThreadsScope(const ThreadsScope&) = delete;
    ThreadsScope& operator=(const ThreadsScope&) = delete;

private:
    bool previous_;
};

// An FNV-1a hash of every pixel.
inline uint64_t Checksum(const reru::CImage32& image)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            h = (h ^ image.GetPixel(x, y)) * 1099511628211ull;
    return h;
}

} // namespace bv
