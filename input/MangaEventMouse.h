#pragma once

// The mouse part of a document's input dispatcher: the press, drag and
// release state of the pointer in window and canvas coordinates, and the
// tool actions that pointer events start. Press, move, release and double
// click run their steps in a fixed order (MangaEventMouse.cpp); the view
// navigation, colour pick and brush drags are in MangaEventNavigation.cpp.
//
// The tool families are reached at their steps through the protected members
// below. The selection tools, the click points and the drag rectangle are in
// MangaEventSelect.cpp, the shape tools' releases in MangaEventShapes.cpp, the
// move tool and the floating transform's handles in MangaEventMove.cpp; the
// families that come later (vector objects and materials) act on nothing here.

#include <cstdint>

#include "image/Vector2.h"

namespace reru {

class CMangaEvent;
class IRedrawTarget;

class CMangaEventMouse {
public:
    // The tool collects click points: fill polygon, line, frame, polygon
    // selection, or a brush drawing polylines, polygons or curves.
    bool CollectsClickPoints() const;

    // Buttons of a press; kButtonNoAction is a pointer that may neither draw
    // nor act on the document.
    static constexpr int32_t kButtonPrimary = 1;
    static constexpr int32_t kButtonSecondary = 2;
    static constexpr int32_t kButtonNoAction = 4;
    // A rotation drag this soon after a double click that reset the rotation
    // is taken for the end of the double click, not for a new turn.
    static constexpr uint32_t kRotateAfterResetMs = 500;
    // Pixels of pointer travel for the first and later steps of a stepped
    // zoom drag, and of a continuous one.
    static constexpr int kZoomStepFirst = 60;
    static constexpr int kZoomStepNext = 30;
    static constexpr int kZoomSmoothFirst = 15;
    static constexpr int kZoomSmoothNext = 1;
    // Brush size change per window pixel of a size drag (divided by the zoom),
    // doubled above kSizeDragFastAbove.
    static constexpr double kSizeDragStep = 0.25;
    static constexpr double kSizeDragFastAbove = 100.0;

    explicit CMangaEventMouse(CMangaEvent* event) : event(event) {}
    virtual ~CMangaEventMouse() = default;
    CMangaEventMouse(const CMangaEventMouse&) = delete;
    CMangaEventMouse& operator=(const CMangaEventMouse&) = delete;

    // Pointer entries at window point (x, y); value1 is the pressure; each
    // returns the panel refresh mask.
    virtual uint32_t MouseDown(IRedrawTarget* window, int32_t button, double x, double y, double value1,
        double value2);
    virtual uint32_t MouseMove(IRedrawTarget* window, int32_t button, double x, double y, double value1,
        double value2);
    virtual uint32_t MouseUp(IRedrawTarget* window, int32_t button, double x, double y, double value1,
        double value2);
    virtual uint32_t DoubleClick(IRedrawTarget* window);
    // End a pending move-tool drag (MangaEventMove.cpp). CommitMove records
    // the layer move, the dropped selection or the object rotation; CancelMove
    // puts layers and lifted pixels back (a rotation stays). Both clear the
    // three move flags and return the panel refresh mask.
    virtual uint32_t CommitMove(IRedrawTarget* window);
    virtual uint32_t CancelMove(IRedrawTarget* window);
    // One drag step of the floating transform from window point (px, py) to
    // (x, y), (dx, dy) being the window distance between them: moves, turns
    // or pulls a handle by the hit state of the press.
    void DragFloating(IRedrawTarget* window, double x, double y, double px, double py, double dx, double dy);

    // 0 none, 1 the drag scrolls the view, 2 it rotates the view.
    int HandMode() const;
    // Whether canvas point (cx, cy) lies on screen closer than the event's
    // hit radius to the pointer; distance gets the screen distance.
    bool HitTest(double cx, double cy, double& distance) const;

