/*
 * Draws the object panel's small pictures with integer pixel strokes. DrawObjectKindIcon sizes and
 * clears the target, then builds one picture per index from lines, boxes and single dots. Each
 * stroke ends in Dot, which drops pixels outside the image, so a shape whose coordinates leave a
 * very small icon is cut off there. Most coordinates come from the last pixel index m and the
 * middle h, with a few fixed offsets.
 */
#include "objects/ObjectIcons.h"

#include <cmath>
#include <cstdlib>

namespace reru {

namespace {

constexpr uint32_t kInk = 0xFF303030u;
constexpr uint32_t kFill = 0xFF909090u;

void Dot(CImage32& icon, int x, int y, uint32_t c = kInk)
{
    if (x >= 0 && y >= 0 && x < icon.Width() && y < icon.Height())
        icon.SetPixel(x, y, c);
}

void LineTo(CImage32& icon, int x0, int y0, int x1, int y1, uint32_t c = kInk)
{
    // Integer Bresenham with dy held negative, so one error term serves all directions. Both end
    // points are drawn, and equal ends give one dot. From (0, 0) to (3, 1) it sets (0, 0), (1, 0),
    // (2, 1), (3, 1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Dot(icon, x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Box(CImage32& icon, int x0, int y0, int x1, int y1, uint32_t c = kInk)
{
    LineTo(icon, x0, y0, x1, y0, c);
    LineTo(icon, x1, y0, x1, y1, c);
    LineTo(icon, x1, y1, x0, y1, c);
    LineTo(icon, x0, y1, x0, y0, c);
}

void FillBox(CImage32& icon, int x0, int y0, int x1, int y1, uint32_t c)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Dot(icon, x, y, c);
}

} // namespace

void DrawObjectKindIcon(int index, CImage32& icon, int size)
{
    // The clear comes before the switch, so an unknown index leaves a fully transparent picture of
    // the right size.
    icon.Resize(size, size);
    icon.Fill(0x00000000u);
    const int m = size - 1;
    const int h = size / 2;
    switch (index) {
    case 0: // text: a capital T
        LineTo(icon, 1, 1, m - 1, 1);
        LineTo(icon, 1, 2, m - 1, 2);
        LineTo(icon, h, 2, h, m - 1);
        LineTo(icon, h - 1, 2, h - 1, m - 1);
        break;
    case 1: // rectangle
        FillBox(icon, 2, 3, m - 2, m - 3, kFill);
        Box(icon, 1, 2, m - 1, m - 2);
        break;
    case 2: // polygon: a pentagon
        LineTo(icon, h, 1, m - 1, h - 1);
        LineTo(icon, m - 1, h - 1, m - 3, m - 1);
        LineTo(icon, m - 3, m - 1, 3, m - 1);
        LineTo(icon, 3, m - 1, 1, h - 1);
        LineTo(icon, 1, h - 1, h, 1);
        break;
    case 3: { // ellipse
        const double r = (size - 3) / 2.0, c = m / 2.0;
        // 64 points around the centre; at size 16 the radius is 6.5 around 7.5, so the ring
        // touches pixels 1 and 14.
        for (int a = 0; a < 64; ++a) {
            const double t = a * 6.283185307179586 / 64;
            Dot(icon, int(std::lround(c + r * std::cos(t))), int(std::lround(c + r * std::sin(t))));
        }
        break;
    }
    case 4: // image: a frame with a hill and a sun
        Box(icon, 0, 1, m, m - 1);
        LineTo(icon, 1, m - 2, 4, h);
        LineTo(icon, 4, h, 7, m - 2);
        LineTo(icon, 6, m - 3, 8, h + 1);
        LineTo(icon, 8, h + 1, m - 1, m - 2);
        Dot(icon, m - 3, 3);
        Dot(icon, m - 4, 3);
        break;
    case 5: // stroke: a wave
        // One full sine period across columns 1 to m - 1, with h - 2 as the height of the swing.
        for (int x = 1; x < m; ++x)
            Dot(icon, x, int(std::lround(h + (h - 2) * std::sin((x - 1) * 6.283185307179586 / (m - 2)))));
        break;
    case 6: // frame: a thick open outline
        Box(icon, 1, 1, m - 1, m - 1);
        Box(icon, 2, 2, m - 2, m - 2);
        break;
    case 7: // line
        LineTo(icon, 1, m - 1, m - 1, 1);
        LineTo(icon, 2, m - 1, m - 1, 2);
        break;
    case 8: // comic guide: page outline with trim marks
        Box(icon, 3, 3, m - 3, m - 3);
        LineTo(icon, 0, 3, 1, 3);
        LineTo(icon, 3, 0, 3, 1);
        LineTo(icon, m - 1, m - 3, m, m - 3);
        LineTo(icon, m - 3, m - 1, m - 3, m);
        break;
    case 9: // 3D perspective: a cube
        Box(icon, 1, 4, m - 4, m - 1);
        Box(icon, 4, 1, m - 1, m - 4);
        // Three of the four edges joining the two squares; the one at the lower left stays out, as
        // the hidden edge.
        LineTo(icon, 1, 4, 4, 1);
        LineTo(icon, m - 4, 4, m - 1, 1);
        LineTo(icon, m - 4, m - 1, m - 1, m - 4);
        break;
    case 10: // frame rectangle: a double outline
        Box(icon, 0, 2, m, m - 2);
        Box(icon, 2, 4, m - 2, m - 4);
        break;
    default:
        break;
    }
}

} // namespace reru
