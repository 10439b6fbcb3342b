/*
 * Reports a layer's memory in two ways: MemorySize adds up the bytes of its planes, levels, caches
 * and overlay, while MemoryKB counts only the main plane for the layer's kind, that plane's levels
 * and the overlay. The two results are therefore not interchangeable.
 */
#include "document/MangaLayer.h"

#include "document/TileMemory.h"

namespace reru {

uint64_t CMangaLayer::MemorySize() const
{
    uint64_t bytes = tiles1_.MemorySize() + tiles8_.MemorySize() + tiles32_.MemorySize() + tiles64_.MemorySize();
    bytes += mip1_.MemorySize() + mip8_.MemorySize() + mip32_.MemorySize();
    bytes += PlainImageBytes(selectionImage_);
    if (kind_ == kVector) {
        // Vector objects own their pictures and levels in three depths, which the layer's own
        // planes above do not include.
        for (int i = 0; i < vectors_.Count(); ++i) {
            CMangaVector& object = *vectors_.Get(i);
            bytes += object.GetImage32().MemorySize() + object.GetImage8().MemorySize() +
                     object.GetImage1().MemorySize();
            bytes += object.GetMipmap32().MemorySize() + object.GetMipmap8().MemorySize() +
                     object.GetMipmap1().MemorySize();
        }
    }
    for (int i = 0; i < kStrips; ++i)
        bytes += PlainImageBytes(stripGroupImage_[size_t(i)]) + PlainImageBytes(stripClipImage_[size_t(i)]);
    if (overlay_.HasItems())
        bytes += overlay_.MemorySize();
    bytes += edgeMask_.MemorySize() + edgeWork_.MemorySize() + effectTiles_.MemorySize() + effectMip_.MemorySize();
    return bytes;
}

uint64_t CMangaLayer::MemoryKB() const
{
    uint64_t plane = 0, levels = 0;
    switch (kind_) {
    case k1bpp:
        plane = tiles1_.MemorySize();
        levels = mip1_.MemorySize();
        break;
    case k8bpp:
        plane = tiles8_.MemorySize();
        levels = mip8_.MemorySize();
        break;
    case k32bpp:
    case kText:
        plane = tiles32_.MemorySize();
        levels = mip32_.MemorySize();
        break;
    // No reduced levels are added for this kind, so levels stays 0.
    case k64bpp:
        plane = tiles64_.MemorySize();
        break;
    default:
        break;
    }
    // Each part is cut to whole kilobytes before adding: 1500 and 1500 bytes give 1 + 1 = 2, and
    // two parts of 1000 bytes give 0.
    uint64_t kb = plane / 1024 + levels / 1024;
    if (overlay_.HasItems())
        kb += overlay_.MemorySize() / 1024;
    return kb;
}

} // namespace reru
