/*
 * Turns a screen ruling into 256 one-bit cell images and answers whether a pixel is inked at a
 * density. Build picks the cell edge, fills levels_ through a dot or line builder, and ends in
 * BuildLevelTables, which finds runs of levels with equal ink counts. IsDot splits a position into
 * cell and place for IsDotInCell, which reads the pixel from levels_ and, inside such a run, lets
 * the ordered matrix choose for each cell between the run's level and the next one.
 */
#include "image/HalftoneData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "image/Clipping.h"
#include "image/Rect.h"

namespace reru {

namespace {

constexpr int32_t kBayer8[64] = {
    0,  32, 8,  40, 2,  34, 10, 42, //
    48, 16, 56, 24, 50, 18, 58, 26, //
    12, 44, 4,  36, 14, 46, 6,  38, //
    60, 28, 52, 20, 62, 30, 54, 22, //
    3,  35, 11, 43, 1,  33, 9,  41, //
    51, 19, 59, 27, 49, 17, 57, 25, //
    15, 47, 7,  39, 13, 45, 5,  37, //
    63, 31, 55, 23, 61, 29, 53, 21,
};

// A cell edge beyond this gives no usable screen and would only cost memory
// (512 cell images of edge squared bits); absurd settings are held to it.
constexpr int kMaxCell = 512;

// The negated test also sends NaN to 2, and infinity ends at 512. Rounding can still give 0 or 1,
// as for an edge of 0.3, so both builders raise the result to at least 2.
int CellFromEdge(double edge)
{
    if (!(edge > 0.0))
        return 2;
    if (edge > kMaxCell)
        return kMaxCell;
    return int(std::round(edge));
}

int CountInked(const CImage1& image)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.GetPixelUnchecked(x, y);
    return n;
}

// Builds the growth sequence of a small cell: image j has j inked pixels,
// each step adding the clear pixel nearest to (or farthest from) the centre,
// the first in row-major order among equal distances. Stored as the order
// in which the pixels are inked.
std::vector<int> GrowthOrder(int c, bool nearestFirst)
{
    const int n = c * c;
    std::vector<bool> inked(size_t(n), false);
    std::vector<int> order;
    order.reserve(size_t(n));
    const double half = c / 2.0;
    for (int step = 0; step < n; ++step) {
        // For an odd edge the farthest-first order ends one short, since the centre pixel's
        // distance 0 does not exceed the starting 0.0. With c = 3 it holds 8 entries, still enough
        // for BuildDotScreen, which asks for at most n * 127 / 128.
        double best = nearestFirst ? 1e12 : 0.0;
        int bestIndex = -1;
        for (int y = 0; y < c; ++y) {
            for (int x = 0; x < c; ++x) {
                if (inked[size_t(x + y * c)])
                    continue;
                const double dx = x + 0.5 - half;
                const double dy = y + 0.5 - half;
                const double d = dx * dx + dy * dy;
                if (nearestFirst ? d < best : d > best) {
                    best = d;
                    bestIndex = x + y * c;
                }
            }
        }
        if (bestIndex < 0)
            break;
        inked[size_t(bestIndex)] = true;
        order.push_back(bestIndex);
    }
    return order;
}

void SetFromOrder(CImage1& image, int c, const std::vector<int>& order, int count)
{
    image.Resize(c, c);
    image.Fill(0);
    if (image.Width() != c || image.Height() != c)
        return;
    for (int k = 0; k < count && k < int(order.size()); ++k)
        image.SetPixelUnchecked(order[size_t(k)] % c, order[size_t(k)] / c, 1);
}

void CopyScreen(CImage1& dst, const CImage1& src, bool invert)
{
    const int w = src.Width(), h = src.Height();
    dst.Resize(w, h);
    if (dst.Width() != w || dst.Height() != h)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst.SetPixelUnchecked(x, y, uint8_t(src.GetPixelUnchecked(x, y) ^ (invert ? 1 : 0)));
}

} // namespace

