/*
 * Hands out picture slots from the front and blends those in use onto a strip. The first count_
 * slots are non-null, and Draw relies on that when it dereferences them unchecked.
 */
#include "document/MangaEngineOverlay.h"

#include "image/BltRect.h"

namespace reru {

bool COverlayImage::SetImage(const CImage32& image)
{
    const bool copied = tiles_.CopyFromImage(image);
    mip_.Attach(&tiles_);
    // Runs after a failed copy too, so the levels match whatever the tiles now hold.
    mip_.UpdateAll();
    return copied;
}

COverlayImage* CMangaEngineOverlay::Add()
{
    if (count_ >= kSlots)
        return nullptr;
    std::unique_ptr<COverlayImage>& slot = slots_[size_t(count_)];
    slot = std::make_unique<COverlayImage>();
    // Counted only once the picture exists, so an exception from make_unique leaves count_
    // correct.
    ++count_;
    return slot.get();
}

COverlayImage* CMangaEngineOverlay::AddImage(const CImage32& image)
{
    COverlayImage* overlay = Add();
    if (overlay)
        overlay->SetImage(image);
    return overlay;
}

void CMangaEngineOverlay::Clear()
{
    for (std::unique_ptr<COverlayImage>& slot : slots_)
        slot.reset();
    count_ = 0;
}

void CMangaEngineOverlay::Draw(CImage32& strip, int offsetX, int offsetY, int workerSlot) const
{
    for (int i = 0; i < count_; ++i) {
        const COverlayImage& overlay = *slots_[size_t(i)];
        TDrawMode m(workerSlot);
        m.mode = 39;
        m.opacity = 255;
        // Added in 64 bits, as two int values may overflow. A picture at 500 with offset -384
        // starts at strip column 116.
        const int64_t x = int64_t(overlay.GetX()) + offsetX;
        const int64_t y = int64_t(overlay.GetY()) + offsetY;
        // Positions beyond the 32-bit range cannot reach the strip.
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            continue;
        Blt<CImage32, CImageTile32>(m, strip, int(x), int(y), overlay.GetTiles());
    }
}

} // namespace reru
