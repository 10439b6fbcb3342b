#pragma once

// Camera and projection of a 3D perspective guide, bound to the guide's
// object list, with the switches its drawing follows. Drawing belongs to the
// 3D engine; until it exists the scene draws no lines.

#include "image/Image32.h"
#include "image/Rect.h"
#include "objects/scene3d/Camera3D.h"

namespace reru {

class CObjects3DList;

class CScene3D {
public:
    CScene3D() = default;
    CScene3D(const CScene3D& other) = default;
    CScene3D& operator=(const CScene3D& other) = default;

    // Copies the camera, culling and shadowing; the bound list and the
    // drawing switches stay.
    void Assign(const CScene3D& other);
    void SetList(CObjects3DList* list) { list_ = list; }
    CObjects3DList* GetList() const { return list_; }

    CCamera3D& GetCamera() { return camera_; }
    const CCamera3D& GetCamera() const { return camera_; }
    bool GetCulling() const { return culling_; }
    void SetCulling(bool on) { culling_ = on; }
    bool GetShadowing() const { return shadowing_; }
    void SetShadowing(bool on) { shadowing_ = on; }

    // Draws the scene's lines into the line image and its marks into the mark
    // image, both covering the visible part of the box; the box's own origin
    // lies at (offset.x, offset.y) of the images and its size is
    // (offset.width, offset.height).
    void Draw(CImage32& lineImage, CImage32& markImage, const NRECT& offset) const;

    // Set by the vector object before each drawing: draw the handles of the
    // active object, and dim the scene while strokes snap to it.
    bool showHandles = false;
    bool snapTo3D = false;

private:
    CCamera3D camera_;
    CObjects3DList* list_ = nullptr;
    // Back faces of boxes, roofs and models are skipped.
    bool culling_ = false;
    bool shadowing_ = true;
};

} // namespace reru
