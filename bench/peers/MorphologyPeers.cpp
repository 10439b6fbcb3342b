// Round grow of a selection mask and the flood fill, ours beside OpenCV's on
// the same pixels, one thread each, turn about (PeerBench.cpp prints the
// table and picks the cases):
//
//   --cases morphology   round grow of a 4096 x 4096 mask (scattered soft
//                        discs, rectangles and lone pixels) by r 10 and 100,
//                        8-bit and as 1 bit (pixels of 128 and more), against
//                        cv::dilate with the elliptical kernel of 2r + 1;
//   --cases flood        the fill of a 4096 x 4096 line-art layer (walls of 2
//                        pixels around cells of 64, many with openings) from
//                        the middle cell, 8-bit and 32-bit, against
//                        cv::floodFill with 4 neighbours into a mask (the 32-bit
//                        layer as three channels, the closest it takes).
//
// Our grow and fill write tiled masks, as the program does; OpenCV's write
// plain ones. The region counts are compared before timing.

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "edit/FloodFill.h"
#include "foundation/MultiThread.h"
#include "image/MaskGrow.h"

namespace {

using namespace reru;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 4096;

double Ms(const std::function<void()>& prepare, const std::function<void()>& body)
{
    prepare();
    const auto t0 = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Best of the runs of each, the two taking turns.
std::pair<double, double> Alternate(int runs, const std::function<void()>& prepareA, const std::function<void()>& a,
                                    const std::function<void()>& prepareB, const std::function<void()>& b)
{
    double bestA = 1e300, bestB = 1e300;
    for (int i = 0; i < runs; ++i) {
        bestA = std::min(bestA, Ms(prepareA, a));
        bestB = std::min(bestB, Ms(prepareB, b));
    }
    return {bestA, bestB};
}

void Print(const std::string& what, const char* peer, double ours, double theirs)
{
    std::printf("%-44s %-22s %10.2f %10.2f %8.2f\n", what.c_str(), peer, ours, theirs, ours / theirs);
}

void Scatter(CImageTile8& mask)
{
    mask.Resize(kSide, kSide);
    std::mt19937 rng(7);
    for (int i = 0; i < 90; ++i) {
        const int cx = int(rng() % kSide), cy = int(rng() % kSide);
        const int r = 20 + int(rng() % 180);
        for (int y = std::max(0, cy - r); y <= std::min(kSide - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(kSide - 1, cx + r); ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d <= r)
                    mask.SetPixel(x, y, d > r - 2 ? 128 : 255);
            }
    }
    for (int i = 0; i < 40; ++i)
        mask.FillRect(int(rng() % kSide), int(rng() % kSide), 30 + int(rng() % 300), 30 + int(rng() % 300), 255);
    for (int i = 0; i < 200; ++i)
        mask.SetPixel(int(rng() % kSide), int(rng() % kSide), 255);
    mask.Compact();
}

template <class TTile>
cv::Mat ToMat(const TTile& tile, bool bits)
{
    cv::Mat m(tile.Height(), tile.Width(), CV_8UC1);
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x)
            m.at<uint8_t>(y, x) = bits ? (tile.GetPixel(x, y) ? 255 : 0) : uint8_t(tile.GetPixel(x, y));
    return m;
}

// Walls along x = k x 64 and y = k x 64, two pixels thick, a little over
// half of them opened by 1 .. 6 pixels at a place a fixed hash picks (the
// line art of bench/edit/BucketBench.cpp).
template <class TTile, class P>
void DrawLineArt(TTile& t, P ink)
{
    constexpr int kCell = 64;
    for (int k = 0; k < kSide; k += kCell) {
        t.FillRect(k, 0, 2, kSide, ink);
        t.FillRect(0, k, kSide, 2, ink);
    }
    for (int i = 0; i < kSide / kCell; ++i)
        for (int j = 0; j < kSide / kCell; ++j)
            for (int vertical = 0; vertical < 2; ++vertical) {
                const uint32_t h = uint32_t(i * 7919 + j * 104729 + vertical * 15485863) * 2654435761u;
                if ((h >> 24) % 100 >= 55)
                    continue;
                const int width = 1 + int((h >> 8) % 6);
                const int at = 8 + int((h >> 12) % (kCell - 16));
                if (vertical)
                    t.FillRect(i * kCell, j * kCell + at, 2, width, P(0));
                else
                    t.FillRect(i * kCell + at, j * kCell, width, 2, P(0));
            }
}

int Count(const CImageTile8& mask)
{
    int n = 0;
    const NRECT b = mask.ContentBounds();
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x)
            n += mask.GetPixel(x, y) != 0;
    return n;
}

} // namespace

