#pragma once

// The floating state of a view: pixels lifted off the current layer while
// they are moved or transformed, and the parameters of that move or
// transform (free transform, four-corner perspective, mesh). The pointer
// side writes the parameters, the composition draws the lifted pixels in
// place of the layer's own, and the layer commands write the result back
// with undo. UI thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CMangaLayer;
class CMangaSelect;
class CMangaView;
class CSelectionSplit;
struct TFloatingDrop;
struct TLiftedPart;

class CMangaViewFloating {
public:
    static constexpr int32_t kFreeTransform = 0;
    static constexpr int32_t kPerspective = 1;
    static constexpr int32_t kMesh = 2;
    // Counts of mesh points per side (the mesh bar offers 1 .. 12 divisions).
    static constexpr int kMinMeshCount = 2;
    static constexpr int kMaxMeshCount = 13;

    explicit CMangaViewFloating(CMangaView* view);
    ~CMangaViewFloating();
    CMangaViewFloating(const CMangaViewFloating&) = delete;
    CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

    CMangaView* GetView() const { return view_; }

    // --- Lifting and releasing -----------------------------------------------------

    // Lifts the selected pixels of the layer (all of its content without a
    // selection; for a folder its composed members), grown by one pixel on
    // every side with grow; with cut they are erased from the layer. Every
    // parameter starts afresh. Other kinds of layer lift nothing.
    void Begin(CMangaLayer* layer, CMangaSelect* selection, bool cut, bool grow);
    // The current layer and selection of the view's document, cut and grown:
    // a free transform, or a mesh over the lifted rectangle.
    void BeginFreeTransform();
    void BeginMesh();
    void BeginMove(bool cut, bool axisLock);
    // The lifted rectangle of the layer as it was before lifting; a folder's
    // members get their whole planes back.
    void RestoreLayer(CMangaLayer* layer);
    // After RestoreLayer: the floating pixels pasted at the rounded pending
    // move (nothing for a move below half a pixel), then End. A folder's
    // members that were lifted each move their own pixels by that distance.
    void CommitMove();
    // The layers the put-down changes: the lifted layer, or the members of a
    // lifted folder that take part (TakesPartInLift), descendants first.
    std::vector<CMangaLayer*> DroppedLayers() const;
    // RestoreLayer of the layer the pixels were lifted off, then End.
    void Cancel();
    // Frees every image and copy; nothing is moving or active afterwards.
    void End();

    bool IsActive() const { return active_ != 0; }
    bool IsMoving() const { return moving_ != 0; }
    // The pixels were cut out of the layer (a move), not copied.
    bool IsCut() const { return moveMode_ != 0; }
    bool AxisLock() const { return axisLock_ != 0; }
    // The layer the pixels were lifted off and its place in the document, whatever layer has
    // become current since; null and -1 once it has left the document or nothing floats.
    CMangaLayer* SourceLayer() const;
    int SourceIndex() const;

    // --- Move ----------------------------------------------------------------------------

    void MoveBy(double dx, double dy);
    double PendingMoveX() const { return pendingX_; }
    double PendingMoveY() const { return pendingY_; }
    // With lock, only the axis of the larger pending move counts (both for
    // equal ones).
    double MoveX(bool lock) const;
    double MoveY(bool lock) const;
    // The layer area (layer coordinates) a move touches, 2 pixels to spare.
    NRECT MoveRect(const CMangaLayer* layer, bool lock) const;

    // --- Transform parameters ----------------------------------------------------------

    int32_t GetMode() const { return mode_; }
    bool IsFreeTransform() const { return mode_ == kFreeTransform; }
    bool IsPerspective() const { return mode_ == kPerspective; }
    bool IsMesh() const { return mode_ == kMesh; }
    void SetPerspectiveMode() { mode_ = kPerspective; }
    void SetMeshMode() { mode_ = kMesh; }
    const NRECT& GetRect() const { return rect_; }
    int32_t OriginX() const { return originX_; }
    int32_t OriginY() const { return originY_; }

