// Our Gaussian blur at radius 10 (three box rounds of half-width 10) beside
// libvips' gaussblur on the painted 4299 x 8100 picture of the engine
// benchmarks (bench/filters/engine/PaintedLayer.h), on one thread and on
// all of them. The box rounds make a kernel of standard deviation
// sqrt(3 (21^2 - 1) / 12) = 10.49 reaching 30 pixels each side; vips gets
// that sigma, once with the minimum amplitude that gives it the same reach
// (exp(-30^2 / (2 x 10.49^2)) = 0.0167) and once with its default (0.2, a
// reach of 19). Ours works on a tiled layer with alpha-weighted colour,
// vips on a plain four-band picture: a yardstick, not the same arithmetic.
// Each run starts from a fresh copy of the picture, outside the timing;
// ours and the peer's runs take turns. GaussBlurThreadCases sets ours
// threaded against ours on one thread, with a hash of each result so that
// a change to the threaded path shows at once if it changed the bytes.

#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/GaussBlur.h"
#include "foundation/MultiThread.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double OursOnce(const reru::CImageTile32& source, reru::CImageTile32& img)
{
    img.Copy(source);
    reru::CFilterInfo info;
    info.rect = reru::NRECT(0, 0, source.Width(), source.Height());
    const auto t0 = Clock::now();
    if (!reru::FilterGauss32(info, img, 10.0)) {
        std::fprintf(stderr, "FilterGauss32 failed\n");
        std::exit(1);
    }
    return Ms(t0);
}

double VipsOnce(const std::vector<uint8_t>& bytes, double minAmpl)
{
    using reru::bench::kPaintedHeight;
    using reru::bench::kPaintedWidth;
    VipsImage* in = vips_image_new_from_memory(bytes.data(), bytes.size(), kPaintedWidth, kPaintedHeight, 4,
                                               VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    const auto t0 = Clock::now();
    if (vips_gaussblur(in, &out, 10.49, "min_ampl", minAmpl, nullptr) != 0) {
        std::fprintf(stderr, "vips_gaussblur: %s\n", vips_error_buffer());
        std::exit(1);
    }
    size_t written = 0;
    g_free(vips_image_write_to_memory(out, &written));
    const double ms = Ms(t0);
    g_object_unref(out);
    g_object_unref(in);
    return ms;
}

// FNV-1a over the picture's pixels, row by row.
uint64_t PixelHash(const reru::CImageTile32& img)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const uint32_t p = img.GetPixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                h ^= (p >> shift) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

} // namespace

// Ours threaded against ours on one thread, taking turns: the best and the
// median of `runs`, the speed-up, and both results' hashes (they must match).
void GaussBlurThreadCases(int runs)
{
    const reru::CImageTile32& source = reru::bench::PaintedLayer32();
    const bool wasMulti = reru::IsMultiThread();
    reru::CImageTile32 img;
    std::vector<double> serial, threaded;
    uint64_t serialHash = 0, threadedHash = 0;
    for (int i = 0; i < runs; ++i) {
        reru::SetMultiThread(false);
        serial.push_back(OursOnce(source, img));
        if (i == 0)
            serialHash = PixelHash(img);
        reru::SetMultiThread(true);
        threaded.push_back(OursOnce(source, img));
        if (i == 0)
            threadedHash = PixelHash(img);
    }
    reru::SetMultiThread(wasMulti);
    std::sort(serial.begin(), serial.end());
    std::sort(threaded.begin(), threaded.end());
    const double median1 = serial[serial.size() / 2], medianN = threaded[threaded.size() / 2];
    std::printf("%-44s %-22s %10.2f %10.2f %8.2f\n", "Gaussian blur r10, threaded, best", "ours on one thread",
                threaded.front(), serial.front(), threaded.front() / serial.front());
    std::printf("%-44s %-22s %10.2f %10.2f %8.2f\n", "Gaussian blur r10, threaded, median", "ours on one thread",
                medianN, median1, medianN / median1);
    std::printf("result hash: one thread %016llx, threaded %016llx%s\n", (unsigned long long)serialHash,
                (unsigned long long)threadedHash, serialHash == threadedHash ? "" : "  DIFFERENT");
}

// Prints one row per thread count and vips setting: ours, the peer's and
// ours / peer (below 1 we are faster), best of `runs`.
void GaussBlurPeerCases(int runs)
{
    using reru::bench::kPaintedHeight;
    using reru::bench::kPaintedWidth;
    const reru::CImageTile32& source = reru::bench::PaintedLayer32();
    std::vector<uint8_t> bytes(size_t(kPaintedWidth) * kPaintedHeight * 4);
    for (int y = 0; y < kPaintedHeight; ++y)
        for (int x = 0; x < kPaintedWidth; ++x) {
            const uint32_t p = source.GetPixel(x, y);
            uint8_t* q = &bytes[(size_t(y) * kPaintedWidth + x) * 4];
            q[0] = uint8_t(p >> 16);
            q[1] = uint8_t(p >> 8);
            q[2] = uint8_t(p);
            q[3] = uint8_t(p >> 24);
        }
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    const bool wasMulti = reru::IsMultiThread();
    reru::CImageTile32 img;
    for (const bool threaded : {false, true}) {
        reru::SetMultiThread(threaded);
        vips_concurrency_set(threaded ? threads : 1);
        for (const double minAmpl : {0.0167, 0.2}) {
            double ours = 1e300, theirs = 1e300;
            for (int i = 0; i < runs; ++i) {
                ours = std::min(ours, OursOnce(source, img));
                theirs = std::min(theirs, VipsOnce(bytes, minAmpl));
            }
            char what[64], peer[40];
            std::snprintf(what, sizeof what, "Gaussian blur r10, 4299 x 8100, %s", threaded ? "threaded" : "1 thread");
            std::snprintf(peer, sizeof peer, "vips_gaussblur %.4g", minAmpl);
            std::printf("%-44s %-22s %10.2f %10.2f %8.2f\n", what, peer, ours, theirs, ours / theirs);
        }
    }
    reru::SetMultiThread(wasMulti);
    vips_concurrency_set(1);
}
