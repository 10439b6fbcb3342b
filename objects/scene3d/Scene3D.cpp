/*
 * Draws the solids of a 3D guide as wireframes with shadows through a perspective camera, and
 * finds the object under a point with the same projection. SetTarget turns the rectangle and the
 * camera into the scale, focal length and roll that Project reads, so it has to run before any
 * projecting. Points go through ObjectMatrix and ViewMatrix into view space, where depths are
 * compared with the near plane, and Project takes them on to image pixels. With guides on, Draw
 * also gathers vanishing points and parallel directions, which MapGuides converts afterwards.
 */
#include "objects/scene3d/Scene3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/ControlDrawing.h"
#include "image/AnglesAndDistances.h"
#include "image/BlendModes.h"
#include "image/DrawMode.h"
#include "image/PolygonFill.h"
#include "objects/scene3d/DrawLine2px.h"
#include "objects/scene3d/Objects3DList.h"

namespace reru {

namespace {

// Stands in for infinity: the distant ground point of the horizon, the sort key of the stage plane
// and the starting depth of the hit test.
constexpr double kFar = 999999999.9;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The second colour laid over the first with the opacity.
uint32_t SceneColour(uint32_t base, uint32_t over, uint8_t opacity)
{
    // The colours are split by shifts, lowest byte first, so the byte order handed to BlendNormal
    // does not depend on the machine. The result is read back from d.
    uint8_t d[4], s[4];
    for (int i = 0; i < 4; ++i) {
        d[i] = uint8_t(base >> (8 * i));
        s[i] = uint8_t(over >> (8 * i));
    }
    BlendNormal(d, s, opacity);
    return uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
}

int Sign(double v) { return v > 0.0 ? 1 : v < 0.0 ? -1 : 0; }

// The face's corners in view space; false when an index names no vertex.
bool FacePoints(const CObject3D& object, const CFace3D& face, const TMatrix4& m, TVector3* points, int& n)
{
    // Any count other than 4 is read as a triangle, so points needs room for four. After false the
    // array is only partly filled, and callers skip the face.
    n = face.count == 4 ? 4 : 3;
    for (int k = 0; k < n; ++k) {
        const TVector3* v = object.GetVertices().Get(face.index[k]);
        if (!v)
            return false;
        points[k] = m.TransformPoint(*v);
    }
    return true;
}

} // namespace

void CScene3D::Assign(const CScene3D& other)
{
    // The list, the handle pictures and the values SetTarget derives stay this scene's own.
    camera_.Assign(other.camera_);
    culling_ = other.culling_;
    shadowing_ = other.shadowing_;
}

void CScene3D::SetHandleImage(int i, const CImage32* picture)
{
    // Only the pointer is kept, so the picture must live as long as the scene draws with it. Null
    // turns that handle off, since DrawHandle skips it.
    if (i >= 0 && i < 3)
        handleImages_[i] = picture;
}

void CScene3D::SetTarget(const NRECT& rect)
{
    target_ = rect;
    // The scale is the rectangle's diagonal in pixels: 300 by 400 gives 900 + 1600 = 2500, then 10
    // * 50 = 500. A rectangle of no size keeps scale 0, which puts every point at its centre.
    scale_ = (0.1 * rect.width) * (0.1 * rect.width) + (0.1 * rect.height) * (0.1 * rect.height);
    if (scale_ > 0.0)
        scale_ = 10.0 * std::sqrt(scale_);
    // The focal length is the cotangent of half the view angle: 90 degrees gives 1, 60 degrees
    // about 1.73. Angles not between 0 and 180 give no usable value and keep 1.
    focal_ = 1.0;
    if (camera_.angle > 0.0 && camera_.angle < 180.0)
        focal_ = std::tan(std::numbers::pi / 2 - DegToRad(camera_.angle * 0.5));
    roll_ = camera_.rz;
}

TMatrix4 CScene3D::ViewMatrix() const
{
    // The products apply from left to right: the world is moved so that the eye is at the origin,
    // then turned back by ry and by rx. The camera's rz is missing because Project applies it as a
    // turn in the image.
    return TMatrix4::Translation(camera_.eye * -1.0) * TMatrix4::RotY(-camera_.ry) * TMatrix4::RotX(-camera_.rx);
}

TMatrix4 CScene3D::ObjectMatrix(const CObject3D& object) const
{
    // A billboard follows the camera's turn about y only; its own rx and rz still count.
    const double ry = object.billboard ? camera_.ry : object.ry;
    if (object.GetKind() == CObject3D::kModel) {
        const TModelParams& m = object.GetModelParams();
        return ModelMatrix3D(object.position, object.rx, ry, object.rz, m.sx, m.sy, m.sz);
    }
    return ObjectMatrix3D(object.position, object.rx, ry, object.rz);
}

CVector2<double> CScene3D::Project(const TVector3& p) const
{
    // With focal length 1 and scale 500, the point (1, 0.5, 5) becomes (0.2, 0.1) and lands 100
    // pixels right of the centre and 50 above it. A negative z would mirror the point through the
    // centre, which is why DrawSegment clips first.
    double x = 0.0, y = 0.0;
    if (p.z != 0.0 && focal_ != 0.0) {
        const double k = 1.0 / (p.z / focal_);
        x = p.x * k;
        y = p.y * k;
    }
    if (roll_ != 0.0) {
        const double c = std::cos(roll_), s = std::sin(roll_);
        // The new x waits in rx because the next line still needs the old one.
        const double rx = x * c - y * s;
        y = x * s + y * c;
        x = rx;
    }
    // The y term is subtracted because y points up in view space and down in the image.
    return {target_.width * 0.5 + target_.x + x * scale_, target_.height * 0.5 + target_.y - y * scale_};
}

// Cuts a segment at the near plane by moving the end behind it, in place; false when both ends are
// behind.
bool CScene3D::ClipNear(TVector3& p, TVector3& q) const
{
    if (p.z < nearPlane && q.z < nearPlane)
        return false;
    if (p.z >= nearPlane && q.z >= nearPlane)
        return true;
    // Exactly one end is behind here, so the depths differ and the division is by a nonzero
    // number. With the plane at 1 and ends at z -1 and 3, t is 2 / 4 = 0.5 and the midpoint
    // replaces the hidden end.
    TVector3& behind = p.z < q.z ? p : q;
    const TVector3& front = p.z < q.z ? q : p;
    const double t = (nearPlane - behind.z) / (front.z - behind.z);
    behind.x += t * (front.x - behind.x);
    behind.y += t * (front.y - behind.y);
    // Set directly, so rounding cannot leave the end short of the plane.
    behind.z = nearPlane;
    return true;
}

// Gives the index of the object with the nearest face under the point. The stage is passed over in
// the search and is the answer only when nothing else is hit, or -1 when there is no stage.
int CScene3D::HitTest(const NRECT& rect, double x, double y)
{
    if (!list_)
        return -1;
    SetTarget(rect);
    const TMatrix4 v = ViewMatrix();
    double best = kFar;
    int result = -1;
    for (int i = 0; i < list_->Count(); ++i) {
        const CObject3D& object = *list_->Get(i);
        if (object.GetKind() == CObject3D::kCamera || !object.IsVisible() || object.IsStage())
            continue;
        const TMatrix4 m = ObjectMatrix(object) * v;
        const CMesh3D& mesh = object.GetMesh();
        for (int f = 0; f < mesh.Count(); ++f) {
            TVector3 p[4];
            int n = 0;
            if (!FacePoints(object, *mesh.Get(f), m, p, n))
                continue;
            double depth = 0.0;
            CVector2<double> q[4];
            for (int k = 0; k < n; ++k) {
                depth += p[k].z;
                q[k] = Project(p[k]);
            }
            // The mean depth of the corners stands for the whole face. Faces no nearer than the
            // best so far, or with their mean in front of the near plane, skip the inside test.
            depth *= n == 3 ? 1.0 / 3.0 : 0.25;
            if (!(depth < best && depth >= nearPlane))
                continue;
            // Each turn tells on which side of an edge the point lies. Inside a convex face all n
            // share a sign, whichever way it winds: the square (0,0), (10,0), (10,10), (0,10)
            // gives 50 four times for (5,5). A point exactly on an edge gives a zero and misses.
            int positive = 0, negative = 0;
            for (int k = 0; k < n; ++k) {
                const CVector2<double>& a = q[k];
                const CVector2<double>& b = q[(k + 1) % n];
                const double turn = (a.x - x) * (b.y - a.y) - (a.y - y) * (b.x - a.x);
                positive += turn > 0.0 ? 1 : 0;
                negative += turn < 0.0 ? 1 : 0;
            }
            if (positive == n || negative == n) {
                result = i;
                best = depth;
            }
        }
    }
    return result >= 0 ? result : list_->StageIndex();
}

void CScene3D::Draw(CImage32& lineImage, CImage32& shadowImage, const NRECT& rect)
{
    if (!list_)
        return;
    SetTarget(rect);
    if (guides) {
        guideSegments_.clear();
        vanishingPoints_.clear();
        parallelDirections_.clear();
        guidesUnmapped_ = true;
    }
    const TMatrix4 v = ViewMatrix();

    // The horizon: where the far ground meets the sky, level before the roll.
    const double roll = roll_;
    // The roll is off only while the horizon's height is measured, as the line is turned about the
    // target's centre below. The member is shared by later projections, so it is put back at once.
    roll_ = 0.0;
    const double hy = Project(v.TransformPoint({kFar, 0.0, kFar})).y;
    roll_ = roll;
    const double h = lineImage.Height();
    // With an image 500 high, only horizons from -1000 to just under 1000 are drawn, which keeps
    // huge coordinates away from the line drawing.
    if (hy >= -2.0 * h && hy < 2.0 * h) {
        const double cx = target_.x + target_.width / 2;
        const double cy = target_.y + target_.height / 2;
        // Project rolls while y still points up; here y points down, so the same turn needs the
        // opposite sign.
        const double c = std::cos(-roll), s = std::sin(-roll);
        // Twice the width to either side leaves the line long enough to cross the target when it
        // is rolled.
        const double w2 = 2.0 * target_.width;
        const auto turned = [&](double px, double py) { return CVector2<double>(px * c - py * s, px * s + py * c); };
        const CVector2<double> r = turned(-w2, hy - cy);
        const CVector2<double> e = turned(w2, hy - cy);
        DrawLine2px(lineImage, cx + r.x, cy + r.y, cx + e.x, cy + e.y, kBlack, 96);
    }

    // Far to near. The key is where the object's own origin lands in view
    // space; the stage plane always goes first.
    std::vector<const CObject3D*> order;
    std::vector<double> keys;
    for (int i = 0; i < list_->Count(); ++i) {
        const CObject3D* object = list_->Get(i);
        order.push_back(object);
        keys.push_back(object->IsStage() ? kFar : (ObjectMatrix(*object) * v).TransformPoint({}).z);
    }
    // Keys 5, 9, 7 end as 9, 7, 5. Both arrays must swap together, and the strict comparison keeps
    // objects of equal depth in list order.
    const size_t count = order.size();
    for (size_t pass = 0; pass < count; ++pass) {
        for (size_t k = 0; k + 1 < count; ++k) {
            if (keys[k] < keys[k + 1]) {
                std::swap(keys[k], keys[k + 1]);
                std::swap(order[k], order[k + 1]);
            }
        }
    }

    const CObject3D* activeObject = list_->ActiveItem();
    for (const CObject3D* object : order) {
        const bool active = object == activeObject;
        DrawObject(lineImage, rect, *object, active);
        if (object->GetKind() == CObject3D::kModel && active) {
            // The selected model shows its scaled bounding box with handles
            // and guides.
            const TModelParams& m = object->GetModelParams();
            // The box is not of the model kind, so ObjectMatrix will not scale it and the bounds
            // are scaled here. A negative scale swaps the ends, -10 and 20 at scale -1 becoming 10
            // and -20, hence the min and max below.
            const double x0 = m.minX * m.sx, x1 = m.maxX * m.sx;
            const double y0 = m.minY * m.sy, y1 = m.maxY * m.sy;
            const double z0 = m.minZ * m.sz, z1 = m.maxZ * m.sz;
            CObject3D box;
            box.SetColor(object->GetColor());
            box.SetBoundsBox(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1),
                             std::min(z0, z1), std::max(z0, z1));
            box.position = object->position;
            box.rx = object->rx;
            box.ry = object->ry;
            box.rz = object->rz;
            box.billboard = object->billboard;
            DrawObject(lineImage, rect, box, true);
        }
        if (shadowing_)
            DrawShadow(shadowImage, rect, *object, active);
    }
}

