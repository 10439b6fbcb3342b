/*
 * Runs timed engine measurements and native-file operations, with results written as text lines to
 * the context's sink or returned to the caller. The stroke run builds a private engine set, while
 * the two view runs redraw a document passed in and put back the multithreading setting they
 * found. Timed work follows one pattern: prepare, Start, do the work, then Result with a label, so
 * what is placed before Start is not counted. The file runs convert UTF-8 paths to wide strings
 * and hand the work to the load, save and validate functions.
 */
#include "devtools/EngineBenchRuns.h"

#include <vector>

#include "brush/BrushInfo.h"
#include "devtools/BenchArc.h"
#include "devtools/BenchWindow.h"
#include "devtools/MangaEngineSet.h"
#include "document/LumbraManager.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineMerged.h"
#include "edit/SelectCommands.h"
#include "fileformats/native/TVRSaveOption.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvpFastSave.h"
#include "foundation/MultiThread.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "input/BrushStrokePath.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"

namespace reru {

namespace {

// The timing slots 0, 1 and 2 of the engine, joined by ",".
std::string SlotLine()
{
    const CMangaBench& bench = CMangaBench::GetInstance();
    return std::to_string(bench.Elapsed(0)) + "," + std::to_string(bench.Elapsed(1)) + "," +
           std::to_string(bench.Elapsed(2));
}

} // namespace

void RunStroke(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    // The measurement is laid out on a 3000-pixel page; smaller pages (tests)
    // scale the path and the brushes along.
    const int side = ctx.sizes.stroke;
    // For a 300-pixel page k is 0.1, so the 500 brush becomes 50 and a point at 1500 moves to 150.
    const double k = side / 3000.0;
    const double centre = side / 2.0;
    CMangaEngineSet set;
    SetMultiThread(true);
    set.GetEngine()->SetCheckerBG(false);
    set.SetViewSize(side, side);
    CBenchWindow window(side, side);
    set.NewDocument(side, side, 600);
    set.GetView()->CenterOn(centre, centre);
    CMangaControl& control = *set.GetControl();
    control.GetBrushInfo()->size = 500.0 * k;
    std::vector<CVector2<double>> arc;
    MakeBenchArc(arc, 200);
    for (CVector2<double>& p : arc)
        p = CVector2<double>(p.x * k, p.y * k);

    CMangaEvent& event = *set.GetEvent();
    t.Start();
    BrushStrokePath(event, arc, false, true);
    t.Result("Stroke (Pen): ");
    // The same arc runs again with no new document between, so this stroke meets the pixels the
    // first one left.
    t.Start();
    BrushStrokePath(event, arc, false, true);
    t.Result("Stroke (Pen/NC): ");

    set.NewDocument(side, side, 600);
    control.GetBrushInfo()->SetAir();
    control.GetBrushInfo()->size = 500.0 * k;
    t.Start();
    BrushStrokePath(event, arc, false, true);
    t.Result("Stroke (Air): ");
    t.AddLine("");

    // The slot values are read right after the stroke, before the next one can replace them.
    auto uiStroke = [&](const char* label, bool slots) {
        t.Start();
        PlayPointerStroke(&window, set, arc);
        t.Result(label);
        if (slots)
            t.AddLine(SlotLine());
    };
    // Centring follows the zoom so that it works at the new scale. The size is set again because
    // the R 100 run left the brush at 100.
    auto zoomed = [&](double zoom) {
        set.GetView()->GetViewEvent()->SetZoom(&window, zoom);
        set.GetView()->CenterOn(centre, centre);
        control.GetBrushInfo()->size = 500.0 * k;
    };

    set.NewDocument(side, side, 600);
    control.SetForeColor(0xFFFF0000u);
    control.GetBrushInfo()->SetPen();
    control.GetBrushInfo()->size = 500.0 * k;
    uiStroke("UI Stroke (R 500): ", true);

    set.NewDocument(side, side, 600);
    control.GetBrushInfo()->size = 100.0 * k;
    uiStroke("UI Stroke (R 100): ", false);

    set.NewDocument(side, side, 600);
    zoomed(0.5);
    uiStroke("UI Stroke (R 500 / 50%): ", true);

    set.NewDocument(side, side, 600);
    zoomed(0.333);
    uiStroke("UI Stroke (R 500 / 33%): ", true);
    t.AddLine("");

    set.NewDocument1(side, side);
    zoomed(0.333);
    uiStroke("UI Stroke (1bpp / 33%): ", false);

    set.NewDocument1(side, side);
    zoomed(0.333);
    // Selecting before the clock starts keeps it out of the time; the selection is what sets this
    // run apart from the one above.
    SelectAll(&event);
    uiStroke("UI Stroke (1bpp / 33% / S): ", false);
}

void RunUpdateViewM(TBenchContext& ctx, const TBenchDocument* doc)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    if (!doc || !doc->engine || !doc->view) {
        t.AddLine("No Active Child");
        return;
    }
    CMangaEngineMerged* merged = doc->engine->GetMerged();
    const bool wasEnabled = merged && merged->IsEnabled();
    const bool wasMulti = IsMultiThread();
    if (merged) {
        merged->SetEnabled(true);
        // The cache is rendered to its end first, so the cached redraws below do not pay for
        // building it. The loop ignores percent, which the call needs as an argument.
        t.Start();
        int percent = 0;
        while (!merged->RenderStep(percent)) {
        }
        t.Result("merged: ");
    }
    // The switch is made after Start, so its cost counts. Without a merged cache the four redraws
    // still run, but cached and uncached then time the same thing.
    auto redraw = [&](bool cached, const char* label) {
        t.Start();
        if (merged)
            merged->SetEnabled(cached);
        doc->view->Redraw(doc->window);
        t.Result(label);
    };
    SetMultiThread(false);
    redraw(false, "no cache: ");
    redraw(true, "cached: ");
    SetMultiThread(true);
    redraw(false, "no cache (MT): ");
    redraw(true, "cached (MT): ");
    if (merged)
        merged->SetEnabled(wasEnabled);
    SetMultiThread(wasMulti);
    // One more redraw with the caller's settings back, so the window does not keep a test state.
    doc->view->Redraw(doc->window);
}

