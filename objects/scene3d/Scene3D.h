#pragma once

// Camera and projection of a 3D perspective guide, bound to the guide's
// object list, with the switches its drawing follows: the view and placement
// matrices, the perspective projection with its near-plane clip, picking, and
// the scene pass that draws the objects as wireframes into a line image and
// their drop shadows into a shadow image. Drawing the active object leaves
// the perspective guides (vanishing points and parallel directions) behind
// for the canvas.

#include <cstdint>
#include <vector>

#include "image/Geometry.h"
#include "image/Image32.h"
#include "image/Rect.h"
#include "image/Vector2.h"
#include "objects/scene3d/Camera3D.h"
#include "objects/scene3d/Matrix4.h"

namespace reru {

class CObject3D;
class CObjects3DList;

class CScene3D {
public:
    // Division counts beyond this are drawn as this many cells: a stored
    // count from a damaged file must not stall every redraw.
    static constexpr int kMaxDivisions = 1000;

    CScene3D() = default;
    CScene3D(const CScene3D& other) = default;
    CScene3D& operator=(const CScene3D& other) = default;

    // Copies the camera, culling and shadowing; the bound list, the handle
    // pictures, the drawing switches and the guides stay.
    void Assign(const CScene3D& other);
    void SetList(CObjects3DList* list) { list_ = list; }
    CObjects3DList* GetList() const { return list_; }
    // Picture i (0 x, 1 y, 2 z) drawn at the active object's handles; not
    // owned, null for none.
    void SetHandleImage(int i, const CImage32* picture);

    CCamera3D& GetCamera() { return camera_; }
    const CCamera3D& GetCamera() const { return camera_; }
    bool GetCulling() const { return culling_; }
    void SetCulling(bool on) { culling_ = on; }
    bool GetShadowing() const { return shadowing_; }
    void SetShadowing(bool on) { shadowing_ = on; }

    // The rectangle of the image the projection fills: scale becomes its
    // diagonal, focal cot(angle / 2) (1 outside 0 < angle < 180), roll the
    // camera's rz.
    void SetTarget(const NRECT& rect);
    const NRECT& GetTarget() const { return target_; }
    double GetScale() const { return scale_; }
    double GetFocal() const { return focal_; }
    double GetRoll() const { return roll_; }

    // World to view space: the eye at the origin, the target on +z.
    TMatrix4 ViewMatrix() const;
    // The object's placement; a billboard takes the camera's ry, a model is
    // scaled first.
    TMatrix4 ObjectMatrix(const CObject3D& object) const;
    // A view-space point to target pixels (y down). No near-plane test.
    CVector2<double> Project(const TVector3& p) const;
    // Cuts the segment at z = near: false when both ends lie behind it,
    // otherwise the end behind it is moved onto it.
    bool ClipNear(TVector3& p, TVector3& q) const;
    // The object whose nearest face holds (x, y) of the rectangle's image;
    // the stage plane when none, -1 when there is no stage either.
    int HitTest(const NRECT& rect, double x, double y);

    // The scene pass: horizon, objects far to near with the active one's
    // handles and guides, and shadows when shadowing is on. Nothing while no
    // list is bound.
    void Draw(CImage32& lineImage, CImage32& shadowImage, const NRECT& rect);
    void DrawObject(CImage32& lineImage, const NRECT& rect, const CObject3D& object, bool active);
    void DrawShadow(CImage32& shadowImage, const NRECT& rect, const CObject3D& object, bool active);
    // Style 1 a one-pixel line, style 2 a two-pixel line; clipped at near.
    void DrawSegment(CImage32& image, const TVector3& p, const TVector3& q, uint32_t colour, int style) const;
    // n - 1 lines between the points dividing A..B and C..D into n parts;
    // every tenth darker.
    void DrawDivisions(CImage32& image, const TVector3& a, const TVector3& b, const TVector3& c, const TVector3& d,
                       uint32_t colour, int n) const;
    void DrawHandle(CImage32& image, const TVector3& start, const TVector3& end, int handle) const;
    // Fills the projected polygon, unless a point lies behind the near plane.
    void FillFace(CImage32& image, const TVector3* points, int count, uint32_t colour) const;
    static int DominantAxis(const TVector3& p, const TVector3& q);
    static int ThirdAxis(int a, int b);

    // What the last pass with the guides flag found, in the pass's image
    // pixels (vanishing points) and radians (parallel directions) until they
    // are mapped. Segment guides are emptied by each such pass; nothing adds
    // any.
    const std::vector<CVector2<double>>& GetVanishingPoints() const { return vanishingPoints_; }
    const std::vector<double>& GetParallelDirections() const { return parallelDirections_; }
    const std::vector<TSegment>& GetGuideSegments() const { return guideSegments_; }
    // Takes the guides of the last pass from its image pixels to the
    // caller's space: p becomes (p - imageOrigin) / scale + origin.
    // Directions stay, and so does everything when the scale is not positive
    // or the guides were mapped since that pass: mapped once more they would
    // move away from the picture they were found in.
    void MapGuides(const CVector2<double>& imageOrigin, double scale, const CVector2<double>& origin);

    // Set by the vector object before each pass: collect the guides of the
    // active object, and draw the other objects lightened while strokes snap
    // to the scene.
    bool guides = true;
    bool dim = false;
    // The near plane, z = nearPlane in view space.
    double nearPlane = 2.0;

private:
    CCamera3D camera_;
    CObjects3DList* list_ = nullptr;
    const CImage32* handleImages_[3] = {nullptr, nullptr, nullptr};
    std::vector<TSegment> guideSegments_;
    std::vector<CVector2<double>> vanishingPoints_;
    std::vector<double> parallelDirections_;
    // The guides are still in the last pass's image pixels.
    bool guidesUnmapped_ = false;
    // Back faces of boxes, roofs and models are skipped.
    bool culling_ = false;
    bool shadowing_ = true;
    NRECT target_{0, 0, 640, 480};
    double scale_ = 0.0;
    double focal_ = 1.0;
    double roll_ = 0.0;
};

} // namespace reru
