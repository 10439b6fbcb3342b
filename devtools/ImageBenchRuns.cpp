/*
 * Times the same image work done in different ways, such as whole fills against single pixels or
 * serial painters against threaded ones, so that the lines of a series can be compared. Only what
 * stands between the timer's Start and Result is counted: shared images are made outside such a
 * pair, while the allocation runs move clearing or making them inside. Small templates let one
 * loop serve several pixel depths. Some runs work on pixels or tiles left by the one before, so
 * the order of the blocks matters.
 */
#include "devtools/ImageBenchRuns.h"

#include <memory>

#include "image/CircleDab.h"
#include "image/CircleDabThread.h"
#include "image/Falloff.h"
#include "image/FillInfo.h"
#include "image/HardCircle.h"
#include "image/Image32.h"
#include "image/MipmapTile.h"
#include "image/RotatedBlt.h"
#include "image/SpanFill.h"

namespace reru {

namespace {

constexpr uint32_t kGreen32 = 0xFF00FF00u;

// 64-bit pixels: low half G x 65536 + B, high half A x 65536 + R.
constexpr uint64_t Pixel64(uint64_t a, uint64_t r, uint64_t g, uint64_t b)
{
    // The parts are not masked, so each must be at most 65535 or it spills into its neighbour.
    // Pixel64(65535, 0, 65535, 0) gives 0xFFFF0000 in both halves, that is 0xFFFF0000FFFF0000. The
    // parameters are 64 bits wide so that the shift by 32 keeps the high half.
    return (((a << 16) | r) << 32) | ((g << 16) | b);
}

// Values read in the access runs end here, so that the reads are not left out.
volatile uint64_t g_readSink = 0;

// Every pixel of a tiled image set one by one, row by row.
template <class TTile, class TPixel>
void SetEveryPixel(TTile& image, TPixel value)
{
    const int w = image.Width(), h = image.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, value);
}

// Per row: the row loaded into the shared buffer, filled by the span kernel
// and written back.
template <class TTile, class TInfo, class TFill>
void FillThroughCache(TTile& image, const TInfo& info, TFill fill)
{
    const int w = image.Width(), h = image.Height();
    for (int y = 0; y < h; ++y) {
        // WriteLine gets no pointer: it stores what is in the image's shared buffer, so no other
        // load on the same image may come between these three steps. The buffer is asked for again
        // for each row and not kept.
        auto* row = image.LoadLine(0, y, w);
        fill(info, row, 0, w);
        image.WriteLine(0, y, w);
    }
}

template <class TTile>
std::unique_ptr<TTile> MakeTiled(int size)
{
    auto image = std::make_unique<TTile>();
    image->Resize(size, size);
    return image;
}

} // namespace

// Compares three ways to write a whole image: one Fill call, a SetPixel for each pixel, and rows
// through the shared buffer. The Clear between them stands outside the timed stretch, so the
// second and third ways start from a cleared image at no cost to their results.
void RunFill1(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int passes = ctx.sizes.passes;
    auto image = MakeTiled<CImageTile1>(ctx.sizes.image);
    t.Start();
    for (int i = 0; i < passes; ++i)
        image->Fill(1);
    t.Result("Fill Once: ");
    image->Clear();
    t.Start();
    for (int i = 0; i < passes; ++i)
        SetEveryPixel(*image, uint8_t(1));
    t.Result("Fill PS: ");
    image->Clear();
    TFillInfo1 info;
    info.mode = 0;
    info.value = 0;
    t.Start();
    for (int i = 0; i < passes; ++i)
        FillThroughCache(*image, info, FillLine1);
    t.Result("Fill Cache: ");
}

void RunFill8(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int passes = ctx.sizes.passes;
    auto image = MakeTiled<CImageTile8>(ctx.sizes.image);
    t.Start();
    for (int i = 0; i < passes; ++i)
        image->Fill(200);
    t.Result("Fill Once: ");
    image->Clear();
    t.Start();
    for (int i = 0; i < passes; ++i)
        SetEveryPixel(*image, uint8_t(200));
    t.Result("Fill PS: ");
    image->Clear();
    TFillInfo8 info;
    info.value = 200;
    t.Start();
    for (int i = 0; i < passes; ++i)
        FillThroughCache(*image, info, FillLine8);
    t.Result("Fill Cache: ");
}

