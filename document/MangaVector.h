#pragma once

// One vector object of a vector layer: its property record, the geometry of
// its type (a rectangle, a point list or pressure points), the bitmap of image
// and text objects with its reduced levels, the text of text objects, the 3D
// objects and scene of 3D guides, a small thumbnail and the outline cache of
// the last drawing.
//
// Drawing is two steps: BuildOutline turns the object into polygons in the
// target's coordinates (into any cache), Rasterize fills, strokes or blits
// them. Parallel renderers give each worker its own cache and worker slot;
// everything else runs on the user-interface thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaVectorProp.h"
#include "document/VectorDrawOption.h"
#include "image/ClassArray.h"
#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/PolySides.h"
#include "image/Rect.h"
#include "image/Vector2.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "objects/text/TextBalloon.h"

namespace reru {

class CMangaAlign;
class CMangaEngine;
struct TMangaGrid;

// One point of a pen stroke, pressure 0 .. 1.
struct CStrokePoint {
    double x = 0.0;
    double y = 0.0;
    double pressure = 0.0;

    friend bool operator==(const CStrokePoint&, const CStrokePoint&) = default;
};

// What a drawing built: handle points in canvas coordinates, the outline
// polygon and the two polygons of a frame band in target-image coordinates.
struct CMangaVectorCache {
    std::vector<CVector2<double>> anchors;
    std::vector<CVector2<double>> outline;
    std::vector<std::vector<CVector2<double>>> shape;
};

class CMangaVector {
public:
    static constexpr int kAnchorCount = 8;
    static constexpr int kThumbnailSize = 40;

    CMangaVector();
    ~CMangaVector();
    CMangaVector(const CMangaVector&) = delete;
    CMangaVector& operator=(const CMangaVector&) = delete;

    // Becomes a copy of the source bound to the engine: properties, placement,
    // geometry, bitmap (reduced levels rebuilt), text, 3D objects and
    // thumbnails; not the outline cache nor the drawing time.
    void CopyFrom(const CMangaVector& source, CMangaEngine* engine);

    // --- Type setters: each gives the object its type and that type's
    // geometry; doubles going into integer fields are truncated toward zero.
    void SetRect(double x, double y, double w, double h);
    void SetEllipse(double x, double y, double w, double h);
    // A negative width or height extends the other way from (x, y).
    void SetFrameRect(double x, double y, double w, double h, double lineWidth);
    void SetPolygon(const std::vector<CVector2<double>>& points, bool round, double roundRate);
    void SetLine(const std::vector<CVector2<double>>& points, bool round, double roundRate, double lineWidth);
    void SetFrame(const std::vector<CVector2<double>>& points, double lineWidth);
    void SetStroke(const std::vector<CStrokePoint>& points, double lineWidth, double minRate, bool pressure);
    // Image (11) or text (12) objects: the bitmap at its own size, placed at
    // (0, 0), then UpdateImage.
    void SetImage(int32_t type, const CImageTile32& image);
    void SetImage(int32_t type, const CImageTile8& image);
    void SetImage(int32_t type, const CImageTile1& image);
    void SetImage(int32_t type, const CImage32& image);
    void SetImage(int32_t type, const CImage8& image);
    void SetImage(int32_t type, const CImage1& image);
    // A text object named after its text; RenderText makes its bitmap.
    void SetText(const std::wstring& name);
    void SetComicTemplate(const std::wstring& name);
    // A 3D guide of 640 x 480 at (0, 0) with a new, empty 3D object list.
    void Set3D(const std::wstring& name);

    // Rebuilds the reduced levels of the bitmap of the current depth, then the
    // thumbnail.
    void UpdateImage();
    // Takes the balloon and renders it into the object's bitmap at the
    // document's resolution: 32-bit when the object is anti-aliased or the
    // text has an outline or a rotation, else a 1-bit mask drawn in the
    // object's colour. The object keeps its place.
    void RenderText(const CTextBalloon& balloon);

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
    void SetRotation(double radians) { rotation_ = radians; }
    double GetDragRotation() const { return dragRotation_; }
    void SetDragRotation(double radians) { dragRotation_ = radians; }

