#include "image/MaskGrow.h"

#include <algorithm>
#include <type_traits>

#include "image/CircleSampler.h"
#include "image/MaskGrowPasses.h"

namespace reru {

namespace {

constexpr int kTile = 128;

// The passes and whole-tile byte operations of one depth.
template <class TImage>
struct TMaskOps;

template <>
struct TMaskOps<CImageTile8> {
    static constexpr uint8_t kFull = 255;
    static constexpr int kTileBytes = kTile * kTile;
    static uint8_t FillByte(uint8_t fill) { return fill; }
    static uint8_t Max(uint8_t a, uint8_t b) { return a > b ? a : b; }
    static uint8_t Sub(uint8_t a, uint8_t b) { return a > b ? uint8_t(a - b) : 0; }
    static bool GrowRows(const CImageTile8& s, CImageTile8& d, int r, TProgressFunc p) { return ExtendRows8(s, d, r, p); }
    static bool GrowColumns(const CImageTile8& s, CImageTile8& d, int r, TProgressFunc p)
    {
        return ExtendColumns8(s, d, r, p);
    }
    static bool ShrinkRows(const CImageTile8& s, CImageTile8& d, int r, TProgressFunc p) { return ShrinkRows8(s, d, r, p); }
    static bool ShrinkColumns(const CImageTile8& s, CImageTile8& d, int r, TProgressFunc p)
    {
        return ShrinkColumns8(s, d, r, p);
    }
    static void LowerPixel(CImageTile8& image, int x, int y, uint8_t v) { MinPixel8(image, x, y, v); }
};

// Eight pixels a byte: the maximum is OR, the clamped difference AND NOT.
template <>
struct TMaskOps<CImageTile1> {
    static constexpr uint8_t kFull = 1;
    static constexpr int kTileBytes = kTile / 8 * kTile;
    static uint8_t FillByte(uint8_t fill) { return fill ? 0xFF : 0x00; }
    static uint8_t Max(uint8_t a, uint8_t b) { return uint8_t(a | b); }
    static uint8_t Sub(uint8_t a, uint8_t b) { return uint8_t(a & ~b); }
    static bool GrowRows(const CImageTile1& s, CImageTile1& d, int r, TProgressFunc p) { return ExtendRows1(s, d, r, p); }
    static bool GrowColumns(const CImageTile1& s, CImageTile1& d, int r, TProgressFunc p)
    {
        return ExtendColumns1(s, d, r, p);
    }
    static bool ShrinkRows(const CImageTile1& s, CImageTile1& d, int r, TProgressFunc p) { return ShrinkRows1(s, d, r, p); }
    static bool ShrinkColumns(const CImageTile1& s, CImageTile1& d, int r, TProgressFunc p)
    {
        return ShrinkColumns1(s, d, r, p);
    }
    static void LowerPixel(CImageTile1& image, int x, int y, uint8_t v) { MinPixel1(image, x, y, v); }
};

bool RadiusInRange(int r) { return r >= 0 && r <= kMaxMaskRadius; }

// dst becomes the larger (kMax) of dst and src, or dst minus src clamped at
// 0, pixel by pixel; both of one size. Tiles without pixels are worked as
// one value where that settles the result.
template <class TImage, bool kMax>
void CombineTiles(TImage& dst, const TImage& src)
{
    using Ops = TMaskOps<TImage>;
    using Pixel = typename TImage::Pixel;
    auto op = [](uint8_t a, uint8_t b) { return kMax ? Ops::Max(a, b) : Ops::Sub(a, b); };
    for (int r = 0; r < dst.TileCountY(); ++r) {
        for (int c = 0; c < dst.TileCountX(); ++c) {
            Pixel sf, df;
            const auto* s = src.GetTileOrFill(c, r, sf);
            auto* d = dst.GetTileOrFill(c, r, df);
            if (!s) {
                if (sf == 0)
                    continue;
                if (!d) {
                    dst.FillTile(c, r, op(df, sf));
                    continue;
                }
                uint8_t* bytes = reinterpret_cast<uint8_t*>(d->Pixels());
                const uint8_t b = Ops::FillByte(sf);
                for (int i = 0; i < Ops::kTileBytes; ++i)
                    bytes[i] = op(bytes[i], b);
                continue;
            }
            if (!d) {
                // A full destination stays full under the maximum; nothing is
                // taken from an empty one.
                if (kMax ? df == Ops::kFull : df == 0)
                    continue;
                d = dst.AllocTile(c, r);
                if (!d)
                    continue;
            }
            uint8_t* bytes = reinterpret_cast<uint8_t*>(d->Pixels());
            const uint8_t* from = reinterpret_cast<const uint8_t*>(s->Pixels());
            for (int i = 0; i < Ops::kTileBytes; ++i)
                bytes[i] = op(bytes[i], from[i]);
        }
    }
}

template <class TImage>
bool SquareGrow(TImage& image, int r, TProgressFunc progress)
{
    if (!RadiusInRange(r))
        return false;
    if (r == 0)
        return true;
    TImage rows;
    if (!TMaskOps<TImage>::GrowRows(image, rows, r, progress))
        return false;
    return TMaskOps<TImage>::GrowColumns(rows, image, r, progress);
}

template <class TImage>
bool SquareShrink(TImage& image, int r, TProgressFunc progress)
{
    if (!RadiusInRange(r))
        return false;
    if (r == 0)
        return true;
    TImage rows;
    if (!TMaskOps<TImage>::ShrinkRows(image, rows, r, progress))
        return false;
    return TMaskOps<TImage>::ShrinkColumns(rows, image, r, progress);
}

template <class TImage>
bool CrossGrow(TImage& image, int r, TProgressFunc progress)
{
    if (!RadiusInRange(r))
        return false;
    if (r == 0)
        return true;
    TImage across, down;
    if (!TMaskOps<TImage>::GrowRows(image, across, r, progress) ||
        !TMaskOps<TImage>::GrowColumns(image, down, r, progress))
        return false;
    if (!image.Copy(across))
        return false;
    CombineTiles<TImage, true>(image, down);
    return true;
}

// Pixels (x, y) of row y where the image is not 0, left to right, skipping
// tiles that hold only 0 and those `skip` holds as one full value.
template <class TImage, class TVisit>
void ForEachSetPixel(const TImage& image, const TImage* skip, int y, TVisit visit)
{
    const int w = image.Width();
    const int row = y / kTile;
    for (int c = 0; c < image.TileCountX(); ++c) {
        typename TImage::Pixel fill;
        if (!image.GetTileOrFill(c, row, fill) && fill == 0)
            continue;
        if (skip && !skip->GetTileOrFill(c, row, fill) && fill == TMaskOps<TImage>::kFull)
            continue;
        const int x1 = std::min(w, (c + 1) * kTile);
        for (int x = c * kTile; x < x1; ++x)
            if (image.GetPixel(x, y) != 0)
                visit(x);
    }
}

// Moves the sampler's centre to (x, y) of the row it is on: a step right of
// the last centre, a slide through a short gap (cheaper than loading the
// whole disc again, and the same window), or a fresh start.
template <class TImage>
void CentreAt(CCircleSampler<TImage>& sampler, const TImage& image, int x, int y, int previous, int r)
{
    const int slideLimit = std::max(1, r / 2);
    if (previous >= 0 && x > previous && x - previous <= slideLimit) {
        for (int s = previous + 1; s <= x; ++s)
            sampler.Next(image, s, y);
    } else {
        sampler.Begin(image, x, y);
    }
}

// Every 10 rows the stage reports its row as a percentage; false when the
// callback asks to stop.
bool RowProgress(TProgressFunc progress, int y, int height)
{
    if (y % 10 != 0)
        return true;
    return ProgressPercent(progress, double(y) / double(height) * 100.0);
}

template <class TImage>
bool RoundGrow(TImage& image, int r, TProgressFunc progress)
{
    if (!RadiusInRange(r))
        return false;
    if (r == 0)
        return true;
    // The disc lies between the cross and the square: it can differ from the
    // cross only where the square raises a value above it.
    TImage square, cross, disc;
    if (!square.Copy(image) || !SquareGrow(square, r, progress))
        return false;
    if (!cross.Copy(image) || !CrossGrow(cross, r, progress))
        return false;
    CombineTiles<TImage, false>(square, cross);
    square.Compact();
    if (!disc.Resize(image.Width(), image.Height()))
        return false;
    CCircleSampler<TImage> sampler(true);
    sampler.SetRadius(r);
    const int h = image.Height();
    for (int y = 0; y < h; ++y) {
        int previous = -999;
        ForEachSetPixel(square, static_cast<const TImage*>(nullptr), y, [&](int x) {
            CentreAt(sampler, image, x, y, previous, r);
            disc.SetPixel(x, y, typename TImage::Pixel(sampler.Peak()));
            previous = x;
        });
        if (!RowProgress(progress, y, h))
            return false;
    }
    if (!image.Copy(cross))
        return false;
    CombineTiles<TImage, true>(image, disc);
    image.Compact();
    return true;
}

template <class TImage>
bool RoundShrink(TImage& image, int r, TProgressFunc progress)
{
    if (!RadiusInRange(r))
        return false;
    if (r == 0)
        return true;
    // The square shrink bounds the disc's minimum from below: where it is
    // still full the disc is full too.
    TImage square, result;
    if (!square.Copy(image) || !SquareShrink(square, r, progress))
        return false;
    square.Compact();
    if (!result.Copy(image))
        return false;
    CCircleSampler<TImage> sampler(false);
    sampler.SetRadius(r);
    const int h = image.Height();
    for (int y = 0; y < h; ++y) {
        int previous = -999;
        ForEachSetPixel(image, &square, y, [&](int x) {
            if (square.GetPixel(x, y) == TMaskOps<TImage>::kFull)
                return;
            CentreAt(sampler, image, x, y, previous, r);
            TMaskOps<TImage>::LowerPixel(result, x, y, uint8_t(sampler.Peak()));
            previous = x;
        });
        if (!RowProgress(progress, y, h))
            return false;
    }
    return image.Copy(result);
}

} // namespace

bool ExtendMask8(CImageTile8& image, int r, TProgressFunc progress) { return SquareGrow(image, r, progress); }
bool ExtendMaskCross8(CImageTile8& image, int r, TProgressFunc progress) { return CrossGrow(image, r, progress); }
bool ExtendMaskRoundPlain8(CImageTile8& image, int r, TProgressFunc progress) { return RoundGrow(image, r, progress); }
bool ShrinkMask8(CImageTile8& image, int r, TProgressFunc progress) { return SquareShrink(image, r, progress); }
bool ShrinkMaskRoundPlain8(CImageTile8& image, int r, TProgressFunc progress) { return RoundShrink(image, r, progress); }

bool ShrinkMaskKeepBorder8(CImageTile8& image, int r, TProgressFunc progress)
{
    if (!RadiusInRange(r))
        return false;
    if (r == 0)
        return true;
    CImageTile8 rows;
    if (!ShrinkRowsKeepBorder8(image, rows, r, progress))
        return false;
    return ShrinkColumnsKeepBorder8(rows, image, r, progress);
}

bool ExtendMask1(CImageTile1& image, int r, TProgressFunc progress) { return SquareGrow(image, r, progress); }
bool ExtendMaskCross1(CImageTile1& image, int r, TProgressFunc progress) { return CrossGrow(image, r, progress); }
bool ExtendMaskRoundPlain1(CImageTile1& image, int r, TProgressFunc progress) { return RoundGrow(image, r, progress); }
bool ShrinkMask1(CImageTile1& image, int r, TProgressFunc progress) { return SquareShrink(image, r, progress); }
bool ShrinkMaskRoundPlain1(CImageTile1& image, int r, TProgressFunc progress) { return RoundShrink(image, r, progress); }

} // namespace reru
