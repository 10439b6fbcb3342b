#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FilterTestImages.h"
#include "filters/engine/MotionBlur.h"
#include "filters/engine/RadialBlur.h"
#include "filters/engine/UnsharpMask.h"
#include "foundation/MultiThread.h"
#include "platform/Clock.h"
#include "tests/foundation/ProgressReports.h"

namespace reru {
namespace {

std::vector<double> g_percents;
std::vector<std::thread::id> g_threads;
bool Record(TProgressInfo info)
{
    g_percents.push_back(info.percent);
    g_threads.push_back(std::this_thread::get_id());
    return false; // these filters cannot be cancelled
}

TEST(BlurProgress, RisesToTheEndOnTheCallingThreadAndCannotCancel)
{
    // Each read of the clock moves it on by 200, so the passing of time depends on the reads and
    // not on the machine. The source holds now by reference, so the previous one has to be
    // installed again before this function returns.
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    const std::pair<const char*, std::function<bool(const CFilterInfo&, CImageTile32&)>> filters[] = {
        {"motion", [](const CFilterInfo& i, CImageTile32& img) { return FilterMotion32(i, img, 6, 0.4); }},
        {"radial", [](const CFilterInfo& i, CImageTile32& img) { return FilterRadial32(i, img, 20, 10, 300); }},
        {"unsharp", [](const CFilterInfo& i, CImageTile32& img) { return FilterUnsharp32(i, img, 2, 150); }},
    };
    for (bool threaded : {false, true}) {
        SetMultiThread(threaded);
        for (const auto& [name, filter] : filters) {
            g_percents.clear();
            g_threads.clear();
            CImageTile32 img;
            test::MakeRandomLayer(img, 1300, 1000, 3);
            CFilterInfo info;
            info.Setup32(img, 0, 0, nullptr, Record);
            ASSERT_TRUE(filter(info, img)) << name;
            ASSERT_FALSE(g_percents.empty()) << name;
            EXPECT_DOUBLE_EQ(g_percents.back(), 100.0) << name;
            // The unsharp mask reports its blur, then its sharpening.
            for (size_t i = 1; i < g_percents.size() && std::string(name) != "unsharp"; ++i)
                EXPECT_GE(g_percents[i], g_percents[i - 1]) << name;
            // Record appends without a lock, so it relies on every report coming from the thread
            // that called the filter.
            for (const std::thread::id& id : g_threads)
                EXPECT_EQ(id, std::this_thread::get_id()) << name;
            // Every tile of the layer was done, despite the callback's answer.
            EXPECT_EQ(test::TilesWithPixels(img), img.TileCountX() * img.TileCountY()) << name;
        }
    }
    SetMultiThread(true);
    plat::InstallTickSource(previous);
}

} // namespace
} // namespace reru
