/*
 * Shows the whole document in small and turns drags on that picture into scrolling and zooming of
 * the document window. Pixels travel in two steps: RenderDocumentAtScale fills the document's
 * reduced image, then Render shrinks that into the navigator image, which Draw centres in image_,
 * outlines and hands to the window. Setup has to come first, since it gives the preview its size;
 * RefreshPicture then renders at the scale Setup left. The pointer methods change the document's
 * view and call Draw again, so that the outline follows the drag.
 */
#include "panels/tools/MangaNaviView.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "document/MangaEngineMerged.h"
#include "document/MangaLayer.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "image/RectGeometry.h"
#include "image/Resample.h"
#include "image/TileLines.h"
#include "image/Vector2.h"
#include "input/MangaEvent.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "view/RenderDocument.h"

namespace reru {

namespace {

// Null for a missing view as well as for a view without an engine, so callers need to test only
// one pointer.
CMangaEngine* EngineOf(CMangaView* view) { return view != nullptr ? view->GetEngine() : nullptr; }

CMangaView* ViewOf(CMangaEvent* input) { return input != nullptr ? input->GetView() : nullptr; }

// A one-pixel rectangle outline, each pixel blended once.
void Frame(CImage32& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity)
{
    if (w <= 0 || h <= 0)
        return;
    image.DrawHLine(x, x + w - 1, y, colour, opacity);
    // A height of 1 draws one line and a height of 2 draws two. The sides start one row in, which
    // keeps the corners from being blended twice: a 3 x 3 frame is two rows of 3 and two sides of
    // 1, 8 pixels in all.
    if (h > 1)
        image.DrawHLine(x, x + w - 1, y + h - 1, colour, opacity);
    if (h > 2) {
        image.DrawVLine(x, y + 1, y + h - 2, colour, opacity);
        if (w > 1)
            image.DrawVLine(x + w - 1, y + 1, y + h - 2, colour, opacity);
    }
}

// An edge two pixels wide: the line and its neighbour across the edge's shorter direction.
void WideEdge(CImage32& image, const NPOINT& a, const NPOINT& b, int shift, uint32_t colour)
{
    const int x0 = int(a.x) + shift, y0 = int(a.y) + shift;
    const int x1 = int(b.x) + shift, y1 = int(b.y) + shift;
    DrawLineAA(image, x0, y0, x1, y1, colour, 255);
    // A steep edge is doubled sideways and a flat one downwards: from (0, 0) to (3, 10), 10 >= 3
    // puts the second line at x + 1.
    if (std::abs(y1 - y0) >= std::abs(x1 - x0))
        DrawLineAA(image, x0 + 1, y0, x1 + 1, y1, colour, 255);
    else
        DrawLineAA(image, x0, y0 + 1, x1, y1 + 1, colour, 255);
}

// Canvas coordinates stay far from the limits of an int however far a drag leaves the picture.
int ClampToInt(double v)
{
    // A NaN would pass through std::clamp and has no int value, so non-finite input becomes 0
    // first.
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, -1.0e9, 1.0e9));
}

} // namespace

CMangaNaviView::CMangaNaviView() : image_(1, 1) {}