void MorphologyCases(int runs)
{
    SetMultiThread(false);
    cv::setNumThreads(1);
    CImageTile8 source8;
    Scatter(source8);
    CImageTile1 source1;
    source1.Resize(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (source8.GetPixel(x, y) >= 128)
                source1.SetPixel(x, y, 1);
    source1.Compact();
    const cv::Mat mat8 = ToMat(source8, false);
    const cv::Mat mat1 = ToMat(source1, true);
    for (int r : {10, 100}) {
        const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * r + 1, 2 * r + 1));
        cv::Mat out;
        CImageTile8 grown8;
        const auto [ours8, theirs8] =
            Alternate(runs, [&] { grown8.Copy(source8); }, [&] { ExtendMaskRound8(grown8, r); }, [&] { out.release(); },
                      [&] { cv::dilate(mat8, out, disc); });
        Print("round grow 8-bit r " + std::to_string(r), "cv::dilate ellipse", ours8, theirs8);
        CImageTile1 grown1;
        const auto [ours1, theirs1] =
            Alternate(runs, [&] { grown1.Copy(source1); }, [&] { ExtendMaskRound1(grown1, r); }, [&] { out.release(); },
                      [&] { cv::dilate(mat1, out, disc); });
        Print("round grow 1-bit r " + std::to_string(r), "cv::dilate ellipse", ours1, theirs1);
    }
}

void FloodCases(int runs)
{
    SetMultiThread(false);
    cv::setNumThreads(1);
    constexpr int kSeed = kSide / 2 + 32;
    CImageTile8 layer8;
    layer8.Resize(kSide, kSide);
    DrawLineArt(layer8, uint8_t(255));
    CImageTile32 layer32;
    layer32.Resize(kSide, kSide);
    DrawLineArt(layer32, 0xFF000000u);
    const cv::Mat mat8 = ToMat(layer8, false);
    cv::Mat mat3(kSide, kSide, CV_8UC3, cv::Scalar(0, 0, 0));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (layer32.GetPixel(x, y) >> 24)
                mat3.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255);
    cv::Mat cvMask(kSide + 2, kSide + 2, CV_8UC1);
    CImageTile8 mask;
    const auto prepareOurs = [&] {
        mask.Resize(kSide, kSide);
        mask.Clear();
    };
    const auto prepareTheirs = [&] { cvMask.setTo(0); };
    const int flags = 4 | cv::FLOODFILL_MASK_ONLY | cv::FLOODFILL_FIXED_RANGE | (255 << 8);

    // Tolerance 1 on values: neighbours within 1 of the seed, as the peer's range of 1.
    prepareOurs();
    FloodFill8(layer8, mask, kSeed, kSeed, 255, 1, nullptr);
    prepareTheirs();
    const int theirArea = cv::floodFill(mat8, cvMask, cv::Point(kSeed, kSeed), 0, nullptr, 1, 1, flags);
    std::printf("fill region: ours %d px, OpenCV's %d px\n", Count(mask), theirArea);
    const auto [ours8, theirs8] = Alternate(
        runs, prepareOurs, [&] { FloodFill8(layer8, mask, kSeed, kSeed, 255, 1, nullptr); }, prepareTheirs,
        [&] { cv::floodFill(mat8, cvMask, cv::Point(kSeed, kSeed), 0, nullptr, 1, 1, flags); });
    Print("flood fill 8-bit line art", "cv::floodFill 8UC1", ours8, theirs8);
    const auto [ours32, theirs32] = Alternate(
        runs, prepareOurs, [&] { FloodFill32(layer32, mask, kSeed, kSeed, 255, 1, nullptr); }, prepareTheirs,
        [&] {
            cv::floodFill(mat3, cvMask, cv::Point(kSeed, kSeed), 0, nullptr, cv::Scalar::all(0), cv::Scalar::all(0),
                          flags);
        });
    Print("flood fill 32-bit line art", "cv::floodFill 8UC3", ours32, theirs32);
}
