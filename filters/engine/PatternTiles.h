#pragma once

// The sixteen traditional Japanese repeating patterns, each made as one
// repeat tile: a plain 32-bit image sized from the size argument a, filled
// with the ground colour and drawn on in the pattern colour, such that copies
// laid edge to edge give the seamless pattern. Anti-aliased edges when asked
// (the pattern filter always asks).
//
// Tile sizes (width x height): Seigaiha and Hishi Seigaiha 2a x a, Shippou a
// x a, Sanki Kuzushi 2a x 2a, Yagasuri (4a + 2p) x 6a and its second variant
// (4a + 2p) x 8a with p = a / 5, Uroko a x trunc(sqrt 3 a), Hound's Tooth 2a x
// 2a, Polka Dot, Suri Bitta and Hundou a x a, Kikkou 2 trunc(sqrt 3 a) x 6a,
// Checker 2a x 2a, Asanoha trunc(2 sqrt 3 a) x 2a, Tatewaku a x trunc(2.5 a),
// Sayagata round(5 sqrt 3 u) x round(10 u) with u = a / 4. The pattern filter
// passes half its size value to Yagasuri (both) and Kikkou.
//
// A size that gives a side below 1 pixel, or one beyond kMaxPatternTile,
// gives a 1 x 1 tile of the ground.

#include <cstdint>
#include <vector>

#include "image/Image32.h"
#include "image/Shape.h"
#include "image/Vector2.h"

namespace reru {

constexpr int kMaxPatternTile = 16384;

void DrawSeigaiha(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawHishiSeigaiha(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawShippou(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawSankiKuzushi(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
// variant false: arrows of height 6a; true: the longer arrows of height 8a.
void DrawYagasuri(CImage32& image, int a, uint32_t colour, uint32_t ground, bool variant, bool antialias);
void DrawUroko(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawHoundsTooth(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
// Density 5 .. 100 (clamped): dot radius density x 0.005 x a.
void DrawPolkaDot(CImage32& image, int a, uint32_t colour, uint32_t ground, int density, bool antialias);
void DrawSuriBitta(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawKikkou(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawChecker(CImage32& image, int a, uint32_t colour, uint32_t ground);
void DrawAsanoha(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawTatewaku(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawHundou(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);
void DrawSayagata(CImage32& image, int a, uint32_t colour, uint32_t ground, bool antialias);

// The ring of width w around the hexagon centred at (x, y) with half-width
// hx and half-height 2 hy (pointed at top and bottom), as one polygon.
void MakeKikkouHexagon(CShape& shape, double x, double y, double hx, double hy, double w);
// The 28 points of one Sayagata unit from its origin and the four step
// vectors (the side from the last point back to the origin closes it).
void SayagataUnit(std::vector<NPOINT>& points, const NPOINT& origin, const NPOINT steps[4]);

} // namespace reru
