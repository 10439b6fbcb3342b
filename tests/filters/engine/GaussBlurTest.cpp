#include "filters/engine/GaussBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "FilterTestImages.h"
#include "tests/filters/engine/ReferenceScene.h"
#include "GaussReference.h"
#include "filters/engine/WorkBlock.h"
#include "tests/image/ImageTestSupport.h"
#include "foundation/MultiThread.h"
#include "image/ParallelRunner.h"
#include "platform/Clock.h"
#include "tests/foundation/DeadlineClock.h"
#include "tests/foundation/ProgressReports.h"

namespace reru {
namespace {

using test::FirstDifference;

// Every test leaves multithreading as it found it.
class GaussBlur : public ::testing::Test {
protected:
    void TearDown() override { SetMultiThread(true); }
};

TEST_F(GaussBlur, PlanPicksTheKernelByTheTruncatedRadius)
{
    const struct {
        double radius;
        int width, height;
        bool blur, box;
        int half;
        std::vector<int> weights;
    } cases[] = {
        {0.5, 100, 100, true, false, 1, {64, 8}},
        {1.0, 100, 100, true, false, 3, {64, 38, 8, 0}},
        {0.2, 100, 100, true, false, 0, {64}},
        {8.99, 100, 100, true, false, 26, {}},
        {9.0, 100, 100, true, true, 9, {}},
        {10.0, 100, 100, true, true, 10, {}},
        {300.7, 1000, 400, true, true, 300, {}},
        // A box wider than the image covers the same pixels as one as wide as it.
        {1e12, 100, 50, true, true, 100, {}},
        {40.0, 5, 5, true, true, 9, {}},
        // exp(-i^2 / 0) is no kernel: these change nothing.
        {0.0, 100, 100, false, false, 0, {}},
        {-3.0, 100, 100, false, false, 0, {}},
        {std::numeric_limits<double>::quiet_NaN(), 100, 100, false, false, 0, {}},
        {std::numeric_limits<double>::infinity(), 100, 100, false, false, 0, {}},
        {5.0, 0, 0, false, false, 0, {}},
    };
    for (const auto& c : cases) {
        const TGaussPlan plan = PlanGaussBlur(c.radius, c.width, c.height);
        EXPECT_EQ(plan.blur, c.blur) << c.radius;
        EXPECT_EQ(plan.box, c.box) << c.radius;
        EXPECT_EQ(plan.halfWidth, c.half) << c.radius;
        if (!c.weights.empty()) {
            EXPECT_EQ(plan.weights, c.weights) << c.radius;
        }
        if (c.blur && !c.box) {
            EXPECT_EQ(int(plan.weights.size()), plan.halfWidth + 1) << c.radius;
        }
    }
}

TEST_F(GaussBlur, PinnedRowsOf8BitValues)
{
    const struct {
        double radius;
        std::vector<uint8_t> in, out;
    } cases[] = {
        {0.5, {0, 0, 255, 0, 0}, {0, 25, 204, 25, 0}},
        {1.0, {0, 0, 0, 255, 0, 0, 0}, {0, 13, 62, 104, 62, 13, 0}},
        // Taps beyond the row are left out and the rest renormalised.
        {1.0, {255, 0, 0}, {148, 69, 18}},
    };
    for (const auto& c : cases) {
        CImageTile8 img;
        img.Resize(int(c.in.size()), 1);
        for (size_t i = 0; i < c.in.size(); ++i)
            img.SetPixel(int(i), 0, c.in[i]);
        CFilterInfo info;
        info.rect = NRECT(0, 0, img.Width(), 1);
        ASSERT_TRUE(FilterGauss8(info, img, c.radius));
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(img.GetPixel(int(i), 0), c.out[i]) << c.radius << " at " << i;
    }
}

TEST_F(GaussBlur, TransparentNeighboursFadeInAlphaAndKeepTheColour)
{
    // True Gaussian and box alike: colour is weighted by alpha, so an opaque
    // pixel's colour spreads unchanged into transparent surroundings.
    CImageTile32 img;
    img.Resize(5, 1);
    img.SetPixel(2, 0, 0xFF102030);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 5, 1);
    ASSERT_TRUE(FilterGauss32(info, img, 0.5));
    const uint32_t want[] = {0, 0x19102030, 0xCC102030, 0x19102030, 0};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(img.GetPixel(x, 0), want[x]) << x;

