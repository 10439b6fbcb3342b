// The engine runs: the stroke series on its private set, the pointer stroke,
// the view runs with and without a document, and the file checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "BenchTestSupport.h"
#include "devtools/BenchArc.h"
#include "devtools/BenchWindow.h"
#include "devtools/EngineBenchRuns.h"
#include "devtools/MangaEngineSet.h"
#include "document/LumbraManager.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineMerged.h"
#include "document/MangaLayer.h"
#include "foundation/MultiThread.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

using namespace reru;

namespace {

// The switch is read when the guard is made and written back when it goes out of scope, also when
// an ASSERT leaves the test early. Declare it before the first SetMultiThread, or it would save
// the changed value.
struct MultiThreadGuard {
    bool was = IsMultiThread();
    ~MultiThreadGuard() { SetMultiThread(was); }
};

// A document of the private set with a screen-less window, as the command
// line tool opens one.
struct ViewedDocument {
    // The view of 200 x 150 is centred on the middle of the 400 x 300 page, so it lies wholly
    // inside it. Filling the layer gives the view runs and the file runs real pixels to work on.
    ViewedDocument()
    {
        set.NewDocument(400, 300, 600);
        set.SetViewSize(200, 150);
        set.GetView()->CenterOn(200, 150);
        set.GetEngine()->GetLayer(0)->GetTile32().Fill(0xFFFFFFFFu);
        doc = {set.GetEngine(), set.GetView(), &window};
    }
    // doc holds pointers to the two members above it, so they are declared first and outlive it. A
    // copy of this struct would still point into the original.
    CMangaEngineSet set;
    CBenchWindow window{200, 150};
    TBenchDocument doc;
};

} // namespace

TEST(StrokeBench, NineResultsThreeSlotLinesTwoBlanksInStepOrder)
{
    MultiThreadGuard guard;
    // Off at the start, so that the check at the end shows a change made by the run.
    SetMultiThread(false);
    bt::RecordingSink sink;
    // Every reading of the clock is 5 ms after the last. A result of 5 ms therefore means one
    // reading before and one after the measured work; an extra reading between them would show as
    // 10.
    bt::StepClock clock(5);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    RunStroke(ctx);
    // "slots" stands for a line whose numbers are not fixed here and are checked just for their
    // form, three numbers with commas between. The other lines must match exactly.
    const std::vector<std::string> shape = {
        "Stroke (Pen): 5 ms",
        "Stroke (Pen/NC): 5 ms",
        "Stroke (Air): 5 ms",
        "",
        "UI Stroke (R 500): 5 ms",
        "slots",
        "UI Stroke (R 100): 5 ms",
        "UI Stroke (R 500 / 50%): 5 ms",
        "slots",
        "UI Stroke (R 500 / 33%): 5 ms",
        "slots",
        "",
        "UI Stroke (1bpp / 33%): 5 ms",
        "UI Stroke (1bpp / 33% / S): 5 ms",
    };
    // An ASSERT, because the loop below indexes sink.lines by the length of shape.
    ASSERT_EQ(sink.lines.size(), shape.size());
    const std::regex slotLine("[0-9]+,[0-9]+,[0-9]+");
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == "slots")
            EXPECT_TRUE(std::regex_match(sink.lines[i], slotLine)) << i << ": " << sink.lines[i];
        else
            EXPECT_EQ(sink.lines[i], shape[i]) << i;
    }
    EXPECT_TRUE(IsMultiThread()) << "the stroke series leaves multithreading on";
}

TEST(StrokeBench, APointerStrokeDrawsThroughTheInputHandler)
{
    CMangaEngineSet set;
    set.SetViewSize(300, 300);
    set.NewDocument(300, 300, 600);
    set.GetView()->CenterOn(150, 150);
    set.GetControl()->GetBrushInfo()->size = 10.0;
    set.GetControl()->SetForeColor(0xFFFF0000u);
    CBenchWindow window(300, 300);
    const CImageTile32& pixels = set.GetEngine()->GetLayer(0)->GetTile32();
    // The page has to start without tiles; otherwise a coloured pixel later would not prove that
    // the stroke drew it.
    ASSERT_FALSE(pixels.AnyTile());

    std::vector<CVector2<double>> points;
    // Eleven points from x 50 to 250 at y 150, so i = 5 lands exactly on the pixel checked below.
    // The pixel at y 50 is 100 away, far outside a brush of size 10, and must stay empty.
    for (int i = 0; i <= 10; ++i)
        points.emplace_back(50.0 + 20.0 * i, 150.0);
    PlayPointerStroke(&window, set, points);
    EXPECT_NE(pixels.GetPixel(150, 150), 0u) << "the stroke drew along its points";
    EXPECT_EQ(pixels.GetPixel(150, 50), 0u);
    EXPECT_FALSE(set.GetEvent() == nullptr);

    // A single point is a press and a release: one dab.
    set.NewDocument(300, 300, 600);
    // The layer is fetched again after NewDocument; the reference pixels was taken from the first
    // document and is not used for the second one.
    PlayPointerStroke(&window, set, {{100.0, 100.0}});
    EXPECT_NE(set.GetEngine()->GetLayer(0)->GetTile32().GetPixel(100, 100), 0u);
}

