#pragma once

// The gradient tool: a ramp along a dragged line on the current raster layer,
// "Gradation" from the foreground and background colours and "Gradation2"
// from the custom ramp of the tool settings. The ramp is drawn into the
// engine's working copy of the layer; only a finished drawing is recorded for
// undo and copied into the layer, so a stopped one leaves nothing behind.
//
// Ramp position t (0 .. 255) of a pixel: linear, from integer coefficients in
// 1/65536 steps, 0 at the start point and 256 at the end point; circle, clamp
// from the squared distance (255 x d^2 / D^2), repeat and mirror from the
// distance. Clamp limits t to 0 .. 255, repeat takes t mod 256, mirror runs
// back on every odd period.

#include <cstdint>
#include <vector>

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CDither;
class IMangaInput;

// Colour sources of the two-colour ramps.
enum EGradSource : int32_t {
    GradForeToBack = 0,
    GradForeToTransparent = 1,
    GradTransparentToFore = 2,
    GradCustom = 3,
};

// The line of one gradient, in layer coordinates.
struct TGradLine {
    double x0 = 100, y0 = 100; // the press point; a circle's centre
    double x1 = 200, y1 = 150; // the release point
    int32_t shape = 0;         // 0 linear, 1 circle
    int32_t wrap = 0;          // 0 clamp, 1 repeat, 2 mirror
    uint8_t smooth = 1;        // read by the custom ramp only
    uint8_t protectAlpha = 0;
};

// The ramp position of every pixel of a line.
class CGradRamp {
public:
    // False when the line has no length (its squared length truncates to 0).
    bool Setup(const TGradLine& line);
    // t of the pixel at integer layer coordinates.
    int At(int x, int y) const;
    // At(x + i, y) for i in [0, count), worked out along the row: linear
    // positions by adding a step, circle positions only where the distance
    // passes to the next position.
    void Row(int x, int y, int count, uint8_t* out) const;
    // For a circle that repeats or mirrors: the least squared distance of
    // each position met over the area (layer coordinates), so that Row
    // compares distances instead of taking a root where the position moves
    // on. Row gives the same positions with or without it, anywhere.
    void PrepareRows(const NRECT& area);

    int64_t A = 0, B = 0, C = 0; // linear coefficients x 65536
    int64_t D2 = 0;              // squared length, truncated
    double D = 0;
    int32_t cx = 0, cy = 0; // the start point truncated
    int32_t shape = 0, wrap = 0;
    std::vector<int64_t> reach; // PrepareRows: reach[k], the least d2 at position k
};

// A position folded back on every odd period of 256, the mirror wrap.
inline int GradMirror(int64_t t)
{
    t = t < 0 ? -t : t;
    const int64_t k = t / 256;
    t &= 255;
    return int(k % 2 != 0 ? 255 - t : t);
}

// Workers: paint the ramp over the rectangle (layer coordinates) of a tiled
// image, where the selection (canvas coordinates = layer + offset; null for
// none) is not 0. Row by row on the calling thread, reporting after each row;
// a progress function that answers false stops the drawing. The parallel
// forms paint whole 128 x 128 tiles on the worker runner and give the bytes
// of the row-by-row forms. False for a line of no length or a stop. The
// plain forms paint pixel by pixel through CGradRamp::At and the image's own
// blends: the reference the others are checked against.
bool DrawGradient32(CImageTile32& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                    const TGradLine& line, uint32_t fore, uint32_t back, int source, TProgressFunc progress);
bool DrawGradient8(CImageTile8& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                   const TGradLine& line, uint8_t fore, uint8_t back, int source, TProgressFunc progress);
bool DrawGradient32Plain(CImageTile32& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                         const TGradLine& line, uint32_t fore, uint32_t back, int source, TProgressFunc progress);
bool DrawGradient8Plain(CImageTile8& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                        const TGradLine& line, uint8_t fore, uint8_t back, int source, TProgressFunc progress);
bool DrawGradient32Parallel(CImageTile32& dst, const CImageTile8* select, const NRECT& rect, int offsetX,
                            int offsetY, const TGradLine& line, uint32_t fore, uint32_t back, int source,
                            TProgressFunc progress);
bool DrawGradient8Parallel(CImageTile8& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                           const TGradLine& line, uint8_t fore, uint8_t back, int source, TProgressFunc progress);
// 1-bit layers through the document's dither: the two-colour-to-transparent
// sources only add dots, fore-to-back rewrites them. Pixels take part where
// the selection is 128 or more.
bool DrawGradient1(CImageTile1& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                   const TGradLine& line, uint8_t fore, uint8_t back, int source, const CDither& dither,
                   TProgressFunc progress);

// The commands, with integer canvas points. Equal points, a busy engine, an
// invisible or locked layer do nothing and record nothing.
void FillGradient(IMangaInput* event, int x0, int y0, int x1, int y1, TProgressFunc progress);
void FillGradientCustom(IMangaInput* event, int x0, int y0, int x1, int y1, TProgressFunc progress);

} // namespace reru
