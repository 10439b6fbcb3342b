// The view's pictures of vector layers: what a redraw shows through them is
// what drawing the objects shows; their size follows the zoom while the
// layer's own reduced picture (navigator, thumbnails) keeps its size; a
// layer dragged with the move tool shows its objects under the pointer; an
// edit of the layer refreshes only the area its objects touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/MangaEngineMerged.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "foundation/MultiThread.h"
#include "tests/view/VectorObjectSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewDraw.h"
#include "view/VectorViewImages.h"

using namespace reru;

namespace {

// A document of 600 x 400 with a raster layer under a vector layer of a few
// shapes (one hidden) and a second vector layer, seen through 320 x 240.
struct VectorFixture : vt::ViewFixture {
    VectorFixture() : vt::ViewFixture(600, 400, 320, 240)
    {
        int index = 0;
        raster = engine.AddLayer32(index, false);
        raster->GetTile32().FillRect(30, 40, 200, 120, 0xFF80C040u);
        raster->Update();
        shapes = engine.AddVectorLayer(shapesIndex, false);
        Add(*shapes, 0xFF2040E0u).SetRect(50, 60, 120, 70);
        Add(*shapes, 0xFFE04020u).SetEllipse(200, 90, 150, 110);
        std::vector<CVector2<double>> line = {{20, 300}, {300, 180}, {560, 350}};
        Add(*shapes, 0xFF101010u).SetLine(line, false, 1.0, 7);
        CMangaVector& hidden = Add(*shapes, 0xFF00FF00u);
        hidden.SetRect(0, 0, 600, 400);
        hidden.GetProp().visible = false;
        other = engine.AddVectorLayer(otherIndex, false);
        Add(*other, 0xC0A000A0u).SetRect(400, 20, 90, 300);
        engine.GetLayers().SelectSingle(shapesIndex);
    }

    static CMangaVector& Add(CMangaLayer& layer, uint32_t colour) { return vt::AddObject(layer, colour); }

    // The visible part at the level of the zoom, drawn with the view's
    // pictures and then with the objects themselves.
    void RenderBoth(CImage32& pictures, CImage32& objects, const NRECT& r, bool strips = false)
    {
        const TMangaMipmapLevel level = view.GetInfo()->GetMipmapLevel();
        const double s = level.levelScale;
        for (CImage32* out : {&pictures, &objects}) {
            out->Resize(int(r.width * s), int(r.height * s));
            if (out == &objects)
                view.GetVectorImages().Clear();
            if (strips)
                view.GetDraw()->DrawRegionStrips(out, r, level.level, s, false);
            else
                view.GetDraw()->DrawRegion(out, r, level.level, s, false, -1, 0);
        }
    }

    // The raster layer made current, so that no outline of a selected object is drawn.
    void MakeRasterCurrent()
    {
        for (int i = 0; i < engine.GetLayers().Count(); ++i)
            if (engine.GetLayer(i) == raster)
                engine.GetLayers().SelectSingle(i);
    }

    CMangaLayer* raster = nullptr;
    CMangaLayer* shapes = nullptr;
    CMangaLayer* other = nullptr;
    int shapesIndex = 0;
    int otherIndex = 0;
    vt::FakeTarget target{320, 240};
};

} // namespace

