// The stroke snap reads the vanishing points and directions that the page's
// drawing of a 3D perspective guide leaves behind, in canvas pixels. Every
// other drawing of the document (the navigator, document pictures and print
// parts, strips drawn on the workers, the layer's own picture and preview,
// the merged cache, the object's thumbnail) must leave them where the page
// put them, however often it runs.

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "objects/scene3d/Objects3DList.h"
#include "view/MangaViewDraw.h"
#include "view/RenderDocument.h"
#include "tests/view/ViewTestSupport.h"

using namespace reru;

namespace {

struct TGuides {
    std::vector<CVector2<double>> points;
    std::vector<double> directions;
    bool operator==(const TGuides&) const = default;
};

void PrintTo(const TGuides& g, std::ostream* out)
{
    for (const CVector2<double>& p : g.points)
        *out << "(" << p.x << ", " << p.y << ") ";
    for (const double a : g.directions)
        *out << a << " rad ";
}

TGuides GuidesOf(const CMangaVector& object)
{
    return {object.GetScene3D().GetVanishingPoints(), object.GetScene3D().GetParallelDirections()};
}

// An 800 x 600 page seen at half size, with a 3D guide (a box, the camera
// turned 51 degrees about the vertical) on a vector layer under a 32-bit one.
struct SceneFixture : vt::ViewFixture {
    SceneFixture() : vt::ViewFixture(800, 600, 400, 300)
    {
        int index = 0;
        vectorLayer = engine.AddVectorLayer(index, false);
        vectorIndex = index;
        guide = engine.InsertVector(vectorLayer, 0);
        guide->Set3D(L"3D");
        guide->SetPosition(80, 60);
        guide->GetObjects3D()->AddBox(CObject3D::DefaultColor());
        CCamera3D& camera = guide->GetScene3D().GetCamera();
        camera.ry = 51.0 * std::numbers::pi / 180.0;
        camera.UpdateEye();
        engine.AddLayer32(index, false);
        view.GetInfo()->SetZoom(0.5);
    }

    CMangaLayer* vectorLayer = nullptr;
    int vectorIndex = 0;
    // The whole page drawn anew, as after an edit.
    void DrawPage()
    {
        view.ClearCache();
        view.Redraw(&target);
    }

    CMangaVector* guide = nullptr;
    vt::FakeTarget target{400, 300};
};

struct TPass {
    const char* pass;
    std::function<void()> run;
};

// The drawings of the document other than the page's own.
std::vector<TPass> OtherDrawings(SceneFixture& f)
{
    return {
        {"navigator",
         [&] {
             CImage32 reduced(200, 150);
             RenderDocumentAtScale(f.view, reduced, 0.25, 0xFFFFFFFFu);
         }},
        {"document picture",
         [&] {
             CImage32 thumbnail(120, 90);
             RenderDocument(f.engine, thumbnail);
         }},
        {"print part",
         [&] {
             CImage32 part(300, 200);
             RenderDocumentPart(f.engine, part, 1600, 1200, 100, 100);
         }},
        {"worker strip",
         [&] {
             // At a level the view's picture does not hold: the objects
             // themselves are drawn, on worker slot 2.
             CImage32 strip(200, 40);
             f.view.GetDraw()->DrawRegion(&strip, NRECT(0, 0, 800, 160), 2, 0.25, false, 2, 0);
         }},
        {"layer picture", [&] { f.vectorLayer->RenderVectors(); }},
        {"layer preview", [&] { f.view.ShowLayerPreview(&f.target, f.vectorIndex); }},
        {"merged cache",
         [&] {
             CImage32 whole(800, 600);
             TRasterInfo info;
             info.displayMarks = true;
             f.engine.GetRaster()->RenderImage(whole, info, nullptr);
         }},
        {"object thumbnail",
         [&] {
             f.guide->ResetThumbnail();
             f.guide->UpdateThumbnail();
         }},
    };
}

TEST(SceneGuidePasses, DrawingsThatLeaveTheSceneOutKeepThePagesGuides)
{
    SceneFixture f;
    f.DrawPage();
    const TGuides page = GuidesOf(*f.guide);
    ASSERT_GE(page.points.size(), 2u) << "the turned box's edges meet in vanishing points";

    for (const TPass& p : OtherDrawings(f)) {
        for (int again = 0; again < 3; ++again)
            p.run();
        EXPECT_EQ(GuidesOf(*f.guide), page) << p.pass;
        // The page drawn again finds them where they were.
        f.DrawPage();
        ASSERT_EQ(GuidesOf(*f.guide), page) << "the page after the " << p.pass;
    }
}

// Guides are taken to canvas pixels by the drawing that found them, which
// alone knows the place and scale of its picture. Guides that a drawing of
// the object outside the view found (its own Render with the guides, as the
// stroke snap's callers draw it) stay in that drawing's pixels through every
// drawing of the document that leaves the scene out: one of them mapping
// them by its own scale would move them off the picture they were found in,
// and the finder's own mapping would then be refused as done.
TEST(SceneGuidePasses, GuidesAnotherDrawingFoundAreLeftForItToMap)
{
    SceneFixture f;
    CImage32 own(800, 600);
    TVectorDrawOption option;
    option.handles = true;
    ASSERT_TRUE(f.guide->Render(own, option));
    const TGuides found = GuidesOf(*f.guide);
    ASSERT_GE(found.points.size(), 2u) << "the turned box's edges meet in vanishing points";

    for (const TPass& p : OtherDrawings(f)) {
        p.run();
        EXPECT_EQ(GuidesOf(*f.guide), found) << p.pass;
    }
    // The drawing that found them takes them to canvas pixels, once.
    const CVector2<double> clip = f.guide->GetSceneClipOffset();
    const CVector2<double> origin = f.guide->GetSceneOrigin();
    f.guide->GetScene3D().MapGuides(clip, 1.0, origin);
    TGuides mapped = found;
    for (CVector2<double>& point : mapped.points)
        point = CVector2<double>(point.x - clip.x + origin.x, point.y - clip.y + origin.y);
    EXPECT_EQ(GuidesOf(*f.guide), mapped);
}

} // namespace
