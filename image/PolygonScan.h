#pragma once

// The scan converter shared by every polygon fill, whatever the target image
// and winding rule. Only the pixel writer differs between targets; it paints
//   Pixels(a, b, y)    whole pixels a .. b of row y (b may lie past the row),
//   Exact(x0, x1, y)   a span with fractional ends inside 0 .. width,
//   Cover(x, y, a)     pixel x of row y at strength a (1 .. 255),
// and reports Width(), Height() and the fill's Opacity(), the value that
// anti-aliased coverage is built from. Rows outside the image are never
// scanned.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "image/Image8.h"
#include "image/PolySides.h"
#include "image/SpanFill.h"
#include "image/Vector2.h"

namespace reru {

// Most crossings a scan line may have. A polygon with more on some line is
// refused as a whole before anything is drawn.
inline constexpr int kMaxPolygonCrossings = 255;

enum class EFillRule { EvenOdd, NonZero };

// The edge list of a closed polygon and the rows its fill scans: one edge per
// pair of consecutive points, leaving out edges wholly above or wholly below
// the image. False, with nothing to fill, for fewer than 3 points, a point
// that is not finite, or a polygon wholly above or below the image.
bool PreparePolygon(const std::vector<CVector2<double>>& points, int height, CPolySides& sides, int& firstRow,
                    int& lastRow);
// The same for a shape of several closed contours, whose edges all go into
// one list; a contour of one point adds nothing. False for fewer than 3
// points in all, a point that is not finite, or a shape wholly above or below
// the image.
bool PreparePath(const std::vector<std::vector<CVector2<double>>>& contours, int height, CPolySides& sides,
                 int& firstRow, int& lastRow);

namespace detail {

// A crossing under the non-zero rule carries its edge's direction.
struct TWindingCrossing {
    double x;
    int dir; // +1 for an edge running down the image, -1 up
};

inline double CrossingX(double c) { return c; }
inline double CrossingX(const TWindingCrossing& c) { return c.x; }

// floor(x + 0.5) of a span end already kept near the row, so it cannot overflow: the pixel
// whose centre the end passes, on either side of the image's left edge.
inline int RoundEnd(double x) { return int(std::floor(x + 0.5)); }

// sums[k] += row[k] for k < count. Whole chunks go through local copies, so
// that the compiler sees that the two cannot overlap and adds many at once.
inline void AddCoverageRow(uint16_t* sums, const uint8_t* row, size_t count)
{
    constexpr size_t kChunk = 64;
    size_t k = 0;
    for (; k + kChunk <= count; k += kChunk) {
        uint8_t c[kChunk];
        uint16_t s[kChunk];
        std::memcpy(c, row + k, sizeof c);
        std::memcpy(s, sums + k, sizeof s);
        for (size_t j = 0; j < kChunk; ++j)
            s[j] = uint16_t(s[j] + c[j]);
        std::memcpy(sums + k, s, sizeof s);
    }
    for (; k < count; ++k)
        sums[k] = uint16_t(sums[k] + row[k]);
}

} // namespace detail

template <EFillRule Rule, class TWriter>
class CPolygonScan {
public:
    using Crossing = std::conditional_t<Rule == EFillRule::NonZero, detail::TWindingCrossing, double>;

    CPolygonScan(const CPolySides& sides, const CFillPolygonInfo& info, TWriter& writer)
        : sides_(sides), writer_(writer), multi_(info.multiSample != 0),
          subLines_(multi_ ? std::clamp(info.quality, 1, 4) * 4 : 1), exactEnds_(info.exactEnds != 0),
          reciprocal_((65536u + uint32_t(subLines_) - 1) / uint32_t(subLines_))
    {
    }

