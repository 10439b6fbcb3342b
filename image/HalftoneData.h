#pragma once

// A set of 256 halftone screens, one 1-bit cell image per density (0 no ink
// .. 255 full ink), built for a screen ruling at a resolution as a dot screen
// at 45 degrees or as a horizontal or vertical line screen. Densities whose
// cell images coincide with their neighbours are dithered cell by cell with
// the 8 x 8 ordered matrix, so every density gives a distinct mean.

#include <cstdint>

#include "image/Image1.h"

namespace reru {

class CHalftoneData {
public:
    enum Kind { kNotBuilt = 0, kDot = 1, kHorizontalLines = 2, kVerticalLines = 3 };
    static constexpr int kLevels = 256;

    CHalftoneData();
    ~CHalftoneData() { Free(); }
    CHalftoneData(const CHalftoneData&) = delete;
    CHalftoneData& operator=(const CHalftoneData&) = delete;

    // Replaces all screens. Another kind leaves 1 x 1 screens.
    void Build(int kind, double ruling, int resolution);
    void Free();

    // Whether the pixel at (x, y) is inked at a density; valid after a build.
    bool IsDot(int x, int y, int density) const;
    // IsDot with x and y given as their cells and their places in them (x / CellWidth() and
    // x % CellWidth(), the same for y), so that a run of pixels divides once per row and column.
    bool IsDotInCell(int cx, int px, int cy, int py, int density) const;

    CImage1* SourceScreen(int i) const { return sources_ ? sources_[i] : nullptr; }
    CImage1* LevelScreen(int i) const { return levels_ ? levels_[i] : nullptr; }

    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int Kind() const { return kind_; }
    int Lower(int i) const { return lower_[i]; }
    int Upper(int i) const { return upper_[i]; }
    int Fraction(int i) const { return fraction_[i]; }
    int Matrix(int i) const { return matrix_[i]; }

private:
    void BuildDotScreen(int c);
    void BuildLineScreen(int c, bool horizontal);
    void BuildLevelTables();

    int32_t matrix_[64];
    int32_t lower_[kLevels] = {};
    int32_t upper_[kLevels] = {};
    int32_t fraction_[kLevels] = {};
    CImage1** sources_ = nullptr;
    CImage1** levels_ = nullptr;
    int32_t cellWidth_ = 1;
    int32_t cellHeight_ = 1;
    int32_t kind_ = kNotBuilt;
};

// Inks a disc into a 1-bit image: pixels wholly inside are set, boundary
// pixels are sampled on a count x count grid and set when at least half
// covered. Small discs (radius 3 or less) are sampled throughout. False for a
// radius outside (0, 2000] or a disc that misses the image.
bool DrawDotDisc(CImage1& target, double cx, double cy, double r, int subSampleCount);

} // namespace reru
