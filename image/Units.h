#pragma once

// Conversions between pixels, centimetres, inches and resolutions. Physical
// sizes go through the document resolution in dots per inch.

namespace reru {

double InchToPixel(double inches, int dpi);
double CmToPixel(double cm, int dpi);
int CmToPixelInt(double cm, int dpi);
// Both give 0 for a resolution of 0 rather than dividing by it.
double PixelToInch(double pixels, int dpi);
double PixelToCm(double pixels, int dpi);
// The resolution fields of bitmap files store pixels per metre.
int PelsPerMeterToDpi(int pelsPerMeter);
// Rounded to the nearest; a resolution may be a fraction (a picture scaled from its page).
int DpiToPelsPerMeter(double dpi);

} // namespace reru