void CScene3D::DrawObject(CImage32& lineImage, const NRECT& rect, const CObject3D& object, bool active)
{
    if (!list_ || !object.IsVisible() || object.GetKind() == CObject3D::kCamera)
        return;
    // Repeated so that the object can also be drawn without a preceding Draw.
    SetTarget(rect);
    const TMatrix4 m = ObjectMatrix(object) * ViewMatrix();
    const int kind = object.GetKind();
    const bool model = kind == CObject3D::kModel;
    TVector3 handleStart[3], handleEnd[3];

    uint32_t colour = object.GetColor();
    if (!active && dim)
        colour = SceneColour(colour, kWhite, 196);
    const CMesh3D& mesh = object.GetMesh();
    const CVertices3D& vertices = object.GetVertices();
    for (int f = 0; f < mesh.Count(); ++f) {
        const CFace3D& face = *mesh.Get(f);
        TVector3 p[4];
        int n = 0;
        if (!FacePoints(object, face, m, p, n))
            continue;

        // Only the active object's four-sided faces give handle edges. The face numbers rely on
        // the order in which the meshes are generated, so changing that order moves the handles.
        // This comes before culling, so a face turned away still gives its edge; for a plane of
        // several faces the last one wins.
        if (n == 4 && active) {
            const auto remember = [&](int i, const TVector3& a, const TVector3& b) {
                handleStart[i] = a;
                handleEnd[i] = b;
            };
            const bool widthAndDepth = kind == CObject3D::kPlane || (kind == CObject3D::kBox && f == 0) ||
                                       ((kind == CObject3D::kRoof || kind == CObject3D::kStairway) && f == 1);
            if (widthAndDepth) {
                remember(0, p[0], p[1]);
                remember(2, p[1], p[2]);
            } else if (kind == CObject3D::kBox && f == 1) {
                remember(1, p[0], p[1]);
            }
        }

        // Drops faces turned away from the viewer, with their divisions and guides. The signs of
        // the turns at the first three corners are summed, normally to 3 or -3; a face seen edge
        // on gives 0 and is still drawn. Planes and stairways show both sides.
        if (culling_ && (kind == CObject3D::kBox || kind == CObject3D::kRoof || model)) {
            const CVector2<double> q[3] = {Project(p[0]), Project(p[1]), Project(p[2])};
            int sum = 0;
            for (int i = 0; i < 3; ++i) {
                const CVector2<double>& a = q[i];
                const CVector2<double>& b = q[(i + 1) % 3];
                const CVector2<double>& c = q[(i + 2) % 3];
                sum += Sign((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x));
            }
            if (sum < 0)
                continue;
        }

        for (int k = 0; k < n; ++k)
            DrawSegment(lineImage, p[k], p[(k + 1) % n], colour, model ? 1 : 2);

        if (n != 4 || model)
            continue;
        // a counts cells along p[0] p[1] and b along p[1] p[2]. With divlong 4 and divshort 2,
        // edges of 100 and 30 give a = 4 and b = 2; edges of 30 and 100 swap them.
        const double e1 = Length(p[0] - p[1]);
        const double e2 = Length(p[1] - p[2]);
        int a = std::clamp(object.divlong, 1, kMaxDivisions);
        int b = std::clamp(object.divshort, 1, kMaxDivisions);
        if (e1 < e2)
            std::swap(a, b);
        if (std::fabs(e1 - e2) < 0.1) {
            // A nearly square face: its normal axis decides.
            const int a1 = DominantAxis(*vertices.Get(face.index[0]), *vertices.Get(face.index[1]));
            // The raw vertices are used because the stored axes refer to object space. FacePoints
            // has already shown that these indices name vertices.
            const int a2 = DominantAxis(*vertices.Get(face.index[1]), *vertices.Get(face.index[2]));
            const int normal = ThirdAxis(a1, a2);
            const int shortSide = std::clamp(object.divshort, 1, kMaxDivisions);
            const int longSide = std::clamp(object.divlong, 1, kMaxDivisions);
            a = b = shortSide;
            // Later tests override earlier ones: divlong is used only when the normal lies along
            // the shortest axis, that axis is not also the longest, and the solid has no flat
            // axis. The square top of a 100 by 20 by 100 box therefore gets divlong.
            if (normal == vertices.shortestAxis)
                a = b = longSide;
            if (normal == vertices.longestAxis)
                a = b = shortSide;
            if (vertices.flatAxis != -1)
                a = b = shortSide;
        }
        // DrawDivisions wants two opposite edges running the same way, hence p[3] to p[2] here;
        // the reverse order would make the lines cross.
        if (a > 1)
            DrawDivisions(lineImage, p[0], p[1], p[3], p[2], colour, a);
        if (b > 1)
            DrawDivisions(lineImage, p[1], p[2], p[0], p[3], colour, b);

        if (guides && active) {
            const CVector2<double> q[4] = {Project(p[0]), Project(p[1]), Project(p[2]), Project(p[3])};
            const double tol = DegToRad(0.1);
            const auto angle = [](const CVector2<double>& from, const CVector2<double>& to) {
                return Atan2(to.y - from.y, to.x - from.x);
            };
            const auto pair = [&](int i0, int i1, int j0, int j1) {
                // Lines through q[i0] q[i1] and q[j0] q[j1].
                const double d1 = angle(q[i0], q[i1]);
                // Opposite edges run against each other round the face, so the second is measured
                // both ways. A match within 0.1 degree counts as parallel and stores a direction
                // instead of a meeting point.
                const double d2 = angle(q[j0], q[j1]);
                const double d3 = angle(q[j1], q[j0]);
                if (std::fabs(d1 - d2) < tol || std::fabs(d1 - d3) < tol) {
                    parallelDirections_.push_back(d1);
                    return;
                }
                TSegment s1, s2;
                SetSegment(s1, q[i0].x, q[i0].y, q[i1].x, q[i1].y);
                SetSegment(s2, q[j0].x, q[j0].y, q[j1].x, q[j1].y);
                NPOINT meet;
                if (LineIntersection(s1, s2, meet))
                    vanishingPoints_.push_back(meet);
            };
            pair(0, 1, 2, 3);
            pair(1, 2, 3, 0);
        }
    }

    for (int i = 0; i < 3; ++i) {
        // A start still at zero means that no edge was remembered for this handle. Drawing the
        // handles after all faces keeps the object's own lines from covering them.
        if (!(handleStart[i] == TVector3{}))
            DrawHandle(lineImage, handleStart[i], handleEnd[i], i);
    }
}

