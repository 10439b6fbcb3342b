#pragma once

// Perspective and mesh warps cut into small quads for the polygon mapper.
// A perspective quad is split with projective geometry (cell centres where
// the diagonals cross, edge midpoints on lines through the vanishing
// points), falling back to a bilinear grid when it is not convex or a cell
// cannot be solved; a mesh passes a Catmull-Rom surface through its control
// points and draws each of its cells as n x n sub-cells. The mappers only
// compute polygons and hand them to a sink in drawing order; the Map
// templates send them to TexMapPolygon for any target and source pair.

#include <cstdint>
#include <vector>

#include "image/Geometry.h"
#include "image/TexMap.h"
#include "image/TexMapPolygon.h"
#include "image/Vector2.h"

namespace reru {

// Mesh vertices row after row; every row has the same length.
using TTexMapGrid = std::vector<std::vector<TTexMapVertex>>;

// The bilinear fallback: the quad (top-left, top-right, bottom-right,
// bottom-left) as an n x n grid of cells.
class CQuadGridMapper {
public:
    static constexpr int kMaxCells = 4096;

    int GetCells() const { return cells_; }
    // Kept within 1 .. kMaxCells.
    void SetCells(int n);
    // Node (a, b) of the grid, a across and b down, 0 .. n each.
    TTexMapVertex GridPoint(const CTexMapPolygon& quad, int a, int b) const;
    // False for a polygon that is not a quad.
    bool Map(const CTexMapPolygon& quad, const TTexMapSink& sink) const;
    template <class TTarget, class TSource>
    bool Map(TTarget& target, const TSource& source, const CTexMapPolygon& quad, const CTexMapInfo& info) const
    {
        return Map(quad, [&](const CTexMapPolygon& p) { TexMapPolygon(target, source, p, info); });
    }

private:
    int32_t cells_ = 10;
};

// The projective split into 2^depth x 2^depth cells.
class CQuadProjectiveMapper {
public:
    static constexpr int kMaxDepth = 10;

    static double AngleTolerance() { return 0.05; }
    int GetDepth() const { return depth_; }
    // Kept within 0 .. kMaxDepth.
    void SetDepth(int depth);

    // The cross products of consecutive sides all of one sign (zeros allowed
    // beside them), at least one not zero.
    static bool IsConvex(const CTexMapPolygon& quad);
    // Direction of the line in degrees, [0, 360): atan2(y0 - y1, x0 - x1).
    static double Direction(const TLinePoints& line);
    // Within the tolerance of 90 or 270 degrees.
    static bool IsVertical(const TLinePoints& line);
    // A nearly vertical line becomes exactly vertical (x0 = x1).
    static void StraightenVertical(TLinePoints& line1, TLinePoints& line2);
    // Directions within the tolerance; opposite directions are not parallel.
    static bool IsParallel(const TLinePoints& line1, const TLinePoints& line2);
    // The centre and edge midpoints of a cell from its corners; false when a
    // pair of lines has no intersection.
    static bool SolveCell(const NPOINT& tl, const NPOINT& tr, const NPOINT& bl, const NPOINT& br, NPOINT& centre,
                          NPOINT& top, NPOINT& bottom, NPOINT& left, NPOINT& right);
    // Fills the centre and edge midpoints of the cell centred on grid node
    // (x, y) with half-size e: texture by averaging, positions by SolveCell.
    static bool Subdivide(std::vector<NPOINT>& positions, std::vector<NPOINT>& texture, int stride, int x, int y,
                          int e);

    // False, with nothing handed to the sink, when the quad is not convex or
    // some cell cannot be solved.
    bool Map(const CTexMapPolygon& quad, const TTexMapSink& sink) const;
    template <class TTarget, class TSource>
    bool Map(TTarget& target, const TSource& source, const CTexMapPolygon& quad, const CTexMapInfo& info) const
    {
        return Map(quad, [&](const CTexMapPolygon& p) { TexMapPolygon(target, source, p, info); });
    }

private:
    int32_t depth_ = 6;
};

class CPerspectiveMapper {
public:
    bool IsProjective() const { return projective_ != 0; }
    void SetProjective(bool on) { projective_ = on ? 1 : 0; }
    CQuadGridMapper& Grid() { return grid_; }
    CQuadProjectiveMapper& Projective() { return projectiveMapper_; }
    // One fallback cell per 64 pixels of the longer side, 10 at least.
    void FitToSize(int width, int height);
    template <class TSource>
    void FitToSource(const TSource& source)
    {
        FitToSize(source.Width(), source.Height());
    }
    // Projective when the flag is set and the quad can be solved, else the grid.
    bool Map(const CTexMapPolygon& quad, const TTexMapSink& sink) const;
    template <class TTarget, class TSource>
    bool Map(TTarget& target, const TSource& source, const CTexMapPolygon& quad, const CTexMapInfo& info) const
    {
        return Map(quad, [&](const CTexMapPolygon& p) { TexMapPolygon(target, source, p, info); });
    }

private:
    CQuadGridMapper grid_;
    CQuadProjectiveMapper projectiveMapper_;
    uint8_t projective_ = 1;
};

class CMeshMapper {
public:
    static constexpr int kMaxCells = 1024;

    CMeshMapper() = default;
    int GetCells() const { return cells_; }
    // Kept within 1 .. kMaxCells.
    void SetCells(int n);
    // Mesh point (column, row); outside the grid it continues the grid's
    // slope by reflection about the nearest border point. (0, 0) for an
    // empty grid.
    static NPOINT ControlPoint(const TTexMapGrid& grid, int column, int row);
    // The (n + 1) x (n + 1) positions of cell (column, row), row after row.
    void EvaluatePatch(std::vector<NPOINT>& points, const TTexMapGrid& grid, int column, int row) const;
    // False for a grid below 2 x 2 or with rows of unequal length.
    bool Map(const TTexMapGrid& grid, const TTexMapSink& sink) const;
    template <class TTarget, class TSource>
    bool Map(TTarget& target, const TSource& source, const TTexMapGrid& grid, const CTexMapInfo& info) const
    {
        return Map(grid, [&](const CTexMapPolygon& p) { TexMapPolygon(target, source, p, info); });
    }

private:
    int32_t cells_ = 8;
};

} // namespace reru
