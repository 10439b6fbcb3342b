// A whole redraw on the workers places each band of the render in the
// canvas image (with the grid) and on the screen as soon as its worker has
// drawn it: what it shows must be what the same redraw run serially shows,
// band edges and the rows around the document included, for any paper, grid,
// zoom and layer stack.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "foundation/MultiThread.h"
#include "tests/view/VectorObjectSupport.h"
#include "tests/view/ViewTestSupport.h"

using namespace reru;

namespace {

// 900 x 700 seen through an odd 333 x 251 window: a raster layer in a blend
// mode under a vector layer of shapes (one hidden), a half-opaque raster layer
// over it and a second vector layer in a blend mode at the top.
struct StackFixture : vt::ViewFixture {
    StackFixture(uint32_t paper, bool transparent) : vt::ViewFixture(900, 700, 333, 251, paper)
    {
        engine.SetCheckerBG(transparent);
        int index = 0;
        CMangaLayer* under = engine.AddLayer32(index, false);
        under->GetTile32().FillRect(40, 30, 500, 400, 0xC080C040u);
        under->SetMode(3);
        under->Update();
        shapes = engine.AddVectorLayer(shapesIndex, false);
        Add(*shapes, 0xFF2040E0u).SetRect(60, 70, 300, 160);
        Add(*shapes, 0xFFE04020u).SetEllipse(350, 200, 400, 300);
        Add(*shapes, 0xFF101010u).SetLine({{20, 650}, {450, 380}, {880, 690}}, false, 1.0, 9);
        CMangaVector& hidden = Add(*shapes, 0xFF00FF00u);
        hidden.SetRect(0, 0, 900, 700);
        hidden.GetProp().visible = false;
        CMangaLayer* over = engine.AddLayer32(index, false);
        over->GetTile32().FillRect(500, 100, 300, 500, 0xFF3070A0u);
        over->SetAlpha(140);
        over->Update();
        int otherIndex = 0;
        CMangaLayer* other = engine.AddVectorLayer(otherIndex, false);
        Add(*other, 0xC0A000A0u).SetPolygon({{100, 500}, {800, 40}, {700, 600}}, false, 1.0);
        other->SetMode(1);
        other->SetAlpha(200);
        engine.GetLayers().SelectSingle(shapesIndex);
    }

    static CMangaVector& Add(CMangaLayer& layer, uint32_t colour) { return vt::AddObject(layer, colour); }

    CMangaLayer* shapes = nullptr;
    int shapesIndex = 0;
    vt::FakeTarget target{333, 251};
};

struct Paper {
    const char* name;
    uint32_t colour;
    bool transparent;
};

} // namespace

TEST(WholeRedrawBands, ShowWhatTheSerialRedrawShows)
{
    const Paper papers[] = {{"white", 0xFFFFFFFFu, false}, {"coloured", 0xFFE8D8B0u, false},
                            {"transparent", 0xFFFFFFFFu, true}};
    struct View {
        double zoom;
        double scrollX, scrollY;
    };
    // Whole, and pushed so far that rows of the window lie above or below
    // the document (the first and last bands fill them).
    const View views[] = {{0.25, 0, 0}, {0.25, 30, -70}, {0.5, 0, 0},      {0.5, -190, 140},
                          {0.5, 170, -150}, {1.0, 13, -7}, {1.0, 400, 300}, {2.0, -60, 45}};
    int compared = 0;
    for (const Paper& paper : papers)
        for (const View& v : views)
            for (const bool grid : {false, true})
                for (const bool moving : {false, true}) {
                    std::vector<CImage32> shown;
                    for (const bool threads : {true, false}) {
                        SetMultiThread(threads);
                        StackFixture f(paper.colour, paper.transparent);
                        f.system.GetGrid().GridShow = grid;
                        // Shown elsewhere first: nothing of that redraw's placing may linger.
                        f.view.GetInfo()->SetZoom(0.75);
                        f.view.GetInfo()->SetScroll(-41, 23);
                        f.view.Redraw(&f.target);
                        f.view.GetInfo()->SetZoom(v.zoom);
                        f.view.GetInfo()->SetScroll(v.scrollX, v.scrollY);
                        f.view.Redraw(&f.target);
                        // A drag of the layer under way: the next redraw shows the pending move.
                        if (moving) {
                            f.shapes->AddMove(17.4, -9.6);
                            f.view.Redraw(&f.target);
                        }
                        shown.push_back(f.target.picture);
                        shown.push_back(*f.view.GetScreen());
                        shown.push_back(*f.view.GetCanvasImage());
                        shown.push_back(*f.view.GetCursorBuffer());
                    }
                    SetMultiThread(true);
                    const char* what[] = {"window", "screen", "canvas image", "cursor buffer"};
                    for (size_t i = 0; i < 4; ++i)
                        EXPECT_EQ(vt::CountDifferent(shown[i], shown[i + 4]), 0)
                            << what[i] << ", " << paper.name << " paper, zoom " << v.zoom << " at " << v.scrollX
                            << "," << v.scrollY << (grid ? ", grid" : "") << (moving ? ", moving" : "");
                    ++compared;
                }
    EXPECT_EQ(compared, 3 * 8 * 2 * 2);
}
