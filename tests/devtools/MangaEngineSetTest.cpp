// The private engine set: what a fresh set holds, what a new document resets,
// and that drawing into it leaves the application's objects alone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "devtools/BenchArc.h"
#include "devtools/MangaEngineSet.h"
#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "imaging/MangaSystem.h"
#include "input/BrushStrokePath.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"

using namespace reru;

TEST(MangaEngineSet, AFreshSetHoldsOne32BitPageWithoutGridOrRuler)
{
    CMangaEngineSet set;
    CMangaEngine& engine = *set.GetEngine();
    EXPECT_EQ(engine.GetWidth(), 500);
    EXPECT_EQ(engine.GetHeight(), 700);
    ASSERT_EQ(engine.GetLayers().Count(), 1);
    EXPECT_EQ(engine.GetLayer(0)->Type(), CMangaLayer::k32bpp);
    EXPECT_FALSE(set.GetSystem()->GetGrid().GridShow);
    EXPECT_FALSE(set.GetSystem()->RulerShow());
    EXPECT_EQ(set.GetControl()->curveInterpolation, 0);
    // Compares addresses: the set must not hand out the application's own object, or its settings
    // would leak into the program.
    EXPECT_NE(set.GetSystem(), LumbraManager::GetInstance()->GetSystem()) << "settings of its own";
    EXPECT_EQ(set.GetUndo()->GetCount(), 0);
    EXPECT_EQ(set.GetView()->GetInfo()->Zoom(), 1.0);
}

TEST(MangaEngineSet, NewDocumentAfterDrawingIsEmptyAt600DpiWithNoUndoAndAPlainView)
{
    CMangaEngineSet set;
    set.SetViewSize(300, 300);
    set.NewDocument(400, 400, 300);
    set.GetControl()->GetBrushInfo()->size = 20.0;
    BrushStrokePath(*set.GetEvent(), {{50, 50}, {350, 350}}, false, false);
    // Asserted, because a page and an undo list that were empty all along would make the later
    // checks meaningless.
    ASSERT_TRUE(set.GetEngine()->GetLayer(0)->GetTile32().AnyTile()) << "the stroke drew";
    ASSERT_GT(set.GetUndo()->GetCount(), 0);
    // Zoom and angle are moved away from 1.0 and 0.0, so that a reset can be seen.
    set.GetView()->GetInfo()->SetZoom(2.0);
    set.GetView()->GetInfo()->SetAngle(1.0);

    set.NewDocument(3000, 3000, 600);
    // Fetched from the set after NewDocument, so the checks look at the current document whether
    // or not the engine object was replaced.
    CMangaEngine& engine = *set.GetEngine();
    EXPECT_EQ(engine.GetWidth(), 3000);
    EXPECT_EQ(engine.GetHeight(), 3000);
    EXPECT_EQ(engine.GetDpi(), 600);
    ASSERT_EQ(engine.GetLayers().Count(), 1);
    EXPECT_EQ(engine.GetLayer(0)->Type(), CMangaLayer::k32bpp);
    EXPECT_FALSE(engine.GetLayer(0)->GetTile32().AnyTile());
    EXPECT_EQ(set.GetUndo()->GetCount(), 0);
    EXPECT_EQ(set.GetView()->GetInfo()->Zoom(), 1.0);
    EXPECT_EQ(set.GetView()->GetInfo()->GetAngle(), 0.0);

    // A resolution of 0 is accepted as input and replaced, not stored.
    set.NewDocument(100, 100, 0);
    EXPECT_EQ(set.GetEngine()->GetDpi(), 600) << "0 dpi gives 600";
}

TEST(MangaEngineSet, NewDocument1KeepsTheResolution)
{
    CMangaEngineSet set;
    // 350 differs from the 600 used as the default, so keeping it can be told from falling back.
    set.NewDocument(200, 200, 350);
    set.GetView()->GetInfo()->SetZoom(0.5);
    set.NewDocument1(300, 250);
    CMangaEngine& engine = *set.GetEngine();
    EXPECT_EQ(engine.GetDpi(), 350);
    EXPECT_EQ(engine.GetWidth(), 300);
    EXPECT_EQ(engine.GetHeight(), 250);
    ASSERT_EQ(engine.GetLayers().Count(), 1);
    // Besides keeping the resolution, this call makes a 1 bit page where NewDocument makes a 32
    // bit one.
    EXPECT_EQ(engine.GetLayer(0)->Type(), CMangaLayer::k1bpp);
    EXPECT_EQ(set.GetView()->GetInfo()->Zoom(), 1.0);
}

TEST(MangaEngineSet, DrawingLeavesTheApplicationsSettingsAlone)
{
    CMangaSystem* app = LumbraManager::GetInstance()->GetSystem();
    // The current values are remembered instead of assumed, since the application's object is
    // shared with other tests.
    const bool grid = app->GetGrid().GridShow;
    const bool ruler = app->RulerShow();
    {
        // The inner block destroys the set before the checks, so they cover its clean-up as well
        // as the drawing.
        CMangaEngineSet set;
        set.NewDocument(200, 200, 600);
        BrushStrokePath(*set.GetEvent(), {{10, 10}, {190, 190}}, false, false);
    }
    EXPECT_EQ(app->GetGrid().GridShow, grid);
    EXPECT_EQ(app->RulerShow(), ruler);
}

TEST(BenchArc, AThreeQuarterCircleFromTheBottom)
{
    // Starts with a stray point, which must be replaced: appending would give 201 points.
    std::vector<CVector2<double>> points = {{1, 2}};
    MakeBenchArc(points, 200);
    ASSERT_EQ(points.size(), 200u);
    // At i = 0 the angle is 0, so sin gives x = 1500 and cos gives y = 1500 + 1200 = 2700. With y
    // growing downwards that is the bottom of the circle.
    EXPECT_DOUBLE_EQ(points[0].x, 1500.0);
    EXPECT_DOUBLE_EQ(points[0].y, 2700.0);
    // A quarter of the way round (i = 200 / 3 is not whole; 0.75 of a turn
    // over 200 points puts a quarter turn at i = 66.67): check by radius and
    // the last point's angle instead.
    for (const CVector2<double>& p : points)
        EXPECT_NEAR(std::hypot(p.x - 1500.0, p.y - 1500.0), 1200.0, 1e-9);
    // The angle is divided by the number of points, not by one less, so the last point stops a
    // step short of three quarters: 0.995 * 270 = 268.65 degrees, roughly (300.3, 1471.7).
    const double a = 199.0 / 200.0 * 6.283185307179586 * 0.75;
    EXPECT_DOUBLE_EQ(points[199].x, 1500.0 + 1200.0 * std::sin(a));
    EXPECT_DOUBLE_EQ(points[199].y, 1500.0 + 1200.0 * std::cos(a));
    EXPECT_LT(points[199].x, 1500.0) << "the arc ends on the left";

    // Zero points clear the list, which still held 200.
    MakeBenchArc(points, 0);
    EXPECT_TRUE(points.empty());
}
