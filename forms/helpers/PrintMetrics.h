#pragma once
// Page geometry of the current printer for the print options: paper, unprintable margin and
// printable area in dots, inches and centimetres. The margins are taken as equal on both sides.

#include <cstdint>

namespace plat {
struct PrinterCaps;
}

class CPrintMetrics {
public:
    // Reads the current printer; false, with the fields unchanged, when there is none.
    bool Read();
    // Fills every field from the printer's page geometry; false for a resolution that is not
    // positive, which would give no sizes.
    bool Read(const plat::PrinterCaps& caps);

    int32_t dpiX = 0;
    int32_t dpiY = 0;
    int32_t paperWidthDots = 0;
    int32_t paperHeightDots = 0;
    double paperWidthInch = 0;
    double paperHeightInch = 0;
    double paperWidthCm = 0;
    double paperHeightCm = 0;
    int32_t offsetXDots = 0;
    int32_t offsetYDots = 0;
    double offsetXInch = 0;
    double offsetYInch = 0;
    double offsetXCm = 0;
    double offsetYCm = 0;
    int32_t printableWidthDots = 0;
    int32_t printableHeightDots = 0;
    double printableWidthInch = 0;
    double printableHeightInch = 0;
    double printableWidthCm = 0;
    double printableHeightCm = 0;
};
