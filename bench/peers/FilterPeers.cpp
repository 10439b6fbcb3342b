// The lens blur, the table filters and the mosaic beside OpenCV's and
// libvips' nearest operations, on the painted 4299 x 8100 picture of the
// engine benchmarks (bench/filters/engine/PaintedLayer.h), ours and the
// peer taking turns; PeerBench.cpp prints the table and picks the cases:
//
//   --cases lens          lens blur r 10 and 30 (exponent 2, the dialog's
//                         start, and 4) on one thread, against cv::filter2D
//                         with a normalised disc of the same pixels, edges
//                         repeated (a plain mean, which OpenCV takes through
//                         its DFT at these sizes; ours a power mean)
//   --cases lens-threads  ours threaded against ours on one thread, with a
//                         hash of each result (they must match)
//   --cases colour        levels, tone curve, channel amplification and
//                         posterisation: ours threaded against cv::LUT and
//                         vips_maplut threaded, on the same tables; then all
//                         three on one thread
//   --cases mosaic        16 x 16 cells over 4288 x 8096 (whole cells): ours
//                         against cv::resize to the cells (INTER_AREA) and
//                         back (INTER_NEAREST), and vips_shrink then
//                         vips_zoom; threaded, then one thread
//
// Ours works on tiled layers with alpha-weighted colour where the filter
// weighs by alpha; the peers on plain four-band pictures. Our runs start
// from a fresh copy of the picture, made outside the timing; the peers
// write into a picture kept from run to run (OpenCV) or a fresh one in
// memory (vips, as it hands it out). Yardsticks, not the same arithmetic.

#include <vips/vips.h>

#ifdef TV_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/LensBlur.h"
#include "filters/engine/LookupTables.h"
#include "filters/engine/LutFilters.h"
#include "filters/engine/Mosaic.h"
#include "foundation/MultiThread.h"

namespace {

using Clock = std::chrono::steady_clock;
using reru::bench::kPaintedHeight;
using reru::bench::kPaintedWidth;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// prepare (not timed), then body: its wall time in milliseconds.
double Time(const std::function<void()>& prepare, const std::function<void()>& body)
{
    prepare();
    const auto t0 = Clock::now();
    body();
    return Ms(t0);
}

struct TTimes {
    std::vector<double> runs;
    double Best() const { return *std::min_element(runs.begin(), runs.end()); }
    double Median() const
    {
        std::vector<double> s = runs;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

struct TJob {
    std::function<void()> prepare, body;
};

// The jobs take turns, `runs` rounds; each job's times.
std::vector<TTimes> TakeTurns(int runs, const std::vector<TJob>& jobs)
{
    std::vector<TTimes> times(jobs.size());
    for (int i = 0; i < runs; ++i)
        for (size_t j = 0; j < jobs.size(); ++j)
            times[j].runs.push_back(Time(jobs[j].prepare, jobs[j].body));
    return times;
}

void Print(const std::string& what, const std::string& peer, double ours, double theirs)
{
    std::printf("%-44s %-22s %10.2f %10.2f %8.2f\n", what.c_str(), peer.c_str(), ours, theirs, ours / theirs);
}

int Processors() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// The picture's bytes as R, G, B, A, row by row.
const std::vector<uint8_t>& PaintedBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        const reru::CImageTile32& src = reru::bench::PaintedLayer32();
        std::vector<uint8_t> b(size_t(kPaintedWidth) * kPaintedHeight * 4);
        for (int y = 0; y < kPaintedHeight; ++y)
            for (int x = 0; x < kPaintedWidth; ++x) {
                const uint32_t p = src.GetPixel(x, y);
                uint8_t* q = &b[(size_t(y) * kPaintedWidth + x) * 4];
                q[0] = uint8_t(p >> 16);
                q[1] = uint8_t(p >> 8);
                q[2] = uint8_t(p);
                q[3] = uint8_t(p >> 24);
            }
        return b;
    }();
    return bytes;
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

void VipsFail(const char* what)
{
    std::fprintf(stderr, "%s: %s\n", what, vips_error_buffer());
    std::exit(1);
}

// vips over the picture's bytes, run to a fresh picture in memory.
template <class TOp>
TJob VipsJob(const std::vector<uint8_t>& bytes, int width, int height, TOp op)
{
    return {[] {},
            [&bytes, width, height, op] {
                VipsImage* in = vips_image_new_from_memory(bytes.data(), bytes.size(), width, height, 4,
                                                           VIPS_FORMAT_UCHAR);
                VipsImage* out = op(in);
                size_t written = 0;
                g_free(vips_image_write_to_memory(out, &written));
                g_object_unref(out);
                g_object_unref(in);
            }};
}

// --- Lens blur -------------------------------------------------------------------

// Ours: the whole blur as the apply runs it, from its start (reading the
// layer in place, its output a copy of it) to its end.
TJob OursLens(reru::CLensBlur& blur, int radius, double exponent, bool threaded)
{
    return {[threaded] { reru::SetMultiThread(threaded); },
            [&blur, radius, exponent, threaded] {
                reru::CFilterInfo info;
                info.rect = reru::NRECT(0, 0, kPaintedWidth, kPaintedHeight);
                blur.Start(info, reru::bench::PaintedLayer32(), radius, exponent, reru::TLensSource::kReadInPlace);
                while (!blur.IsDone() && !blur.IsCancelled()) {
                    if (threaded)
                        blur.StepThreaded(100);
                    else
                        blur.Step(100);
                }
            }};
}

} // namespace

#ifdef TV_PEER_OPENCV
void LensBlurPeerCases(int runs)
{
    cv::setNumThreads(1);
    const std::vector<uint8_t>& bytes = PaintedBytes();
    const cv::Mat src(kPaintedHeight, kPaintedWidth, CV_8UC4, const_cast<uint8_t*>(bytes.data()));
    cv::Mat dst(kPaintedHeight, kPaintedWidth, CV_8UC4);
    reru::CLensBlur blur;
    for (const int radius : {10, 30}) {
        // The disc of our blur: every row dy the span -c .. c, c = trunc(sqrt(r^2 - dy^2)).
        cv::Mat kernel = cv::Mat::zeros(2 * radius + 1, 2 * radius + 1, CV_32F);
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            const int c = int(std::sqrt(double(radius * radius - dy * dy)));
            for (int dx = -c; dx <= c; ++dx, ++n)
                kernel.at<float>(dy + radius, dx + radius) = 1;
        }
        kernel /= n;
        const TJob theirs{[] {}, [&] {
                              cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
                          }};
        for (const double exponent : {2.0, 4.0}) {
            const auto t = TakeTurns(runs, {OursLens(blur, radius, exponent, false), theirs});
            char what[80];
            std::snprintf(what, sizeof what, "lens blur r %d, exponent %.0f, 1 thread", radius, exponent);
            Print(what, "cv::filter2D disc", t[0].Best(), t[1].Best());
        }
    }
    reru::SetMultiThread(true);
}

