#pragma once

// The entry points through which pointer, keyboard, navigator and menus zoom,
// scroll, rotate and mirror a view, each followed by the redraw it needs.

#include <cstddef>
#include <cstdint>

namespace reru {

class CMangaView;
class IRedrawTarget;

class CMangaViewEvent {
public:
    explicit CMangaViewEvent(CMangaView* view) : view_(view) {}
    CMangaViewEvent(const CMangaViewEvent&) = delete;
    CMangaViewEvent& operator=(const CMangaViewEvent&) = delete;

    bool IsDragging() const { return dragging_ != 0; }
    void SetDragging(bool on) { dragging_ = on ? 1 : 0; }
    // The pointer position of the last move, in window pixels.
    void SetLastPoint(int x, int y)
    {
        lastX_ = x;
        lastY_ = y;
    }
    int LastX() const { return lastX_; }
    int LastY() const { return lastY_; }
    bool AntsViaImage() const { return antsViaImage_ != 0; }
    void SetAntsViaImage(bool on) { antsViaImage_ = on ? 1 : 0; }

    // The window's new client size; sizes of 0 or less are refused.
    bool Resize(int width, int height);
    void CenterOn(IRedrawTarget* target, double cx, double cy);
    // Canvas point (cx, cy) to window point (sx, sy).
    void PinPoint(IRedrawTarget* target, double cx, double cy, int sx, int sy);
    // The same without re-rendering the vector layers' view images.
    void PinPointKeepVectors(IRedrawTarget* target, double cx, double cy, int sx, int sy);
    // One zoom step about the view centre (its canvas point clamped into the canvas).
    void ZoomIn(IRedrawTarget* target);
    void ZoomOut(IRedrawTarget* target);
    // One zoom step keeping the canvas point under the pointer, or about the
    // centre while the "ZoomCenter" setting is on.
    void ZoomInAt(IRedrawTarget* target, int sx, int sy);
    void ZoomOutAt(IRedrawTarget* target, int sx, int sy);
    void SetZoom(IRedrawTarget* target, double zoom);
    // plain: redraw fully even between two non-zero angles.
    void SetAngle(IRedrawTarget* target, double angle, bool plain);
    void RotateBy(IRedrawTarget* target, double delta);
    void ResetRotation(IRedrawTarget* target);
    void ToggleMirror(IRedrawTarget* target);

    // Marching ants of the active selection over the window's last picture,
    // the mask's origin shown at canvas point (ax, ay); phase moves the
    // dashes. force draws even while the display setting hides the ants;
    // viaImage draws large outlines over a copy of the cursor buffer instead
    // of the cursor buffer itself. The picture is repainted where it changed
    // and the next presentation erases the ants. False when there is nothing
    // to outline (or the ants are off, a transform floats, select-pen mode).
    bool DrawAnts(IRedrawTarget* window, int phase, int ax, int ay, bool force, bool viaImage);
    // From this many edges the outline is drawn into an image first.
    static constexpr size_t kAntsImageEdges = 20000;

private:
    enum class TStep { In, Out };
    void ZoomStep(IRedrawTarget* target, TStep step);
    void ZoomStepAt(IRedrawTarget* target, TStep step, int sx, int sy);

    CMangaView* view_;
    uint8_t dragging_ = 0;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    uint8_t antsViaImage_ = 0;
};

} // namespace reru
