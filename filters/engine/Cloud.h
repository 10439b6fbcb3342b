#pragma once

// Cloud and sand patterns: a sum of levels of random noise, each level a
// square grid twice as fine as the one before, sampled smoothly and weighted
// by a persistence factor, stretched over a 256-entry ramp from the
// background to the foreground colour.

#include <cstdint>
#include <memory>
#include <vector>

#include "filters/engine/FilterInfo.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

struct TCloudParam {
    int seed = 0;             // of the random source
    bool bicubic = false;     // sample the levels bicubically, else cosine-weighted bilinear
    float persistence = 0.5f; // weight of each level relative to the coarser one
    int levels = 6;           // most levels

    void SetCloud()
    {
        persistence = 0.5f;
        levels = 6;
    }
    void SetSand()
    {
        persistence = 1.0f;
        levels = 8;
    }
};

// The divisor of the first grid: 128 below 256 pixels, 512 from 512, else 256.
int CloudGridSize(int size);

// A pattern computed for a rectangle, kept until it is drawn. Computing it
// takes all the memory the pattern needs (4 bytes per pixel and the grids),
// so a caller can learn that memory is short before it changes anything.
class CCloudPattern {
public:
    // Computes the pattern over the rectangle. False, with nothing kept, when
    // the buffers cannot be allocated; an empty rectangle has an empty
    // pattern.
    bool Prepare(const NRECT& rect, const TCloudParam& param, TProgressFunc progress = nullptr);
    // The grid sides of the levels, coarsest first.
    const std::vector<int>& GridSizes() const { return gridSizes_; }
    // The ramp index, 0 .. 255, of pixel (x, y) of the prepared rectangle.
    uint8_t Index(int x, int y) const;

    // Draws the prepared pattern into the record's rectangle (the one it was
    // prepared for) of the image: ramp entry k mixes the background (k = 0)
    // toward the foreground (k = 255). Without a selection pixels are set;
    // with one the colour is blended in by the selection value. Pixels off
    // the image are skipped.
    void Draw32(const CFilterInfo& info, CImageTile32& image, uint32_t foreColour, uint32_t backColour) const;
    void Draw8(const CFilterInfo& info, CImageTile8& image, uint8_t foreValue, uint8_t backValue) const;

private:
    template <class TTile, class TPixel>
    void Draw(const CFilterInfo& info, TTile& image, const TPixel* ramp) const;

    NRECT rect_;
    std::unique_ptr<float[]> values_;
    float min_ = 0.0f;
    float range_ = 1.0f;
    std::vector<int> gridSizes_;
};

// Prepare and draw in one call; false, nothing drawn, when the pattern's
// buffers cannot be allocated.
bool DrawCloud32(const CFilterInfo& info, CImageTile32& image, uint32_t foreColour, uint32_t backColour,
                 const TCloudParam& param);
bool DrawCloud8(const CFilterInfo& info, CImageTile8& image, uint8_t foreValue, uint8_t backValue,
                const TCloudParam& param);

} // namespace reru