    CImageTile32 wide;
    wide.Resize(40, 1);
    wide.FillRect(0, 0, 20, 1, 0xFF00FF00);
    info.rect = NRECT(0, 0, 40, 1);
    ASSERT_TRUE(FilterGauss32(info, wide, 12.0));
    for (int x = 0; x < 40; ++x) {
        if (wide.GetPixel(x, 0) != 0) {
            EXPECT_EQ(wide.GetPixel(x, 0) & 0xFFFFFF, 0x00FF00u) << x;
        }
        if (x > 0) {
            EXPECT_LE(wide.GetPixel(x, 0) >> 24, wide.GetPixel(x - 1, 0) >> 24) << x;
        }
    }
    EXPECT_GT(wide.GetPixel(30, 0) >> 24, 0u);
    EXPECT_LT(wide.GetPixel(30, 0) >> 24, 128u);
}

// The engine on one thread and on the worker runner, against the plain
// reference, over layers with empty rows and columns, transparent colour,
// fill-only tiles, a work rectangle off the tile grid, and a selection on a
// layer that sits off the canvas origin.
struct TBlurCase {
    double radius;
    bool masked;
};

const TBlurCase kBlurCases[] = {
    {0.5, false}, {1.0, true}, {2.7, false}, {8.99, true}, {9.0, false}, {13.5, true}, {40.0, false}, {1e6, true},
};

template <class TTile>
void CheckAgainstReference(const TBlurCase& c, uint32_t seed)
{
    const test::TReferenceScene<TTile> scene(seed, c.masked);
    const CFilterInfo& info = scene.info;
    TTile want;
    want.Copy(scene.original);
    test::RefGauss(info, want, c.radius);
    test::RunSerialAndThreaded(
        scene.original,
        [&](TTile& got) {
            if constexpr (sizeof(typename TTile::Pixel) == 4)
                return FilterGauss32(info, got, c.radius);
            else
                return FilterGauss8(info, got, c.radius);
        },
        [&](const TTile& got, const char* mode) {
            EXPECT_EQ(FirstDifference(got, want), "")
                << "radius " << c.radius << (c.masked ? " masked" : "") << mode;
        });
}

TEST_F(GaussBlur, ThirtyTwoBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    uint32_t seed = 11;
    for (const TBlurCase& c : kBlurCases)
        CheckAgainstReference<CImageTile32>(c, seed++);
}

TEST_F(GaussBlur, EightBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    uint32_t seed = 71;
    for (const TBlurCase& c : kBlurCases)
        CheckAgainstReference<CImageTile8>(c, seed++);
}

// Pictures tall enough to be cut into bands of rows on the worker runner,
// and sizes off the tile grid down to a single row or column, against the
// plain reference on one thread and on many. A band works out the rows
// around it again, and the band's cuts, the work rectangle's edges and the
// image's edges must all give the reference's bytes. The "kept" cases add a
// column of transparent pixels that still have colour bytes (or of faint
// 8-bit values) away from other paint: the blur leaves it as it was, which
// the bands cannot see alone.
struct TBandCase {
    int width, height;
    double radius;
    bool inset;  // the work rectangle off the tile grid, inside the image
    bool masked; // through a selection that sits off the canvas origin
    bool kept;
    // The rows are kept in a block another blur gave back, full of its
    // bytes: every row the bands rely on must have been written there.
    bool dirty = false;
};

const TBandCase kBandCases[] = {
    {1, 1700, 9.5, false, false, false},   {1700, 1, 10.0, false, false, false},
    {1, 1, 12.0, false, false, false},     {2, 5200, 20.0, false, false, false},
    {130, 1700, 9.0, true, true, false},   {131, 1537, 2.7, false, true, false},
    {257, 700, 0.5, true, false, false},   {3, 2000, 1.0, false, false, false},
    {200, 1600, 14.0, false, false, true}, {150, 1300, 3.0, true, false, true},
    {129, 1408, 11.0, true, true, true},
    // More bands than workers, so that a worker's band pipeline runs again
    // for a later band: the true Gaussian and the box.
    {64, 2600, 2.0, true, false, false},   {5, 6200, 9.0, false, false, false},
    // Too wide a radius for enough bands: separate passes on many threads.
    {2, 1100, 40.0, false, false, false},  {70, 1200, 30.0, true, true, true},
    // Large enough (2 MB of rows at either depth) for a kept block to serve.
    {1600, 1400, 10.0, false, false, true, true}, {1500, 1450, 9.0, true, false, false, true},
};

// Leaves a block of garbage kept for the next blur's rows (WorkBlock.h).
void LeaveDirtyBlock()
{
    CWorkBlock block;
    ASSERT_TRUE(block.Allocate(uint64_t(64) << 20));
    std::memset(block.Data(), 0xA5, size_t(block.Size()));
}

template <class TTile>
void CheckBands(const TBandCase& c, uint32_t seed)
{
    constexpr bool is32 = sizeof(typename TTile::Pixel) == 4;
    TTile original;
    test::MakeRandomLayer(original, c.width, c.height, seed);
    if (c.kept) {
        // Columns empty but for column 5, which blurs to nothing, beyond the
        // reach of the paint's three rounds.
        const int right = std::min(c.width, 8 + 4 * int(c.radius));
        original.FillRect(0, 0, right, c.height, 0);
        for (int y = 0; y < c.height; y += 3)
            original.SetPixel(5, y, typename TTile::Pixel(is32 ? 0x00123456u : 1u));
    }
    CImageTile8 mask;
    test::MakeRandomMask(mask, c.width + 40, c.height + 30, seed + 1);
    CFilterInfo info;
    info.rect = c.inset ? NRECT(3, 37, std::max(1, c.width - 9), std::max(1, c.height - 50))
                        : NRECT(0, 0, c.width, c.height);
    if (c.masked) {
        info.mask = &mask;
        info.offsetX = 21;
        info.offsetY = 13;
    }
    TTile want;
    want.Copy(original);
    test::RefGauss(info, want, c.radius);
    test::RunSerialAndThreaded(
        original,
        [&](TTile& got) {
            if (c.dirty)
                LeaveDirtyBlock();
            if constexpr (is32)
                return FilterGauss32(info, got, c.radius);
            else
                return FilterGauss8(info, got, c.radius);
        },
        [&](const TTile& got, const char* mode) {
            EXPECT_EQ(FirstDifference(got, want), "") << c.width << " x " << c.height << " radius " << c.radius
                                                      << (c.inset ? " inset" : "") << (c.masked ? " masked" : "")
                                                      << (c.kept ? " kept" : "") << (c.dirty ? " dirty" : "")
                                                      << mode;
        });
    if (c.kept && !c.masked && !c.inset) {
        const typename TTile::Pixel faint = typename TTile::Pixel(is32 ? 0x00123456u : 1u);
        EXPECT_EQ(want.GetPixel(5, 0), faint) << "the reference keeps the column";
    }
}

TEST_F(GaussBlur, BandsOfRowsMatchThePlainReferenceAtEverySize)
{
    uint32_t seed = 301;
    for (const TBandCase& c : kBandCases) {
        CheckBands<CImageTile32>(c, seed++);
        CheckBands<CImageTile8>(c, seed++);
    }
}

TEST_F(GaussBlur, BandsAndPassesCutShortByTheirTimeMatchThePlainReference)
{
    // With the time up at once, every band stops after each row and goes on in a later batch in
    // its slot's pipeline, and every batch of a pass ends after an item a worker: more bands than
    // workers, the true Gaussian and the box, through a selection and off the tile grid, and
    // separate passes.
    tvtest::CTimeUpAtOnce timeUp;
    uint32_t seed = 701;
    for (const size_t i : {size_t(4), size_t(8), size_t(11), size_t(12), size_t(13), size_t(14)}) {
        CheckBands<CImageTile32>(kBandCases[i], seed++);
        CheckBands<CImageTile8>(kBandCases[i], seed++);
    }
}

// The 8- and 32-bit blurs of the whole pictures against the plain reference,
// on one thread and on many; before() runs ahead of each blur.
template <class TBefore>
void ExpectBothBlursMatchTheReference(const CImageTile8& grey, const CImageTile32& colour, double radius,
                                      TBefore before)
{
    CFilterInfo info;
    info.rect = NRECT(0, 0, grey.Width(), grey.Height());
    CImageTile8 wantGrey;
    wantGrey.Copy(grey);
    test::RefGauss(info, wantGrey, radius);
    CImageTile32 wantColour;
    wantColour.Copy(colour);
    test::RefGauss(info, wantColour, radius);
    test::RunSerialAndThreaded(
        grey,
        [&](CImageTile8& got) {
            before();
            return FilterGauss8(info, got, radius);
        },
        [&](const CImageTile8& got, const char* mode) { EXPECT_EQ(FirstDifference(got, wantGrey), "") << mode; });
    test::RunSerialAndThreaded(
        colour,
        [&](CImageTile32& got) {
            before();
            return FilterGauss32(info, got, radius);
        },
        [&](const CImageTile32& got, const char* mode) { EXPECT_EQ(FirstDifference(got, wantColour), "") << mode; });
}

TEST_F(GaussBlur, RowsThatBlurToNothingKeepWhatTheRoundBeforeLeft)
{
    // A faint line (row 100) with paint from row 110 down: the first column
    // pass blurs rows 91 .. 100 to nothing, so the second row pass skips
    // them and its temporary keeps the first one's faint line there, which
    // the second column pass then adds in above the paint.
    CImageTile8 grey;
    grey.Resize(60, 200);
    grey.FillRect(0, 100, 60, 1, 10);
    grey.FillRect(0, 110, 60, 90, 255);
    CImageTile32 colour;
    colour.Resize(60, 200);
    colour.FillRect(0, 100, 60, 1, 0x0A808080);
    colour.FillRect(0, 110, 60, 90, 0xFF808080);
    ExpectBothBlursMatchTheReference(grey, colour, 9.0, [] {});
}

// The same on a picture whose rows take a kept block (2 MB or more) that
// another blur left full of its bytes: the passes that run after the bands
// must find every row put back as it was, on one thread and on many. Faint
// lines sit near several cuts between bands.
TEST_F(GaussBlur, RowsThatBlurToNothingAfterAnotherBlurLeftItsRowBlock)
{
    constexpr int kWidth = 1200, kHeight = 1800;
    CImageTile8 grey;
    grey.Resize(kWidth, kHeight);
    CImageTile32 colour;
    colour.Resize(kWidth, kHeight);
    for (const int line : {100, 515, 1000, 1530}) {
        grey.FillRect(0, line, kWidth, 1, 10);
        grey.FillRect(0, line + 10, kWidth, 200, 255);
        colour.FillRect(0, line, kWidth, 1, 0x0A808080);
        colour.FillRect(0, line + 10, kWidth, 200, 0xFF808080);
    }
    ExpectBothBlursMatchTheReference(grey, colour, 9.0, LeaveDirtyBlock);
}

TEST_F(GaussBlur, ColumnsThatBlurToNothingKeepWhatTheyHeld)
{
    // A faint value, or a transparent pixel that still has colour bytes,
    // blurs to 0 along its row; its column is then all 0 for the second
    // pass, which leaves the pixel as it was, while a column beside real
    // paint in the same tile column is blurred.
    for (double radius : {8.0, 11.0}) {
        CImageTile8 grey;
        grey.Resize(128, 60);
        grey.SetPixel(100, 20, 1);
        grey.FillRect(1, 26, 9, 9, 255);
        CImageTile32 colour;
        colour.Resize(128, 60);
        colour.SetPixel(100, 20, 0x00123456);
        colour.FillRect(1, 26, 9, 9, 0xFF808080);
        CFilterInfo info;
        info.rect = NRECT(0, 0, 128, 60);
        ASSERT_TRUE(FilterGauss8(info, grey, radius));
        ASSERT_TRUE(FilterGauss32(info, colour, radius));
        EXPECT_EQ(grey.GetPixel(100, 20), 1) << radius;
        EXPECT_EQ(grey.GetPixel(101, 20), 0) << radius;
        EXPECT_NE(grey.GetPixel(5, 33), 0) << radius;
        EXPECT_EQ(colour.GetPixel(100, 20), 0x00123456u) << radius;
        EXPECT_EQ(colour.GetPixel(5, 33) & 0xFFFFFF, 0x808080u) << radius;
    }
}

TEST_F(GaussBlur, NothingOutsideTheWorkRectangleIsReadOrWritten)
{
    for (double radius : {3.0, 15.0}) {
        CImageTile32 img, inner;
        img.Resize(260, 260);
        inner.Resize(260, 260);
        img.FillRect(0, 0, 260, 260, 0xFFFF0000); // outside paint, red
        img.FillRect(100, 90, 60, 50, 0xFF0000FF);
        inner.FillRect(100, 90, 60, 50, 0xFF0000FF);
        img.FillRect(110, 100, 20, 20, 0);
        inner.FillRect(110, 100, 20, 20, 0);
        CFilterInfo info;
        info.rect = NRECT(100, 90, 60, 50);
        ASSERT_TRUE(FilterGauss32(info, img, radius));
        ASSERT_TRUE(FilterGauss32(info, inner, radius));
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 260; ++x) {
                if (info.rect.Contains(x, y))
                    ASSERT_EQ(img.GetPixel(x, y), inner.GetPixel(x, y)) << radius << " " << x << "," << y;
                else
                    ASSERT_EQ(img.GetPixel(x, y), 0xFFFF0000u) << radius << " " << x << "," << y;
            }
    }
}

