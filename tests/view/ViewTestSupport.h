#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"
#include "view/MangaView.h"
#include "view/ViewScrollBar.h"

namespace vt {

// Composes threaded or on the calling thread alone while it lives.
class MultiThreadScope {
public:
    explicit MultiThreadScope(bool on) : previous_(reru::IsMultiThread()) { reru::SetMultiThread(on); }
    ~MultiThreadScope() { reru::SetMultiThread(previous_); }
    MultiThreadScope(const MultiThreadScope&) = delete;
    MultiThreadScope& operator=(const MultiThreadScope&) = delete;

private:
    bool previous_;
};

// A window picture that records which rectangles were repainted.
class FakeTarget : public reru::IRedrawTarget {
public:
    FakeTarget(int w, int h) : picture(w, h) { picture.Fill(kUntouched); }
    static constexpr uint32_t kUntouched = 0xFF123456u;

    reru::CImageViewWin32* Picture() override { return &picture; }
    void Repaint(int x, int y, int w, int h) override { repaints.emplace_back(x, y, w, h); }

    reru::CImageViewWin32 picture;
    std::vector<reru::NRECT> repaints;
};

class FakeScrollBar : public reru::IViewScrollBar {
public:
    void SetPageSize(int p) override { page = p; }
    void SetSteps(int s, int l) override
    {
        smallChange = s;
        largeChange = l;
    }
    void SetRange(int lo, int hi) override
    {
        min = lo;
        max = hi;
    }
    int Position() const override { return position; }
    void SetPosition(int p) override
    {
        position = p;
        ++writes;
    }
    void Show() override { shown = true; }

    int page = 0, smallChange = 0, largeChange = 0, min = -1, max = -1, position = 0, writes = 0;
    bool shown = false;
};

// A document of w x h with an opaque background, seen through a view of
// vw x vh. The view has no margin buffer or scroll cache unless a test turns
// the settings on before Resize, and no rulers or grid unless a test shows them.
struct ViewFixture {
    ViewFixture(int w, int h, int vw, int vh, uint32_t paper = 0xFFFFFFFFu) : engine(nullptr, &system)
    {
        system.SetRulerShow(false);
        system.GetGrid().GridShow = false;
        system.GetGrid().GridZoomEnabled = false;
        engine.Reset(w, h);
        engine.SetCheckerBG(false);
        engine.BgColor() = paper;
        view.SetEngine(&engine);
        view.Resize(vw, vh);
    }

    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
};

// How many pixels two images of one size differ in (-1 for different sizes).
inline int CountDifferent(const reru::CImage32& a, const reru::CImage32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// Shift held for the scope.
class ShiftHeld {
public:
    ShiftHeld();
    ~ShiftHeld();
};

} // namespace vt
