/*
 * Turns a radius into the half width of each disc row, either as a list of end points or to
 * average the tiled image pixels under the disc. Both averages pass a summing lambda to one shared
 * walk, which clips the disc to the image and looks up tiles as it goes. Tiles without pixels
 * count with their fill value.
 */
#include "image/CircleSpans.h"

#include <algorithm>
#include <cmath>

namespace reru {

void CircleSpans(std::vector<IPOINT>& spans, int r)
{
    if (r < 0)
        return;
    const int64_t r2 = int64_t(r) * r;
    for (int y = -r; y <= r; ++y) {
        const int64_t b = r2 - int64_t(y) * y;
        // Truncated to whole pixels: r = 5 and y = 2 give b = 21 and c = 4. At y = -r and y = r
        // both points fall on x = 0.
        const int c = b > 0 ? int(std::sqrt(double(b))) : 0;
        spans.emplace_back(-c, y);
        spans.emplace_back(c, y);
    }
}

namespace {

template <class TTile, class TImage, class TPixel>
TImage* TileOrFill(const TTile& image, int x, int y, TPixel& value)
{
    value = 0;
    // As unsigned, a negative coordinate is larger than any image size, so one comparison per axis
    // checks both ends.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(image.Width()) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(image.Height()))
        return nullptr;
    return image.GetTileOrFill(x >> 7, y >> 7, value);
}

// Visits every pixel of the disc that lies inside the image, row by row with
// the half widths of CircleSpans; only the rows inside the image are walked.
template <class TImage, class TTile, class TPixel, class TVisit>
void ForDiscPixels(const TTile& image, int cx, int cy, int r, TVisit&& visit)
{
    const int64_t r2 = int64_t(r) * r;
    const int64_t yFirst = std::max<int64_t>(-int64_t(r), -int64_t(cy));
    const int64_t yLast = std::min<int64_t>(r, int64_t(image.Height()) - 1 - cy);
    for (int64_t dy = yFirst; dy <= yLast; ++dy) {
        const int64_t b = r2 - dy * dy;
        const int64_t c = b > 0 ? int64_t(std::sqrt(double(b))) : 0;
        const int y = int(cy + dy);
        const int x0 = int(std::max<int64_t>(int64_t(cx) - c, 0));
        // For a disc row wholly beside the image x1 ends up below x0, and the loop does not run.
        const int x1 = int(std::min<int64_t>(int64_t(cx) + c, int64_t(image.Width()) - 1));
        TPixel fill = 0;
        const TImage* tile = nullptr;
        int tileCol = -1;
        for (int x = x0; x <= x1; ++x) {
            // Tiles are 128 pixels wide, so the lookup is repeated only when x >> 7 changes; the
            // initial -1 forces the first one.
            if ((x >> 7) != tileCol) {
                tileCol = x >> 7;
                tile = TileOrFill<TTile, TImage>(image, x, y, fill);
            }
            visit(tile ? tile->GetPixel(x & 127, y & 127) : fill);
        }
    }
}

} // namespace

CImage64* GetTileOrFill64(const CImageTile64& image, int x, int y, uint64_t& value)
{
    return TileOrFill<CImageTile64, CImage64>(image, x, y, value);
}

CImage16* GetTileOrFill16(const CImageTile16& image, int x, int y, uint16_t& value)
{
    return TileOrFill<CImageTile16, CImage16>(image, x, y, value);
}

uint64_t DiscAverage64(const CImageTile64& image, int cx, int cy, int r)
{
    if (r <= 0)
        return 0;
    uint64_t alphaSum = 0, count = 0, sum[3] = {0, 0, 0};
    ForDiscPixels<CImage64, CImageTile64, uint64_t>(image, cx, cy, r, [&](uint64_t p) {
        const uint64_t a = Channel64(p, 3);
        alphaSum += a;
        ++count;
        for (int k = 0; k < 3; ++k)
            sum[k] += a * Channel64(p, k);
    });
    if (alphaSum == 0 || count == 0)
        return 0;
    // Colour is divided by the alpha sum, alpha by the pixel count: alpha 60000 with colour 1000
    // beside a transparent pixel gives colour 1000, alpha 30000.
    return MakePixel64(uint16_t(sum[0] / alphaSum), uint16_t(sum[1] / alphaSum), uint16_t(sum[2] / alphaSum),
                       uint16_t(alphaSum / count));
}

uint16_t DiscAverage16(const CImageTile16& image, int cx, int cy, int r)
{
    if (r <= 0)
        return 0;
    uint64_t total = 0, count = 0;
    ForDiscPixels<CImage16, CImageTile16, uint16_t>(image, cx, cy, r, [&](uint16_t v) {
        total += v;
        ++count;
    });
    return count ? uint16_t(total / count) : 0;
}

} // namespace reru
