#pragma once

// The overlays of a view that are drawn over the picture but are not part of
// it: the grid, the guides of the snap state and the document's guide lines,
// the comic guide frames with their crop marks, the two ruler strips, and the
// outlines and handles of vector objects and materials with the material bar.
//
// Overlays that turn with the canvas (grid, straight snap guides, pivot mark)
// are drawn into the unrotated image the display path builds, through the
// scale and canvas origin the view keeps for it; the others are drawn into
// the window-sized screen after the turn, through CanvasToScreen.
// Grid: MangaViewGrid.cpp; snap guides, curve ruler and guide lines:
// MangaViewGuides.cpp; comic guide: MangaViewComic.cpp; rulers:
// MangaViewRulers.cpp.

#include <cstdint>
#include <vector>

#include "image/Image32.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CMangaAlign;
class CMangaLayer;
class CMangaLayerOverlayData;
class CMangaVector;
class CMangaView;

class CMangaViewAux {
public:
    static constexpr int kRulerSize = 20;
    // Row (horizontal ruler) or column (vertical ruler) of the baseline.
    static constexpr int kRulerDepth = 19;

    static constexpr uint32_t kGridColour = 0xFF0000FFu;
    static constexpr uint32_t kPixelGridColour = 0xFF000000u;
    static constexpr uint32_t kRed = 0xFFFF0000u;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kBlack = 0xFF000000u;
    static constexpr uint32_t kGuideLineColour = 0xFF4080FFu;
    static constexpr uint32_t kComicFrameColour = 0xFF4DE2E2u;
    static constexpr uint8_t kComicFrameOpacity = 196;

    explicit CMangaViewAux(CMangaView* view) : view_(view) {}
    CMangaViewAux(const CMangaViewAux&) = delete;
    CMangaViewAux& operator=(const CMangaViewAux&) = delete;

    // --- Rulers ---------------------------------------------------------------------

    // w x 20 across the top, 20 x h down the left.
    bool ResizeRulers(int width, int height);
    CImage32& GetRulerH() { return rulerH_; }
    CImage32& GetRulerV() { return rulerV_; }
    // Both strips for the current view: millimetre ticks from the canvas
    // origin both ways, centimetre labels and the pointer's marker.
    void DrawRulers();

    // --- Grids (into the unrotated canvas image) ---------------------------------------

    // The grid over the area of the direct path's canvas image being refreshed.
    void DrawGrid(CImage32& image, const NRECT& area);
    // The pixels of DrawGrid in rows y0 .. y1 - 1 of the image only, so that
    // bands of rows can take it apart on the workers.
    void DrawGridRows(CImage32& image, const NRECT& area, int y0, int y1);
    // The same over tiles the tiled path composed, each line cut to the area.
    void DrawGridTile(CImage32& image, const NRECT& area);

    // --- Snap guides --------------------------------------------------------------------

    // The straight guides of the snap mode and the pivot mark into the
    // canvas image; nothing while suppressed (a scroll) or while the tool is
    // not a painting one. Draws the vanishing point's rays and stores where
    // the two lines meet (or resets the points when they do not).
    void DrawSnapGuides(CImage32& image, const NRECT& area, bool suppress);
    // Whether DrawSnapGuides draws anything (or stores anything) now.
    bool SnapGuidesShown(bool suppress) const;
    // The pivot mark into the tiled path's image.
    void DrawPivotMarkTile(CImage32& image, const NRECT& area);
    // The curve ruler with its box, buttons and handles over the screen
    // (curve snapping only); stores the drawn path and the places of the
    // buttons and handles in the snap state for the pointer.
    void DrawCurveRuler(CImage32& screen) { DrawCurveRuler(screen, NRECT(), false); }
    // Limited to a rectangle of the screen (empty: all of it).
    void DrawCurveRuler(CImage32& screen, const NRECT& clip, bool suppress = false);
    // The document's guide lines over the screen, the whole of it or one rectangle.
    void DrawGuideLines(CImage32& screen) { DrawGuideLines(screen, NRECT(), false); }
    void DrawGuideLines(CImage32& screen, const NRECT& clip, bool suppress = false);
    // A one-pixel line in the colour and beside it (below a flat line, right
    // of a steep one) the same line in the second colour: it shows on any
    // picture.
    static void DrawGuideLine(CImage32& image, double x0, double y0, double x1, double y1, uint32_t colour,
                              uint32_t second, uint8_t opacity);

    // --- Comic guide (over the screen) -------------------------------------------------------

    // The comic guide clip rectangle, in screen pixels; all zero clips nothing.
    void SetClipRect(const NRECT& r) { clip_ = r; }
    const NRECT& GetClipRect() const { return clip_; }
    // Frames, centre crosses and crop marks of the document's comic guide.
    void DrawComicGuide(CImage32& screen);
    // One line given in the unturned frame about the canvas centre; a thick
    // one is drawn twice, one pixel apart. Skipped when both ends lie on one
    // outer side of the clip rectangle.
    void DrawComicLine(CImage32& screen, double x0, double y0, double x1, double y1, uint32_t colour,
                       uint8_t opacity, bool thick) const;
    // The frame of a rectangle of width x height cm centred at (cx, cy).
    void DrawComicRect(CImage32& screen, double cx, double cy, double widthCm, double heightCm) const;
    void DrawComicRectAtCentre(CImage32& screen, double widthCm, double heightCm) const;
    void DrawCropMarks(CImage32& screen) const;

