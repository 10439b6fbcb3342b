// A Space drag over a large page, as in the real window: a 4000 x 3000 page of one 32-bit layer
// holding a picture that differs at every pixel, seen at 300 % through a 1024 x 768 view with the
// margin buffer and the scroll cache on; Space held, the button pressed, then steps of 50 window
// pixels sweeping 800 pixels left and back. One iteration is one step through the input
// dispatcher, with its redraw and present: a copy from the margin buffer, or every sixth step or
// so a new render of the buffer past its reach ("renders" counts those).
//
// With pair:1 each step is followed by a release and a press of Space, which is what the X
// server's repeat of the held key delivered whenever the toolkit took the release for a real one:
// the release ran the final redraw of the whole view, the press the quick redraw of the margin
// buffer (which leaves every next step within reach: no renders of the step's own then).
// "step_ms", "release_ms" and "press_ms" give the wall time of each part. BM_PanRedraw times the
// redraws alone: 0 a step within reach (one copy), 1 a step past it (the margin buffer rendered
// and shown), 2 the final redraw after a step (the whole view rendered anew, smoothed), 3 the
// quick redraw.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace {

constexpr int kPageWidth = 4000;
constexpr int kPageHeight = 3000;
constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
constexpr double kZoom = 3.0;
constexpr int kStep = 50;
constexpr int kSweepSteps = 16;

class Window : public reru::IRedrawTarget {
public:
    Window() : picture(kViewWidth, kViewHeight) {}
    reru::CImageViewWin32* Picture() override { return &picture; }
    reru::CImageViewWin32 picture;
};

struct Page {
    Page() : engine(&align, &system)
    {
        system.SetLargeRenderBuffer(true);
        system.SetScrollCache(true);
        system.SetViewScrollRedraw(true);
        engine.NewDocument(kPageWidth, kPageHeight, reru::CMangaLayer::k32bpp);
        reru::CImageTile32& tile = engine.GetCurrentLayer()->GetTile32();
        for (int y = 0; y < kPageHeight; ++y)
            for (int x = 0; x < kPageWidth; ++x)
                tile.SetPixel(x, y, 0xFF000000u | uint32_t(x * 0x0107 + y * 0x010301));
        engine.GetCurrentLayer()->Update();
        view.SetEngine(&engine);
        view.Resize(kViewWidth, kViewHeight);
        view.GetInfo()->SetZoom(kZoom);
        view.CenterCanvas();
        tool.SetBrush();
        event.Bind(&view, &tool, &data, &control);
        view.Redraw(&window);
    }
    ~Page() { plat::SetKeyDown(plat::kVkSpace, false); }

    // Space goes down over the canvas and the button is pressed: the hand's drag begins.
    void BeginDrag()
    {
        plat::SetKeyDown(plat::kVkSpace, true);
        event.KeyDown(&window, plat::kVkSpace);
        event.MouseDown(&window, reru::CMangaEventMouse::kButtonPrimary, x, y, 1.0, 0.0);
    }
    // The next step of the sweep.
    void Step()
    {
        const int direction = (steps / kSweepSteps) % 2 == 0 ? -1 : 1;
        x += direction * kStep;
        ++steps;
        event.MouseMove(&window, reru::CMangaEventMouse::kButtonPrimary, x, y, 1.0, 0.0);
    }
    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaTool tool;
    reru::CMangaControl control;
    reru::LumbraData data;
    reru::CMangaEvent event;
    Window window;
    double x = 900;
    double y = 400;
    int64_t steps = 0;
};

// Args: pair (0: the step alone; 1: the step and a misread repeat of Space).
void BM_HandPan(benchmark::State& state)
{
    Page page;
    page.BeginDrag();
    if (page.event.GetMouse()->HandMode() != 1) {
        state.SkipWithError("Space and the press did not start the hand");
        return;
    }
    int64_t renders = 0;
    // Wall time of the step, the release and the press apart, in milliseconds per step.
    using Clock = std::chrono::steady_clock;
    Clock::duration step{}, release{}, press{};
    for (auto _ : state) {
        const int32_t origin = page.view.MarginOriginX();
        const Clock::time_point t0 = Clock::now();
        page.Step();
        const Clock::time_point t1 = Clock::now();
        step += t1 - t0;
        renders += page.view.MarginOriginX() != origin ? 1 : 0;
        if (state.range(0) != 0) {
            page.event.KeyUp(&page.window, plat::kVkSpace);
            const Clock::time_point t2 = Clock::now();
            page.event.KeyDown(&page.window, plat::kVkSpace);
            release += t2 - t1;
            press += Clock::now() - t2;
        }
    }
    const auto ms = [&](Clock::duration d) {
        return benchmark::Counter(std::chrono::duration<double, std::milli>(d).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["renders"] = benchmark::Counter(double(renders), benchmark::Counter::kAvgIterations);
    state.counters["step_ms"] = ms(step);
    if (state.range(0) != 0) {
        state.counters["release_ms"] = ms(release);
        state.counters["press_ms"] = ms(press);
    }
}
BENCHMARK(BM_HandPan)->ArgName("pair")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Args: 0 a step within the margin buffer's reach, 1 a step past it, 2 the final redraw, 3 the
// quick redraw.
void BM_PanRedraw(benchmark::State& state)
{
    Page page;
    page.BeginDrag();
    reru::CMangaViewInfo& info = *page.view.GetInfo();
    const double startX = info.GetScrollX();
    // Within reach: back and forth by one step; past it: back and forth by six.
    const double reach = state.range(0) == 1 ? 6.0 * kStep : kStep;
    double dx = reach;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
        case 1: {
            info.SetScroll(info.GetScrollX() + dx, info.GetScrollY());
            dx = -dx;
            reru::TRedrawOptions options;
            options.scroll = 1;
            page.view.RedrawWith(&page.window, &options);
            break;
        }
        case 2:
            // After a step, as when the release followed one: nothing of the last picture kept.
            info.SetScroll(info.GetScrollX() + dx, info.GetScrollY());
            dx = -dx;
            page.event.FinalRedraw(&page.window);
            break;
        default:
            page.event.SetQuickRedraw(false);
            page.event.QuickRedraw(&page.window);
            break;
        }
    }
    info.SetScroll(startX, info.GetScrollY());
}
BENCHMARK(BM_PanRedraw)->ArgName("kind")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
