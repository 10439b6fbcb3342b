#pragma once

// One vector object of a vector layer: its property record, the geometry of
// its type (a rectangle, a point list or pressure points), the bitmap of image
// and text objects with its reduced levels, the text of text objects, a small
// thumbnail and the outline cache of the last drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaVectorProp.h"
#include "image/ClassArray.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Rect.h"
#include "image/Vector2.h"
#include "objects/text/TextBalloon.h"

namespace reru {

class CMangaEngine;

// One point of a pen stroke, pressure 0 .. 1.
struct CStrokePoint {
    double x = 0.0;
    double y = 0.0;
    double pressure = 0.0;

    friend bool operator==(const CStrokePoint&, const CStrokePoint&) = default;
};

// What the last drawing built: handle points in canvas coordinates, the
// outline polygon and the two polygons of a frame band in target-image
// coordinates.
struct CMangaVectorCache {
    std::vector<CVector2<double>> anchors;
    std::vector<CVector2<double>> outline;
    std::vector<std::vector<CVector2<double>>> shape;
};

class CMangaVector {
public:
    CMangaVector();
    CMangaVector(const CMangaVector&) = delete;
    CMangaVector& operator=(const CMangaVector&) = delete;

    // Becomes a copy of the source bound to the engine: properties, placement,
    // geometry, bitmap (reduced levels rebuilt), text and thumbnails; not the
    // outline cache nor the drawing time.
    void CopyFrom(const CMangaVector& source, CMangaEngine* engine);

    // Type setters: each gives the object its type and that type's geometry;
    // doubles going into integer fields are truncated toward zero.
    void SetRect(double x, double y, double w, double h);
    void SetEllipse(double x, double y, double w, double h);
    // A negative width or height extends the other way from (x, y).
    void SetFrameRect(double x, double y, double w, double h, double lineWidth);
    void SetPolygon(const std::vector<CVector2<double>>& points, bool round, double roundRate);
    void SetLine(const std::vector<CVector2<double>>& points, bool round, double roundRate, double lineWidth);
    void SetFrame(const std::vector<CVector2<double>>& points, double lineWidth);
    void SetStroke(const std::vector<CStrokePoint>& points, double lineWidth, double minRate, bool pressure);
    // Image (11) or text (12) objects: the bitmap at its own size, placed at
    // (0, 0).
    void SetImage(int32_t type, const CImageTile32& image);
    void SetImage(int32_t type, const CImageTile8& image);
    void SetImage(int32_t type, const CImageTile1& image);
    // Rebuilds the reduced levels of the bitmap of the current depth.
    void UpdateImage();

    void SetEngine(CMangaEngine* engine) { engine_ = engine; }
    CMangaEngine* GetEngine() const { return engine_; }
    void SetProp(const TMangaVectorProp& prop) { prop_ = prop; }
    const TMangaVectorProp& GetProp() const { return prop_; }
    TMangaVectorProp& GetProp() { return prop_; }

    int32_t GetType() const { return prop_.type; }
    bool IsVisible() const { return prop_.visible; }
    bool GetAntiAlias() const { return prop_.antiAlias; }
    uint8_t GetAlpha() const { return prop_.alpha; }
    uint32_t GetColor() const { return prop_.color; }
    int32_t GetImageBpp() const { return imageBpp_; }
    // 8 for image and text objects whose bitmap is 8- or 1-bit, else 32.
    int GetDisplayBpp() const;

    const NRECT& GetRect() const { return rect_; }
    int GetX() const { return rect_.x; }
    int GetY() const { return rect_.y; }
    const std::vector<CVector2<double>>& GetPoints() const { return points_; }
    const std::vector<CStrokePoint>& GetStrokePoints() const { return strokePoints_; }
    double GetRotation() const { return rotation_; }
    double GetDragRotation() const { return dragRotation_; }

    CImageTile32& GetImage32() { return image32_; }
    CImageTile8& GetImage8() { return image8_; }
    CImageTile1& GetImage1() { return image1_; }
    CMangaMipmap32& GetMipmap32() { return mip32_; }
    CMangaMipmap8& GetMipmap8() { return mip8_; }
    CMangaMipmap1& GetMipmap1() { return mip1_; }
    const std::vector<uint8_t>& GetRawData() const { return rawData_; }
    const std::wstring& GetRawName() const { return rawName_; }
    CTextBalloon& GetTextBalloon() { return balloon_; }
    const CTextBalloon& GetTextBalloon() const { return balloon_; }
    CImage32& GetThumbnail() { return thumb_; }
    CImage8& GetThumbnailMask() { return thumbMask_; }
    CMangaVectorCache& GetCache() { return cache_; }
    int32_t GetRenderMs() const { return renderMs_; }

private:
    void SetRectGeometry(int32_t type, double x, double y, double w, double h);
    // Copies the bitmap plane of the source's depth and rebuilds its levels.
    void CopyBitmap(const CMangaVector& source);

    CMangaEngine* engine_ = nullptr;
    TMangaVectorProp prop_;
    int32_t imageBpp_ = 0;
    CImageTile32 image32_;
    CImageTile8 image8_;
    CImageTile1 image1_;
    CMangaMipmap32 mip32_;
    CMangaMipmap8 mip8_;
    CMangaMipmap1 mip1_;
    std::vector<uint8_t> rawData_;
    std::wstring rawName_;
    CTextBalloon balloon_;
    NRECT sceneDrawRect_;
    CVector2<double> sceneOrigin_;
    CVector2<double> sceneClipOffset_;
    NRECT rect_;
    std::vector<CVector2<double>> points_;
    std::vector<CStrokePoint> strokePoints_;
    CImage32 thumb_;
    CImage8 thumbMask_;
    CMangaVectorCache cache_;
    int32_t renderMs_ = 0;
    double rotation_ = 0.0;
    double dragRotation_ = 0.0;
};

using CMangaVectors = class_array_sel<CMangaVector, 1024>;

} // namespace reru