TEST(VectorPicture, RedrawsThroughPicturesShowWhatTheObjectsDraw)
{
    struct Case {
        double zoom;
        double scrollX, scrollY;
        NRECT region;
    };
    const Case cases[] = {
        {1.0, 0, 0, NRECT(40, 40, 280, 200)},
        {0.5, 0, 0, NRECT(0, 0, 600, 400)},
        {0.5, 37, -21, NRECT(64, 32, 256, 200)},
        {0.25, 0, 0, NRECT(0, 0, 600, 400)},
        {2.0, 50, 30, NRECT(150, 100, 120, 90)},
    };
    for (const Case& c : cases) {
        VectorFixture f;
        f.view.GetInfo()->SetZoom(c.zoom);
        f.view.GetInfo()->SetScroll(c.scrollX, c.scrollY);
        f.view.Redraw(&f.target);
        const TVectorViewImage* picture = f.view.GetVectorImages().Find(f.shapes);
        ASSERT_NE(picture, nullptr) << c.zoom;
        EXPECT_FALSE(picture->empty);
        EXPECT_EQ(picture->scale, f.view.GetInfo()->GetMipmapLevel().levelScale) << c.zoom;
        for (bool strips : {false, true}) {
            SetMultiThread(strips);
            // The redraw leaves pictures that hold what it showed; a
            // region inside it is composed from them, else drawn anew.
            f.view.Redraw(&f.target);
            CImage32 pictures, objects;
            f.RenderBoth(pictures, objects, c.region, strips);
            EXPECT_EQ(vt::CountDifferent(pictures, objects), 0) << c.zoom << " strips " << strips;
        }
        SetMultiThread(true);
    }
}

TEST(VectorPicture, PicturesFollowTheZoomWhileTheLayersOwnPicturesKeepTheirSize)
{
    VectorFixture f;
    const int reducedW = f.shapes->GetVectorImage().Width(), reducedH = f.shapes->GetVectorImage().Height();
    const CImage32 thumbnail = f.shapes->GetThumbnail32();
    // Only hidden objects: a transparent 1 x 1 picture that draws nothing.
    CMangaLayer* blank = f.engine.AddVectorLayer(f.otherIndex, false);
    CMangaVector& ghost = VectorFixture::Add(*blank, 0xFFFF0000u);
    ghost.SetRect(0, 0, 600, 400);
    ghost.GetProp().visible = false;
    f.engine.GetLayers().SelectSingle(f.shapesIndex);

    struct Case {
        double zoom;
        double scale;
    };
    for (const Case c : {Case{1.0, 1.0}, Case{0.5, 0.5}, Case{0.25, 0.25}, Case{3.0, 1.0}}) {
        f.view.GetInfo()->SetZoom(c.zoom);
        f.view.Redraw(&f.target);
        const TVectorViewImage* picture = f.view.GetVectorImages().Find(f.shapes);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->scale, c.scale) << c.zoom;
        EXPECT_EQ(picture->image.Width(), int(picture->rect.width * c.scale)) << c.zoom;
        EXPECT_EQ(picture->image.Height(), int(picture->rect.height * c.scale)) << c.zoom;
        // Drawn whole, the picture fills its image.
        EXPECT_EQ(picture->width, picture->image.Width()) << c.zoom;
        EXPECT_EQ(picture->height, picture->image.Height()) << c.zoom;
        // At most the canvas, at least what the window shows of it.
        EXPECT_LE(picture->image.Width(), int(600 * c.scale) + 1) << c.zoom;
        EXPECT_GE(picture->image.Width(), std::min(int(600 * c.scale), int(320 / (c.zoom / c.scale)))) << c.zoom;

        const TVectorViewImage* empty = f.view.GetVectorImages().Find(blank);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->empty);
        EXPECT_EQ(empty->image.Width(), 1);
        EXPECT_EQ(empty->image.Height(), 1);
        EXPECT_EQ(empty->image.GetPixel(0, 0), 0u);

        EXPECT_EQ(f.shapes->GetVectorImage().Width(), reducedW) << c.zoom;
        EXPECT_EQ(f.shapes->GetVectorImage().Height(), reducedH) << c.zoom;
        EXPECT_EQ(vt::CountDifferent(f.shapes->GetThumbnail32(), thumbnail), 0) << c.zoom;
    }

    // A hidden layer has none, a deleted one loses its own.
    f.other->SetVisible(false);
    f.view.Redraw(&f.target);
    EXPECT_EQ(f.view.GetVectorImages().Find(f.other), nullptr);
    EXPECT_NE(f.view.GetVectorImages().Find(f.shapes), nullptr);
}