void CScene3D::DrawShadow(CImage32& shadowImage, const NRECT& rect, const CObject3D& object, bool active)
{
    if (!list_ || !object.IsVisible() || object.GetKind() == CObject3D::kCamera || object.IsStage())
        return;
    SetTarget(rect);
    // Every point dropped straight down onto the ground.
    const TMatrix4 flat = TMatrix4::Scale(1.0, 0.0, 1.0);
    // The flattening must sit between the two matrices: after placement, so that it acts on world
    // height, and before the view, so that the shadow lies on the ground at y 0 and not in a plane
    // of the camera.
    const TMatrix4 m = ObjectMatrix(object) * flat * ViewMatrix();
    const uint32_t colour = !active && dim ? SceneColour(kBlack, kWhite, 128) : kBlack;
    const CMesh3D& mesh = object.GetMesh();
    for (int f = 0; f < mesh.Count(); ++f) {
        TVector3 p[4];
        int n = 0;
        if (FacePoints(object, *mesh.Get(f), m, p, n))
            FillFace(shadowImage, p, n, colour);
    }
}

void CScene3D::DrawSegment(CImage32& image, const TVector3& p, const TVector3& q, uint32_t colour, int style) const
{
    // Copies, because ClipNear moves the ends it is given.
    TVector3 a = p, b = q;
    if (!ClipNear(a, b))
        return;
    const CVector2<double> s = Project(a);
    const CVector2<double> e = Project(b);
    if (style == 2)
        DrawLine2px(image, s.x, s.y, e.x, e.y, colour, 255);
    else
        DrawLine(image, s.x, s.y, e.x, e.y, colour, 255);
}

