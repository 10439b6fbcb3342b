#pragma once

// Edge list and options of the polygon fills. A fill adds one edge per pair of
// consecutive vertices (closing the ring), copies the edges that meet each
// band of rows into a second list, and asks every band edge for its crossing
// with each scan line; the even-odd rule paints sorted crossings in pairs, the
// non-zero rule also counts the edges' directions.

#include <cstdint>
#include <vector>

#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CPolySides {
public:
    // One edge. The end points live in the caller's vertex list, which must
    // outlive the edge list. slope, flat and down are valid after Prepare.
    struct TPolySide {
        const CVector2<double>* from = nullptr;
        const CVector2<double>* to = nullptr;
        double slope = 0;  // dx / dy; 0 for a horizontal edge
        uint8_t flat = 0;  // |dx| > |dy|
        uint8_t down = 0;  // to.y > from.y
    };

    CPolySides() = default;
    ~CPolySides() = default;

    void Clear() { sides_.clear(); }
    bool AddSide(const CVector2<double>* from, const CVector2<double>* to);
    int GetCount() const { return static_cast<int>(sides_.size()); }
    const TPolySide& GetSide(int i) const { return sides_[static_cast<size_t>(i)]; }
    // Edge i runs down the image (its end lies below its start); valid after
    // Prepare. The non-zero rule counts such an edge +1, any other -1.
    bool IsDown(int i) const { return sides_[static_cast<size_t>(i)].down != 0; }
    void Prepare();
    // Appends to dst every edge whose y-range meets [y, y + height]; dst is
    // not cleared and its copies must be prepared again.
    void CopyBand(CPolySides& dst, double y, double height) const;
    // The crossing of edge i with the scan line just below y. The small offset
    // keeps a line at a whole or half-pixel y off vertices at such a y, where
    // both edges of the vertex would report a crossing.
    bool CrossX(int i, double y, double& x) const;

private:
    std::vector<TPolySide> sides_;
};

// How a polygon fill paints: anti-aliasing quality and sub-scan-lines, span
// ends, and the painted area collected by the fill.
class CFillPolygonInfo {
public:
    int32_t quality = 1;     // 1 .. 4; 4 x quality sub-scan-lines with multiSample
    uint8_t exactEnds = 0;   // span ends painted with partial coverage
    uint8_t multiSample = 0; // rows anti-aliased from sub-scan-lines
    NRECT bounds;            // grown by every painted span

    CFillPolygonInfo() = default;

    int Quality() const { return quality; }
    void SetQuality(int level);
};

} // namespace reru
