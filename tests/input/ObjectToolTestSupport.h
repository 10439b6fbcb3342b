#pragma once

// A document window with the real mouse part and an undo history, and the
// object tool as the program's current tool (the view draws the material bar
// for it): a 200 x 100 document of one layer shown at zoom 1.

#include <string>

#include "document/LumbraData.h"
#include "document/MangaUndo.h"
#include "tests/input/InputTestSupport.h"

namespace it {

struct ObjectToolFixture {
    explicit ObjectToolFixture(int kind, int variant = 0) : engine(&align, &system), window(200, 100)
    {
        saved.CopyFrom(reru::GetMangaTool());
        reru::GetMangaTool().Reset();
        reru::GetMangaTool().SetObject();
        reru::GetMangaTool().objectVariant = variant;
        system.GetGrid().GridShow = false;
        system.GetGrid().GridZoomEnabled = false;
        system.SetRulerShow(false);
        engine.NewDocument(200, 100, kind);
        view.SetEngine(&engine);
        view.Resize(200, 100);
        view.GetInfo()->SetZoom(1.0);
        view.CenterCanvas();
        event.Bind(&view, &reru::GetMangaTool(), &data, &control);
    }
    ~ObjectToolFixture()
    {
        plat::ReleaseAllKeys();
        reru::GetMangaTool().CopyFrom(saved);
    }

    reru::CMangaLayer& Layer() { return *engine.GetCurrentLayer(); }
    reru::CMangaUndo& Undo() { return *data.GetUndo(); }
    // The name of the newest undo step, empty when there is none.
    std::string LastUndo()
    {
        const reru::TUndoData* last = Undo().NextUndo();
        return last ? last->label : std::string();
    }
    // Pointer events at canvas points.
    reru::NPOINT S(double cx, double cy) const { return view.CanvasToScreen(cx, cy); }
    uint32_t Down(double cx, double cy)
    {
        const reru::NPOINT s = S(cx, cy);
        return event.MouseDown(&window, 1, s.x, s.y, 1.0, 0);
    }
    uint32_t Move(double cx, double cy)
    {
        const reru::NPOINT s = S(cx, cy);
        return event.MouseMove(&window, 1, s.x, s.y, 1.0, 0);
    }
    uint32_t Up(double cx, double cy)
    {
        const reru::NPOINT s = S(cx, cy);
        return event.MouseUp(&window, 1, s.x, s.y, 1.0, 0);
    }
    // Press, one move on the way and release.
    uint32_t Drag(double x0, double y0, double x1, double y1)
    {
        Move(x0, y0);
        Down(x0, y0);
        Move((x0 + x1) / 2, (y0 + y1) / 2);
        Move(x1, y1);
        return Up(x1, y1);
    }
    void Hold(int key)
    {
        plat::SetKeyDown(key, true);
        event.KeyDown(&window, key);
    }
    void Let(int key)
    {
        plat::SetKeyDown(key, false);
        event.KeyUp(&window, key);
    }

    reru::CMangaTool saved;
    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaControl control;
    reru::LumbraData data;
    reru::CMangaEvent event;
    FakeWindow window;
};

} // namespace it
