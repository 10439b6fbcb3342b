#pragma once

// The whole document as one picture, outside the display paths: the
// navigator, document and page thumbnails, exported previews. Runs on the
// calling thread with the layers' buffers of slot -1, so never while a
// display composition of slot 0 runs.

#include <cstdint>

#include "image/Image32.h"

namespace reru {

class CMangaEngine;
class CMangaView;

// Every layer of the view's document at `scale` (clamped as a zoom is) into
// `image`, which the caller sizes to the canvas times the scale; pixel (x, y)
// shows canvas (x / scale, y / scale). Layers are drawn from the reduced
// level of exactly that scale (powers of two up to 1; at other scales only
// the paper shows). A transparent background ends flattened onto `paper`.
void RenderDocumentAtScale(CMangaView& view, CImage32& image, double scale, uint32_t paper);

// The power-of-two scale a document W pixels wide is rendered at before it
// is stretched into an image `width` pixels wide: 1/16 when the width
// exceeds W / 32, else 1/32, then doubled while the width exceeds W x scale,
// at most four times.
double DocumentRenderScale(int canvasWidth, int width);

// The whole document at the image's size, flattened onto white when its
// background is transparent, else on its background colour. An image of
// zero or negative size is left alone.
void RenderDocument(CMangaEngine& engine, CImage32& image);

// The part of the whole document drawn at width x height that starts at (x, y) of that drawing
// and has the image's size, flattened as RenderDocument flattens. Only the part is composed
// (from the mipmap level just above the drawing's scale), so a drawing far larger than the
// image costs no more than the image. Pixels outside the drawing are left alone.
void RenderDocumentPart(CMangaEngine& engine, CImage32& image, int width, int height, int x, int y);

} // namespace reru