    CImageTile32& GetImage32() { return image32_; }
    CImageTile8& GetImage8() { return image8_; }
    CImageTile1& GetImage1() { return image1_; }
    const CImageTile32& GetImage32() const { return image32_; }
    const CImageTile8& GetImage8() const { return image8_; }
    const CImageTile1& GetImage1() const { return image1_; }
    CMangaMipmap32& GetMipmap32() { return mip32_; }
    CMangaMipmap8& GetMipmap8() { return mip8_; }
    CMangaMipmap1& GetMipmap1() { return mip1_; }
    std::vector<uint8_t>& GetRawData() { return rawData_; }
    const std::vector<uint8_t>& GetRawData() const { return rawData_; }
    std::wstring& GetRawName() { return rawName_; }
    const std::wstring& GetRawName() const { return rawName_; }
    CTextBalloon& GetTextBalloon() { return balloon_; }
    const CTextBalloon& GetTextBalloon() const { return balloon_; }
    // Null unless the object is a 3D guide.
    CObjects3DList* GetObjects3D() const { return objects3D_.get(); }
    CScene3D& GetScene3D() { return scene_; }
    const CScene3D& GetScene3D() const { return scene_; }
    const NRECT& GetSceneDrawRect() const { return sceneDrawRect_; }
    const CVector2<double>& GetSceneOrigin() const { return sceneOrigin_; }
    const CVector2<double>& GetSceneClipOffset() const { return sceneClipOffset_; }
    CImage32& GetThumbnail() { return thumb_; }
    const CImage32& GetThumbnail() const { return thumb_; }
    CImage8& GetThumbnailMask() { return thumbMask_; }
    const CImage8& GetThumbnailMask() const { return thumbMask_; }
    CMangaVectorCache& GetCache() { return cache_; }
    const CMangaVectorCache& GetCache() const { return cache_; }
    int32_t GetRenderMs() const { return renderMs_; }

    // --- Geometry (canvas pixels) --------------------------------------------

    // Rectangle-based types only; false, and nothing changes, for the others.
    bool SetPosition(int x, int y);
    // The rectangle as stored, whatever the type: documents give 3D guides
    // their box this way.
    void SetRectValues(int x, int y, int width, int height) { rect_.Set(x, y, width, height); }
    void Offset(int dx, int dy);
    // Turns the points of polygons, frames, lines and strokes about (cx, cy);
    // rectangle-based objects keep their rotation (the caller adds the angle
    // to the drag rotation).
    void Rotate(double angle, double cx, double cy);
    // Snaps the corner of rectangle-based objects (stored truncated) and every
    // point of polygons, frames and lines to the grid (whole pixels when no
    // grid applies); nothing happens without a snap state and grid settings.
    void Snap(const CMangaAlign* align, const TMangaGrid* grid, int dpi);
    // With keepCorner the object grows from its top-left corner instead of
    // from the canvas origin.
    void Scale(double sx, double sy, bool keepCorner);
    // Follow a transform of the whole canvas, whose size before it comes from
    // the engine. Comic templates stay as they are.
    void RotateCanvasRight();
    void RotateCanvasLeft();
    void MirrorCanvas();
    void FlipCanvas();
    void RotateCanvas180();

    // Anchors 0 .. 7 run clockwise from the top-left corner of the object's
    // box, corners and edge midpoints; any other number gives (0, 0).
    CVector2<double> GetAnchor(int n) const;
    int GetAnchorCount() const { return kAnchorCount; }
    NRECT GetAnchorRect() const;
    // The canvas rectangle the object covers, at least 1 x 1.
    NRECT GetBounds() const;
    void GetCenter(double& x, double& y) const;
    // The cache's handle points followed by the midpoint of each pair of
    // neighbours, the last paired with the first.
    std::vector<CVector2<double>> GetHandlesWithMidpoints() const;
    // The points a rectangle drag picks the object by, in canvas pixels: its
    // handle points (as a drawing with handles builds them, without the
    // repeated first point of a closed ring) followed by the midpoint of each
    // pair of neighbours, the last paired with the first. Built from the
    // object itself, so it needs no drawing first.
    std::vector<CVector2<double>> GetPickPoints() const;

    // --- Drawing ---------------------------------------------------------------

    // Fills the cache with the object's outline in the coordinates of a
    // target of the given size, and with its handle points when the option
    // asks for them. Reads the object only.
    bool BuildOutline(CMangaVectorCache& cache, int targetWidth, int targetHeight,
                      const TVectorDrawOption& option) const;
    // BuildOutline into the own cache, then Rasterize on the calling thread.
    bool Render(CImage32& target, const TVectorDrawOption& option);
    // Draws with a built cache. With a worker slot (0 .. 11) it uses that
    // worker's rows of the bitmaps, writes only the target and the cache, and
    // skips 3D guides. False only for a 3D guide whose scene this call did
    // not draw: guides hidden, a worker slot, or its box misses the target.
    bool Rasterize(CImage32& target, const TVectorDrawOption& option, CMangaVectorCache& cache, int workerSlot);

    // Sizes the thumbnail (at most 40 x 40) and empties it; UpdateThumbnail
    // draws the object into it.
    void ResetThumbnail();
    void UpdateThumbnail();
    // The bitmap of an image or text object drawn over the whole of an image
    // the caller has sized (shrunk smoothly, or enlarged nearest-pixel):
    // depth 32 into the colour image, depths 8 and 1 into the coverage image
    // (255 where a 1-bit pixel is set). The other image is left as it is;
    // nothing happens for other objects.
    void RenderImagePreview(CImage32& colour, CImage8& coverage) const;

