#pragma once

// The overlays of a view that are drawn over the picture: rulers, guides,
// grids, handles. This holds the two ruler strips the view copies to its
// screen; drawing their marks and the other overlays belongs to the overlay
// code that fills this class.

#include "image/Image32.h"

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

private:
    CMangaView* view_;
    CImage32 rulerH_;
    CImage32 rulerV_;
};

} // namespace reru
