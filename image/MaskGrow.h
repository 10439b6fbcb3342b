#pragma once

// Growing (dilation) and shrinking (erosion) of tiled masks by a radius in
// pixels. Grow takes the largest value of a neighbourhood, shrink the
// smallest, so soft mask edges are grown and shrunk as grey values; the 1-bit
// forms do the same with 0 and 1. The neighbourhood is a square of side
// 2r + 1, a cross (the row and the column segment of length 2r + 1) or a disc
// whose row dy (-r .. r) reaches trunc(sqrt(r x r - dy x dy)) pixels to
// either side.
//
// Each call changes the image in place. Work is planned tile by tile, so
// empty and uniform areas cost next to nothing; every form computes each
// destination tile on its own on the parallel worker runner (the round forms
// once the work is worth waking the workers) and gives the same bytes
// threaded and serial. The round forms cost in proportion to the radius, not
// to the disc's area (MaskGrowRound.cpp); the 1-bit ones from radius 10 on
// cost nearly the same at every radius (MaskGrowDistance.h). Progress goes to the callback (or nowhere when it is
// null); only the round forms can be cancelled through it.
//
// Radii run from 0 (nothing changes) to kMaxMaskRadius; a radius outside
// that range is refused: false, the image as it was. False also when the
// work images cannot be had, again with the image unchanged.

#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

// The largest radius the passes plan for (four tiles of reach on each side).
constexpr int kMaxMaskRadius = 511;

// Square grow: every pixel becomes the largest value within r in x and y.
bool ExtendMask8(CImageTile8& image, int r, TProgressFunc progress = nullptr);
// Cross grow: the largest value on the row and the column segment of length
// 2r + 1 through the pixel.
bool ExtendMaskCross8(CImageTile8& image, int r, TProgressFunc progress = nullptr);
// Disc grow. False when cancelled through the progress callback (asked for
// every tenth row once the row of tiles holding it is done), with the image
// unchanged.
bool ExtendMaskRound8(CImageTile8& image, int r, TProgressFunc progress = nullptr);
// Square shrink; pixels outside the image count as 0, so the border erodes.
bool ShrinkMask8(CImageTile8& image, int r, TProgressFunc progress = nullptr);
// Square shrink over the part of the square inside the image: a fully
// selected mask stays fully selected.
bool ShrinkMaskKeepBorder8(CImageTile8& image, int r, TProgressFunc progress = nullptr);
// Disc shrink, the border eroding; cancelled like ExtendMaskRound8.
bool ShrinkMaskRound8(CImageTile8& image, int r, TProgressFunc progress = nullptr);

// The same on 1-bit images (values 0 and 1).
bool ExtendMask1(CImageTile1& image, int r, TProgressFunc progress = nullptr);
bool ExtendMaskCross1(CImageTile1& image, int r, TProgressFunc progress = nullptr);
bool ExtendMaskRound1(CImageTile1& image, int r, TProgressFunc progress = nullptr);
bool ShrinkMask1(CImageTile1& image, int r, TProgressFunc progress = nullptr);
bool ShrinkMaskRound1(CImageTile1& image, int r, TProgressFunc progress = nullptr);

// The round forms as a disc slid along each row (CircleSampler.h), pixel by
// pixel where the square and the cross leave the answer open: the reference
// the round forms above must match byte for byte, kept for the tests and the
// benchmarks. Same radii, progress and cancelling; serial in the disc stage.
bool ExtendMaskRoundPlain8(CImageTile8& image, int r, TProgressFunc progress = nullptr);
bool ShrinkMaskRoundPlain8(CImageTile8& image, int r, TProgressFunc progress = nullptr);
bool ExtendMaskRoundPlain1(CImageTile1& image, int r, TProgressFunc progress = nullptr);
bool ShrinkMaskRoundPlain1(CImageTile1& image, int r, TProgressFunc progress = nullptr);

} // namespace reru