    // Scans rows firstRow .. lastRow, kept inside the image. False, with
    // nothing drawn and the bounds unchanged, when some (sub-)scan-line has
    // too many crossings or the coverage rows cannot be allocated.
    bool Run(int firstRow, int lastRow, NRECT& bounds)
    {
        const int y0 = std::max(firstRow, 0);
        const int y1 = std::min(lastRow, writer_.Height() - 1);
        if (y0 > y1)
            return true;
        if (multi_) {
            // Everything is allocated before the first pixel, so a refusal draws nothing. The
            // sub-line rows are cleared on the first row that needs them: rows painted as runs
            // never do.
            const size_t width = size_t(writer_.Width());
            if (!coverage_.Resize(writer_.Width(), subLines_))
                return false;
            coverageClear_ = false;
            sums_.reset(new (std::nothrow) uint16_t[width]);
            runs_.reset(exactEnds_ ? new (std::nothrow) int32_t[width + 1] : nullptr);
            if (!sums_ || (exactEnds_ && !runs_))
                return false;
        }
        // A line never has more crossings than the band has edges, nor a band more edges than
        // the polygon.
        stride_ = std::clamp(sides_.GetCount(), 1, kMaxPolygonCrossings);
        xs_.resize(size_t(subLines_) * size_t(stride_));
        counts_.assign(size_t(subLines_), 0);

        // Checked before the first pixel, so a refused polygon leaves no
        // half-drawn picture behind. A band never has more crossings on a
        // line than edges, so only crowded bands are scanned twice.
        if (sides_.GetCount() > kMaxPolygonCrossings)
            for (int y = y0; y <= y1; ++y) {
                Reband(y, y == y0);
                if (band_.GetCount() > kMaxPolygonCrossings && !Collect(y))
                    return false;
            }

        for (int y = y0; y <= y1; ++y) {
            Reband(y, y == y0);
            if (!Collect(y))
                return false;
            if (multi_)
                PaintMultiSampled(y, bounds);
            else
                PaintPlain(y, bounds);
        }
        return true;
    }

private:
    static constexpr int kBandRows = 16;

    void Reband(int y, bool firstRow)
    {
        if (firstRow || y % kBandRows == 0) {
            band_.Clear();
            sides_.CopyBand(band_, y, kBandRows);
            band_.Prepare();
        }
    }

    Crossing* Crossings(int i) { return &xs_[size_t(i) * size_t(stride_)]; }

    // Crossings of the band's edges with every (sub-)scan-line of row y; false
    // when some line has more than a fill allows.
    bool Collect(int y)
    {
        for (int i = 0; i < subLines_; ++i) {
            const double line = multi_ ? y + (i + 0.5) * (1.0 / subLines_) : double(y);
            Crossing* xs = Crossings(i);
            int n = 0;
            for (int e = 0; e < band_.GetCount(); ++e) {
                double x;
                if (!band_.CrossX(e, line, x) || x != x)
                    continue;
                if (n == kMaxPolygonCrossings)
                    return false;
                if constexpr (Rule == EFillRule::NonZero)
                    xs[n++] = {x, band_.IsDown(e) ? 1 : -1};
                else
                    xs[n++] = x;
            }
            counts_[size_t(i)] = n;
        }
        return true;
    }

    // Sorts the crossings of line i and hands each span of the rule to f:
    // even-odd, the pairs (0, 1), (2, 3) ...; non-zero, each stretch where
    // the winding sum is not 0, so spans that meet are painted as one. An
    // unclosed last stretch is ignored.
    template <class F>
    void ForEachSpan(int i, F&& f)
    {
        Crossing* xs = Crossings(i);
        const int n = counts_[size_t(i)];
        std::sort(xs, xs + n, [](const Crossing& a, const Crossing& b) {
            return detail::CrossingX(a) < detail::CrossingX(b);
        });
        if constexpr (Rule == EFillRule::NonZero) {
            int winding = 0;
            double start = 0;
            for (int k = 0; k < n; ++k) {
                const int before = winding;
                winding += xs[k].dir;
                if (before == 0 && winding != 0)
                    start = xs[k].x;
                else if (before != 0 && winding == 0)
                    f(start, xs[k].x);
            }
        } else {
            for (int k = 0; k + 1 < n; k += 2)
                f(xs[k], xs[k + 1]);
        }
    }

