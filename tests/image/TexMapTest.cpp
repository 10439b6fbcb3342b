/*
 * Checks the building blocks of the texture mapper: a polygon of at most four vertices, an edge
 * list that points into it, the crossings that interpolate u and v along an edge at a given row,
 * and the plot functions that write one sample to a plain or tiled image. The polygon is declared
 * before the edges and stays alive beside them, since the edges refer to its vertices. Some plot
 * functions take their colour from the CTexMapInfo, others from the sample itself.
 */
#include "image/TexMap.h"

#include <gtest/gtest.h>

namespace reru {
namespace {

TEST(TexMapPolygon, RefusesAFifthVertex)
{
    CTexMapPolygon poly;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(poly.Add(i, i * 2, i * 3, i * 4));
    // The refused vertex must leave the stored ones untouched: index 3 still reads x 3, y 6, u 9
    // and v 12 from the loop, not 99.
    EXPECT_FALSE(poly.Add(99, 99, 99, 99));
    EXPECT_EQ(poly.GetCount(), 4);
    double x, y;
    poly.GetXY(3, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 6);
    TTexMapVertex v;
    poly.CopyVertex(3, v);
    EXPECT_EQ(v.u, 9);
    EXPECT_EQ(v.v, 12);
    EXPECT_EQ(poly.GetVertex(2)->u, 6);
}

TEST(TexMapEdges, RefusesAFifthEdgeInsteadOfWritingPastTheRing)
{
    CTexMapPolygon poly;
    for (int i = 0; i < 4; ++i)
        poly.Add(i, i, 0, 0);
    CTexMapEdges edges;
    // The modulo closes the ring, so the fourth edge runs from vertex 3 back to vertex 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(edges.Add(poly.GetVertex(i), poly.GetVertex((i + 1) % 4)));
    EXPECT_FALSE(edges.Add(poly.GetVertex(0), poly.GetVertex(2)));
    ASSERT_EQ(edges.GetCount(), 4);
    const TTexMapVertex *a, *b;
    edges.GetEdge(3, a, b);
    // Addresses are compared, not coordinates: an edge refers to the polygon's own vertices, so
    // the polygon must outlive the edge list.
    EXPECT_EQ(a, poly.GetVertex(3));
    EXPECT_EQ(b, poly.GetVertex(0));
}

TEST(TexMapEdges, CrossingsInterpolateTextureCoordinates)
{
    CTexMapPolygon poly;
    poly.Add(0, 0, 0, 0);
    poly.Add(0, 10, 1, 1);
    poly.Add(5, 10, 2, 2);
    CTexMapEdges edges;
    edges.Add(poly.GetVertex(0), poly.GetVertex(1));
    edges.Add(poly.GetVertex(1), poly.GetVertex(0)); // the same edge reversed
    edges.Add(poly.GetVertex(1), poly.GetVertex(2)); // horizontal

    for (int e = 0; e < 2; ++e) {
        double x = -1, u = -1, v = -1;
        ASSERT_TRUE(edges.CrossAt(e, 4.5, x, u, v));
        EXPECT_EQ(x, 0);
        // Row 4.5 of 10 is exactly 0.45 along the edge. CrossAt returns 0.000123456789 more,
        // whichever way the edge runs; CrossAtExact below returns 0.45 itself.
        EXPECT_DOUBLE_EQ(u, 0.450123456789);
        EXPECT_DOUBLE_EQ(v, 0.450123456789);
        ASSERT_TRUE(edges.CrossAtExact(e, 4.5, x, u, v));
        EXPECT_DOUBLE_EQ(u, 0.45);
        // On an end point the vertex itself comes back.
        ASSERT_TRUE(edges.CrossAtExact(e, 10, x, u, v));
        EXPECT_EQ(u, 1);
        // CrossAt refuses the larger end y, where CrossAtExact still answers with the vertex.
        EXPECT_FALSE(edges.CrossAt(e, 10, x, u, v));
    }
    double x, u, v;
    // Both ends lie at y = 10, which leaves no height to interpolate over, so even the edge's own
    // row gives no crossing.
    EXPECT_FALSE(edges.CrossAt(2, 10, x, u, v));
    EXPECT_FALSE(edges.CrossAtExact(2, 10, x, u, v));
    EXPECT_FALSE(edges.CrossAtExact(2, 9.99, x, u, v));
}

TEST(TexPlot, PlainWritersBlendTheirColour)
{
    CTexMapInfo info;
    EXPECT_EQ(info.color, 0xFF000000u);
    EXPECT_EQ(info.opacity, 255);
    EXPECT_EQ(info.sampling, 0);
    EXPECT_EQ(info.wrap, 0);

    CImage32 img(4, 1);
    img.Fill(0);
    img.SetPixel(1, 0, 0xFF112233);
    info.color = 0xFF405060;
    // Bit 0 clear: transparent colour; an opaque pixel keeps its value, a
    // transparent one takes the colour's B, G and R with alpha 0.
    TexPlotBit32(img, 0, 0, 2, info);
    TexPlotBit32(img, 1, 0, 2, info);
    EXPECT_EQ(img.GetPixel(0, 0), 0x00405060u);
    EXPECT_EQ(img.GetPixel(1, 0), 0xFF112233u);
    TexPlotBit32(img, 1, 0, 3, info);
    EXPECT_EQ(img.GetPixel(1, 0), 0xFF405060u);

    TexPlotAlpha32(img, 2, 0, 0x1234567F, info); // only the low byte counts
    EXPECT_EQ(img.GetPixel(2, 0), 0x7F405060u);
    TexPlotBlend32(img, 3, 0, 0xFFABCDEF, info);
    EXPECT_EQ(img.GetPixel(3, 0), 0xFFABCDEFu);
    TexPlotBlend32(img, 4, 0, 0xFFABCDEF, info); // outside: ignored
    TexPlotBlend32(img, -1, 0, 0xFFABCDEF, info);
}

TEST(TexPlot, TiledWritersCreateTilesOnlyWhenThePixelChanges)
{
    CTexMapInfo info;
    CImageTile8 t8;
    ASSERT_TRUE(t8.Resize(200, 200));
    // The fill gives the tile a uniform value without a tile image, and x = 130 falls in that
    // tile.
    t8.FillTile(1, 0, 255);
    TexPlotAlphaTile8(t8, 130, 5, 77, info); // 255 into a tile of 255: no change
    EXPECT_FALSE(t8.HasTileImage(1, 0));
    TexPlotAlphaTile8(t8, 5, 5, 128, info);
    EXPECT_EQ(t8.GetPixel(5, 5), 128); // 128 x 255 / 255
    TexPlotAlphaTile8(t8, 5, 5, 255, info);
    EXPECT_EQ(t8.GetPixel(5, 5), 255);
    TexPlotAlphaTile8(t8, -1, 5, 255, info);
    TexPlotAlphaTile8(t8, 5, 200, 255, info);

    // The tiled 8-bit blend mixes with integer division.
    t8.SetPixel(6, 5, 100);
    // Works out as (10200 + 20400) / 255 = 120.
    t8.BlendPixel(6, 5, 200, 51);
    EXPECT_EQ(t8.GetPixel(6, 5), (51 * 200 + 204 * 100) / 255);

    CImageTile1 t1;
    ASSERT_TRUE(t1.Resize(64, 64));
    // The value 2 has bit 0 clear, so nothing is set and no tile image is created.
    TexPlotBitTile1(t1, 3, 3, 2, info);
    EXPECT_FALSE(t1.HasTileImage(0, 0));
    TexPlotBitTile1(t1, 3, 3, 1, info);
    EXPECT_EQ(t1.GetPixel(3, 3), 1);

    CImageTile32 t32;
    ASSERT_TRUE(t32.Resize(64, 64));
    info.opacity = 255;
    TexPlotBlendTile32(t32, 1, 2, 0xFF00FF00, info);
    EXPECT_EQ(t32.GetPixel(1, 2), 0xFF00FF00u);
}

} // namespace
} // namespace reru
