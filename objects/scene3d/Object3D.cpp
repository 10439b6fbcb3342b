/*
 * Builds and changes the meshes of the 3D objects and places them in the scene. The setters for
 * the parametric shapes store their sizes and kind, then Rebuild() makes the vertices and faces
 * anew from those. A model is different: its vertices are copied in and stay at their original
 * size, and scale factors applied through ModelMatrix3D() bring it to the wanted one. Positions
 * and rotations are not worked into the vertices either; the matrices at the end carry them.
 * Normals and axis data are derived, so they must be updated after the vertices they depend on.
 */
#include "objects/scene3d/Object3D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "objects/scene3d/Camera3D.h"

namespace reru {

namespace {

double& Coordinate(TVector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

} // namespace

// Stores the normalised position beside the position, so code that moves a vertex must renew both.
// The axis fields are not updated here; call UpdateAxes() after the last vertex.
void CVertices3D::Add(const TVector3& position, uint32_t color)
{
    CVertex3D vertex;
    vertex.position = position;
    vertex.unit = Normalize(position);
    vertex.color = color;
    vertices_.push_back(vertex);
}

const TVector3* CVertices3D::Get(int i) const
{
    const CVertex3D* vertex = GetVertex(i);
    return vertex ? &vertex->position : nullptr;
}

const CVertex3D* CVertices3D::GetVertex(int i) const
{
    // The pointer leads into the vector, so adding or clearing vertices can make it invalid.
    return i >= 0 && i < Count() ? &vertices_[size_t(i)] : nullptr;
}

void CVertices3D::Clear()
{
    vertices_.clear();
    // -1 stands for no such axis.
    longestAxis = -1;
    shortestAxis = -1;
    flatAxis = -1;
}

void CVertices3D::Assign(const CVertices3D& other)
{
    vertices_ = other.vertices_;
    // Worked out anew instead of copied, since the other list may have been filled without
    // updating its axes.
    UpdateAxes();
}

void CVertices3D::Append(CVertices3D&& other)
{
    // An empty list takes over the other's storage and saves a copy. The axis fields are left
    // alone in both cases.
    if (vertices_.empty())
        vertices_ = std::move(other.vertices_);
    else
        vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    // Leaves the source empty whichever way its vertices went.
    other.vertices_.clear();
}

void CVertices3D::GetBounds(TVector3& min, TVector3& max) const
{
    // An empty list leaves both arguments as the caller set them.
    if (vertices_.empty())
        return;
    // Starting from a real vertex keeps the origin out of the box when the shape lies away from
    // it.
    min = max = vertices_.front().position;
    for (const CVertex3D& v : vertices_) {
        min.x = std::min(min.x, v.position.x);
        min.y = std::min(min.y, v.position.y);
        min.z = std::min(min.z, v.position.z);
        max.x = std::max(max.x, v.position.x);
        max.y = std::max(max.y, v.position.y);
        max.z = std::max(max.z, v.position.z);
    }
}

void CVertices3D::Mirror(bool x, bool y, bool z)
{
    TVector3 min, max;
    // Taken once before any vertex moves, since the loop needs the original box throughout.
    GetBounds(min, max);
    const bool flags[3] = {x, y, z};
    for (CVertex3D& v : vertices_) {
        for (int axis = 0; axis < 3; ++axis) {
            if (flags[axis]) {
                double& c = Coordinate(v.position, axis);
                // Reflects within the box: with bounds 2 and 10, 3 becomes 9. The bounds stay the
                // same, so the axis fields need no update.
                c = Coordinate(max, axis) - (c - Coordinate(min, axis));
            }
        }
        v.unit = Normalize(v.position);
    }
}

void CVertices3D::RotateQuarter(bool x, bool y, bool z)
{
    // (u, v) becomes (-v, u) in the plane of the two other axes.
    const auto turn = [](double& u, double& v) {
        const double t = u;
        u = -v;
        v = t;
    };
    for (CVertex3D& v : vertices_) {
        // The turns go about the origin and build on each other, so with several flags the order
        // x, y, z affects the result.
        if (x)
            turn(v.position.y, v.position.z);
        if (y)
            turn(v.position.x, v.position.z);
        if (z)
            turn(v.position.x, v.position.y);
        v.unit = Normalize(v.position);
    }
    // A quarter turn swaps the extents of two axes, so the longest, shortest and flat axis may
    // change.
    UpdateAxes();
}

void CVertices3D::UpdateAxes()
{
    longestAxis = shortestAxis = flatAxis = -1;
    if (vertices_.empty())
        return;
    TVector3 min, max;
    GetBounds(min, max);
    const double e[3] = {std::fabs(max.x - min.x), std::fabs(max.y - min.y), std::fabs(max.z - min.z)};
    for (int a = 0; a < 3; ++a) {
        const double b = e[(a + 1) % 3];
        const double c = e[(a + 2) % 3];
        // Strict comparisons mean that a tie gives no winner. Extents 2, 2 and 5 make z the
        // longest axis and leave no shortest one.
        if (e[a] > b && e[a] > c)
            longestAxis = a;
        if (e[a] < b && e[a] < c)
            shortestAxis = a;
        // If several axes are flat, the last one is kept.
        if (e[a] == 0.0)
            flatAxis = a;
    }
}

// The indices are not checked against a vertex list here; readers of the mesh look vertices up
// through CVertices3D::Get(), which returns null for a bad one.
void CMesh3D::AddTriangle(int32_t i0, int32_t i1, int32_t i2)
{
    CFace3D face;
    face.count = 3;
    face.index[0] = i0;
    face.index[1] = i1;
    face.index[2] = i2;
    faces_.push_back(face);
}

void CMesh3D::AddQuad(int32_t i0, int32_t i1, int32_t i2, int32_t i3)
{
    CFace3D face;
    face.count = 4;
    face.index[0] = i0;
    face.index[1] = i1;
    face.index[2] = i2;
    face.index[3] = i3;
    faces_.push_back(face);
}

const CFace3D* CMesh3D::Get(int i) const { return i >= 0 && i < Count() ? &faces_[size_t(i)] : nullptr; }

CFace3D* CMesh3D::Get(int i) { return i >= 0 && i < Count() ? &faces_[size_t(i)] : nullptr; }

void CMesh3D::Clear() { faces_.clear(); }

void CMesh3D::Append(CMesh3D&& other, int32_t offset)
{
    if (offset != 0) {
        for (CFace3D& face : other.faces_) {
            // Shifts the fourth index of a triangle too, which does no harm because its count of 3
            // keeps it from being used as a corner.
            for (int32_t& index : face.index)
                index += offset;
        }
    }
    if (faces_.empty())
        faces_ = std::move(other.faces_);
    else
        faces_.insert(faces_.end(), other.faces_.begin(), other.faces_.end());
    other.faces_.clear();
}

void CMesh3D::UpdateNormals(const CVertices3D& vertices)
{
    for (CFace3D& face : faces_) {
        const TVector3* a = vertices.Get(face.index[0]);
        const TVector3* b = vertices.Get(face.index[1]);
        const TVector3* c = vertices.Get(face.index[2]);
        // The first three corners decide the normal, also for a quad. A face with an index out of
        // range gets a default vector.
        face.normal = a && b && c ? Normalize(TriangleNormal(*a, *b, *c)) : TVector3{};
    }
}

void CMesh3D::FlipFaces()
{
    for (CFace3D& face : faces_) {
        // Both swaps reverse the winding: 0 1 2 3 becomes 0 3 2 1, and 0 1 2 becomes 2 1 0. Stored
        // normals are not changed, so UpdateNormals() has to follow where they matter.
        if (face.count == 4)
            std::swap(face.index[1], face.index[3]);
        else
            std::swap(face.index[0], face.index[2]);
    }
}

void CObject3D::SetBox(double x, double y, double z)
{
    box_ = TBoxParams{x, y, z};
    // Must be set before Rebuild(), which chooses the shape by it.
    kind_ = kBox;
    Rebuild();
}

void CObject3D::SetPlane(double x, double z, int32_t columns, int32_t rows)
{
    plane_.x = x;
    plane_.z = z;
    // Kept as given; Rebuild() limits the counts only while it builds the grid.
    plane_.columns = columns;
    plane_.rows = rows;
    kind_ = kPlane;
    Rebuild();
}

void CObject3D::SetRoof(double x, double y, double z, double m)
{
    roof_ = TRoofParams{x, y, z, m};
    kind_ = kRoof;
    Rebuild();
}

void CObject3D::SetStairway(double x, double y, double z, int32_t n)
{
    stairway_ = TStairwayParams{x, y, z, n};
    kind_ = kStairway;
    Rebuild();
}

void CObject3D::SetCamera(const CCamera3D& camera)
{
    // The eye is not copied, because CCamera3D works it out again in SetFromParams().
    camera_.target = camera.target;
    camera_.distance = camera.distance;
    camera_.rx = camera.rx;
    camera_.ry = camera.ry;
    camera_.rz = camera.rz;
    camera_.angle = camera.angle;
    camera_.defaultCamera = false;
    kind_ = kCamera;
}

void CObject3D::SetModel(const CVertices3D& vertices, const CMesh3D& faces, double x, double y, double z)
{
    vertices_.Assign(vertices);
    mesh_.Assign(faces);
    model_ = TModelParams{};
    TVector3 min, max;
    // The bounds of the unscaled vertices must be known before SetModelSize(), which divides by
    // these extents.
    vertices_.GetBounds(min, max);
    model_.minX = min.x;
    model_.maxX = max.x;
    model_.minY = min.y;
    model_.maxY = max.y;
    model_.minZ = min.z;
    model_.maxZ = max.z;
    SetModelSize(x, y, z);
}

// Changes only the scale factors, never the vertices, so repeated resizing does not add up
// rounding errors.
void CObject3D::SetModelSize(double x, double y, double z)
{
    model_.x = x;
    model_.y = y;
    model_.z = z;
    // A model flat along an axis has no size to scale there.
    const auto scale = [](double size, double min, double max) {
        const double extent = max - min;
        // Bounds of -1 and 3 and a size of 10 give a factor of 2.5. The finite test catches an
        // extent so small that the division overflows.
        return extent != 0.0 && std::isfinite(size / extent) ? size / extent : 1.0;
    };
    model_.sx = scale(x, model_.minX, model_.maxX);
    model_.sy = scale(y, model_.minY, model_.maxY);
    model_.sz = scale(z, model_.minZ, model_.maxZ);
    kind_ = kModel;
}

namespace {

// The eight corners of a box, top face first, and its six faces.
void AddBox(CVertices3D& vertices, CMesh3D& mesh, uint32_t color, double x0, double x1, double y0, double y1,
            double z0, double z1)
{
    // Corners 0 to 3 go round the top, and 4 to 7 lie straight below them in the same order.
    vertices.Add({x0, y1, z1}, color);
    vertices.Add({x1, y1, z1}, color);
    vertices.Add({x1, y1, z0}, color);
    vertices.Add({x0, y1, z0}, color);
    vertices.Add({x0, y0, z1}, color);
    vertices.Add({x1, y0, z1}, color);
    vertices.Add({x1, y0, z0}, color);
    vertices.Add({x0, y0, z0}, color);
    vertices.UpdateAxes();
    // The indices are fixed numbers, so both lists must be empty on entry; the two callers clear
    // them first. On each face the cross product of the edges from its first corner to its second
    // and third points outwards.
    mesh.AddQuad(0, 1, 2, 3);
    mesh.AddQuad(1, 5, 6, 2);
    mesh.AddQuad(3, 2, 6, 7);
    mesh.AddQuad(3, 7, 4, 0);
    mesh.AddQuad(1, 0, 4, 5);
    mesh.AddQuad(4, 7, 6, 5);
}

} // namespace

void CObject3D::SetBoundsBox(double x0, double x1, double y0, double y1, double z0, double z1)
{
    vertices_.Clear();
    mesh_.Clear();
    // Writes the corners directly, since a box made by Rebuild() is centred on x and z and stands
    // on y = 0.
    AddBox(vertices_, mesh_, color_, x0, x1, y0, y1, z0, z1);
    mesh_.UpdateNormals(vertices_);
    kind_ = kBox;
}

// Makes the mesh from the stored sizes. A camera or model has none to build from, so for those
// kinds the lists are just left empty.
void CObject3D::Rebuild()
{
    vertices_.Clear();
    mesh_.Clear();
    const uint32_t c = color_;
    switch (kind_) {
    case kBox: {
        const double w = box_.x, h = box_.y, d = box_.z;
        AddBox(vertices_, mesh_, c, -w / 2, w / 2, 0.0, h, -d / 2, d / 2);
        break;
    }
    case kPlane: {
        // Every path that makes a plane passes one cell each way; a file or
        // caller asking for none or for absurdly many gets a bounded grid.
        const int cols = std::clamp(plane_.columns, 1, kMaxPlaneCells);
        const int rows = std::clamp(plane_.rows, 1, kMaxPlaneCells);
        const double w = plane_.x, d = plane_.z;
        for (int i = 0; i <= rows; ++i) {
            for (int j = 0; j <= cols; ++j)
                vertices_.Add({w / cols * j - w / 2, 0.0, d / rows * i - d / 2}, c);
        }
        vertices_.UpdateAxes();
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) {
                // The vertices lie row by row, cols + 1 in each. With 2 columns, the first cell of
                // the second row has a = 3 and corners 3, 4, 7 and 6.
                const int a = j + (cols + 1) * i;
                mesh_.AddQuad(a, a + 1, a + cols + 2, a + cols + 1);
            }
        }
        break;
    }
    case kRoof: {
        const double w = roof_.x, h = roof_.y, d = roof_.z;
        // Places the ridge along the depth: m = 0 puts it above the +z edge, 0.5 in the middle and
        // 1 above the -z edge. A depth of 200 with m = 0.25 gives z = 50.
        const double ridge = (0.5 - roof_.m) * d;
        vertices_.Add({-w / 2, h, ridge}, c);
        vertices_.Add({w / 2, h, ridge}, c);
        vertices_.Add({-w / 2, 0.0, -d / 2}, c);
        vertices_.Add({w / 2, 0.0, -d / 2}, c);
        vertices_.Add({-w / 2, 0.0, d / 2}, c);
        vertices_.Add({w / 2, 0.0, d / 2}, c);
        vertices_.UpdateAxes();
        mesh_.AddQuad(0, 1, 3, 2);
        mesh_.AddQuad(2, 3, 5, 4);
        mesh_.AddQuad(1, 0, 4, 5);
        mesh_.AddTriangle(0, 2, 4);
        mesh_.AddTriangle(1, 5, 3);
        break;
    }
    case kStairway: {
        const double w = stairway_.x, b = stairway_.y, s = stairway_.z;
        // With no steps the mesh stays empty.
        const int n = std::clamp(stairway_.n, 0, kMaxSteps);
        for (int i = 0; i < n; ++i) {
            // Each step has an upright face at z0 and a level one at y1. For a rise of 20 and a
            // depth of 30, step 1 goes up from 20 to 40 at z = 30, then runs level to z = 60.
            const double y0 = b * i, y1 = b * (i + 1), z0 = s * i, z1 = s * (i + 1);
            vertices_.Add({-w / 2, y1, z0}, c);
            vertices_.Add({w / 2, y1, z0}, c);
            vertices_.Add({w / 2, y0, z0}, c);
            vertices_.Add({-w / 2, y0, z0}, c);
            vertices_.Add({-w / 2, y1, z1}, c);
            vertices_.Add({w / 2, y1, z1}, c);
            vertices_.Add({w / 2, y1, z0}, c);
            vertices_.Add({-w / 2, y1, z0}, c);
        }
        vertices_.UpdateAxes();
        for (int i = 0; i < n; ++i) {
            // Steps share no vertices, so step i owns the eight from 8 * i on: four for the
            // upright face, then four for the level one.
            mesh_.AddQuad(8 * i, 8 * i + 1, 8 * i + 2, 8 * i + 3);
            mesh_.AddQuad(8 * i + 4, 8 * i + 5, 8 * i + 6, 8 * i + 7);
        }
        break;
    }
    default:
        return;
    }
    mesh_.UpdateNormals(vertices_);
}

