#pragma once

// Camera and projection of a 3D perspective guide, bound to the guide's
// object list. Drawing belongs to the 3D engine; until it exists the scene
// keeps its binding and switches and draws no lines.

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CObjects3DList;

class CScene3D {
public:
    CScene3D() = default;
    CScene3D(const CScene3D& other) = default;
    CScene3D& operator=(const CScene3D& other) = default;

    // Copies the scene's own settings; the bound list and the switches stay.
    void Assign(const CScene3D& other);
    void SetList(CObjects3DList* list) { list_ = list; }
    CObjects3DList* GetList() const { return list_; }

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
    CObjects3DList* list_ = nullptr;
};

} // namespace reru
