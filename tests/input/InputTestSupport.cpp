/*
 * Wires engine, view, tool and control to one event dispatcher, with recording brush and mouse
 * parts that tests can inspect.
 */
#include "InputTestSupport.h"

namespace it {

void RecordingBrush::AddSample(reru::IRedrawTarget*, reru::TStrokePoint& point, bool force)
{
    samples.push_back(point);
    forced.push_back(force);
    // With no control bound, only the two vectors grow, in step.
    if (reru::CMangaControl* control = GetEvent()->GetControl())
        control->GetStroke().GetPoints().push_back(point);
    SetDrawing(true);
}

EventFixture::EventFixture(int width, int height) : engine(&align, &system), window(width, height)
{
    // The pictures the tests look at are the page's, without a grid over it.
    system.GetGrid().GridShow = false;
    system.GetGrid().GridZoomEnabled = false;
    engine.NewDocument(width, height, reru::CMangaLayer::k32bpp);
    view.SetEngine(&engine);
    view.Resize(width, height);
    event.Bind(&view, &tool, nullptr, &control);
    auto b = std::make_unique<RecordingBrush>(&event);
    // Taken before the move empties b; the event owns the part afterwards.
    brush = b.get();
    event.SetBrushPart(std::move(b));
    auto m = std::make_unique<RecordingMouse>(&event);
    mouse = m.get();
    event.SetMousePart(std::move(m));
}

// Key state lives outside the fixture, so a key still held would carry into the next test.
EventFixture::~EventFixture() { plat::ReleaseAllKeys(); }

void EventFixture::UseRealMouse()
{
    event.SetMousePart(std::make_unique<reru::CMangaEventMouse>(&event));
    mouse = nullptr;
}

void EventFixture::Hold(int key)
{
    // Set first, so that code polling the keys during the event sees the new state.
    plat::SetKeyDown(key, true);
    event.KeyDown(&window, key);
}

void EventFixture::Let(int key)
{
    plat::SetKeyDown(key, false);
    event.KeyUp(&window, key);
}

} // namespace it
