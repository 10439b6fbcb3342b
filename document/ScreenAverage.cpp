#include "document/ScreenAverage.h"

#include <algorithm>

namespace reru {

namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }
uint32_t WithAlpha(uint32_t p, uint32_t a) { return (p & 0x00FFFFFFu) | a << 24; }
uint32_t RoundDiv255(uint32_t x) { return (x + 127) / 255; }

// The rows and columns both pictures have.
template <class F>
void ForEachPixel(CImage32& group, const CImage32& cover, const NRECT& area, F f)
{
    NRECT r;
    r.SetIntersection(area, NRECT(0, 0, std::min(group.Width(), cover.Width()),
                                  std::min(group.Height(), cover.Height())));
    for (int y = r.y; y < r.y + r.height; ++y) {
        uint32_t* d = group.GetLine(0, y);
        const uint32_t* c = cover.GetLine(0, y);
        for (int x = r.x; x < r.x + r.width; ++x)
            f(d[x], Alpha(c[x]));
    }
}

NRECT Whole(const CImage32& image) { return NRECT(0, 0, image.Width(), image.Height()); }

} // namespace

void PaintScreenCover(CImage32& group, const CImage32& cover, uint32_t colour, uint8_t opacity)
{
    // What a dot of the 1-bit plane paints onto a transparent pixel.
    const uint32_t dot = opacity == 255 ? colour : WithAlpha(colour, (Alpha(colour) * (opacity + 1u)) >> 8);
    ForEachPixel(group, cover, Whole(group), [dot](uint32_t& d, uint32_t share) {
        if (share != 0)
            d = dot;
    });
}

void KeepScreenShare(CImage32& group, const CImage32& cover)
{
    ForEachPixel(group, cover, Whole(group), [](uint32_t& d, uint32_t share) {
        const uint32_t a = RoundDiv255(Alpha(d) * share);
        d = a == 0 ? 0 : WithAlpha(d, a);
    });
}

void MaskByScreenShare(CImage32& group, const CImage32& cover, const NRECT& area, uint8_t opacity, bool stencil)
{
    ForEachPixel(group, cover, area, [opacity, stencil](uint32_t& d, uint32_t share) {
        if (stencil)
            share = 255 - share;
        const uint32_t da = Alpha(d);
        const uint32_t a = da - RoundDiv255(share * std::min<uint32_t>(da, opacity));
        d = a == 0 ? 0 : WithAlpha(d, a);
    });
}

} // namespace reru
