// The dot pen: the straight line from each stroke point to the next, stamped with square dots.

#include "brush/DotLine.h"

#include <algorithm>
#include <cmath>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/DabSupport.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "image/AnglesAndDistances.h"
#include "image/Clipping.h"

namespace reru {

namespace {

// Sizes past this are no dot the tool offers; a damaged brush file must not make every stamp
// a huge square.
constexpr int kMaxDotSize = 64;

// Both depths share this walk; write receives only pixels inside the image with an opacity above
// 0. Stamps lie a fifth of a pixel apart, so one pixel can be written several times in a line.
template <class TTile, class TWrite>
bool StampLine(TTile& image, double x0, double y0, double x1, double y1, int size, uint8_t opacity,
               const CImageTile8* mask, int maskDx, int maskDy, TWrite write)
{
    // Converting a NaN or an infinity to int further down would be undefined, so such ends stop
    // here.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    bool swapped = false, xMajor = true;
    if (!ClipLine(x0, y0, x1, y1, NRECT(0, 0, image.Width(), image.Height()), swapped, xMajor))
        return false;
    size = std::clamp(size, 1, kMaxDotSize);
    double len = Hypot(x1 - x0, y1 - y0);
    // A single point still gets its dot: a length above 0 avoids dividing by zero, the step
    // becomes 0 and the loop ends after the first square.
    if (len == 0.0)
        len = 0.1;
    // From (0, 0) to (3, 4) the length is 5 and the step (0.12, 0.16), which is 0.2 pixels long.
    const double dx = (x1 - x0) / len / 5.0, dy = (y1 - y0) / len / 5.0;
    const double lo = xMajor ? x0 : y0, hi = xMajor ? x1 : y1;
    double x = x0, y = y0;
    for (;;) {
        const int left = int(std::trunc(x)), top = int(std::trunc(y));
        for (int py = top; py < top + size; ++py)
            for (int px = left; px < left + size; ++px) {
                if (!dab_support::Inside(image, px, py))
                    continue;
                int a = opacity;
                if (mask)
                    a = a * mask->GetPixel(px + maskDx, py + maskDy) / 255;
                if (a > 0)
                    write(px, py, uint8_t(a));
            }
        x += dx;
        y += dy;
        const double major = xMajor ? x : y;
        // Tested after stamping, so the start gets its square in any case. The major coordinate
        // has to rise from the first end to the second, or the walk stops after one square.
        if (!(major > lo && major < hi))
            break;
    }
    return true;
}

} // namespace

bool DrawDotLine8(CImageTile8& image, double x0, double y0, double x1, double y1, int size, uint8_t value,
                  uint8_t opacity, const CImageTile8* mask, int maskDx, int maskDy)
{
    return StampLine(image, x0, y0, x1, y1, size, opacity, mask, maskDx, maskDy,
                     [&](int px, int py, uint8_t a) { image.BlendPixel(px, py, value, a); });
}

bool DrawDotLine1(CImageTile1& image, double x0, double y0, double x1, double y1, int size, uint8_t value,
                  uint8_t opacity, const CImageTile8* mask, int maskDx, int maskDy)
{
    return StampLine(image, x0, y0, x1, y1, size, opacity, mask, maskDx, maskDy, [&](int px, int py, uint8_t a) {
        // A bit cannot be set in part: at opacity 255 a mask value of 128 sets the pixel and 127
        // leaves it.
        if (a >= 128)
            image.SetPixel(px, py, value);
    });
}

void CMangaBrush::DrawDotLine(TBrushDab& dab, int index, uint8_t& drawn)
{
    // Other kinds get past the next test only when their dab arrives with the line mode already
    // set.
    if (kind == BrushDotPen || kind == BrushDotEraser)
        dab.lineMode = 1;
    if (!dab.lineMode || !dab.stroke || !dab.settings)
        return;
    // The points themselves, straight between them whatever the stroke's smoothing.
    double p = 0.0, len = 0.0, p1 = 0.0, len1 = 0.0;
    if (!dab.stroke->InterpolateLinear(index, 0.0, dab.lineX0, dab.lineY0, p, len) ||
        !dab.stroke->InterpolateLinear(index + 1, 0.0, dab.lineX1, dab.lineY1, p1, len1))
        return;
    dab.linePressure = p;
    dab.lineLength = len;
    const CBrushInfo* info = dab.stroke->GetBrushInfo();
    const int size = info ? info->lineWidth : 1;
    if (targetBits == 32 || targetBits == 8) {
        const TBuffers b = BoundBuffers();
        if (!b.coverage)
            return;
        // The coverage is in canvas coordinates, so the origin goes into the line and the mask
        // needs no offset. Full value and opacity are written; colour comes in at compositing.
        DrawDotLine8(*b.coverage, dab.lineX0 + originX, dab.lineY0 + originY, dab.lineX1 + originX,
                     dab.lineY1 + originY, size, 255, 255, b.mask, 0, 0);
    } else if (targetBits == 1) {
        const bool clears = kind == BrushDotEraser || eraseMode;
        const uint8_t value = !clears && IsDark(dab.settings->foreColor) ? 1 : 0;
        // The layer is written in its own pixels, so here the origin shifts only the mask lookup.
        DrawDotLine1(*target1.layer, dab.lineX0, dab.lineY0, dab.lineX1, dab.lineY1, size, value, 255, target1.mask,
                     originX, originY);
    }
    drawn = 1;
}

} // namespace reru
