#pragma once

// The overlay items of a layer: placed pictures and stroked comic-frame
// outlines drawn into an image of the layer's size and shown with the layer.
// Pictures come with documents read from file; frame outlines are made by the
// frame division commands.

#include <cstdint>
#include <vector>

#include "image/ClassArray.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Vector2.h"

namespace reru {

// Placement and look of one item.
struct CMangaLayerOverlayProp {
    // Picture: canvas position of its centre, scale and rotation (radians).
    double x = 0.0;
    double y = 0.0;
    double mulx = 1.0;
    double muly = 1.0;
    double rot = 0.0;
    // Rectangle frame: two opposite corners.
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 100.0;
    double y1 = 100.0;
    // Polygon frame: its corners.
    std::vector<CVector2<double>> points;
    // Frames: line colour 0xAARRGGBB and width in pixels.
    uint32_t colour = 0xFF000000;
    int32_t fw = 1;
};

class CMangaLayerOverlayData {
public:
    static constexpr int32_t kBitmap = 0;
    static constexpr int32_t kFrameRect = 1;
    static constexpr int32_t kFramePoly = 2;

    CMangaLayerOverlayData();
    CMangaLayerOverlayData(const CMangaLayerOverlayData&) = delete;
    CMangaLayerOverlayData& operator=(const CMangaLayerOverlayData&) = delete;

    // Becomes an equal item: kind, placement and the picture with rebuilt
    // reduced levels.
    void CopyFrom(const CMangaLayerOverlayData& source);

    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    bool IsBitmap() const { return kind_ == kBitmap; }
    bool IsFrameRect() const { return kind_ == kFrameRect; }
    bool IsFramePoly() const { return kind_ == kFramePoly; }
    CMangaLayerOverlayProp& GetProp() { return prop_; }
    const CMangaLayerOverlayProp& GetProp() const { return prop_; }
    CImageTile32& GetImage() { return image_; }
    const CImageTile32& GetImage() const { return image_; }
    CMangaMipmap32& GetMipmap() { return mipmap_; }

private:
    CImageTile32 image_;
    CMangaMipmap32 mipmap_;
    int32_t kind_ = kBitmap;
    CMangaLayerOverlayProp prop_;
};

using CMangaLayerOverlayItems = class_array_sel<CMangaLayerOverlayData, 1024>;

class CMangaLayerOverlay {
public:
    CMangaLayerOverlay();
    CMangaLayerOverlay(const CMangaLayerOverlay&) = delete;
    CMangaLayerOverlay& operator=(const CMangaLayerOverlay&) = delete;

    bool HasItems() const { return items_.Count() > 0; }
    // Bytes of pixels held by the image, its levels and every item's picture.
    uint64_t MemorySize() const;
    // Empties the image at the new size and sizes its reduced levels.
    void Resize(int width, int height);
    // Takes the other overlay's items, in order, and its image size, then
    // renders.
    void Copy(const CMangaLayerOverlay& source);
    // Deletes every item and renders the empty image.
    void Clear();
    // Redraws the image from the items and rebuilds its reduced levels.
    void Render();

    CImageTile32& GetImage() { return image_; }
    const CImageTile32& GetImage() const { return image_; }
    CMangaMipmap32& GetMipmap() { return mipmap_; }
    CMangaLayerOverlayItems& GetItems() { return items_; }
    const CMangaLayerOverlayItems& GetItems() const { return items_; }

private:
    CImageTile32 image_;
    CMangaMipmap32 mipmap_;
    CMangaLayerOverlayItems items_;
};

} // namespace reru