void CMangaNaviView::Setup(CMangaView* view, int width, int height, bool highQuality, int changeCount, bool force)
{
    CMangaEngine* engine = EngineOf(view);
    if (engine != nullptr)
        height -= top_;
    // With the top taken off, the height of a low window can go negative: 20 less a top of 30 is
    // -10, which becomes 1 here.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Resized ahead of the early returns, so that Draw has a picture of the right size even
    // without a document or while one is held.
    image_.Resize(width, height);
    if (engine == nullptr || engine->GetWidth() <= 0 || engine->GetHeight() <= 0)
        return;
    // A long operation is changing the document: its reduced picture waits for the operation's
    // end, and the navigator shows the one it has. Only a document an operation recorded as its
    // own waits here (the end brings it up to date); one opened while no document was active to
    // record (a file opened at start-up) would otherwise never get a picture.
    if (engine->IsHeld() && CMangaEngine::GetHeld() == engine)
        return;

    NRECT fit;
    FitAspect(width, height, engine->GetWidth(), engine->GetHeight(), fit);
    // A very narrow or very flat document still gets a preview of at least one pixel a side, so
    // that nothing divides by a side of zero.
    engine->SetNavigatorSize(std::max(fit.width, 1), std::max(fit.height, 1));
    // Read after SetNavigatorSize, which sizes the reduced picture this scale belongs to.
    const double scale = engine->GetReducedScale();
    if (scale != lastScale_ || view != lastView_ || changeCount != lastChangeCount_ || force) {
        CImage32& reduced = engine->GetReducedImage();
        // A document with a transparent background is laid on white; otherwise the background
        // colour gets a full alpha byte.
        const uint32_t paper = engine->IsTransBG() ? 0xFFFFFFFFu : (engine->BgColor() | 0xFF000000u);
        RenderDocumentAtScale(*view, reduced, scale, paper);
        ++renders_;
        lastScale_ = scale;
        lastView_ = view;
        lastChangeCount_ = changeCount;
    }
    // Runs even when the document was not rendered again, because the preview may have been
    // resized above.
    Render(*view, highQuality);
}

void CMangaNaviView::Render(CMangaView& view, bool highQuality)
{
    CMangaEngine& engine = *view.GetEngine();
    CImage32& preview = engine.GetNavigatorImage();
    const CImage32& reduced = engine.GetReducedImage();
    // The limit is 102400 pixels: a 400 x 256 preview just meets it and is smoothed, a 401 x 256
    // one (102656) only when high quality is asked for. The product is taken in 64 bits so that it
    // cannot overflow an int.
    if (int64_t(preview.Width()) * preview.Height() <= kSmoothPixels || highQuality)
        StretchImage32(preview, reduced, true, nullptr);
    else
        preview.StretchBlt(reduced);
    // Empties the rectangle RefreshPicture tests, so its next call returns false until an edit
    // marks an area again.
    engine.GetMerged()->GetDirtyRect() = NRECT();
}

bool CMangaNaviView::RefreshPicture(CMangaView* view, bool highQuality)
{
    CMangaEngine* engine = EngineOf(view);
    if (engine == nullptr || engine->IsHeld())
        return false;
    const NRECT dirty = engine->GetMerged()->GetDirtyRect();
    if (dirty.width <= 0 || dirty.height <= 0)
        return false;
    // The layer's pixels are brought up to date before the document render below reads them.
    if (CMangaLayer* layer = engine->GetCurrentLayer(); layer != nullptr && layer->IsVector()) {
        CWaitCursorScope wait;
        layer->RenderVectors();
        layer->Update();
    }
    const uint32_t paper = engine->IsTransBG() ? 0xFFFFFFFFu : (engine->BgColor() | 0xFF000000u);
    RenderDocumentAtScale(*view, engine->GetReducedImage(), engine->GetReducedScale(), paper);
    ++renders_;
    Render(*view, highQuality);
    return true;
}

void CMangaNaviView::PictureOffset(CMangaView* view, int& ox, int& oy) const
{
    ox = oy = 0;
    CMangaEngine* engine = EngineOf(view);
    if (engine == nullptr)
        return;
    const CImage32& preview = engine->GetNavigatorImage();
    // Each half is truncated on its own: a picture 201 wide with a preview 150 wide gives 100 - 75
    // = 25. Draw and ViewToCanvas both take the offset from here, so a pointer position matches
    // the pixel drawn under it.
    ox = image_.Width() / 2 - preview.Width() / 2;
    oy = image_.Height() / 2 - preview.Height() / 2;
}

void CMangaNaviView::ViewToCanvas(CMangaView* view, double x, double y, double& cx, double& cy) const
{
    cx = cy = 0;
    CMangaEngine* engine = EngineOf(view);
    if (engine == nullptr)
        return;
    const CImage32& preview = engine->GetNavigatorImage();
    if (preview.Width() <= 0 || preview.Height() <= 0 || engine->GetWidth() <= 0 || engine->GetHeight() <= 0)
        return;
    int ox = 0, oy = 0;
    PictureOffset(view, ox, oy);
    // Each axis has its own scale, since the preview's sides are whole pixels and at least 1. With
    // a canvas 2000 wide, a preview 200 wide and ox = 20, x = 70 gives (70 - 20) / 0.1 = 500.
    // Points beside the preview are not clamped and give canvas positions outside the document.
    const double sx = double(preview.Width()) / engine->GetWidth();
    const double sy = double(preview.Height()) / engine->GetHeight();
    cx = (x - ox) / sx;
    cy = (y - oy) / sy;
}