    void PaintPlain(int y, NRECT& bounds)
    {
        const int n = counts_[0];
        if (n == 0 || n % 2 != 0)
            return;
        const int width = writer_.Width();
        ForEachSpan(0, [&](double l, double r) {
            if (r < 0 || l >= width || l == r)
                return;
            if (exactEnds_) {
                writer_.Exact(std::max(l, 0.0), std::min(r, double(width)), y);
            } else {
                // The ends are rounded where they lie and the pixels clipped after: rounded after
                // a clip at the left side, a span ending just inside took one pixel more than in
                // an image holding it whole (a seam where part of a picture is drawn again).
                // Kept within two pixels of the image the rounding stays the same.
                const int s = detail::RoundEnd(std::max(l, -2.0));
                int len = detail::RoundEnd(std::min(r, double(width) + 2.0)) - s;
                if (len > 0)
                    --len;
                const int first = std::max(s, 0), last = std::min(s + len, width - 1);
                if (first <= last)
                    writer_.Pixels(first, last, y);
            }
            l = std::max(l, 0.0);
            r = std::min(r, double(width));
            bounds.AddPoint(int(std::floor(l)), y);
            bounds.AddPoint(int(std::ceil(r)), y);
        });
    }

    // With exact ends, a row where no sub-line crosses the outline more than twice (every row of
    // a convex outline) has at most one span on each sub-line row, written over zeros. Its
    // pixels are known without writing the row (SpanValuesAA8), so each span goes into the
    // column sums as runs, added at the runs' ends and summed once along the row: the sums, and
    // so the pixels, are those of the sub-line rows. False, with nothing done, for any other row.
    bool PaintRuns(int y, NRECT& bounds)
    {
        const int width = writer_.Width();
        double ls[kMaxSubLines], rs[kMaxSubLines];
        int spans = 0;
        double left = 0, right = 0;
        for (int i = 0; i < subLines_; ++i) {
            const int n = counts_[size_t(i)];
            if (n > 2)
                return false;
            if (n < 2)
                continue; // no pair, no span
            const Crossing* xs = Crossings(i);
            if constexpr (Rule == EFillRule::NonZero)
                if (xs[0].dir + xs[1].dir != 0)
                    continue; // the winding never comes back to 0
            double l = detail::CrossingX(xs[0]), r = detail::CrossingX(xs[1]);
            if (r < l)
                std::swap(l, r);
            if (r < 0 || l >= width || l == r)
                continue;
            left = spans == 0 ? l : std::min(left, l);
            right = spans == 0 ? r : std::max(right, r);
            ls[spans] = l;
            rs[spans] = r;
            ++spans;
        }
        if (spans == 0)
            return true;
        left = std::clamp(left, 0.0, double(width - 1));
        right = std::clamp(right, 0.0, double(width - 1));
        // Every span's pixels lie in x0 .. x1, so its run ends in x0 .. x1 + 1.
        const int x0 = int(left), x1 = int(right);
        int32_t* runs = runs_.get();
        std::fill(runs + x0, runs + x1 + 2, 0);
        TFillInfo8 cover; // full strength: the opacity is the covered value
        cover.value = writer_.Opacity();
        for (int k = 0; k < spans; ++k) {
            TSpanValues8 v;
            if (!SpanValuesAA8(cover, width, ls[k], rs[k], v))
                continue;
            runs[v.first] += v.firstValue;
            if (v.last == v.first) {
                runs[v.first + 1] -= v.firstValue;
                continue;
            }
            runs[v.first + 1] += int32_t(v.middleValue) - v.firstValue;
            runs[v.last] += int32_t(v.lastValue) - v.middleValue;
            runs[v.last + 1] -= v.lastValue;
        }
        int32_t sum = 0;
        for (int x = x0; x <= x1; ++x) {
            sum += runs[x];
            const int a = int((uint32_t(sum) * reciprocal_) >> 16); // sum / subLines_
            if (a != 0)
                writer_.Cover(x, y, uint8_t(a));
        }
        bounds.AddPoint(int(std::floor(left)), y);
        bounds.AddPoint(int(std::ceil(right)), y);
        return true;
    }

