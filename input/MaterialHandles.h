#pragma once

// The object tool on a raster layer's materials, apart from the pointer: the
// handle under the pointer and the changes a drag makes to a material. The
// mouse part (MangaEventObjects.cpp) calls them.

#include <cstdint>

#include "image/Vector2.h"

namespace reru {

class CMangaEvent;
class CMangaLayerOverlayData;

// Cells of the material bar, each as wide as the bar is high.
enum TMaterialCell : int32_t {
    kMaterialCellRotate = 0,
    kMaterialCellUp = 1,
    kMaterialCellDown = 2,
    kMaterialCellDelete = 3,
    kMaterialCellSettings = 4,
};

// The handle of the current layer's selected material under screen point
// (x, y): the first of a box's eight handles within reach, or a polygon's
// first vertex, else its first edge middle (vertex count + edge); -1 none.
int HitTestMaterial(CMangaEvent* event, int x, int y);

// The whole material moves by (dx, dy).
void MoveMaterial(CMangaLayerOverlayData& item, double dx, double dy);
// Handle `handle` of the material follows the pointer: a picture is scaled
// by the pointer's distance from its centre (evenly at a corner, so it keeps
// its aspect; along one axis at a side), a frame rectangle's sides of the
// handle move by (dx, dy), a polygon's vertex or both ends of its edge move.
void StretchMaterial(CMangaLayerOverlayData& item, int handle, const CVector2<double>& pointer, double dx,
                     double dy);

} // namespace reru