    // Clears the press: not pressed, not dragging, primary button, no pending
    // double click or stamp source.
    void ResetPress();
    // Clears the temporary hand modes and every move, rotation and size drag.
    void ResetTemporary();
    // A layer move or an object move is under way.
    bool IsBusy() const;
    // Not 0 while a drag moves the current layer, the lifted selection or the
    // selected area (1, 2 and 3 in that order); 0 while Ctrl is held.
    int MoveMode() const;
    // The pointer's canvas distance from the press while the layer or the
    // selected area is being moved; false (and 0, 0) otherwise.
    bool PendingMove(double& dx, double& dy) const;
    // The move tool's drag of the current layer, or of the selection lifted into a floating
    // transform, waits to be fixed as an edit.
    bool MoveLayerPending() const { return moveLayer != 0; }
    bool MoveSelectionPending() const { return moveFloating != 0; }
    // The rectangle of a box drag in canvas pixels: x0, y0 and the signed
    // w, h from the press to the pointer (grid points), and sw, sh the
    // unsigned sides as seen on the screen, divided by the zoom. A fixed
    // aspect makes the shorter side as long as the longer; on a turned view
    // the rectangle is the screen-aligned one centred on the drag; from the
    // centre it is twice as large about the press point.
    void GetDragRect(bool aspect, bool centre, double& x0, double& y0, double& w, double& h, double& sw,
        double& sh) const;

    // The box of a brush shape drag from the press to the pointer (raw
    // points): x0, y0 and w, h >= 0; on a turned view the screen-aligned box
    // centred on the drag, its sides measured on the screen.
    void GetBrushShapeRect(double& x0, double& y0, double& w, double& h) const;

    bool IsPressed() const { return pressed != 0; }
    bool IsDragging() const { return dragging != 0; }
    int32_t GetButton() const { return button; }
    // The pointer's canvas position.
    double GetX() const { return current.x; }
    double GetY() const { return current.y; }
    // The canvas pixels the picture shows under the pointer and under the press: what a click
    // picks (the dropper, the bucket, the wand, the layer pick).
    IPOINT PointerPixel() const;
    IPOINT PressPixel() const;
    // The newest window position first.
    void PushSmoothPoint(double x, double y);
    // One step of a vertex or handle drag of the object tool
    // (MangaEventObjects.cpp).
    void DragAnchor(IRedrawTarget* window);

    uint8_t moveLayer = 0;
    uint8_t moveFloating = 0;
    uint8_t rotateLayer = 0;
    uint8_t doubleClicked = 0;
    // The last two pointer positions in window pixels, newest first.
    CVector2<double> smoothHistory[2];
    CMangaEvent* event;
    uint8_t pressed = 0;
    uint8_t dragging = 0;
    int32_t button = kButtonPrimary;
    uint8_t clickPointsAtPress = 0;
    uint8_t spaceAtPress = 0;
    uint32_t pressTick = 0;
    uint32_t doubleClickTick = 0;
    uint8_t zoomStepped = 0;
    // Canvas point of the last stroke point or straight line end.
    CVector2<double> lastLinePoint;
    CVector2<double> rotateCentre;
    uint8_t materialMoving = 0;
    uint8_t materialRotating = 0;
    IPOINT pressScreen;
    CVector2<double> prevScreen;
    CVector2<double> current;
    CVector2<double> pressScreenExact;
    CVector2<double> press;
    CVector2<double> currentSnappedScreen;
    CVector2<double> currentSnapped;
    CVector2<double> pressSnappedScreen;
    CVector2<double> pressSnapped;
    uint8_t sizeDrag = 0;
    uint8_t sizeChanged = 0;
    int32_t sizeDragX = 0;
    // A selection tool pressed on the selected area: the drag moves the selection.
    uint8_t selectionDrag = 0;
    uint8_t temporaryHand = 0;
    uint8_t temporaryRotate = 0;
    uint8_t stampSourceSet = 0;
    IPOINT stampSource;
    IPOINT stampTarget;
    uint8_t stampOffsetPending = 0;

protected:
    // --- Tool families reached at their steps ------------------------------------------
    // A true result ends the press or move at that step.