TEST(VectorPicture, AScrollMovesThePictureAndDrawsOnlyWhatIsNewToIt)
{
    for (double zoom : {2.0, 1.0, 0.5}) {
        VectorFixture f;
        f.view.GetInfo()->SetZoom(zoom);
        f.view.Redraw(&f.target);
        const NRECT before = f.view.GetVectorImages().Find(f.shapes)->rect;
        const double steps[][2] = {{-100, -60}, {-100, -60}, {130, 37}, {-7, 250}};
        double x = 0, y = 0;
        for (const auto& step : steps) {
            x += step[0];
            y += step[1];
            f.view.GetInfo()->SetScroll(x, y);
            TRedrawOptions scroll;
            scroll.scroll = 1;
            f.view.RedrawWith(&f.target, &scroll);
            // A view that draws the place afresh shows the same.
            VectorFixture g;
            g.view.GetInfo()->SetZoom(zoom);
            g.view.GetInfo()->SetScroll(x, y);
            g.view.RedrawWith(&g.target, &scroll);
            EXPECT_EQ(vt::CountDifferent(f.target.picture, g.target.picture), 0) << zoom << " " << x << "," << y;
            const TVectorViewImage* moved = f.view.GetVectorImages().Find(f.shapes);
            const TVectorViewImage* fresh = g.view.GetVectorImages().Find(g.shapes);
            ASSERT_TRUE(moved && fresh);
            // Where both hold the canvas, the same pixels (the fresh one
            // holds what is in sight, the moved one at least that).
            ASSERT_EQ(moved->scale, fresh->scale);
            const double s = fresh->scale;
            const int dx = int((fresh->rect.x - moved->rect.x) * s), dy = int((fresh->rect.y - moved->rect.y) * s);
            ASSERT_GE(dx, 0);
            ASSERT_GE(dy, 0);
            ASSERT_LE(dx + fresh->width, moved->width);
            ASSERT_LE(dy + fresh->height, moved->height);
            int differ = 0;
            for (int py = 0; py < fresh->height; ++py)
                for (int px = 0; px < fresh->width; ++px)
                    differ += fresh->PixelAt(px, py) != moved->PixelAt(px + dx, py + dy);
            EXPECT_EQ(differ, 0) << zoom << " " << x << "," << y;
        }
        // At 50 % the whole page is in sight all along.
        if (zoom >= 1) {
            EXPECT_FALSE(f.view.GetVectorImages().Find(f.shapes)->rect == before) << zoom;
        }
    }
}

// Scrolls draw the bands new to a picture in pieces (on the workers when
// they run): the window then shows what one serial redraw at the place shows,
// over odd window sizes, with and without the grid, across and down.
TEST(VectorPicture, ScrollsDrawingNewBandsInPiecesShowWhatASerialRedrawShows)
{
    struct Case {
        double zoom;
        int w, h;
        bool grid, threads;
    };
    const Case cases[] = {
        {0.5, 321, 237, true, true},  {0.5, 321, 237, false, false}, {1.0, 333, 199, true, true},
        {1.0, 333, 199, false, true}, {2.0, 301, 241, true, false},  {0.25, 97, 389, true, true},
    };
    const double steps[][2] = {{-100, 0}, {-100, 0}, {37, 0}, {0, -61}, {130, 37}, {-3, 0}};
    for (const Case& c : cases) {
        VectorFixture f;
        f.view.Resize(c.w, c.h);
        f.target.picture.Resize(c.w, c.h);
        f.system.GetGrid().GridShow = c.grid;
        f.view.GetInfo()->SetZoom(c.zoom);
        SetMultiThread(c.threads);
        f.view.Redraw(&f.target);
        double x = 0, y = 0;
        for (const auto& step : steps) {
            x += step[0];
            y += step[1];
            TRedrawOptions scroll;
            scroll.scroll = 1;
            SetMultiThread(c.threads);
            f.view.GetInfo()->SetScroll(x, y);
            f.view.RedrawWith(&f.target, &scroll);

            VectorFixture g;
            g.view.Resize(c.w, c.h);
            g.target.picture.Resize(c.w, c.h);
            g.system.GetGrid().GridShow = c.grid;
            g.view.GetInfo()->SetZoom(c.zoom);
            g.view.GetInfo()->SetScroll(x, y);
            SetMultiThread(false);
            g.view.RedrawWith(&g.target, &scroll);
            EXPECT_EQ(vt::CountDifferent(f.target.picture, g.target.picture), 0)
                << c.zoom << " " << c.w << "x" << c.h << " grid " << c.grid << " threads " << c.threads << " at "
                << x << "," << y;
        }
    }
    SetMultiThread(true);
}

