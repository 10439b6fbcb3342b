/*
 * Converts a printer's dot measurements into inches and centimetres and works out the printable
 * area by taking each offset off twice, once per side.
 */
#include "forms/helpers/PrintMetrics.h"

#include "platform/PrinterCaps.h"

bool CPrintMetrics::Read()
{
    plat::PrinterCaps caps;
    return plat::CurrentPrinterCaps(caps) && Read(caps);
}

bool CPrintMetrics::Read(const plat::PrinterCaps& caps)
{
    // Tested before the first assignment, so a refused resolution leaves the fields as they were,
    // and the divisions below have a positive divisor.
    if (caps.dpiX <= 0 || caps.dpiY <= 0)
        return false;
    dpiX = caps.dpiX;
    dpiY = caps.dpiY;
    paperWidthDots = caps.paperWidth;
    paperHeightDots = caps.paperHeight;
    // For example, 2480 dots at 300 dpi are 8.27 inches, or 21.0 cm.
    paperWidthInch = double(paperWidthDots) / dpiX;
    paperHeightInch = double(paperHeightDots) / dpiY;
    paperWidthCm = paperWidthInch * 2.54;
    paperHeightCm = paperHeightInch * 2.54;
    offsetXDots = caps.offsetX;
    offsetYDots = caps.offsetY;
    offsetXInch = double(offsetXDots) / dpiX;
    offsetYInch = double(offsetYDots) / dpiY;
    offsetXCm = offsetXInch * 2.54;
    offsetYCm = offsetYInch * 2.54;
    printableWidthDots = paperWidthDots - 2 * offsetXDots;
    printableHeightDots = paperHeightDots - 2 * offsetYDots;
    printableWidthInch = paperWidthInch - 2 * offsetXInch;
    printableHeightInch = paperHeightInch - 2 * offsetYInch;
    printableWidthCm = paperWidthCm - 2 * offsetXCm;
    printableHeightCm = paperHeightCm - 2 * offsetYCm;
    return true;
}
