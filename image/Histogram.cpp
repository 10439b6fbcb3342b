#include "image/Histogram.h"

#include <algorithm>
#include <vector>

#include "image/Image32.h"

namespace reru {

namespace {

// Calls visit(row pointer) for every row of the image, read through a private
// row buffer so that the image's shared row is left alone.
template <class TTiled, class Visit>
void ForEachRow(const TTiled& img, Visit&& visit)
{
    if (img.Width() <= 0 || img.Height() <= 0)
        return;
    using Pixel = typename TTiled::Pixel;
    std::vector<Pixel> row(size_t(img.LineBytes()) / sizeof(Pixel));
    for (int y = 0; y < img.Height(); ++y)
        if (const Pixel* p = img.ReadLine(row.data(), 0, y, img.Width()))
            visit(p);
}

double Largest(const uint32_t* c, int n)
{
    return double(*std::max_element(c, c + n));
}

// Bar height in rows; values far outside the image are cut before the
// conversion, where they could not be represented.
int BarHeight(double scale, int height, uint32_t count, double largest)
{
    const double h = scale * (height * double(count) / largest);
    const double limit = 2.0 * height + 2.0;
    return int(std::clamp(h, -limit, limit));
}

int BinOfColumn(int x, int width)
{
    return int(double(x) / width * 256);
}

void GreyOutside(CImage32& img, int x, int bin, int low, int high)
{
    if (bin < low || bin > high)
        img.DrawVLine(x, 0, img.Height() - 1, 0xFFA0A0A0, 64);
}

} // namespace

void HistogramRGB(uint32_t (&counters)[256], const CImageTile32& img)
{
    // The three channels counted into one table.
    HistogramRGBSeparate(counters, counters, counters, img);
}

void HistogramRGBSeparate(uint32_t (&red)[256], uint32_t (&green)[256], uint32_t (&blue)[256],
                          const CImageTile32& img)
{
    const int w = img.Width();
    ForEachRow(img, [&](const uint32_t* p) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = p[x];
            if ((v >> 24) == 0)
                continue;
            ++red[(v >> 16) & 0xFF];
            ++green[(v >> 8) & 0xFF];
            ++blue[v & 0xFF];
        }
    });
}

void Histogram8(uint32_t (&counters)[256], const CImageTile8& img)
{
    const int w = img.Width();
    ForEachRow(img, [&](const uint8_t* p) {
        for (int x = 0; x < w; ++x)
            ++counters[p[x]];
    });
}

void DrawHistogram(const uint32_t (&counters)[256], CImage32& img, double scale, uint32_t barColour, int low,
                   int high)
{
    const int w = img.Width(), h = img.Height();
    const double m = Largest(counters, 256);
    img.Fill(0xFFFFFFFF);
    for (int x = 0; x < w; ++x) {
        const int bin = BinOfColumn(x, w);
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
    const double m = std::max({Largest(red, 256), Largest(green, 256), Largest(blue, 256)});
    const uint32_t* channels[3] = {red, green, blue};
    const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    img.Fill(0xFF404040);
    for (int x = 0; x < w; ++x) {
        const int bin = BinOfColumn(x, w);
        if (m != 0)
            for (int c = 0; c < 3; ++c) {
                const int bar = std::min(BarHeight(scale, h, channels[c][bin], m), h);
                for (int k = 0; k < bar; ++k)
                    img.AddPixel(x, h - k - 1, colours[c], 162);
            }
        GreyOutside(img, x, bin, low, high);
    }
}

} // namespace reru
