/*
 * Builds one textured quad from a whole source image and hands it to the polygon mapper. The
 * overloads differ only in the pixel formats of target and source; each forwards to one shared
 * template, which takes the quad from the source's size and returns the mapper's result unchanged.
 * Nothing is kept between calls.
 */
#include "image/TransformBlt.h"

#include <utility>

#include "image/TexMapPolygon.h"
#include "image/Vector2.h"

namespace reru {

// The corners are listed top-left, top-right, bottom-right, bottom-left of the unrotated source.
// With w 4, h 2, centre (10, 10), angle 0, sx 2 and sy 1 they land on (6, 9), (14, 9), (14, 11)
// and (6, 11).
CTexMapPolygon FreeTransformPolygon(double w, double h, double cx, double cy, double angle, double sx, double sy,
                                    bool mirrored)
{
    const double hw = w * 0.5, hh = h * 0.5;
    NPOINT corners[4] = {NPOINT(-hw, -hh), NPOINT(hw, -hh), NPOINT(hw, hh), NPOINT(-hw, hh)};
    for (NPOINT& c : corners) {
        // Scaling has to come before the rotation so that it acts along the source's own axes;
        // after it, unequal factors would shear the picture.
        c.Mul(sx, sy);
        c.Rotate(angle);
        c.x += cx;
        c.y += cy;
    }
    // Mirroring exchanges only the u values, so the corners keep their places and their order, and
    // the angle turns the same way with or without it.
    double uLeft = 0, uRight = w;
    if (mirrored)
        std::swap(uLeft, uRight);
    CTexMapPolygon polygon;
    polygon.Add(corners[0].x, corners[0].y, uLeft, 0);
    polygon.Add(corners[1].x, corners[1].y, uRight, 0);
    polygon.Add(corners[2].x, corners[2].y, uRight, h);
    polygon.Add(corners[3].x, corners[3].y, uLeft, h);
    return polygon;
}

namespace {

template <class TTarget, class TSource>
int Transform(TTarget& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
              const TSource& source, const CTexMapInfo& info)
{
    const CTexMapPolygon polygon =
        FreeTransformPolygon(source.Width(), source.Height(), cx, cy, angle, sx, sy, mirrored);
    return TexMapPolygon(target, source, polygon, info);
}

} // namespace

int TransformBlt(CImageTile32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile32& source, const CTexMapInfo& info)
{
    return Transform(target, cx, cy, angle, sx, sy, mirrored, source, info);
}

int TransformBlt(CImageTile8& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile8& source, const CTexMapInfo& info)
{
    return Transform(target, cx, cy, angle, sx, sy, mirrored, source, info);
}

int TransformBlt(CImageTile1& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile1& source, const CTexMapInfo& info)
{
    return Transform(target, cx, cy, angle, sx, sy, mirrored, source, info);
}

int TransformBlt(CImage32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile32& source, const CTexMapInfo& info)
{
    return Transform(target, cx, cy, angle, sx, sy, mirrored, source, info);
}

int TransformBlt(CImage32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile8& source, const CTexMapInfo& info)
{
    return Transform(target, cx, cy, angle, sx, sy, mirrored, source, info);
}

int TransformBlt(CImage32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile1& source, const CTexMapInfo& info)
{
    return Transform(target, cx, cy, angle, sx, sy, mirrored, source, info);
}

} // namespace reru
