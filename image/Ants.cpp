/*
 * Turns a mask into a list of unit edges between zero and non-zero pixels and draws them as a
 * dashed line in two colours. Build or BuildRect must run first; each replaces the stored edges
 * and the mask size. DrawImage then passes them, with the clip, offset, angle, scale and mirror
 * members, to DrawEdges. The edges stay in mask coordinates, so a new phase, scroll, zoom or angle
 * needs only another draw, while a changed mask needs a new build.
 */
#include "image/Ants.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"

namespace reru {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct TAntsView {
    int64_t clipX, clipY, clipW, clipH;
    int64_t maskW, maskH;
    int64_t offsetX, offsetY;
    double angle, scale;
    bool mirror;
};

bool FitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

void DrawEdges(const std::vector<TAntsData>& edges, const TAntsView& v, CImage32& image, int phase, uint32_t colourA,
               uint32_t colourB, int originX, int originY)
{
    // Refusing NaN, infinite and huge values here keeps the conversions to int and the factor k in
    // range.
    if (edges.empty() || !std::isfinite(v.scale) || !(v.scale > 0.0) || v.scale >= 65536.0 || !std::isfinite(v.angle))
        return;

    const double scale = v.scale;
    // Rounded up so that neighbouring edges leave no gap: at scale 2.5 the edges 0, 1 and 2 start
    // at 0, 2 and 5 and cover 3 pixels each. Overlaps along a line do no harm, as the colour
    // depends on the screen position.
    const int n = int(std::ceil(scale));
    const int64_t k = int64_t(scale * 65536.0);

    double angle = v.angle;
    if (angle < 0.0)
        angle += kTwoPi;
    else if (angle >= kTwoPi)
        angle -= kTwoPi;
    // Reached by angles beyond one turn, and by a tiny negative angle whose sum with kTwoPi rounds
    // to kTwoPi itself.
    if (angle < 0.0 || angle >= kTwoPi) {
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0)
            angle += kTwoPi;
    }
    const int deg = int(angle * 180.0 / std::numbers::pi) % 360;
    // With the view turned by about a quarter turn, a vertical edge runs
    // along the screen's x axis, so its dashes follow x.
    const bool swapAxis = (deg >= 45 && deg <= 135) || (deg >= 225 && deg <= 315);
    const bool rotated = angle != 0.0;
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);

    const int64_t width = image.Width();
    const int64_t height = image.Height();
    const uint64_t phaseBits = uint64_t(int64_t(phase));

    auto plot = [&](bool vertical, int64_t sx, int64_t sy) {
        if (sx < 0 || sy < 0 || sx >= width || sy >= height)
            return;
        // Dashes follow the screen coordinate along the edge. With phase 0, positions 0 to 3 take
        // colourA and 4 to 7 colourB; with phase 1, colourB starts at 3, so a growing phase moves
        // the pattern towards lower coordinates and repeats after 8 steps.
        const int64_t s = (vertical != swapAxis) ? sy : sx;
        // Mathematical modulo 8, so that positions left of or above the
        // origin keep the same dash rhythm.
        const uint32_t colour = ((uint64_t(s) + phaseBits) & 7u) >= 4 ? colourB : colourA;
        image.SetPixelUnchecked(int(sx), int(sy), colour);
    };
    // An offset along the edge, turned with the view and mirrored with it.
    auto plotTurned = [&](bool vertical, int64_t px, int64_t py, double ox, double oy) {
        double rx = ox * cosA - oy * sinA;
        const double ry = ox * sinA + oy * cosA;
        if (v.mirror)
            rx = -rx;
        plot(vertical, px + int64_t(rx), py + int64_t(ry));
    };

    for (const TAntsData& e : edges) {
        int64_t X, Y;
        // Shrinking uses 16.16 fixed point, whose shift rounds down for negative coordinates too:
        // at scale 0.5, 5 becomes 2 and -5 becomes -3. The other branches cut toward zero.
        if (!rotated && scale <= 1.0) {
            X = (int64_t(e.x) * k) >> 16;
            Y = (int64_t(e.y) * k) >> 16;
        } else if (!rotated) {
            X = int64_t(e.x * scale);
            Y = int64_t(e.y * scale);
        } else {
            const double fx = e.x * scale;
            const double fy = e.y * scale;
            X = int64_t(fx * cosA - fy * sinA);
            Y = int64_t(fx * sinA + fy * cosA);
        }
        const int64_t px = originX + (v.mirror ? -X : X) + v.offsetX;
        const int64_t py = Y + v.offsetY + originY;
        // Only the start point is tested: an edge starting outside the clip is skipped whole, and
        // one starting inside may run past it, up to the image bounds checked in plot.
        if (px < v.clipX || px >= v.clipX + v.clipW || py < v.clipY || py >= v.clipY + v.clipH)
            continue;

        const bool vertical = e.vertical != 0;
        // Edges on the right and bottom image border are drawn on the last
        // pixel inside the image rather than just outside it.
        const int d = vertical ? (e.x == v.maskW ? -1 : 0) : (e.y == v.maskH ? -1 : 0);
        // Below scale 1 an edge is shorter than a pixel and gets a single one. From 1 on it gets
        // n, and a horizontal one runs left when mirrored: at scale 3, edge 2 covers -6 to -8
        // before the offsets.
        if (scale >= 1.0) {
            for (int t = 0; t < n; ++t) {
                if (vertical) {
                    if (!rotated)
                        plot(true, px + d, py + t);
                    else
                        plotTurned(true, px, py, d, t);
                } else {
                    if (!rotated)
                        plot(false, px + (v.mirror ? -t : t), py + d);
                    else
                        plotTurned(false, px, py, t, d);
                }
            }
        } else if (vertical) {
            plot(true, px + d, py);
        } else {
            plot(false, px, py + d);
        }
    }
}

} // namespace