bool DrawDotDisc(CImage1& target, double cx, double cy, double r, int m)
{
    // Written so that a NaN radius fails too. The limits on centre and radius keep the conversions
    // to int below in range.
    if (!(r > 0.0 && r <= 2000.0) || m < 1 || !std::isfinite(cx) || !std::isfinite(cy) ||
        std::fabs(cx) > 1e8 || std::fabs(cy) > 1e8)
        return false;
    NRECT b(int(cx - r), int(cy - r), int(2.0 * r + 2.0), int(2.0 * r + 2.0));
    if (!ClipRect(target.Width(), target.Height(), b))
        return false;
    const bool small = r <= 3.0;
    const int64_t r8 = int64_t(8.0 * r);
    const int64_t cx8 = int64_t(8.0 * cx), cy8 = int64_t(8.0 * cy);
    // A pixel whose top-left corner lies in the circle 2 pixels smaller is wholly inside, since
    // its diagonal is only about 1.41, so it needs no corner test or sampling.
    const int64_t inner = r > 2.0 ? int64_t(8.0 * (r - 2.0)) * int64_t(8.0 * (r - 2.0)) : 0;
    const int64_t rs = int64_t(m * r), cxs = int64_t(m * cx), cys = int64_t(m * cy);
    const int64_t r8sq = r8 * r8, rssq = rs * rs;
    for (int y = b.y; y < b.y + b.height; ++y) {
        for (int x = b.x; x < b.x + b.width; ++x) {
            const int64_t dx = 8 * int64_t(x) - cx8, dy = 8 * int64_t(y) - cy8;
            if (!small) {
                if (dx * dx + dy * dy < inner) {
                    target.SetPixelUnchecked(x, y, 1);
                    continue;
                }
                int corners = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        const int64_t ex = dx + 8 * i, ey = dy + 8 * j;
                        corners += ex * ex + ey * ey < r8sq;
                    }
                if (corners == 4) {
                    target.SetPixelUnchecked(x, y, 1);
                    continue;
                }
                if (corners == 0)
                    continue;
            }
            int inside = 0, samples = 0;
            for (int sy = 0; sy < m; ++sy) {
                const int64_t py = int64_t(y) * m + sy - cys;
                for (int sx = 0; sx < m; ++sx) {
                    const int64_t px = int64_t(x) * m + sx - cxs;
                    ++samples;
                    inside += px * px + py * py < rssq;
                }
            }
            // With m = 20 there are 400 samples: 200 inside give 127 and leave the pixel clear,
            // 201 give 128 and ink it.
            if (inside * 255 / samples >= 128)
                target.SetPixelUnchecked(x, y, 1);
        }
    }
    return true;
}

CHalftoneData::CHalftoneData()
{
    std::copy(std::begin(kBayer8), std::end(kBayer8), matrix_);
}

void CHalftoneData::Free()
{
    for (CImage1** set : {sources_, levels_}) {
        if (!set)
            continue;
        for (int i = 0; i < kLevels; ++i)
            delete set[i];
        delete[] set;
    }
    sources_ = nullptr;
    levels_ = nullptr;
}

void CHalftoneData::Build(int kind, double ruling, int resolution)
{
    Free();
    sources_ = new CImage1*[kLevels];
    levels_ = new CImage1*[kLevels];
    for (int i = 0; i < kLevels; ++i) {
        sources_[i] = new CImage1;
        levels_[i] = new CImage1;
    }
    kind_ = kind;
    // A resolution of 600 and a ruling of 60 give an edge of 10 pixels. Dots sit in every other
    // cell of a checkerboard, one cell diagonal apart, so the dot screen divides by the square
    // root of 2 and gets a cell of 7.
    const double edge = double(resolution) / ruling;
    switch (kind) {
    case kDot:
        BuildDotScreen(CellFromEdge(edge / std::sqrt(2.0)));
        break;
    case kHorizontalLines:
        BuildLineScreen(CellFromEdge(edge), true);
        break;
    case kVerticalLines:
        BuildLineScreen(CellFromEdge(edge), false);
        break;
    default:
        BuildLevelTables();
        break;
    }
    cellWidth_ = levels_[0]->Width();
    cellHeight_ = levels_[0]->Height();
}

void CHalftoneData::BuildDotScreen(int c)
{
    c = std::max(c, 2);
    const int n = c * c;
    const bool large = n >= 256;
    if (!large) {
        const std::vector<int> grow = GrowthOrder(c, true);
        const std::vector<int> shrink = GrowthOrder(c, false);
        // The light half grows from the centre, the dark half from the corners inwards. Image 128
        // + j starts blank again because from density 128 up it serves only the odd cells, the
        // even ones being solid. With c = 7, j = 64 inks 49 * 64 / 128 = 24 pixels.
        for (int j = 0; j < 128; ++j) {
            SetFromOrder(*sources_[j], c, grow, n * j / 128);
            SetFromOrder(*sources_[128 + j], c, shrink, n * j / 128);
        }
    } else {
        constexpr int kDiscs = 1024;
        std::vector<std::unique_ptr<CImage1>> discs;
        std::vector<double> coverage;
        discs.reserve(kDiscs);
        coverage.reserve(kDiscs);
        for (int i = 0; i < kDiscs; ++i) {
            auto disc = std::make_unique<CImage1>();
            disc->Resize(c, c);
            disc->Fill(0);
            // Radii run from 0 to 1.1 times half the cell's diagonal, enough to cover the corners.
            // Disc 0 is refused by DrawDotDisc for its zero radius and stays blank, which gives
            // coverage 0.
            const double r = c * std::sqrt(2.0) * 0.5 * 1.1 * i / 1023.0;
            DrawDotDisc(*disc, c * 0.5 + 0.25, c * 0.5 + 1.0 / 6.0, r, 20);
            coverage.push_back(double(CountInked(*disc)) / double(n));
            discs.push_back(std::move(disc));
        }
        for (int j = 0; j < 128; ++j) {
            const double target = j / 127.0;
            int best = 0;
            for (int i = 1; i < kDiscs; ++i)
                if (std::fabs(coverage[size_t(i)] - target) < std::fabs(coverage[size_t(best)] - target))
                    best = i;
            CopyScreen(*sources_[j], *discs[size_t(best)], false);
        }
    }
    // Large cells have no dark sources: level 128 is the inverse of source 127 and level 255 that
    // of source 0.
    for (int i = 0; i < kLevels; ++i) {
        if (large && i > 127)
            CopyScreen(*levels_[i], *sources_[255 - i], true);
        else
            CopyScreen(*levels_[i], *sources_[i], false);
    }
    BuildLevelTables();
}

