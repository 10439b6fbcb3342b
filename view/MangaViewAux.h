#pragma once

// The overlays of a view that are drawn over the picture: rulers, guides,
// grids, handles. This holds the two ruler strips the view copies to its
// screen; drawing their marks and the other overlays belongs to the overlay
// code that fills this class.

#include "image/Image32.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CMangaView;

class CMangaViewAux {
public:
    static constexpr int kRulerSize = 20;

    explicit CMangaViewAux(CMangaView* view) : view_(view) {}
    CMangaViewAux(const CMangaViewAux&) = delete;
    CMangaViewAux& operator=(const CMangaViewAux&) = delete;

    // w x 20 across the top, 20 x h down the left.
    bool ResizeRulers(int width, int height);
    CImage32& GetRulerH() { return rulerH_; }
    CImage32& GetRulerV() { return rulerV_; }
    // Draws both strips for the current view: blank white strips until the
    // ruler marks are drawn here.
    void DrawRulers();
    // Draws the curve ruler over a picture of the screen; nothing yet.
    void DrawCurveRuler(CImage32& /*screen*/) {}

    // The overlays the display paths call at their places in a redraw. Each
    // draws nothing until the overlay it names is built here; the callers
    // already hand over the image and the area it may touch.
    // Limited to a rectangle of the screen.
    void DrawCurveRuler(CImage32& /*screen*/, const NRECT& /*clip*/) {}
    // Guide lines over the screen, the whole of it or one rectangle.
    void DrawGuideLines(CImage32& /*screen*/) {}
    void DrawGuideLines(CImage32& /*screen*/, const NRECT& /*clip*/) {}
    // The pixel grid and the snap guides over a rendered area of the canvas image.
    void DrawGrid(CImage32& /*image*/, const NRECT& /*area*/) {}
    void DrawSnapGuides(CImage32& /*image*/, const NRECT& /*area*/, bool /*scrolling*/) {}
    // The same over the tiles the tiled path composed.
    void DrawGridTile(CImage32& /*image*/, const NRECT& /*area*/) {}
    void DrawPivotMarkTile(CImage32& /*image*/, const NRECT& /*area*/) {}
    // Outlines of the vector objects and handles of the materials of one layer.
    void DrawObjectOutlines(CImage32& /*screen*/, int /*layer*/) {}
    void DrawMaterialHandles(CImage32& /*screen*/, int /*layer*/) {}
    // The comic guide frame, limited to the clip rectangle (empty: everywhere).
    void SetClipRect(const NRECT& r) { clip_ = r; }
    const NRECT& GetClipRect() const { return clip_; }
    void DrawComicGuide(CImage32& /*image*/) {}
    // A line and a square handle between canvas points, drawn on the screen.
    void DrawLine(CImage32& /*image*/, const NPOINT& /*a*/, const NPOINT& /*b*/) {}
    void DrawHandle(CImage32& /*image*/, const NPOINT& /*p*/) {}

private:
    CMangaView* view_;
    CImage32 rulerH_;
    CImage32 rulerV_;
    NRECT clip_;
};

} // namespace reru
