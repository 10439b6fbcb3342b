// Floating content is shown as it will be put down: the page composed while a move or a transform
// of a selection waits is, pixel for pixel, the page after the move or the transform is applied,
// for a single layer and for a folder whose members go through a mask, at full size and at a
// reduced level. A folder's transform once showed the folder's composed picture transformed
// while the apply transformed its members one by one, the mask's part outside the selection
// staying: the two ended apart wherever the mask crossed the selection.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "edit/LayerMove.h"
#include "foundation/MultiThread.h"
#include "edit/LayerTransform.h"
#include "tests/edit/EditTestSupport.h"
#include "view/LayerCompose.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

constexpr int kSize = 128;
constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
// The mask hides its group above this row.
constexpr int kMaskEdge = 60;

// What a member of the folder is.
enum class Kind { k32, k8, k8Screened, k1 };

const char* Name(Kind k)
{
    switch (k) {
    case Kind::k32: return "32-bit";
    case Kind::k8: return "8-bit";
    case Kind::k8Screened: return "screened 8-bit";
    case Kind::k1: return "1-bit";
    }
    return "?";
}

// A 128 x 128 page: a screened tone along the bottom, outside the folder; a folder over it holding
// a red layer of the case's kind with content of many values, and a mask layer hiding the rows
// above 60; a rectangle selection (20, 40) - (99, 89) across the mask's edge. The folder is current.
struct Page : et::EditFixture {
    explicit Page(Kind colour, int maskKind = CMangaLayer::k8bpp) : et::EditFixture(kSize, kSize)
    {
        tone = AddLayer(CMangaLayer::k8bpp);
        tone->GetTile8().FillRect(0, 100, kSize, 28, 100);
        tone->SetHalftone(1, 30, true);
        tone->Update();
        red = AddLayer(colour == Kind::k32 ? CMangaLayer::k32bpp
                       : colour == Kind::k1 ? CMangaLayer::k1bpp
                                            : CMangaLayer::k8bpp);
        red->SetColor(kRed);
        for (int y = 10; y < 118; ++y)
            for (int x = 10; x < 118; ++x) {
                red->GetTile32().SetPixel(x, y, 0xFF000000u | uint32_t(200 + x % 56) << 16 | uint32_t(y % 64));
                red->GetTile8().SetPixel(x, y, uint8_t(120 + (x * 3 + y) % 136));
                red->GetTile1().SetPixel(x, y, uint8_t((x / 3 + y / 5) % 3 != 0));
            }
        if (colour == Kind::k8Screened)
            red->SetHalftone(1, 40, true);
        red->Update();
        mask = AddLayer(maskKind);
        mask->SetMasking(true);
        if (maskKind == CMangaLayer::k1bpp)
            mask->GetTile1().FillRect(0, 0, kSize, kMaskEdge, 1);
        else
            mask->GetTile8().FillRect(0, 0, kSize, kMaskEdge, 255);
        mask->Update();
        folder = AddLayer(CMangaLayer::kFolder);
        red->SetParentId(folder->GetId());
        mask->SetParentId(folder->GetId());
        Selection().FillRect(20, 40, 80, 50, 255);
    }

    // The page's layers over white paper at a level (0 full size, 1 half), as the view composes
    // them: floating content included.
    CImage32 Composed(int level)
    {
        const int size = kSize >> level;
        CImage32 picture(size, size);
        picture.Fill(kPaper);
        view.GetDraw()->DrawLayers(picture, NRECT(0, 0, kSize, kSize), level, 1.0 / (1 << level), true, -1, 0);
        return picture;
    }

    // The same rendered as a redraw renders it, in bands on the workers, with the paper and the
    // selection's tint (shown only while nothing floats).
    CImage32 Rendered()
    {
        CImage32 picture(kSize, kSize);
        view.GetDraw()->DrawRegionStrips(&picture, NRECT(0, 0, kSize, kSize), 0, 1.0, true);
        return picture;
    }

    CMangaViewFloating& F() { return *view.GetFloating(); }

    CMangaLayer* tone = nullptr;
    CMangaLayer* red = nullptr;
    CMangaLayer* mask = nullptr;
    CMangaLayer* folder = nullptr;
};

