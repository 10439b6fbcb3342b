#include <gtest/gtest.h>

#include "edit/LayerOrder.h"
#include "tests/edit/LayerTestSupport.h"

using namespace reru;
using et::LayerFixture;

namespace {

constexpr int k32 = CMangaLayer::k32bpp;
constexpr int kDir = CMangaLayer::kFolder;

// Layers a .. g, top-level.
void Plain(LayerFixture& f, const char* names)
{
    for (const char* c = names; *c; ++c)
        f.Layer(k32, std::wstring(1, wchar_t(*c)));
}

} // namespace

TEST(MoveLayerTo, ASingleLayerLandsJustBelowTheLayerAtTheTarget)
{
    const struct {
        int target, source;
        const char* stack;
        int index;
    } cases[] = {
        {5, 2, "a b d e c f g", 4},
        {2, 5, "a b f c d e g", 2},
        {7, 0, "b c d e f g a", 6},
        {0, 6, "g a b c d e f", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " to " << c.target);
        LayerFixture f;
        Plain(f, "abcdefg");
        f.engine.SetCurrentLayer(c.source);
        MoveLayerTo(&f.view, &f.undo, c.target, c.source, -1);
        EXPECT_EQ(f.Stack(), c.stack);
        EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), c.index);
        EXPECT_EQ(f.LastLabel(), "Layer (Insert)");
        EXPECT_EQ(f.LastKind(), 42);
        EXPECT_EQ(f.Undo(), 42);
        EXPECT_EQ(f.Stack(), "a b c d e f g");
        f.Redo();
        EXPECT_EQ(f.Stack(), c.stack);
    }
}

TEST(MoveLayerTo, TheLayerJoinsTheFolderBelowItOrTheOneGiven)
{
    LayerFixture f;
    Plain(f, "ab");
    f.Layer(kDir, L"F");
    f.Into(L"F", {L"b"});
    Plain(f, "cd");  // a b[F] F c d
    // Dropped between a and b: a's folder, that is none.
    MoveLayerTo(&f.view, &f.undo, 1, 4, -1);
    EXPECT_EQ(f.Stack(), "a d b[F] F c");
    // Dropped above F without a folder given: beside F.
    MoveLayerTo(&f.view, &f.undo, 4, 1, -1);
    EXPECT_EQ(f.Stack(), "a b[F] F d c");
    // Between b and F with the folder given: into it.
    MoveLayerTo(&f.view, &f.undo, 2, 3, f.Named(L"F")->GetId());
    EXPECT_EQ(f.Stack(), "a b[F] d[F] F c");
    // Dropped where it is: the layer below (b) keeps it in F, no step.
    MoveLayerTo(&f.view, &f.undo, 3, 2, -1);
    EXPECT_EQ(f.Stack(), "a b[F] d[F] F c");
    EXPECT_EQ(f.undo.GetCount(), 3);
    f.Undo();
    EXPECT_EQ(f.Stack(), "a b[F] F d c");
    // Nothing to change: no step.
    MoveLayerTo(&f.view, &f.undo, 2, 2, f.Named(L"F")->GetId());
    MoveLayerTo(&f.view, &f.undo, 9, 3, -1);
    MoveLayerTo(&f.view, &f.undo, 2, -1, -1);
    EXPECT_EQ(f.undo.GetCount(), 3);
    EXPECT_EQ(f.undo.GetUndone(), -1);
}

TEST(MoveLayerTo, AFolderMovesWithItsMembersButNeverIntoItself)
{
    LayerFixture f;
    f.Layer(kDir, L"H");
    Plain(f, "a");
    Plain(f, "g");
    f.Layer(kDir, L"G");
    f.Into(L"G", {L"g"});
    Plain(f, "m");
    f.Layer(kDir, L"F");
    f.Into(L"F", {L"G", L"m"});
    Plain(f, "b");
    // H a g[G] G[F] m[F] F b, H below so that the run can go into it.
    f.engine.GetLayers().Move(6, 0);
    const int folder = f.IndexOf(L"F");
    f.engine.SetCurrentLayer(folder);

    // Just above one of its own members, and into its own subfolder (the
    // layer below is g, whose folder is G): both refused without a step.
    for (int target : {2, 3, 4})
        MoveLayerTo(&f.view, &f.undo, target, folder, -1);
    MoveLayerTo(&f.view, &f.undo, 7, folder, f.Named(L"G")->GetId());
    MoveLayerTo(&f.view, &f.undo, 7, folder, f.Named(L"F")->GetId());
    EXPECT_EQ(f.Stack(), "a g[G] G[F] m[F] F b H");
    EXPECT_EQ(f.undo.GetCount(), 0);

    // Above b: the whole run moves, and stays current.
    MoveLayerTo(&f.view, &f.undo, 6, folder, -1);
    EXPECT_EQ(f.Stack(), "a b g[G] G[F] m[F] F H");
    EXPECT_EQ(f.CurrentName(), "F");
    EXPECT_EQ(f.LastLabel(), "Layer (Inserts)");
    EXPECT_EQ(f.LastKind(), 43);
    // Into H, given as the folder, where it is: only the folder changes.
    MoveLayerTo(&f.view, &f.undo, 6, f.IndexOf(L"F"), f.Named(L"H")->GetId());
    EXPECT_EQ(f.Stack(), "a b g[G] G[F] m[F] F[H] H");
    // Down to the bottom, taking the folder of nothing below: top level.
    MoveLayerTo(&f.view, &f.undo, 0, f.IndexOf(L"F"), -1);
    EXPECT_EQ(f.Stack(), "g[G] G[F] m[F] F a b H");
    f.Undo();
    f.Undo();
    f.Undo();
    EXPECT_EQ(f.Stack(), "a g[G] G[F] m[F] F b H");
}