TEST(ViewBench, WithoutADocumentOnlyNoActiveChild)
{
    for (auto run : {RunUpdateViewM, RunUpdateViewSC}) {
        bt::RecordingSink sink;
        // The old line has to be gone afterwards, so the run clears the sink even when it has no
        // document to measure.
        sink.lines = {"old"};
        bt::StepClock clock(1);
        TBenchContext ctx = bt::SmallContext(sink, clock);
        run(ctx, nullptr);
        EXPECT_EQ(sink.lines, std::vector<std::string>{"No Active Child"});
    }
}

TEST(ViewBench, MergedCacheRunRestoresWhatItChanged)
{
    MultiThreadGuard guard;
    // Both starting values are tried: with one alone, a run that simply left the switch at that
    // value would pass as restoring it.
    for (bool multi : {false, true}) {
        SetMultiThread(multi);
        ViewedDocument d;
        CMangaEngineMerged* merged = d.set.GetEngine()->GetMerged();
        ASSERT_NE(merged, nullptr);
        // The cache is off before the run, so its timings with the cache must be followed by
        // switching it off again.
        merged->SetEnabled(false);
        bt::RecordingSink sink;
        bt::StepClock clock(2);
        TBenchContext ctx = bt::SmallContext(sink, clock);
        RunUpdateViewM(ctx, &d.doc);
        // The (MT) lines appear with the switch off as well, since the run sets the switch itself
        // for its steps.
        EXPECT_EQ(sink.lines, (std::vector<std::string>{"merged: 2 ms", "no cache: 2 ms", "cached: 2 ms",
                                                        "no cache (MT): 2 ms", "cached (MT): 2 ms"}));
        EXPECT_FALSE(merged->IsEnabled());
        EXPECT_EQ(IsMultiThread(), multi);
    }
}

TEST(ViewBench, ScrollCacheRunTimesBothModesAndLeavesTheCacheOn)
{
    MultiThreadGuard guard;
    SetMultiThread(false);
    CMangaSystem* system = LumbraManager::GetInstance()->GetSystem();
    // This switch belongs to the application's own system, not to the private set, so other tests
    // share it and it has to be put back at the end.
    const bool was = system->ScrollCache();
    // Off beforehand, so that finding it on later is the run's doing.
    system->SetScrollCache(false);
    ViewedDocument d;
    bt::RecordingSink sink;
    bt::StepClock clock(3);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    RunUpdateViewSC(ctx, &d.doc);
    // The same four timings under two headings, with one blank line between the blocks: eleven
    // lines in all.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Single Thread", "No SC: 3 ms", "SC: 3 ms", "SC: 3 ms",
                                                    "SC Disabled: 3 ms", "", "Multi Thread", "No SC: 3 ms",
                                                    "SC: 3 ms", "SC: 3 ms", "SC Disabled: 3 ms"}));
    // The two switches end differently: the scroll cache stays on although it began off, while
    // multithreading returns to its starting value.
    EXPECT_TRUE(system->ScrollCache());
    EXPECT_FALSE(IsMultiThread());
    system->SetScrollCache(was);
}

TEST(ViewBench, ScrollCacheRunRefusesDocumentsWithVisibleObjects)
{
    ViewedDocument d;
    CMangaEngine& engine = *d.set.GetEngine();
    int index = 0;
    CMangaLayer* layer = engine.AddVectorLayer(index, false);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(engine.InsertVector(layer, 0), nullptr);
    // Without a visible object the run would measure as usual, so this condition is asserted
    // before the refusal is tested.
    ASSERT_GT(engine.CountVisibleObjects(), 0);
    bt::RecordingSink sink;
    bt::StepClock clock(3);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    RunUpdateViewSC(ctx, &d.doc);
    // One line and no heading: the refusal comes before any timing is written.
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Bad Test Data"});
}