// A move or a transform of the selection, begun and given its parameters; true when it is put
// down by the move command, else by the transform's apply.
struct Action {
    const char* name;
    std::function<void(CMangaViewFloating&)> begin;
    bool move;
    int filter;
};

const Action kActions[] = {
    {"free transform stretched upwards",
     [](CMangaViewFloating& f) {
         f.BeginFreeTransform();
         f.SetScaleY(1.5);
         f.SetMoveY(-f.GetRect().height * 0.25);
     },
     false, 1},
    {"free transform turned and narrowed",
     [](CMangaViewFloating& f) {
         f.BeginFreeTransform();
         f.SetAngle(0.3);
         f.SetScaleX(0.8);
     },
     false, 2},
    {"perspective with its top pulled up and apart",
     [](CMangaViewFloating& f) {
         f.BeginFreeTransform();
         f.SetPerspectiveMode();
         f.UpdateCorners();
         const NPOINT a = f.GetCorner(0), b = f.GetCorner(1);
         f.SetCorner(0, NPOINT(a.x - 9, a.y - 18));
         f.SetCorner(1, NPOINT(b.x + 9, b.y - 18));
     },
     false, 1},
    {"mesh with its top row pulled up",
     [](CMangaViewFloating& f) {
         f.BeginMesh();
         for (int column = 0; column < f.GetMeshCountX(); ++column) {
             const NPOINT p = f.GetMeshPoint(column, 0);
             f.SetMeshPoint(column, 0, NPOINT(p.x, p.y - 15));
         }
         const NPOINT m = f.GetMeshPoint(2, 2);
         f.SetMeshPoint(2, 2, NPOINT(m.x + 7, m.y - 4));
     },
     false, 0},
    {"move up and right",
     [](CMangaViewFloating& f) {
         f.BeginMove(true, false);
         f.MoveBy(13.2, -17.4);
     },
     true, 0},
    {"copy moved down",
     [](CMangaViewFloating& f) {
         f.BeginMove(false, false);
         f.MoveBy(30, 6);
     },
     true, 0},
};

// Bands drawn on the workers while it lives.
struct ThreadsOn {
    ThreadsOn() : before(IsMultiThread()) { SetMultiThread(true); }
    ~ThreadsOn() { SetMultiThread(before); }
    bool before;
};

int CountDifferent(const CImage32& a, const CImage32& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// Which layer the selection is lifted off.
enum class Lifted { kFolder, kColourLayer, kMaskLayer };

const char* Name(Lifted l)
{
    switch (l) {
    case Lifted::kFolder: return "the folder";
    case Lifted::kColourLayer: return "the layer under the mask";
    case Lifted::kMaskLayer: return "the mask";
    }
    return "?";
}

void MakeCurrent(et::EditFixture& page, const CMangaLayer* layer)
{
    for (int i = 0; i < page.engine.GetLayers().Count(); ++i)
        if (page.engine.GetLayer(i) == layer)
            page.engine.SetCurrentLayer(i);
}

void PutDown(Page& page, const Action& a)
{
    if (a.move)
        ASSERT_EQ(CommitFloatingMove(&page.input), 0x123u);
    else
        ASSERT_EQ(ApplyFloatingTransform(&page.input, a.filter), 0x123u);
    ASSERT_FALSE(page.F().IsActive() || page.F().IsMoving());
}

} // namespace

// Every member kind under a mask of 8 or 1 bit, every way of transforming and moving, lifted off
// the folder or off one of its layers: the page shown while the content floats is the page it is
// put down as, at full size and at half size.
TEST(FloatingPutDown, ThePreviewIsThePageItIsPutDownAsWhereAMaskCrossesTheSelection)
{
    const ThreadsOn threads;
    for (const Lifted lifted : {Lifted::kFolder, Lifted::kColourLayer, Lifted::kMaskLayer})
        for (const Kind colour : {Kind::k32, Kind::k8, Kind::k8Screened, Kind::k1})
            for (const int maskKind : {CMangaLayer::k8bpp, CMangaLayer::k1bpp})
                for (const Action& a : kActions) {
                    SCOPED_TRACE(std::string(a.name) + " of " + Name(lifted) + ", a " + Name(colour) +
                                 " layer under a " + (maskKind == CMangaLayer::k8bpp ? "8-bit" : "1-bit") + " mask");
                    Page page(colour, maskKind);
                    MakeCurrent(page, lifted == Lifted::kFolder        ? page.folder
                                      : lifted == Lifted::kColourLayer ? page.red
                                                                       : page.mask);
                    page.view.GetDraw()->SetSampling(a.filter);
                    const CImage32 before = page.Composed(0);
                    a.begin(page.F());
                    const CImage32 shown = page.Composed(0), shownHalf = page.Composed(1);
                    const CImage32 rendered = page.Rendered();
                    PutDown(page, a);
                    if (lifted != Lifted::kMaskLayer) {
                        EXPECT_GT(CountDifferent(before, shown), 0) << "the preview shows the change";
                    }
                    EXPECT_EQ(CountDifferent(shown, page.Composed(0)), 0) << "full size";
                    EXPECT_EQ(CountDifferent(shownHalf, page.Composed(1)), 0) << "half size";
                    page.Selection().Clear();
                    EXPECT_EQ(CountDifferent(rendered, page.Rendered()), 0) << "rendered in bands";
                }
}