void RunFill32(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int passes = ctx.sizes.passes;
    auto image = MakeTiled<CImageTile32>(ctx.sizes.image);
    const int w = image->Width(), h = image->Height();
    t.Start();
    for (int i = 0; i < passes; ++i)
        image->Fill(kGreen32);
    t.Result("Fill Once: ");
    image->Clear();
    t.Start();
    for (int i = 0; i < passes; ++i)
        SetEveryPixel(*image, kGreen32);
    t.Result("Fill PS: ");
    image->Clear();
    t.Start();
    // Blending instead of setting: the colour's top byte is 8 rather than 255, and BlendPixel
    // takes a further 8-bit argument, 229, about nine tenths of 255. The loops are written out
    // because SetEveryPixel calls only SetPixel.
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->BlendPixel(x, y, 0x0800FF00u, uint8_t(229));
    t.Result("Fill PS (DA): ");
    image->Clear();
    TFillInfo32 info;
    info.mode = 0;
    info.color = kGreen32;
    t.Start();
    for (int i = 0; i < passes; ++i)
        FillThroughCache(*image, info, FillLine32);
    t.Result("Fill Cache: ");
}

void RunFill64(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int passes = ctx.sizes.passes;
    const uint64_t green = Pixel64(65535, 0, 65535, 0);
    t.AddLine("[64]");
    {
        auto image = MakeTiled<CImageTile64>(ctx.sizes.image);
        const int w = image->Width(), h = image->Height();
        t.Start();
        for (int i = 0; i < passes; ++i)
            image->Fill(green);
        t.Result("Fill Once: ");
        image->Clear();
        t.Start();
        for (int i = 0; i < passes; ++i)
            SetEveryPixel(*image, green);
        t.Result("Fill PS: ");
        image->Clear();
        // Gives 0x00800000FFFF0000: green in full with an alpha of 128 out of 65535. The 58981
        // passed with it is about nine tenths of 65535, as 229 is of 255 in RunFill32.
        const uint64_t faint = Pixel64(128, 0, 65535, 0);
        t.Start();
        for (int i = 0; i < passes; ++i)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image->BlendPixel(x, y, faint, uint16_t(58981));
        t.Result("Fill PS (DA): ");
        image->Clear();
        TFillInfo64 info;
        info.color = green;
        t.Start();
        for (int i = 0; i < passes; ++i)
            FillThroughCache(*image, info, FillLine64);
        t.Result("Fill Cache: ");
    }
    t.AddLine("");
    t.AddLine("[16]");
    auto image = MakeTiled<CImageTile16>(ctx.sizes.image);
    t.Start();
    for (int i = 0; i < passes; ++i)
        SetEveryPixel(*image, uint16_t(65535));
    t.Result("Fill PS: ");
    TFillInfo16 info;
    info.value = 65535;
    t.Start();
    for (int i = 0; i < passes; ++i)
        FillThroughCache(*image, info, FillLine16);
    t.Result("Fill Cache: ");
}

