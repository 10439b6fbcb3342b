#pragma once

// Texture mapping into convex triangles and quadrilaterals: the polygon of
// vertices carrying a target position and a texture position, its ring of
// edges with the scan-line crossings, and the pixel writers that put one
// sampled texel into a plain or tiled target.

#include <cstdint>

#include "image/Image32.h"
#include "image/ImageTile.h"

namespace reru {

struct TTexMapVertex {
    double x = 0;
    double y = 0;
    double u = 0;
    double v = 0;
};

class CTexMapPolygon {
public:
    static constexpr int kMaxVertices = 4;

    CTexMapPolygon() = default;

    // False, and nothing changed, when the polygon is full.
    bool Add(double x, double y, double u, double v);
    int GetCount() const { return count_; }
    TTexMapVertex* GetVertex(int i) { return &vertices_[i]; }
    const TTexMapVertex* GetVertex(int i) const { return &vertices_[i]; }
    void GetXY(int i, double& x, double& y) const
    {
        x = vertices_[i].x;
        y = vertices_[i].y;
    }
    void CopyVertex(int i, TTexMapVertex& out) const { out = vertices_[i]; }

private:
    int32_t count_ = 0;
    TTexMapVertex vertices_[kMaxVertices];
};

// Edges between vertices, normally of one polygon that must outlive the list.
class CTexMapEdges {
public:
    static constexpr int kMaxEdges = 4;

    CTexMapEdges() = default;

    // False, and nothing changed, when four edges are already held.
    bool Add(const TTexMapVertex* a, const TTexMapVertex* b);
    int GetCount() const { return count_; }
    void GetEdge(int i, const TTexMapVertex*& a, const TTexMapVertex*& b) const
    {
        a = edges_[i].a;
        b = edges_[i].b;
    }
    // Crossing of edge i with the line just below y, with x, u and v there;
    // the small offset stops a vertex at a whole or half-pixel height from
    // giving a crossing on both of its edges.
    bool CrossAt(int i, double y, double& x, double& u, double& v) const;
    // The same with the line exactly at y.
    bool CrossAtExact(int i, double y, double& x, double& u, double& v) const;

private:
    struct TEdge {
        const TTexMapVertex* a = nullptr;
        const TTexMapVertex* b = nullptr;
    };
    bool Cross(int i, double c, double& x, double& u, double& v) const;

    int32_t count_ = 0;
    TEdge edges_[kMaxEdges];
};

// How a texture-mapped polygon is drawn.
class CTexMapInfo {
public:
    uint32_t color = 0xFF000000; // painted by the 8-bit and 1-bit writers
    uint8_t opacity = 255;
    int32_t sampling = 0;        // 0 nearest, 1 bilinear, 2 bicubic
    uint8_t wrap = 0;            // texture repeats (where the mapper honours it)

    CTexMapInfo() = default;
};

// Pixel writers: one texel into pixel (x, y) of the target; pixels outside
// the target are ignored.
void TexPlotBlend32(CImage32& target, int x, int y, uint32_t texel, const CTexMapInfo& info);
// The record's colour with the 8-bit texel as its alpha.
void TexPlotAlpha32(CImage32& target, int x, int y, uint32_t texel, const CTexMapInfo& info);
// The record's colour, opaque where bit 0 of the texel is set, else transparent.
void TexPlotBit32(CImage32& target, int x, int y, uint32_t texel, const CTexMapInfo& info);
void TexPlotBlendTile32(CImageTile32& target, int x, int y, uint32_t texel, const CTexMapInfo& info);
// Value 255 mixed in with the texel as the opacity; the record is not read.
void TexPlotAlphaTile8(CImageTile8& target, int x, int y, uint32_t texel, const CTexMapInfo& info);
// Sets the bit where bit 0 of the texel is set; the record is not read.
void TexPlotBitTile1(CImageTile1& target, int x, int y, uint32_t texel, const CTexMapInfo& info);

} // namespace reru
