#include "document/MangaLayerOverlay.h"

namespace reru {

CMangaLayerOverlayData::CMangaLayerOverlayData() { mipmap_.Attach(&image_); }

void CMangaLayerOverlayData::CopyFrom(const CMangaLayerOverlayData& source)
{
    kind_ = source.kind_;
    prop_ = source.prop_;
    image_.Copy(source.image_);
    mipmap_.Attach(&image_);
    mipmap_.UpdateAll();
}

CMangaLayerOverlay::CMangaLayerOverlay() { mipmap_.Attach(&image_); }

void CMangaLayerOverlay::Resize(int width, int height)
{
    image_.Resize(width, height);
    mipmap_.Attach(&image_);
}

void CMangaLayerOverlay::Copy(const CMangaLayerOverlay& source)
{
    items_.Clear();
    for (int i = 0; i < source.items_.Count(); ++i) {
        int index = 0;
        CMangaLayerOverlayData* item = items_.Add(index);
        if (!item)
            break;
        item->CopyFrom(*source.items_.Get(i));
    }
    Resize(source.image_.Width(), source.image_.Height());
    Render();
}

void CMangaLayerOverlay::Clear()
{
    items_.Clear();
    Render();
}

void CMangaLayerOverlay::Render()
{
    image_.Clear();
    // TODO: draw the items in list order: pictures by a texture-mapped blit
    // from their reduced levels, frames as a band inside their outline.
    mipmap_.UpdateAll();
}

uint64_t CMangaLayerOverlay::MemorySize() const
{
    uint64_t bytes = image_.MemorySize() + mipmap_.MemorySize();
    for (int i = 0; i < items_.Count(); ++i) {
        CMangaLayerOverlayData* item = items_.Get(i);
        bytes += item->GetImage().MemorySize() + item->GetMipmap().MemorySize();
    }
    return bytes;
}

} // namespace reru