void CObject3D::Assign(const CObject3D& other)
{
    // Without this, assigning a model to itself would lose its mesh, as Rebuild() clears the lists
    // before they are copied.
    if (this == &other)
        return;
    kind_ = other.kind_;
    camera_ = other.camera_;
    box_ = other.box_;
    plane_ = other.plane_;
    roof_ = other.roof_;
    stairway_ = other.stairway_;
    model_ = other.model_;
    name_ = other.name_;
    position = other.position;
    rx = other.rx;
    ry = other.ry;
    rz = other.rz;
    billboard = other.billboard;
    divlong = other.divlong;
    divshort = other.divshort;
    color_ = other.color_;
    visible_ = other.visible_;
    Rebuild();
    // A model's mesh cannot be made from its sizes, so it is copied, and only after Rebuild() has
    // cleared the lists.
    if (kind_ == kModel) {
        vertices_ = other.vertices_;
        mesh_ = other.mesh_;
    }
}

void CObject3D::PutOnGround(double height)
{
    // The position is left out, so the heights below are measured from the object's own origin.
    const TMatrix4 m = kind_ == kModel
                           ? ModelMatrix3D({}, rx, ry, rz, model_.sx, model_.sy, model_.sz)
                           : ObjectMatrix3D({}, rx, ry, rz);
    double lowest = 999999999.9;
    bool any = false;
    // Goes through the faces rather than the vertex list, so a vertex that no face uses does not
    // affect the height.
    for (int f = 0; f < mesh_.Count(); ++f) {
        const CFace3D* face = mesh_.Get(f);
        for (int k = 0; k < face->count && k < 4; ++k) {
            if (const TVector3* v = vertices_.Get(face->index[k])) {
                lowest = std::min(lowest, m.TransformPoint(*v).y);
                any = true;
            }
        }
    }
    // Without a corner to rest on, the object would be thrown a billion
    // units down; it stays where it is instead.
    if (any)
        position.y = height - lowest;
}

TMatrix4 ObjectMatrix3D(const TVector3& position, double rx, double ry, double rz)
{
    // The left factor acts first: the tilt by rx, then the turn by ry.
    const TMatrix4 r = TMatrix4::RotX(rx) * TMatrix4::RotY(ry);
    // The object's own z axis after both turns, so that rz rolls it about the way it now faces. It
    // keeps length 1, as RotAxis() needs.
    const TVector3 axis = r.TransformDirection({0.0, 0.0, 1.0});
    // The translation comes last; placed earlier, it would make the object swing round the scene's
    // origin.
    return r * TMatrix4::RotAxis(axis, rz) * TMatrix4::Translation(position);
}

TMatrix4 ModelMatrix3D(const TVector3& position, double rx, double ry, double rz, double sx, double sy, double sz)
{
    // Scaling acts first, along the model's own axes. After the rotation it would skew a turned
    // model.
    return TMatrix4::Scale(sx, sy, sz) * ObjectMatrix3D(position, rx, ry, rz);
}

} // namespace reru
