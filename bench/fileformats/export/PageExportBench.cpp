// Exporting and reopening a full comic page as a single picture: a 4299 x 6071 page (B4 at
// 350 dpi) whose flattened colour picture, one 8-bit tone layer and one 1-bit ink layer are
// painted with seeded strokes, panel borders, tone gradients and colour fills, leaving the margins
// white. Writes go through the layer writers (rows read out of the tiles one at a time); reads
// through the picture readers into tiled images, as the open path does. Counters: MB/s of raw
// pixels (4, 1 or 1/8 bytes a pixel) and the file's size in MB.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "fileformats/export/BmpWriter.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/export/TiffWriter.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/TextConvert.h"
#include "image/ImageTile.h"

namespace {

// The page is 26,099,229 pixels. Stroke centres and panel borders keep kMargin pixels clear of the
// page edge, and only the rim of a disc can reach past that, by its radius at the most.
constexpr int kWidth = 4299;
constexpr int kHeight = 6071;
constexpr int kMargin = 260;
// Top edges of the four horizontal borders. Neighbouring entries enclose the three bands that
// ThePage fills: 260 to 1900, 1900 to 3700 and 3700 to 5811.
const int kRows[] = {kMargin, 1900, 3700, kHeight - kMargin};

struct Page {
    reru::CImageTile32 colour;  // the flattened picture, opaque over a white background
    reru::CImageTile8 tone;
    reru::CImageTile1 ink;
};

// Walks a point from a random start in a random direction and calls dab at each step, bending the
// angle by up to 0.08 radians a time. A length of 300 at spacing 1 gives 300 dabs. The spacing
// must be above zero or the walk never ends; the callers' radii of at least 1 ensure that. Each
// call advances the shared rng, so adding or reordering strokes changes everything painted after
// them.
template <class TDab>
void Stroke(std::minstd_rand& rng, double spacing, double length, TDab dab)
{
    std::uniform_real_distribution<double> ux(kMargin, kWidth - kMargin), uy(kMargin, kHeight - kMargin),
        turn(-0.08, 0.08), start(0, 6.2831853);
    double x = ux(rng), y = uy(rng), angle = start(rng);
    for (double walked = 0; walked < length; walked += spacing) {
        dab(int(x), int(y));
        angle += turn(rng);
        // A walk that reaches the margin is held there and slides along it until its angle turns
        // back inwards.
        x = std::clamp(x + spacing * std::cos(angle), double(kMargin), double(kWidth - kMargin));
        y = std::clamp(y + spacing * std::sin(angle), double(kMargin), double(kHeight - kMargin));
    }
}

// Fills a disc as one horizontal run per row, the half width coming from the circle equation and
// rounded down. With r = 4 the middle row has half = 4, the row at dy = 3 has int(sqrt(7)) = 2,
// and the top and bottom rows have 0.
template <class TImage, class TValue>
void Disc(TImage& image, int cx, int cy, int r, TValue value, uint32_t opacity)
{
    for (int dy = -r; dy <= r; ++dy) {
        const int half = int(std::sqrt(double(r * r - dy * dy)));
        image.FillHLine(cx - half, cx + half, cy + dy, value, opacity);
    }
}

// Paints the page on the first call and hands out the same one afterwards, so the benchmarks share
// their input. Callers fetch it before their timed loops, which keeps the painting out of the
// results.
const Page& ThePage()
{
    static std::unique_ptr<Page> page = [] {
        auto p = std::make_unique<Page>();
        // The fixed seed repeats the same page from run to run, so timings and file sizes can be
        // compared. The standard leaves the distributions' algorithms open, so another standard
        // library may paint different strokes.
        std::minstd_rand rng(4299);
        p->colour.Resize(kWidth, kHeight);
        p->colour.Fill(0xFFFFFFFFu);
        p->tone.Resize(kWidth, kHeight);
        p->ink.Resize(kWidth, kHeight);
        // Panels: flat and graded colour backgrounds, tone gradients.
        for (int band = 0; band + 1 < 4; ++band)
            for (int y = kRows[band] + 40; y < kRows[band + 1] - 40; ++y)
                for (int x = kMargin + 40; x < kWidth - kMargin - 40; x += 1) {
                    // Red grows from left to right, 127 at x = 2150, while green repeats every 256
                    // rows and blue stays at 0xC0. The other two bands keep the white fill as
                    // their background.
                    if (band == 1)
                        p->colour.SetPixel(x, y, 0xFF000000u | uint32_t((x * 255 / kWidth) << 16) | uint32_t((y & 0xFF) << 8) | 0xC0);
                    // A vertical ramp in the left half of the last band. The 40 pixel inset cuts
                    // off both ends: the first row, 3740, gets 40 * 255 / 2111 = 4 and the last,
                    // 5770, gets 250.
                    if (band == 2 && x < kWidth / 2)
                        p->tone.SetPixel(x, y, uint8_t((y - kRows[band]) * 255 / (kRows[band + 1] - kRows[band])));
                }
        // Ink: panel borders and strokes; colour strokes on top.
        for (int y : kRows)
            p->ink.FillRect(kMargin, y, kWidth - 2 * kMargin, 6, 1);
        p->ink.FillRect(kMargin, kMargin, 6, kHeight - 2 * kMargin, 1);
        p->ink.FillRect(kWidth - kMargin - 6, kMargin, 6, kHeight - 2 * kMargin, 1);
        std::uniform_real_distribution<double> radius(1.5, 4.5), length(150, 1400);
        for (int s = 0; s < 400; ++s) {
            // Truncation makes the radius 1 to 4, so the dabs lie 0.5 to 2 pixels apart and join
            // into a solid line.
            const int r = int(radius(rng));
            Stroke(rng, r * 0.5, length(rng), [&](int x, int y) { Disc(p->ink, x, y, r, uint8_t(1), 255); });
        }
        for (int s = 0; s < 150; ++s) {
            const uint32_t c = 0xFF000000u | uint32_t(rng() & 0xFFFFFF);
            const int r = 4 + int(rng() % 12);
            Stroke(rng, r * 0.5, length(rng), [&](int x, int y) { Disc(p->colour, x, y, r, c, 200); });
        }
        // The ink drawn into the flattened picture too, as compositing would.
        for (int y = 0; y < kHeight; ++y)
            for (int x = kMargin; x < kWidth - kMargin; ++x)
                if (p->ink.GetPixel(x, y))
                    p->colour.SetPixel(x, y, 0xFF000000u);
        return p;
    }();
    return *page;
}

std::wstring TempPath(const char* name)
{
    return reru::Utf8ToWide((std::filesystem::temp_directory_path() / name).string());
}

// Size in units of 10^6 bytes. The error_code overload does not throw: for a file that can't be
// read it returns the largest uintmax_t, which shows up as an absurdly large counter.
double FileMb(const std::wstring& path)
{
    std::error_code ec;
    return double(std::filesystem::file_size(reru::WideToUtf8(path), ec)) / 1e6;
}

// Times write on the shared page, each pass writing to the same path again. The size has to be
// taken before the file is removed.
template <class TWrite>
void RunWrite(benchmark::State& state, const char* name, double rawBytes, TWrite write)
{
    const Page& page = ThePage();
    const std::wstring path = TempPath(name);
    for (auto _ : state)
        if (!write(page, path))
            state.SkipWithError("write failed");
    // The value is the amount for one pass; the library multiplies it by the passes and divides by
    // the time. Colour counts 104.4 MB a pass, so half a second each reads as about 209 MB/s.
    state.counters["MB/s"] = benchmark::Counter(rawBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file MB"] = FileMb(path);
    std::filesystem::remove(reru::WideToUtf8(path));
}

constexpr double kColourBytes = double(kWidth) * kHeight * 4;
constexpr double kToneBytes = double(kWidth) * kHeight;
constexpr double kInkBytes = double(kWidth) * kHeight / 8;

// Both alpha settings are rated on four bytes a pixel, so their MB/s differ only through the time
// taken.
void BM_WritePngColour(benchmark::State& state)
{
    RunWrite(state, "tv_bench_page.png", kColourBytes, [&](const Page& p, const std::wstring& path) {
        return reru::WritePngLayer(path, p.colour, state.range(0) != 0, nullptr);
    });
}
BENCHMARK(BM_WritePngColour)->Arg(0)->Arg(1)->ArgName("alpha")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteTiffColour(benchmark::State& state)
{
    RunWrite(state, "tv_bench_page.tif", kColourBytes,
             [](const Page& p, const std::wstring& path) { return reru::WriteTiffLayer(p.colour, path, 350, nullptr); });
}
BENCHMARK(BM_WriteTiffColour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteBmpColour(benchmark::State& state)
{
    RunWrite(state, "tv_bench_page.bmp", kColourBytes,
             [](const Page& p, const std::wstring& path) { return reru::WriteBmpLayer(p.colour, path, 350, nullptr); });
}
BENCHMARK(BM_WriteBmpColour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WritePngTone(benchmark::State& state)
{
    RunWrite(state, "tv_bench_tone.png", kToneBytes,
             [](const Page& p, const std::wstring& path) { return reru::WritePngLayer(path, p.tone, nullptr); });
}
BENCHMARK(BM_WritePngTone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteTiffInk(benchmark::State& state)
{
    RunWrite(state, "tv_bench_ink.tif", kInkBytes,
             [](const Page& p, const std::wstring& path) { return reru::WriteTiffLayer(p.ink, path, 350, nullptr); });
}
BENCHMARK(BM_WriteTiffInk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPngColour(benchmark::State& state)
{
    const std::wstring path = TempPath("tv_bench_read.png");
    reru::WritePngLayer(path, ThePage().colour, false, nullptr);
    for (auto _ : state) {
        // Decoder and image are made anew in each pass, so allocating and freeing the tiles is
        // part of the measured time.
        reru::CPngDecoder decoder;
        reru::CImageTile32 image;
        if (!decoder.Open(path) || !reru::ReadPngImage(decoder, image, nullptr))
            state.SkipWithError("read failed");
    }
    // The rate counts decoded pixels, not the compressed bytes read, which makes it comparable
    // with the write benchmarks.
    state.counters["MB/s"] = benchmark::Counter(kColourBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(reru::WideToUtf8(path));
}
BENCHMARK(BM_ReadPngColour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTiffColour(benchmark::State& state)
{
    const std::wstring path = TempPath("tv_bench_read.tif");
    reru::WriteTiffLayer(ThePage().colour, path, 350, nullptr);
    for (auto _ : state) {
        reru::CImageTile32 image;
        int dpi = 600, depth = 0;
        if (!reru::ReadTiffImage(&image, nullptr, nullptr, dpi, depth, path, nullptr))
            state.SkipWithError("read failed");
    }
    state.counters["MB/s"] = benchmark::Counter(kColourBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(reru::WideToUtf8(path));
}
BENCHMARK(BM_ReadTiffColour)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