TEST_F(GaussBlur, EmptyLayerStaysEmptyAndWithoutTiles)
{
    for (double radius : {2.0, 25.0}) {
        CImageTile32 img;
        img.Resize(700, 500);
        CFilterInfo info;
        info.Setup32(img, 0, 0, nullptr, nullptr);
        ASSERT_TRUE(FilterGauss32(info, img, radius));
        EXPECT_FALSE(img.HasContent()) << radius;
    }
}

TEST_F(GaussBlur, RadiiThatAreNoKernelChangeNothing)
{
    CImageTile32 original, img;
    test::MakeRandomLayer(original, 150, 140, 5);
    for (double radius : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::infinity()}) {
        img.Copy(original);
        CFilterInfo info;
        info.Setup32(img, 0, 0, nullptr, nullptr);
        EXPECT_TRUE(FilterGauss32(info, img, radius));
        EXPECT_EQ(FirstDifference(img, original), "") << radius;
    }
}

TEST_F(GaussBlur, HugeRadiusBlursLikeOneAsWideAsTheImage)
{
    CImageTile32 a, b;
    test::MakeRandomLayer(a, 90, 60, 3);
    b.Copy(a);
    CFilterInfo info;
    info.Setup32(a, 0, 0, nullptr, nullptr);
    ASSERT_TRUE(FilterGauss32(info, a, 1e300));
    ASSERT_TRUE(FilterGauss32(info, b, 90.0));
    EXPECT_EQ(FirstDifference(a, b), "");
}

