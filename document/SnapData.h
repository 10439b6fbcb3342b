#pragma once

// One saved snap setting of a document: the geometry of one snap kind, taken
// from the shared snap state and given back to it by the snap slots.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Vector2.h"

namespace reru {

struct CSnapData {
    std::wstring name;
    // 0 parallel, 1 radial, 2 concentric, 3 curve, 4 vanishing point.
    int32_t kind = 0;
    // Parallel lines: their angle.
    double angle = 0.0;
    // Curve: its points and whether it is closed.
    std::vector<CVector2<double>> curve;
    uint8_t flag = 0;
    // Radial and concentric: the centre.
    IPOINT centre;
    // Vanishing point: the clicked points and how many are set.
    std::array<CVector2<double>, 4> points{};
    int32_t count = 0;
};

} // namespace reru
