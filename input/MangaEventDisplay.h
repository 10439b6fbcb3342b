#pragma once

// The display part of a document's input dispatcher: the rubber bands drawn
// straight onto the document window over the presented view picture while a
// drag is under way. Each band first presents the view's picture, which
// wipes the one before; the bands are never part of the view's own image.
//
// The double lines are a black line with a white one beside it, so that
// they show on any picture.

#include <vector>

#include "image/Vector2.h"

namespace reru {

class CMangaEvent;
class IRedrawTarget;

// Window drawing in window pixels; each draws into the window's picture and
// repaints the rectangle it touched.
// A black line, then a white one a pixel below (mostly horizontal lines) or
// to the right (mostly vertical ones).
void DrawDoubleLine(IRedrawTarget* window, int x1, int y1, int x2, int y2);
void DrawDoubleRect(IRedrawTarget* window, int x, int y, int w, int h);
// The ellipse in the box, as a closed one-pixel polyline; the white copy
// is shifted down when the box is wider than high, else right.
void DrawDoubleEllipse(IRedrawTarget* window, int left, int top, int right, int bottom);
// White at the points shifted by (+1, +1), then black at the points.
void DrawDoublePolyline(IRedrawTarget* window, const std::vector<CVector2<double>>& points);

class CMangaEventDisplay {
public:
    explicit CMangaEventDisplay(CMangaEvent* event) : event_(event) {}
    virtual ~CMangaEventDisplay() = default;
    CMangaEventDisplay(const CMangaEventDisplay&) = delete;
    CMangaEventDisplay& operator=(const CMangaEventDisplay&) = delete;

    CMangaEvent* GetEvent() const { return event_; }

    // The straight brush line from the last stroke point to the pointer.
    virtual void DrawStrokeLine(IRedrawTarget* window);
    // Press to pointer, with the tool's fixed aspect and from-centre options.
    virtual void DrawRectBand(IRedrawTarget* window);
    virtual void DrawEllipseBand(IRedrawTarget* window);
    // The click points and the pointer; closed adds the way back to the first.
    virtual void DrawPolylineBand(IRedrawTarget* window, bool closed);
    // The line of the gradient, ruler and divide tools.
    virtual void DrawLineBand(IRedrawTarget* window);
    // A Catmull-Rom curve through the click points and the pointer.
    virtual void DrawCurveBand(IRedrawTarget* window);
    // The band of the click tool in use over the presented view: the curve of the curve brush,
    // else the polyline, closed for the polygon tools.
    void DrawClickPointBand(IRedrawTarget* window);
    // The view's present overlay: the band of pending click points over what was presented,
    // while the tool that placed them is in use; nothing while a band draws itself.
    void DrawPendingPoints(IRedrawTarget* window);

private:
    // The lines of the click tool's band, over what the window shows.
    void DrawClickPointLines(IRedrawTarget* window);
    void PolylineLines(IRedrawTarget* window, bool closed);
    void CurveLines(IRedrawTarget* window);
    // The view presented without the pending points' overlay: the band that follows draws them.
    void PresentForBand(IRedrawTarget* window);

    // The band's box in window pixels: origin and signed size.
    bool BandBox(double& x, double& y, double& dx, double& dy, bool grid) const;
    void PresentView(IRedrawTarget* window) const;

    CMangaEvent* event_;
    bool drawingBand_ = false;
};

} // namespace reru
