/*
 * Paints and operates a colour picker that remembers two colours. Resize builds unmarked buffers
 * for the chosen layout, Redraw renders the square for the active slot's hue and refreshes the
 * copies, and Draw composes them into the view, so a new hue or slot has to pass through Redraw
 * first. MouseDown decides what a drag controls and MouseMove turns positions into marker
 * coordinates or an angle. GetColor reads the unmarked square, while SetColor works backwards by
 * searching rendered squares for the nearest pixel.
 */
#include "imaging/ColorPalette.h"

#include <cmath>
#include <limits>

#include "imaging/ControlDrawing.h"
#include "image/AACircle.h"
#include "image/AnglesAndDistances.h"
#include "image/BlendModes.h"
#include "image/CircleInfo.h"
#include "image/ColorModels.h"
#include "image/DrawMode.h"
#include "image/PixelValues.h"

namespace reru {
namespace {

constexpr int kBarWidth = 20;
constexpr int kGap = 4;
constexpr double kTwoPi = 6.283185307179586;

uint32_t HueColour(double hue)
{
    uint32_t c = 0xFF000000u;
    HSVToRGB(hue, 1.0, 1.0, reinterpret_cast<uint8_t*>(&c));
    // Alpha is set again here, so the result is opaque whatever the conversion left in the fourth
    // byte.
    return c | 0xFF000000u;
}

} // namespace

// --- Drawing helpers -----------------------------------------------------------

void DrawSVSquare(uint32_t hue, CImage32& image)
{
    const int w = image.Width();
    const int h = image.Height();
    image.Fill(0xFFFFFFFF);
    // Blackness grows from 0 in the top row to 255 in the bottom one: at height 101, row 50 gets
    // 127. A single row would divide by zero, so it gets 0.
    auto shade = [h](int r) { return static_cast<uint8_t>(h > 1 ? std::trunc(double(r) / (h - 1) * 255) : 0); };
    for (int r = 1; r < h; ++r)
        image.BlendPixelColor(0, r, 0xFF000000, shade(r));
    for (int r = 0; r < h; ++r) {
        image.SetPixel(w - 1, r, hue);
        if (r > 0)
            image.BlendPixelColor(w - 1, r, 0xFF000000, shade(r));
    }
    for (int x = 0; x < w; ++x)
        image.SetPixel(x, h - 1, 0xFF000000);
    image.SetPixel(0, 0, 0xFFFFFFFF);
    // The edge columns must be finished by now, because each row is blended between its own two
    // end pixels. At width 200, column 100 takes the right-hand colour at opacity 127.
    for (int r = 0; r < h; ++r) {
        uint32_t* row = image.PixelAt(0, r);
        if (!row)
            continue;
        const uint32_t left = row[0];
        const uint32_t right = row[w - 1];
        for (int x = 1; x <= w - 2; ++x) {
            uint32_t p = left;
            BlendNormal(reinterpret_cast<uint8_t*>(&p), reinterpret_cast<const uint8_t*>(&right),
                        static_cast<uint8_t>(x * 255 / w));
            row[x] = p;
        }
    }
}

void DrawMarker(CImage32& image, int x, int y)
{
    // Sampled before the circles cover the pixel, since this colour returns as the marker's
    // centre.
    const uint32_t c = image.GetPixel(x, y);
    const int luma = PixelLuma2(&c);
    uint32_t rim = 0xFFD0D0D0;
    // From luma 160 up the rim moves from light toward mid grey, to stay visible on pale colours:
    // luma 200 gives 40 * 255 / 95 = 107.
    if (luma >= 160)
        rim = MixColour(rim, 0xFF808080, static_cast<uint8_t>((luma - 160) * 255 / 95));
    TCircleInfo32 info;
    info.colour = rim;
    FillCircle32(image, x, y, 7, info);
    info.colour = 0xFFFFFFFF;
    FillCircle32(image, x, y, 6, info);
    info.colour = c;
    FillCircle32(image, x, y, 4, info);
}

void DrawDoubleRect(CImage32& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity)
{
    // Two nested outlines make a border two pixels thick. From 4 by 4 up they share no pixel, so a
    // partial opacity is applied once everywhere.
    DrawRect(image, x, y, w, h, colour, opacity);
    DrawRect(image, x + 1, y + 1, w - 2, h - 2, colour, opacity);
}

void DrawFrame2(CImage32& image, uint32_t colour, uint8_t opacity)
{
    DrawDoubleRect(image, 0, 0, image.Width(), image.Height(), colour, opacity);
}

void DrawColorPair(CImage32& image, uint32_t first, uint32_t second, int size, int swatch, bool highlight)
{
    // Size 30 with swatch 20 places the second swatch at 10, 10; the first is painted later and
    // covers the 10 by 10 overlap.
    const int o = size - swatch;
    image.BlendRect(o, o, swatch, swatch, second, 255);
    DrawRect(image, o, o, swatch, swatch, 0xFF000000, 128);
    image.FillRect(0, 0, swatch, swatch, first);
    if (highlight)
        DrawDoubleRect(image, 0, 0, swatch, swatch, 0xFFFF0000, 255);
    else
        DrawRect(image, 0, 0, swatch, swatch, 0xFF000000, 128);
}

void DrawCheckerSwatch(CImage32& image, int margin, bool highlight)
{
    const int w = image.Width() - 2 * margin;
    const int h = image.Height() - 2 * margin;
    image.FillCheckerRect(margin, margin, w, h, 0xFFFFFFFF, 0xFFE0E0E0, 8, margin, margin);
    DrawRect(image, margin, margin, w, h, 0xFF808080, 255);
    if (highlight)
        DrawFrame2(image, 0xFFFF0000, 255);
}

// --- Picker --------------------------------------------------------------------

void CColorPalette::SetLayout(int kind)
{
    // Only the number is stored. The buffers and rectangles still belong to the former layout
    // until Resize runs.
    Clamp(kind, 0, 1);
    layout_ = kind;
}

// A tenth of the ring's diameter, but at least 18 pixels: 300 gives 30, while anything under 190
// gives 18. It reads the mask's width, so the mask must be resized before this is used.
int CColorPalette::RingWidth() const { return std::max(18, ringMask_.Width() / 10); }

uint32_t CColorPalette::HueColorAt(double dx, double dy) const
{
    double a = Atan2(dy, dx);
    if (a < 0)
        a += kTwoPi;
    return HueColour(a * 360 / kTwoPi);
}

uint32_t CColorPalette::HueColorOfAngle(double angle) const
{
    // The angle is first snapped to a whole-pixel offset, so the hue is computed from the same
    // kind of offset that Resize uses to colour the ring's pixels.
    const double r = ringMask_.Width() / 2;
    const double x = std::trunc(r * std::cos(angle));
    const double y = std::trunc(r * std::sin(angle));
    return HueColorAt(x, y);
}

double CColorPalette::AngleAt(double x, double y) const
{
    return Atan2(y - Centre(), x - Centre());
}

void CColorPalette::Resize(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    view_.Resize(width, height);
    // The square gets what the bar and gap leave: width 200 gives 176. At 24 or less only the view
    // changes size, in either layout.
    const int s = width - kBarWidth - kGap;
    if (s < 1)
        return;
    if (layout_ == 0) {
        squareRect_.Set(0, 0, s, height);
        barRect_.Set(width - kBarWidth, 0, kBarWidth, height);
        square_.Resize(s, height);
        squareMarked_.Resize(s, height);
        bar_.Resize(kBarWidth, height);
        barMarked_.Resize(kBarWidth, height);
        for (int r = 0; r < bar_.Height(); ++r) {
            // Hue runs backwards down the bar: at height 180, row 0 is 360, row 90 is 180 and the
            // last row is 2. SetColor relies on this direction.
            const uint32_t c = HueColour(360 - double(r) / height * 360);
            for (int x = 0; x < bar_.Width(); ++x)
                bar_.SetPixel(x, r, c);
        }
        // Both slots are clamped, not just the active one, so that ToggleSlot finds valid
        // positions after the picker has shrunk.
        for (int i = 0; i < 2; ++i) {
            Clamp(hueRow_[i], 0, height - 1);
            Clamp(squareX_[i], 0, s - 1);
            Clamp(squareY_[i], 0, height - 1);
        }
    } else {
        const int n = std::min(width, height);
        ringMask_.Resize(n, n);
        ringMask_.Fill(0);
        const int r = n / 2;
        TCircleInfo8 disc;
        disc.value = 255;
        FillCircle8(ringMask_, r, r, r, disc);
        disc.value = 0;
        // Punching out a smaller disc leaves a band whose mask values become the ring's alpha
        // below.
        if (r - RingWidth() > 0)
            FillCircle8(ringMask_, r, r, r - RingWidth(), disc);
        // Dividing by slightly more than the square root of 2 keeps the square's corners inside
        // the ring. With n = 200 the inner radius is 80 and the side 111, whose half diagonal is
        // about 78.5.
        const int q = std::max(1, static_cast<int>((r - RingWidth()) / 1.43 * 2));
        square_.Resize(q, q);
        squareMarked_.Resize(q, q);
        ring_.Resize(n, n);
        ring_.Fill(0);
        const int cx = ringMask_.Width() / 2;
        const int cy = ringMask_.Height() / 2;
        for (int y = 0; y < ringMask_.Height(); ++y) {
            for (int x = 0; x < ringMask_.Width(); ++x) {
                const uint8_t m = ringMask_.GetPixel(x, y);
                if (m > 0)
                    ring_.SetPixel(x, y, (HueColorAt(x - cx, y - cy) & 0x00FFFFFFu) | (uint32_t(m) << 24));
            }
        }
        squareRect_.Set(cx - q / 2, cx - q / 2, q, q);
    }
    // Once a colour has been picked or set, resizing keeps the markers; before that they return to
    // their defaults.
    if (picked_)
        Redraw(true);
    else
        ResetMarkers();
}

void CColorPalette::Reset()
{
    draggingSquare_ = 0;
    draggingHue_ = 0;
    ResetMarkers();
}

void CColorPalette::ResetMarkers()
{
    for (int i = 0; i < 2; ++i) {
        hueRow_[i] = 0;
        angle_[i] = 0;
        squareX_[i] = 0;
    }
    // At the left edge the bottom pixel is black and the top one white, so slot 0 starts black and
    // slot 1 white.
    squareY_[0] = square_.Height() - 1;
    squareY_[1] = 0;
    slot_ = 0;
    Redraw(true);
}

void CColorPalette::ToggleSlot()
{
    slot_ = 1 - slot_;
    // A forced redraw is needed because the square still shows the other slot's hue, and GetColor
    // would read from it.
    Redraw(true);
}

void CColorPalette::Redraw(bool force)
{
    if (layout_ == 0) {
        // The square depends on the hue alone, so moving its marker can reuse the rendered pixels.
        if (force || draggingHue_)
            DrawSVSquare(bar_.GetPixel(0, hueRow_[slot_]), square_);
        // Markers go on a copy, leaving the pixels that GetColor reads unmarked.
        squareMarked_.Copy(square_);
        DrawMarker(squareMarked_, squareX_[slot_], squareY_[slot_]);
        barMarked_.Copy(bar_);
        DrawMarker(barMarked_, bar_.Width() / 2, hueRow_[slot_]);
    } else {
        if (force || draggingHue_)
            DrawSVSquare(HueColorOfAngle(angle_[slot_]), square_);
        squareMarked_.Copy(square_);
    }
}

void CColorPalette::Draw(uint32_t background)
{
    view_.Fill(background);
    if (layout_ == 0) {
        view_.Blt(squareRect_.x, squareRect_.y, squareMarked_);
        view_.Blt(barRect_.x, barRect_.y, barMarked_);
        return;
    }
    TDrawMode normal;
    normal.mode = 6;
    view_.BltEx(normal, 0, 0, ring_);
    const int cx = Centre();
    const int cy = ringMask_.Height() / 2;
    const int ox = cx - squareMarked_.Width() / 2;
    const int oy = cy - squareMarked_.Height() / 2;
    view_.Blt(ox, oy, squareMarked_);
    const double a = angle_[slot_];
    // The marker rides the middle of the band: with a 200-pixel ring the radius is 100 - 10 = 90.
    // Both markers come after the blits because DrawMarker samples the view, and here they may
    // overhang the square's edge.
    const double r = cx - RingWidth() / 2;
    DrawMarker(view_, cx + static_cast<int>(r * std::cos(a)), cx + static_cast<int>(r * std::sin(a)));
    DrawMarker(view_, squareX_[slot_] + ox, squareY_[slot_] + oy);
}

void CColorPalette::MouseDown(int x, int y)
{
    picked_ = 1;
    // The drag targets are fixed at the press, so a drag that leaves its area continues until
    // MouseUp.
    draggingSquare_ = squareRect_.Contains(x, y) ? 1 : 0;
    if (layout_ == 0) {
        draggingHue_ = barRect_.Contains(x, y) ? 1 : 0;
    } else {
        const double cx = Centre();
        const double d = Hypot(x - cx, y - cx);
        // For a 200-pixel ring the band is hit at distances between 81 and 101, both exclusive.
        draggingHue_ = (cx - RingWidth() + 1 < d && d < cx + 1) ? 1 : 0;
    }
    // Running the move at once lets a plain click set the colour.
    MouseMove(x, y);
}

void CColorPalette::MouseMove(int x, int y)
{
    if (layout_ == 1 && draggingHue_) {
        angle_[slot_] = AngleAt(x, y);
        Redraw(true);
    }
    int sx = x - squareRect_.x;
    int sy = y - squareRect_.y;
    // Clamping pins the marker to the nearest edge while the pointer is outside.
    Clamp(sx, 0, squareRect_.width - 1);
    Clamp(sy, 0, squareRect_.height - 1);
    if (draggingSquare_) {
        squareX_[slot_] = sx;
        squareY_[slot_] = sy;
        Redraw(false);
    }
    // The bar shares the square's top and height, so the square row is the bar row.
    if (layout_ == 0 && draggingHue_) {
        hueRow_[slot_] = sy;
        Redraw(true);
    }
}

void CColorPalette::MouseUp()
{
    draggingSquare_ = 0;
    draggingHue_ = 0;
}

uint32_t CColorPalette::GetColor() const
{
    return square_.GetPixel(squareX_[slot_], squareY_[slot_]) | 0xFF000000u;
}

// `best` carries over between calls, so a later hue wins only by being strictly closer; `found`
// tells whether this call improved it. On ties the first pixel in row order stays.
void CColorPalette::Closest(uint32_t hue, uint32_t colour, uint32_t& best, int& bx, int& by, bool& found) const
{
    CImage32 scratch(square_.Width(), square_.Height());
    DrawSVSquare(hue, scratch);
    const int cb = colour & 0xFF, cg = (colour >> 8) & 0xFF, cr = (colour >> 16) & 0xFF;
    found = false;
    for (int y = 0; y < scratch.Height(); ++y) {
        for (int x = 0; x < scratch.Width(); ++x) {
            const uint32_t p = scratch.GetPixel(x, y);
            const int db = int(p & 0xFF) - cb, dg = int((p >> 8) & 0xFF) - cg, dr = int((p >> 16) & 0xFF) - cr;
            const uint32_t d = uint32_t(db * db + dg * dg + dr * dr);
            if (d < best) {
                best = d;
                bx = x;
                by = y;
                found = true;
            }
        }
    }
}

void CColorPalette::SetColor(uint32_t colour)
{
    picked_ = 1;
    double h = 0, s = 0, v = 0;
    RGBToHSV(colour, h, s, v);
    uint32_t best = std::numeric_limits<uint32_t>::max();
    int bx = squareX_[slot_], by = squareY_[slot_];
    bool found = false;
    if (layout_ == 0) {
        const int barHeight = bar_.Height();
        // Inverts the bar's gradient to within a row or so: at height 180, hue 120 gives row 119,
        // while row 120 holds that exact hue. Trying two rows either side absorbs the difference,
        // and wrapping joins the bar's ends, where the hues meet.
        const int r0 = barHeight - 1 - static_cast<int>(h / 360 * barHeight);
        int row = hueRow_[slot_];
        for (int k = -2; k <= 2; ++k) {
            int r = r0 + k;
            if (r < 0)
                r += barHeight;
            else if (r >= barHeight)
                r -= barHeight;
            Closest(bar_.GetPixel(1, r), colour, best, bx, by, found);
            if (found)
                row = r;
        }
        hueRow_[slot_] = row;
    } else {
        // A hue of -1 stands for no hue and is placed at angle 0.
        angle_[slot_] = h == -1 ? 0.0 : DegToRad(h);
        Closest(HueColorOfAngle(angle_[slot_]), colour, best, bx, by, found);
    }
    squareX_[slot_] = bx;
    squareY_[slot_] = by;
    Redraw(true);
}

} // namespace reru
