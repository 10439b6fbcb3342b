/*
 * Stands in for a real view and keeps its state in public fields that a test can read after the
 * calls. The view maps points through its info object, and each redraw notes the zoom and scroll
 * held there at that moment. CenterCanvas and ClearCache are only logged, so they leave the
 * mapping unchanged.
 */
#pragma once

// A canvas view that records what the document side asks of it. Its mapping
// is zoom and scroll only: canvas = (window - scroll) / zoom.

#include <string>
#include <vector>

#include "document/MangaViewInterface.h"
#include "image/Rect.h"

namespace dt {

class RecordingViewInfo : public reru::IMangaViewInfo {
public:
    double Zoom() const override { return zoom; }
    // Zoom is held between 0.125 and 16, so 20 becomes 16; this also keeps zero out of the
    // division in ScreenToCanvas. Writing the field directly skips the limit.
    void SetZoom(double z) override { zoom = z < 0.125 ? 0.125 : (z > 16.0 ? 16.0 : z); }
    double GetScrollX() const override { return scrollX; }
    double GetScrollY() const override { return scrollY; }
    void SetScroll(double x, double y) override
    {
        scrollX = x;
        scrollY = y;
    }

    double zoom = 1.0;
    double scrollX = 0.0;
    double scrollY = 0.0;
};

class RecordingView : public reru::IMangaView {
public:
    // What a redraw showed: the zoom and scroll at that moment.
    struct Shown {
        double zoom;
        double scrollX;
        double scrollY;
    };

    void SetEngine(reru::CMangaEngine* e) override { engine = e; }
    reru::IMangaViewInfo* GetInfo() override { return &info; }
    void ScreenToCanvas(double sx, double sy, double& cx, double& cy) const override
    {
        cx = (sx - info.scrollX) / info.zoom;
        cy = (sy - info.scrollY) / info.zoom;
    }
    void PinCanvasPoint(double cx, double cy, int sx, int sy) override
    {
        // Solves the mapping for scroll: at zoom 2, canvas 10 pinned to window 50 gives scroll 30,
        // and (50 - 30) / 2 is 10 again.
        info.scrollX = sx - cx * info.zoom;
        info.scrollY = sy - cy * info.zoom;
    }
    void CenterCanvas() override { calls.push_back("CenterCanvas"); }
    void ClearCache() override { calls.push_back("ClearCache"); }
    void Redraw(reru::IRedrawTarget*) override
    {
        calls.push_back("Redraw");
        shown.push_back(Shown{info.zoom, info.scrollX, info.scrollY});
    }
    void RedrawRegion(reru::IRedrawTarget*, int x, int y, int w, int h) override
    {
        calls.push_back("RedrawRegion");
        regions.push_back(reru::NRECT(x, y, w, h));
    }

    // Names are matched whole, so counting "Redraw" does not include "RedrawRegion".
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    // Stored as given and not owned.
    reru::CMangaEngine* engine = nullptr;
    RecordingViewInfo info;
    std::vector<std::string> calls;
    std::vector<reru::NRECT> regions;
    std::vector<Shown> shown;
};

} // namespace dt
