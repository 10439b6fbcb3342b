#include "input/MangaEventMouse.h"

#include "input/MangaEvent.h"

namespace reru {

void CMangaEventMouse::ResetPress()
{
    pressed = 0;
    dragging = 0;
    selectionDrag = 0;
    doubleClicked = 0;
    stampSourceSet = 0;
    button = kButtonPrimary;
}

void CMangaEventMouse::ResetTemporary()
{
    temporaryHand = 0;
    temporaryRotate = 0;
    moveLayer = 0;
    moveFloating = 0;
    rotateLayer = 0;
    rotateCentre.Set(0.0, 0.0);
    materialMoving = 0;
    materialRotating = 0;
    sizeDrag = 0;
    sizeChanged = 0;
}

bool CMangaEventMouse::IsBusy() const
{
    return moveLayer != 0 || (event && event->GetAnchor().objectMove != 0);
}

void CMangaEventMouse::PushSmoothPoint(double x, double y)
{
    smoothHistory[1] = smoothHistory[0];
    smoothHistory[0].Set(x, y);
}

} // namespace reru