TEST_F(GaussBlur, OutOfMemoryReportsFailureAndLeavesASelectionUntouched)
{
    CImageTile32 original, img;
    test::MakeRandomLayer(original, 300, 200, 9);
    img.Copy(original);
    CImageTile8 mask;
    mask.Resize(300, 200);
    mask.FillRect(0, 0, 300, 200, 255);
    CFilterInfo info;
    info.Setup32(img, 0, 0, &mask, nullptr);
    {
        test::CAllocLimitGuard limit(1024);
        EXPECT_FALSE(FilterGauss32(info, img, 4.0));
    }
    EXPECT_EQ(FirstDifference(img, original), "");
}

// Without a selection the bands keep the rows they write over in one block
// of the work area's size. Where it cannot be had, the separate passes run
// instead and give the same bytes; where their memory is lacking as well,
// the blur fails before writing anything. On one thread and on many.
TEST_F(GaussBlur, WithoutTheRowBlockThePassesRunAndWithoutTheirMemoryNothingChanges)
{
    CImageTile32 original;
    test::MakeRandomLayer(original, 300, 1600, 17);
    for (const double radius : {4.0, 10.0})
        for (const bool threaded : {false, true}) {
            SetMultiThread(threaded);
            const std::string what = std::to_string(radius) + (threaded ? " threaded" : "");
            CImageTile32 want, img;
            want.Copy(original);
            img.Copy(original);
            CFilterInfo info;
            info.Setup32(img, 0, 0, nullptr, nullptr);
            ASSERT_TRUE(FilterGauss32(info, want, radius)) << what;
            {
                test::CAllocLimitGuard limit(300 * 1600 * 4 - 1);
                EXPECT_TRUE(FilterGauss32(info, img, radius)) << what;
            }
            EXPECT_EQ(FirstDifference(img, want), "") << what;
            img.Copy(original);
            {
                test::CAllocLimitGuard limit(1024);
                EXPECT_FALSE(FilterGauss32(info, img, radius)) << what;
            }
            EXPECT_EQ(FirstDifference(img, original), "") << what;
        }
}

