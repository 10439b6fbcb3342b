#pragma once

// A document with a snap state, seen through a view, for the overlay tests:
// the grid and the rulers are off until a test turns them on, the paper is
// opaque grey so that white lines show, and the brush is the current tool
// for the life of the fixture.

#include <cstdint>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "image/Image32.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaView.h"

namespace vt {

constexpr uint32_t kGrey = 0xFF808080u;

// What a colour blended over a pixel at an opacity gives, worked out by the
// image code itself.
inline uint32_t Blend(uint32_t under, uint32_t colour, uint8_t opacity)
{
    reru::CImage32 one(1, 1);
    one.Fill(under);
    one.BlendPixel(0, 0, colour, opacity);
    return one.GetPixel(0, 0);
}

struct OverlayFixture {
    OverlayFixture(int w, int h, int vw, int vh, uint32_t paper = kGrey, int dpi = 600)
        : engine(&align, &system), target(vw, vh)
    {
        savedTool.CopyFrom(reru::GetMangaTool());
        reru::GetMangaTool().Reset();
        system.SetRulerShow(false);
        system.GetGrid().GridShow = false;
        system.GetGrid().GridZoomEnabled = false;
        engine.Reset(w, h);
        engine.SetDpi(dpi);
        engine.SetCheckerBG(false);
        engine.BgColor() = paper;
        view.SetEngine(&engine);
        view.Resize(vw, vh);
    }
    ~OverlayFixture() { reru::GetMangaTool().CopyFrom(savedTool); }

    // A whole redraw at the zoom, the canvas centred.
    const reru::CImage32& Show(double zoom)
    {
        view.GetInfo()->SetZoom(zoom);
        view.CenterCanvas();
        view.Redraw(&target);
        return *view.GetScreen();
    }
    reru::CImage32& Screen() { return *view.GetScreen(); }

    reru::CMangaTool savedTool;
    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    FakeTarget target;
};

} // namespace vt
