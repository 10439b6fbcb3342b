#pragma once

// One solid of a 3D perspective guide: a camera viewpoint, a box, a plane, a
// gable roof, a stairway or an imported mesh model, with its placement, look
// and mesh. The setters keep the parameters and generate the mesh from them.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/scene3d/Matrix4.h"
#include "objects/scene3d/Vector3.h"

namespace reru {

class CCamera3D;

// A viewpoint the editor can go back to. Angles in radians except the view
// angle, in degrees.
struct TCameraParams {
    TVector3 target;
    double distance = 0.0;
    double rx = 0.0;
    double ry = 0.0;
    double rz = 0.0;
    double angle = 0.0;
    bool defaultCamera = false;

    friend bool operator==(const TCameraParams&, const TCameraParams&) = default;
};

struct TBoxParams {
    double x = 0.0; // width
    double y = 0.0; // height
    double z = 0.0; // depth

    friend bool operator==(const TBoxParams&, const TBoxParams&) = default;
};

struct TPlaneParams {
    double x = 0.0;
    double z = 0.0;
    int32_t columns = 0;
    int32_t rows = 0;
    // The ground of the scene: drawn first, never moved nor picked.
    bool stage = false;

    friend bool operator==(const TPlaneParams&, const TPlaneParams&) = default;
};

struct TRoofParams {
    double x = 0.0;
    double y = 0.0; // ridge height
    double z = 0.0;
    double m = 0.0; // ridge position across the depth, 0.5 in the middle

    friend bool operator==(const TRoofParams&, const TRoofParams&) = default;
};

struct TStairwayParams {
    double x = 0.0;
    double y = 0.0; // step height
    double z = 0.0; // step depth
    int32_t n = 0;  // steps

    friend bool operator==(const TStairwayParams&, const TStairwayParams&) = default;
};

struct TModelParams {
    // Bounding box of the raw vertices.
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    // The size the model is shown at, and the scale that gives it.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;

    friend bool operator==(const TModelParams&, const TModelParams&) = default;
};

struct CVertex3D {
    TVector3 position;
    // From the origin towards the position, zero for a vertex at the origin.
    TVector3 unit;
    uint32_t color = 0xFF808080;

    friend bool operator==(const CVertex3D&, const CVertex3D&) = default;
};

class CVertices3D {
public:
    // Vertices read from model files carry this grey.
    static constexpr uint32_t kModelGrey = 0xFF808080;

    void Add(const TVector3& position, uint32_t color = kModelGrey);
    int Count() const { return int(vertices_.size()); }
    // Null outside 0 .. Count() - 1.
    const TVector3* Get(int i) const;
    const CVertex3D* GetVertex(int i) const;
    // Empties the list; the axes become -1.
    void Clear();
    // Copies every vertex, then updates the axes.
    void Assign(const CVertices3D& other);
    void Reserve(int n) { vertices_.reserve(size_t(n)); }
    // Moves the other list's vertices to the end of this one.
    void Append(CVertices3D&& other);
    // Smallest and largest coordinate on each axis; the outputs stay as they
    // are for an empty list.
    void GetBounds(TVector3& min, TVector3& max) const;
    // Mirrors the flagged axes inside the list's own bounding box.
    void Mirror(bool x, bool y, bool z);
    // A quarter turn (+pi/2) about each flagged axis, in the order x, y, z.
    void RotateQuarter(bool x, bool y, bool z);
    // Longest, shortest and flat axis from the bounding box.
    void UpdateAxes();

    // Longest, shortest and flat axis of the bounding box (0 x, 1 y, 2 z,
    // -1 none), as UpdateAxes last found them.
    int32_t longestAxis = -1;
    int32_t shortestAxis = -1;
    int32_t flatAxis = -1;

    friend bool operator==(const CVertices3D&, const CVertices3D&) = default;

private:
    std::vector<CVertex3D> vertices_;
};

struct CFace3D {
    int32_t count = 3; // corners, 3 or 4
    int32_t index[4] = {0, 0, 0, 0};
    TVector3 normal;

    friend bool operator==(const CFace3D&, const CFace3D&) = default;
};

class CMesh3D {
public:
    void AddTriangle(int32_t i0, int32_t i1, int32_t i2);
    void AddQuad(int32_t i0, int32_t i1, int32_t i2, int32_t i3);
    int Count() const { return int(faces_.size()); }
    // Null outside 0 .. Count() - 1.
    const CFace3D* Get(int i) const;
    CFace3D* Get(int i);
    void Clear();
    void Assign(const CMesh3D& other) { *this = other; }
    // Moves the other list's faces to the end of this one, each index raised
    // by the offset.
    void Append(CMesh3D&& other, int32_t offset);
    // Each face's unit normal from its first three corners A, B, C:
    // (B - A) x (C - B); a degenerate face keeps a zero normal.
    void UpdateNormals(const CVertices3D& vertices);
    // Reverses every face's winding: a triangle swaps its first and third
    // index, a quad its second and fourth.
    void FlipFaces();

