#pragma once
// The hue / saturation / value colour picker the colour windows, object dialogs and brush
// panels embed, and the swatch and frame helpers drawn next to it. The picker paints into its
// own window image; the owner passes mouse events in the picker's pixel coordinates.
//
// It remembers two colours (slots 0 and 1, the colour window's foreground and background) and
// edits one at a time, in one of two layouts: a saturation/value square beside a vertical hue
// bar (0), or a hue ring around the square (1). A slot's colour is always the square's pixel
// under that slot's marker, made opaque.

#include <cstdint>

#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"

namespace reru {

class CColorPalette {
public:
    CColorPalette() = default;

    void SetLayout(int kind);
    int Layout() const { return layout_; }
    void Resize(int width, int height);
    void Reset();
    void ResetMarkers();
    void ToggleSlot();
    int Slot() const { return slot_; }

    void Draw(uint32_t background);
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    bool IsDraggingSquare() const { return draggingSquare_ != 0; }
    bool IsDraggingHue() const { return draggingHue_ != 0; }
    bool IsDragging() const { return IsDraggingSquare() || IsDraggingHue(); }

    uint32_t GetColor() const;
    void SetColor(uint32_t colour);

    int HueRow() const { return hueRow_[slot_]; }
    int MarkerX() const { return squareX_[slot_]; }
    int MarkerY() const { return squareY_[slot_]; }
    double Angle() const { return angle_[slot_]; }
    const CImage32& SquareImage() const { return square_; }
    const CImage32& SquareMarkedImage() const { return squareMarked_; }
    const CImage32& BarMarkedImage() const { return barMarked_; }
    const CImage32& RingImage() const { return ring_; }
    const NRECT& SquareRect() const { return squareRect_; }
    const NRECT& BarRect() const { return barRect_; }
    CImageViewWin32& View() { return view_; }
    int RingWidth() const;

    // Hue colours of the ring: at an offset from its centre (y down, so hue 90 lies below),
    // and at an angle on its rim.
    uint32_t HueColorAt(double dx, double dy) const;
    uint32_t HueColorOfAngle(double angle) const;
    double AngleAt(double x, double y) const;

    void Redraw(bool force);

private:
    int Centre() const { return ringMask_.Width() / 2; }
    // The square of a hue searched for the pixel closest to a colour.
    void Closest(uint32_t hue, uint32_t colour, uint32_t& best, int& bx, int& by, bool& found) const;

    int slot_ = 0;
    int layout_ = 0;
    CImageViewWin32 view_;
    CImage32 bar_;
    CImage32 square_;
    CImage32 barMarked_;
    CImage32 squareMarked_;
    CImage8 ringMask_;
    CImage32 ring_;
    uint8_t picked_ = 0;
    NRECT barRect_;
    NRECT squareRect_;
    int hueRow_[2] = {0, 0};
    int squareX_[2] = {0, 0};
    int squareY_[2] = {0, 0};
    double angle_[2] = {0, 0};
    uint8_t draggingSquare_ = 0;
    uint8_t draggingHue_ = 0;
};

// White to the hue colour across the top, falling to black at the bottom: saturation grows to
// the right and value falls downward.
void DrawSVSquare(uint32_t hue, CImage32& image);
// The round marker over a pixel, its rim darker over light colours.
void DrawMarker(CImage32& image, int x, int y);
// The foreground/background pair: the second swatch behind, the first in front.
void DrawColorPair(CImage32& image, uint32_t first, uint32_t second, int size, int swatch, bool highlight);
// The swatch of "transparent".
void DrawCheckerSwatch(CImage32& image, int margin, bool highlight);
void DrawFrame2(CImage32& image, uint32_t colour, uint8_t opacity);
void DrawDoubleRect(CImage32& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity);

} // namespace reru
