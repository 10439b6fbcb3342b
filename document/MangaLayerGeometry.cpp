// Where a layer's pixels lie and how large its planes are: trimming to the
// content, cropping to a canvas rectangle, turning by an angle, turning a
// vector layer's objects into pixels, and the object geometry of vector
// layers. Scaling is in MangaLayerStretch.cpp.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/VectorDrawOption.h"
#include "image/Geometry.h"
#include "image/RectGeometry.h"
#include "image/Vector2.h"

namespace reru {

namespace {

// One axis of Trim: the new offset, the new plane length and where the
// content lands. x is the content's canvas position, length its size, canvas
// the canvas length.
struct TTrimAxis {
    int64_t offset = 0;
    int64_t length = 0;
    int64_t place = 0;

    // Rounds a negative position down to a multiple of 128 and makes up the difference with
    // padding. For x = -100 on a canvas of 1000, r is 100, pad 28, offset -128 and place 28, so
    // the content still starts at -128 + 28 = -100. The length becomes 1128, which reaches exactly
    // to the canvas end.
    TTrimAxis(int64_t x, int64_t length_, int64_t canvas)
    {
        int64_t nx = std::min<int64_t>(x, 0);
        int64_t pad = 0;
        if (nx % 128 != 0) {
            const int64_t r = (-nx) % 128;
            pad = 128 - r;
            nx = nx + r - 128;
        }
        offset = nx;
        length = canvas;
        if (x < 0)
            length = canvas + pad - x;
        // Content that reaches past the far end lengthens the plane: x = 300 with length 900 on a
        // canvas of 1000 gives 1200.
        if (x + length_ + pad >= canvas)
            length = std::llabs(x) + length_ + pad;
        // Whatever the content needs, the plane must at least reach from its offset to the end of
        // the canvas.
        if (length < canvas - nx)
            length = canvas - nx;
        place = pad + std::max<int64_t>(x, 0);
    }
};

// Planes wider than this are refused: a tiled image counts its pixels in
// int, and no canvas comes near it.
constexpr int64_t kMaxPlaneSide = 1 << 20;

// Moves the content by (dx, dy) and rebuilds the plane so that it covers both canvas and content.
// It returns false in two different cases: an empty plane, which is reset to canvas size at offset
// 0, and a refused size or failed allocation, where plane and offset stay as they were.
template <class TTile, class TMip>
bool TrimPlane(CMangaLayer& layer, TTile& plane, TMip& mip, int dx, int dy, int canvasW, int canvasH)
{
    const NRECT b = plane.ContentBounds();
    if (b.width <= 0 || b.height <= 0) {
        plane.Resize(canvasW, canvasH);
        mip.Resize();
        layer.SetOffset(0, 0);
        return false;
    }
    // The content's canvas position is its place in the plane plus the layer's offset plus the
    // requested move, summed in 64 bits so that it cannot overflow.
    const TTrimAxis ax(int64_t(b.x) + layer.OffsetX() + dx, b.width, canvasW);
    const TTrimAxis ay(int64_t(b.y) + layer.OffsetY() + dy, b.height, canvasH);
    if (ax.length > kMaxPlaneSide || ay.length > kMaxPlaneSide || ax.offset < INT32_MIN || ay.offset < INT32_MIN)
        return false;
    // Built aside first, so a plane that cannot be had loses nothing.
    TTile moved;
    if (!moved.Resize(int(ax.length), int(ay.length)))
        return false;
    typename TTile::DrawRecord copy;
    moved.BltExRect(copy, int(ax.place), int(ay.place), plane, b.x, b.y, b.width, b.height);
    // The layer's planes are resized before the content is copied back, and the offset is set
    // last, because the position above was worked out from the old one.
    layer.ResizePlanes(int(ax.length), int(ay.length));
    plane.Copy(moved);
    plane.Compact();
    layer.SetOffset(int(ax.offset), int(ay.offset));
    return true;
}

// Cuts the plane to the rectangle, which is in canvas coordinates. An old pixel p lies at p + ofsx
// on the canvas and so lands at p + ofsx - rect.x. The caller must then set the offset to 0, since
// the plane now starts at the rectangle's corner.
template <class TTile>
void CropPlane(TTile& plane, const NRECT& rect, int ofsx, int ofsy)
{
    TTile old;
    old.Copy(plane);
    plane.Resize(rect.width, rect.height);
    plane.Blt(ofsx - rect.x, ofsy - rect.y, old);
    plane.Compact();
}

// Fills the cleared plane from the copy by inverse mapping: destination
// (i, j) reads the copy at its centre plus the vector from the plane's
// centre turned by the angle, stepped along a row in 16.16 fixed point.
template <class TTile, class TWrite>
void RotatePlane(TTile& plane, const TTile& source, double angle, bool smooth, TProgressFunc progress, TWrite write)
{
    const int w = plane.Width();
    const int h = plane.Height();
    const int halfW = w / 2;
    const int halfH = h / 2;
    // Sampling starts from the middle of a source pixel, hence the added half. The destination
    // pixel at (halfW, halfH) therefore reads the source's central pixel.
    const double cx = source.Width() / 2 + 0.5;
    const double cy = source.Height() / 2 + 0.5;
    CVector2<double> step(1.0, 0.0);
    step.Rotate(angle);
    const int32_t du = TruncToInt(step.x * 65536.0);
    const int32_t dv = TruncToInt(step.y * 65536.0);
    const int sw = source.Width();
    const int sh = source.Height();
    for (int j = 0; j < h; ++j) {
        // Each row's start is computed afresh in floating point, so the truncation error of the
        // fixed-point step builds up along one row only. Over 1000 columns it stays below
        // 1000/65536, about 0.015 pixel.
        CVector2<double> v(double(-halfW), double(j - halfH));
        v.Rotate(angle);
        int32_t u = TruncToInt((cx + v.x) * 65536.0);
        int32_t t = TruncToInt((cy + v.y) * 65536.0);
        for (int i = 0; i < w; ++i) {
            typename TTile::Pixel sample = 0;
            if (smooth) {
                source.GetPixelBilinear(u, t, sample);
            } else {
                const int32_t sx = u >> 16;
                const int32_t sy = t >> 16;
                // The unsigned comparison also rejects negative coordinates, as -1 becomes a very
                // large number.
                if (uint32_t(sx) < uint32_t(sw) && uint32_t(sy) < uint32_t(sh))
                    sample = source.GetPixel(sx, sy);
            }
            // The plane starts out cleared, so zero samples need no write.
            if (sample != 0)
                write(plane, i, j, sample);
            // Added as unsigned because signed overflow is undefined in C++, while unsigned
            // arithmetic wraps.
            u = int32_t(uint32_t(u) + uint32_t(du));
            t = int32_t(uint32_t(t) + uint32_t(dv));
        }
        ProgressStep(progress, j, h);
    }
    plane.Compact();
}

// Bounding box of the non-zero 64-bit values, read tile by tile; a tile
// without pixels counts whole (inside the image) when its fill is not 0.
NRECT ContentBounds64(const CImageTile64& plane)
{
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    auto add = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        x0 = std::min(x0, ax);
        y0 = std::min(y0, ay);
        x1 = std::max(x1, bx);
        y1 = std::max(y1, by);
    };
    for (int r = 0; r < plane.TileCountY(); ++r) {
        for (int c = 0; c < plane.TileCountX(); ++c) {
            const int tx = c * 128, ty = r * 128;
            // Tiles at the right and lower ends are cut to the image: at width 300 the third tile
            // counts 44 columns.
            const int tw = std::min(128, plane.Width() - tx);
            const int th = std::min(128, plane.Height() - ty);
            uint64_t fill = 0;
            const CImage64* tile = plane.GetTileOrFill(c, r, fill);
            if (!tile) {
                if (fill != 0)
                    add(tx, ty, tx + tw, ty + th);
                continue;
            }
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                    if (tile->GetPixel(x, y) != 0)
                        add(tx + x, ty + y, tx + x + 1, ty + y + 1);
        }
    }
    // If nothing was added, the limits still have their starting values and x1 is below x0.
    if (x1 <= x0)
        return NRECT(0, 0, 0, 0);
    return NRECT(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

// The comparison is exact, so just these four double values count. An angle a little off a quarter
// turn keeps its smoothing.
bool IsQuarterOrHalfTurn(double angle)
{
    constexpr double pi = std::numbers::pi;
    return angle == pi / 2 || angle == -pi / 2 || angle == pi || angle == -pi;
}

} // namespace

// Shifts the layer by (dx, dy) and refits its plane to the canvas. Text layers only move their own
// offset. Kinds other than text and 1, 8 or 32 bit are left alone.
void CMangaLayer::Trim(int dx, int dy)
{
    if (kind_ == kText) {
        tofsx_ += dx;
        tofsy_ += dy;
        return;
    }
    // The canvas size is read from the engine at the time of the call; without an engine the
    // layer's own size stands in.
    const int canvasW = engine_ ? engine_->GetWidth() : Width();
    const int canvasH = engine_ ? engine_->GetHeight() : Height();
    bool trimmed = false;
    switch (kind_) {
    case k32bpp:
        trimmed = TrimPlane(*this, tiles32_, mip32_, dx, dy, canvasW, canvasH);
        break;
    case k8bpp:
        trimmed = TrimPlane(*this, tiles8_, mip8_, dx, dy, canvasW, canvasH);
        break;
    case k1bpp:
        trimmed = TrimPlane(*this, tiles1_, mip1_, dx, dy, canvasW, canvasH);
        break;
    default:
        return;
    }
    if (trimmed)
        Update();
}

// Moves everything so that the rectangle's corner becomes the canvas origin: with rect.x = 100, an
// object at 250 goes to 150. With discard, raster pixels outside the rectangle are lost; without
// it, Trim() keeps them by giving the plane an offset or extra length.
void CMangaLayer::Crop(const NRECT& rect, bool discard)
{
    if (IsRaster()) {
        if (discard) {
            switch (kind_) {
            case k32bpp:
                CropPlane(tiles32_, rect, prop_.ofsx, prop_.ofsy);
                break;
            case k8bpp:
                CropPlane(tiles8_, rect, prop_.ofsx, prop_.ofsy);
                break;
            default:
                CropPlane(tiles1_, rect, prop_.ofsx, prop_.ofsy);
                break;
            }
            // CropPlane() has already worked the offset into the pixels, so keeping it would shift
            // them twice.
            SetOffset(0, 0);
        } else {
            Trim(-rect.x, -rect.y);
        }
    }
    if (kind_ == kText) {
        tofsx_ -= rect.x;
        tofsy_ -= rect.y;
    }
    for (int i = 0; i < vectors_.Count(); ++i) {
        CMangaVector* object = vectors_.Get(i);
        object->Offset(-rect.x, -rect.y);
        object->ResetThumbnail();
        object->UpdateThumbnail();
    }
    // The items lie on the canvas, whose origin moves to the rectangle's.
    overlay_.Offset(-rect.x, -rect.y, rect.width, rect.height);
    if (discard)
        OnResized(rect.width, rect.height);
    else
        OnResized(Width(), Height());
    SetModified();
}

void CMangaLayer::Rotate(double angle, bool smooth, TProgressFunc progress)
{
    if (kind_ == kVector || !std::isfinite(angle))
        return;
    // These turns map the pixel grid onto itself, so interpolation would only soften the picture.
    if (IsQuarterOrHalfTurn(angle))
        smooth = false;
    const int w = Width();
    const int h = Height();
    double bw = 0, bh = 0;
    GetRotatedSize(NRECT(0, 0, w, h), angle, bw, bh);
    // Four spare pixels leave a margin around the turned box.
    const double newW = bw + 4;
    const double newH = bh + 4;
    const int planeW = TruncToInt(newW);
    const int planeH = TruncToInt(newH);
    if (planeW > kMaxPlaneSide || planeH > kMaxPlaneSide)
        return;
    // Half the growth on each axis, taken off the offset below so that the centre stays in place.
    // If the width goes from 100 to 154, dx is 27: the old centre at 50 and the new one at 77 - 27
    // agree.
    const int dx = TruncToInt((newW - w) * 0.5);
    const int dy = TruncToInt((newH - h) * 0.5);
    // The plane moves aside as the source rather than being copied: a copy of a large layer takes a
    // good part of a second, with nothing told. It comes back when the new plane cannot be had.
    switch (kind_) {
    case k32bpp: {
        CImageTile32 source;
        source.Swap(tiles32_);
        if (!tiles32_.Resize(planeW, planeH)) {
            tiles32_.Swap(source);
            return;
        }
        RotatePlane(tiles32_, source, angle, smooth, progress,
                    [](CImageTile32& p, int x, int y, uint32_t v) { p.BlendPixel(x, y, v, 255); });
        break;
    }
    case k8bpp: {
        CImageTile8 source;
        source.Swap(tiles8_);
        if (!tiles8_.Resize(planeW, planeH)) {
            tiles8_.Swap(source);
            return;
        }
        RotatePlane(tiles8_, source, angle, smooth, progress,
                    [](CImageTile8& p, int x, int y, uint8_t v) { p.BlendPixel(x, y, v, uint8_t(255)); });
        break;
    }
    case k1bpp: {
        CImageTile1 source;
        source.Swap(tiles1_);
        if (!tiles1_.Resize(planeW, planeH)) {
            tiles1_.Swap(source);
            return;
        }
        RotatePlane(tiles1_, source, angle, smooth, progress,
                    [](CImageTile1& p, int x, int y, uint8_t) { p.SetPixel(x, y, 1); });
        break;
    }
    default:
        break;
    }
    SetOffset(prop_.ofsx - dx, prop_.ofsy - dy);
    overlay_.Resize(planeW, planeH);
    overlay_.Render();
    // Runs after SetOffset() because it reads the offset to place the content, and it brings the
    // plane back to the tile-aligned layout.
    Trim(0, 0);
    OnResized(planeW, planeH);
}

// Draws the visible objects in strips 256 rows high, so memory for one strip is enough for a
// canvas of any height. Objects are drawn in list order within each strip. Without an engine or a
// canvas size the target is left unchanged.
void CMangaLayer::RasterizeTo(CImageTile32& target, TProgressFunc progress)
{
    if (kind_ != kVector || !engine_)
        return;
    const int canvasW = engine_->GetWidth();
    const int canvasH = engine_->GetHeight();
    if (canvasW <= 0 || canvasH <= 0)
        return;
    constexpr int kBand = 256;
    CImage32 band;
    if (!band.Resize(canvasW, kBand))
        return;
    TVectorDrawOption option;
    option.scaleX = double(target.Width()) / canvasW;
    option.scaleY = double(target.Height()) / canvasH;
    option.aaMode = prop_.aa;
    option.hideGuides = true;
    const int bands = canvasH / kBand;
    // The bound is inclusive so that the remainder is drawn: a height of 600 gives bands = 2 and
    // strips starting at 0, 256 and 512.
    for (int i = 0; i <= bands; ++i) {
        band.Fill(0);
        // The strip is reused, so the objects are moved up by the rows already done.
        option.offsetY = -double(kBand) * i;
        for (int k = 0; k < vectors_.Count(); ++k) {
            CMangaVector* object = vectors_.Get(k);
            if (!object->IsVisible())
                continue;
            object->SetEngine(engine_);
            object->Render(band, option);
        }
        target.PutImage(0, kBand * i, band);
        ProgressCount(progress, i, bands);
    }
    target.Compact();
}

// For pixel kinds the box is in plane coordinates, without the layer's offset. For text it starts
// at the text offset and spans the whole rendered picture. Vector and other kinds give an empty
// rectangle.
NRECT CMangaLayer::GetContentRect() const
{
    switch (kind_) {
    case k1bpp:
        return tiles1_.ContentBounds();
    case k8bpp:
        return tiles8_.ContentBounds();
    case k32bpp:
        return tiles32_.ContentBounds();
    case k64bpp:
        return ContentBounds64(tiles64_);
    case kText:
        return NRECT(tofsx_, tofsy_, tiles32_.Width(), tiles32_.Height());
    default:
        return NRECT(0, 0, 0, 0);
    }
}

void CMangaLayer::ScaleObjects(double sx, double sy, bool selectedOnly, int mode)
{
    if (kind_ != kVector)
        return;
    for (int i = 0; i < vectors_.Count(); ++i)
        if (!selectedOnly || vectors_.IsSelected(i))
            vectors_.Get(i)->Scale(sx, sy, mode != 0);
    Update();
}

// All selected objects turn about the same point, so the group keeps its arrangement. The angle is
// also added to each object's stored rotation: 0.5 and a turn of 0.25 give 0.75. Unlike
// ScaleObjects(), it does not call Update().
void CMangaLayer::RotateSelectedObjects(double angle, double cx, double cy)
{
    if (kind_ != kVector)
        return;
    for (int i = 0; i < vectors_.Count(); ++i) {
        if (!vectors_.IsSelected(i))
            continue;
        CMangaVector* object = vectors_.Get(i);
        object->Rotate(angle, cx, cy);
        object->SetRotation(object->GetRotation() + angle);
    }
}

// Gives the mean of the objects' centres, not the middle of their common box: centres at 10, 20
// and 60 give 30. Only the types accepted by HasSelectedShapes() count. A result of 0 means that x
// and y are just the zero defaults.
int CMangaLayer::SelectedObjectsCentre(double& x, double& y) const
{
    x = 0;
    y = 0;
    if (kind_ != kVector)
        return 0;
    int count = 0;
    double sumX = 0, sumY = 0;
    for (int i = 0; i < vectors_.Count(); ++i) {
        if (!vectors_.IsSelected(i))
            continue;
        const CMangaVector* object = vectors_.Get(i);
        const int32_t type = object->GetType();
        if (type != TMangaVectorProp::kPolygon && type != TMangaVectorProp::kFrame &&
            type != TMangaVectorProp::kStroke && type != TMangaVectorProp::kLine)
            continue;
        double cx = 0, cy = 0;
        object->GetCenter(cx, cy);
        sumX += cx;
        sumY += cy;
        ++count;
    }
    if (count > 0) {
        x = sumX / count;
        y = sumY / count;
    }
    return count;
}

// The given size only decides whether there is work to do; Trim() takes the canvas size from the
// engine.
void CMangaLayer::FitToCanvas(int w, int h)
{
    if (prop_.ofsx == 0 && prop_.ofsy == 0 && Width() == w && Height() == h)
        return;
    Trim(0, 0);
    // Trim() does not update after resetting an empty plane, so the call is made here as well.
    Update();
}

} // namespace reru