    // Snap guide editing and the curve guide's buttons and handles
    // (MangaEventGuide.cpp). The press of a button in guide edit mode, and a
    // press on the curve's buttons or stretch handles, ends the press.
    virtual bool PressGuide(IRedrawTarget* window, int32_t pressButton, uint32_t& mask);
    // The guide follows the pointer in edit mode, and the curve's drags;
    // previous is the window point of the last move.
    virtual bool MoveGuide(IRedrawTarget* window, const CVector2<double>& previous, uint32_t& mask);
    // Ends the curve's drags and a Ctrl drag's ellipse. Clears `dragging`
    // after a curve point drag, so that no tool acts on that release.
    virtual void ReleaseGuide(IRedrawTarget* window, uint32_t& mask);
    // A double click closes or commits the curve guide being edited.
    virtual uint32_t FinishGuide(IRedrawTarget* window);
    // A double click of the lasso drops the selection.
    virtual uint32_t ClearLassoSelection(IRedrawTarget* window);
    // The object tool on vector objects and materials and the text tool's
    // picks (MangaEventObjects.cpp): object moves, text layer and balloon
    // picks, vertex edits, deformations and material handles at the press;
    // the hover test and their drags at a move; the refreshes and commits at
    // the release.
    virtual void PressVectorObjects(IRedrawTarget* window, uint32_t& mask);
    virtual void MoveVectorObjects(IRedrawTarget* window, const CVector2<double>& previous, uint32_t& mask);
    virtual void ReleaseVectorObjects(IRedrawTarget* window, double x, double y, uint32_t& mask);
    // Fixes the pending move an object move left on the current layer as
    // one edit; returns the refresh mask.
    virtual uint32_t CommitObjectMove(IRedrawTarget* window);
    // The object tool's press on a vector layer (vertex edits and
    // deformations) and on a raster layer's materials.
    void PressAnchor(IRedrawTarget* window);
    uint32_t PressMaterial(IRedrawTarget* window);
    // The floating transform's handles.
    virtual bool PressObjects(IRedrawTarget* /*window*/, uint32_t& /*mask*/) { return false; }
    // The move tool and the start of a selection move (a press of a
    // selection tool on the selected area).
    virtual void PressMoveOrSelection(IRedrawTarget* window, uint32_t& mask);
    // The move tool and the floating transform's handles (MangaEventMove.cpp):
    // the press that lifts, moves or turns, the hover and drag steps, and the
    // release that commits or leaves the move pending.
    virtual void PressFloating(IRedrawTarget* window, uint32_t& mask);
    virtual void PressMoveTool(IRedrawTarget* window, uint32_t& mask);
    virtual void MoveFloatingAndTool(IRedrawTarget* window, const CVector2<double>& previous, uint32_t& mask);
    virtual void ReleaseMoveTool(IRedrawTarget* window, double x, double y, uint32_t& mask);
    // The click-point tools collect a point; the secondary button takes the
    // last one back.
    virtual void PressClickPoint(IRedrawTarget* window, uint32_t& mask);
    // Hover tests and drags of objects, anchors, materials, the floating
    // transform and the move tool.
    virtual bool MoveObjects(IRedrawTarget* /*window*/, uint32_t& /*mask*/) { return false; }
    // The edits of the shape, selection, gradient, bucket, divide, move and
    // object tools at a release (the brush stroke end and the view releases
    // run in MouseUp).
    virtual void ReleaseTools(IRedrawTarget* window, uint32_t& mask);
    // The releases of the filled boxes, the object tool's rectangle, the
    // frame division line, the brush shapes and the gradient
    // (MangaEventShapes.cpp); ReleaseTools runs it first.
    void ReleaseShapes(IRedrawTarget* window, uint32_t& mask);

    // --- Navigation, colour pick and brush drags (MangaEventNavigation.cpp) -------------

    // Brush centre of a script brush at a press and a move; true when the
    // move ends at the crosshair.
    void PressBrushCentre(IRedrawTarget* window);
    bool MoveBrushCentre(IRedrawTarget* window);
    // The presses of the temporary modes and the stamp tool.
    void PressModes(IRedrawTarget* window, uint32_t& mask);
    // Smoothing and stroke continuation; true while a stroke is drawn.
    bool MoveStroke(IRedrawTarget* window, double& x, double& y, double pressure);
    void MoveBrushCursor(IRedrawTarget* window, uint32_t& mask);
    void MoveHand(IRedrawTarget* window, double x, double y);
    void MoveSizeAndZoom(IRedrawTarget* window, double x, double y, uint32_t& mask);
    void ReleaseNavigation(IRedrawTarget* window, double x, double y, uint32_t& mask);
    // The rubber band of the tool while dragging.
    void MoveBands(IRedrawTarget* window);
    // After a zoom step: the view's drag state and the quick redraw are reset.
    void AfterZoomStep(int x, int y, uint32_t& mask);
};

} // namespace reru