TEST(MoveSelectedLayersTo, AFolderAndALayerJoinAnotherFolderWhileTheMembersStay)
{
    LayerFixture f;
    Plain(f, "xy");
    f.Layer(kDir, L"T");
    f.Into(L"T", {L"x", L"y"});
    Plain(f, "mn");
    f.Layer(kDir, L"F");
    f.Into(L"F", {L"m", L"n"});
    Plain(f, "p");  // x[T] y[T] T m[F] n[F] F p
    f.Select({L"p", L"F"});
    // Between x and y: T's folder.
    MoveSelectedLayersTo(&f.view, &f.undo, 1, -1);
    EXPECT_EQ(f.Stack(), "x[T] m[F] n[F] F[T] p[T] y[T] T");
    EXPECT_EQ(f.CurrentName(), "p");
    EXPECT_EQ(f.SelectedFlags(), "0111100");  // the members are selected now too
    EXPECT_EQ(f.LastLabel(), "Layer (Inserts)");
    EXPECT_EQ(f.LastKind(), 43);
    f.Undo();
    EXPECT_EQ(f.Stack(), "x[T] y[T] T m[F] n[F] F p");
}

TEST(MoveSelectedLayersTo, MembersStayWithTheirFolderWhenADeeperLayerIsTheTopmostMoved)
{
    LayerFixture f;
    Plain(f, "mn");
    f.Layer(kDir, L"F");
    f.Into(L"F", {L"m", L"n"});
    Plain(f, "q");
    f.Layer(kDir, L"G");
    f.Into(L"G", {L"q"});
    Plain(f, "z");  // m[F] n[F] F q[G] G z
    f.Select({L"q", L"F"});
    MoveSelectedLayersTo(&f.view, &f.undo, 6, -1);
    // q left its folder; m and n stayed with theirs.
    EXPECT_EQ(f.Stack(), "G z m[F] n[F] F q");
}

TEST(MoveSelectedLayersTo, ATargetInsideAMovedFolderIsRefused)
{
    LayerFixture f;
    Plain(f, "mn");
    f.Layer(kDir, L"F");
    f.Into(L"F", {L"m", L"n"});
    Plain(f, "p");
    f.Select({L"p", L"F"});
    MoveSelectedLayersTo(&f.view, &f.undo, 1, -1);
    MoveSelectedLayersTo(&f.view, &f.undo, 0, f.Named(L"F")->GetId());
    EXPECT_EQ(f.Stack(), "m[F] n[F] F p");
    EXPECT_EQ(f.undo.GetCount(), 0);
}

TEST(MoveLayersByDrag, MovesOneOrTheSelectedLayersAndAsksForTheLayoutRefresh)
{
    LayerFixture f;
    Plain(f, "abcd");
    f.engine.SetCurrentLayer(0);
    EXPECT_EQ(MoveLayersByDrag(&f.view, &f.undo, 3, 0, -1), 0x920u);
    EXPECT_EQ(f.Stack(), "b c a d");
    EXPECT_EQ(f.LastKind(), 42);
    f.Select({L"b", L"d"});
    EXPECT_EQ(MoveLayersByDrag(&f.view, &f.undo, 3, 0, -1), 0x920u);
    EXPECT_EQ(f.Stack(), "c b d a");
    EXPECT_EQ(f.LastKind(), 43);

    CMangaEngine::SetBusy(true);
    EXPECT_EQ(MoveLayersByDrag(&f.view, &f.undo, 0, 3, -1), 0u);
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.Stack(), "c b d a");
}
