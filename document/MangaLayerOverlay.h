#pragma once

// The overlay items of a layer: placed pictures and stroked comic-frame
// outlines drawn into an image of the layer's size and shown with the layer.
// Pictures come with documents read from file; frame outlines are made by the
// frame division commands.

#include <array>
#include <cstdint>
#include <vector>

#include "image/ClassArray.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Vector2.h"

namespace reru {

class CImage32;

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
    const CMangaMipmap32& GetMipmap() const { return mipmap_; }

    // The picture becomes a copy of a plain image and its reduced levels are
    // sized and rebuilt.
    void SetPicture(const CImage32& picture);
    // Takes the placement and look fields of prop.
    void SetPropFrom(const CMangaLayerOverlayProp& prop);

    // Corners top-left, top-right, bottom-right, bottom-left: the picture's
    // box placed on the canvas, or the rectangle; all zero for polygons.
    std::array<CVector2<double>, 4> Corners() const;
    // Eight handles clockwise from the top-left corner: corners and edge
    // middles in turn; empty for polygons.
    std::vector<CVector2<double>> Handles() const;
    // Mean of the corners, or of a polygon's points.
    CVector2<double> Centre() const;
    // The corner with the largest y (the first on ties); for polygons among
    // their first four points.
    CVector2<double> BottomPoint() const;
    // Pictures: the distance of a point from the centre in half picture
    // sizes, unscaled and unrotated.
    CVector2<double> StretchRatio(double px, double py) const;
    // The point lies inside the item's outline.
    bool Contains(double px, double py) const;
    // The picture's pixel under a canvas point; 0 outside the picture.
    uint32_t PixelAt(double px, double py) const;
    // Rectangles get ordered corners and every frame whole-number
    // coordinates (half away from zero); pictures stay as they are.
    void Normalize();
    void SetPlacement(double x, double y, double mulx, double muly, double rot);
    void SetRect(double x0, double y0, double x1, double y1, int32_t fw);
    void SetPolygon(const std::vector<CVector2<double>>& points, int32_t fw);
    bool IsIdentity() const { return prop_.mulx == 1.0 && prop_.muly == 1.0 && prop_.rot == 0.0; }
    // Bytes of the picture and its reduced levels.
    uint64_t GetSize() const;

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

    // The reduced level a picture scaled by s is drawn from, and the scale of
    // that level: level 0 above one half, else the level L with
    // 0.5^(L+1) < s <= 0.5^L, level 7 for anything smaller.
    static int LevelForScale(double s, double& levelScale);

    bool HasItems() const { return items_.Count() > 0; }
    bool HasFrames() const;
    // New picture or frame items at the end or at an index; nothing happens
    // when the list is full. Renders when render is set.
    void AddImage(const CImage32& picture, const CMangaLayerOverlayProp& prop, bool render);
    void InsertImage(int index, const CImage32& picture, const CMangaLayerOverlayProp& prop, bool render);
    void AddShape(const CMangaLayerOverlayProp& prop, bool isRect, bool render);
    void InsertShape(int index, const CMangaLayerOverlayProp& prop, bool isRect, bool render);
    // The layer was cropped or extended: every item moves by (dx, dy) and
    // the image takes the new size.
    void Offset(double dx, double dy, int width, int height);
    // The layer was resampled: items and image scale by (fx, fy).
    void Scale(double fx, double fy);
    // Pictures take grey pixels of their luminance, alpha kept.
    void MakeGrey();
    // Redraws one zoom level from the pictures only, for quick feedback
    // while an item is dragged.
    void RenderLevel(double scale);
    // The topmost item whose outline holds the point; false and -1 when none.
    bool HitTestShape(double x, double y, int& index) const;
    // The topmost picture with a visible pixel under the point, and that
    // pixel; -1 and a value below 0x1000000 when none.
    uint32_t HitTestPixel(double x, double y, int& index) const;
    // Bytes held by the items (pictures and their levels).
    uint64_t GetSize() const;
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
