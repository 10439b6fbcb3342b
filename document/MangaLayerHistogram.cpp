#include "document/MangaLayer.h"

#include <algorithm>

#include "image/Histogram.h"

namespace reru {

namespace {

// Histograms are counted on a reduced level no larger than twice this on
// each side: enough samples for the levels dialog at a fraction of the work.
constexpr int kHistogramSide = 768;

// The source plane: the first level whose size halved fits, else the base.
template <class TMipmap, class TTile>
const TTile& HistogramSource(const TMipmap& mipmap, const TTile& base)
{
    const int level = mipmap.LevelForSize(kHistogramSide, kHistogramSide);
    const TTile* source = level >= 0 ? mipmap.Level(level) : nullptr;
    return source ? *source : base;
}

} // namespace

void CMangaLayer::UpdateHistogram()
{
    histogramStale_ = false;
    for (auto& h : histograms_)
        std::fill(h.begin(), h.end(), 0u);
    uint32_t all[256] = {}, red[256] = {}, green[256] = {}, blue[256] = {};
    if (kind_ == k32bpp) {
        const CImageTile32& source = HistogramSource(mip32_, tiles32_);
        // The three channels' counts together are the combined table: one pass instead of two.
        HistogramRGBSeparate(red, green, blue, source);
        for (int i = 0; i < 256; ++i)
            all[i] = red[i] + green[i] + blue[i];
    } else if (kind_ == k8bpp) {
        Histogram8(all, HistogramSource(mip8_, tiles8_));
    } else {
        return;
    }
    std::copy(all, all + 256, histograms_[0].begin());
    std::copy(red, red + 256, histograms_[1].begin());
    std::copy(green, green + 256, histograms_[2].begin());
    std::copy(blue, blue + 256, histograms_[3].begin());
}

} // namespace reru
