/*
 * Cuts a warped quad or a mesh of nodes into small textured quads and passes them one by one to
 * the caller's sink. The bilinear grid spaces its nodes evenly along the edges, while the
 * projective split finds them by intersecting lines, so that cells shrink with distance. The
 * perspective mapper tries the projective split first, if enabled, and falls back to the grid. The
 * mesh mapper bends each cell along Catmull-Rom curves through the neighbouring nodes. Each mapper
 * finishes the checks that can fail before its first sink call, so a false result means that
 * nothing was emitted.
 */
#include "image/WarpMappers.h"

#include <algorithm>
#include <cmath>

#include "image/AnglesAndDistances.h"
#include "image/Spline.h"

namespace reru {

namespace {

constexpr double kTwoPi = 6.283185307179586;

CTexMapPolygon Quad(const TTexMapVertex& a, const TTexMapVertex& b, const TTexMapVertex& c, const TTexMapVertex& d)
{
    CTexMapPolygon p;
    p.Add(a.x, a.y, a.u, a.v);
    p.Add(b.x, b.y, b.u, b.v);
    p.Add(c.x, c.y, c.u, c.v);
    p.Add(d.x, d.y, d.u, d.v);
    return p;
}

TLinePoints Line(const NPOINT& a, const NPOINT& b) { return TLinePoints{a.x, a.y, b.x, b.y}; }

NPOINT Mid(const NPOINT& a, const NPOINT& b) { return NPOINT((a.x + b.x) * 0.5, (a.y + b.y) * 0.5); }

// This form gives exactly a at t = 0 and exactly b at t = 1, so the outermost grid nodes fall on
// the quad's own corners.
double Lerp(double a, double b, double t) { return (1 - t) * a + t * b; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Bilinear grid

void CQuadGridMapper::SetCells(int n) { cells_ = std::clamp(n, 1, kMaxCells); }

// Node a of cells_ across and b of cells_ down, with vertices 0 to 3 taken as top-left, top-right,
// bottom-right and bottom-left. Position and texture coordinates share the same weights: with 4
// cells, node (1, 2) lies a quarter of the way across and halfway down.
TTexMapVertex CQuadGridMapper::GridPoint(const CTexMapPolygon& quad, int a, int b) const
{
    const double s = double(a) / cells_;
    const double t = double(b) / cells_;
    const TTexMapVertex& v0 = *quad.GetVertex(0);
    const TTexMapVertex& v1 = *quad.GetVertex(1);
    const TTexMapVertex& v2 = *quad.GetVertex(2);
    const TTexMapVertex& v3 = *quad.GetVertex(3);
    auto value = [&](double TTexMapVertex::*m) {
        const double top = Lerp(v0.*m, v1.*m, s);
        const double bottom = Lerp(v3.*m, v2.*m, s);
        return Lerp(top, bottom, t);
    };
    return TTexMapVertex{value(&TTexMapVertex::x), value(&TTexMapVertex::y), value(&TTexMapVertex::u),
                         value(&TTexMapVertex::v)};
}

// Convexity is not required, only four vertices. The cells come out row by row, each with its
// corners in the same order as those of the input quad.
bool CQuadGridMapper::Map(const CTexMapPolygon& quad, const TTexMapSink& sink) const
{
    if (quad.GetCount() != 4)
        return false;
    const int n = cells_;
    // One row of nodes ahead, so every node is computed once.
    std::vector<TTexMapVertex> upper(size_t(n) + 1), lower(size_t(n) + 1);
    for (int a = 0; a <= n; ++a)
        upper[size_t(a)] = GridPoint(quad, a, 0);
    for (int i = 0; i < n; ++i) {
        for (int a = 0; a <= n; ++a)
            lower[size_t(a)] = GridPoint(quad, a, i + 1);
        for (int j = 0; j < n; ++j)
            sink(Quad(upper[size_t(j)], upper[size_t(j) + 1], lower[size_t(j) + 1], lower[size_t(j)]));
        std::swap(upper, lower);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Projective split

void CQuadProjectiveMapper::SetDepth(int depth) { depth_ = std::clamp(depth, 0, kMaxDepth); }

// Looks at the turn at each corner: all turns that are not zero must have the same sign, whichever
// way round the quad runs. A quad with all corners on one line has no turn and fails, and so does
// a crossed one, which turns both ways.
bool CQuadProjectiveMapper::IsConvex(const CTexMapPolygon& quad)
{
    if (quad.GetCount() != 4)
        return false;
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        const TTexMapVertex& p0 = *quad.GetVertex(i);
        const TTexMapVertex& p1 = *quad.GetVertex((i + 1) % 4);
        const TTexMapVertex& p2 = *quad.GetVertex((i + 2) % 4);
        const double cross = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
        // A NaN would set neither flag below and so go unnoticed among three good corners.
        if (!std::isfinite(cross))
            return false;
        positive = positive || cross > 0;
        negative = negative || cross < 0;
    }
    return positive != negative;
}

// The angle in degrees of the way from the line's second end to its first, so exchanging the ends
// changes it by 180.
double CQuadProjectiveMapper::Direction(const TLinePoints& line)
{
    double a = Atan2(line.y0 - line.y1, line.x0 - line.x1);
    if (a < 0)
        a += kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly a full turn, which must
    // count as 0.
    if (a >= kTwoPi)
        a -= kTwoPi;
    return RadToDeg(a);
}

bool CQuadProjectiveMapper::IsVertical(const TLinePoints& line)
{
    const double d = Direction(line);
    return std::fabs(d - 90) < AngleTolerance() || std::fabs(d - 270) < AngleTolerance();
}

// Makes a nearly vertical line exactly vertical by moving its first end over its second. The lines
// are changed in place, so callers pass copies of the cell's edges.
void CQuadProjectiveMapper::StraightenVertical(TLinePoints& line1, TLinePoints& line2)
{
    if (IsVertical(line1))
        line1.x0 = line1.x1;
    if (IsVertical(line2))
        line2.x0 = line2.x1;
}

// The sense of the lines counts: two that run opposite ways differ by 180 and are not parallel
// here. Callers therefore build both sides from top to bottom, or both edges from left to right.
bool CQuadProjectiveMapper::IsParallel(const TLinePoints& line1, const TLinePoints& line2)
{
    return std::fabs(Direction(line1) - Direction(line2)) < AngleTolerance();
}

// Finds the perspective centre and edge middles of one cell. For tl (1, 0), tr (3, 0), bl (0, 3)
// and br (4, 3) the diagonals cross at (2, 1), the sides meet at (2, -3), top and bottom become
// (2, 0) and (2, 3), and left and right become (2/3, 1) and (10/3, 1). The cell is thus split at y
// = 1, nearer its shorter edge, and not at 1.5.
bool CQuadProjectiveMapper::SolveCell(const NPOINT& tl, const NPOINT& tr, const NPOINT& bl, const NPOINT& br,
                                      NPOINT& centre, NPOINT& top, NPOINT& bottom, NPOINT& left, NPOINT& right)
{
    TLinePoints d1 = Line(tl, br), d2 = Line(tr, bl);
    StraightenVertical(d1, d2);
    if (!IntersectLines(d1, d2, centre))
        return false;

    TLinePoints l = Line(tl, bl), r = Line(tr, br);
    StraightenVertical(l, r);
    NPOINT v1;
    // Parallel sides have no meeting point, so any other point in their direction from the centre
    // serves to fix the line; the sum of both side vectors gives one.
    if (IsParallel(l, r)) {
        v1 = NPOINT(centre.x + (tl.x - bl.x) + (tr.x - br.x), centre.y + (tl.y - bl.y) + (tr.y - br.y));
    } else if (!IntersectLines(l, r, v1)) {
        return false;
    }
    const TLinePoints m = Line(centre, v1);
    TLinePoints a = Line(tl, tr), b = Line(bl, br);
    StraightenVertical(a, b);
    if (!IntersectLines(m, a, top) || !IntersectLines(m, b, bottom))
        return false;

    a = Line(tl, tr);
    b = Line(bl, br);
    StraightenVertical(a, b);
    NPOINT v2;
    if (IsParallel(a, b)) {
        v2 = NPOINT(centre.x + (tl.x - tr.x) + (bl.x - br.x), centre.y + (tl.y - tr.y) + (bl.y - br.y));
    } else if (!IntersectLines(a, b, v2)) {
        return false;
    }
    const TLinePoints n = Line(centre, v2);
    l = Line(tl, bl);
    r = Line(tr, br);
    StraightenVertical(l, r);
    return IntersectLines(n, l, left) && IntersectLines(n, r, right);
}

// Node (x, y) is the middle of a cell reaching e nodes each way. The four corner nodes must be
// filled already; the centre and the four edge middles are written. Texture coordinates are halved
// evenly while positions go through SolveCell, and that difference is what produces the
// perspective.
bool CQuadProjectiveMapper::Subdivide(std::vector<NPOINT>& p, std::vector<NPOINT>& t, int stride, int x, int y,
                                      int e)
{
    auto at = [stride](int gx, int gy) { return size_t(gy) * size_t(stride) + size_t(gx); };
    const size_t tl = at(x - e, y - e), tr = at(x + e, y - e), bl = at(x - e, y + e), br = at(x + e, y + e);
    const size_t tm = at(x, y - e), bm = at(x, y + e), lm = at(x - e, y), rm = at(x + e, y), c = at(x, y);
    t[tm] = Mid(t[tl], t[tr]);
    t[bm] = Mid(t[bl], t[br]);
    t[lm] = Mid(t[tl], t[bl]);
    t[rm] = Mid(t[tr], t[br]);
    // u is taken from the top corners and v from the left ones, which is the middle of a texture
    // cell that is an upright rectangle.
    t[c] = NPOINT((t[tl].x + t[tr].x) * 0.5, (t[tl].y + t[bl].y) * 0.5);
    return SolveCell(p[tl], p[tr], p[bl], p[br], p[c], p[tm], p[bm], p[lm], p[rm]);
}

bool CQuadProjectiveMapper::Map(const CTexMapPolygon& quad, const TTexMapSink& sink) const
{
    if (!IsConvex(quad))
        return false;
    const int size = 1 << depth_;
    const int stride = size + 1;
    std::vector<NPOINT> p(size_t(stride) * size_t(stride)), t(p.size());
    auto seed = [&](size_t i, int k) {
        const TTexMapVertex& v = *quad.GetVertex(k);
        p[i] = NPOINT(v.x, v.y);
        t[i] = NPOINT(v.u, v.v);
    };
    seed(0, 0);
    seed(size_t(size), 1);
    seed(size_t(stride) * size_t(size), 3);
    seed(size_t(stride) * size_t(stride) - 1, 2);
    // Each level halves the cells of the one before, so their corners are always ready. With depth
    // 2 there are 5 by 5 nodes: level 0 has e = 2 and the centre (2, 2), level 1 has e = 1 and
    // centres at 1 and 3 on both axes.
    for (int level = 0; level < depth_; ++level) {
        const int k = 1 << level;
        const int e = size >> (level + 1);
        for (int r = 0; r < k; ++r)
            for (int c = 0; c < k; ++c)
                if (!Subdivide(p, t, stride, e + 2 * e * c, e + 2 * e * r, e))
                    return false;
    }
    auto vertex = [&](int gx, int gy) {
        const size_t i = size_t(gy) * size_t(stride) + size_t(gx);
        return TTexMapVertex{p[i].x, p[i].y, t[i].x, t[i].y};
    };
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            sink(Quad(vertex(c, r), vertex(c + 1, r), vertex(c + 1, r + 1), vertex(c, r + 1)));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Perspective

void CPerspectiveMapper::FitToSize(int width, int height)
{
    // The division is whole, so the grid changes only once a side reaches 704 pixels (11 cells);
    // below that the current count stays. 1920 by 1080 asks for 30, which SetCells still limits.
    const int a = std::max(width / 64, height / 64);
    if (a > 10)
        grid_.SetCells(a);
}

bool CPerspectiveMapper::Map(const CTexMapPolygon& quad, const TTexMapSink& sink) const
{
    // Falling back is sound because a failed projective split has sent nothing to the sink, so no
    // area is emitted twice.
    if (projective_ && projectiveMapper_.Map(quad, sink))
        return true;
    return grid_.Map(quad, sink);
}

// ---------------------------------------------------------------------------------------------
// Mesh

void CMeshMapper::SetCells(int n) { cells_ = std::clamp(n, 1, kMaxCells); }

// Indices outside the grid get an extrapolated point, which gives the curves a fourth control
// point at the borders. If the first column is at x = 10 and the second at 14, column -1 is at 6.
// Past a corner, the row and column offsets add up.
NPOINT CMeshMapper::ControlPoint(const TTexMapGrid& grid, int column, int row)
{
    if (grid.empty() || grid[0].empty())
        return NPOINT();
    const int rows = int(grid.size());
    const int columns = int(grid[0].size());
    const int a = std::clamp(column, 0, columns - 1);
    const int b = std::clamp(row, 0, rows - 1);
    auto point = [&](int x, int y) {
        x = std::clamp(x, 0, columns - 1);
        y = std::clamp(y, 0, rows - 1);
        const TTexMapVertex& v = grid[size_t(y)][size_t(x)];
        return NPOINT(v.x, v.y);
    };
    const NPOINT base = point(a, b);
    NPOINT p = base;
    // Each side passed mirrors the neighbour inside about the border point.
    auto reflect = [&](const NPOINT& neighbour) {
        p.x += base.x - neighbour.x;
        p.y += base.y - neighbour.y;
    };
    if (column < 0)
        reflect(point(a + 1, b));
    if (column > columns - 1)
        reflect(point(a - 1, b));
    if (row < 0)
        reflect(point(a, b + 1));
    if (row > rows - 1)
        reflect(point(a, b - 1));
    return p;
}

// Fills (n + 1) by (n + 1) positions, row by row. The cell's own corners are the inner four of the
// 4 by 4 control points; the outer ones only shape the curves. Four curves across are evaluated at
// tx, then one curve down through their results at ty.
void CMeshMapper::EvaluatePatch(std::vector<NPOINT>& points, const TTexMapGrid& grid, int column, int row) const
{
    const int n = cells_;
    NPOINT q[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            q[i][j] = ControlPoint(grid, column + j - 1, row + i - 1);
    points.resize(size_t(n + 1) * size_t(n + 1));
    for (int e = 0; e <= n; ++e) {
        const double ty = double(e) / n;
        for (int c = 0; c <= n; ++c) {
            const double tx = double(c) / n;
            NPOINT r[4];
            for (int i = 0; i < 4; ++i)
                r[i] = CatmullRomPoint(q[i][0], q[i][1], q[i][2], q[i][3], tx);
            points[size_t(e) * size_t(n + 1) + size_t(c)] = CatmullRomPoint(r[0], r[1], r[2], r[3], ty);
        }
    }
}

bool CMeshMapper::Map(const TTexMapGrid& grid, const TTexMapSink& sink) const
{
    if (grid.size() < 2 || grid[0].size() < 2)
        return false;
    // Column counts are read from the first row alone, so a shorter row would be indexed past its
    // end.
    for (const auto& line : grid)
        if (line.size() != grid[0].size())
            return false;
    const int n = cells_;
    const int rows = int(grid.size());
    const int columns = int(grid[0].size());
    std::vector<NPOINT> pos;
    for (int q = 0; q + 1 < rows; ++q) {
        for (int r = 0; r + 1 < columns; ++r) {
            EvaluatePatch(pos, grid, r, q);
            const TTexMapVertex& start = grid[size_t(q)][size_t(r)];
            // Texture coordinates stay linear within a cell, u stepping towards the node on the
            // right and v towards the node below. With 4 cells and u running from 0 to 64, du is
            // 16 and j = 3 gives 48.
            const double du = (grid[size_t(q)][size_t(r) + 1].u - start.u) / n;
            const double dv = (grid[size_t(q) + 1][size_t(r)].v - start.v) / n;
            auto vertex = [&](int i, int j) {
                const NPOINT& p = pos[size_t(i) * size_t(n + 1) + size_t(j)];
                return TTexMapVertex{p.x, p.y, start.u + j * du, start.v + i * dv};
            };
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    sink(Quad(vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i + 1, j)));
        }
    }
    return true;
}

} // namespace reru
