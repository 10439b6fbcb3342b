#pragma once

// The user-visible settings of a layer, kept as one plain record that the
// layer property dialog, the undo history and the document files copy whole.

#include <cstdint>
#include <string>

namespace reru {

struct TMangaLayerProp {
    // Blend mode 0 .. 19: 0 pass-through (folders), 1 normal.
    int32_t mode = 1;
    bool visible = true;
    uint8_t alpha = 255;
    // The colour 1- and 8-bit layers are drawn in, 0xAARRGGBB.
    uint32_t color = 0xFF000000;
    bool draft = false;
    bool locked = false;
    bool clipping = false;
    bool protectAlpha = false;
    // Canvas position of pixel (0, 0) of the layer's planes.
    int32_t ofsx = 0;
    int32_t ofsy = 0;
    // Move-tool displacement shown while dragging, not yet applied.
    double moveX = 0.0;
    double moveY = 0.0;
    bool masking = false;
    // 1 shows the mask with black and white exchanged.
    int32_t maskingType = 0;
    // 0 none, 1 watercolour edge, 2 watercolour edge 2.
    int32_t effect = 0;
    int32_t wcEdgePx = 3;
    int32_t wcEdgeAlpha = 255;
    // 0 none, 1 circle dots, 2 lines along x, 3 lines along y.
    int32_t halftoneType = 0;
    // Lines per inch, never below 5.
    int32_t halftoneLine = 60;
    int32_t halftoneDensityType = 0;
    int32_t halftoneDensityValue = 10;
    // Anti-aliasing of a vector layer's objects: 0 per object, 1 on, 2 off.
    int32_t aa = 0;
    std::wstring name;

    friend bool operator==(const TMangaLayerProp&, const TMangaLayerProp&) = default;
};

} // namespace reru