    // The reduced level a 1-bit bitmap is drawn from at a horizontal scale:
    // 0 above 0.5, else the first k in 1 .. 6 with scale above 0.5^(k + 1),
    // -1 at 1/128 or below; levelScale 0.5^k and rest = scale / levelScale.
    static int PickMipLevel1(double scale, double& levelScale, double& rest);

private:
    void SetRectGeometry(int32_t type, double x, double y, double w, double h);
    void AfterImageSet(int32_t type, int32_t bpp, int width, int height);
    // Rebuilds the reduced levels of the bitmap of the current depth.
    void UpdateMipmap();
    // Copies the bitmap plane of the source's depth and rebuilds its levels.
    void CopyBitmap(const CMangaVector& source);
    int DocumentDpi() const;
    int CanvasWidth() const;
    int CanvasHeight() const;
    // Document resolution over the image's own (1 when either is unusable).
    double ResolutionRatio() const;
    // Canvas transforms: the points and the rectangle by the table of each,
    // then the bitmaps (image objects) or the thumbnails.
    enum class ECanvasTurn { Right, Left, Mirror, Flip, Half };
    void TransformCanvas(ECanvasTurn turn);

    // Outlines by type.
    void BuildStrokeOutline(CMangaVectorCache& cache, int targetWidth, int targetHeight,
                            const TVectorDrawOption& option) const;
    void BuildHandles(CMangaVectorCache& cache, const TVectorDrawOption& option) const;

    // Rasterising by type.
    void FillRectangle(CImage32& target, const TVectorDrawOption& option, const CMangaVectorCache& cache,
                       CFillPolygonInfo& info);
    void DrawFrame(CImage32& target, const TVectorDrawOption& option, const CMangaVectorCache& cache,
                   CFillPolygonInfo& info);
    void DrawBitmap(CImage32& target, const TVectorDrawOption& option, CMangaVectorCache& cache, int workerSlot);
    bool Draw3DGuide(CImage32& target, const TVectorDrawOption& option);
    // The page guides and trim marks of a comic template.
    void DrawComicTemplate(CImage32& target, const TVectorDrawOption& option) const;
    void DrawComicThumbnail();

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
    std::unique_ptr<CObjects3DList> objects3D_;
    CScene3D scene_;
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

// Type predicates, on the record and on the object.
bool IsRectBased(const TMangaVectorProp& prop);   // 1, 3, 6, 11, 12, 31: geometry in the rectangle
bool IsShape(const TMangaVectorProp& prop);       // 1, 3, 6
bool IsBoxShape(const TMangaVectorProp& prop);    // 1, 3, 6, 31
bool IsPolyline(const TMangaVectorProp& prop);    // 2, 5, 21: geometry in the points
bool IsStroke(const TMangaVectorProp& prop);      // 20
bool IsPointBased(const TMangaVectorProp& prop);  // 2, 5, 20, 21
bool HasPoints(const TMangaVectorProp& prop);     // 2, 5, 20, 21
bool HasLineWidth(const TMangaVectorProp& prop);  // 5, 6, 20, 21
bool HasRoundCorner(const TMangaVectorProp& prop); // 1, 2
bool IsNotComicTemplate(const TMangaVectorProp& prop);
inline bool IsRectBased(const CMangaVector& v) { return IsRectBased(v.GetProp()); }
inline bool IsShape(const CMangaVector& v) { return IsShape(v.GetProp()); }
inline bool IsBoxShape(const CMangaVector& v) { return IsBoxShape(v.GetProp()); }
inline bool IsPolyline(const CMangaVector& v) { return IsPolyline(v.GetProp()); }
inline bool IsStroke(const CMangaVector& v) { return IsStroke(v.GetProp()); }
inline bool IsPointBased(const CMangaVector& v) { return IsPointBased(v.GetProp()); }
inline bool HasPoints(const CMangaVector& v) { return HasPoints(v.GetProp()); }
inline bool HasLineWidth(const CMangaVector& v) { return HasLineWidth(v.GetProp()); }
inline bool HasRoundCorner(const CMangaVector& v) { return HasRoundCorner(v.GetProp()); }
inline bool IsNotComicTemplate(const CMangaVector& v) { return IsNotComicTemplate(v.GetProp()); }

// The bitmap sampler of image and text objects: draws a whole tiled bitmap
// of the given size stretched into the destination rectangle (x, y, w, h) of
// the target under the record, nearest pixel in 16.16 steps. Source rows
// without tiles are skipped under modes that need a source; rows are read
// into the record's worker row (the shared row for slot -1). Nothing happens
// when nothing is visible.
void DrawImageScaled32(CImage32& target, double x, double y, double w, double h, const CImageTile32& source,
                       int sourceWidth, int sourceHeight, TDrawMode& mode);
void DrawImageScaled8(CImage32& target, double x, double y, double w, double h, const CImageTile8& source,
                      int sourceWidth, int sourceHeight, TDrawMode& mode);
void DrawImageScaled1(CImage32& target, double x, double y, double w, double h, const CImageTile1& source,
                      int sourceWidth, int sourceHeight, TDrawMode& mode);

} // namespace reru
