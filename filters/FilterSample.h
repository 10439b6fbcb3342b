#pragma once
// The small pictures of the filter dialogs that show part of the layer (motion blur, radial
// blur, noise): a checkerboard background, layer pixels laid over it, a thin frame.

#include "image/Image32.h"
#include "image/ImageTile.h"

// White and light grey squares of 5 pixels, white at the origin.
void FillSampleChecker(reru::CImage32& image);
// A 1-pixel black frame of opacity 128 around the image.
void DrawSampleFrame(reru::CImage32& image);

// The tiled image's pixels laid over the picture with their top-left corner at (x, y):
// colour pixels blended source-over; 8-bit values as black ink of that opacity; set 1-bit
// pixels as black.
void DrawTilesOnSample(reru::CImage32& image, const reru::CImageTile32& tiles, int x, int y);
void DrawTilesOnSample(reru::CImage32& image, const reru::CImageTile8& tiles, int x, int y);
void DrawTilesOnSample(reru::CImage32& image, const reru::CImageTile1& tiles, int x, int y);

// A tiled image of the given size holding the layer plane's pixels placed at (x, y): the part
// of the layer a sample shows, for an engine to work on. False when it cannot be made.
bool CutSample(const reru::CImageTile32& layer, int x, int y, int width, int height, reru::CImageTile32& out);
bool CutSample(const reru::CImageTile8& layer, int x, int y, int width, int height, reru::CImageTile8& out);
bool CutSample(const reru::CImageTile1& layer, int x, int y, int width, int height, reru::CImageTile1& out);