    void PaintMultiSampled(int y, NRECT& bounds)
    {
        if (exactEnds_ && PaintRuns(y, bounds))
            return;
        if (!coverageClear_) {
            coverage_.Fill(0);
            coverageClear_ = true;
        }
        const int width = writer_.Width();
        const uint8_t opacity = writer_.Opacity();
        TFillInfo8 cover; // full strength: the opacity is the covered value
        cover.value = opacity;
        bool any = false;
        double left = 0, right = 0;
        int lo = width, hi = -1; // coverage columns written by rounded spans
        for (int i = 0; i < subLines_; ++i) {
            uint8_t* row = coverage_.GetLine(0, i);
            ForEachSpan(i, [&](double l, double r) {
                if (r < 0 || l >= width || l == r)
                    return;
                if (!any) {
                    left = l;
                    right = r;
                    any = true;
                } else {
                    left = std::min(left, l);
                    right = std::max(right, r);
                }
                if (exactEnds_) {
                    // Stays within the crossings, so inside the columns gathered below.
                    FillSpanAA8(cover, row, width, l, r);
                    return;
                }
                // Rounded where they lie and clipped after, as in PaintPlain.
                const int start = detail::RoundEnd(std::max(l, -2.0));
                const int e = detail::RoundEnd(std::min(r, width + 2.0));
                const int last = std::min(start == e ? start : e - 1, width - 1);
                const int h = std::max(start, 0);
                if (h > last)
                    return;
                std::fill(row + h, row + last + 1, opacity);
                lo = std::min(lo, h);
                hi = std::max(hi, last);
            });
        }
        if (!any)
            return;
        left = std::clamp(left, 0.0, double(width - 1));
        right = std::clamp(right, 0.0, double(width - 1));
        // Also gather columns a rounded span reached beyond the crossings, so
        // no coverage is left behind for the next row.
        const int x0 = std::max(std::min(int(left), lo), 0);
        const int x1 = std::min(std::max(int(right), hi), width - 1);
        if (x0 <= x1) {
            // Row by row rather than column by column: the sub-line rows lie a
            // whole image width apart, which caches serve badly.
            const size_t count = size_t(x1 - x0 + 1);
            uint16_t* sums = sums_.get() + x0;
            std::fill(sums, sums + count, uint16_t(0));
            for (int i = 0; i < subLines_; ++i) {
                uint8_t* row = coverage_.GetLine(0, i) + x0;
                detail::AddCoverageRow(sums, row, count);
                std::memset(row, 0, count);
            }
            for (size_t k = 0; k < count; ++k) {
                const int a = int((uint32_t(sums[k]) * reciprocal_) >> 16); // sums[k] / subLines_
                // A pixel no sub-line reached stays exactly as it was, and a
                // tile is not created for it.
                if (a != 0)
                    writer_.Cover(x0 + int(k), y, uint8_t(a));
            }
        }
        bounds.AddPoint(int(std::floor(left)), y);
        bounds.AddPoint(int(std::ceil(right)), y);
    }

    const CPolySides& sides_;
    TWriter& writer_;
    static constexpr int kMaxSubLines = 16;

    const bool multi_;
    const int subLines_;
    const bool exactEnds_;
    // ceil(65536 / n): for sums up to 16 x 255 the product shifted by 16 is
    // exactly sum / n, also for n = 12, without a division per pixel.
    const uint32_t reciprocal_;
    CPolySides band_;
    CImage8 coverage_;
    bool coverageClear_ = false;
    std::unique_ptr<uint16_t[]> sums_;
    std::unique_ptr<int32_t[]> runs_; // run ends of PaintRuns, zero only where it cleared them
    int stride_ = 1;                  // room for crossings per sub-line in xs_
    std::vector<Crossing> xs_;
    std::vector<int> counts_;
};

// Runs the scan converter of a rule over rows firstRow .. lastRow into the
// writer's image, growing info.bounds.
template <EFillRule Rule, class TWriter>
bool ScanPolySides(TWriter& writer, const CPolySides& sides, CFillPolygonInfo& info, int firstRow, int lastRow)
{
    CPolygonScan<Rule, TWriter> scan(sides, info, writer);
    return scan.Run(firstRow, lastRow, info.bounds);
}

} // namespace reru