// A feathered selection across the mask's edge, moved sideways with the folder (by the move tool
// and by a transform): the mask's part over a partly selected pixel both stays and goes along, so
// neither the part of the red that stays nor the part that goes shows where the mask hid it. Split
// by the selection's degree like the red, the mask left a line of half-transparent red on both
// sides, in the preview and after.
TEST(FloatingPutDown, AFeatheredSelectionAcrossAMaskShowsNoneOfTheColourTheMaskHides)
{
    const Action moves[] = {
        {"moved", [](CMangaViewFloating& f) {
             f.BeginMove(true, false);
             f.MoveBy(50, 0);
         },
         true, 0},
        {"transformed", [](CMangaViewFloating& f) {
             f.BeginFreeTransform();
             f.SetMoveX(50);
         },
         false, 1},
    };
    // Bits go along or stay whole where values divide: a layer of bits under a mask of values, or
    // the other way round, showed what the mask hid where the selection is partial.
    const struct {
        Kind colour;
        int mask;
    } pairs[] = {{Kind::k32, CMangaLayer::k1bpp}, {Kind::k8, CMangaLayer::k1bpp}, {Kind::k1, CMangaLayer::k8bpp},
                 {Kind::k32, CMangaLayer::k8bpp}, {Kind::k8Screened, CMangaLayer::k8bpp}};
    for (const auto& pair : pairs)
        for (const Action& a : moves) {
            SCOPED_TRACE(std::string(a.name) + ", a " + Name(pair.colour) + " layer under a " +
                         (pair.mask == CMangaLayer::k8bpp ? "8-bit" : "1-bit") + " mask");
            Page page(pair.colour, pair.mask);
            page.view.GetDraw()->SetSampling(a.filter);
            // Rows 40 to 69 rise from nothing to whole (row 59 of the mask at 161), down to row 95;
            // columns 10 to 39.
            CImageTile8& selection = page.Selection();
            selection.Clear();
            for (int y = 41; y < 96; ++y)
                for (int x = 10; x < 40; ++x)
                    selection.SetPixel(x, y, uint8_t(y < 70 ? (y - 40) * 255 / 30 : 255));
            const CImage32 before = page.Composed(0);
            a.begin(page.F());
            const CImage32 shown = page.Composed(0);
            PutDown(page, a);
            const CImage32 put = page.Composed(0);
            EXPECT_EQ(CountDifferent(shown, put), 0);
            int hidden = 0;
            for (int y = 0; y < kMaskEdge; ++y)
                for (int x = 0; x < kSize; ++x) {
                    ASSERT_EQ(before.GetPixel(x, y), kPaper);
                    hidden += shown.GetPixel(x, y) != kPaper;
                    hidden += put.GetPixel(x, y) != kPaper;
                }
            EXPECT_EQ(hidden, 0) << "pixels the mask hides show colour";
            EXPECT_GT(CountDifferent(before, put), 0) << "the selection moved";
        }
}

