#include "filters/engine/LensBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "BlurReference.h"
#include "FilterTestImages.h"
#include "filters/engine/LensBlurKernels.h"
#include "filters/engine/LensBlurSampler.h"
#include "foundation/MultiThread.h"
#include "image/ParallelRunner.h"
#include "platform/Clock.h"
#include "tests/image/ImageTestSupport.h"
#include "tests/foundation/DeadlineClock.h"
#include "tests/foundation/ProgressReports.h"

namespace reru {
namespace {

using test::FirstDifference;

class LensBlur : public ::testing::Test {
protected:
    void TearDown() override { SetMultiThread(true); }
};

void RunToEnd(CLensBlur& blur, bool threaded)
{
    for (int guard = 0; !blur.IsDone() && !blur.IsCancelled() && guard < 100000; ++guard) {
        if (threaded)
            blur.StepThreaded(1000000);
        else
            blur.Step(1000000);
    }
}

// A step's budget for RunCutToEnd, on a tick clock the test drives.
constexpr uint32_t kCutBudgetMs = 300;

// Runs a blur whose pieces the deadline clock may cut, on a tick clock the test moves by 100 ms
// or more at every reading, so that a step runs a few pieces or one batch and returns. Every piece
// gets at least a row done, so `most` steps are plenty; a piece taken up again without getting
// any further would be taken up for ever, and fails the test instead.
::testing::AssertionResult RunCutToEnd(CLensBlur& blur, bool threaded, int most)
{
    for (int steps = 0; steps < most && !blur.IsDone() && !blur.IsCancelled(); ++steps) {
        if (threaded)
            blur.StepThreaded(kCutBudgetMs);
        else
            blur.Step(kCutBudgetMs);
    }
    if (blur.IsDone())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (blur.IsCancelled() ? "cancelled" : "not done")
                                         << " after " << most << (threaded ? " threaded" : " serial") << " steps";
}

// Gives up tiles of a colour no test image holds, so that tiles taken blank
// afterwards (kept spares) show it wherever they are not written.
void SpoilSpareTiles()
{
    CImageTile32 spoilt;
    spoilt.Resize(1024, 1024);
    spoilt.Fill(0x12345678u);
    for (int row = 0; row < spoilt.TileCountY(); ++row)
        for (int col = 0; col < spoilt.TileCountX(); ++col)
            spoilt.AllocTile(col, row);
}

TEST_F(LensBlur, SamplerSpansAreTheDiscRows)
{
    const struct {
        int radius;
        int count;
        std::vector<int> halfWidths;
    } cases[] = {
        {0, 1, {0}}, {1, 5, {0, 1, 0}}, {2, 13, {0, 1, 2, 1, 0}}, {3, 29, {0, 2, 2, 3, 2, 2, 0}}, {-4, 1, {0}},
    };
    CImageTile32 img;
    img.Resize(8, 8);
    for (const auto& c : cases) {
        CLensBlurSampler sampler;
        sampler.SetRadius(c.radius);
        ASSERT_EQ(sampler.Spans().size(), c.halfWidths.size()) << c.radius;
        for (size_t i = 0; i < c.halfWidths.size(); ++i) {
            EXPECT_EQ(sampler.Spans()[i].first, IPOINT(-c.halfWidths[i], int(i) - int(c.halfWidths.size() / 2)));
            EXPECT_EQ(sampler.Spans()[i].second, IPOINT(c.halfWidths[i], int(i) - int(c.halfWidths.size() / 2)));
        }
        EXPECT_EQ(sampler.Begin(img, 3, 3, 2.0), c.count) << c.radius;
    }
}

TEST_F(LensBlur, SlidingEqualsAFreshDiscAndEdgesRepeatOutward)
{
    CImageTile32 img;
    test::MakeRandomLayer(img, 20, 9, 4);
    for (double p : {2.0, 4.0}) {
        CLensBlurSampler sliding, fresh;
        sliding.SetRadius(3);
        fresh.SetRadius(3);
        sliding.Begin(img, -2, 0, p);
        for (int x = -1; x < 22; ++x) {
            sliding.Slide(img, x, 0, p);
            fresh.Begin(img, x, 0, p);
            const TLensSums a = sliding.Sum(), b = fresh.Sum();
            EXPECT_EQ(a.a, b.a) << x;
            EXPECT_EQ(a.r, b.r) << x;
            EXPECT_EQ(a.g, b.g) << x;
            EXPECT_EQ(a.b, b.b) << x;
        }
    }
    // Outside the image the nearest edge pixel is read.
    CImageTile32 one;
    one.Resize(1, 1);
    one.SetPixel(0, 0, 0x80010203);
    CLensBlurSampler s;
    s.SetRadius(2);
    ASSERT_EQ(s.Begin(one, 0, 0, 2.0), 13);
    EXPECT_EQ(s.Sum().a, 13.0 * 128);
    EXPECT_EQ(s.Sum().b, 13.0 * 128 * 9);
}

TEST_F(LensBlur, OneWhitePixelOpensIntoAPlusOfFivePixels)
{
    for (bool threaded : {false, true}) {
        CImageTile32 img;
        img.Resize(9, 9);
        img.SetPixel(4, 4, 0xFFFFFFFF);
        CFilterInfo info;
        info.rect = NRECT(0, 0, 9, 9);
        CLensBlur blur;
        ASSERT_TRUE(blur.Start(info, img, 1, 2.0));
        RunToEnd(blur, threaded);
        ASSERT_TRUE(blur.IsDone());
        const CImageTile32& out = blur.GetOutput();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool plus = (x == 4 && y >= 3 && y <= 5) || (y == 4 && x >= 3 && x <= 5);
                EXPECT_EQ(out.GetPixel(x, y), plus ? 0x33FFFFFFu : 0u) << x << "," << y;
            }
    }
}

TEST_F(LensBlur, EdgePixelsRepeatOutwardSoTheBorderDoesNotDarken)
{
    CImageTile32 img;
    img.Resize(6, 5);
    img.FillRect(0, 0, 6, 5, 0xFF6080A0);
    img.SetPixel(0, 0, 0xFFFFFFFF);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 6, 5);
    CLensBlur blur;
    ASSERT_TRUE(blur.Start(info, img, 1, 2.0));
    RunToEnd(blur, false);
    // (0, 0) reads itself three times (left and up repeat it) and two
    // neighbours: sqrt((3 x 255^2 + 2 x 96^2) / 5) = 206 red.
    EXPECT_EQ(blur.GetOutput().GetPixel(0, 0) >> 24, 255u);
    EXPECT_EQ((blur.GetOutput().GetPixel(0, 0) >> 16) & 0xFF, 206u);
    EXPECT_EQ(blur.GetOutput().GetPixel(5, 4), 0xFF6080A0u);
}