void CHalftoneData::BuildLineScreen(int c, bool horizontal)
{
    c = std::max(c, 2);
    const int n = c * c;
    for (int i = 0; i < kLevels; ++i) {
        CImage1& s = *levels_[i];
        s.Resize(c, c);
        s.Fill(0);
        // Level 0 must leave before the loop, since its first test, 0 <= 0, would ink a pixel.
        if (i == 0 || s.Width() != c || s.Height() != c)
            continue;
        if (i == 255) {
            s.Fill(1);
            continue;
        }
        // k counts inked pixels and stops at the first failed test, so the ink is one unbroken run
        // from the first row or column. With c = 10 and i = 128 the limit is 50 and k = 0 .. 50
        // pass: 51 pixels, five full lines and one pixel more.
        int k = 0;
        for (int outer = 0; outer < c; ++outer) {
            for (int inner = 0; inner < c; ++inner) {
                if (k * 100 / n <= i * 100 / 256) {
                    if (horizontal)
                        s.SetPixelUnchecked(inner, outer, 1);
                    else
                        s.SetPixelUnchecked(outer, inner, 1);
                    ++k;
                }
            }
        }
    }
    BuildLevelTables();
}

void CHalftoneData::BuildLevelTables()
{
    int count[kLevels];
    for (int i = 0; i < kLevels; ++i)
        count[i] = levels_ ? CountInked(*levels_[i]) : 0;
    // lower_ is the first level of the run sharing a count, upper_ the first level after it, held
    // to 255. If levels 10 to 13 match and 14 differs, level 12 gets 10, 14 and a fraction of 2 *
    // 64 / 4 = 32. A fraction of -1 means there is no gap to dither.
    int remembered = 0;
    for (int i = 0; i < kLevels; ++i) {
        if (count[i] != count[remembered])
            remembered = i;
        lower_[i] = remembered;
    }
    for (int i = 0; i < kLevels; ++i)
        upper_[i] = kLevels - 1;
    int j = 0;
    while (j < kLevels - 1) {
        int k = j + 1;
        while (k < kLevels && count[k] == count[j])
            ++k;
        for (int i = j; i < k; ++i)
            upper_[i] = std::min(k, kLevels - 1);
        j = k;
    }
    for (int i = 0; i < kLevels; ++i) {
        fraction_[i] = -1;
        if (upper_[i] - lower_[i] > 1)
            fraction_[i] = ((i - lower_[i]) * 64) / (upper_[i] - lower_[i]);
    }
}

bool CHalftoneData::IsDot(int x, int y, int density) const
{
    return IsDotInCell(x / cellWidth_, x % cellWidth_, y / cellHeight_, y % cellHeight_, density);
}

bool CHalftoneData::IsDotInCell(int cx, int px, int cy, int py, int density) const
{
    if (density <= 0)
        return false;
    if (density >= 255)
        return true;
    if (!levels_)
        return false;
    // A pixel left of or above the origin lies in no cell of the screen.
    const auto screenPixel = [&](int level) { return px >= 0 && py >= 0 && levels_[level]->GetPixel(px, py) != 0; };
    const int f = fraction_[density];
    if (kind_ == kDot) {
        const bool odd = ((cx + cy) & 1) != 0;
        if (density < 128 && odd)
            return false;
        if (density >= 128 && !odd)
            return true;
        int level = density;
        if (f > 0) {
            // Cell coordinates are sheared into matrix ones, and & 7 wraps negatives: cell (3, 1)
            // gives h = 2, u = 5, v = -4, so row 4, column 5.
            const int h = (cx + cy) / 2;
            const int u = cx + h, v = cy - u;
            const int m = matrix_[(v & 7) * 8 + (u & 7)];
            const int up = upper_[density];
            // Level 128's image belongs to the odd cells, so an even cell stepping up to it is
            // made solid instead; level 255 is solid as well.
            if (up == 128 || up == 255) {
                if (m <= f)
                    return true;
                level = lower_[density];
            } else {
                level = m > f ? lower_[density] : up;
            }
        }
        return screenPixel(level);
    }
    int level = density;
    // A fraction of 0 marks the run's first level, which is used as it is. Otherwise cells whose
    // entry is at most f take the upper level, the same rule as for dots.
    if (f > 0) {
        const int m = matrix_[(cy & 7) * 8 + (cx & 7)];
        level = f < m ? lower_[density] : upper_[density];
    }
    return screenPixel(level);
}

} // namespace reru
