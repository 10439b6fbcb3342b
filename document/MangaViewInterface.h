#pragma once

// What the document side asks of a document window's canvas view, which sits
// above it: the window's document data and the undo code show a document,
// zoom, scroll, pin a canvas point under the pointer and redraw through these
// interfaces only. The canvas view implements them; the application installs
// a factory that makes real views. Without one, CreateMangaView gives a view
// that shows nothing and keeps zoom 1 and scroll (0, 0).

#include <functional>
#include <memory>

namespace reru {

class CImageViewWin32;
class CMangaEngine;

// The window a view presents to: its picture, which the window's paint only
// copies to the screen, and a repaint of one rectangle of it that is done
// before the call returns.
class IRedrawTarget {
public:
    virtual ~IRedrawTarget() = default;
    virtual CImageViewWin32* Picture() { return nullptr; }
    virtual void Repaint(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
};

// Zoom (display pixels per canvas pixel, 1.0 = 100 %) and scroll (display
// pixels of the canvas centre from the view centre).
class IMangaViewInfo {
public:
    virtual ~IMangaViewInfo() = default;
    virtual double Zoom() const { return 1.0; }
    // Clamped to the first and last entries of the zoom list.
    virtual void SetZoom(double /*zoom*/) {}
    virtual double GetScrollX() const { return 0.0; }
    virtual double GetScrollY() const { return 0.0; }
    virtual void SetScroll(double /*x*/, double /*y*/) {}
};

class IMangaView {
public:
    virtual ~IMangaView() = default;
    virtual void SetEngine(CMangaEngine* /*engine*/) {}
    virtual IMangaViewInfo* GetInfo() { return &defaultInfo_; }
    // Window point to canvas point, through zoom, scroll, rotation and mirror.
    virtual void ScreenToCanvas(double sx, double sy, double& cx, double& cy) const
    {
        cx = sx;
        cy = sy;
    }
    // Scrolls so that the canvas point shows at the window point.
    virtual void PinCanvasPoint(double /*cx*/, double /*cy*/, int /*sx*/, int /*sy*/) {}
    // The canvas centre to the window centre.
    virtual void CenterCanvas() {}
    // Drops the document's render cache, the scroll cache and the tile cache.
    virtual void ClearCache() {}
    // Renders the whole view and presents it to the window.
    virtual void Redraw(IRedrawTarget* /*target*/) {}
    // Renders and presents one canvas rectangle.
    virtual void RedrawRegion(IRedrawTarget* /*target*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}

private:
    IMangaViewInfo defaultInfo_;
};

using TMangaViewFactory = std::function<std::unique_ptr<IMangaView>()>;

// Returns the factory it replaces; an empty one restores the default.
TMangaViewFactory InstallMangaViewFactory(TMangaViewFactory factory);
// A new view from the installed factory.
std::unique_ptr<IMangaView> CreateMangaView();

} // namespace reru
