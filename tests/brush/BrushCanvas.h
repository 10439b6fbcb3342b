#pragma once

// A small document for renderer tests: a layer of one depth with its start copy, the brush's
// work images, and a brush, stroke and settings ready to draw.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "document/MangaDensity.h"
#include "image/ImageTile.h"
#include "platform/Clock.h"

namespace brushtest {

// Holds the millisecond clock at a chosen reading while alive.
class FixedClock {
public:
    explicit FixedClock(uint32_t now) : now_(now) { previous_ = plat::InstallTickSource([this] { return now_; }); }
    ~FixedClock() { plat::InstallTickSource(previous_); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void Set(uint32_t now) { now_ = now; }

private:
    uint32_t now_;
    plat::TickSource previous_;
};

inline reru::TStrokePoint Point(double x, double y, double pressure = 1.0)
{
    reru::TStrokePoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    return p;
}

// FNV-1a over every pixel value, row by row.
template <class TTile>
uint64_t Digest(const TTile& image)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            uint64_t v = uint64_t(image.GetPixel(x, y));
            for (int k = 0; k < 8; ++k) {
                h ^= v & 0xFF;
                h *= 1099511628211ull;
                v >>= 8;
            }
        }
    return h;
}

template <class TTile>
bool SamePixels(const TTile& a, const TTile& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// The layer of one depth and everything the renderer binds, canvas and layer of one size.
template <class TTile>
struct Canvas {
    reru::CMangaDensity density;
    TTile layer;
    TTile start;
    reru::CImageTile8 mask;

    Canvas(int w, int h, typename TTile::Pixel fill)
    {
        density.ResizeCanvasImages(w, h);
        density.ResizeLayerImages(w, h);
        layer.Resize(w, h);
        layer.Fill(fill);
        start.Resize(w, h);
        start.Copy(layer);
        mask.Resize(w, h);
    }
    // The layer becomes the start of the next stroke and the buffers empty, as the document
    // does at pen-down.
    void BeginStroke()
    {
        start.Copy(layer);
        density.ClearCanvasImages();
        density.ClearLayerImages();
    }
};

using Canvas32 = Canvas<reru::CImageTile32>;
using Canvas8 = Canvas<reru::CImageTile8>;
using Canvas1 = Canvas<reru::CImageTile1>;

inline bool Bind(reru::CMangaBrush& brush, Canvas32& c, bool withMask = false)
{
    return brush.BindTarget32(&c.layer, &c.start, &c.density, withMask ? &c.mask : nullptr);
}
inline bool Bind(reru::CMangaBrush& brush, Canvas8& c, bool withMask = false)
{
    return brush.BindTarget8(&c.layer, &c.start, &c.density, withMask ? &c.mask : nullptr);
}
inline bool Bind(reru::CMangaBrush& brush, Canvas1& c, bool withMask = false)
{
    return brush.BindTarget1(&c.layer, &c.start, &c.density, withMask ? &c.mask : nullptr);
}

// A brush of one kind with a stroke of straight segments between the given points (no
// smoothing, no averaging), drawn with full pressure unless the points say otherwise.
struct Pen {
    reru::CBrushInfo info;
    reru::CBrushStroke stroke;
    reru::TBrushStrokeParam settings;
    reru::CMangaBrush brush;

    explicit Pen(int kind, double size = 10.0)
    {
        info.SetKind(kind < reru::kStoredBrushKinds ? kind : reru::BrushPen);
        info.size = size;
        stroke.SetBrushInfo(&info);
        stroke.SetSmooth(false);
        stroke.SetNeighbourAverage(false);
        settings.size = size;
        brush.SetKind(kind);
    }
    void SetPoints(std::initializer_list<reru::TStrokePoint> points)
    {
        stroke.GetPoints().assign(points.begin(), points.end());
    }
    // Pen-down, then every point as the pen moves, each followed by the per-move walker call.
    // Returns the union of the dirty areas.
    reru::NRECT DrawAsMoves(std::initializer_list<reru::TStrokePoint> points)
    {
        stroke.GetPoints().clear();
        brush.StartTimer();
        reru::NRECT all;
        for (const reru::TStrokePoint& p : points) {
            stroke.GetPoints().push_back(p);
            reru::NRECT dirty;
            brush.DrawLatestSegment(stroke, dirty, settings, false);
            all.Union(dirty);
        }
        return all;
    }
    // The whole stroke in one call from point 0.
    bool DrawAll(reru::NRECT& dirty)
    {
        brush.StartTimer();
        return brush.DrawSegment(stroke, dirty, settings, 0, stroke.GetPointCount());
    }
};

} // namespace brushtest
