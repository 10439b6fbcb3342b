#pragma once
// The interactive picture of a 3D scene inside the 3D object editor: it renders the scene into
// its own images, composes them on a checkerboard with a frame and, in the rotate tool, three
// rotation sliders, and turns drags, the wheel and keys into camera and object changes.
// Modifiers are read from the key-state test at the time of each event: Space (or Alt) moves
// the camera, adding Ctrl zooms it.

#include <cstdint>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"

namespace reru {

class CScene3D;
class CObject3D;

// Where the view's picture goes after a redraw (the editor's window); may be absent.
class IScene3DViewWindow {
public:
    virtual ~IScene3DViewWindow() = default;
    virtual void ShowScene3DView(const CImageViewWin32& picture) = 0;
};

class CScene3DView {
public:
    // Tools, as the editor sets them.
    static constexpr int kSelect = 0;
    static constexpr int kMove = 1;
    static constexpr int kRotate = 2;
    // Results of MouseMove.
    static constexpr int kNothing = 0;
    static constexpr int kRotated = 1;
    static constexpr int kMoved = 2;
    static constexpr int kRefused = 3;
    // Virtual-key codes of the zoom and arrow keys.
    static constexpr int kVkPageUp = 33, kVkPageDown = 34;
    static constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
    static constexpr int kVkAdd = 107, kVkSubtract = 109, kVkPlus = 187, kVkMinus = 189;

    explicit CScene3DView(CScene3D* scene);
    CScene3DView(const CScene3DView&) = delete;
    CScene3DView& operator=(const CScene3DView&) = delete;

    const CImageViewWin32& GetImage() const { return window_; }
    CImageViewWin32& Picture() { return window_; }
    const CImage32& GetSceneImage() const { return sceneImage_; }
    void SetTargetRect(int x, int y, int w, int h) { target_.Set(x, y, w, h); }
    const NRECT& GetTargetRect() const { return target_; }
    void SetOverlay(const CImage32* overlay) { overlay_ = overlay; }
    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }
    bool IsDragging() const { return dragging_; }

    // The scene image takes the largest size of the target's aspect inside w x h; the window
    // image w x h; then a redraw.
    void Resize(IScene3DViewWindow* window, int w, int h);
    void Redraw(IScene3DViewWindow* window);
    void Present(IScene3DViewWindow* window) const;
    // Window position to object index (-1 for none).
    int Pick(int x, int y);

    // Buttons: 1 left, 2 right.
    void MouseDown(IScene3DViewWindow* window, int x, int y, int button);
    int MouseMove(IScene3DViewWindow* window, int x, int y);
    void MouseUp();
    void KeyDown(IScene3DViewWindow* window, int key);
    // The wheel: one zoom step closer or farther; sets the modified flag.
    void ZoomIn(IScene3DViewWindow* window);
    void ZoomOut(IScene3DViewWindow* window);

    // Slider rectangles in window-image pixels (0 ry, 1 rx, 2 rz) and whether each can be used
    // on the active object now.
    NRECT SliderRect(int slider) const;
    bool SliderEnabled(int slider) const;

    // Step tables by camera distance.
    static double ZoomStep(double distance);
    static double PanStep(double distance);
    static double MoveStep(double distance);

    int tool = kSelect;

private:
    CObject3D* Active() const;
    void SceneOrigin(int& ox, int& oy) const;
    void DrawSliders(CObject3D& object);

    CScene3D* scene_;
    CImageViewWin32 window_;
    CImage32 sceneImage_;
    CImage32 shadowImage_;
    const CImage32* overlay_ = nullptr;
    NRECT target_{0, 0, 640, 480};
    bool modified_ = false;
    bool dragging_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    int button_ = 0;
    bool sliderDrag_[3] = {false, false, false};
};

} // namespace reru