template <class TMask>
bool CAnts<TMask>::TileHasContent(const TMask& mask, int col, int row) const
{
    typename TMask::Pixel fill{};
    const typename TMask::Image* tile = mask.GetTileOrFill(col, row, fill);
    return fill != 0 || (tile && !tile->IsAll(0));
}

template <class TMask>
void CAnts<TMask>::AddChanges(const TMask& mask, int x, int y)
{
    // A boundary is recorded by the pixel to its right or below it. A single set pixel at (5, 5)
    // thus gives two edges at (5, 5), a vertical one at (6, 5) and a horizontal one at (5, 6) once
    // those neighbours are visited.
    const bool on = mask.GetPixel(x, y) != 0;
    if (on != (mask.GetPixel(x - 1, y) != 0))
        AddEdge(x, y, 1);
    if (on != (mask.GetPixel(x, y - 1) != 0))
        AddEdge(x, y, 0);
}

template <class TMask>
void CAnts<TMask>::Build(const TMask& mask)
{
    Clear();
    maskWidth_ = mask.Width();
    maskHeight_ = mask.Height();
    const int64_t W = maskWidth_;
    const int64_t H = maskHeight_;

    // The squares of the tiles with content (an image or a non-zero fill).
    const NRECT b = mask.TileBounds();
    if (b.IsZero())
        return;

    constexpr int S = TMask::kTileSize;
    const int firstCol = b.x / S;
    const int firstRow = b.y / S;
    // One tile past the content on the right and below holds the edges that
    // close the last content tiles.
    const int lastCol = firstCol + b.width / S;
    const int lastRow = firstRow + b.height / S;
    for (int r = firstRow; r <= lastRow; ++r) {
        const int64_t y0 = int64_t(r) * S;
        if (y0 > H)
            break;
        for (int c = firstCol; c <= lastCol; ++c) {
            const int64_t x0 = int64_t(c) * S;
            if (x0 > W)
                break;
            // The left and upper neighbours count as well, because their closing edges are found
            // in this tile's first column and row.
            if (!mask.IsTileExist(c, r) && !mask.IsTileExist(c - 1, r) && !mask.IsTileExist(c, r - 1))
                continue;
            if (!TileHasContent(mask, c, r) && !TileHasContent(mask, c - 1, r) && !TileHasContent(mask, c, r - 1))
                continue;

            // Inside the tile every pixel and both its neighbours lie in the
            // tile itself; pixels outside the image count as zero, and the
            // border pass below closes the outline there.
            if (const typename TMask::Image* tile = mask.GetTile(c, r)) {
                // The last column inside both tile and image. When the tile starts exactly at W
                // this is -1 and the loop over i does not run.
                const int iEnd = int(std::min<int64_t>(S - 1, W - 1 - x0));
                const int mEnd = int(std::min<int64_t>(S - 1, H - 1 - y0));
                for (int m = 1; m <= mEnd; ++m) {
                    const auto* row = tile->PixelAtUnchecked(0, m);
                    const auto* up = tile->PixelAtUnchecked(0, m - 1);
                    for (int i = 1; i <= iEnd; ++i) {
                        const bool on = row[i] != 0;
                        if (on != (row[i - 1] != 0))
                            AddEdge(int(x0 + i), int(y0 + m), 1);
                        if (on != (up[i] != 0))
                            AddEdge(int(x0 + i), int(y0 + m), 0);
                    }
                }
            }
            // The first column and row compare across the tile's border.
            for (int m = 0; m < S && y0 + m <= H; ++m)
                AddChanges(mask, int(x0), int(y0 + m));
            // Starts at 1 because the column loop has already handled the corner pixel.
            for (int i = 1; i < S && x0 + i <= W; ++i)
                AddChanges(mask, int(x0 + i), int(y0));
        }
    }

    // Bottom and right edges get the coordinates maskHeight_ and maskWidth_, one past the last
    // pixel; DrawEdges recognises these values and pulls the line back by one.
    for (int x = 0; x < maskWidth_; ++x) {
        if (mask.GetPixel(x, 0) != 0)
            AddEdge(x, 0, 0);
        if (mask.GetPixel(x, maskHeight_ - 1) != 0)
            AddEdge(x, maskHeight_, 0);
    }
    for (int y = 0; y < maskHeight_; ++y) {
        if (mask.GetPixel(0, y) != 0)
            AddEdge(0, y, 1);
        if (mask.GetPixel(maskWidth_ - 1, y) != 0)
            AddEdge(maskWidth_, y, 1);
    }
}

