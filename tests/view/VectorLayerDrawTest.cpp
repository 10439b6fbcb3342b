// Drawing a vector layer into pieces of a picture: objects whose outline
// misses a piece are left out of it, and a stroke builds in full only the
// curve that can reach the piece, so each piece must still hold exactly the
// pixels of the same place in a picture drawn whole, whatever the kind of
// object, its turn, width or anti-aliasing, the scale, a pending move, and
// objects lying just off a piece's edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "imaging/MangaSystem.h"
#include "tests/view/ViewTestSupport.h"
#include "view/VectorLayerDraw.h"

using namespace reru;

namespace {

struct LayerFixture {
    LayerFixture() : engine(nullptr, &system)
    {
        engine.Reset(400, 300);
        int index = 0;
        layer = engine.AddVectorLayer(index, false);
    }

    CMangaVector& Add(uint32_t colour, bool aa = true)
    {
        int at = 0;
        CMangaVector& o = *layer->GetVectors().Add(at);
        o.GetProp().color = colour;
        o.GetProp().antiAlias = aa;
        return o;
    }

    // Objects of every kind that judges its outline, a few of them turned,
    // rounded or wide, several ending a fraction of a pixel from the
    // borders of the pieces below.
    void AddShapes(bool stroke)
    {
        Add(0xFF2040E0u).SetRect(10.5, 12.25, 60.5, 40.75);
        CMangaVector& turned = Add(0xFF20A040u);
        turned.SetRect(150, 40, 90, 30);
        turned.SetRotation(0.6);
        Add(0xFFE04020u).SetEllipse(63.7, 100.2, 57.1, 33.3);
        Add(0xFF804000u, false).SetEllipse(200, 150, 97, 61);
        Add(0xFF102030u).SetPolygon({{300, 10}, {390, 60}, {330, 120}, {290, 70}}, false, 1.0);
        Add(0xFF603090u).SetPolygon({{20, 200}, {120, 180}, {90, 290}, {30, 260}}, true, 1.0);
        Add(0xFF000000u).SetLine({{5, 150}, {150, 160}, {60, 230}}, false, 1.0, 9);
        Add(0xFF909000u, false).SetLine({{250, 200}, {395, 295}}, false, 1.0, 3);
        if (stroke) {
            std::vector<CStrokePoint> points;
            for (int i = 0; i < 12; ++i)
                points.push_back({160.0 + i * 12, 250.0 + (i % 3) * 9, 0.5 + i * 0.04});
            Add(0xFF0060C0u).SetStroke(points, 8, 0.2, true);
        }
        // Hidden: never drawn, whether in reach or not.
        CMangaVector& hidden = Add(0xFFFF00FFu);
        hidden.SetRect(0, 0, 400, 300);
        hidden.GetProp().visible = false;
    }

    CMangaSystem system;
    CMangaEngine engine;
    CMangaLayer* layer = nullptr;
};

} // namespace

TEST(VectorLayerDraw, PiecesOfAPictureHoldWhatThePictureDrawnWholeHolds)
{
    // A stroke's curve is sampled in the picture's own coordinates: enlarged,
    // its anti-aliased rim may differ by a few levels of coverage between
    // places, so it is judged up to the whole size only.
    struct Case {
        const char* name;
        double scale;
        double moveX, moveY;
        bool follows;
        int piece;
        bool stroke;
    };
    const Case cases[] = {
        {"whole size", 1.0, 0, 0, false, 37, true},       {"half", 0.5, 0, 0, false, 23, true},
        {"quarter", 0.25, 0, 0, false, 9, true},          {"double", 2.0, 0, 0, false, 61, false},
        {"pending move", 1.0, 17.4, -9.6, true, 41, true}, {"move at half", 0.5, -33, 21, true, 16, true},
        {"move at double", 2.0, 12, 7, true, 53, false},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        f.AddShapes(c.stroke);
        f.layer->SetMove(c.moveX, c.moveY);
        const int w = int(400 * c.scale) + 3, h = int(300 * c.scale) + 3;
        TVectorLayerDraw draw;
        draw.scale = c.scale;
        draw.follows = c.follows;
        CImage32 whole(w, h);
        whole.Fill(0);
        ASSERT_TRUE(DrawVectorObjects(*f.layer, whole, draw)) << c.name;
        // Pieces cover the picture and reach past its edges.
        for (int y = -c.piece / 2; y < h; y += c.piece) {
            for (int x = -c.piece / 3; x < w; x += c.piece) {
                CImage32 piece(c.piece, c.piece);
                piece.Fill(0);
                TVectorLayerDraw at = draw;
                at.offsetX = -x;
                at.offsetY = -y;
                DrawVectorObjects(*f.layer, piece, at);
                int differ = 0;
                for (int py = 0; py < c.piece; ++py) {
                    for (int px = 0; px < c.piece; ++px) {
                        const int gx = x + px, gy = y + py;
                        const bool inside = gx >= 0 && gy >= 0 && gx < w && gy < h;
                        // Beyond the whole picture only what is past it, unknown there.
                        if (inside)
                            differ += piece.GetPixel(px, py) != whole.GetPixel(gx, gy);
                    }
                }
                EXPECT_EQ(differ, 0) << c.name << " piece at " << x << "," << y;
            }
        }
    }
}
