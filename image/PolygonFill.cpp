#include "image/PolygonFill.h"

#include <algorithm>
#include <cmath>

#include "image/Geometry.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/SpanFill.h"

namespace reru {

namespace {

constexpr int kBandRows = 16;

// trunc(x + 0.5) of a span end already kept near the row, so it cannot
// overflow.
int RoundEnd(double x) { return int(x + 0.5); }

// Crossings of the band's edges with the sub-scan-lines of one row; the band
// is re-cut from the full list every 16 rows.
class CRowScanner {
public:
    CRowScanner(const CPolySides& sides, int subLines)
        : sides_(sides), subLines_(subLines), xs_(size_t(subLines) * kMaxPolygonCrossings), counts_(size_t(subLines))
    {
    }

    // False when some sub-line has more crossings than a fill allows.
    bool Collect(int y, bool firstRow)
    {
        if (firstRow || y % kBandRows == 0) {
            band_.Clear();
            sides_.CopyBand(band_, y, kBandRows);
            band_.Prepare();
        }
        for (int i = 0; i < subLines_; ++i) {
            const double line = subLines_ == 1 ? double(y) : y + (i + 0.5) / subLines_;
            double* xs = &xs_[size_t(i) * kMaxPolygonCrossings];
            int n = 0;
            for (int e = 0; e < band_.GetCount(); ++e) {
                double x;
                if (!band_.CrossX(e, line, x) || x != x)
                    continue;
                if (n == kMaxPolygonCrossings)
                    return false;
                xs[n++] = x;
            }
            counts_[size_t(i)] = n;
        }
        return true;
    }

    int Count(int i) const { return counts_[size_t(i)]; }
    double* Crossings(int i) { return &xs_[size_t(i) * kMaxPolygonCrossings]; }

private:
    const CPolySides& sides_;
    int subLines_;
    CPolySides band_;
    std::vector<double> xs_;
    std::vector<int> counts_;
};

void PaintRowMultiSample(CImage32& image, CRowScanner& scan, CImage8& coverage, int subLines, uint32_t colour,
                         uint8_t opacity, CFillPolygonInfo& info, int y)
{
    const int width = image.Width();
    TFillInfo8 cover; // full strength: the opacity is the covered value
    cover.value = opacity;
    bool any = false;
    double left = 0, right = 0;
    int lo = width, hi = -1; // coverage columns written
    for (int i = 0; i < subLines; ++i) {
        double* xs = scan.Crossings(i);
        const int n = scan.Count(i);
        std::sort(xs, xs + n);
        uint8_t* row = coverage.GetLine(0, i);
        for (int k = 0; k + 1 < n; k += 2) {
            const double l = xs[k];
            const double r = xs[k + 1];
            if (r < 0 || l >= width || l == r)
                continue;
            if (!any) {
                left = l;
                right = r;
                any = true;
            } else {
                left = std::min(left, l);
                right = std::max(right, r);
            }
            if (info.exactEnds) {
                // Stays within the crossings, so inside the columns gathered below.
                FillSpanAA8(cover, row, width, l, r);
                continue;
            }
            const int h = std::max(RoundEnd(std::max(l, -2.0)), 0);
            const int e = RoundEnd(std::min(r, width + 2.0));
            const int last = std::min(h == e ? h : e - 1, width - 1);
            for (int x = h; x <= last; ++x)
                row[x] = opacity;
            if (h <= last) {
                lo = std::min(lo, h);
                hi = std::max(hi, last);
            }
        }
    }
    if (!any)
        return;
    left = std::clamp(left, 0.0, double(width - 1));
    right = std::clamp(right, 0.0, double(width - 1));
    // Also gather columns a rounded span reached beyond the crossings, so no
    // coverage is left behind for the next row.
    const int x0 = std::min(int(left), lo);
    const int x1 = std::max(int(right), hi);
    uint32_t* dst = image.GetLine(0, y);
    for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
        int sum = 0;
        for (int i = 0; i < subLines; ++i) {
            uint8_t* c = coverage.PixelAtUnchecked(x, i);
            sum += *c;
            *c = 0;
        }
        const int a = sum / subLines;
        // A pixel no sub-line reached stays exactly as it was.
        if (a != 0)
            BlendPixelOver32(dst + x, colour, uint8_t(a));
    }
    info.bounds.AddPoint(int(std::floor(left)), y);
    info.bounds.AddPoint(int(std::ceil(right)), y);
}

void PaintRow(CImage32& image, CRowScanner& scan, uint32_t colour, uint8_t opacity, CFillPolygonInfo& info, int y)
{
    const int n = scan.Count(0);
    if (n == 0 || n % 2 != 0)
        return;
    const int width = image.Width();
    double* xs = scan.Crossings(0);
    std::sort(xs, xs + n);
    uint32_t* dst = image.GetLine(0, y);
    for (int k = 0; k + 1 < n; k += 2) {
        double l = xs[k];
        double r = xs[k + 1];
        if (r < 0 || l >= width || l == r)
            continue;
        l = std::max(l, 0.0);
        r = std::min(r, double(width));
        if (info.exactEnds) {
            TFillInfo32 f;
            f.opacity = opacity;
            f.color = colour;
            FillSpanAA32(f, dst, width, l, r);
        } else {
            const int s = RoundEnd(l);
            int len = RoundEnd(r) - s;
            if (len > 0)
                --len;
            image.DrawHLine(s, s + len, y, colour, opacity);
        }
        info.bounds.AddPoint(int(std::floor(l)), y);
        info.bounds.AddPoint(int(std::ceil(r)), y);
    }
}

} // namespace