// Scrolls that go on one way for longer than the picture is wide move its
// origin round the image more than once (and a scroll that reaches the
// canvas's edge changes its size): after each, the window shows what a view
// that redraws the place whole shows, and the picture holds what a fresh one
// holds, at each zoom, by odd steps, with a pending move of the layer and
// its hidden object.
TEST(VectorPicture, LongScrollsKeepThePictureRightAsItsOriginGoesRound)
{
    struct Case {
        double zoom;
        double moveX, moveY;
        double stepX, stepY;
    };
    const Case cases[] = {
        {0.5, 0, 0, 37, 11},    {0.5, 7.6, -3.2, -29, 17}, {1.0, 0, 0, 41, -13},
        {1.0, 12.5, 4.4, 0, 23}, {2.0, 0, 0, 61, 27},       {2.0, -5, 9, -67, 0},
    };
    for (const Case& c : cases) {
        auto prepare = [&](VectorFixture& f) {
            f.view.Resize(161, 119);
            f.target.picture.Resize(161, 119);
            f.view.GetInfo()->SetZoom(c.zoom);
            f.shapes->GetVectors().SelectSingle(1);
            f.shapes->SetMove(c.moveX, c.moveY);
        };
        VectorFixture f;
        prepare(f);
        f.view.Redraw(&f.target);
        double x = 0, y = 0;
        int wrapped = 0, shrunk = 0;
        // Out one way past the canvas's edge, then back the other way.
        for (int i = 0; i < 20; ++i) {
            const double sign = i < 10 ? 1 : -1.3;
            x += sign * c.stepX;
            y += sign * c.stepY;
            f.view.GetInfo()->SetScroll(x, y);
            TRedrawOptions scroll;
            scroll.scroll = 1;
            f.view.RedrawWith(&f.target, &scroll);
            VectorFixture g;
            prepare(g);
            g.view.GetInfo()->SetScroll(x, y);
            g.view.RedrawWith(&g.target, &scroll);
            EXPECT_EQ(vt::CountDifferent(f.target.picture, g.target.picture), 0)
                << c.zoom << " step " << i << " at " << x << "," << y;
            const TVectorViewImage* moved = f.view.GetVectorImages().Find(f.shapes);
            const TVectorViewImage* fresh = g.view.GetVectorImages().Find(g.shapes);
            // With the canvas out of sight a fresh view has none.
            if (!moved || !fresh)
                continue;
            wrapped += moved->originX != 0 || moved->originY != 0;
            shrunk += moved->width < moved->image.Width() || moved->height < moved->image.Height();
            if (moved->rect == fresh->rect && moved->width == fresh->width && moved->height == fresh->height) {
                int differ = 0;
                for (int py = 0; py < fresh->height; ++py)
                    for (int px = 0; px < fresh->width; ++px)
                        differ += moved->PixelAt(px, py) != fresh->PixelAt(px, py);
                EXPECT_EQ(differ, 0) << c.zoom << " step " << i;
            }
        }
        // The scrolls moved the origin rather than the pixels, and at the
        // canvas's edge the picture was smaller than its image.
        EXPECT_GT(wrapped, 0) << c.zoom;
        EXPECT_GT(shrunk, 0) << c.zoom;
    }
}

