#include "view/MangaViewFilter.h"

namespace reru {

namespace {

uint64_t Area4(const CImageBase& image) { return uint64_t(image.Width()) * uint64_t(image.Height()) * 4u; }

} // namespace

uint64_t CMangaViewFilter::MemoryUsage() const
{
    uint64_t bytes = Area4(image32_) + Area4(image8_) + Area4(image1_);
    if (mask_)
        bytes += Area4(*mask_);
    return bytes;
}

} // namespace reru
