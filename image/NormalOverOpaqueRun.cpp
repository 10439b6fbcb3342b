// Runs of pixels under one colour at one opacity (grid lines, flat line
// spans), a block of pixels at a time with the same formula as one pixel.

#include <cstring>

#include "image/NormalOverOpaque.h"
#include "image/VectorBlocks.h"

namespace reru {

namespace {

using vector_blocks::kBlock;
using vector_blocks::Lanes;

TV_CLONES void MixRun(uint32_t* d, int n, uint32_t keep, uint32_t rb, uint32_t g)
{
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        Lanes p;
        std::memcpy(&p, d + i, sizeof p);
        p = CNormalOverOpaque::Mix<Lanes>(p, keep, rb, g);
        std::memcpy(d + i, &p, sizeof p);
    }
    for (; i < n; ++i)
        d[i] = CNormalOverOpaque::Mix<uint32_t>(d[i], keep, rb, g);
}

} // namespace

void CNormalOverOpaque::OverRun(uint32_t* d, int n) const
{
    if (copy_) {
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] & 0xFF000000u) | colour_;
    } else if (active_) {
        MixRun(d, n, keep_, rb_, g_);
    }
}

} // namespace reru