    // Values that are not finite are refused (nothing changes).
    void SetMoveX(double x);
    void SetMoveY(double y);
    double GetMoveX() const { return translateX_; }
    double GetMoveY() const { return translateY_; }
    // The translation, rounded to whole pixels while the whole-pixel flag is
    // set or both scales are 1.
    double TranslateX() const;
    double TranslateY() const;
    void SetWholePixel(bool on) { wholePixel_ = on ? 1 : 0; }
    bool IsWholePixel() const { return wholePixel_ != 0; }
    double Angle() const { return angle_; }
    // Kept in [0, 2 pi) by one turn either way.
    void SetAngle(double a);
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    void SetScaleX(double s);
    void SetScaleY(double s);
    bool IsMirrored() const { return mirrored_ != 0; }
    // Free transform and perspective only.
    void ToggleMirror();
    bool IsPerspectiveCorrect() const { return perspectiveCorrect_ != 0; }
    void SetPerspectiveCorrect(bool on) { perspectiveCorrect_ = on ? 1 : 0; }
    // Scaling by a handle keeps the centre in place (else the opposite side
    // or corner stays).
    bool IsCentreScaling() const { return centreScaling_ != 0; }
    void SetCentreScaling(bool on) { centreScaling_ = on ? 1 : 0; }
    // The mesh can only be pulled point by point: it neither moves nor
    // turns as a whole.
    bool IsMeshLocked() const { return meshLocked_ != 0; }
    void SetMeshLocked(bool on) { meshLocked_ = on ? 1 : 0; }
    // False only for an untouched free transform.
    bool IsChanged() const;
    bool IsModified() const { return IsChanged(); }
    // The handle points the pointer side found last.
    std::vector<NPOINT>& GetHandles() { return handles_; }

    // Corners and edge midpoints of the transformed rectangle, in order
    // around it from the top-left corner, in canvas pixels.
    std::array<NPOINT, 8> GetFramePoints() const;

    // --- Perspective corners --------------------------------------------------------------

    // Corner i (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left);
    // indices outside give (0, 0) and set nothing.
    NPOINT GetCorner(int i) const;
    void SetCorner(int i, const NPOINT& p);
    const std::array<NPOINT, 4>& GetCorners() const { return corners_; }
    // The corners of the free transform's rectangle.
    void UpdateCorners();
    void RotateCorners(double cx, double cy, double a);
    void CornerCentroid(double& x, double& y) const;
    // Mean diagonal of the corners over the rectangle's diagonal; 1 when
    // either is 0.
    double PerspectiveScale() const;

    // --- Mesh -----------------------------------------------------------------------------------

    int GetMeshCountX() const { return meshCountX_; }
    int GetMeshCountY() const { return meshCountY_; }
    // Column and row clamped into the grid.
    NPOINT GetMeshPoint(int column, int row) const;
    void SetMeshPoint(int column, int row, const NPOINT& p);
    // Counts kept within 2 .. 13; mesh mode, a regular grid over the corners.
    void SetMeshSize(int countX, int countY);
    // A regular grid over the current corners; returns the count of rows
    // between points.
    int InitMesh();
    void TranslateMesh(double dx, double dy);
    void RotateMesh(double cx, double cy, double a);
    void MeshCentroid(double& x, double& y) const;
    // Moves the corners and every mesh point.
    void Translate(double dx, double dy);
    // The scale the mesh source level is chosen by.
    double MeshScale() const { return 1.0; }

    // --- Pixels ----------------------------------------------------------------------------------

    CImageTile32& GetImage32() { return floating32_; }
    CImageTile8& GetImage8() { return floating8_; }
    CImageTile1& GetImage1() { return floating1_; }
    const CImageTile32& GetImage32() const { return floating32_; }
    const CImageTile8& GetImage8() const { return floating8_; }
    const CImageTile1& GetImage1() const { return floating1_; }
    CMangaMipmap32& GetMipmap32() { return mip32_; }
    CMangaMipmap8& GetMipmap8() { return mip8_; }
    CMangaMipmap1& GetMipmap1() { return mip1_; }
    const CMangaMipmap32& GetMipmap32() const { return mip32_; }
    const CMangaMipmap8& GetMipmap8() const { return mip8_; }
    const CMangaMipmap1& GetMipmap1() const { return mip1_; }
    // The saved members of a lifted folder, descendants first.
    std::vector<CMangaLayer*> GetFolderCopies() const;

    // --- Preview -------------------------------------------------------------------------------

