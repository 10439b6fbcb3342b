#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brush/StrokePoint.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventDisplay.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace it {

// A window picture that counts its repaints.
class FakeWindow : public reru::IRedrawTarget {
public:
    FakeWindow(int w, int h) : picture(w, h) { picture.Fill(0xFF123456u); }
    reru::CImageViewWin32* Picture() override { return &picture; }
    void Repaint(int, int, int, int) override { ++repaints; }

    reru::CImageViewWin32 picture;
    int repaints = 0;
};

// A brush part that takes every sample into the stroke record and writes
// down what the dispatcher handed it.
class RecordingBrush : public reru::CMangaEventBrush {
public:
    struct End {
        double x, y, pressure;
    };

    using reru::CMangaEventBrush::CMangaEventBrush;
    bool MayDraw() override { return mayDraw; }
    void AddSample(reru::IRedrawTarget*, reru::TStrokePoint& point, bool force) override;
    uint32_t EndStroke(reru::IRedrawTarget*, double x, double y, double pressure) override
    {
        ends.push_back({x, y, pressure});
        return endMask;
    }
    bool Press(reru::IRedrawTarget*, uint8_t& floatingPending, reru::CMangaEventMouse* mouse) override
    {
        presses.push_back(floatingPending);
        pressMouse = mouse;
        return true;
    }

    bool mayDraw = true;
    uint32_t endMask = 0x8013;
    std::vector<reru::TStrokePoint> samples;
    std::vector<bool> forced;
    std::vector<End> ends;
    std::vector<int> presses;
    reru::CMangaEventMouse* pressMouse = nullptr;
};

class RecordingMouse : public reru::CMangaEventMouse {
public:
    using reru::CMangaEventMouse::CMangaEventMouse;
    uint32_t MouseDown(reru::IRedrawTarget*, int32_t b, double x, double y, double, double) override
    {
        calls.push_back({'D', b, x, y});
        return 0x11;
    }
    uint32_t MouseMove(reru::IRedrawTarget*, int32_t b, double x, double y, double, double) override
    {
        calls.push_back({'M', b, x, y});
        return 0x22;
    }
    uint32_t MouseUp(reru::IRedrawTarget*, int32_t b, double x, double y, double, double) override
    {
        calls.push_back({'U', b, x, y});
        return 0x33;
    }
    uint32_t DoubleClick(reru::IRedrawTarget*) override
    {
        calls.push_back({'2', 0, 0, 0});
        return 0x44;
    }
    uint32_t CommitMove(reru::IRedrawTarget*) override
    {
        ++commits;
        return 0;
    }

    struct Call {
        char kind;
        int button;
        double x, y;
    };
    std::vector<Call> calls;
    int commits = 0;
};

// The millisecond clock under the test's hand.
class ManualClock {
public:
    ManualClock() { previous_ = plat::InstallTickSource([this] { return now; }); }
    ~ManualClock() { plat::InstallTickSource(previous_); }
    uint32_t now = 100000;

private:
    plat::TickSource previous_;
};

// One document window: a 200 x 100 document with one 32-bit layer, shown at
// zoom 1 in a 200 x 100 view, and its input dispatcher with recording parts.
struct EventFixture {
    explicit EventFixture(int width = 200, int height = 100);
    ~EventFixture();

    // The dispatcher's own mouse part in place of the recording one.
    void UseRealMouse();
    // A key held on the keyboard and seen by the window, and its release.
    void Hold(int key);
    void Let(int key);

    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaTool tool;
    reru::CMangaControl control;
    reru::CMangaEvent event;
    FakeWindow window;
    RecordingBrush* brush = nullptr;
    RecordingMouse* mouse = nullptr;
};

} // namespace it
