#pragma once

// A document window whose brush part is the real stroke input: a 32-bit
// layer, a 200 x 100 view at zoom 1, an undo history, a 5-pixel pen and the
// mouse part dragging, so that samples draw as soon as they arrive.

#include <vector>

#include "brush/BrushInfo.h"
#include "document/LumbraData.h"
#include "document/MangaUndo.h"
#include "tests/input/InputTestSupport.h"

namespace it {

struct StrokeFixture {
    explicit StrokeFixture(int kind = reru::CMangaLayer::k32bpp, int width = 200, int height = 100)
        : engine(&align, &system), window(width, height)
    {
        engine.NewDocument(width, height, kind);
        view.SetEngine(&engine);
        view.Resize(width, height);
        event.Bind(&view, &tool, &data, &control);
        pen.SetPen();
        pen.SetSize(5.0);
        control.SetBrushInfo(&pen);
        control.curveInterpolation = 0;
        event.GetMouse()->dragging = 1;
    }
    ~StrokeFixture() { plat::ReleaseAllKeys(); }

    reru::CMangaEventBrush& Brush() { return *event.GetBrush(); }
    reru::CMangaLayer& Layer() { return *engine.GetCurrentLayer(); }
    reru::CMangaUndo& Undo() { return *data.GetUndo(); }
    reru::CBrushStroke& Stroke() { return control.GetStroke(); }

    // A sample at a canvas point; the clock moves on past the stroke's
    // minimum interval so that every sample is kept.
    void Sample(double x, double y, double pressure, bool force = false)
    {
        clock.now += 30;
        reru::TStrokePoint p;
        p.x = x;
        p.y = y;
        p.pressure = pressure;
        p.time = clock.now;
        Brush().AddSample(&window, p, force);
    }
    // A straight stroke of n samples from (x0, y0) by (dx, dy) per sample.
    void Line(double x0, double y0, double dx, double dy, int n, double pressure = 1.0)
    {
        for (int i = 0; i < n; ++i)
            Sample(x0 + dx * i, y0 + dy * i, pressure);
    }
    uint32_t End(double x, double y, double pressure = 1.0) { return Brush().EndStroke(&window, x, y, pressure); }

    // Every pixel of the 32-bit layer.
    std::vector<uint32_t> Pixels32()
    {
        std::vector<uint32_t> out;
        const reru::CImageTile32& tiles = Layer().GetTile32();
        for (int y = 0; y < tiles.Height(); ++y)
            for (int x = 0; x < tiles.Width(); ++x)
                out.push_back(tiles.GetPixel(x, y));
        return out;
    }
    int Changed32(const std::vector<uint32_t>& before)
    {
        const std::vector<uint32_t> now = Pixels32();
        int n = 0;
        for (size_t i = 0; i < now.size(); ++i)
            n += now[i] != before[i] ? 1 : 0;
        return n;
    }

    ManualClock clock;
    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaTool tool;
    reru::CMangaControl control;
    reru::LumbraData data;
    reru::CMangaEvent event;
    reru::CBrushInfo pen;
    FakeWindow window;
};

} // namespace it
