#pragma once
// The navigator's picture: the active document reduced to fit the window, with the outline of
// the part its document window shows, and the pointer drags that scroll (left button) and zoom
// (right or middle button, or the left one while Ctrl and Space are held) that window.
//
// The reduced picture belongs to the document (its navigator and reduced images, sized by
// SetNavigatorSize); this view decides when it is rendered again and draws it with the outline
// into its own picture. It keeps no document between calls: each call gets the active document's
// view, or null. Plain C++ without any toolkit header, so that display-free code (benchmarks,
// the developer tools) can drive it.

#include <cstdint>

#include "image/ImageViewWin32.h"

namespace reru {

class CMangaEvent;
class CMangaView;
class IRedrawTarget;

// Where the navigator's picture is shown: the window copies it into its client area at (x, y).
class INaviWindow {
public:
    virtual ~INaviWindow() = default;
    virtual void ShowNavigator(const CImageViewWin32& picture, int x, int y) = 0;
};

class CMangaNaviView {
public:
    static constexpr uint32_t kBackground = 0xFF808080u;
    static constexpr uint32_t kOutlineRed = 0xFFFF0000u;
    static constexpr uint32_t kOutlineWhite = 0xFFFFFFFFu;
    // Previews up to this many pixels are always reduced smoothly.
    static constexpr int kSmoothPixels = 320 * 320;
    // Mouse buttons as the window hands them over.
    static constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

    CMangaNaviView();
    CMangaNaviView(const CMangaNaviView&) = delete;
    CMangaNaviView& operator=(const CMangaNaviView&) = delete;

    // The y of the picture's first row in the window (the height of the window's tool bar).
    void SetTop(int top) { top_ = top; }
    int Top() const { return top_; }

    // Sizes the picture to width x height (less the top with a document), fits the document into
    // it and renders the document again when its render scale, the view or the change count
    // differ from the last render, or when forced; then reduces it into the preview. A size of
    // 0 or less counts as 1. A document a long operation holds keeps its pictures as they are.
    void Setup(CMangaView* view, int width, int height, bool highQuality, int changeCount, bool force);
    // After edits: renders the document again at its render scale and reduces it, unless a long
    // operation holds the document or nothing changed since the last render (its navigator dirty
    // rectangle is empty). A current vector layer gets its objects drawn anew first. True when
    // rendered.
    bool RefreshPicture(CMangaView* view, bool highQuality);
    // The preview with the outline of the view, copied to the window at (0, top) (with a
    // document) or (0, 0). While a long operation holds the document the window keeps what it
    // shows of it; other documents are drawn as usual.
    void Draw(INaviWindow* window, CMangaView* view);

    // Pointer input in the window's client pixels.
    void MouseDown(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input, CMangaView* view, int x,
                   int y, int button);
    void MouseMove(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input, CMangaView* view, int x,
                   int y, int button);
    // Ends the view change: the document window is normalised and drawn in full.
    void MouseUp(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input, CMangaView* view);
    // The same with the view the input dispatcher is bound to (none without a dispatcher).
    void MouseDown(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input, int x, int y, int button);
    void MouseMove(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input, int x, int y, int button);
    void MouseUp(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input);

    // The canvas point of a picture point (its y less the top); (0, 0) without a document or
    // while the preview has no size.
    void ViewToCanvas(CMangaView* view, double x, double y, double& cx, double& cy) const;
    // Where the preview lies in the picture, centred; (0, 0) without a document.
    void PictureOffset(CMangaView* view, int& ox, int& oy) const;

    const CImageViewWin32& Image() const { return image_; }
    bool Pressed() const { return pressed_; }
    uint32_t Background() const { return background_; }
    // The document renders this view has asked for since it was made.
    int RenderCount() const { return renders_; }

private:
    void Render(CMangaView& view, bool highQuality);
    void DrawOutline(CMangaView& view, int ox, int oy);

    int top_ = 0;
    CImageViewWin32 image_;
    int anchorX_ = 0, anchorY_ = 0;
    int lastX_ = 0, lastY_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
    bool pressed_ = false;
    uint32_t background_ = kBackground;
    const CMangaView* lastView_ = nullptr;
    // The view whose picture the window shows now; only compared.
    const CMangaView* shown_ = nullptr;
    // No render scale is 0.9, so the first setup renders.
    double lastScale_ = 0.9;
    int lastChangeCount_ = 0;
    int renders_ = 0;
};

} // namespace reru