struct TLensCase {
    int radius;
    double exponent;
    bool masked;
};

TEST_F(LensBlur, StepAndStepThreadedMatchTheFreshSumReference)
{
    // Exponents 2 and 4 keep every entry an integer, so any order of summing
    // gives the reference's bytes.
    const TLensCase cases[] = {{1, 2.0, false}, {3, 2.0, true}, {6, 4.0, false}, {4, 4.0, true}, {0, 2.0, false}};
    uint32_t seed = 40;
    for (const TLensCase& c : cases) {
        CImageTile32 original;
        test::MakeRandomLayer(original, 170, 150, seed++);
        CImageTile8 mask;
        test::MakeRandomMask(mask, 200, 190, seed++);
        CFilterInfo info;
        info.rect = NRECT(-9, 17, 150, 121);
        if (c.masked) {
            info.mask = &mask;
            info.offsetX = 21;
            info.offsetY = -13;
        }
        CImageTile32 want;
        want.Copy(original);
        test::RefLens(info, want, c.radius, c.exponent);
        for (bool threaded : {false, true}) {
            CLensBlur blur;
            ASSERT_TRUE(blur.Start(info, original, c.radius, c.exponent));
            RunToEnd(blur, threaded);
            EXPECT_TRUE(blur.IsDone());
            EXPECT_EQ(FirstDifference(blur.GetOutput(), want), "")
                << "radius " << c.radius << " p " << c.exponent << (c.masked ? " masked" : "")
                << (threaded ? " threaded" : " serial");
        }
    }
}