    // --- Object and material handles (MangaViewHandles.cpp) ---------------------------

    static constexpr int kMaterialButtons = 5;
    static constexpr int kMaterialButtonSize = 30;
    static constexpr uint8_t kOutlineOpacity = 128;
    static constexpr uint8_t kOtherMaterialOpacity = 64;
    static constexpr uint8_t kDimmedButtonOpacity = 64;

    // Outlines and handles of the selected objects of a vector layer; with
    // several selected every handle is drawn inverted, so the user sees that
    // a drag moves them all.
    // Outlines and handles draw only inside clip (screen pixels) when it is
    // not all zero; the button bar, painted over white, is always whole.
    void DrawObjectOutlines(CImage32& screen, int layer, const NRECT& clip = NRECT());
    // (dx, dy): the pending move the object is drawn with, canvas pixels.
    void DrawObjectOutline(CImage32& screen, const CMangaVector& object, bool inverted, const NRECT& clip = NRECT(),
                           double dx = 0.0, double dy = 0.0);
    // With the object tool: outlines of every material of a raster layer,
    // the handles of the selected one and its button bar below it.
    void DrawMaterialHandles(CImage32& screen, int layer, const NRECT& clip = NRECT());
    // The next three draw only inside clip (screen pixels) when it is not
    // all zero: a redraw of part of the screen must not blend its lines a
    // second time over the pixels it keeps.
    //
    // A square handle at a canvas point: a white 4 x 4 square in a black
    // frame, or the reverse.
    void DrawHandle(CImage32& screen, double cx, double cy, bool inverted, const NRECT& clip = NRECT());
    // A canvas point to screen pixels, in place.
    void ToScreen(double& x, double& y) const;
    // A two-tone segment between canvas points.
    void DrawEdge(CImage32& screen, double x0, double y0, double x1, double y1,
                  uint8_t opacity = kOutlineOpacity, const NRECT& clip = NRECT());
    // A smoothed two-tone path through canvas points.
    void DrawPath(CImage32& screen, const std::vector<NPOINT>& points, uint8_t opacity = kOutlineOpacity,
                  const NRECT& clip = NRECT());
    // The material bar's pictures: 0 rotate, 1 up, 2 down, 3 delete,
    // 4 properties; other indexes are ignored.
    void SetButtonImage(int index, const CImage32& image);
    const CImage32& GetButtonImage(int index) const { return buttons_[ValidButton(index) ? index : 0]; }
    // Where the material bar was last drawn (screen pixels), for the
    // material tool's button hits; all zero before any.
    const NRECT& GetMaterialBarRect() const { return materialBar_; }

private:
    // Where canvas pixels land in the image being drawn: pixel (X, Y) at
    // (scale X + origin x, scale Y + origin y).
    struct TPlacement {
        double scale = 1.0;
        double x = 0.0;
        double y = 0.0;
        NPOINT Map(double cx, double cy) const { return NPOINT(scale * cx + x, scale * cy + y); }
    };
    TPlacement DirectPlacement() const;
    TPlacement TilePlacement() const;
    // Only in image rows y0 .. y1 - 1.
    void DrawGridLines(CImage32& image, const NRECT& area, const TPlacement& at, bool cutToArea, int y0, int y1);
    // The snap state, when a painting tool draws now.
    CMangaAlign* PaintingAlign() const;
    void DrawPivotMark(CImage32& image, const NPOINT& p, int arm);
    void DrawAxisLattice(CImage32& image, const NRECT& area);
    void DrawParallel(CImage32& image, const TPlacement& at, const CMangaAlign& align);
    void DrawRadial(CImage32& image, const TPlacement& at, const CMangaAlign& align);
    void DrawVanishing(CImage32& image, const TPlacement& at, CMangaAlign& align);
    void DrawConcentric(CImage32& image, const NRECT& area, const TPlacement& at, const CMangaAlign& align);
    // A screen point of a comic guide turned about the canvas centre.
    NPOINT TurnComicPoint(double x, double y) const;
    // x centimetres on the screen at the zoom.
    double ComicLength(double cm) const;
    // 2 cm on the screen, at most 5 % of the canvas's width plus height there.
    double CropMarkLength() const;
    void DrawCornerMarks(CImage32& screen, double cx, double cy, bool left, bool right) const;
    void DrawCentreMarks(CImage32& screen, double cx, double cy, bool top, bool bottom, bool left,
                         bool right) const;
    void DrawCentreCross(CImage32& screen, double cx, double cy) const;
    void DrawHorizontalRuler();
    void DrawVerticalRuler();

    static bool ValidButton(int index) { return index >= 0 && index < kMaterialButtons; }
    void DrawMaterialBar(CImage32& screen, const CMangaLayer& layer, const CMangaLayerOverlayData& item, int index);

    CMangaView* view_;
    NRECT materialBar_;
    CImage32 buttons_[kMaterialButtons];
    CImage32 rulerH_;
    CImage32 rulerV_;
    NRECT clip_;
};

} // namespace reru