    friend bool operator==(const CMesh3D&, const CMesh3D&) = default;

private:
    std::vector<CFace3D> faces_;
};

class CObject3D {
public:
    static constexpr int32_t kCamera = 1;
    static constexpr int32_t kBox = 2;
    static constexpr int32_t kPlane = 3;
    static constexpr int32_t kRoof = 4;
    static constexpr int32_t kStairway = 5;
    static constexpr int32_t kModel = 7;
    // Generated meshes stay bounded whatever a file asks for: steps of a
    // stairway and cells of a plane beyond these are not generated.
    static constexpr int32_t kMaxSteps = 4096;
    static constexpr int32_t kMaxPlaneCells = 1024;

    // The editor's colour for new objects, and the colour of the stage plane
    // a new 3D guide starts with.
    static constexpr uint32_t DefaultColor() { return 0xFF40FF40; }
    static constexpr uint32_t StageColor() { return 0xFFD0D0D0; }

    int32_t GetKind() const { return kind_; }
    uint32_t GetColor() const { return color_; }
    // The alpha byte is always opaque.
    void SetColor(uint32_t color) { color_ = color | 0xFF000000u; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }

    const TCameraParams& GetCameraParams() const { return camera_; }
    TCameraParams& GetCameraParams() { return camera_; }
    const TBoxParams& GetBoxParams() const { return box_; }
    const TPlaneParams& GetPlaneParams() const { return plane_; }
    TPlaneParams& GetPlaneParams() { return plane_; }
    const TRoofParams& GetRoofParams() const { return roof_; }
    const TStairwayParams& GetStairwayParams() const { return stairway_; }
    const TModelParams& GetModelParams() const { return model_; }
    TModelParams& GetModelParams() { return model_; }
    const CVertices3D& GetVertices() const { return vertices_; }
    CVertices3D& GetVertices() { return vertices_; }
    const CMesh3D& GetMesh() const { return mesh_; }
    CMesh3D& GetMesh() { return mesh_; }

    // Store the block, give the kind and rebuild the mesh; stage flag,
    // placement and colour stay.
    void SetBox(double x, double y, double z);
    void SetPlane(double x, double z, int32_t columns, int32_t rows);
    void SetRoof(double x, double y, double z, double m);
    void SetStairway(double x, double y, double z, int32_t n);
    // A viewpoint taken from a camera; the default flag is cleared.
    void SetCamera(const CCamera3D& camera);
    // A mesh model from copies of the two lists, shown at the given size.
    void SetModel(const CVertices3D& vertices, const CMesh3D& faces, double x, double y, double z);
    // Scale factors give the model that size; an axis along which the model
    // has no extent keeps scale 1.
    void SetModelSize(double x, double y, double z);
    // Replaces the mesh by a box spanning the bounds and sets kind 2; the box
    // block stays.
    void SetBoundsBox(double x0, double x1, double y0, double y1, double z0, double z1);
    // Empties the mesh and generates it from the block of the kind; cameras
    // and models get nothing generated.
    void Rebuild();
    // Becomes a copy of the other object; generated meshes are rebuilt, a
    // model's lists copied.
    void Assign(const CObject3D& other);

    // Lifts or lowers the object so that the lowest corner of its faces,
    // turned (and scaled) as placed, lies at the height. An object without
    // faces stays where it is.
    void PutOnGround(double height);
    void MoveXZ(double dx, double dz)
    {
        position.x += dx;
        position.z += dz;
    }
    void MoveY(double dy) { position.y += dy; }

    bool IsStage() const { return kind_ == kPlane && plane_.stage; }
    bool IsNotStage() const { return !IsStage(); }
    bool IsMovable() const { return !IsStage() && kind_ != kCamera; }

    // Placement: position in world space and the turns about y, then x, then
    // the turned z axis. Not used for cameras.
    TVector3 position;
    double rx = 0.0;
    double ry = 0.0;
    double rz = 0.0;
    // Always faces the camera.
    bool billboard = false;
    // Division cells along the longer and the shorter edges of each
    // four-sided face.
    int32_t divlong = 1;
    int32_t divshort = 1;

private:
    int32_t kind_ = 0;
    TCameraParams camera_;
    TBoxParams box_;
    TPlaneParams plane_;
    TRoofParams roof_;
    TStairwayParams stairway_;
    TModelParams model_;
    uint32_t color_ = 0xFFFF0000;
    bool visible_ = true;
    CVertices3D vertices_;
    CMesh3D mesh_;
    std::wstring name_;
};

// The placement transform: turned by rx and ry, rolled by rz about the
// turned z axis, then moved to the position. The model form scales first.
TMatrix4 ObjectMatrix3D(const TVector3& position, double rx, double ry, double rz);
TMatrix4 ModelMatrix3D(const TVector3& position, double rx, double ry, double rz, double sx, double sy, double sz);

} // namespace reru