TEST_F(LensBlur, ReadingInPlaceGivesTheCopysBytesAndLeavesTheImageAlone)
{
    // An apply reads the layer itself and its output starts blank inside the rectangle; the
    // result must equal a blur of a copy, under a selection and a rectangle of part of the
    // image (tiles written whole and tiles copied), and the layer stay as it was.
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 7; });
    CImageTile32 original, kept;
    test::MakeRandomLayer(original, 300, 290, 77);
    kept.Copy(original);
    CImageTile8 mask;
    test::MakeRandomMask(mask, 330, 300, 78);
    CFilterInfo whole, part;
    whole.rect = NRECT(0, 0, 300, 290);
    part.rect = NRECT(-5, 9, 290, 270);
    part.mask = &mask;
    part.offsetX = 7;
    part.offsetY = -3;
    for (const CFilterInfo* info : {&whole, &part}) {
        for (bool threaded : {false, true}) {
            CLensBlur copied, inPlace;
            ASSERT_TRUE(copied.Start(*info, original, 7, 2.4));
            SpoilSpareTiles();
            ASSERT_TRUE(inPlace.Start(*info, original, 7, 2.4, TLensSource::kReadInPlace));
            int slices = 0;
            for (; !inPlace.IsDone() && slices < 100000; ++slices)
                threaded ? inPlace.StepThreaded(5) : inPlace.Step(5);
            EXPECT_GT(slices, 1);
            RunToEnd(copied, threaded);
            EXPECT_EQ(FirstDifference(inPlace.GetOutput(), copied.GetOutput()), "")
                << (info->mask ? "part" : "whole") << threaded;
            EXPECT_EQ(FirstDifference(original, kept), "");
            // Cleared, it is over and reads nothing more.
            inPlace.ClearImages();
            EXPECT_TRUE(inPlace.IsDone());
            inPlace.StepThreaded(5);
            inPlace.Step(5);
            EXPECT_EQ(inPlace.GetOutput().Width(), 0);
        }
    }
    plat::InstallTickSource(previous);
}

TEST_F(LensBlur, SlicesAndThreadsNeverChangeTheBytes)
{
    // A fractional exponent sums values that are not integers: each row
    // starts its own disc, so slices and batches still agree to the byte.
    CImageTile32 original;
    test::MakeRandomLayer(original, 140, 90, 12);
    CFilterInfo info;
    info.rect = NRECT(3, 5, 131, 80);
    CLensBlur whole;
    ASSERT_TRUE(whole.Start(info, original, 5, 2.6));
    RunToEnd(whole, false);
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 7; });
    for (bool multi : {false, true}) {
        SetMultiThread(multi);
        for (bool threaded : {false, true}) {
            CLensBlur sliced;
            ASSERT_TRUE(sliced.Start(info, original, 5, 2.6));
            int calls = 0;
            while (!sliced.IsDone() && calls < 1000) {
                if (threaded)
                    sliced.StepThreaded(10);
                else
                    sliced.Step(10);
                ++calls;
            }
            EXPECT_GT(calls, 3);
            EXPECT_EQ(FirstDifference(sliced.GetOutput(), whole.GetOutput()), "") << multi << threaded;
        }
    }
    plat::InstallTickSource(previous);
}

TEST_F(LensBlur, ARestartWithOtherSettingsGivesAFreshBlursBytes)
{
    // A preview restarts the same blur at every change; its engines keep their windows' memory
    // from start to start and must not keep anything else.
    CImageTile32 original, other;
    test::MakeRandomLayer(original, 150, 120, 31);
    test::MakeRandomLayer(other, 90, 70, 32);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 150, 120);
    CFilterInfo small;
    small.rect = NRECT(4, 2, 80, 60);
    struct TStart {
        const CImageTile32* image;
        const CFilterInfo* info;
        int radius;
        double exponent;
    };
    const TStart starts[] = {{&original, &info, 9, 2.0},  {&original, &info, 3, 2.0},   {&other, &small, 6, 2.7},
                             {&original, &info, 12, 4.0}, {&original, &info, 70, 2.0}, {&other, &small, 2, 2.0}};
    for (bool threaded : {false, true}) {
        CLensBlur reused;
        for (const TStart& s : starts) {
            CLensBlur fresh;
            ASSERT_TRUE(fresh.Start(*s.info, *s.image, s.radius, s.exponent));
            RunToEnd(fresh, threaded);
            // The reused blur alternates between reading a copy and reading in place.
            const TLensSource how = (&s - starts) % 2 ? TLensSource::kReadInPlace : TLensSource::kCopy;
            ASSERT_TRUE(reused.Start(*s.info, *s.image, s.radius, s.exponent, how));
            RunToEnd(reused, threaded);
            EXPECT_EQ(FirstDifference(reused.GetOutput(), fresh.GetOutput()), "")
                << "radius " << s.radius << " p " << s.exponent << (threaded ? " threaded" : " serial");
        }
    }
}

bool g_stop = false;
bool StopAtOnce(TProgressInfo) { return !g_stop; }

