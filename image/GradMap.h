#pragma once

// Gradient ramps and geometry: a table of 65536 colours, the mapping from a
// canvas position to a ramp index for linear and circular gradients with
// clamp, repeat and mirror, and the anti-aliased sample where the colour
// changes fast.

#include <cstdint>

#include "image/PixelFormats.h"

namespace reru {

// Gradient settings. Points are in the target image's pixel coordinates.
struct TGradDrawInfo {
    double x0, y0; // start; the centre of a circle
    double x1, y1; // end; the distance to it is a circle's radius
    int32_t shape; // 0 linear, 1 circle
    int32_t wrap;  // 0 clamp, 1 repeat, 2 mirror
    uint8_t antiAlias;
    uint8_t keepAlpha; // each pixel keeps its alpha

    TGradDrawInfo() : x0(100), y0(100), x1(200), y1(150), shape(0), wrap(0), antiAlias(0), keepAlpha(0) {}
    // Leaves the two flags as they are.
    void Set(double sx, double sy, double ex, double ey, int shapeKind, int wrapKind)
    {
        x0 = sx;
        y0 = sy;
        x1 = ex;
        y1 = ey;
        shape = shapeKind;
        wrap = wrapKind;
    }
};

template <class TBpp>
class CGradMap;

// A colour ramp of 65536 straight-alpha 0xAARRGGBB entries; an index is a
// 16-bit value, so drawing needs no per-pixel interpolation.
template <>
class CGradMap<TBpp32> {
public:
    static constexpr int kEntries = 65536;

    uint32_t* table = nullptr; // owned; null until first needed
    uint32_t value = 0;        // kept for the ramp's users, not read here
    int32_t opacity = 255;     // scales the end colour of a two-colour ramp
    int32_t param1 = 0;
    int32_t param2 = 0;

    CGradMap() = default;
    ~CGradMap() { Free(); }
    CGradMap(const CGradMap&) = delete;
    CGradMap& operator=(const CGradMap&) = delete;

    void Free();
    // A new table, cleared to transparent black so that a ramp nobody filled
    // paints nothing rather than stray memory; an earlier table is released.
    // 65536, or 0 when there is no memory.
    int Alloc();
    // The table, allocated on first use; null without memory. Not safe to
    // race: threads that share a ramp get the table before they start.
    uint32_t* GetTable()
    {
        if (!table)
            Alloc();
        return table;
    }
    // Entry i is the start colour mixed toward the end colour at opacity
    // trunc(opacity x i / 65536) with the normal blend; every entry keeps the
    // start colour's alpha.
    void SetTwoColors(uint32_t start, uint32_t end);
};

// 3 x 3 matrix, row-major, acting on column vectors (x, y, 1).
struct TMatrix3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    void SetTranslate(double tx, double ty);
    // Rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1).
    void SetRotate(double angle);
    void SetScale(double sx, double sy);
    // this = this x other.
    void Multiply(const TMatrix3& other);
};

// What the settings give for mapping positions: the axis and the first row
// of the matrix taking a point to its position t along the axis (0 at the
// start point, 1 at the end point).
struct TGradGeometry {
    double x0 = 0, y0 = 0, x1 = 100, y1 = 100;
    double lengthSq = 1, length = 1, invLength = 1;
    double m0 = 0, m1 = 0, m2 = 0;

    void Init();
    // False when the start and end points coincide.
    bool Setup(const TGradDrawInfo& info);
};

// A raw position index (65535 x t, or the distance scaled to the radius)
// folded into 0 .. 65535: clamp, repeat (low 16 bits, negatives too) or
// mirror. Unknown wrap kinds clamp, so the index always lies in the ramp.
int GradWrapIndex(int64_t raw, int wrap);

int GradMapIndex(const TGradDrawInfo& info, const TGradGeometry& geometry, int x, int y);
int GradMapIndexF(const TGradDrawInfo& info, const TGradGeometry& geometry, double x, double y);

// The colour of pixel (x, y): the corner colour where the four corners agree
// within 16 per channel, else the alpha-weighted mean of 10 x 10 samples.
uint32_t GradMapSampleAA(const TGradDrawInfo& info, const TGradGeometry& geometry, const uint32_t* table, int x, int y);

} // namespace reru