std::vector<TProgressInfo> g_reports;
std::vector<std::thread::id> g_reportThreads;
bool Record(TProgressInfo info)
{
    g_reports.push_back(info);
    g_reportThreads.push_back(std::this_thread::get_id());
    return false; // the blur cannot be cancelled
}

TEST_F(GaussBlur, ProgressRisesToTheEndOnTheCallingThreadAndCannotCancel)
{
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    for (double radius : {3.0, 20.0}) {
        g_reports.clear();
        g_reportThreads.clear();
        CImageTile32 img, want;
        test::MakeRandomLayer(img, 600, 400, 2);
        want.Copy(img);
        CFilterInfo info;
        info.Setup32(img, 0, 0, nullptr, Record);
        ASSERT_TRUE(FilterGauss32(info, img, radius));
        ASSERT_FALSE(g_reports.empty());
        for (size_t i = 1; i < g_reports.size(); ++i)
            EXPECT_GE(g_reports[i].percent, g_reports[i - 1].percent) << radius;
        // The box passes report 16 points per pass, and so end near 97.
        EXPECT_GE(g_reports.back().percent, 96.0) << radius;
        EXPECT_LE(g_reports.back().percent, 100.0) << radius;
        for (const std::thread::id& id : g_reportThreads)
            EXPECT_EQ(id, std::this_thread::get_id());
        test::RefGauss(info, want, radius);
        EXPECT_EQ(FirstDifference(img, want), "") << "a false answer must not stop the blur";
    }
    plat::InstallTickSource(previous);
}

