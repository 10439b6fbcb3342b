/*
 * Sharpens an image against a blurred copy of itself. Sharpen checks and clips the request, blurs
 * the copy, then builds one work item per tile that needs it; TSharpenTile reads the shared copy
 * and writes into its own item's tile. The copy has to be complete before the items run, because
 * they take the original values from the image they overwrite.
 */
#include "filters/engine/UnsharpMask.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "filters/engine/BlurTileWork.h"
#include "filters/engine/GaussBlur.h"

namespace reru {

namespace {

using namespace blur_detail;

template <class TTile>
struct TUnsharpParams {
    // Points at a local of Sharpen, which therefore has to stay alive until the items have run.
    const TTile* blurred = nullptr;
    int amount = 0;
};

template <class TTile>
using TUnsharpItem = TFilterTileItem<TTile, TUnsharpParams<TTile>>;

// Pixels past the image's right and bottom edge are never shown and are left
// as they are.
template <class TTile>
struct TSharpenTile {
    static void Run(const TUnsharpItem<TTile>& item)
    {
        using Pixel = typename TTile::Pixel;
        const TTile& blurred = *item.params->blurred;
        const int amount = item.params->amount;
        // Tiles on the right and bottom edge are cut short: in an image 300 wide the tile at x 256
        // has 44 columns to do.
        const int cw = std::min(128, blurred.Width() - item.x), ch = std::min(128, blurred.Height() - item.y);
        Pixel b[128];
        for (int r = 0; r < ch; ++r) {
            Pixel* o = item.tile->PixelAtUnchecked(0, r);
            LoadRowSpan(blurred, item.y + r, item.x, item.x + cw, b);
            for (int i = 0; i < cw; ++i) {
                // Equal values would sharpen to themselves, so flat areas cost one comparison per
                // pixel.
                if (o[i] == b[i])
                    continue;
                if constexpr (sizeof(Pixel) == 1) {
                    o[i] = SharpenValue(o[i], b[i], amount);
                } else {
                    // The top byte, alpha, is carried over and the three lower bytes are sharpened
                    // one by one. With amount 150, a byte of 120 over a blurred 100 becomes 150.
                    uint32_t v = o[i] & 0xFF000000u;
                    for (int shift = 0; shift < 24; shift += 8)
                        v |= uint32_t(SharpenValue(int((o[i] >> shift) & 0xFF), int((b[i] >> shift) & 0xFF), amount))
                             << shift;
                    o[i] = v;
                }
            }
        }
    }
};

bool Blur(const CFilterInfo& info, CImageTile32& image, double radius) { return FilterGauss32(info, image, radius); }
bool Blur(const CFilterInfo& info, CImageTile8& image, double radius) { return FilterGauss8(info, image, radius); }

template <class TTile>
bool Sharpen(const CFilterInfo& info, TTile& image, double radius, int amount)
{
    // Infinity is turned away here as well; having nothing to do counts as success.
    if (!std::isfinite(radius) || radius < 0)
        return true;
    CFilterInfo clipped = info;
    clipped.rect = ClipToImage(info.rect, image.Width(), image.Height());
    if (clipped.rect.width == 0)
        return true;
    TTile blurred;
    // The blur gets the copy, so a failure in either step returns with the image's pixels still
    // untouched.
    if (!CopyForReading(image, blurred) || !Blur(info, blurred, radius))
        return false;
    TUnsharpParams<TTile> params;
    params.blurred = &blurred;
    // The upper bound keeps the product in SharpenValue within 255 * 300 = 76500, and a negative
    // amount becomes 0, which changes nothing.
    params.amount = std::clamp(amount, 0, kUnsharpAmountMax);
    // A missing tile reads as its fill value everywhere; only a fill of 0
    // (nothing painted) is skipped. A flat tile of another value beside
    // detail is blurred into by it and must be sharpened like pixels are.
    std::vector<TUnsharpItem<TTile>> tiles;
    const auto needsWork = [&](int col, int row) {
        typename TTile::Pixel fill;
        return image.GetTileOrFill(col, row, fill) != nullptr || fill != 0;
    };
    if (!MakeTileItems(clipped, image, params, needsWork, tiles))
        return false;
    return RunGuarded<TUnsharpItem<TTile>, TSharpenTile<TTile>>(tiles, info.progress);
}

} // namespace

bool FilterUnsharp32(const CFilterInfo& info, CImageTile32& image, double radius, int amount)
{
    return Guarded([&] { return Sharpen(info, image, radius, amount); });
}

bool FilterUnsharp8(const CFilterInfo& info, CImageTile8& image, double radius, int amount)
{
    return Guarded([&] { return Sharpen(info, image, radius, amount); });
}

} // namespace reru