TEST(TvpBench, ExportThenValidateAndADamagedFile)
{
    // The word in the folder name differs from test to test in this group, so tests sharing a seed
    // do not delete each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tv_devbench_tvp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "page.tvp").string();
    const std::string bad = (dir / "bad.tvp").string();

    ViewedDocument d;
    bt::RecordingSink sink;
    // This line must survive: the export and the validation append to the sink, unlike the view
    // runs, which clear it.
    sink.lines = {"kept"};
    bt::StepClock clock(11);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    EXPECT_TRUE(RunExportTvp(ctx, *d.set.GetEngine(), good, false));
    // Has to follow the export, which creates the file it reads.
    RunValidTvp(ctx, good);
    {
        std::FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a document", f);
        // Closed before the validation, so that the buffered text is really in the file when it is
        // read.
        std::fclose(f);
    }
    RunValidTvp(ctx, bad);
    RunValidTvp(ctx, (dir / "missing.tvp").string());
    // A validation appends a blank line, the path and the verdict. A damaged and a missing file
    // get the same verdict, so the path is what tells them apart.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"kept", "Export: 11 ms", "", good, "Valid TVP", "", bad,
                                                    "Invalid TVP", "", (dir / "missing.tvp").string(),
                                                    "Invalid TVP"}));
    std::filesystem::remove_all(dir);
}

TEST(TvpBench, SaveFastWithoutADocumentLeavesTheSinkEmpty)
{
    bt::RecordingSink sink;
    sink.lines = {"old"};
    bt::StepClock clock(1);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    RunSaveFast(ctx, nullptr, "/tmp/unused.tvp");
    // The sink is cleared, but no message follows, unlike the view runs without a document.
    EXPECT_TRUE(sink.lines.empty());
}

TEST(TvpBench, SaveFastReportsItsStepsAndLeavesNoTemporaryPart)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tv_devbench_fast_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    ViewedDocument d;
    bt::RecordingSink sink;
    bt::StepClock clock(4);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    // The trailing slash is needed where file names are appended to the folder as plain text.
    ctx.folder = dir.string() + "/";
    // The document was saved before: the fast save builds on that file.
    const std::string previous = (dir / "previous.tvp").string();
    ASSERT_TRUE(RunExportTvp(ctx, *d.set.GetEngine(), previous, false));
    // The engine's name is the path of the earlier save; it has to be set after that file exists
    // and before the fast save starts.
    d.set.GetEngine()->SetName(Utf8ToWide(previous));
    const std::string target = (dir / "fast.tvp").string();
    RunSaveFast(ctx, d.set.GetEngine(), target);
    // Three opening lines, four steps, a blank line and at least one more make nine. Asserted
    // first, because the fixed indexes up to 7 rely on it.
    ASSERT_GE(sink.lines.size(), 9u);
    EXPECT_EQ(sink.lines[0], "SaveFast: 4 ms");
    EXPECT_EQ(sink.lines[1], "Save Success");
    EXPECT_EQ(sink.lines[2], "");
    const char* steps[] = {"Bench (Save Edited): ", "Bench (Read Core Info): ", "Bench (Merge): ",
                           "Bench (Valid): "};
    // rfind with position 0 tries just the start of the line, so this is a test for a prefix. What
    // follows the label is left open.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sink.lines[3 + i].rfind(steps[i], 0), 0u) << sink.lines[3 + i];
    EXPECT_EQ(sink.lines[7], "");
    // The number of layer lines is not fixed; blank lines are allowed among them.
    for (size_t i = 8; i < sink.lines.size(); ++i)
        EXPECT_TRUE(sink.lines[i].empty() || sink.lines[i].rfind("Bench Layer (", 0) == 0) << sink.lines[i];
    EXPECT_TRUE(std::filesystem::exists(target));
    // Both temporary parts must be gone, while the target stays.
    EXPECT_FALSE(std::filesystem::exists(dir / "save_fast_tmp.tvr"));
    EXPECT_FALSE(std::filesystem::exists(dir / "save_fast_tmp.tvrbin"));
    std::filesystem::remove_all(dir);
}

TEST(TvpBench, ImportDiffBringsBackTheSavedLayerAndRefusesADamagedFile)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tv_devbench_diff_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    ViewedDocument d;
    CMangaEngine& engine = *d.set.GetEngine();
    bt::RecordingSink sink;
    bt::StepClock clock(1);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    const std::string saved = (dir / "saved.tvp").string();
    ASSERT_TRUE(RunExportTvp(ctx, engine, saved, false));

    // Painted over after the save, so that the white pixel found later can only come from the
    // file.
    engine.GetLayer(0)->GetTile32().Fill(0xFF0000FFu);
    ASSERT_TRUE(RunImportDiff(engine, saved));
    EXPECT_EQ(engine.GetLayers().Count(), 1) << "no layer added";
    EXPECT_EQ(engine.GetLayer(0)->GetTile32().GetPixel(10, 10), 0xFFFFFFFFu);

    // Painted again, because the import that worked has turned the page white; a refused import
    // must leave this colour in place.
    engine.GetLayer(0)->GetTile32().Fill(0xFF0000FFu);
    const std::string bad = (dir / "bad.tvp").string();
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("damaged", f);
    std::fclose(f);
    EXPECT_FALSE(RunImportDiff(engine, bad));
    EXPECT_EQ(engine.GetLayer(0)->GetTile32().GetPixel(10, 10), 0xFF0000FFu) << "the document untouched";
    std::filesystem::remove_all(dir);
}
