#pragma once

// The mouse part of a document's input dispatcher: the press, drag and
// release state of the pointer in window and canvas coordinates, and the
// tool actions that pointer events start. The record and its resets are here;
// the tool actions come with the mouse tool dispatcher, and until then the
// pointer entries only report that nothing needs refreshing.

#include <cstdint>

#include "image/Vector2.h"

namespace reru {

class CMangaEvent;
class IRedrawTarget;

class CMangaEventMouse {
public:
    // Buttons of a press; kButtonNoAction is a pointer that may neither draw
    // nor act on the document.
    static constexpr int32_t kButtonPrimary = 1;
    static constexpr int32_t kButtonSecondary = 2;
    static constexpr int32_t kButtonNoAction = 4;

    explicit CMangaEventMouse(CMangaEvent* event) : event(event) {}
    virtual ~CMangaEventMouse() = default;
    CMangaEventMouse(const CMangaEventMouse&) = delete;
    CMangaEventMouse& operator=(const CMangaEventMouse&) = delete;

    // Pointer entries at window point (x, y); each returns the panel refresh mask.
    virtual uint32_t MouseDown(IRedrawTarget* /*window*/, int32_t /*button*/, double /*x*/, double /*y*/,
        double /*value1*/, double /*value2*/)
    {
        return 0;
    }
    virtual uint32_t MouseMove(IRedrawTarget* /*window*/, int32_t /*button*/, double /*x*/, double /*y*/,
        double /*value1*/, double /*value2*/)
    {
        return 0;
    }
    virtual uint32_t MouseUp(IRedrawTarget* /*window*/, int32_t /*button*/, double /*x*/, double /*y*/,
        double /*value1*/, double /*value2*/)
    {
        return 0;
    }
    virtual uint32_t DoubleClick(IRedrawTarget* /*window*/) { return 0; }
    // End a pending move-tool drag, keeping or dropping it.
    virtual uint32_t CommitMove(IRedrawTarget* /*window*/) { return 0; }
    virtual uint32_t CancelMove(IRedrawTarget* /*window*/) { return 0; }

    // Clears the press: not pressed, not dragging, primary button, no pending
    // double click or stamp source.
    void ResetPress();
    // Clears the temporary hand modes and every move, rotation and size drag.
    void ResetTemporary();
    // A layer move or an object move is under way.
    bool IsBusy() const;

    bool IsPressed() const { return pressed != 0; }
    bool IsDragging() const { return dragging != 0; }
    int32_t GetButton() const { return button; }
    // The pointer's canvas position.
    double GetX() const { return current.x; }
    double GetY() const { return current.y; }
    // The newest window position first.
    void PushSmoothPoint(double x, double y);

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
};

} // namespace reru