TEST_F(LensBlur, ACallbackThatStopsLeavesLaterRowsUnblurred)
{
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 500; });
    tvtest::ForgetEarlierProgressReports(now);
    CImageTile32 original;
    test::MakeRandomLayer(original, 60, 50, 2);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 60, 50);
    info.progress = StopAtOnce;
    g_stop = true;
    // Read in place, the output starts blank under the rectangle; a cancel fills in the rows
    // not reached.
    for (TLensSource how : {TLensSource::kCopy, TLensSource::kReadInPlace}) {
        for (bool threaded : {false, true}) {
            CLensBlur blur;
            SpoilSpareTiles();
            ASSERT_TRUE(blur.Start(info, original, 2, 2.0, how));
            if (threaded)
                blur.StepThreaded(100000);
            else
                blur.Step(100000);
            EXPECT_TRUE(blur.IsCancelled());
            EXPECT_FALSE(blur.IsDone());
            for (int y = 30; y < 50; ++y)
                for (int x = 0; x < 60; ++x)
                    ASSERT_EQ(blur.GetOutput().GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;
        }
    }
    g_stop = false;
    plat::InstallTickSource(previous);
}

TEST_F(LensBlur, UnusableInputKeepsTheImageAndOversizedRadiusIsClamped)
{
    CImageTile32 original;
    test::MakeRandomLayer(original, 40, 30, 6);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 40, 30);
    const std::pair<int, double> unusable[] = {
        {-1, 2.0}, {3, std::numeric_limits<double>::quiet_NaN()}, {3, 0.0}, {3, -2.0}};
    for (const auto& [radius, p] : unusable) {
        CLensBlur blur;
        ASSERT_TRUE(blur.Start(info, original, radius, p));
        EXPECT_TRUE(blur.IsDone());
        EXPECT_EQ(FirstDifference(blur.GetOutput(), original), "") << radius << " " << p;
    }
    CLensBlur a, b;
    info.rect = NRECT(10, 10, 4, 3);
    ASSERT_TRUE(a.Start(info, original, 300, 2.0));
    ASSERT_TRUE(b.Start(info, original, 100000, 2.0));
    RunToEnd(a, true);
    RunToEnd(b, true);
    EXPECT_EQ(FirstDifference(a.GetOutput(), b.GetOutput()), "");
    // A rectangle reaching outside gives the bytes of its part inside.
    CLensBlur c, d;
    info.rect = NRECT(-20, 20, 45, 100);
    ASSERT_TRUE(c.Start(info, original, 4, 3.3));
    info.rect = NRECT(0, 20, 25, 10);
    ASSERT_TRUE(d.Start(info, original, 4, 3.3));
    RunToEnd(c, false);
    RunToEnd(d, false);
    EXPECT_EQ(FirstDifference(c.GetOutput(), d.GetOutput()), "");
}

TEST_F(LensBlur, CopiesThatCannotBeMadeFailCleanly)
{
    CImageTile32 original;
    test::MakeRandomLayer(original, 300, 200, 9);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 300, 200);
    CLensBlur blur;
    {
        test::CAllocLimitGuard limit(1024);
        EXPECT_FALSE(blur.Start(info, original, 3, 2.0));
    }
    EXPECT_TRUE(blur.IsDone());
    blur.StepThreaded(100);
    blur.Step(100);
    EXPECT_EQ(blur.GetOutput().Width(), 0);
}

