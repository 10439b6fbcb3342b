#pragma once

// The test window's pictures: each draws one engine drawing path into a
// window picture the way the developer checks it by eye. They take the picture
// only, so that tests can draw them without a window.

#include "image/Image32.h"

namespace reru {

class IRedrawTarget;

// Gradient textures: red 31 x (35 x for 7) and green 31 y (35 y), pixel (0, 0)
// 0xFF008080 and the last pixel opaque black, so that orientation and both ends
// show. size is 8 or 7.
void MakeGradientTexture(CImage32& texture, int size);
// 3 x 3: rows red, green, blue / green, blue, red / blue, red, green.
void MakeRgbTexture(CImage32& texture);

void DrawLineTest(CImage32& view);    // "Line": 8-bit spans blended through the coverage kernel
void DrawCircleTest(CImage32& view);  // "Circle": two 8-bit circles through a tiled coverage
void DrawLine2Test(CImage32& view);   // "Line 2": sub-pixel lines, one blended over itself
void DrawMipmapTest(CImage32& view);  // "Mipmap": levels 0 .. 7 of a tiled and a plain mipmap
void DrawTexmapTest(CImage32& view);  // "Texmap": quads in nearest, bilinear and bicubic sampling
void DrawTexmap2Test(CImage32& view, uint32_t seed); // "Texmap2": a jittered mesh and small quads
void DrawRotTest(CImage32& view);     // "Rot": rotated copies without and with smoothing
void DrawCurveTest(CImage32& view);   // "Curve": three easing curves
void DrawBltRot32Test(CImage32& view, double angle); // "BltRot32": the threaded rotation

// The rows and places of "Mipmap" and "Texmap", which the tests check.
constexpr int kMipmapRows[3] = {10, 49, 88};
constexpr int kMipmapLeft = 10;
constexpr int kMipmapGap = 10;
constexpr uint32_t kMipmapBackground = 0xFFFF0000;
// "Texmap": the three 24 x 24 quads that enlarge the 8 x 8 texture three
// times (nearest, bilinear, bicubic) at y 40, x 1, 31 and 61.
constexpr int kTexmapTop = 40;
constexpr int kTexmapLeft = 1;
constexpr int kTexmapStep = 30;
constexpr int kTexmapSize = 24;

// "Stroke": one pen stroke of 200 points along the benchmark arc on a fresh
// side x side page at 600 dpi (a 3000 page shows at zoom 0.25 in a 750 x 750
// view), drawn into the target; multithreading is switched on for the process
// and left on. Returns the milliseconds of the stroke.
uint32_t RunStrokeTest(IRedrawTarget& target, int side);

} // namespace reru
