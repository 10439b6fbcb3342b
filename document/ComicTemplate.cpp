// The comic template object: page guides and trim marks of a manuscript
// page or spread, always centred on the canvas, and its thumbnail.

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "imaging/ControlDrawing.h"
#include "image/Geometry.h"
#include "image/Units.h"

namespace reru {

namespace {

constexpr uint32_t kGuideColour = 0xFF0040FF;
constexpr uint8_t kGuideOpacity = 96;
constexpr uint32_t kTrimColour = 0xFF000000;
constexpr uint8_t kTrimOpacity = 255;
constexpr uint32_t kThumbLineColour = 0xFF000000;
constexpr uint8_t kThumbLineOpacity = 64;
// Trim mark length and half the arm of the page-centre cross, centimetres.
constexpr double kTrimLengthCm = 2.0;
constexpr double kCrossArmCm = 1.0;

// Coordinates are rounded down to whole pixels before they are drawn. Rounding
// toward zero would move a guide by a pixel wherever the target's origin
// makes its coordinates negative, as the compositor's strips do, so a guide
// crossing a strip boundary would break there.
int Pixel(double v) { return TruncToInt(std::floor(v)); }

class CGuidePen {
public:
    explicit CGuidePen(CImage32& target) : target_(target) {}

    void Line(double x1, double y1, double x2, double y2, uint32_t colour, uint8_t opacity)
    {
        DrawLine(target_, Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2), colour, opacity);
    }

    // Two pixels wide: the outline and one around it.
    void GuideRect(double x, double y, double w, double h)
    {
        const int ix = Pixel(x), iy = Pixel(y), iw = Pixel(w), ih = Pixel(h);
        DrawRect(target_, ix, iy, iw, ih, kGuideColour, kGuideOpacity);
        DrawRect(target_, ix - 1, iy - 1, iw + 2, ih + 2, kGuideColour, kGuideOpacity);
    }
    void GuideHLine(double x1, double x2, double y)
    {
        const int iy = Pixel(y);
        for (int row : {iy, iy - 1})
            Line(x1, row, x2, row, kGuideColour, kGuideOpacity);
    }
    void GuideVLine(double x, double y1, double y2)
    {
        const int ix = Pixel(x);
        for (int column : {ix, ix - 1})
            Line(column, y1, column, y2, kGuideColour, kGuideOpacity);
    }

    // Three pixels wide, centred on the line.
    void TrimHLine(double x1, double x2, double y)
    {
        const int iy = Pixel(y);
        for (int row : {iy + 1, iy, iy - 1})
            Line(x1, row, x2, row, kTrimColour, kTrimOpacity);
    }
    void TrimVLine(double x, double y1, double y2)
    {
        const int ix = Pixel(x);
        for (int column : {ix + 1, ix, ix - 1})
            Line(column, y1, column, y2, kTrimColour, kTrimOpacity);
    }

private:
    CImage32& target_;
};

} // namespace

void CMangaVector::DrawComicTemplate(CImage32& target, const TVectorDrawOption& option) const
{
    if (!engine_)
        return;
    const TComicTemplate& t = prop_.comic;
    const int dpi = DocumentDpi();
    const double sx = option.scaleX;
    const double sy = option.scaleY;
    auto px = [dpi](double cm) { return CmToPixel(cm, dpi); };
    const double L = px(kTrimLengthCm) * sx;
    const double c = px(t.cutSize) * sx;
    const double g = px(t.openOffset) * sx;
    const double k = px(kCrossArmCm) * sx;
    const double iw = px(t.innerWidth) * sx, ih = px(t.innerHeight) * sy;
    const double ow = px(t.outerWidth) * sx, oh = px(t.outerHeight) * sy;
    const double bw = px(t.outerWidth + 2 * t.cutSize) * sx, bh = px(t.outerHeight + 2 * t.cutSize) * sy;
    const double hw = ow / 2, hh = oh / 2;
    const double Cx = CanvasWidth() * sx * 0.5 + option.offsetX;
    const double Cy = CanvasHeight() * sy * 0.5 + option.offsetY;
    const double left = t.open ? Cx - ow / 2 - g : Cx;
    const double right = t.open ? Cx + ow / 2 + g : Cx;

    CGuidePen pen(target);
    if (!option.hideGuides) {
        auto page = [&](double cx) {
            pen.GuideRect(cx - iw / 2, Cy - ih / 2, iw, ih);
            pen.GuideRect(cx - ow / 2, Cy - oh / 2, ow, oh);
            pen.GuideRect(cx - bw / 2, Cy - bh / 2, bw, bh);
            pen.GuideHLine(cx - k, cx + k, Cy);
            pen.GuideVLine(cx, Cy - k, Cy + k);
        };
        page(left);
        if (t.open)
            page(right);
    }

    // Corner marks at the bleed corners: the bleed edge and the finished
    // edge, each along both sides.
    for (int sy1 : {-1, 1}) {
        for (int sx1 : {-1, 1}) {
            const double X = sx1 < 0 ? left - hw - c : right + hw + c;
            const double Y = sy1 < 0 ? Cy - hh - c : Cy + hh + c;
            pen.TrimVLine(X, Y, Y + sy1 * L);
            pen.TrimHLine(X, X + sx1 * L, Y);
            pen.TrimVLine(X - sx1 * c, Y, Y + sy1 * L);
            pen.TrimHLine(X, X + sx1 * L, Y - sy1 * c);
        }
    }

    // Centre marks outside the bleed; a spread has none between its pages.
    const double hw2 = hw + c;
    const double hh2 = hh + c;
    pen.TrimHLine(left - hw2 - L, left - hw2, Cy);
    pen.TrimHLine(right + hw2 + L, right + hw2, Cy);
    for (double cx : {left, right}) {
        pen.TrimVLine(cx, Cy - hh2 - L, Cy - hh2);
        pen.TrimVLine(cx, Cy + hh2 + L, Cy + hh2);
        if (!t.open)
            break;
    }
}

void CMangaVector::DrawComicThumbnail()
{
    const int W = thumb_.Width();
    const int H = thumb_.Height();
    auto outline = [this](int x, int y, int w, int h) {
        DrawRect(thumb_, x, y, w, h, kThumbLineColour, kThumbLineOpacity);
    };
    if (!prop_.comic.open) {
        outline(4, 4, W - 8, H - 8);
        outline(8, 8, W - 16, H - 16);
        return;
    }
    const int h2 = W / 2;
    outline(3, 3, h2 - 6, H - 6);
    outline(6, 6, h2 - 12, H - 12);
    outline(h2 + 3, 3, h2 - 6, H - 6);
    outline(h2 + 6, 6, h2 - 12, H - 12);
    DrawLine(thumb_, h2, 0, h2, H, kThumbLineColour, kThumbLineOpacity);
}

} // namespace reru