void CScene3D::DrawDivisions(CImage32& image, const TVector3& a, const TVector3& b, const TVector3& c,
                             const TVector3& d, uint32_t colour, int n) const
{
    n = std::min(n, kMaxDivisions);
    const uint32_t darker = SceneColour(colour, kBlack, 32);
    // n cells need n - 1 lines: n = 4 puts them at 0.25, 0.5 and 0.75. The points are spaced in
    // view space, before projection, so the gaps shrink with distance. Each tenth line is darker.
    for (int i = 1; i < n; ++i) {
        const double t = 1.0 / n * i;
        const TVector3 p = a + (b - a) * t;
        const TVector3 q = c + (d - c) * t;
        DrawSegment(image, p, q, i % 10 == 0 ? darker : colour, 1);
    }
}

void CScene3D::DrawHandle(CImage32& image, const TVector3& start, const TVector3& end, int handle) const
{
    if (handle < 0 || handle > 2 || !handleImages_[handle])
        return;
    // The midpoint is taken in view space, so on an edge that recedes the handle sits off the
    // middle of the drawn line.
    const TVector3 m = (start + end) * 0.5;
    if (!(m.z > nearPlane))
        return;
    const CVector2<double> at = Project(m);
    TDrawMode mode;
    mode.mode = 33;
    mode.keyColor = 0xFF0000FF;
    mode.opacity = 255;
    image.BltEx(mode, TruncToInt(at.x), TruncToInt(at.y), *handleImages_[handle]);
}