void CMangaNaviView::Draw(INaviWindow* window, CMangaView* view)
{
    CMangaEngine* engine = EngineOf(view);
    // A restructuring operation may be changing the document: the window keeps what it shows
    // of it. Brought to the front while the navigator shows another document, it shows its
    // last reduced picture, which the operation does not touch.
    if (engine != nullptr && engine->IsHeld() && shown_ == view)
        return;
    shown_ = view;
    image_.Fill(background_);
    int y = 0;
    if (engine != nullptr) {
        y = top_;
        int ox = 0, oy = 0;
        PictureOffset(view, ox, oy);
        image_.Blt(ox, oy, engine->GetNavigatorImage());
        DrawOutline(*view, ox, oy);
        // Works on the window's copy, so the document's own preview stays untransformed; the
        // background and the outline are converted along with it.
        if (CMangaEngineCMS* cms = engine->GetCMS())
            cms->TransformImage(image_);
    }
    if (window != nullptr)
        window->ShowNavigator(image_, 0, y);
}

void CMangaNaviView::DrawOutline(CMangaView& view, int ox, int oy)
{
    CMangaEngine& engine = *view.GetEngine();
    const CImage32& preview = engine.GetNavigatorImage();
    const CMangaViewInfo& info = *view.GetInfo();
    const double zoom = info.Zoom();
    // Written as a negated test so that a NaN zoom is turned away too, before the divisions by
    // zoom.
    if (engine.GetWidth() <= 0 || engine.GetHeight() <= 0 || !(zoom > 0))
        return;
    const double sx = double(preview.Width()) / engine.GetWidth();
    const double sy = double(preview.Height()) / engine.GetHeight();
    const double vw = view.ViewWidth(), vh = view.ViewHeight();
    const NPOINT centre = view.CenterToCanvas();
    const double angle = info.GetAngle();
    if (angle == 0) {
        // The visible part is the view size divided by the zoom, around the centre. A view 800
        // wide at zoom 2 covers 400 canvas pixels; with the centre at 500 and sx = 0.1 the frame
        // starts at (500 - 200) * 0.1 = 30, plus ox, and is 40 wide.
        const int x = ClampToInt((centre.x - vw * 0.5 / zoom) * sx) + ox;
        const int y = ClampToInt((centre.y - vh * 0.5 / zoom) * sy) + oy;
        const int w = ClampToInt(vw / zoom * sx);
        const int h = ClampToInt(vh / zoom * sy);
        // Two nested red frames make a line two pixels wide, with a translucent white one inside;
        // Frame drops those that shrink to nothing.
        Frame(image_, x, y, w, h, kOutlineRed, 255);
        Frame(image_, x + 1, y + 1, w - 2, h - 2, kOutlineRed, 255);
        Frame(image_, x + 2, y + 2, w - 4, h - 4, kOutlineWhite, 96);
        return;
    }
    // Listed in order round the rectangle, so that p[i] to p[(i + 1) % 4] is an edge and the last
    // one closes the shape.
    static constexpr double kCorners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    NPOINT p[4];
    for (int i = 0; i < 4; ++i) {
        NPOINT c(kCorners[i][0] * vw / zoom, kCorners[i][1] * vh / zoom);
        // Turned in canvas pixels first and scaled afterwards, because sx and sy can differ
        // slightly.
        c.Rotate(angle);
        p[i] = NPOINT((c.x + centre.x) * sx + ox, (c.y + centre.y) * sy + oy);
    }
    // White goes first, one pixel right and down, so that the red edges lie on top of it.
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? 1 : 0;
        const uint32_t colour = pass == 0 ? kOutlineWhite : kOutlineRed;
        for (int i = 0; i < 4; ++i)
            WideEdge(image_, p[i], p[(i + 1) % 4], shift, colour);
    }
}

