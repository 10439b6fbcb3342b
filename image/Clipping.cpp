/*
 * Cuts rectangles, copies, scaled copies and lines down to the area they may touch, changing the
 * caller's values in place. A false result means there is nothing to draw, and the values may by
 * then be partly adjusted. Where source and destination are clipped together, a cut at the near
 * edge of one moves the other by the matching amount, so that pixels stay paired.
 */
#include "image/Clipping.h"

#include <cmath>
#include <utility>

namespace reru {

bool ClipRect(int width, int height, NRECT& r)
{
    if (r.width <= 0 || r.height <= 0 || r.x >= width || r.y >= height || int64_t(r.x) + r.width <= 0 ||
        int64_t(r.y) + r.height <= 0)
        return false;
    // The part left of the image is taken off the width: x = -3 with width 10 becomes x = 0 with
    // width 7. The test above guarantees that something remains.
    if (r.x < 0) {
        r.width += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.height += r.y;
        r.y = 0;
    }
    if (int64_t(r.x) + r.width > width)
        r.width = width - r.x;
    if (int64_t(r.y) + r.height > height)
        r.height = height - r.y;
    return true;
}

bool NormalizeClipRect(int width, int height, int& x, int& y, int& w, int& h)
{
    // A negative size extends left of x: x = 10, w = -4 becomes x = 6, w = 4.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    NRECT r(x, y, w, h);
    if (!ClipRect(width, height, r))
        return false;
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
    return true;
}

bool ClipBlt(int srcWidth, int srcHeight, int dstWidth, int dstHeight, TBltClip& c)
{
    // 64-bit sums: positions and sizes may come from damaged files.
    int64_t sx = c.sx, sy = c.sy, w = c.width, h = c.height, dx = c.dx, dy = c.dy;
    if (!(dx + w > 0 && dy + h > 0 && dx < dstWidth && dy < dstHeight && sx < srcWidth && sy < srcHeight &&
          sx + w >= 0 && sy + h >= 0))
        return false;
    if (sx + w >= srcWidth)
        w = srcWidth - sx;
    if (sy + h >= srcHeight)
        h = srcHeight - sy;
    // Near cuts leave sx + w and dx + w unchanged, so the far cut above still holds. With sx = -5,
    // dx = -10, w = 40 in large enough images, this step gives dx = -5, w = 35, and the
    // destination cut then gives sx = 5, dx = 0, w = 30.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (dx + w > dstWidth)
        w = dstWidth - dx;
    if (dy + h > dstHeight)
        h = dstHeight - dy;
    // Every value now lies between the (int) image sizes and their negatives.
    c.sx = static_cast<int32_t>(sx);
    c.sy = static_cast<int32_t>(sy);
    c.width = static_cast<int32_t>(w);
    c.height = static_cast<int32_t>(h);
    c.dx = static_cast<int32_t>(dx);
    c.dy = static_cast<int32_t>(dy);
    // The first test lets through some copies that the cuts reduce to nothing, so the final size
    // decides.
    return w > 0 && h > 0;
}

bool ClipStretch(int srcWidth, int srcHeight, int dstWidth, int dstHeight, TStretchClip& c)
{
    if (c.dw <= 0 || c.dh <= 0)
        return false;
    // Source pixels per destination pixel. The ratio is taken before any cut, so clipping does not
    // alter the scale: 50 source pixels over 100 give 0.5, and sx = -10 then cuts 20 destination
    // pixels.
    const double stepX = c.sw / c.dw;
    const double stepY = c.sh / c.dh;
    if (c.sx < 0) {
        const double cut = -c.sx / stepX;
        c.dx += cut;
        c.dw -= cut;
        c.sx = 0;
    }
    if (c.sy < 0) {
        const double cut = -c.sy / stepY;
        c.dy += cut;
        c.dh -= cut;
        c.sy = 0;
    }
    if (c.dx < 0) {
        c.sx -= stepX * c.dx;
        c.sw += stepX * c.dx;
        c.dw += c.dx;
        c.dx = 0;
    }
    if (c.dy < 0) {
        c.sy -= stepY * c.dy;
        c.sh += stepY * c.dy;
        c.dh += c.dy;
        c.dy = 0;
    }
    if (c.dw > dstWidth - c.dx)
        c.dw = dstWidth - c.dx;
    if (c.dh > dstHeight - c.dy)
        c.dh = dstHeight - c.dy;
    const double overX = stepX * c.dw + c.sx - srcWidth;
    if (overX > 0)
        c.dw -= overX / stepX;
    const double overY = stepY * c.dh + c.sy - srcHeight;
    if (overY > 0)
        c.dh -= overY / stepY;
    // Rounding up keeps a partly covered last pixel. With dx = 0.5 and dstWidth = 10, dw goes from
    // 9.5 to 10, which still ends at the image edge when counted from whole pixel 0.
    c.dw = std::ceil(c.dw);
    c.dh = std::ceil(c.dh);
    // The negated tests also refuse NaN left by a zero-sized source.
    if (!(c.dw + c.dx > 0 && c.dh + c.dy > 0 && c.dx < dstWidth && c.dy < dstHeight && c.dw > 0 && c.dh > 0 &&
          c.sw > 0 && c.sh > 0))
        return false;
    c.stepX = stepX;
    c.stepY = stepY;
    // Moves the source start back to match the whole destination pixel: dx = 3.25 with stepX = 2
    // lowers sx by 0.5.
    c.sx -= stepX * (c.dx - std::trunc(c.dx));
    c.sy -= stepY * (c.dy - std::trunc(c.dy));
    if (c.sx < 0)
        c.sx = 0;
    if (c.sy < 0)
        c.sy = 0;
    return true;
}

bool ClipLine(double& x0, double& y0, double& x1, double& y1, const NRECT& r, bool& swapped, bool& xMajor)
{
    swapped = false;
    xMajor = true;
    const double left = r.x, top = r.y, right = double(r.x) + r.width, bottom = double(r.y) + r.height;
    // Refuses only lines with both ends beyond the same side; one that passes outside a corner can
    // still get through.
    if ((x0 < left && x1 < left) || (y0 < top && y1 < top) || (x0 > right && x1 > right) ||
        (y0 > bottom && y1 > bottom))
        return false;
    // Only the longer axis is clipped, with its ends put in ascending order first; the other
    // coordinate may stay outside r. Equal extents count as y-major. For left = 0, the line (-10,
    // 0) to (10, 5) has slope 0.25 and starts at (0, 2.5).
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            swapped = true;
        }
        const double slope = x1 == x0 ? 0.0 : (y1 - y0) / (x1 - x0);
        if (x0 < left) {
            y0 += (left - x0) * slope;
            x0 = left;
        }
        if (x1 > right) {
            y1 -= slope * (x1 - right);
            x1 = right;
        }
    } else {
        xMajor = false;
        if (y1 < y0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            swapped = true;
        }
        const double slope = y1 == y0 ? 0.0 : (x1 - x0) / (y1 - y0);
        if (y0 < top) {
            x0 += (top - y0) * slope;
            y0 = top;
        }
        if (y1 > bottom) {
            x1 -= slope * (y1 - bottom);
            y1 = bottom;
        }
    }
    return true;
}

// True as soon as one pixel overlaps the image; the rectangle need not lie wholly inside. Clipping
// works on a local copy.
bool IsRectInImage(const CImageBase& image, int x, int y, int width, int height)
{
    NRECT r(x, y, width, height);
    return ClipRect(image.Width(), image.Height(), r);
}

} // namespace reru
