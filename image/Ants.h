#pragma once

// The marching-ants outline of a selection: a dashed line along every pixel
// edge where a mask changes between zero and non-zero. It is built once per
// change of the mask as a list of unit edges and drawn again on every tick of
// the ants timer, with the dashes shifted by the tick count.

#include <cstdint>
#include <vector>

#include "image/ImageTile.h"

namespace reru {

class CImage32;
class CImageViewWin32;

// One unit edge of the outline.
struct TAntsData {
    int32_t x = 0;
    int32_t y = 0;
    // 1: the left side of pixel (x, y), from (x, y) to (x, y + 1).
    // 0: its top side, from (x, y) to (x + 1, y).
    uint8_t vertical = 0;

    friend bool operator==(const TAntsData&, const TAntsData&) = default;
};

template <class TMask>
class CAnts {
public:
    CAnts() = default;
    ~CAnts() { Clear(); }

    void Clear()
    {
        edges_.clear();
        edges_.shrink_to_fit();
    }

    // Rebuilds the outline of the mask's non-zero pixels. Where the mask
    // touches the image border the closing edges may be listed twice;
    // drawing an edge twice changes nothing.
    void Build(const TMask& mask);
    // Rebuilds the outline as the border of one rectangle; the mask gives only
    // its size, which decides the edges drawn one pixel inward.
    void BuildRect(const TMask& mask, int x, int y, int w, int h);
    // The selection commands' names for it: one rectangle, or the whole mask.
    void SetRect(const TMask& mask, int x, int y, int w, int h) { BuildRect(mask, x, y, w, h); }
    void SetRect(const TMask& mask) { BuildRect(mask, 0, 0, mask.Width(), mask.Height()); }
    void AddEdge(int x, int y, uint8_t vertical) { edges_.push_back(TAntsData{x, y, vertical}); }

    // Screen offset, view rotation in radians, view zoom, horizontal mirror.
    void SetTransform(int offsetX, int offsetY, double angle, double scale, bool mirror)
    {
        offsetX_ = offsetX;
        offsetY_ = offsetY;
        angle_ = angle;
        scale_ = scale;
        mirror_ = mirror ? 1 : 0;
    }
    // Edges whose screen point falls outside this rectangle are not drawn.
    void SetClip(int x, int y, int w, int h)
    {
        clipX_ = x;
        clipY_ = y;
        clipW_ = w;
        clipH_ = h;
    }

    // Draws the outline, one pixel write per screen pixel, dashes of 4 pixels
    // in colour A then 4 in colour B, moved along by the phase. DrawDC draws
    // onto a window's picture, DrawImage into any 32-bit image; pixels outside
    // the image are left out. A zoom that is not a finite number above 0 and
    // below 65536, or a rotation that is not finite, draws nothing.
    void DrawDC(CImageViewWin32& dc, int phase, uint32_t colourA, uint32_t colourB, int originX, int originY) const;
    void DrawImage(CImage32& image, int phase, uint32_t colourA, uint32_t colourB, int originX, int originY) const;

    const std::vector<TAntsData>& Edges() const { return edges_; }
    int MaskWidth() const { return maskWidth_; }
    int MaskHeight() const { return maskHeight_; }

private:
    bool TileHasContent(const TMask& mask, int col, int row) const;
    void AddChanges(const TMask& mask, int x, int y);

    std::vector<TAntsData> edges_;
    int32_t clipX_ = 0;
    int32_t clipY_ = 0;
    int32_t clipW_ = 99999;
    int32_t clipH_ = 99999;
    int32_t maskWidth_ = 0;
    int32_t maskHeight_ = 0;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    double angle_ = 0.0;
    double scale_ = 1.0;
    uint8_t mirror_ = 0;
};

// The outline each selection object of a document holds.
using CMangaAnts = CAnts<CImageTile8>;

extern template class CAnts<CImageTile8>;

} // namespace reru
