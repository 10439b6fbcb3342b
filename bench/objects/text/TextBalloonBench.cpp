// Rendering a text block as a text layer redraws it: six lines of Japanese at 24 pt and
// 350 dpi in IPA Gothic, horizontal and in columns, with and without an outline and a turn.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/objects/text/bench_objects_text

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "image/Image1.h"
#include "image/Image32.h"
#include "objects/text/TextBalloon.h"
#include "platform/qt/QtServices.h"

namespace {

// Called by each benchmark before it renders, since Qt needs a QGuiApplication before fonts can be
// used. The static initialiser runs once, so later calls cost next to nothing, and the application
// is not deleted before the process ends.
void UseInstalledFonts()
{
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these must be
    // static rather than locals.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        auto* a = new QGuiApplication(argc, argv);
        plat::InstallQtServices();
        return a;
    }();
    (void)app;
}

reru::CTextBalloon Block(bool column)
{
    reru::CTextBalloon b;
    // The "@" face name has to go together with SetColumn(true), so both follow the same flag.
    b.SetFont(column ? L"@IPAGothic" : L"IPAGothic", 128);
    b.SetCharSize(24);
    b.SetColumn(column);
    for (const wchar_t* line : {L"吾輩は猫である。名前はまだ無い。", L"どこで生れたかとんと見当がつかぬ。",
                                L"何でも薄暗いじめじめした所で", L"ニャーニャー泣いていた事だけは記憶している。",
                                L"吾輩はここで始めて人間というものを見た。", L"しかもあとで聞くと……"})
        b.AddLine(line);
    return b;
}

void Render(benchmark::State& state, bool column, int outline, double rotation, bool antiAlias)
{
    UseInstalledFonts();
    reru::CTextBalloon b = Block(column);
    b.SetEdgePixel(outline);
    b.SetRotation(rotation);
    b.SetAntiAlias(antiAlias);
    reru::CImage32 out;
    for (auto _ : state) {
        // At 350 dpi a 24 pt character is about 24 * 350 / 72 = 117 pixels high.
        b.Render(out, 350);
        benchmark::DoNotOptimize(out.Pixels());
    }
    // Read after the loop because Render() sets the size. The cast comes first, so the product is
    // not computed in int.
    state.counters["MP"] = double(out.Width()) * out.Height() / 1e6;
}

void BM_TextHorizontal(benchmark::State& s) { Render(s, false, 0, 0, true); }
void BM_TextColumns(benchmark::State& s) { Render(s, true, 0, 0, true); }
void BM_TextOutline4(benchmark::State& s) { Render(s, false, 4, 0, true); }
void BM_TextOutline32(benchmark::State& s) { Render(s, false, 32, 0, true); }
// Differs from BM_TextColumns in the outline as well as the turn, so the gap between them is not
// the turn's cost alone.
void BM_TextTurned(benchmark::State& s) { Render(s, true, 4, 0.5, true); }
void BM_TextAliased(benchmark::State& s) { Render(s, false, 0, 0, false); }

// Sets no outline, rotation or smoothing, so the block keeps its defaults here.
void BM_TextMask(benchmark::State& state)
{
    UseInstalledFonts();
    const reru::CTextBalloon b = Block(false);
    reru::CImage1 mask;
    for (auto _ : state) {
        b.RenderMask(mask, 350);
        benchmark::DoNotOptimize(mask.Pixels());
    }
}

BENCHMARK(BM_TextHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOutline4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOutline32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextAliased)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextMask)->Unit(benchmark::kMillisecond);

} // namespace
