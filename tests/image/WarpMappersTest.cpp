/*
 * Checks the mappers that cut a distorted picture into small textured quads, and the drawing of
 * those quads. A mapper takes a quad or a mesh of control points and hands polygons one by one to
 * a sink, so most tests collect them and compare vertices without touching pixels. The last two
 * tests go on to real images, first through a mapper's own draw and then through the polygon list
 * drawn serially and threaded. The expected positions come from plain rectangles and regular
 * meshes, where the right answer is a simple linear formula.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/ImageTile.h"
#include "image/WarpMappers.h"

using namespace reru;

namespace {

// The corners must come in the order top left, top right, bottom right, bottom left, because the
// texture corners (0, 0), (w, 0), (w, h) and (0, h) are tied to them by position. w and h are the
// texture's size, independent of the quad's size on the target.
CTexMapPolygon Quad(NPOINT a, NPOINT b, NPOINT c, NPOINT d, double w, double h)
{
    CTexMapPolygon p;
    p.Add(a.x, a.y, 0, 0);
    p.Add(b.x, b.y, w, 0);
    p.Add(c.x, c.y, w, h);
    p.Add(d.x, d.y, 0, h);
    return p;
}

// Runs a mapping with a sink that stores a copy of each polygon in the order it is emitted. The
// optional result keeps the mapper's return value, so a refusal can be told apart from a mapping
// that merely produced nothing.
std::vector<CTexMapPolygon> Collect(const std::function<bool(const TTexMapSink&)>& map, bool* result = nullptr)
{
    std::vector<CTexMapPolygon> out;
    const bool ok = map([&](const CTexMapPolygon& p) { out.push_back(p); });
    if (result)
        *result = ok;
    return out;
}

// A line from the origin in a direction of the given degrees.
TLinePoints Ray(double degrees)
{
    // All rays share the origin as their second point, so two of them differ in direction by
    // exactly the difference of their degrees.
    const double a = degrees * 3.141592653589793 / 180.0;
    return TLinePoints{100 * std::cos(a), 100 * std::sin(a), 0, 0};
}

} // namespace

TEST(PerspectiveMapper, FallbackGridFollowsTheSourceSize)
{
    struct Case {
        int w, h, cells;
    };
    // The expected counts fit the longer side divided by 64 with the fraction dropped, and at
    // least 10: 1280 / 64 = 20, 704 / 64 = 11, 900 / 64 = 14.06 gives 14, while 600 / 64 = 9.4 is
    // raised to 10.
    for (const Case& c : {Case{1280, 100, 20}, Case{600, 600, 10}, Case{704, 10, 11}, Case{10, 900, 14}}) {
        CPerspectiveMapper m;
        m.FitToSize(c.w, c.h);
        EXPECT_EQ(m.Grid().GetCells(), c.cells) << c.w << "x" << c.h;
    }
    CPerspectiveMapper m;
    EXPECT_TRUE(m.IsProjective());
    // Each level halves a quad both ways, so depth 6 means 4^6 = 4096 cells, the count a later
    // test expects from a default mapper.
    EXPECT_EQ(m.Projective().GetDepth(), 6);
}

TEST(QuadProjectiveMapper, LineTestsUseTheToleranceOfFiveHundredthsOfADegree)
{
    EXPECT_DOUBLE_EQ(CQuadProjectiveMapper::AngleTolerance(), 0.05);
    EXPECT_TRUE(CQuadProjectiveMapper::IsParallel(Ray(30), Ray(30.04)));
    EXPECT_FALSE(CQuadProjectiveMapper::IsParallel(Ray(30), Ray(30.06)));
    // Opposite directions are not parallel.
    EXPECT_FALSE(CQuadProjectiveMapper::IsParallel(Ray(30), Ray(210)));
    // The first line leans 0.05 over a height of 100, about 0.029 degrees, which is within the
    // tolerance. The steep one below leans 0.2, about 0.115 degrees, and is not.
    TLinePoints nearly{10.05, 0, 10, 100}, other{0, 0, 50, 100};
    EXPECT_TRUE(CQuadProjectiveMapper::IsVertical(nearly));
    // Straightening moves x0 onto the line's other end at 10; the second line is far from vertical
    // and must keep its coordinates.
    CQuadProjectiveMapper::StraightenVertical(nearly, other);
    EXPECT_EQ(nearly.x0, 10);
    EXPECT_EQ(other.x0, 0);
    TLinePoints steep{10.2, 0, 10, 100};
    EXPECT_FALSE(CQuadProjectiveMapper::IsVertical(steep));
}

TEST(QuadProjectiveMapper, ConvexityAndTheCellSolution)
{
    EXPECT_TRUE(CQuadProjectiveMapper::IsConvex(Quad({0, 0}, {10, 0}, {10, 10}, {0, 10}, 1, 1)));
    EXPECT_TRUE(CQuadProjectiveMapper::IsConvex(Quad({0, 0}, {10, 0}, {10, 10}, {0, 10}, 1, 1)));
    EXPECT_FALSE(CQuadProjectiveMapper::IsConvex(Quad({0, 0}, {10, 0}, {3, 3}, {0, 10}, 1, 1)));   // concave
    EXPECT_FALSE(CQuadProjectiveMapper::IsConvex(Quad({0, 0}, {10, 10}, {10, 0}, {0, 10}, 1, 1)));  // crossed
    EXPECT_FALSE(CQuadProjectiveMapper::IsConvex(Quad({5, 5}, {5, 5}, {5, 5}, {5, 5}, 1, 1)));      // collapsed

    // A trapezoid: the centre where the diagonals cross, the top and bottom
    // midpoints on the line through it and the sides' vanishing point.
    NPOINT c, top, bottom, left, right;
    // SolveCell takes its corners row by row, top pair then bottom pair, unlike Quad, which goes
    // round the outline. The diagonals from (20, 0) to (80, 40) and from (60, 0) to (0, 40) meet
    // at x = 40, a third of the way down. Top and bottom are parallel, so the side points lie at
    // the same height as the centre.
    ASSERT_TRUE(CQuadProjectiveMapper::SolveCell({20, 0}, {60, 0}, {0, 40}, {80, 40}, c, top, bottom, left, right));
    EXPECT_NEAR(c.x, 40, 1e-9);
    EXPECT_NEAR(c.y, 40.0 * 40 / 120, 1e-9);
    EXPECT_NEAR(top.x, 40, 1e-9);
    EXPECT_NEAR(bottom.x, 40, 1e-9);
    EXPECT_NEAR(left.y, c.y, 1e-9);
    EXPECT_NEAR(right.y, c.y, 1e-9);
    // Diagonals that do not cross: nothing to solve.
    EXPECT_FALSE(CQuadProjectiveMapper::SolveCell({0, 0}, {0, 0}, {10, 10}, {10, 10}, c, top, bottom, left, right));
}

TEST(PerspectiveMapper, AnUntouchedRectangleSplitsLikeTheGridAndBadQuadsFallBack)
{
    const CTexMapPolygon rect = Quad({10, 20}, {74, 20}, {74, 52}, {10, 52}, 640, 320);
    CQuadProjectiveMapper projective;
    // Depth 3 gives 2^3 = 8 cells per side, which is why the grid mapper is set to 8 for the
    // comparison.
    projective.SetDepth(3);
    bool ok = false;
    const auto cells = Collect([&](const TTexMapSink& s) { return projective.Map(rect, s); }, &ok);
    ASSERT_TRUE(ok);
    CQuadGridMapper grid;
    grid.SetCells(8);
    const auto regular = Collect([&](const TTexMapSink& s) { return grid.Map(rect, s); });
    ASSERT_EQ(cells.size(), 64u);
    ASSERT_EQ(regular.size(), 64u);
    // Cells are paired by index, so both mappers must emit them in the same order and start each
    // one at the same corner.
    for (size_t i = 0; i < cells.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            const TTexMapVertex& a = *cells[i].GetVertex(k);
            const TTexMapVertex& b = *regular[i].GetVertex(k);
            ASSERT_NEAR(a.x, b.x, 1e-9);
            ASSERT_NEAR(a.y, b.y, 1e-9);
            ASSERT_NEAR(a.u, b.u, 1e-9);
            ASSERT_NEAR(a.v, b.v, 1e-9);
        }

    // The same rectangle at every height (as the row strips of the view see
    // it): points computed from inexact ones stay on the grid.
    for (int offset = -40; offset <= 60; ++offset) {
        // The sides of 82 and 62 do not divide evenly by 8, and the top edge moves from y = 59 to
        // y = -41, so negative coordinates are covered too.
        const CTexMapPolygon moved = Quad({29, 19.0 - offset}, {111, 19.0 - offset}, {111, 81.0 - offset},
                                          {29, 81.0 - offset}, 82, 62);
        const auto split = Collect([&](const TTexMapSink& s) { return projective.Map(moved, s); });
        const auto plain = Collect([&](const TTexMapSink& s) { return grid.Map(moved, s); });
        ASSERT_EQ(split.size(), plain.size());
        for (size_t i = 0; i < split.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                ASSERT_NEAR(split[i].GetVertex(k)->x, plain[i].GetVertex(k)->x, 1e-9) << offset;
                ASSERT_NEAR(split[i].GetVertex(k)->y, plain[i].GetVertex(k)->y, 1e-9) << offset;
            }
    }

    // A concave quad is refused before anything is drawn; the perspective
    // mapper draws the 10 x 10 grid instead, also with the flag off.
    const CTexMapPolygon concave = Quad({0, 0}, {100, 0}, {30, 30}, {0, 100}, 64, 64);
    // The sink must stay empty as well as the result being false; a partial output would leave
    // stray cells under the fallback grid.
    EXPECT_TRUE(Collect([&](const TTexMapSink& s) { return CQuadProjectiveMapper().Map(concave, s); }, &ok).empty());
    EXPECT_FALSE(ok);
    CPerspectiveMapper perspective;
    EXPECT_EQ(Collect([&](const TTexMapSink& s) { return perspective.Map(concave, s); }).size(), 100u);
    perspective.SetProjective(false);
    // With the flag off even a good rectangle goes to the grid, so 100 cells here and 4096 below
    // show which path was taken.
    EXPECT_EQ(Collect([&](const TTexMapSink& s) { return perspective.Map(rect, s); }).size(), 100u);
    perspective.SetProjective(true);
    EXPECT_EQ(Collect([&](const TTexMapSink& s) { return perspective.Map(rect, s); }).size(), 4096u);
}

TEST(MeshMapper, ControlPointsBeyondTheBorderContinueTheGrid)
{
    TTexMapGrid grid(3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            grid[size_t(i)].push_back(TTexMapVertex{10.0 * j, 20.0 * i, 0, 0});
    // ControlPoint takes the column first, whereas the grid is indexed by row first.
    struct Case {
        int column, row;
        double x, y;
    };
    // Outside positions extend the last step: column 3 gives 20 + 10 = 30 and row -1 gives 0 - 20
    // = -20. Positions beyond a corner do so on both axes.
    for (const Case& c : {Case{-1, 1, -10, 20}, Case{3, 0, 30, 0}, Case{1, -1, 10, -20}, Case{-1, 3, -10, 60},
                          Case{3, -1, 30, -20}, Case{1, 1, 10, 20}}) {
        const NPOINT p = CMeshMapper::ControlPoint(grid, c.column, c.row);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.column << "," << c.row;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.column << "," << c.row;
    }
    // A grid without rows yields the default point instead of reading an element.
    EXPECT_EQ(CMeshMapper::ControlPoint(TTexMapGrid(), 0, 0), NPOINT());
}

TEST(MeshMapper, AnUntouchedMeshIsUndistortedAndTheSurfacePassesThroughMovedPoints)
{
    // Position and texture are tied by x = 5 + 2u and y = 7 + 2v, the relation the loop below
    // checks at every vertex.
    auto regular = [] {
        TTexMapGrid grid(3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                grid[size_t(i)].push_back(TTexMapVertex{5 + 40.0 * j, 7 + 30.0 * i, 20.0 * j, 15.0 * i});
        return grid;
    };
    CMeshMapper mapper;
    EXPECT_EQ(mapper.GetCells(), 8);
    TTexMapGrid grid = regular();
    const auto polygons = Collect([&](const TTexMapSink& s) { return mapper.Map(grid, s); });
    // Three by three points form four patches, each cut into 8 x 8 cells.
    ASSERT_EQ(polygons.size(), 4u * 64u);
    for (const CTexMapPolygon& p : polygons)
        for (int k = 0; k < 4; ++k) {
            const TTexMapVertex& v = *p.GetVertex(k);
            ASSERT_NEAR(v.x, 5 + 2 * v.u, 1e-9);
            ASSERT_NEAR(v.y, 7 + 2 * v.v, 1e-9);
        }

    // The middle point sits at (45, 37) and moves to (54, 33); its texture position (20, 15) is
    // unchanged and serves to find it again.
    grid[1][1].x += 9;
    grid[1][1].y -= 4;
    bool met = false;
    for (const CTexMapPolygon& p : Collect([&](const TTexMapSink& s) { return mapper.Map(grid, s); }))
        for (int k = 0; k < 4; ++k) {
            const TTexMapVertex& v = *p.GetVertex(k);
            if (std::fabs(v.u - 20) < 1e-9 && std::fabs(v.v - 15) < 1e-9) {
                EXPECT_NEAR(v.x, 54, 1e-9);
                EXPECT_NEAR(v.y, 33, 1e-9);
                met = true;
            }
        }
    // Without this flag the loop would pass even if no emitted vertex carried the middle point's
    // texture position.
    EXPECT_TRUE(met);
    // Rows of unequal length and too small grids are refused.
    grid[2].pop_back();
    EXPECT_TRUE(Collect([&](const TTexMapSink& s) { return mapper.Map(grid, s); }).empty());
    // One row cannot bound a patch, and this one has no points either.
    EXPECT_TRUE(Collect([&](const TTexMapSink& s) { return mapper.Map(TTexMapGrid(1), s); }).empty());
}

TEST(MeshMapper, MapsPixelsThroughTheMesh)
{
    // A 2 x 2 mesh over a 16 x 16 source placed 4 pixels right: a shift.
    CImageTile32 source, target;
    source.Resize(16, 16);
    // Each colour holds its own x and y, so a pixel fetched from the wrong place cannot match by
    // chance.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            source.SetPixel(x, y, 0xFF000000u | uint32_t(x << 8 | y));
    target.Resize(32, 16);
    TTexMapGrid grid(2);
    grid[0] = {TTexMapVertex{4, 0, 0, 0}, TTexMapVertex{20, 0, 16, 0}};
    grid[1] = {TTexMapVertex{4, 16, 0, 16}, TTexMapVertex{20, 16, 16, 16}};
    CMeshMapper mapper;
    ASSERT_TRUE(mapper.Map(target, source, grid, CTexMapInfo()));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(target.GetPixel(x + 4, y), source.GetPixel(x, y)) << x << "," << y;
    // The rectangle is given as x, y, width and height: nothing may be drawn outside the shifted
    // 16 x 16 square.
    EXPECT_EQ(target.ContentBounds(), NRECT(4, 0, 16, 16));
}

TEST(TexMapPolygons, ThreadedBandsGiveTheBytesOfOneSerialDraw)
{
    CImageTile32 source;
    source.Resize(300, 300);
    // Alpha runs through many values so that blending with the half-opaque backdrop matters, not
    // just which pixels are covered.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            source.SetPixel(x, y, (uint32_t(x * 7 + y) & 0xFF) << 24 | uint32_t(x) << 8 | uint32_t(y & 0xFF));
    TTexMapGrid grid(3);
    // The middle row is pushed 40 to the right and each column sits 13 lower than the last, giving
    // curved, slanted quads.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            grid[size_t(i)].push_back(TTexMapVertex{30 + 170.0 * j + (i == 1 ? 40 : 0), 20 + 260.0 * i + j * 13,
                                                    150.0 * j, 150.0 * i});
    CMeshMapper mapper;
    std::vector<CTexMapPolygon> polygons;
    // The polygons are produced once and shared by both draws, so a difference can only come from
    // the drawing.
    mapper.Map(grid, [&](const CTexMapPolygon& p) { polygons.push_back(p); });
    CTexMapInfo info;
    info.sampling = 2;
    CImageTile32 serial, threaded;
    // The threading switch is shared by the whole process. It is put back before the pixel checks,
    // since a failed ASSERT leaves the test at once and would otherwise carry the setting into
    // later tests.
    const bool previous = IsMultiThread();
    for (CImageTile32* t : {&serial, &threaded}) {
        t->Resize(420, 600);
        t->FillRect(0, 0, 420, 600, 0x80402010u);
        // Off for the first target and on for the second.
        SetMultiThread(t == &threaded);
        TexMapPolygons(*t, source, polygons, info);
    }
    SetMultiThread(previous);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 420; ++x)
            ASSERT_EQ(serial.GetPixel(x, y), threaded.GetPixel(x, y)) << x << "," << y;
}