    // A layer as the put-down would leave it: the result's planes and levels
    // (and an 8-bit layer's screen) hold what the put-down writes over `area`,
    // whole tiles of the layer's plane; elsewhere the layer itself is right.
    struct TStandIn {
        const CMangaLayer* layer = nullptr;
        std::unique_ptr<CMangaLayer> result;
        NRECT area;
        // The layer's plane, (0, 0, width, height).
        NRECT plane;
    };
    // Runs the put-down (view/FloatingDrop.h) with the parameters of the
    // moment on stand-ins of the layers it changes, a transform resampled by
    // `sampling` as its apply with that filter will; nothing when they are
    // unchanged since the last call. The composition draws each such layer
    // from its stand-in over the area, so what floats is shown as it will be
    // put down. UI thread, before any worker composes.
    void PreparePreview(int sampling);
    // The stand-in of a layer; null where the layer shows as it is.
    const TStandIn* StandInFor(const CMangaLayer* layer) const;

private:
    CMangaLayer* ActiveLayer() const;
    CMangaSelect* ActiveSelection() const;
    // The canvas rectangle Begin lifts.
    NRECT LiftBounds(const CMangaLayer& layer, const CMangaSelect* selection) const;
    void LiftFolder(CMangaLayer& folder, const CImageTile8* mask, bool cut, const NRECT& local);
    void DropViewCaches();
    // The originals of the lifted rectangle into a layer of the lifted layer's kind and place.
    void PutOriginals(CMangaLayer& layer) const;
    // What every stand-in of a layer starts from while the same pixels float: the layer's planes
    // as they were before the lift, with the part the put-down takes erased, over the tiles of
    // the lifted rectangle; and that part.
    struct TLiftBase {
        const CMangaLayer* layer = nullptr;
        std::unique_ptr<CMangaLayer> cut;
        std::unique_ptr<TLiftedPart> part;
        NRECT tiles;
    };
    // The layer the lifted layer's or member's pixels were before the lift: a folder's member
    // in its copy, else the layer itself (with the originals over the lifted rectangle).
    const CMangaLayer& BeforeLift(const CMangaLayer& layer) const;
    // A layer of the layer's settings and plane size holding its pixels before the lift over
    // `tiles` (whole tiles of its plane); without `lifted` the lifted rectangle is left as the
    // lifted layer has it.
    std::unique_ptr<CMangaLayer> CopyBeforeLift(const CMangaLayer& layer, const NRECT& tiles, bool lifted) const;
    TLiftBase& LiftBaseOf(const CMangaLayer& layer, const TFloatingDrop& drop, const CSelectionSplit& split);
    // The layer as the put-down leaves it, over the tiles the drop reaches.
    std::unique_ptr<TStandIn> MakeStandIn(const CMangaLayer& layer, const TFloatingDrop& drop,
                                          const CSelectionSplit& split);
    // What the stand-ins were made from.
    void PreviewKey(int sampling, std::vector<uint64_t>& key) const;

    CMangaView* view_;
    // The lifted layer, known by address and id together: a layer made later at a freed
    // address is not taken for it.
    CMangaLayer* source_ = nullptr;
    int32_t sourceId_ = -1;
    uint8_t moving_ = 0;
    uint8_t moveMode_ = 0;
    uint8_t axisLock_ = 0;
    uint8_t active_ = 0;
    int32_t mode_ = kFreeTransform;
    uint8_t wholePixel_ = 1;
    NRECT rect_;
    double translateX_ = 0;
    double translateY_ = 0;
    double angle_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    uint8_t mirrored_ = 0;
    uint8_t centreScaling_ = 1;
    uint8_t meshLocked_ = 0;
    std::vector<NPOINT> handles_;
    uint8_t perspectiveCorrect_ = 1;
    std::array<NPOINT, 4> corners_{};
    std::vector<NPOINT> mesh_;
    int32_t meshCountX_ = 5;
    int32_t meshCountY_ = 5;
    CImageTile32 originals32_;
    CImageTile8 originals8_;
    CImageTile1 originals1_;
    std::vector<std::unique_ptr<CMangaLayer>> folderCopies_;
    CImageTile32 floating32_;
    CImageTile8 floating8_;
    CImageTile1 floating1_;
    CMangaMipmap32 mip32_;
    CMangaMipmap8 mip8_;
    CMangaMipmap1 mip1_;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    double pendingX_ = 0;
    double pendingY_ = 0;
    // Counts lifts and ends: stand-ins of another lift never pass for current.
    uint64_t lifts_ = 0;
    std::vector<uint64_t> previewKey_;
    std::vector<std::unique_ptr<TStandIn>> standIns_;
    std::vector<std::unique_ptr<TLiftBase>> liftBases_;
    // The split of the selection the stand-ins were made with, and the selection it was made of.
    std::unique_ptr<CSelectionSplit> previewSplit_;
    const CImageTile8* previewMask_ = nullptr;
};

} // namespace reru