namespace {

// The first redraw follows ClearCache and finds nothing stored; the next two show what the scroll
// cache saves. It is switched on again at the end because the second, multithreaded pass needs it.
void ScrollCacheTest(CBenchTimer& t, const TBenchDocument& doc)
{
    doc.view->ClearCache();
    auto redraw = [&](const char* label) {
        t.Start();
        doc.view->Redraw(doc.window);
        t.Result(label);
    };
    redraw("No SC: ");
    redraw("SC: ");
    redraw("SC: ");
    CMangaSystem* system = LumbraManager::GetInstance()->GetSystem();
    system->SetScrollCache(false);
    redraw("SC Disabled: ");
    system->SetScrollCache(true);
}

} // namespace

void RunUpdateViewSC(TBenchContext& ctx, const TBenchDocument* doc)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    if (!doc || !doc->engine || !doc->view) {
        t.AddLine("No Active Child");
        return;
    }
    // Documents with visible vector objects are never served from the
    // scroll cache: timing them would show nothing.
    if (doc->engine->CountVisibleObjects() > 0) {
        t.AddLine("Bad Test Data");
        return;
    }
    const bool wasMulti = IsMultiThread();
    SetMultiThread(false);
    t.AddLine("Single Thread");
    ScrollCacheTest(t, *doc);
    t.AddLine("");
    SetMultiThread(true);
    t.AddLine("Multi Thread");
    ScrollCacheTest(t, *doc);
    SetMultiThread(wasMulti);
}

// Appends without clearing the sink, so results for several files can follow one another.
void RunValidTvp(TBenchContext& ctx, const std::string& path)
{
    ctx.sink->AddLine("");
    ctx.sink->AddLine(path);
    ctx.sink->AddLine(ValidateTvp(Utf8ToWide(path)) ? "Valid TVP" : "Invalid TVP");
}

// The time is reported for a failed save too; the caller learns the outcome from the return value.
bool RunExportTvp(TBenchContext& ctx, CMangaEngine& engine, const std::string& path, bool difference)
{
    CBenchTimer t(ctx);
    CTVRSaveOption options;
    options.modifiedOnly = difference ? 1 : 0;
    t.Start();
    const bool ok = SaveTvp(engine, Utf8ToWide(path), options);
    t.Result("Export: ");
    return ok;
}

bool RunImportDiff(CMangaEngine& engine, const std::string& path, const CFontList* fonts, TProgressFunc progress)
{
    CTVROpenInfo info;
    info.replaceById = 1;
    return LoadTvpFile(engine, Utf8ToWide(path), fonts, info, progress);
}

void RunSaveFast(TBenchContext& ctx, CMangaEngine* engine, const std::string& path)
{
    ctx.sink->Clear();
    if (!engine)
        return;
    CBenchTimer t(ctx);
    // The folder is joined without a separator, so it must end in one. The names are fixed, so two
    // runs at once need different folders.
    const std::wstring tmpXml = Utf8ToWide(ctx.folder + "save_fast_tmp.tvr");
    const std::wstring tmpPack = Utf8ToWide(ctx.folder + "save_fast_tmp.tvrbin");
    CTVRSaveFastInfo info;
    t.Start();
    const bool ok = SaveTvpFast(*engine, info, engine->GetName(), tmpXml, tmpPack, Utf8ToWide(path));
    t.Result("SaveFast: ");
    t.AddLine(ok ? "Save Success" : "Save Failed");
    t.AddLine("");
    static const char* const kSteps[] = {"Bench (Save Edited): ", "Bench (Read Core Info): ", "Bench (Merge): ",
                                         "Bench (Valid): "};
    // The number of steps comes from the save itself. Entries 0 .. 3 have names, and a fifth would
    // read "Bench (Step 4): ".
    for (size_t i = 0; i < info.stepTimes.size(); ++i) {
        const std::string label = i < 4 ? kSteps[i] : "Bench (Step " + std::to_string(i) + "): ";
        t.AddLine(label + std::to_string(info.stepTimes[i]) + " ms");
    }
    t.AddLine("");
    for (uint32_t ms : info.copyTimes)
        t.AddLine("Bench Layer (Export): " + std::to_string(ms) + " ms");
    t.AddLine("");
    const CTVROpenInfo& read = info.openInfo;
    for (size_t i = 0; i < read.loadTimes.size(); ++i) {
        // The index test covers a loadedNames shorter than loadTimes: a time without a name prints
        // as [] instead of reading past the end.
        const std::string name = i < read.loadedNames.size() ? WideToUtf8(read.loadedNames[i]) : std::string();
        t.AddLine("Bench Layer (Read Core Info): [" + name + "] " + std::to_string(read.loadTimes[i]) + " ms");
    }
}

} // namespace reru