// Times full mipmap updates at four depths, and updates given a rectangle. Those rectangles cover
// the whole image, so they take in the same area as UpdateAll by another path. Each source is
// declared before the mipmap attached to it, so the mipmap is destroyed first and does not outlive
// its source.
void RunMipmap(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int passes = ctx.sizes.passes;
    const int size = ctx.sizes.image;
    {
        auto source = MakeTiled<CImageTile64>(size);
        source->Fill(Pixel64(65535, 0, 0, 0));
        CMangaMipmap64 mip;
        mip.Attach(source.get());
        t.Start();
        for (int i = 0; i < passes; ++i)
            mip.UpdateAll();
        t.Result("Mipmap 64: ");
    }
    {
        auto source = MakeTiled<CImageTile16>(size);
        source->Fill(65535);
        CMangaMipmap16 mip;
        mip.Attach(source.get());
        t.Start();
        for (int i = 0; i < passes; ++i)
            mip.UpdateAll();
        t.Result("Mipmap 16: ");
    }
    auto source32 = MakeTiled<CImageTile32>(size);
    source32->Fill(0xFFFF0000u);
    auto mip32 = std::make_unique<CMangaMipmap32>();
    mip32->Attach(source32.get());
    t.Start();
    for (int i = 0; i < passes; ++i)
        mip32->UpdateAll();
    t.Result("Mipmap 32: ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        mip32->UpdateRectTiles(0, 0, source32->Width(), source32->Height());
    t.Result("Mipmap 32 (Bst): ");

    auto source8 = MakeTiled<CImageTile8>(size);
    source8->Fill(240);
    auto mip8 = std::make_unique<CMangaMipmap8>();
    mip8->Attach(source8.get());
    t.Start();
    for (int i = 0; i < passes; ++i)
        mip8->UpdateAll();
    t.Result("Mipmap 8: ");

    source32->Resize(size, size);
    source32->Fill(0xFFFF0000u);
    mip32->Attach(source32.get());
    t.Start();
    for (int i = 0; i < passes; ++i)
        mip32->UpdateRect(0, 0, size, size);
    t.Result("Mipmap 32 (Part): ");

    source8->Resize(size, size);
    source8->Fill(240);
    mip8->Attach(source8.get());
    t.Start();
    for (int i = 0; i < passes; ++i)
        mip8->UpdateRect(0, 0, size, size);
    t.Result("Mipmap 8 (Part): ");
}

namespace {

constexpr double kCircleRadius = 500.0;

// Centres move down the diagonal by 50 in x and y, so with radius 500 neighbouring circles overlap
// heavily and later ones mostly paint over covered pixels. Circle 0 spans 500 to 1500 on both
// axes; n circles reach 1450 + 50n, so 10 reach 1950.
double CircleX(int i) { return 1000.0 + 50.0 * i; }
double CircleY(int i) { return 1000.0 + 50.0 * i; }

// One timed run of the circle series: a fresh record per circle, shaped by
// setup, filled by fill.
template <class TInfo, class TSetup, class TFill>
void TimeCircles(TBenchContext& ctx, CBenchTimer& t, const char* label, TSetup setup, TFill fill)
{
    // Making and shaping the record is inside the timed loop, so that small cost is in each circle
    // result alike. The painter gets a mutable pointer, and a new record means that whatever it
    // changes there does not carry over to the next circle.
    t.Start();
    for (int i = 0; i < ctx.sizes.circles; ++i) {
        TInfo info;
        setup(info);
        fill(CircleX(i), CircleY(i), &info);
    }
    t.Result(label);
}

// Overrides for a circle record: 0 switches a flag off, which is not the same as leaving it alone.
// Designated initialisers must name the fields in the order declared here, so moving a field can
// break calls such as {.antiAlias = 1, .keepLarger = 1, .opacity = 32}.
struct Flags {
    int antiAlias = -1; // -1: as constructed
    int softEdge = -1;
    int keepLarger = -1;
    int opacity = -1;
};

// Returns a functor that writes value and the chosen flags into a record. It captures both by
// copy, so the temporary Flags in a call may go away before the functor runs.
template <class TInfo>
auto Shape(auto value, Flags f)
{
    return [value, f](TInfo& info) {
        // A record keeps its paint in a field named either colour or value; this picks the one
        // that exists at compile time and drops the other branch. The flag tests below are plain
        // ifs, compiled for each record type, so a new type needs all four fields.
        if constexpr (requires { info.colour; })
            info.colour = value;
        else
            info.value = value;
        if (f.antiAlias >= 0)
            info.antiAlias = uint8_t(f.antiAlias);
        if (f.softEdge >= 0)
            info.softEdge = uint8_t(f.softEdge);
        if (f.keepLarger >= 0)
            info.keepLarger = uint8_t(f.keepLarger);
        if (f.opacity >= 0)
            info.opacity = static_cast<decltype(info.opacity)>(f.opacity);
    };
}

} // namespace

// Times falloff tables first, then the circle painters at 64, 16, 32, 8 and 1 bits, each depth in
// its own block so that its image is gone before the next is made. The clears between series are
// not timed, since TimeCircles starts and stops the timer itself.
void RunCircle(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int size = ctx.sizes.image;
    for (double radius : {500.0, 2000.0}) {
        t.Start();
        for (int i = 0; i < 50; ++i) {
            std::unique_ptr<int32_t[]> table = MakeFalloffTable(radius, 255, 1.0);
        }
        t.Result(radius == 500.0 ? "AB Tbl 500: " : "AB Tbl 2000: ");
    }
    t.AddLine("");
    const double r = kCircleRadius;
    {
        using I = TCircleInfo64;
        const uint64_t black = Pixel64(65535, 0, 0, 0);
        auto image = MakeTiled<CImageTile64>(size);
        // These lambdas give painters with different parameter lists the one (x, y, info) form
        // that TimeCircles calls. They hold image and r by reference, so they are usable only
        // inside this block.
        auto serial = [&](double x, double y, I* info) { FillCircleTileSerial64(*image, nullptr, 0, 0, x, y, r, info); };
        auto mt = [&](double x, double y, I* info) { CFillCircle64Thread::Fill(*image, nullptr, 0, 0, x, y, r, info); };
        auto fast = [&](double x, double y, I* info) { FillCircleTileHard64(*image, x, y, r, info); };
        TimeCircles<I>(ctx, t, "Circle 64 (NA): ", Shape<I>(black, {.antiAlias = 0}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 64 (AA): ", Shape<I>(black, {.antiAlias = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 64 (AB): ", Shape<I>(black, {.antiAlias = 1, .softEdge = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 64 (AB/MT): ", Shape<I>(black, {.antiAlias = 1, .softEdge = 1}), mt);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 64 (FastTest): ", Shape<I>(black, {}), fast);
    }
    t.AddLine("");
    {
        using I = TCircleInfo16;
        auto image = MakeTiled<CImageTile16>(size);
        auto serial = [&](double x, double y, I* info) { FillCircleTileSerial16(*image, nullptr, 0, 0, x, y, r, info); };
        auto mt = [&](double x, double y, I* info) { CFillCircle16Thread::Fill(*image, nullptr, 0, 0, x, y, r, info); };
        const uint16_t v = 65535;
        TimeCircles<I>(ctx, t, "Circle 16 (NA): ", Shape<I>(v, {.antiAlias = 0}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 16 (AA): ", Shape<I>(v, {.antiAlias = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 16 (AB): ", Shape<I>(v, {.antiAlias = 1, .softEdge = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 16 (AA/MT): ", Shape<I>(v, {.antiAlias = 1, .softEdge = 1}), mt);
    }
    t.AddLine("");
    {
        using I = TCircleInfo32;
        auto image = MakeTiled<CImageTile32>(size);
        auto serial = [&](double x, double y, I* info) { FillCircleTileSerial32(*image, nullptr, 0, 0, x, y, r, info); };
        auto mt = [&](double x, double y, I* info) { CFillCircle32Thread::Fill(*image, nullptr, 0, 0, x, y, r, info); };
        auto fast = [&](double x, double y, I* info) { FillCircleTileHard32(*image, x, y, r, info); };
        const uint32_t black = 0xFF000000u;
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 32 (NA): ", Shape<I>(black, {.antiAlias = 0}), serial);
        TimeCircles<I>(ctx, t, "Circle 32 (AA): ", Shape<I>(black, {.antiAlias = 1}), serial);
        image->Clear();
        // The 32-bit soft-edge series turn antiAlias off, where the 64-bit and 16-bit ones turn it
        // on, so compare these lines within their own depth.
        TimeCircles<I>(ctx, t, "Circle 32 (AB): ", Shape<I>(black, {.antiAlias = 0, .softEdge = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 32 (AB/MT): ", Shape<I>(black, {.antiAlias = 0, .softEdge = 1}), mt);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 32 (FastTest): ", Shape<I>(black, {.antiAlias = 0, .softEdge = 1}), fast);
    }
    t.AddLine("");
    {
        using I = TCircleInfo8;
        auto image = MakeTiled<CImageTile8>(size);
        auto serial = [&](double x, double y, I* info) { FillCircleTileSerial8(*image, nullptr, 0, 0, x, y, r, info); };
        auto mt = [&](double x, double y, I* info) { CFillCircle8Thread::Fill(*image, nullptr, 0, 0, x, y, r, info); };
        auto fast = [&](double x, double y, I* info) { FillCircleTileHard8(*image, x, y, r, info); };
        const uint8_t v = 255;
        TimeCircles<I>(ctx, t, "Circle 8 (NA): ", Shape<I>(v, {.antiAlias = 0}), serial);
        TimeCircles<I>(ctx, t, "Circle 8 (AA): ", Shape<I>(v, {.antiAlias = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 8 (MT): ", Shape<I>(v, {.antiAlias = 1}), mt);
        image->Clear();
        // Same painter and flags as the "AA" line above, as "Test/Abo" has those of "Abo"; the two
        // pairs measure the same path twice.
        TimeCircles<I>(ctx, t, "Circle 8 (Test): ", Shape<I>(v, {.antiAlias = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 8 (Abo): ", Shape<I>(v, {.antiAlias = 1, .keepLarger = 1, .opacity = 32}),
                       serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 8 (Test/Abo): ",
                       Shape<I>(v, {.antiAlias = 1, .keepLarger = 1, .opacity = 32}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 8 (Test Fade): ", Shape<I>(v, {.antiAlias = 1, .softEdge = 1}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 8 (FastTest Abo): ", Shape<I>(v, {.keepLarger = 1}), fast);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 8 (FastTest): ", Shape<I>(v, {.keepLarger = 0}), fast);
    }
    t.AddLine("");
    {
        using I = TCircleInfo1;
        auto image = MakeTiled<CImageTile1>(size);
        auto serial = [&](double x, double y, I* info) { FillCircleTileSerial1(*image, nullptr, 0, 0, x, y, r, info); };
        auto mt = [&](double x, double y, I* info) { CFillCircle1Thread::Fill(*image, nullptr, 0, 0, x, y, r, info); };
        auto fast = [&](double x, double y, I* info) { FillCircleTileHard1(*image, x, y, r, info); };
        const uint8_t v = 1;
        TimeCircles<I>(ctx, t, "Circle 1: ", Shape<I>(v, {}), serial);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 1 (Fast): ", Shape<I>(v, {}), fast);
        image->Clear();
        TimeCircles<I>(ctx, t, "Circle 1 (MT): ", Shape<I>(v, {}), mt);
    }
}

// Turns a checkerboard in ten steps of a tenth of a turn: 0, 36, 72 and so on to 324 degrees,
// passed in radians. 360, the same as 0, is not reached.
void RunRot(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int size = ctx.sizes.rotImage;
    CImage32 first(size, size);
    CImage32 second(size, size);
    first.FillChecker(0xFFFFFFFFu, 0xFF000000u, 8);
    second.Fill(0);
    const int centre = size / 2;
    constexpr double kTwoPi = 6.283185307179586;
    // blit is an auto parameter, so a function named here must not be overloaded and must accept
    // this argument list. "Rot" and "Rot MT" both pass smooth as true, which leaves threading as
    // their difference.
    auto copies = [&](auto blit, bool smooth) {
        for (int i = 0; i < 10; ++i)
            blit(first, second, i * 0.1 * kTwoPi, 1.1, smooth, nullptr, centre, centre);
    };
    t.Start();
    copies(BltRot32Whole, false);
    t.Result("Rot (NA): ");
    t.Start();
    copies(BltRot32Whole, true);
    t.Result("Rot: ");
    t.Start();
    copies(BltRot32ThreadedWhole, true);
    t.Result("Rot MT: ");
}

// Writes one pixel per 128 by 128 cell. A side of 300 gives the points 0, 128 and 256, so a
// partial cell at the edge is still touched; an empty image gets no writes. With clear set, the
// caller's timing includes the Clear.
void AllocTilesPass(CImageTile32& image, bool clear)
{
    if (clear)
        image.Clear();
    for (int y = 0; y < image.Height(); y += 128)
        for (int x = 0; x < image.Width(); x += 128)
            image.SetPixel(x, y, kGreen32);
}

void RunAlloc(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int passes = ctx.sizes.passes;
    const int size = ctx.sizes.image;
    {
        auto image = MakeTiled<CImageTile32>(size);
        t.Start();
        for (int i = 0; i < passes; ++i)
            AllocTilesPass(*image, true);
        t.Result("Alloc T: ");
        // Relies on the last pass above having left its tiles in place: the same grid points are
        // set again without new tiles. Swapping the two series would make the first pass here
        // allocate.
        t.Start();
        for (int i = 0; i < passes; ++i)
            AllocTilesPass(*image, false);
        t.Result("Alloc T (NC): ");
    }
    t.Start();
    for (int i = 0; i < passes; ++i) {
        // The image is made, sized and destroyed inside the pass, so the result holds the cost of
        // the whole buffer coming and going. The grid matches AllocTilesPass, so both set the same
        // number of pixels.
        auto plain = std::make_unique<CImage32>();
        plain->Resize(size, size);
        for (int y = 0; y < size; y += 128)
            for (int x = 0; x < size; x += 128)
                plain->SetPixel(x, y, kGreen32);
    }
    t.Result("Alloc P (Pixel): ");
    t.Start();
    for (int i = 0; i < passes; ++i) {
        auto plain = std::make_unique<CImage32>();
        plain->Resize(size, size);
        plain->Fill(0xFFFF00FFu);
    }
    t.Result("Alloc P (Fill): ");
}

// Covers the image with horizontal lines, tiled against plain, first at opacity 255 and then at 5.
// Each image is emptied before its faint series, outside the timing, so that the lines go over
// cleared pixels and not over solid red.
void RunLine(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const int passes = ctx.sizes.passes;
    const int size = ctx.sizes.image;
    auto tiled = MakeTiled<CImageTile32>(size);
    CImage32 plain(size, size);
    const uint32_t red = 0xFFFF0000u;
    auto tiledLines = [&](uint32_t opacity) {
        for (int i = 0; i < passes; ++i)
            for (int y = 0; y < size; ++y)
                tiled->FillHLine(0, size, y, red, opacity);
    };
    auto plainLines = [&](uint8_t opacity) {
        for (int i = 0; i < passes; ++i)
            for (int y = 0; y < size; ++y)
                plain.DrawHLine(0, size, y, red, opacity);
    };
    t.Start();
    tiledLines(255);
    t.Result("Line T: ");
    t.Start();
    plainLines(255);
    t.Result("Line P: ");
    tiled->Clear();
    t.Start();
    tiledLines(5);
    t.Result("Line T (A): ");
    plain.Fill(0);
    t.Start();
    plainLines(5);
    t.Result("Line P (A): ");
}

// The sets come first and leave the green colour in both images, so the reads below have filled
// tiles and a filled buffer to go through. Moving the reads up would measure untouched images.
void RunSetGet(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    // Half the usual passes, but at least one: 5 gives 2, while 1 and 0 both give 1.
    const int passes = ctx.sizes.passes > 1 ? ctx.sizes.passes / 2 : 1;
    const int size = ctx.sizes.image;
    auto tiled = MakeTiled<CImageTile32>(size);
    CImage32 plain(size, size);
    const uint32_t c = kGreen32;

    t.Start();
    for (int i = 0; i < passes; ++i)
        SetEveryPixel(*tiled, c);
    t.Result("Set (Tiled): ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y) {
            uint32_t* row = tiled->LoadLine(0, y, size);
            for (int x = 0; x < size; ++x)
                row[x] = c;
            tiled->WriteLine(0, y, size);
        }
    t.Result("Set (Tiled/Cache): ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y)
            tiled->FillHLine(0, size - 1, y, c, 255);
    t.Result("Set (Tiled/DL): ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                plain.SetPixel(x, y, c);
    t.Result("Set (Plain): ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y) {
            // One address lookup serves the row, which takes the per-pixel call out of the loop.
            // If PixelAt gives null the loop condition fails at once and the row is skipped.
            uint32_t* row = plain.PixelAt(0, y);
            for (int x = 0; row && x < size; ++x)
                row[x] = c;
        }
    t.Result("Set (Plain/Ptr): ");
    t.AddLine("");

    // The four read series add into this one sum, so a single store at the end keeps the work of
    // them all needed. It is unsigned, so running past 64 bits would only wrap; the value itself
    // is not reported.
    uint64_t sum = 0;
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                sum += tiled->GetPixel(x, y);
    t.Result("Get (Tiled): ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y) {
            const uint32_t* row = tiled->LoadLine(0, y, size);
            for (int x = 0; x < size; ++x)
                sum += row[x];
        }
    t.Result("Get (Tiled/Cache): ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                sum += plain.GetPixel(x, y);
    t.Result("Get (Plain): ");
    t.Start();
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < size; ++y) {
            const uint32_t* row = plain.PixelAt(0, y);
            for (int x = 0; row && x < size; ++x)
                sum += row[x];
        }
    t.Result("Get (Plain/Ptr): ");
    g_readSink = sum;
}

} // namespace reru
