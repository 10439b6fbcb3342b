#include "edit/PolygonNonZero.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "image/Image8.h"
#include "image/PolygonFillTile.h"
#include "image/PolygonScan.h"

namespace reru {

namespace {

constexpr int kBandRows = 16;
// Before the first span of a row: an end no crossing can equal.
constexpr double kNoEnd = -999.9;

struct TCrossing {
    double x;
    int dir; // +1 for an edge running down the mask, -1 up
};

bool UsablePoint(const CVector2<double>& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxFillCoordinate &&
           std::fabs(p.y) <= kMaxFillCoordinate;
}

bool OutsideRows(const CVector2<double>& a, const CVector2<double>& b, int height)
{
    return (a.y < 0 && b.y < 0) || (a.y > height && b.y > height);
}

// The crossings of a prepared band with one scan line, in edge order. False
// when the line has more than a fill takes.
bool Collect(const CPolySides& band, double line, std::vector<TCrossing>& xs)
{
    xs.clear();
    for (int e = 0; e < band.GetCount(); ++e) {
        double x;
        if (!band.CrossX(e, line, x) || x != x)
            continue;
        if (int(xs.size()) == kMaxPolygonCrossings)
            return false;
        xs.push_back({x, band.IsDown(e) ? 1 : -1});
    }
    return true;
}

// The spans of one scan line under the non-zero rule: each pair of
// consecutive crossings whose winding number (the directions summed up to
// the pair's first crossing) is not 0. A span that starts where the one
// before ended starts on the whole pixel, so that meeting spans leave no
// seam. f(start, end) gets the unclamped ends.
template <class F>
void WalkSpans(std::vector<TCrossing>& xs, int width, F&& f)
{
    // Stable, as the exchange sort it stands for: equal crossings keep
    // their edge order.
    std::stable_sort(xs.begin(), xs.end(), [](const TCrossing& a, const TCrossing& b) { return a.x < b.x; });
    double previousEnd = kNoEnd;
    int winding = 0;
    for (size_t j = 0; j + 1 < xs.size(); ++j) {
        winding += xs[j].dir;
        double start = xs[j].x;
        const double end = xs[j + 1].x;
        if (end < 0 || start >= width || start == end || winding == 0)
            continue;
        if (start == previousEnd)
            start = std::trunc(start);
        previousEnd = end;
        f(start, end);
    }
}

} // namespace

int ScanPolygonNonZero(CImageTile8& mask, const CPolySides& sides, uint8_t v, uint8_t a, CFillPolygonInfo& info,
                       int firstRow, int lastRow)
{
    const int width = mask.Width();
    const int height = mask.Height();
    const int y0 = std::max(firstRow, 0);
    const int y1 = std::min(lastRow, height - 1);
    if (width <= 0 || y0 > y1)
        return 1;
    const bool multi = info.multiSample != 0;
    const bool exact = info.exactEnds != 0;
    const int subLines = multi ? 4 * std::clamp(info.quality, 1, 4) : 1;
    auto lineAt = [&](int y, int s) {
        return multi ? y + double(float(s + 0.5f) / float(subLines)) : double(y);
    };

    std::vector<TCrossing> xs;
    CPolySides band;
    auto reband = [&](int y, bool first) {
        if (first || y % kBandRows == 0) {
            band.Clear();
            sides.CopyBand(band, y, kBandRows);
            band.Prepare();
        }
    };
    try {
        xs.reserve(kMaxPolygonCrossings);
        // A line with too many crossings refuses the whole fill before the
        // first pixel: a half-drawn shape must never reach a layer. A band has
        // no more crossings on a line than edges, so only crowded bands are
        // looked at twice.
        if (sides.GetCount() > kMaxPolygonCrossings)
            for (int y = y0; y <= y1; ++y) {
                reband(y, y == y0);
                if (band.GetCount() <= kMaxPolygonCrossings)
                    continue;
                for (int s = 0; s < subLines; ++s)
                    if (!Collect(band, lineAt(y, s), xs))
                        return 0;
            }
    } catch (const std::bad_alloc&) {
        return 0;
    }

    CImage8 scratch;
    if (multi && !scratch.Resize(width, subLines))
        return 0;
    if (multi)
        scratch.Fill(0);

    for (int y = y0; y <= y1; ++y) {
        reband(y, y == y0);
        if (!multi) {
            if (!Collect(band, lineAt(y, 0), xs))
                return 0;
            // A line with an odd count met a vertex badly: it is left out.
            if (xs.empty() || xs.size() % 2 != 0)
                continue;
            WalkSpans(xs, width, [&](double start, double end) {
                start = std::max(start, 0.0);
                end = std::min(end, double(width));
                if (exact) {
                    mask.FillSpanAA(start, end, y, v, a);
                } else {
                    const int i0 = int(start), i1 = int(end);
                    int n = i1 - i0;
                    if (n > 0)
                        --n;
                    mask.FillHLine(i0, i0 + n, y, v, a);
                }
                info.bounds.AddPoint(int(std::floor(start)), y);
                info.bounds.AddPoint(int(std::ceil(end)), y);
            });
            continue;
        }
        int lo = 0, hi = -1;
        bool any = false;
        for (int s = 0; s < subLines; ++s) {
            if (!Collect(band, lineAt(y, s), xs))
                return 0;
            WalkSpans(xs, width, [&](double start, double end) {
                const int i0 = int(start), i1 = int(end);
                lo = any ? std::min(lo, i0) : i0;
                hi = any ? std::max(hi, i1) : i1;
                any = true;
                if (exact) {
                    scratch.DrawHLineAA(s, start, end, a, 255);
                } else {
                    int n = i1 - i0;
                    if (n > 0)
                        --n;
                    scratch.DrawHLine(i0, i0 + n, s, a, 255);
                }
                info.bounds.AddPoint(int(std::floor(start)), y);
                info.bounds.AddPoint(int(std::ceil(end)), y);
            });
        }
        if (!any)
            continue;
        lo = std::clamp(lo, 0, width - 1);
        hi = std::clamp(hi, 0, width - 1);
        for (int x = lo; x <= hi; ++x) {
            int sum = 0;
            for (int s = 0; s < subLines; ++s) {
                uint8_t* p = scratch.PixelAt(x, s);
                sum += *p;
                *p = 0;
            }
            mask.MixPixel(x, y, v, uint8_t(sum / subLines));
        }
        info.bounds.AddPoint(lo, y);
        info.bounds.AddPoint(hi, y);
    }
    return 1;
}

int FillPolygonNonZero(CImageTile8& mask, const std::vector<CVector2<double>>& points, uint8_t v, uint8_t a,
                       CFillPolygonInfo& info)
{
    if (points.size() < 3)
        return 0;
    for (const CVector2<double>& p : points)
        if (!UsablePoint(p))
            return 0;
    double top = points[0].y, bottom = points[0].y;
    for (const CVector2<double>& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int y0 = int(top), y1 = int(bottom);
    const int height = mask.Height();
    CPolySides sides;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& from = points[i];
        const CVector2<double>& to = points[(i + 1) % n];
        if (!OutsideRows(from, to, height))
            sides.AddSide(&from, &to);
    }
    y0 = std::max(y0, 0);
    if (y0 >= height || y1 < 0)
        return 0;
    y1 = std::min(y1, height - 1);
    return ScanPolygonNonZero(mask, sides, v, a, info, y0 - 1, y1 + 1);
}

int FillPolygonsEvenOdd(CImageTile8& mask, const std::vector<std::vector<CVector2<double>>>& polygons, uint8_t v,
                        uint8_t a, CFillPolygonInfo& info)
{
    bool any = false;
    double top = 0, bottom = 0;
    for (const auto& contour : polygons) {
        if (contour.size() <= 2)
            continue;
        for (const CVector2<double>& p : contour) {
            if (!UsablePoint(p))
                return 0;
            if (!any) {
                top = bottom = p.y;
                any = true;
            }
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    if (!any)
        return 0;
    const int height = mask.Height();
    int y0 = std::max(int(top), 0);
    int y1 = int(bottom);
    if (y0 >= height || y1 < 0)
        return 0;
    y1 = std::min(y1, height - 1);
    CPolySides sides;
    for (const auto& contour : polygons) {
        if (contour.size() <= 2)
            continue;
        const size_t n = contour.size();
        for (size_t i = 0; i < n; ++i) {
            const CVector2<double>& from = contour[i];
            const CVector2<double>& to = contour[(i + 1) % n];
            if (!OutsideRows(from, to, height))
                sides.AddSide(&from, &to);
        }
    }
    return FillPolySidesTile8(mask, sides, v, a, info, y0 - 1, y1 + 1) ? 1 : 0;
}

bool IsFillCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxFillCoordinate; }

bool AreFillPoints(const std::vector<CVector2<double>>& points)
{
    for (const CVector2<double>& p : points)
        if (!IsFillCoordinate(p.x) || !IsFillCoordinate(p.y))
            return false;
    return true;
}

CFillPolygonInfo ToolFillOptions(bool antiAlias)
{
    CFillPolygonInfo info;
    info.quality = 1;
    info.exactEnds = antiAlias ? 1 : 0;
    info.multiSample = antiAlias ? 1 : 0;
    return info;
}

} // namespace reru