void CScene3D::FillFace(CImage32& image, const TVector3* points, int count, uint32_t colour) const
{
    std::vector<CVector2<double>> polygon;
    for (int k = 0; k < count; ++k) {
        // Polygons are not clipped as segments are: one corner in front of the near plane leaves
        // out the whole face.
        if (points[k].z < nearPlane)
            return;
        polygon.push_back(Project(points[k]));
    }
    CFillPolygonInfo info;
    FillPolygon32(image, polygon, colour, 255, info);
}

void CScene3D::MapGuides(const CVector2<double>& imageOrigin, double scale, const CVector2<double>& origin)
{
    // The flag lets one call per Draw through, since a second would convert points already
    // converted. An unusable scale returns before the flag is cleared, so a later call can still
    // do the work.
    if (!(scale > 0.0) || !guidesUnmapped_)
        return;
    guidesUnmapped_ = false;
    const auto map = [&](double& x, double& y) {
        // With image origin 100, scale 2 and origin 10, an x of 300 becomes 110. The parallel
        // directions are angles, which a shift and an even scale leave unchanged, so they are not
        // mapped.
        x = (x - imageOrigin.x) / scale + origin.x;
        y = (y - imageOrigin.y) / scale + origin.y;
    };
    for (CVector2<double>& p : vanishingPoints_)
        map(p.x, p.y);
    for (TSegment& s : guideSegments_) {
        map(s.x1, s.y1);
        map(s.x2, s.y2);
    }
}

int CScene3D::DominantAxis(const TVector3& p, const TVector3& q)
{
    // The strict comparisons send ties for the largest difference to z: differences of 5, 5 and 0
    // give 2.
    const double dx = std::fabs(p.x - q.x), dy = std::fabs(p.y - q.y), dz = std::fabs(p.z - q.z);
    if (dx > dy && dx > dz)
        return 0;
    if (dy > dx && dy > dz)
        return 1;
    return 2;
}

int CScene3D::ThirdAxis(int a, int b)
{
    // Gives the axis left over by two different ones. The last return serves 0 with 2, and also
    // two equal axes.
    if ((a == 0 && b == 1) || (a == 1 && b == 0))
        return 2;
    if ((a == 1 && b == 2) || (a == 2 && b == 1))
        return 0;
    return 1;
}

} // namespace reru
