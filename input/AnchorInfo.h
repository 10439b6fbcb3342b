#pragma once

// What the pointer is over on a vector layer and which object edit is under
// way: the hit object and handle, and the edit's saved geometry. The event
// object keeps one; the object tool fills it and every release resets it.

#include <cstdint>
#include <vector>

#include "image/Vector2.h"

namespace reru {

struct CAnchorInfo {
    int32_t layerIndex = -1;
    int32_t objectIndex = -1;
    // Handle or vertex; for an edge midpoint the vertex count plus the edge's first vertex.
    int32_t anchorIndex = -1;
    int32_t materialHandle = -1;
    // The object's points when a deformation started.
    std::vector<CVector2<double>> savedPoints;
    uint8_t onAnchor = 0;
    uint8_t onOutline = 0;
    uint8_t onObject = 0;
    uint8_t onEdge = 0;
    uint8_t anchorMove = 0;
    uint8_t transformPoints = 0;
    uint8_t objectMove = 0;
    uint8_t materialStretch = 0;
    // The press recorded an undo step.
    uint8_t recorded = 0;
    // Segment after whose first vertex a new vertex goes, -1 none.
    int32_t insertIndex = -1;
    CVector2<double> addPoint;
    // Left, top, right, bottom of the object at the press.
    double savedRect[4] = {0.0, 0.0, 0.0, 0.0};
    IPOINT savedVertex;
    IPOINT savedNextVertex;

    void Reset()
    {
        onAnchor = onOutline = onObject = onEdge = 0;
        anchorMove = transformPoints = objectMove = materialStretch = 0;
        recorded = 0;
        insertIndex = -1;
        addPoint.Set(0.0, 0.0);
    }
    bool IsEditing() const { return anchorMove || transformPoints || objectMove; }
};

} // namespace reru
