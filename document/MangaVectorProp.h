#pragma once

// The property record of a vector object: type, name, colour, opacity, line
// width and the options of each type. The undo history and the property
// dialog copy it whole.

#include <cstdint>
#include <string>

namespace reru {

// Page geometry of a comic template object, in centimetres.
struct TComicTemplate {
    double innerWidth = 18.0;
    double innerHeight = 27.0;
    double outerWidth = 22.0;
    double outerHeight = 31.0;
    double cutSize = 0.5; // bleed beyond the finished page on every side
    bool open = false;    // two-page spread
    double openOffset = 0.0;

    friend bool operator==(const TComicTemplate&, const TComicTemplate&) = default;
};

struct TMangaVectorProp {
    // Type codes.
    static constexpr int32_t kRect = 1;
    static constexpr int32_t kPolygon = 2;
    static constexpr int32_t kEllipse = 3;
    static constexpr int32_t kFrame = 5;
    static constexpr int32_t kFrameRect = 6;
    static constexpr int32_t kImage = 11;
    static constexpr int32_t kText = 12;
    static constexpr int32_t kStroke = 20;
    static constexpr int32_t kLine = 21;
    static constexpr int32_t kComicTemplate = 30;
    static constexpr int32_t k3D = 31;

    TMangaVectorProp() { Reset(); }

    // Every field back to its default: type 0 (draws nothing), comic preset A.
    void Reset();
    void SetComicPresetA();
    void SetComicPresetB();

    int32_t type = 0;
    bool visible = true;
    std::wstring name;
    uint32_t color = 0xFF000000;
    uint8_t alpha = 255;
    bool antiAlias = false;
    // Polygon fill rule: even-odd when set, non-zero winding when clear.
    bool oddEven = false;
    int32_t lineWidth = 1;
    bool round = false;
    double roundRate = 1.0;
    // Stroke width at zero pressure, as a fraction of the full width.
    double strokeMinRate = 0.0;
    bool strokePressure = true;
    int32_t dpi = 600;
    double zoomX = 1.0;
    double zoomY = 1.0;
    int32_t repeatX = 1;
    int32_t repeatY = 1;
    TComicTemplate comic;
    // Marks the objects listed in an object clipboard record; never stored.
    bool cutMark = false;

    friend bool operator==(const TMangaVectorProp&, const TMangaVectorProp&) = default;
};

} // namespace reru
