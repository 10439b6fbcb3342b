/*
 * Turns point lists into edge lists with a range of rows, and paints them into a plain 32-bit
 * image. A fill first collects the edges and refuses unusable shapes, then hands the list to the
 * shared scan converter, which calls back into a small writer for the pixels. The winding rule is
 * a template argument, so both rules share one path. The edge collection depends on the image only
 * through its height. Edges point into the caller's points, which must stay unchanged until the
 * scan ends.
 */
#include "image/PolygonFill.h"

#include <algorithm>
#include <cmath>

#include "image/BlendModes.h"
#include "image/Geometry.h"

namespace reru {

namespace {

class CPlainWriter32 {
public:
    CPlainWriter32(CImage32& image, uint32_t colour, uint8_t opacity) : image_(image)
    {
        fill_.color = colour;
        fill_.opacity = opacity;
    }

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    uint8_t Opacity() const { return fill_.opacity; }

    void Pixels(int a, int b, int y) { image_.DrawHLine(a, b, y, fill_.color, fill_.opacity); }
    void Exact(double x0, double x1, int y) { FillSpanAA32(fill_, image_.GetLine(0, y), Width(), x0, x1); }
    // The strength a already contains the opacity, so fill_.opacity is not applied again: at
    // opacity 200 with two of four sub-lines covering the pixel, the scan passes 400 / 4 = 100.
    // The unchecked access relies on the scan keeping x and y inside the image.
    void Cover(int x, int y, uint8_t a) { BlendPixelOver32(image_.PixelAtUnchecked(x, y), fill_.color, a); }

private:
    CImage32& image_;
    TFillInfo32 fill_;
};

template <EFillRule Rule>
bool FillPlain(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity,
               CFillPolygonInfo& info)
{
    CPolySides sides;
    int first = 0, last = 0;
    if (!PreparePolygon(points, image.Height(), sides, first, last))
        return false;
    CPlainWriter32 writer(image, colour, opacity);
    return ScanPolySides<Rule>(writer, sides, info, first, last);
}

} // namespace

bool PreparePolygon(const std::vector<CVector2<double>>& points, int height, CPolySides& sides, int& firstRow,
                    int& lastRow)
{
    const size_t n = points.size();
    if (n < 3)
        return false;
    for (const CVector2<double>& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    int ymin = TruncToInt(points[0].y);
    int ymax = ymin;
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = points[i];
        const CVector2<double>& b = points[(i + 1) % n];
        ymin = std::min(ymin, TruncToInt(a.y));
        ymax = std::max(ymax, TruncToInt(a.y));
        // No scan line inside the image meets such an edge, so leaving it out changes no
        // crossings. Edges left or right of the image must stay, since their crossings still count
        // in the pairing and in the winding sum.
        if ((a.y < 0 && b.y < 0) || (a.y > height && b.y > height))
            continue;
        sides.AddSide(&a, &b);
    }
    ymin = std::max(ymin, 0);
    if (ymin >= height || ymax < 0)
        return false;
    ymax = std::min(ymax, height - 1);
    // One spare row on each side of the truncated range: y from 2.0 to 5.5 gives rows 1 to 6. The
    // results can be -1 or height; the scan clips them.
    firstRow = ymin - 1;
    lastRow = ymax + 1;
    return true;
}

bool PreparePath(const std::vector<std::vector<CVector2<double>>>& contours, int height, CPolySides& sides,
                 int& firstRow, int& lastRow)
{
    size_t total = 0;
    bool any = false;
    int ymin = 0, ymax = 0;
    for (const std::vector<CVector2<double>>& points : contours) {
        total += points.size();
        for (const CVector2<double>& p : points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
            const int y = TruncToInt(p.y);
            // The first point seeds the range; starting from 0 would stretch a shape lying lower
            // down up to row 0.
            ymin = any ? std::min(ymin, y) : y;
            ymax = any ? std::max(ymax, y) : y;
            any = true;
        }
    }
    if (total < 3)
        return false;
    for (const std::vector<CVector2<double>>& points : contours) {
        const size_t n = points.size();
        // A contour of two points passes: its edges run there and back, so their directions
        // cancel.
        if (n < 2)
            continue;
        for (size_t i = 0; i < n; ++i) {
            const CVector2<double>& a = points[i];
            const CVector2<double>& b = points[(i + 1) % n];
            if ((a.y < 0 && b.y < 0) || (a.y > height && b.y > height))
                continue;
            sides.AddSide(&a, &b);
        }
    }
    ymin = std::max(ymin, 0);
    if (ymin >= height || ymax < 0)
        return false;
    ymax = std::min(ymax, height - 1);
    firstRow = ymin - 1;
    lastRow = ymax + 1;
    return true;
}

bool FillPolySides32(CImage32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                     CFillPolygonInfo& info, int firstRow, int lastRow)
{
    // The scan prepares its own band copies, so the edge list may come unprepared, as
    // PreparePolygon leaves it.
    CPlainWriter32 writer(image, colour, opacity);
    return ScanPolySides<EFillRule::EvenOdd>(writer, sides, info, firstRow, lastRow);
}

bool FillPolySidesNZ32(CImage32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                       CFillPolygonInfo& info, int firstRow, int lastRow)
{
    CPlainWriter32 writer(image, colour, opacity);
    return ScanPolySides<EFillRule::NonZero>(writer, sides, info, firstRow, lastRow);
}

bool FillPolygon32(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity,
                   CFillPolygonInfo& info)
{
    return FillPlain<EFillRule::EvenOdd>(image, points, colour, opacity, info);
}

bool FillPolygonNZ32(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour,
                     uint8_t opacity, CFillPolygonInfo& info)
{
    return FillPlain<EFillRule::NonZero>(image, points, colour, opacity, info);
}

} // namespace reru