// While the move tool drags a vector layer its selected objects, and every
// object of a layer that follows the drag, are shown at the rounded pending
// move: the view's pixels equal those of the objects moved for good.
TEST(VectorPicture, APendingMoveIsShownWhileTheLayerIsDragged)
{
    struct Case {
        const char* name;
        double zoom;
        double moveX, moveY;
        bool allSelected;
        bool bothLayers;
    };
    const Case cases[] = {
        {"selected object, zoom 1", 1.0, 24.4, -13.6, false, false},
        {"selected object, zoom 0.5", 0.5, 31.5, 8.2, false, false},
        {"all objects, zoom 2", 2.0, -7.5, 11.49, true, false},
        {"two layers follow", 1.0, 40, 25, false, true},
    };
    for (const Case& c : cases) {
        VectorFixture dragged, placed;
        for (VectorFixture* f : {&dragged, &placed}) {
            f->view.GetInfo()->SetZoom(c.zoom);
            f->view.GetInfo()->SetScroll(30, 20);
            CMangaVectors& objects = f->shapes->GetVectors();
            objects.SelectSingle(1);
            if (c.allSelected)
                for (int k = 0; k < objects.Count(); ++k)
                    objects.Flags().Set(k, true);
            if (c.bothLayers)
                f->engine.GetLayers().Flags().Set(f->otherIndex, true);
        }
        const int dx = int(std::floor(c.moveX + 0.5)), dy = int(std::floor(c.moveY + 0.5));
        // The reference has the move committed to the objects that take it.
        for (CMangaLayer* layer : {placed.shapes, placed.other}) {
            CMangaVectors& objects = layer->GetVectors();
            for (int k = 0; k < objects.Count(); ++k) {
                const bool moves = c.bothLayers || (layer == placed.shapes && objects.IsSelected(k));
                if (moves)
                    objects.Get(k)->Offset(dx, dy);
            }
        }
        // The drag itself: every step redraws as the pointer moves.
        dragged.view.Redraw(&dragged.target);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i) {
            for (CMangaLayer* layer : {dragged.shapes, dragged.other})
                if (layer == dragged.shapes || c.bothLayers)
                    layer->AddMove(c.moveX / steps, c.moveY / steps);
            dragged.view.Redraw(&dragged.target);
        }
        placed.view.Redraw(&placed.target);
        EXPECT_EQ(vt::CountDifferent(dragged.target.picture, placed.target.picture), 0) << c.name;
        // Without the move the picture differs (the test sees the move).
        for (CMangaLayer* layer : {dragged.shapes, dragged.other})
            layer->SetMove(0, 0);
        dragged.view.Redraw(&dragged.target);
        EXPECT_GT(vt::CountDifferent(dragged.target.picture, placed.target.picture), 0) << c.name;
    }
}