TEST_F(LensBlur, WorkersStoppedEveryRowGiveTheBytesOfOneGo)
{
    // Each worker stops at the first row it may (a band of the window, a row where the disc's rows
    // are loaded one at a time) and takes the rest of its piece up in a later batch, or the serial
    // step stops so: the output must be the blur's in one go, through a selection, read in place,
    // on the workers and on one thread. Tall pictures give pieces longer than a band; the widest
    // radius on a wide picture works a disc row at a time, in pieces of a few rows.
    struct TCase {
        int width, height, radius;
        double exponent;
        bool masked;
        TLensSource how;
    };
    const tvtest::CSteppingTicks ticks(100);
    const TCase cases[] = {{60, 2400, 6, 2.0, false, TLensSource::kCopy},
                           {70, 2300, 9, 2.7, true, TLensSource::kReadInPlace},
                           {1000, 90, 300, 3.1, false, TLensSource::kReadInPlace},
                           {1000, 70, 300, 2.0, true, TLensSource::kCopy}};
    uint32_t seed = 90;
    for (const TCase& c : cases) {
        CImageTile32 original;
        test::MakeRandomLayer(original, c.width, c.height, seed++);
        CImageTile8 mask;
        test::MakeRandomMask(mask, c.width + 20, c.height + 20, seed++);
        CFilterInfo info;
        info.rect = NRECT(3, 2, c.width - 5, c.height - 3);
        if (c.masked) {
            info.mask = &mask;
            info.offsetX = 7;
            info.offsetY = 4;
        }
        // The reference is never cut, however slow the machine.
        CLensBlur whole;
        {
            tvtest::CTimeNeverUp never;
            ASSERT_TRUE(whole.Start(info, original, c.radius, c.exponent));
            ASSERT_TRUE(RunCutToEnd(whole, false, c.height + 16)) << "radius " << c.radius << " in one go";
        }
        for (bool multi : {false, true}) {
            SetMultiThread(multi);
            for (bool threaded : {false, true}) {
                CImageTile32 kept;
                kept.Copy(original);
                tvtest::CTimeUpAtOnce timeUp;
                CLensBlur stopped;
                ASSERT_TRUE(stopped.Start(info, original, c.radius, c.exponent, c.how));
                ASSERT_TRUE(RunCutToEnd(stopped, threaded, c.height + 16))
                    << "radius " << c.radius << (multi ? " multi" : "");
                EXPECT_EQ(FirstDifference(stopped.GetOutput(), whole.GetOutput()), "")
                    << "radius " << c.radius << (multi ? " multi" : "") << (threaded ? " threaded" : " serial");
                EXPECT_EQ(FirstDifference(original, kept), "");
            }
        }
    }
}

std::vector<double> g_lensPercents;
bool RecordLens(TProgressInfo info)
{
    g_lensPercents.push_back(info.percent);
    return true;
}

TEST_F(LensBlur, ProgressIsToldAfterEveryBandOfWorkNotAfterBatchesOfRows)
{
    // A tall picture makes long bands; with the time up at once every worker stops after one band
    // of the window, so the progress rises by a few bands a report, not by a batch of tall bands
    // each (a quarter of the picture here), which takes seconds on a slow machine at a wide radius.
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    CImageTile32 original;
    test::MakeRandomLayer(original, 60, 4000, 17);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 60, 4000);
    info.progress = RecordLens;
    const int workers = std::min(WorkerCount(), int(kParallelBatchSize));
    for (bool threaded : {false, true}) {
        g_lensPercents.clear();
        tvtest::CTimeUpAtOnce timeUp;
        CLensBlur blur;
        ASSERT_TRUE(blur.Start(info, original, 20, 2.0));
        ASSERT_TRUE(RunCutToEnd(blur, threaded, 4000 + 16));
        ASSERT_FALSE(g_lensPercents.empty());
        EXPECT_DOUBLE_EQ(g_lensPercents.back(), 100.0);
        const double most = 100.0 * (threaded ? workers : 1) * CLensRows::kBandRows / 4000.0;
        double last = 0.0;
        for (double p : g_lensPercents) {
            EXPECT_LE(p - last, most + 1e-9) << (threaded ? "threaded" : "serial");
            last = p;
        }
    }
    plat::InstallTickSource(previous);
}

TEST_F(LensBlur, TabledRootsGiveWhatPowGives)
{
    // The colour byte trunc(base^(1/p)), capped at 255, read from a table of
    // k^p: checked against pow itself on every k^p and just either side of
    // it, where pow's rounding decides, and on bases spread over the range.
    std::mt19937 rng(5);
    for (double p : {1.0, 2.02, 2.6, 3.0, 3.3, 4.0, 7.9, 0.5, 9.0}) {
        lens_detail::CLensRoots roots;
        roots.Build(p);
        const auto want = [p](double base) -> uint32_t {
            if (!(base > 0))
                return 0;
            const double c = std::pow(base, 1 / p);
            return c >= 255 ? 255 : uint32_t(c);
        };
        std::vector<double> bases = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e-300,
                                     std::numeric_limits<double>::infinity(), 1e300};
        for (int k = 0; k <= 256; ++k) {
            const double e = std::pow(double(k), p);
            for (double b : {e, std::nextafter(e, 0.0), std::nextafter(e, 1e308), e * (1 - 1e-12), e * (1 + 1e-12),
                             e * (1 - 1e-8), e * (1 + 1e-8)})
                bases.push_back(b);
        }
        std::uniform_real_distribution<double> log(-3.0, p * std::log(256.0));
        for (int i = 0; i < 20000; ++i)
            bases.push_back(std::exp(log(rng)));
        for (double b : bases)
            ASSERT_EQ(roots.Root(b), want(b)) << "p " << p << " base " << b;
    }
}

} // namespace
} // namespace reru