void CMangaNaviView::MouseDown(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input,
                               CMangaView* view, int x, int y, int button)
{
    pressed_ = true;
    if (EngineOf(view) == nullptr)
        return;
    // The zoom keeps the canvas point at the centre of the document window where it is.
    const NPOINT anchor = view->GetInfo()->ScreenToCanvas(view->ViewWidth() / 2, view->ViewHeight() / 2);
    anchorX_ = ClampToInt(anchor.x);
    anchorY_ = ClampToInt(anchor.y);
    lastX_ = x;
    lastY_ = y;
    // The press counts as a first move: a left press scrolls to the point under it at once, while
    // a zoom press starts with a distance of 0.
    MouseMove(window, documentWindow, input, view, x, y, button);
}

void CMangaNaviView::MouseMove(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input,
                               CMangaView* view, int x, int y, int button)
{
    mouseX_ = x;
    mouseY_ = y;
    if (EngineOf(view) == nullptr || !pressed_)
        return;
    const bool ctrlSpace = IsKeyDown(plat::kVkControl) && IsKeyDown(plat::kVkSpace);
    const bool scroll = button == kLeft && !ctrlSpace;
    const bool zoom = button == kRight || button == kMiddle || (button == kLeft && ctrlSpace);
    if (scroll) {
        double cx = 0, cy = 0;
        ViewToCanvas(view, x, y - top_, cx, cy);
        const int px = ClampToInt(cx), py = ClampToInt(cy);
        if (input != nullptr) {
            input->ScrollTo(documentWindow, px, py);
        } else {
            view->CenterOn(px, py);
            if (documentWindow != nullptr)
                view->Redraw(documentWindow);
        }
    } else if (zoom) {
        // The distance since the last move, positive to the left or upwards. Without a dispatcher
        // each pixel is one percent: 10 pixels to the right give d = -10 and a factor of 1.1.
        const int d = view->System().GetDragZoomDir() == 1 ? lastX_ - x : lastY_ - y;
        if (input != nullptr) {
            input->ZoomByPercent(documentWindow, anchorX_, anchorY_, d);
        } else {
            view->GetInfo()->SetZoom(view->GetInfo()->Zoom() * (1.0 - d * 0.01));
            // Comes after SetZoom, to put the point noted at the press back at the centre.
            view->CenterOn(anchorX_, anchorY_);
            if (documentWindow != nullptr)
                view->Redraw(documentWindow);
        }
        // Moved along with the pointer, so steps multiply: two moves of 10 pixels give 1.1 * 1.1 =
        // 1.21.
        lastX_ = x;
        lastY_ = y;
    } else {
        return;
    }
    view->UpdateScrollBars();
    Draw(window, view);
}

void CMangaNaviView::MouseUp(INaviWindow*, IRedrawTarget* documentWindow, CMangaEvent* input, CMangaView* view)
{
    // Cleared ahead of the document test, so that a drag also ends when its document has gone.
    pressed_ = false;
    if (EngineOf(view) == nullptr)
        return;
    if (input != nullptr) {
        input->FinalRedraw(documentWindow);
    } else if (documentWindow != nullptr) {
        CWaitCursorScope wait;
        view->GetInfo()->RoundScroll();
        view->Redraw(documentWindow);
    }
}

// Without a dispatcher ViewOf gives null, and these overloads then change no document view.
void CMangaNaviView::MouseDown(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input, int x, int y,
                               int button)
{
    MouseDown(window, documentWindow, input, ViewOf(input), x, y, button);
}

void CMangaNaviView::MouseMove(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input, int x, int y,
                               int button)
{
    MouseMove(window, documentWindow, input, ViewOf(input), x, y, button);
}

void CMangaNaviView::MouseUp(INaviWindow* window, IRedrawTarget* documentWindow, CMangaEvent* input)
{
    MouseUp(window, documentWindow, input, ViewOf(input));
}

} // namespace reru