// After an edit of the layer its picture is drawn anew and only the area
// its objects covered before or cover now is marked changed: caches and the
// navigator's dirty area elsewhere stay.
TEST(VectorPicture, RefreshingALayerMarksOnlyTheAreaItsObjectsTouch)
{
    VectorFixture f;
    f.engine.GetMerged()->GetDirtyRect().Clear();
    f.view.Redraw(&f.target);
    CMangaVector* box = f.shapes->GetVectors().Get(0);
    box->Offset(30, 200);
    f.view.RefreshVectorLayer(f.shapes);
    const NRECT dirty = f.engine.GetMerged()->GetDirtyRect();
    // The layer's objects before and after (the line spans most of the
    // page), not the other layer's column on the right.
    EXPECT_TRUE(dirty.ContainsRect(NRECT(50, 60, 120, 70)));
    EXPECT_TRUE(dirty.ContainsRect(NRECT(80, 260, 120, 70)));
    EXPECT_LT(dirty.x + dirty.width, 600);
    EXPECT_GT(dirty.y, 0);

    // The picture holds the moved box: a partial redraw shows it there.
    f.view.GetInfo()->SetScroll(0, -120);
    f.view.Redraw(&f.target);
    box->Offset(-20, 10);
    f.view.RefreshVectorLayer(f.shapes);
    f.view.RedrawRegion(&f.target, 40, 240, 240, 120);
    VectorFixture g;
    g.shapes->GetVectors().Get(0)->Offset(10, 210);
    g.view.GetInfo()->SetScroll(0, -120);
    g.view.Redraw(&g.target);
    const NRECT shown = f.view.CanvasRectToScreen(40, 240, 240, 120, false, 1.0);
    int differ = 0, seen = 0;
    for (int y = std::max(0, shown.y); y < std::min(240, shown.y + shown.height); ++y)
        for (int x = std::max(0, shown.x); x < std::min(320, shown.x + shown.width); ++x, ++seen)
            differ += f.target.picture.GetPixel(x, y) != g.target.picture.GetPixel(x, y);
    EXPECT_GT(seen, 1000);
    EXPECT_EQ(differ, 0);

    // A layer the view never drew is refreshed whole.
    CMangaLayer* fresh = f.engine.AddVectorLayer(f.otherIndex, false);
    VectorFixture::Add(*fresh, 0xFF000000u).SetRect(500, 300, 40, 40);
    f.engine.GetMerged()->GetDirtyRect().Clear();
    f.view.RefreshVectorLayer(fresh);
    EXPECT_TRUE(f.engine.GetMerged()->GetDirtyRect().ContainsRect(NRECT(0, 0, 600, 400)));
}

// A whole redraw keeps a picture drawn from the same objects for the same
// place and scale; a changed object, a changed document area under its
// objects or a dropped cache has it drawn anew.
TEST(VectorPicture, WholeRedrawsKeepPicturesOnlyWhileNothingTheyShowChanged)
{
    VectorFixture f;
    f.view.Redraw(&f.target);
    constexpr uint32_t kMark = 0x12345678u;
    auto mark = [&f] { f.view.GetVectorImages().Find(f.shapes)->image.SetPixel(0, 0, kMark); };
    auto kept = [&f] { return f.view.GetVectorImages().Find(f.shapes)->image.GetPixel(0, 0) == kMark; };

    mark();
    f.view.Redraw(&f.target);
    EXPECT_TRUE(kept()) << "nothing changed";

    f.view.UpdateRect(580, 0, 20, 20);
    f.view.Redraw(&f.target);
    EXPECT_TRUE(kept()) << "a change away from its objects";

    f.view.UpdateRect(60, 70, 10, 10);
    f.view.Redraw(&f.target);
    EXPECT_FALSE(kept()) << "a change under its objects";

    mark();
    f.shapes->GetVectors().Get(1)->GetProp().color = 0xFF00FFFFu;
    f.view.Redraw(&f.target);
    EXPECT_FALSE(kept()) << "an object's colour";

    mark();
    f.shapes->GetVectors().SelectSingle(0);
    f.shapes->AddMove(5, 0);
    f.view.Redraw(&f.target);
    EXPECT_FALSE(kept()) << "a pending move";

    mark();
    f.view.ClearCache();
    f.view.Redraw(&f.target);
    EXPECT_FALSE(kept()) << "the caches dropped";

    // A partial redraw over a stale picture that still holds the area
    // composes it (a stroke elsewhere must not draw every object again).
    mark();
    f.view.UpdateRect(210, 120, 10, 10);
    f.view.RedrawRegion(&f.target, 210, 120, 10, 10);
    EXPECT_TRUE(kept()) << "a stroke's redraw";
    f.view.Redraw(&f.target);
    EXPECT_FALSE(kept()) << "the whole redraw after it";
}