void MosaicPeerCases(int runs)
{
    // Whole cells: OpenCV's area resampling takes its exact path only for
    // whole ratios.
    constexpr int kCell = 16, kW = kPaintedWidth / kCell * kCell, kH = kPaintedHeight / kCell * kCell;
    const reru::CImageTile32& painted = reru::bench::PaintedLayer32();
    reru::CImageTile32 source, img;
    source.Resize(kW, kH);
    source.CopyTilesFrom(0, 0, painted);
    std::vector<uint8_t> bytes(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        std::copy_n(&PaintedBytes()[size_t(y) * kPaintedWidth * 4], size_t(kW) * 4, &bytes[size_t(y) * kW * 4]);
    const cv::Mat src(kH, kW, CV_8UC4, bytes.data());
    cv::Mat small, dst(kH, kW, CV_8UC4);
    for (const bool threaded : {true, false}) {
        const int threads = threaded ? Processors() : 1;
        cv::setNumThreads(threads);
        vips_concurrency_set(threads);
        const TJob ours{[&] {
                            reru::SetMultiThread(threaded);
                            img.Copy(source);
                        },
                        [&] {
                            reru::CFilterInfo info;
                            info.rect = reru::NRECT(0, 0, kW, kH);
                            reru::FilterMosaic32(info, source, img, kCell, kCell, 0);
                        }};
        const TJob cv{[] {}, [&] {
                          cv::resize(src, small, cv::Size(kW / kCell, kH / kCell), 0, 0, cv::INTER_AREA);
                          cv::resize(small, dst, cv::Size(kW, kH), 0, 0, cv::INTER_NEAREST);
                      }};
        const TJob vips = VipsJob(bytes, kW, kH, [](VipsImage* in) {
            VipsImage *shrunk = nullptr, *out = nullptr;
            if (vips_shrink(in, &shrunk, kCell, kCell, nullptr) != 0)
                VipsFail("vips_shrink");
            if (vips_zoom(shrunk, &out, kCell, kCell, nullptr) != 0)
                VipsFail("vips_zoom");
            g_object_unref(shrunk);
            return out;
        });
        const auto t = TakeTurns(runs, {ours, cv, vips});
        const std::string what = std::string("mosaic 16, 4288 x 8096, ") + (threaded ? "threaded" : "1 thread");
        Print(what, "cv::resize area+near", t[0].Best(), t[1].Best());
        Print(what, "vips shrink+zoom", t[0].Best(), t[2].Best());
    }
    reru::SetMultiThread(true);
    cv::setNumThreads(1);
    vips_concurrency_set(1);
}
#endif

// Ours threaded against ours on one thread, taking turns, and both results'
// hashes, taken from a run of each before the timed ones.
void LensBlurThreadCases(int runs)
{
    reru::CLensBlur blur;
    for (const int radius : {10, 30}) {
        const TJob threaded = OursLens(blur, radius, 2.0, true), single = OursLens(blur, radius, 2.0, false);
        uint64_t hashes[2];
        for (int k = 0; k < 2; ++k) {
            Time((k ? single : threaded).prepare, (k ? single : threaded).body);
            hashes[k] = PixelHash(blur.GetOutput());
        }
        const auto t = TakeTurns(runs, {threaded, single});
        char what[80];
        std::snprintf(what, sizeof what, "lens blur r %d, threaded", radius);
        std::printf("%-44s %-22s %10.2f %10.2f %8.2f   medians %.2f / %.2f\n", what, "ours on one thread",
                    t[0].Best(), t[1].Best(), t[0].Best() / t[1].Best(), t[0].Median(), t[1].Median());
        std::printf("result hash: threaded %016llx, one thread %016llx%s\n", (unsigned long long)hashes[0],
                    (unsigned long long)hashes[1], hashes[0] == hashes[1] ? "" : "  DIFFERENT");
    }
    reru::SetMultiThread(true);
}

void ColourPeerCases(int runs)
{
    const reru::CImageTile32& painted = reru::bench::PaintedLayer32();
    const std::vector<uint8_t>& bytes = PaintedBytes();
    reru::TLevelParam level;
    level.black = 20;
    level.white = 230;
    level.outBlack = 10;
    level.outWhite = 240;
    level.gamma = 0.7;
    double curve[256];
    for (int i = 0; i < 256; ++i)
        curve[i] = 255.0 * std::pow(i / 255.0, 0.6);
    struct TCase {
        const char* name;
        reru::TLut red, green, blue;
        std::function<void(const reru::CFilterInfo&, reru::CImageTile32&)> ours;
    };
    const TCase cases[] = {
        {"levels", reru::MakeLevelLut(level), reru::MakeLevelLut(level), reru::MakeLevelLut(level),
         [&](const reru::CFilterInfo& info, reru::CImageTile32& img) {
             reru::FilterLevel32(info, img, level, level, level);
         }},
        {"tone curve", reru::MakeToneLut(curve), reru::MakeToneLut(curve), reru::MakeToneLut(curve),
         [&](const reru::CFilterInfo& info, reru::CImageTile32& img) {
             reru::FilterToneCurve32(info, img, curve, curve, curve);
         }},
        {"channel amplification", reru::MakeChannelLut(140), reru::MakeChannelLut(60), reru::MakeChannelLut(300),
         [](const reru::CFilterInfo& info, reru::CImageTile32& img) { reru::FilterChannel32(info, img, 140, 60, 300); }},
        {"posterisation 5", reru::MakePosterLut(5), reru::MakePosterLut(5), reru::MakePosterLut(5),
         [](const reru::CFilterInfo& info, reru::CImageTile32& img) { reru::FilterPoster32(info, img, 5); }},
    };
    reru::CImageTile32 img;
#ifdef TV_PEER_OPENCV
    const cv::Mat src(kPaintedHeight, kPaintedWidth, CV_8UC4, const_cast<uint8_t*>(bytes.data()));
    cv::Mat dst(kPaintedHeight, kPaintedWidth, CV_8UC4);
#endif
    for (const bool threaded : {true, false}) {
        const int threads = threaded ? Processors() : 1;
        vips_concurrency_set(threads);
#ifdef TV_PEER_OPENCV
        cv::setNumThreads(threads);
#endif
        for (const TCase& c : cases) {
            // R, G, B, A bytes: the channels' tables, alpha kept.
            std::vector<uint8_t> table(256 * 4);
            for (int i = 0; i < 256; ++i) {
                table[size_t(i) * 4] = c.red[size_t(i)];
                table[size_t(i) * 4 + 1] = c.green[size_t(i)];
                table[size_t(i) * 4 + 2] = c.blue[size_t(i)];
                table[size_t(i) * 4 + 3] = uint8_t(i);
            }
            std::vector<TJob> jobs;
            jobs.push_back({[&] {
                                reru::SetMultiThread(threaded);
                                img.Copy(painted);
                            },
                            [&] {
                                reru::CFilterInfo info;
                                info.rect = reru::NRECT(0, 0, kPaintedWidth, kPaintedHeight);
                                c.ours(info, img);
                            }});
#ifdef TV_PEER_OPENCV
            const cv::Mat lut(1, 256, CV_8UC4, table.data());
            jobs.push_back({[] {}, [&] { cv::LUT(src, lut, dst); }});
#endif
            jobs.push_back(VipsJob(bytes, kPaintedWidth, kPaintedHeight, [&table](VipsImage* in) {
                VipsImage* lut = vips_image_new_from_memory(table.data(), table.size(), 256, 1, 4, VIPS_FORMAT_UCHAR);
                VipsImage* out = nullptr;
                if (vips_maplut(in, &out, lut, nullptr) != 0)
                    VipsFail("vips_maplut");
                g_object_unref(lut);
                return out;
            }));
            const auto t = TakeTurns(runs, jobs);
            const std::string what = std::string(c.name) + ", " + (threaded ? "threaded" : "1 thread");
#ifdef TV_PEER_OPENCV
            Print(what, "cv::LUT", t[0].Best(), t[1].Best());
#endif
            Print(what, "vips_maplut", t[0].Best(), t.back().Best());
        }
    }
    reru::SetMultiThread(true);
    vips_concurrency_set(1);
#ifdef TV_PEER_OPENCV
    cv::setNumThreads(1);
#endif
}
