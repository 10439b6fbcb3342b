#pragma once

// A screened 8-bit layer drawn from its values, in a clipping group where a
// mask meets it, as the average of its dots: its values are the share of each
// cell that dots cover, and a mask lowers every dot (or every pixel under a
// dot) by its own amount. Lowering the value as a whole would not give that
// average: a half value under a half mask would vanish, where its dots come
// out at half strength. The pictures are strip-sized, with the layer's
// values as the alpha of `cover` (0 off the layer).

#include <cstdint>
#include <functional>
#include <vector>

#include "image/Image32.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// The base of a freshly opened group: every pixel with a value gets the
// colour at the opacity, as a dot there would.
void PaintScreenCover(CImage32& group, const CImage32& cover, uint32_t colour, uint8_t opacity);

// At the end of the group: each pixel keeps the share its dots cover.
void KeepScreenShare(CImage32& group, const CImage32& cover);

// A screened mask over the layer's rectangle `area` (clipped to the group):
// each pixel loses min(alpha, opacity) in the share of its cell that the dots
// cover, or with `stencil` the share they leave free.
void MaskByScreenShare(CImage32& group, const CImage32& cover, const NRECT& area, uint8_t opacity, bool stencil);

// A group whose masks act on screened layers inside its folders is drawn
// once for each way their dots may fall (CCompositePlan::TScreenPasses):
// a pass draws a layer either as a dot at every pixel it has a value or as
// no dot at all, and the passes are mixed by the values.

// The dots of a pass that draws the layer's dots: one wherever the values
// (the alpha of `cover`) are above 0, in a 1-bit picture of the cover's
// size. False when there is no value anywhere.
bool DotsOfCover(const CImage32& cover, CImageTile1& dots);

// The group drawn `with` a layer's dots and without them (in `group`),
// mixed into `group` as the share of each cell its dots cover: the alpha
// of `cover`.
void MixScreenShare(CImage32& group, const CImage32& with, const CImage32& cover);

struct TPassTone {
    uint32_t bit = 0;
    const CImage32* cover = nullptr;
};

// Leaves in `group` what the dots of the tones show on average: draw(fixed)
// draws the group into `group` with tone i as its full dots where bit
// tones[i].bit of `fixed` is set and without any dot of it elsewhere.
// 2^n passes for n tones.
void MixScreenPasses(CImage32& group, const std::vector<TPassTone>& tones, const std::function<void(uint32_t)>& draw);

} // namespace reru