// While a folder's or a layer's content floats, a screened tone elsewhere on the page keeps its
// dots: only the layers that are moved or transformed may be drawn otherwise. A transform once
// drew every screened layer of the page as its flat grey.
TEST(FloatingPutDown, AScreenedToneElsewhereKeepsItsDotsWhileContentFloats)
{
    for (const Lifted lifted : {Lifted::kFolder, Lifted::kColourLayer})
        for (const Action& a : kActions) {
            SCOPED_TRACE(std::string(a.name) + " of " + Name(lifted));
            Page page(Kind::k32);
            MakeCurrent(page, lifted == Lifted::kFolder ? page.folder : page.red);
            const CImage32 before = page.Composed(0);
            int dots = 0;
            for (int x = 0; x < kSize; ++x)
                dots += before.GetPixel(x, 110) != kPaper;
            ASSERT_GT(dots, 0);
            ASSERT_LT(dots, kSize) << "the tone shows dots and paper between them";
            a.begin(page.F());
            const CImage32 shown = page.Composed(0);
            int changed = 0;
            for (int y = 100; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    changed += shown.GetPixel(x, y) != before.GetPixel(x, y);
            EXPECT_EQ(changed, 0) << "the tone's rows changed while the content floats";
            page.F().Cancel();
        }
}

// A render that draws screened layers from their values, of a black tone of 128 in a folder whose
// mask around it is a grey of 128, while part of the tone floats (moved, and transformed): the
// group is drawn in passes, the tone's values taken where it floats from what the put-down will
// leave, so the picture is the one after the put-down and the moved part shows its masked dots'
// average, a quarter of black (191) over white, with white where it was lifted off. Taken from
// the tone's own values (lifted out of them), the passes showed none of the part where it goes.
TEST(FloatingPutDown, AToneAveragedInPassesUnderAFoldersGreyMaskIsShownWhereItIsPutDown)
{
    const Action moves[] = {
        {"moved", [](CMangaViewFloating& f) {
             f.BeginMove(true, false);
             f.MoveBy(40, 30);
         },
         true, 0},
        {"transformed", [](CMangaViewFloating& f) {
             f.BeginFreeTransform();
             f.SetMoveX(40);
             f.SetMoveY(30);
         },
         false, 0},
    };
    for (const Action& a : moves) {
        SCOPED_TRACE(a.name);
        et::EditFixture page(kSize, kSize);
        page.engine.SetDpi(600);
        CMangaLayer* tone = page.AddLayer(CMangaLayer::k8bpp);
        tone->SetColor(0xFF000000u);
        tone->GetTile8().FillRect(10, 10, 60, 60, 128);
        tone->SetHalftone(1, 60, true);
        tone->Update();
        tone->UpdateHalftone();
        CMangaLayer* inner = page.AddLayer(CMangaLayer::kFolder);
        CMangaLayer* mask = page.AddLayer(CMangaLayer::k8bpp);
        mask->SetMasking(true);
        mask->GetTile8().FillRect(0, 0, kSize, kSize, 128);
        mask->Update();
        CMangaLayer* outer = page.AddLayer(CMangaLayer::kFolder);
        tone->SetParentId(inner->GetId());
        inner->SetParentId(outer->GetId());
        mask->SetParentId(outer->GetId());
        MakeCurrent(page, tone);
        page.Selection().FillRect(20, 20, 30, 30, 255);
        const auto values = [&page](bool floating) {
            CImage32 picture(kSize, kSize);
            picture.Fill(kPaper);
            TLayerComposeArgs args;
            args.halftoneDots = false;
            args.floating = floating ? page.view.GetFloating() : nullptr;
            ComposeLayers(page.engine, picture, args);
            return picture;
        };
        const CImage32 before = values(false);
        ASSERT_NEAR(int(before.GetPixel(35, 35) & 0xFF), 191, 1) << "the tone's masked dots' average";
        a.begin(*page.view.GetFloating());
        const CImage32 shown = values(true);
        if (a.move)
            ASSERT_EQ(CommitFloatingMove(&page.input), 0x123u);
        else
            ASSERT_EQ(ApplyFloatingTransform(&page.input, a.filter), 0x123u);
        const CImage32 put = values(false);
        EXPECT_EQ(CountDifferent(shown, put), 0);
        EXPECT_NEAR(int(shown.GetPixel(75, 65) & 0xFF), 191, 1) << "where the part goes";
        EXPECT_EQ(shown.GetPixel(35, 35), kPaper) << "where it was lifted off";
        EXPECT_NEAR(int(shown.GetPixel(15, 15) & 0xFF), 191, 1) << "the tone outside the selection";
    }
}