template <class TMask>
void CAnts<TMask>::BuildRect(const TMask& mask, int x, int y, int w, int h)
{
    Clear();
    maskWidth_ = mask.Width();
    maskHeight_ = mask.Height();
    // Edges whose coordinates leave the 32-bit range cannot be stored.
    const int64_t right = int64_t(x) + w;
    const int64_t bottom = int64_t(y) + h;
    const bool bottomFits = FitsInt32(bottom);
    const bool rightFits = FitsInt32(right);
    const int64_t lastX = std::min<int64_t>(right, std::numeric_limits<int32_t>::max());
    const int64_t lastY = std::min<int64_t>(bottom, std::numeric_limits<int32_t>::max());
    // The mask gives only its size here; its pixels are not read. A 3 by 2 rectangle at (10, 20)
    // gets horizontal edges at y 20 and 22 for x 10 to 12, and vertical ones at x 10 and 13 for y
    // 20 and 21.
    for (int64_t i = x; i < lastX; ++i) {
        AddEdge(int(i), y, 0);
        if (bottomFits)
            AddEdge(int(i), int(bottom), 0);
    }
    for (int64_t j = y; j < lastY; ++j) {
        AddEdge(x, int(j), 1);
        if (rightFits)
            AddEdge(int(right), int(j), 1);
    }
}

template <class TMask>
void CAnts<TMask>::DrawImage(CImage32& image, int phase, uint32_t colourA, uint32_t colourB, int originX,
                             int originY) const
{
    const TAntsView view{clipX_, clipY_, clipW_, clipH_, maskWidth_, maskHeight_, offsetX_, offsetY_,
                         angle_, scale_, mirror_ != 0};
    DrawEdges(edges_, view, image, phase, colourA, colourB, originX, originY);
}

template <class TMask>
void CAnts<TMask>::DrawDC(CImageViewWin32& dc, int phase, uint32_t colourA, uint32_t colourB, int originX,
                          int originY) const
{
    DrawImage(dc, phase, colourA, colourB, originX, originY);
}

// The member bodies live in this source file, so a further mask type needs its own instantiation
// here to link.
template class CAnts<CImageTile8>;

} // namespace reru
