#pragma once

// One saved snap setting of a document: the geometry of one snap kind, taken
// from the shared snap state and given back to it by the snap slots.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Vector2.h"

namespace reru {

class CMangaAlign;

struct CSnapData {
    // Kinds of a saved snap; each is one snap kind of the snap state.
    enum : int32_t { kParallel = 0, kRadial = 1, kConcentric = 2, kCurve = 3, kVanishing = 4 };

    std::wstring name;
    int32_t kind = kParallel;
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

    // Takes the geometry of the snap state's current kind. Kinds that have
    // nothing to keep (none, axis, 3D perspective) leave the record as it is.
    void Store(const CMangaAlign* align);
    void Store(const CMangaAlign& align) { Store(&align); }
    // Leaves guide editing and makes this the snap state's kind and geometry.
    // A curve becomes the backup too, so that Escape keeps it. A record of an
    // unknown kind (a damaged file) only leaves guide editing.
    void Restore(CMangaAlign* align) const;
    void Restore(CMangaAlign& align) const { Restore(&align); }
};

} // namespace reru
