/*
 * Paints a 32-, 8- or 1-bit pattern onto a tiled target of 32, 8 or 1 bits, reading for each
 * target pixel the texel an affine mapping points at. The entry points settle how hue is rotated,
 * RunTexture turns the record into one mapping, and RunTarget clips the rectangle, creates the
 * tiles and makes the work items. Each item goes through TextureTileProc to the colour or the ink
 * painter, and both use WalkTile to step the mapping and read the mask. Items share the pattern,
 * mask, dither and record by pointer, so these must outlive the run.
 */
#include "filters/engine/FilterTexture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "filters/engine/FilterTileWork.h"
#include "image/BlendModes.h"
#include "image/ColorModels.h"
#include "image/Dither.h"
#include "image/ParallelRunner.h"
#include "image/PixelValues.h"
#include "image/Vector2.h"

namespace reru {

namespace {

// Used for targets of every depth, so the three tile classes must share one tile size.
constexpr int kTile = CImageTile32::kTileSize;
// Colour patterns below this many pixels get their hue rotated once, on a copy.
constexpr int64_t kHueCopyLimit = 65536;

// Truncates toward zero, which is why the limits reach almost one past the int32_t range:
// -2147483648.5 still becomes INT32_MIN. NaN and infinity are refused first, since casting them
// would be undefined. Callers scale by 65536 themselves when they want 16.16.
bool ToFixed(double v, int32_t& out)
{
    if (!std::isfinite(v) || v <= double(INT32_MIN) - 1.0 || v >= double(INT32_MAX) + 1.0)
        return false;
    out = int32_t(v);
    return true;
}

uint32_t Mul255(uint32_t a, uint32_t b) { return Div255(a * b); }

// Remainder in 0 .. m - 1 for negative a too, where % alone keeps the sign: Mod(-1, 65536) is
// 65535. m must be above 0.
int64_t Mod(int64_t a, int64_t m)
{
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

uint32_t RotateHue(uint32_t pixel, double shift)
{
    double h = 0.0, s = 0.0, l = 0.0;
    RGBToHSL(pixel, h, s, l);
    // A negative hue marks a pixel with no hue to turn, so it goes back unchanged.
    if (h < 0.0)
        return pixel;
    // One correction covers shifts of up to a turn: 350 + 30 = 380 becomes 20. A shift of 800
    // takes hue 10 to 810, then 450, and the fmod below brings it to 90.
    h += shift;
    if (h >= 360.0)
        h -= 360.0;
    else if (h < 0.0)
        h += 360.0;
    // A shift of more than a turn either way: bring the hue into range all the same.
    if (h < 0.0 || h >= 360.0)
        h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
    // Starts from the source pixel so that a byte HSLToRGB does not write keeps its value.
    uint32_t out = pixel;
    HSLToRGB(h, s, l, reinterpret_cast<uint8_t*>(&out));
    return out;
}

// One work item: the pixels of one target tile inside the work rectangle.
template <class TTarget, class TTexture>
struct TTextureWork {
    typename TTarget::Image* tile = nullptr;
    int tileX = 0; // the tile's first pixel in target coordinates
    int tileY = 0;
    NRECT area; // pixels to paint, target coordinates, inside the tile
    TTextureMapping map;
    const CImageTile8* mask = nullptr;
    const TTexture* texture = nullptr;
    int texW = 1; // at least 1
    int texH = 1;
    const CDither* dither = nullptr;
    const TFilterTextureInfo* info = nullptr;
    bool huePerPixel = false;
};

// The texel under a 16.16 position (already reduced into the pattern when
// it repeats); false when the pixel is to be left alone.
template <class TTexture>
bool Sample(const TTexture& tex, bool bilinear, bool wrap, int64_t u, int64_t v, int w, int h,
            typename TTexture::Pixel& out)
{
    if (!bilinear) {
        // The shift rounds down, so half a texel left of the pattern (-32768) gives column -1 and
        // is rejected, where a division would give column 0.
        const int64_t c = u >> 16;
        const int64_t r = v >> 16;
        if (!wrap && (c < 0 || c >= w || r < 0 || r >= h))
            return false;
        out = tex.GetPixel(int(c), int(r));
        return true;
    }
    if constexpr (std::is_same_v<TTexture, CImageTile1>) {
        return false;
    } else {
        if (wrap) {
            // The sampler takes int positions, so 16.16 reaches texel 32767 at most; pixels that
            // map beyond it in a larger pattern are left alone.
            if (u > INT32_MAX || v > INT32_MAX)
                return false;
            tex.GetPixelBilinearWrap(int(u), int(v), out);
            return true;
        }
        // The sampler takes a texel and its right and lower neighbours, so
        // positions from one texel before the pattern can touch it.
        const int64_t lowest = -(int64_t(1) << 16);
        if (u < lowest || v < lowest || (u >> 16) >= w || (v >> 16) >= h || u > INT32_MAX || v > INT32_MAX)
            return false;
        return tex.GetPixelBilinear(int(u), int(v), out);
    }
}

// Calls paint(pixel index in tile, x, y, coverage, texel) for every pixel of
// the item whose mask value is not 0 and whose texel the mapping reaches.
template <class TTarget, class TTexture, class TPaint>
void WalkTile(const TTextureWork<TTarget, TTexture>& w, TPaint paint)
{
    const TFilterTextureInfo& info = *w.info;
    const TTextureMapping& m = w.map;
    const bool wrap = info.wrap;
    // One-bit texels cannot be averaged here, so such patterns always use the nearest texel,
    // whatever the record asks.
    const bool bilinear = info.bilinear && !std::is_same_v<TTexture, CImageTile1>;
    const int64_t spanU = int64_t(w.texW) << 16;
    const int64_t spanV = int64_t(w.texH) << 16;
    // With wrap, the steps are reduced to 0 .. span - 1, so a single subtraction after each step
    // keeps the position inside the pattern. For a pattern 100 texels wide, a step of -1 texel
    // becomes +99, which lands on the same texel.
    const int64_t stepU = wrap ? Mod(m.dux, spanU) : m.dux;
    const int64_t stepV = wrap ? Mod(m.dvx, spanV) : m.dvx;
    const int64_t baseU = int64_t(m.u0) + (int64_t(m.ox) << 16);
    const int64_t baseV = int64_t(m.v0) + (int64_t(m.oy) << 16);
    const int x0 = w.area.x, x1 = w.area.x + w.area.width;
    for (int y = w.area.y; y < w.area.y + w.area.height; ++y) {
        // Each row starts from the mapping itself, in exact 64-bit integer arithmetic, so
        // neighbouring tiles continue the pattern without a seam whichever worker paints them.
        int64_t u = baseU + int64_t(m.dux) * x0 + int64_t(m.duy) * y;
        int64_t v = baseV + int64_t(m.dvx) * x0 + int64_t(m.dvy) * y;
        if (wrap) {
            u = Mod(u, spanU);
            v = Mod(v, spanV);
        }
        const int64_t my = int64_t(y) + info.maskOffsetY;
        for (int x = x0; x < x1; ++x) {
            uint8_t cover = 255;
            if (w.mask) {
                // The sum is made in 64 bits because coordinate plus offset can pass the int
                // range; such a pixel counts as unselected.
                const int64_t mx = int64_t(x) + info.maskOffsetX;
                cover = (mx >= INT_MIN && mx <= INT_MAX && my >= INT_MIN && my <= INT_MAX)
                            ? w.mask->GetPixel(int(mx), int(my))
                            : 0;
            }
            if (cover != 0) {
                typename TTexture::Pixel t{};
                if (Sample(*w.texture, bilinear, wrap, u, v, w.texW, w.texH, t))
                    paint(x - w.tileX, y - w.tileY, x, y, uint32_t(cover), t);
            }
            // The position advances for masked-out pixels too; skipping it would shift the rest of
            // the row.
            u += stepU;
            v += stepV;
            if (wrap) {
                if (u >= spanU)
                    u -= spanU;
                if (v >= spanV)
                    v -= spanV;
            }
        }
    }
}

// (c x value + (255 - c) x pixel) / 255, or the value itself at full coverage.
uint8_t Mix8(uint8_t pixel, uint32_t value, uint32_t c)
{
    // Rounds down: pixel 100, value 200 and c 128 give 38300 / 255 = 150. With c 0 the pixel comes
    // back unchanged.
    return c == 255 ? uint8_t(value) : uint8_t((c * value + (255 - c) * pixel) / 255);
}

void Blend32(uint32_t* pixel, uint32_t colour, uint32_t c, bool keepAlpha)
{
    if (keepAlpha) {
        const uint8_t s[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
        BlendNormal(reinterpret_cast<uint8_t*>(pixel), s, uint8_t(c));
    } else {
        BlendPixelOver32(pixel, colour, uint8_t(c));
    }
}

// A colour pattern: its texels carry their own colour and alpha.
template <class TTarget>
void PaintColourPattern(const TTextureWork<TTarget, CImageTile32>& w)
{
    const TFilterTextureInfo& info = *w.info;
    const uint32_t density = info.density;
    auto* tile = w.tile;
    WalkTile(w, [&](int j, int i, int x, int y, uint32_t c, uint32_t t) {
        const uint32_t a = t >> 24;
        if (a == 0)
            return;
        if (w.huePerPixel)
            t = RotateHue(t, info.hue);
        if constexpr (std::is_same_v<TTarget, CImageTile32>) {
            // The texel's alpha is not folded into c here, because it travels to the blend inside
            // t. The 8- and 1-bit branch has no alpha to pass on and multiplies it into c instead.
            if (density != 255)
                c = Mul255(c, density);
            Blend32(tile->PixelAtUnchecked(j, i), t, c, info.keepAlpha);
        } else {
            // Masks store ink, so the value is the texel's darkness: black gives 255 and white 0.
            // A white texel therefore lightens the target instead of leaving it alone.
            uint32_t value = 255 - uint32_t(PixelLuma(&t));
            if (a != 255)
                c = Mul255(a, c);
            if (density != 255)
                c = Mul255(c, density);
            if constexpr (std::is_same_v<TTarget, CImageTile8>) {
                // Value and coverage are thresholded separately, so a pixel is either replaced by
                // 0 or 255 or left as it is. Alpha 200 at density 160 gives a coverage of about
                // 125, below 128, and the pixel stays.
                if (info.binarize) {
                    value = value >= 128 ? 255 : 0;
                    c = c >= 128 ? 255 : 0;
                }
                uint8_t* p = tile->PixelAtUnchecked(j, i);
                *p = Mix8(*p, value, c);
            } else {
                // Ink where the dither puts a dot for the darkness, paper
                // elsewhere: a colour pattern can clear bits.
                if (c >= 128)
                    tile->SetPixelUnchecked(j, i, w.dither->IsDot(x, y, int(value)) ? 1 : 0);
            }
        }
    });
}

// An 8-bit or 1-bit pattern: ink of the strength the texel gives (a set bit
// is full ink), black on colour targets; it only adds ink.
template <class TTarget, class TTexture>
void PaintInkPattern(const TTextureWork<TTarget, TTexture>& w)
{
    const TFilterTextureInfo& info = *w.info;
    const uint32_t density = info.density;
    auto* tile = w.tile;
    WalkTile(w, [&](int j, int i, int x, int y, uint32_t c, uint8_t texel) {
        uint32_t t = texel;
        if constexpr (std::is_same_v<TTexture, CImageTile1>)
            t = (texel & 1) ? 255 : 0;
        if (t == 0)
            return;
        // Mask, density and texel strength multiply into one coverage. A selected texel of 128 at
        // density 128 gives about 64, which raises an empty 8-bit pixel to 64, or leaves it at 0
        // when binarize is set.
        if (density != 255)
            c = Mul255(c, density);
        if (t != 255)
            c = Mul255(t, c);
        if constexpr (std::is_same_v<TTarget, CImageTile32>) {
            Blend32(tile->PixelAtUnchecked(j, i), 0xFF000000u, c, info.keepAlpha);
        } else if constexpr (std::is_same_v<TTarget, CImageTile8>) {
            if (info.binarize)
                c = c >= 128 ? 255 : 0;
            uint8_t* p = tile->PixelAtUnchecked(j, i);
            *p = Mix8(*p, 255, c);
        } else {
            // The dither is asked at target coordinates, not tile ones, so its dots line up across
            // tile borders.
            if (w.dither->IsDot(x, y, int(c)))
                tile->SetPixelUnchecked(j, i, 1);
        }
    });
}

template <class TTarget, class TTexture>
uint32_t TextureTileProc(TWorkRecord* record)
{
    // The item is untyped in the record, so the template arguments must be those RunTarget built
    // it with.
    const auto& w = *static_cast<const TTextureWork<TTarget, TTexture>*>(record->item);
    if constexpr (std::is_same_v<TTexture, CImageTile32>)
        PaintColourPattern(w);
    else
        PaintInkPattern(w);
    return 0;
}

// One work item per target tile that the rectangle (clipped to the image)
// touches, rows outer; missing tiles are created, those that cannot be are
// skipped.
template <class TTarget, class TTexture>
void RunTarget(TTarget& target, const NRECT& rect, const CImageTile8* mask, const TTexture& texture,
               const TTextureMapping& map, const TFilterTextureInfo& info, const CDither& dither, bool huePerPixel)
{
    // Clipped in 64 bits, since x + width can overflow an int.
    const int64_t ax0 = std::max<int64_t>(rect.x, 0);
    const int64_t ay0 = std::max<int64_t>(rect.y, 0);
    const int64_t ax1 = std::min<int64_t>(int64_t(rect.x) + rect.width, target.Width());
    const int64_t ay1 = std::min<int64_t>(int64_t(rect.y) + rect.height, target.Height());
    if (ax0 >= ax1 || ay0 >= ay1)
        return;

    std::vector<TTextureWork<TTarget, TTexture>> items;
    // The last tile is found from the last pixel inside, ax1 - 1: an edge at 256 ends in column 1
    // and does not create column 2.
    for (int row = int(ay0 / kTile); row <= int((ay1 - 1) / kTile); ++row)
        for (int col = int(ax0 / kTile); col <= int((ax1 - 1) / kTile); ++col) {
            // Tiles are created here, before the workers start, so the tile grid does not change
            // while they run.
            auto* tile = target.AllocTile(col, row);
            if (!tile)
                continue;
            TTextureWork<TTarget, TTexture> w;
            w.tile = tile;
            w.tileX = col * kTile;
            w.tileY = row * kTile;
            const int x0 = int(std::max<int64_t>(ax0, w.tileX));
            const int y0 = int(std::max<int64_t>(ay0, w.tileY));
            const int x1 = int(std::min<int64_t>(ax1, int64_t(w.tileX) + kTile));
            const int y1 = int(std::min<int64_t>(ay1, int64_t(w.tileY) + kTile));
            w.area = NRECT(x0, y0, x1 - x0, y1 - y0);
            w.map = map;
            w.mask = mask;
            w.texture = &texture;
            // A size of 0 would make the wrap span 0 and Mod divide by it.
            w.texW = std::max(1, texture.Width());
            w.texH = std::max(1, texture.Height());
            w.dither = &dither;
            w.info = &info;
            w.huePerPixel = huePerPixel;
            items.push_back(w);
        }
    // One worker per processor taking tiles in turn: batches of twelve
    // tiles, each waiting for its slowest, kept most of the processors idle.
    RunFilterTileItems(items, &TextureTileProc<TTarget, TTexture>, info.progress);
}

template <class TTexture>
void RunTexture(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                const CImageTile8* mask, const TTexture& texture, const TFilterTextureInfo& info,
                const CDither& dither, bool huePerPixel)
{
    // One mapping serves all targets; when it cannot be made, nothing is painted.
    TTextureMapping map;
    if (!TextureMapping(info, texture.Width(), texture.Height(), map))
        return;
    if (target32)
        RunTarget(*target32, rect, mask, texture, map, info, dither, huePerPixel);
    if (target8)
        RunTarget(*target8, rect, mask, texture, map, info, dither, huePerPixel);
    if (target1)
        RunTarget(*target1, rect, mask, texture, map, info, dither, huePerPixel);
}

} // namespace

bool TextureMapping(const TFilterTextureInfo& info, int width, int height, TTextureMapping& out)
{
    const double w = std::max(1, width);
    const double h = std::max(1, height);
    if (!std::isfinite(info.scale) || !(info.scale > 0.0) || !std::isfinite(info.zoom) || !(info.zoom > 0.0) ||
        !std::isfinite(info.angle))
        return false;

    TTextureMapping m;
    // Chosen so that target pixel (posX, posY) reads the pattern's centre, to within the
    // truncation, unless a zoom below 1 moves it. With width 64, posX 100, scale 2 and angle 0, px
    // is 50 and u0 is 32 - 50 = -18 texels; at x = 100 the step of 0.5 adds 50 and gives 32.
    NPOINT p(info.posX, info.posY);
    p.Rotate(-info.angle);
    if (info.zoom < 1.0)
        p *= info.zoom;
    p *= 1.0 / info.scale;
    int32_t px = 0, py = 0;
    if (!ToFixed(p.x, px) || !ToFixed(p.y, py) || !ToFixed((w * 0.5 - px) * 65536.0, m.u0) ||
        !ToFixed((h * 0.5 - py) * 65536.0, m.v0))
        return false;

    // The offset is truncated to whole texels and, unlike the position, not divided by scale: 5 at
    // zoom 0.5 becomes 2.
    NPOINT q(info.textureOffsetX, info.textureOffsetY);
    q.Rotate(-info.angle);
    q *= info.zoom;
    if (!ToFixed(q.x, m.ox) || !ToFixed(q.y, m.oy))
        return false;

    // One target pixel to the right moves 1 / scale texels along the turned axis. One pixel down
    // is the same vector after a quarter turn, so the pattern is never sheared. A scale too small
    // for the step to fit 16.16 fails here.
    NPOINT r(1.0 / info.scale, 0.0);
    r.Rotate(-info.angle);
    if (!ToFixed(r.x * 65536.0, m.dux) || !ToFixed(r.y * 65536.0, m.dvx))
        return false;
    NPOINT s = r;
    s.Rotate(std::numbers::pi / 2);
    if (!ToFixed(s.x * 65536.0, m.duy) || !ToFixed(s.y * 65536.0, m.dvy))
        return false;
    out = m;
    return true;
}

bool MakeHueTexture(CImageTile32& out, const CImageTile32& texture, const TFilterTextureInfo& info)
{
    // The product is 64-bit to avoid overflow. A 255 x 256 pattern is copied, while 256 x 256 is
    // exactly at the limit and is not.
    if (info.hue == 0.0 || !std::isfinite(info.hue) ||
        int64_t(texture.Width()) * texture.Height() >= kHueCopyLimit)
        return false;
    if (!out.Resize(texture.Width(), texture.Height()))
        return false;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x)
            out.SetPixel(x, y, RotateHue(texture.GetPixel(x, y), info.hue));
    return true;
}

bool TextureHueNeedsPixel(const CImageTile32& texture, const TFilterTextureInfo& info)
{
    // Same limit as in MakeHueTexture, seen from the other side: true from 65536 pixels on.
    return info.hue != 0.0 && int64_t(texture.Width()) * texture.Height() > kHueCopyLimit - 1;
}

void FilterTexture32(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32& texture, const TFilterTextureInfo& info,
                     const CDither& dither)
{
    if (!std::isfinite(info.hue))
        return;
    CImageTile32 rotated;
    const bool copied = MakeHueTexture(rotated, texture, info);
    // Per-pixel rotation also steps in when the copy failed for lack of a working image, so the
    // hue is applied either way, and never twice.
    RunTexture(target32, target8, target1, rect, mask, copied ? rotated : texture, info, dither,
               info.hue != 0.0 && !copied);
}

void FilterTexture8(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8& texture, const TFilterTextureInfo& info,
                    const CDither& dither)
{
    // An 8-bit pattern has no colour, so the record's hue is ignored.
    RunTexture(target32, target8, target1, rect, mask, texture, info, dither, false);
}

void FilterTexture1(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1& texture, const TFilterTextureInfo& info,
                    const CDither& dither)
{
    RunTexture(target32, target8, target1, rect, mask, texture, info, dither, false);
}

} // namespace reru