std::vector<double> g_cutPercents;
bool RecordCut(TProgressInfo info)
{
    g_cutPercents.push_back(info.percent);
    return true;
}

TEST_F(GaussBlur, BandsAndPassesCutShortByTheirTimeReportAfterEveryBatch)
{
    // With the time up at once a worker makes one row of its band a batch, or one slice of a
    // separate pass (a tile row of the work area), and the progress is told after every batch.
    // A band that ran to its end in one batch, or a pass run in one batch, would leave the window
    // without a word for as long as that takes.
    const tvtest::CSteppingTicks ticks(200);
    SetMultiThread(true);
    const tvtest::CTimeUpAtOnce timeUp;
    const int workers = std::min(WorkerCount(), int(kParallelBatchSize));
    CImageTile8 img;

    // The true Gaussian in more bands than workers, in the first half of the progress.
    test::MakeRandomLayer(img, 64, 2600, 811);
    CFilterInfo info;
    info.Setup8(img, 0, 0, nullptr, RecordCut);
    g_cutPercents.clear();
    ASSERT_TRUE(FilterGauss8(info, img, 2.0));
    const auto bandReports =
        std::count_if(g_cutPercents.begin(), g_cutPercents.end(), [](double p) { return p <= 50.0; });
    EXPECT_GE(bandReports, (2600 + workers - 1) / workers);

    // A radius too wide for enough bands: the box's three rounds of separate passes, each round's
    // pass along the rows in 60 slices, a tile row each.
    test::MakeRandomLayer(img, 64, 7680, 812);
    info.Setup8(img, 0, 0, nullptr, RecordCut);
    g_cutPercents.clear();
    ASSERT_TRUE(FilterGauss8(info, img, 60.0));
    EXPECT_GE(g_cutPercents.size(), size_t(3 * ((60 + workers - 1) / workers)));
}

} // namespace
} // namespace reru
