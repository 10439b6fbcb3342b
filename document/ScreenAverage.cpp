/*
 * Works out how screened dots look on average, with the alpha of a cover picture as the share of
 * each cell that dots fill. In the first way a group is painted as if every pixel with a value
 * were a full dot, masks then lower that alpha, and the share is applied last. In the second the
 * group is drawn once per combination of tones with and without dots, and the results are mixed
 * pairwise by the covers.
 */
#include "document/ScreenAverage.h"

#include <algorithm>

namespace reru {

namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }
uint32_t WithAlpha(uint32_t p, uint32_t a) { return (p & 0x00FFFFFFu) | a << 24; }
// Rounds to the nearest: 127 gives 0 and 128 gives 1.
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
        // The size of the value is ignored here; KeepScreenShare applies it after the masks, and
        // applying it twice would thin the tone.
        if (share != 0)
            d = dot;
    });
}

void KeepScreenShare(CImage32& group, const CImage32& cover)
{
    ForEachPixel(group, cover, Whole(group), [](uint32_t& d, uint32_t share) {
        const uint32_t a = RoundDiv255(Alpha(d) * share);
        // A pixel that ends without alpha loses its colour bits as well, so it is plain 0.
        d = a == 0 ? 0 : WithAlpha(d, a);
    });
}

void MaskByScreenShare(CImage32& group, const CImage32& cover, const NRECT& area, uint8_t opacity, bool stencil)
{
    ForEachPixel(group, cover, area, [opacity, stencil](uint32_t& d, uint32_t share) {
        if (stencil)
            share = 255 - share;
        const uint32_t da = Alpha(d);
        // The loss never exceeds da, so the subtraction cannot wrap. Alpha 200, opacity 100 and
        // share 128 lose 50 and leave 150.
        const uint32_t a = da - RoundDiv255(share * std::min<uint32_t>(da, opacity));
        d = a == 0 ? 0 : WithAlpha(d, a);
    });
}

bool DotsOfCover(const CImage32& cover, CImageTile1& dots)
{
    dots.Resize(cover.Width(), cover.Height());
    bool any = false;
    for (int y = 0; y < cover.Height(); ++y) {
        const uint32_t* c = cover.GetLine(0, y);
        for (int x = 0; x < cover.Width(); ++x) {
            if (Alpha(c[x]) != 0) {
                dots.SetPixel(x, y, 1);
                any = true;
            }
        }
    }
    return any;
}

void MixScreenShare(CImage32& group, const CImage32& with, const CImage32& cover)
{
    const int w = std::min({group.Width(), with.Width(), cover.Width()});
    const int h = std::min({group.Height(), with.Height(), cover.Height()});
    for (int y = 0; y < h; ++y) {
        uint32_t* d = group.GetLine(0, y);
        const uint32_t* s = with.GetLine(0, y);
        const uint32_t* c = cover.GetLine(0, y);
        for (int x = 0; x < w; ++x) {
            const uint32_t share = Alpha(c[x]);
            if (share == 0 || d[x] == s[x])
                continue;
            if (share == 255) {
                d[x] = s[x];
                continue;
            }
            // Premultiplied, as the dots and the gaps between them mix in the eye.
            const uint32_t ws = Alpha(s[x]) * share;
            // The weights carry alpha, so a transparent side adds no colour: an opaque 200 at
            // share 64 over a clear pixel gives alpha 64 and still 200.
            const uint32_t wd = Alpha(d[x]) * (255 - share);
            const uint32_t sum = ws + wd;
            const uint32_t a = RoundDiv255(sum);
            // Returning early here also keeps a sum of 0 out of the division below.
            if (a == 0) {
                d[x] = 0;
                continue;
            }
            uint32_t out = a << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t cs = (s[x] >> shift) & 0xFF;
                const uint32_t cd = (d[x] >> shift) & 0xFF;
                out |= ((cs * ws + cd * wd + sum / 2) / sum) << shift;
            }
            d[x] = out;
        }
    }
}

namespace {

// Settles tone i both ways and leaves the mix in group. For two tones the passes run with both,
// the first only, the second only, then none. Each draw must redo the group from scratch, because
// the previous pass is still in it.
void MixFrom(CImage32& group, const std::vector<TPassTone>& tones, size_t i, uint32_t fixed,
             const std::function<void(uint32_t)>& draw)
{
    if (i == tones.size()) {
        draw(fixed);
        return;
    }
    MixFrom(group, tones, i + 1, fixed | tones[i].bit, draw);
    // Set aside before the passes without this tone draw over group; each level of the recursion
    // holds one such copy.
    const CImage32 with(group);
    MixFrom(group, tones, i + 1, fixed, draw);
    MixScreenShare(group, with, *tones[i].cover);
}

} // namespace

void MixScreenPasses(CImage32& group, const std::vector<TPassTone>& tones, const std::function<void(uint32_t)>& draw)
{
    MixFrom(group, tones, 0, 0, draw);
}

} // namespace reru
