#pragma once

// Texture application: a repeating (or single) pattern of 32, 8 or 1 bits
// laid onto a tiled image of 32, 8 or 1 bits through a 16.16 fixed-point
// affine mapping (position, rotation, scale, offset), inside a work
// rectangle and a selection mask, with a density, an optional hue rotation
// of colour patterns and, on 1-bit targets, the document's dither.
//
// One work item per target tile that the rectangle touches runs on the
// parallel worker runner; each writes only its own tile and the pixels equal
// those of a serial run.

#include <cstdint>

#include "filters/engine/FilterTextureInfo.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CDither;

// Where target pixel (x, y) reads the pattern: u = u0 + dux x + duy y and
// v = v0 + dvx x + dvy y in 16.16, plus the whole-texel offset (ox, oy).
struct TTextureMapping {
    int32_t u0 = 0;
    int32_t v0 = 0;
    int32_t dux = 0;
    int32_t dvx = 0;
    int32_t duy = 0;
    int32_t dvy = 0;
    int32_t ox = 0;
    int32_t oy = 0;
};

// The mapping for a pattern of width x height (each counted as at least 1).
// False, with out untouched, when scale or zoom is not finite or not above
// 0, the angle is not finite, or a value does not fit 16.16.
bool TextureMapping(const TFilterTextureInfo& info, int width, int height, TTextureMapping& out);

// A hue-rotated copy of a colour pattern, made once per call for patterns
// of fewer than 65536 pixels; false (out unchanged) when the record has no
// hue or the pattern is larger.
bool MakeHueTexture(CImageTile32& out, const CImageTile32& texture, const TFilterTextureInfo& info);
// True when the record has a hue and the pattern is too large for a copy,
// so the rotation is done per pixel.
bool TextureHueNeedsPixel(const CImageTile32& texture, const TFilterTextureInfo& info);

// The pattern of each depth onto the given targets (callers pass one; null
// for the others). The rectangle is in target coordinates and bounds the
// pixels painted; the mask is in canvas coordinates, read at the target
// position plus the record's mask offsets; the dither serves 1-bit targets.
void FilterTexture32(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32& texture, const TFilterTextureInfo& info,
                     const CDither& dither);
void FilterTexture8(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8& texture, const TFilterTextureInfo& info,
                    const CDither& dither);
void FilterTexture1(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1& texture, const TFilterTextureInfo& info,
                    const CDither& dither);

} // namespace reru