// The tiled display path (a developer view mode) renders its tiles without
// vector layers: the window shows what it shows with every vector layer
// hidden, at several zooms and scrolls, with and without workers, and still
// after an edit of a layer has been refreshed (the refresh reaches the tiles
// it touches, never with the objects). The direct path does show them.
TEST(VectorPicture, TheTileCacheLeavesTheVectorLayersOut)
{
    struct Case {
        double zoom;
        double scrollX, scrollY;
    };
    const Case cases[] = {{1.0, 0, 0}, {1.0, 37, -21}, {0.5, 0, 0}, {0.25, 10, 10}, {2.0, 50, 30}};
    for (const Case& c : cases) {
        for (bool threads : {false, true}) {
            SetMultiThread(threads);
            VectorFixture tiled, bare, direct;
            bare.shapes->SetVisible(false);
            bare.other->SetVisible(false);
            for (VectorFixture* f : {&tiled, &bare, &direct}) {
                if (f != &direct) {
                    f->system.SetTileCache(true);
                    f->view.Resize(320, 240);
                }
                f->MakeRasterCurrent();
                f->view.GetInfo()->SetZoom(c.zoom);
                f->view.GetInfo()->SetScroll(c.scrollX, c.scrollY);
                f->view.Redraw(&f->target);
            }
            EXPECT_EQ(vt::CountDifferent(tiled.target.picture, bare.target.picture), 0)
                << c.zoom << " threads " << threads;
            EXPECT_GT(vt::CountDifferent(direct.target.picture, bare.target.picture), 0) << c.zoom;

            tiled.shapes->GetVectors().Get(0)->Offset(60, 45);
            tiled.view.RefreshVectorLayer(tiled.shapes);
            tiled.view.Redraw(&tiled.target);
            EXPECT_EQ(vt::CountDifferent(tiled.target.picture, bare.target.picture), 0)
                << "after an edit, " << c.zoom << " threads " << threads;
        }
    }
    SetMultiThread(true);
}

// A translucent object is blended once on the direct path, whichever way its
// layer reaches the picture (the view's picture of the layer after a whole
// redraw, the objects for a part the picture does not hold), with and without
// workers; the tiled path leaves it out.
TEST(VectorPicture, ATranslucentObjectIsBlendedOnce)
{
    // Canvas (420, 100) lies inside the other layer's column, made half
    // opaque here, and clear of every other shape; at zoom 1 the view shows it.
    constexpr int kX = 420, kY = 100;
    const int a = 128;
    auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    for (bool threads : {false, true}) {
        for (bool tiled : {false, true}) {
            SetMultiThread(threads);
            VectorFixture f, bare;
            CMangaVector& column = *f.other->GetVectors().Get(0);
            column.GetProp().alpha = uint8_t(a);
            const uint32_t colour = column.GetProp().color;
            bare.other->SetVisible(false);
            for (VectorFixture* g : {&f, &bare}) {
                g->system.SetTileCache(tiled);
                g->view.Resize(320, 240);
                g->MakeRasterCurrent();
                g->view.Redraw(&g->target);
            }
            const NRECT at = f.view.CanvasRectToScreen(kX, kY, 1, 1, false, 1.0);
            ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < 320 && at.y < 240);
            const uint32_t paper = bare.target.picture.GetPixel(at.x, at.y);
            auto check = [&](const char* step) {
                const uint32_t shown = f.target.picture.GetPixel(at.x, at.y);
                for (int shift : {0, 8, 16}) {
                    const int d = channel(paper, shift), s = channel(colour, shift);
                    const int once = (s * a + d * (255 - a) + 127) / 255;
                    const int want = tiled ? d : once;
                    EXPECT_NEAR(channel(shown, shift), want, 2)
                        << step << (tiled ? ", tiled" : ", direct") << ", threads " << threads << ", channel at "
                        << shift;
                }
            };
            check("whole redraw");
            // A part of the window redrawn over the same spot, from the picture.
            f.view.RedrawRegion(&f.target, kX - 20, kY - 20, 40, 40);
            check("part redraw");
            // The layer's picture dropped: that part drawn from the objects.
            f.view.GetVectorImages().Clear();
            f.view.RedrawRegion(&f.target, kX - 20, kY - 20, 40, 40);
            check("part redraw from the objects");
        }
    }
    SetMultiThread(true);
}