bool FillPolygonWin32Spans(CImage32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                           CFillPolygonInfo& info, int firstRow, int lastRow)
{
    const int y0 = std::max(firstRow, 0);
    const int y1 = std::min(lastRow, image.Height() - 1);
    if (y0 > y1)
        return true;
    const bool multi = info.multiSample != 0;
    const int subLines = multi ? std::clamp(info.quality, 1, 4) * 4 : 1;
    CImage8 coverage;
    if (multi) {
        if (!coverage.Resize(image.Width(), subLines))
            return false;
        coverage.Fill(0);
    }
    CRowScanner scan(sides, subLines);

    // A line never has more crossings than there are edges. With enough edges
    // to exceed the limit, every row is checked first, so a refused polygon
    // leaves no half-drawn picture behind.
    if (sides.GetCount() > kMaxPolygonCrossings)
        for (int y = y0; y <= y1; ++y)
            if (!scan.Collect(y, y == y0))
                return false;

    for (int y = y0; y <= y1; ++y) {
        if (!scan.Collect(y, y == y0))
            return false;
        if (multi)
            PaintRowMultiSample(image, scan, coverage, subLines, colour, opacity, info, y);
        else
            PaintRow(image, scan, colour, opacity, info, y);
    }
    return true;
}

bool FillPolygonWin32(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour,
                      uint8_t opacity, CFillPolygonInfo& info)
{
    const size_t n = points.size();
    if (n < 3)
        return false;
    for (const CVector2<double>& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    const int height = image.Height();
    int ymin = TruncToInt(points[0].y);
    int ymax = ymin;
    CPolySides sides;
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = points[i];
        const CVector2<double>& b = points[(i + 1) % n];
        ymin = std::min(ymin, TruncToInt(a.y));
        ymax = std::max(ymax, TruncToInt(a.y));
        if ((a.y < 0 && b.y < 0) || (a.y > height && b.y > height))
            continue;
        sides.AddSide(&a, &b);
    }
    ymin = std::max(ymin, 0);
    if (ymin >= height || ymax < 0)
        return false;
    ymax = std::min(ymax, height - 1);
    return FillPolygonWin32Spans(image, sides, colour, opacity, info, ymin - 1, ymax + 1);
}

} // namespace reru
