#pragma once
// Which interface pixel a screen pixel shows, on a desktop of any scale.
//
// The program draws in interface pixels; a desktop scaled to 125 %, 150 % or 200 % shows each of
// them on one or more screen pixels. A click means the picture pixel drawn under the pointer's hot
// spot, so the copy to the screen and the pointer go by one rule: the screen pixel k (counted from
// where the picture starts on the screen) shows the interface pixel whose span holds the middle of
// k. At whole scales that is the toolkit's own nearest-pixel copy; at the others the copy is made
// here, since the toolkit breaks the ties of a half-way middle differently from place to place.

class QPoint;
class QPointF;
class QWidget;

// The interface pixel that screen pixel `k` shows at the scale `ratio`.
int InterfacePixelOfScreenPixel(int k, double ratio);

// Where a widget's picture starts on the screen: its place in its window, in screen pixels. The
// toolkit places a widget at its interface place times the scale, which can fall between two screen
// pixels; the picture starts at the nearer one (the later one when half-way).
int PictureStartOnScreen(int interfaceOffset, double ratio);

// The interface pixel of `widget` drawn under the pointer, from a pointer event's position in the
// widget (`at`) and in its window (`inWindow`). At a scale of 1 that is the point itself.
QPoint PixelUnderPointer(const QWidget* widget, const QPointF& at, const QPointF& inWindow);

// The screen pixel of a cursor picture grown by `ratio` that stands for its hot pixel `hot`: the
// one under the middle of the grown hot pixel, where the user aims.
int GrownHotSpot(int hot, double ratio);
