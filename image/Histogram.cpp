/*
 * Counts channel values of tiled images into 256 bins and draws the bins as bars. The counting
 * functions share ForEachTilePart, which gives them either a stored tile's rows or one value with
 * a pixel count, so both callbacks must apply the same rule, such as skipping alpha 0. The drawing
 * functions map each image column to a bin, draw its bars and then grey the column when the bin is
 * out of range.
 */
#include "image/Histogram.h"

#include <algorithm>

#include "image/Image32.h"

namespace reru {

namespace {

// Calls row(pixels, n) for every row of every stored tile, n its pixels inside the image, and
// fill(value, n) once for each tile that is a fill of one value: a fill counts at once, and stored
// tiles are read in place rather than row by row through a copy.
template <class TTiled, class Row, class Fill>
void ForEachTilePart(const TTiled& img, Row&& row, Fill&& fill)
{
    using Pixel = typename TTiled::Pixel;
    constexpr int kSide = TTiled::kTileSize;
    for (int r = 0; r < img.TileCountY(); ++r) {
        // Tiles at the right and bottom edges can reach past the image: with height 300 and tiles
        // of 128, row 2 has 300 - 256 = 44 rows to count.
        const int rows = std::min(kSide, img.Height() - r * kSide);
        for (int c = 0; c < img.TileCountX() && rows > 0; ++c) {
            const int cols = std::min(kSide, img.Width() - c * kSide);
            if (cols <= 0)
                continue;
            Pixel value{};
            const auto* tile = img.GetTileOrFill(c, r, value);
            if (tile == nullptr) {
                fill(value, uint32_t(rows) * uint32_t(cols));
                continue;
            }
            const Pixel* p = tile->Pixels();
            // p advances by a full tile width even when fewer columns are read.
            for (int y = 0; y < rows; ++y, p += kSide)
                row(p, cols);
        }
    }
}

double Largest(const uint32_t* c, int n)
{
    return double(*std::max_element(c, c + n));
}

// Bar height in rows; values far outside the image are cut before the
// conversion, where they could not be represented.
int BarHeight(double scale, int height, uint32_t count, double largest)
{
    // The caller must rule out a largest of 0. Scale 1, height 100, count 50 and largest 200 give
    // 25 rows.
    const double h = scale * (height * double(count) / largest);
    const double limit = 2.0 * height + 2.0;
    return int(std::clamp(h, -limit, limit));
}

int BinOfColumn(int x, int width)
{
    // x below width keeps the quotient under 1 and the bin at most 255: column 511 of 512 gives
    // 255.5, cut to 255.
    return int(double(x) / width * 256);
}

void GreyOutside(CImage32& img, int x, int bin, int low, int high)
{
    if (bin < low || bin > high)
        img.DrawVLine(x, 0, img.Height() - 1, 0xFFA0A0A0, 64);
}

} // namespace

// Passing one table three times works because the counting only increments: a pixel 0xFF102010
// adds 2 to bin 0x10 and 1 to bin 0x20.
void HistogramRGB(uint32_t (&counters)[256], const CImageTile32& img)
{
    // The three channels counted into one table.
    HistogramRGBSeparate(counters, counters, counters, img);
}

void HistogramRGBSeparate(uint32_t (&red)[256], uint32_t (&green)[256], uint32_t (&blue)[256],
                          const CImageTile32& img)
{
    ForEachTilePart(
        img,
        [&](const uint32_t* p, int n) {
            for (int x = 0; x < n; ++x) {
                const uint32_t v = p[x];
                if ((v >> 24) == 0)
                    continue;
                ++red[(v >> 16) & 0xFF];
                ++green[(v >> 8) & 0xFF];
                ++blue[v & 0xFF];
            }
        },
        [&](uint32_t v, uint32_t n) {
            if ((v >> 24) == 0)
                return;
            red[(v >> 16) & 0xFF] += n;
            green[(v >> 8) & 0xFF] += n;
            blue[v & 0xFF] += n;
        });
}

void Histogram8(uint32_t (&counters)[256], const CImageTile8& img)
{
    ForEachTilePart(
        img,
        [&](const uint8_t* p, int n) {
            for (int x = 0; x < n; ++x)
                ++counters[p[x]];
        },
        [&](uint8_t v, uint32_t n) { counters[v] += n; });
}

void DrawHistogram(const uint32_t (&counters)[256], CImage32& img, double scale, uint32_t barColour, int low,
                   int high)
{
    const int w = img.Width(), h = img.Height();
    const double m = Largest(counters, 256);
    img.Fill(0xFFFFFFFF);
    for (int x = 0; x < w; ++x) {
        const int bin = BinOfColumn(x, w);
        // An empty histogram draws no bars, which also avoids a division by 0; the background and
        // the greying still appear.
        if (m != 0) {
            const int bar = BarHeight(scale, h, counters[bin], m);
            img.DrawVLine(x, h - 1, h - bar - 1, barColour, 255);
        }
        GreyOutside(img, x, bin, low, high);
    }
}

void DrawHistogramRGB(const uint32_t (&red)[256], const uint32_t (&green)[256], const uint32_t (&blue)[256],
                      CImage32& img, double scale, int low, int high)
{
    const int w = img.Width(), h = img.Height();
    // One maximum for all three channels keeps their bars comparable.
    const double m = std::max({Largest(red, 256), Largest(green, 256), Largest(blue, 256)});
    const uint32_t* channels[3] = {red, green, blue};
    const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    img.Fill(0xFF404040);
    for (int x = 0; x < w; ++x) {
        const int bin = BinOfColumn(x, w);
        if (m != 0)
            for (int c = 0; c < 3; ++c) {
                // Held to h so that the row h - k - 1 does not go negative.
                const int bar = std::min(BarHeight(scale, h, channels[c][bin], m), h);
                for (int k = 0; k < bar; ++k)
                    img.AddPixel(x, h - k - 1, colours[c], 162);
            }
        GreyOutside(img, x, bin, low, high);
    }
}

} // namespace reru
