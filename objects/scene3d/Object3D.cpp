#include "objects/scene3d/Object3D.h"

#include <cmath>

#include "objects/scene3d/Camera3D.h"
#include "objects/scene3d/Scene3DHooks.h"

namespace reru {

void CVertices3D::Add(const TVector3& position, uint32_t color)
{
    CVertex3D vertex;
    vertex.position = position;
    const double length = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
    if (length > 0.0)
        vertex.unit = TVector3{position.x / length, position.y / length, position.z / length};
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
    return i >= 0 && i < Count() ? &vertices_[size_t(i)] : nullptr;
}

void CVertices3D::Clear()
{
    vertices_.clear();
    longestAxis = -1;
    shortestAxis = -1;
    flatAxis = -1;
}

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

void CObject3D::SetBox(double x, double y, double z)
{
    box_ = TBoxParams{x, y, z};
    kind_ = kBox;
    Rebuild();
}

void CObject3D::SetPlane(double x, double z, int32_t columns, int32_t rows)
{
    plane_.x = x;
    plane_.z = z;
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
    vertices_ = vertices;
    mesh_ = faces;
    model_ = TModelParams{};
    if (const auto bounds = Scene3DGeometry().modelBounds)
        bounds(*this);
    SetModelSize(x, y, z);
}

void CObject3D::SetModelSize(double x, double y, double z)
{
    model_.x = x;
    model_.y = y;
    model_.z = z;
    // A model flat along an axis has no size to scale there.
    const auto scale = [](double size, double min, double max) {
        const double extent = max - min;
        return extent != 0.0 && std::isfinite(size / extent) ? size / extent : 1.0;
    };
    model_.sx = scale(x, model_.minX, model_.maxX);
    model_.sy = scale(y, model_.minY, model_.maxY);
    model_.sz = scale(z, model_.minZ, model_.maxZ);
    kind_ = kModel;
}

void CObject3D::Rebuild()
{
    vertices_.Clear();
    mesh_.Clear();
    if (kind_ == kBox || kind_ == kPlane || kind_ == kRoof || kind_ == kStairway) {
        if (const auto build = Scene3DGeometry().buildMesh)
            build(*this);
    }
}

} // namespace reru
