// Our compositing and dab kernels side by side with general graphics
// libraries, on the same pixels in one process and on one thread. Prints each
// time (the best of several runs, ours and the peer's taking turns, so that
// other load on the machine counts least and alike) and the ratio ours / peer:
// below 1 we are faster.
//
//   bench_peers [--size N] [--runs N] [--cases composite,dabs,pen,kept,gauss] [--narrow 1|2]
//
// --cases cached (not in the default set) runs normal onto alpha, normal onto an opaque layer and
// pixman OVER on 64 rows of 1024 pixels kept in the caches: the compute alone, best of 400 runs.
//
// --cases page-png (not in the default set) fits the flattened comic page into the web export's
// boxes and writes it as PNG, ours against libvips (PagePngPeer.cpp).
//
// --cases lens, lens-threads, colour and mosaic (not in the default set) set the lens blur, the
// table filters and the mosaic beside OpenCV and libvips (FilterPeers.cpp).
//
// --cases gradient (not in the default set) draws the gradient tool against pixman's gradients,
// gradient-threads our threaded drawing against our single thread (GradientPeers.cpp); blur-threads
// the same for the Gaussian blur r10, with a hash of both results (GaussBlurPeer.cpp).
//
// --narrow 1 keeps the composite kernels to their eight-pixel blocks (AVX2 or SSE2), as on a
// processor without 512-bit vectors; --narrow 2 to the baseline build of them (SSE2), as on one
// without AVX2.
//
// Layers are N x N straight-alpha pixels (4096 by default) in two mixes: every
// pixel drawn at random (a third opaque, a sixth empty, the rest any alpha),
// and runs of 256 pixels of one alpha each. The peers get the same pixels in
// the form they take: premultiplied for pixman, straight for libvips. Dabs are
// soft circles along a zig-zag over a 2048 x 2048 tiled layer, and hard pen dabs along a
// recorded stroke over a 4096 x 4096 layer (ours with the whole renderer). The "kept" cases are
// those where we were ahead from the start: a whole comic page multiplied onto an opaque one
// (libvips), the 2 x 2 reduction of a mipmap level (vips_shrink) and the view's rotated bilinear
// blit (pixman with a transform).

#include <pixman.h>
#include <vips/vips.h>

#include <mypaint-fixed-tiled-surface.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../brush/BrushReplay.h"
#include "GradientPeers.h"
#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "image/CircleDab.h"
#include "image/CircleDabThread.h"
#include "image/CompositeFast32.h"
#include "image/DrawMode.h"
#include "image/Image32.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/RotatedBlt.h"
#include "image/SpanKernels32.h"
#include "platform/Clock.h"

extern "C" void omp_set_num_threads(int);

#ifdef TV_PEER_OPENCV
// MorphologyPeers.cpp: "morphology" and "flood".
void MorphologyCases(int runs);
void FloodCases(int runs);
#endif
// FilterPeers.cpp: the lens blur beside OpenCV's disc mean ("lens") and threaded against one
// thread ("lens-threads"), the table filters beside cv::LUT and vips_maplut ("colour"), the mosaic
// beside OpenCV's and vips' resampling ("mosaic").
#ifdef TV_PEER_OPENCV
void LensBlurPeerCases(int runs);
void MosaicPeerCases(int runs);
#endif
void LensBlurThreadCases(int runs);
void ColourPeerCases(int runs);
// GaussBlurPeer.cpp: the Gaussian blur beside vips_gaussblur, one thread and all.
void GaussBlurPeerCases(int runs);
// The same blur threaded against ours on one thread (--cases blur-threads).
void GaussBlurThreadCases(int runs);
// PagePngPeer.cpp: the web export's fitting and PNG writing beside libvips (--cases page-png).
void PagePngPeerCases(int runs);

namespace {

using Clock = std::chrono::steady_clock;

int g_runs = 5;

// Best wall time in milliseconds of body over the runs; prepare runs before
// each and is not timed.
double BestMs(const std::function<void()>& prepare, const std::function<void()>& body, int runs = g_runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto t0 = Clock::now();
        body();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        best = std::min(best, ms);
    }
    return best;
}

void Report(const char* what, const char* peer, double ours, double theirs)
{
    std::printf("%-44s %-22s %10.2f %10.2f %8.2f\n", what, peer, ours, theirs, ours / theirs);
}

uint32_t MixAlpha(std::mt19937& rng)
{
    const uint32_t pick = rng() % 6;
    return pick < 2 ? 255 : pick == 2 ? 0 : rng() & 0xFF;
}

// Straight-alpha BGRA pixels (0xAARRGGBB values).
std::vector<uint32_t> Layer(uint32_t seed, size_t count, bool runs)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(count);
    uint32_t alpha = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!runs || i % 256 == 0)
            alpha = MixAlpha(rng);
        px[i] = (rng() & 0x00FFFFFFu) | alpha << 24;
    }
    return px;
}

std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& px)
{
    std::vector<uint32_t> out(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        const uint32_t a = px[i] >> 24;
        uint32_t v = a << 24;
        for (int c = 0; c < 3; ++c)
            v |= (((px[i] >> (8 * c)) & 0xFF) * a + 127) / 255 << (8 * c);
        out[i] = v;
    }
    return out;
}

// A timed piece of work: prepare runs before each timing and is not timed.
struct TJob {
    std::function<void()> prepare, body;
};

// Best wall times in milliseconds of two jobs run turn about, so that a change of load on the
// machine falls on both alike.
std::pair<double, double> BestOfBoth(const TJob& a, const TJob& b)
{
    double bestA = 1e300, bestB = 1e300;
    for (int i = 0; i < g_runs; ++i) {
        bestA = std::min(bestA, BestMs(a.prepare, a.body, 1));
        bestB = std::min(bestB, BestMs(b.prepare, b.body, 1));
    }
    return {bestA, bestB};
}

TJob OursRows(int mode, int width, int height, const std::vector<uint32_t>& src, const std::vector<uint32_t>& dst0,
              std::vector<uint32_t>& dst)
{
    reru::TDrawMode m;
    m.mode = mode;
    m.opacity = 255;
    return {[&dst, &dst0] { dst = dst0; },
            [m, width, height, &src, &dst] {
                for (int y = 0; y < height; ++y)
                    reru::BltLine32(m, src.data() + size_t(y) * width, 0, dst.data() + size_t(y) * width, 0, width);
            }};
}

// pixman's images over the given pixels, released with the object.
struct TPixmanPair {
    pixman_image_t* src;
    pixman_image_t* dst;
    TPixmanPair(int width, int height, const std::vector<uint32_t>& s, std::vector<uint32_t>& d)
        : src(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, const_cast<uint32_t*>(s.data()), width * 4)),
          dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, d.data(), width * 4))
    {
    }
    ~TPixmanPair()
    {
        pixman_image_unref(dst);
        pixman_image_unref(src);
    }
    TPixmanPair(const TPixmanPair&) = delete;
    TPixmanPair& operator=(const TPixmanPair&) = delete;
};

TJob Pixman(pixman_op_t op, int width, int height, const TPixmanPair& images, const std::vector<uint32_t>& dst0,
            std::vector<uint32_t>& dst)
{
    return {[&dst, &dst0] { std::copy(dst0.begin(), dst0.end(), dst.begin()); },
            [op, width, height, &images] {
                pixman_image_composite32(op, images.src, nullptr, images.dst, 0, 0, 0, 0, 0, 0, width, height);
            }};
}

// Four bands of bytes are taken as colour plus alpha.
VipsImage* AsSRGB(VipsImage* in)
{
    VipsImage* out = nullptr;
    if (!in || vips_copy(in, &out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
        std::fprintf(stderr, "vips_copy: %s\n", vips_error_buffer());
        std::exit(1);
    }
    g_object_unref(in);
    return out;
}

TJob Vips(VipsBlendMode mode, int width, int height, const std::vector<uint32_t>& src,
          const std::vector<uint32_t>& dst0)
{
    const size_t bytes = size_t(width) * height * 4;
    return {[] {},
            [mode, width, height, bytes, &src, &dst0] {
                VipsImage* base =
                    AsSRGB(vips_image_new_from_memory(dst0.data(), bytes, width, height, 4, VIPS_FORMAT_UCHAR));
                VipsImage* over =
                    AsSRGB(vips_image_new_from_memory(src.data(), bytes, width, height, 4, VIPS_FORMAT_UCHAR));
                VipsImage* out = nullptr;
                if (vips_composite2(base, over, &out, mode, "compositing_space", VIPS_INTERPRETATION_sRGB,
                                    nullptr) != 0) {
                    std::fprintf(stderr, "vips_composite2: %s\n", vips_error_buffer());
                    std::exit(1);
                }
                size_t written = 0;
                void* result = vips_image_write_to_memory(out, &written);
                g_free(result);
                g_object_unref(out);
                g_object_unref(over);
                g_object_unref(base);
            }};
}

void CompositeCases(int size)
{
    const size_t count = size_t(size) * size;
    std::vector<uint32_t> dst(count), peerDst(count);
    for (bool runs : {false, true}) {
        const auto src = Layer(1, count, runs);
        const auto dst0 = Layer(2, count, runs);
        const auto srcP = Premultiplied(src), dstP = Premultiplied(dst0);
        const TPixmanPair pixman(size, size, srcP, peerDst);
        const std::string mix = runs ? "runs of 256" : "random mix";
        const struct {
            int mode;
            pixman_op_t op;
            VipsBlendMode blend;
            const char* what;
            const char* pixmanName;
            const char* vipsName;
        } modes[] = {{39, PIXMAN_OP_OVER, VIPS_BLEND_MODE_OVER, "normal onto alpha (39), ", "pixman OVER",
                      "libvips over"},
                     {40, PIXMAN_OP_MULTIPLY, VIPS_BLEND_MODE_MULTIPLY, "multiply onto alpha (40), ",
                      "pixman MULTIPLY", "libvips multiply"}};
        for (const auto& m : modes) {
            const std::string what = m.what + mix;
            const auto [ours, theirs] = BestOfBoth(OursRows(m.mode, size, size, src, dst0, dst),
                                                   Pixman(m.op, size, size, pixman, dstP, peerDst));
            Report(what.c_str(), m.pixmanName, ours, theirs);
            const auto [ours2, vips] =
                BestOfBoth(OursRows(m.mode, size, size, src, dst0, dst), Vips(m.blend, size, size, src, dst0));
            Report(what.c_str(), m.vipsName, ours2, vips);
        }
    }
}

// The compute alone of normal onto alpha, and of normal onto an opaque layer, against pixman OVER:
// 64 rows of 1024 pixels, which the processor's caches keep from run to run, so that memory counts
// for neither side; best of 400 runs (or of --runs, if more), turn about.
void CachedCompositeCases()
{
    constexpr int kWidth = 1024, kHeight = 64;
    const size_t count = size_t(kWidth) * kHeight;
    const int runs = g_runs;
    g_runs = std::max(runs, 400);
    std::vector<uint32_t> dst(count), peerDst(count);
    for (int mode : {39, 6}) {
        for (bool runsOf256 : {false, true}) {
            const auto src = Layer(1, count, runsOf256);
            auto dst0 = Layer(2, count, runsOf256);
            if (mode == 6)
                for (uint32_t& px : dst0)
                    px |= 0xFF000000u;
            const auto srcP = Premultiplied(src), dstP = Premultiplied(dst0);
            const TPixmanPair pixman(kWidth, kHeight, srcP, peerDst);
            const auto [ours, theirs] = BestOfBoth(OursRows(mode, kWidth, kHeight, src, dst0, dst),
                                                   Pixman(PIXMAN_OP_OVER, kWidth, kHeight, pixman, dstP, peerDst));
            const std::string what = std::string(mode == 39 ? "normal onto alpha (39)" : "normal onto opaque (6)") +
                                     ", in cache, " + (runsOf256 ? "runs of 256" : "random mix");
            std::printf("%-44s %-22s %10.4f %10.4f %8.3f\n", what.c_str(), "pixman OVER", ours, theirs,
                        ours / theirs);
        }
    }
    g_runs = runs;
}

// Centre of dab i on a diagonal zig-zag over a square of the given side.
void Centre(int i, double r, int side, double& cx, double& cy)
{
    const double span = side - 2 * r - 4;
    const double t = double(i % 512) / 512.0;
    cx = r + 2 + span * t + 0.37;
    cy = r + 2 + span * (((i / 512) & 1) ? 1 - t : t) + 0.61;
}

// libmypaint's fixed tiled surface, made anew before each run; a run draws between one atomic
// begin and end.
struct TMyPaint {
    MyPaintFixedTiledSurface* surface = nullptr;
    TMyPaint() = default;
    TMyPaint(const TMyPaint&) = delete;
    TMyPaint& operator=(const TMyPaint&) = delete;
    ~TMyPaint() { Release(); }
    void Release()
    {
        if (surface)
            mypaint_surface_unref(mypaint_fixed_tiled_surface_interface(surface));
        surface = nullptr;
    }
    TJob Job(int side, std::function<void(MyPaintSurface*)> draw)
    {
        return {[this, side] {
                    Release();
                    surface = mypaint_fixed_tiled_surface_new(side, side);
                },
                [this, draw] {
                    MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surface);
                    mypaint_surface_begin_atomic(s);
                    draw(s);
                    mypaint_surface_end_atomic(s, nullptr);
                }};
    }
};

void DabCases()
{
    constexpr int kSide = 2048;
    const struct {
        double radius;
        int dabs;
    } cases[] = {{16, 20000}, {64, 3000}, {256, 300}};
    for (const auto& c : cases) {
        reru::CImageTile32 img;
        img.Resize(kSide, kSide);
        reru::TCircleInfo32 info;
        info.colour = 0xFF3060A0;
        info.opacity = 200;
        info.softEdge = 1;
        const TJob ourJob{[&] {
                              img.Resize(kSide, kSide);
                              reru::AllocTilesInRect(img, 0, 0, kSide, kSide);
                          },
                          [&] {
                              for (int i = 0; i < c.dabs; ++i) {
                                  double cx, cy;
                                  Centre(i, c.radius, kSide, cx, cy);
                                  reru::FillCircleTileSerial32(img, nullptr, 0, 0, cx, cy, c.radius, &info);
                              }
                          }};
        TMyPaint mypaint;
        const TJob theirJob = mypaint.Job(kSide, [&](MyPaintSurface* s) {
            for (int i = 0; i < c.dabs; ++i) {
                double cx, cy;
                Centre(i, c.radius, kSide, cx, cy);
                mypaint_surface_draw_dab(s, float(cx), float(cy), float(c.radius), 0.63f, 0.38f, 0.19f,
                                         200.0f / 255.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
            }
        });
        const auto [ours, theirs] = BestOfBoth(ourJob, theirJob);
        char what[64];
        std::snprintf(what, sizeof what, "soft dabs, radius %d (dabs/s %.0f)", int(c.radius),
                      c.dabs / (ours / 1000.0));
        char peer[64];
        std::snprintf(peer, sizeof peer, "libmypaint (%.0f/s)", c.dabs / (theirs / 1000.0));
        Report(what, peer, ours, theirs);
    }
}

// A recorded pen stroke (bench/brush) drawn as hard anti-aliased dabs on a 4096 x 4096 layer:
// ours through the whole renderer (the per-move walker call, coverage dabs, compositing onto the
// layer), libmypaint's surface given dabs along the same samples at the spacing our pen draws
// (a tenth of the radius, the radius following the pressure). Dabs per second of each.
void PenStrokeCases()
{
    const std::vector<reru::TStrokePoint>& samples = brushbench::RecordedStroke();
    if (samples.size() < 2)
        return;
    for (const double radius : {16.0, 64.0, 256.0}) {
        // Ours.
        brushbench::Layer<reru::CImageTile32> page(0xFFFFFFFFu);
        reru::CBrushInfo info;
        info.size = 2.0 * radius;
        reru::CBrushStroke stroke;
        stroke.SetBrushInfo(&info);
        reru::TBrushStrokeParam settings;
        settings.size = info.size;
        settings.foreColor = 0xFF203060;
        reru::CMangaBrush brush;
        brush.SetKind(reru::BrushPen);
        brushbench::Bind(brush, page);
        uint32_t clock = 0;
        const plat::TickSource saved = plat::InstallTickSource([&clock] { return clock; });
        uint32_t ourDabs = 0;
        const TJob ourJob{[&] { page.Reset(); },
                          [&] { ourDabs = brushbench::ReplayStroke(brush, stroke, settings, clock); }};

        // Theirs: the same spacing along the samples.
        struct TDab {
            float x, y, r;
        };
        std::vector<TDab> dabs;
        double carry = 0.0;
        dabs.push_back({float(samples[0].x), float(samples[0].y), float(radius * samples[0].pressure)});
        for (size_t i = 1; i < samples.size(); ++i) {
            const reru::TStrokePoint& a = samples[i - 1];
            const reru::TStrokePoint& b = samples[i];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            double t = 0.0;
            while (true) {
                const double r = std::max(0.5, radius * (a.pressure + (b.pressure - a.pressure) * t));
                const double step = 0.1 * r - carry;
                if (len <= 0.0 || t + step / len > 1.0) {
                    carry += len * (1.0 - t);
                    break;
                }
                t += step / len;
                carry = 0.0;
                dabs.push_back({float(a.x + (b.x - a.x) * t), float(a.y + (b.y - a.y) * t), float(r)});
            }
        }
        TMyPaint mypaint;
        const TJob theirJob = mypaint.Job(brushbench::kCanvas, [&](MyPaintSurface* s) {
            for (const TDab& d : dabs)
                mypaint_surface_draw_dab(s, d.x, d.y, d.r, 0.12f, 0.19f, 0.38f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                         0.0f);
        });
        const auto [ours, theirs] = BestOfBoth(ourJob, theirJob);
        plat::InstallTickSource(saved);
        char what[96];
        std::snprintf(what, sizeof what, "pen stroke r %d, ms/1000 dabs (%u, %.0f/s)", int(radius), ourDabs,
                      ourDabs / (ours / 1000.0));
        char peer[64];
        std::snprintf(peer, sizeof peer, "libmypaint (%zu, %.0f/s)", dabs.size(), dabs.size() / (theirs / 1000.0));
        // Time per dab against time per dab, shown per thousand dabs.
        Report(what, peer, 1000.0 * ours / ourDabs, 1000.0 * theirs / double(dabs.size()));
    }
}

// Where we were ahead from the start, kept in view so that it stays so.
void KeptCases()
{
    // A whole page multiplied onto an opaque one.
    {
        const int w = 4299, h = 8100;
        const size_t count = size_t(w) * h;
        const auto src = Layer(5, count, false);
        auto dst0 = Layer(6, count, false);
        for (uint32_t& p : dst0)
            p |= 0xFF000000u;
        std::vector<uint32_t> dst(count);
        reru::TDrawMode m;
        m.mode = 8;
        m.opacity = 255;
        const TJob ours{[&] { dst = dst0; },
                        [&] {
                            for (int y = 0; y < h; ++y)
                                reru::BltLine32(m, src.data() + size_t(y) * w, 0, dst.data() + size_t(y) * w, 0, w);
                        }};
        const TJob theirs = Vips(VIPS_BLEND_MODE_MULTIPLY, w, h, src, dst0);
        const auto [a, b] = BestOfBoth(ours, theirs);
        Report("whole page multiply (8), 4299 x 8100", "libvips multiply", a, b);
    }
    // The first mipmap level of a 4096 x 4096 layer of differing pixels.
    {
        const int side = 4096;
        const auto px = Layer(7, size_t(side) * side, false);
        reru::CImageTile32 layer;
        layer.Resize(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                layer.SetPixel(x, y, px[size_t(y) * side + size_t(x)]);
        reru::CMangaMipmap32 mip;
        mip.Attach(&layer);
        const TJob ours{[&] { mip.ClearLevels(); }, [&] { mip.UpdateLevel(0); }};
        const size_t bytes = px.size() * 4;
        const TJob theirs{[] {},
                          [&] {
                              VipsImage* in = AsSRGB(vips_image_new_from_memory(px.data(), bytes, side, side, 4, VIPS_FORMAT_UCHAR));
                              VipsImage* out = nullptr;
                              if (vips_shrink(in, &out, 2.0, 2.0, nullptr) != 0) {
                                  std::fprintf(stderr, "vips_shrink: %s\n", vips_error_buffer());
                                  std::exit(1);
                              }
                              size_t written = 0;
                              g_free(vips_image_write_to_memory(out, &written));
                              g_object_unref(out);
                              g_object_unref(in);
                          }};
        const auto [a, b] = BestOfBoth(ours, theirs);
        Report("mipmap 2 x 2 reduction, 4096 x 4096", "vips_shrink", a, b);
    }
    // The view's presentation: 2048 x 2048 turned by 0.3 radians and scaled by 1.1, bilinear.
    {
        const int side = 2048;
        const double angle = 0.3, scale = 1.1;
        const auto px = Layer(8, size_t(side) * side, false);
        reru::CImage32 src(side, side), dst(side, side);
        for (int y = 0; y < side; ++y)
            std::memcpy(src.GetLine(0, y), px.data() + size_t(y) * side, size_t(side) * 4);
        const TJob ours{[] {}, [&] { reru::BltRot32Whole(dst, src, angle, scale, true, nullptr, side / 2, side / 2); }};
        const auto pre = Premultiplied(px);
        std::vector<uint32_t> out(px.size());
        pixman_image_t* from =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, const_cast<uint32_t*>(pre.data()), side * 4);
        pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, out.data(), side * 4);
        // Destination to source: about the centre, turned and shrunk by the scale.
        pixman_f_transform f;
        pixman_f_transform_init_translate(&f, -side / 2.0, -side / 2.0);
        pixman_f_transform_rotate(&f, nullptr, std::cos(angle), std::sin(angle));
        pixman_f_transform_scale(&f, nullptr, 1.0 / scale, 1.0 / scale);
        pixman_f_transform_translate(&f, nullptr, side / 2.0, side / 2.0);
        pixman_transform t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(from, &t);
        pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const TJob theirs{[] {},
                          [&] { pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, side, side); }};
        const auto [a, b] = BestOfBoth(ours, theirs);
        Report("rotated bilinear blit, 2048 x 2048", "pixman bilinear", a, b);
        pixman_image_unref(to);
        pixman_image_unref(from);
    }
}

std::string LoadAverage()
{
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

} // namespace

int main(int argc, char** argv)
{
    int size = 4096;
    std::string cases = "composite,dabs,pen,kept";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0)
            size = std::max(16, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            g_runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--cases") == 0)
            cases = argv[i + 1];
        else if (std::strcmp(argv[i], "--narrow") == 0) {
            const int narrow = std::atoi(argv[i + 1]);
            reru::AllowWideBlocks(narrow == 0);
            reru::AllowAvx2Blocks(narrow < 2);
        }
    }
    const auto wanted = [&cases](const char* name) { return cases.find(name) != std::string::npos; };
    if (VIPS_INIT(argv[0]) != 0) {
        std::fprintf(stderr, "libvips did not start\n");
        return 1;
    }
    // One thread everywhere, and no cached results between runs.
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    omp_set_num_threads(1);

    std::printf("load average at start: %s; layers %d x %d; best of %d runs\n", LoadAverage().c_str(), size, size,
                g_runs);
    std::printf("%-44s %-22s %10s %10s %8s\n", "case", "peer", "ours ms", "peer ms", "ours/peer");
    if (wanted("composite"))
        CompositeCases(size);
    if (wanted("dabs"))
        DabCases();
    if (wanted("pen"))
        PenStrokeCases();
    if (wanted("kept"))
        KeptCases();
    const auto listed = [&cases](const std::string& name) {
        return ("," + cases + ",").find("," + name + ",") != std::string::npos;
    };
    if (listed("cached"))
        CachedCompositeCases();
    if (listed("gradient"))
        peers::GradientCases(g_runs);
    if (listed("gradient-threads"))
        peers::GradientThreadCases(g_runs);
#ifdef TV_PEER_OPENCV
    if (wanted("morphology"))
        MorphologyCases(g_runs);
    if (wanted("flood"))
        FloodCases(g_runs);
#endif
    if (wanted("gauss"))
        GaussBlurPeerCases(g_runs);
    if (listed("blur-threads"))
        GaussBlurThreadCases(g_runs);
    if (listed("page-png"))
        PagePngPeerCases(g_runs);
#ifdef TV_PEER_OPENCV
    if (listed("lens"))
        LensBlurPeerCases(g_runs);
    if (listed("mosaic"))
        MosaicPeerCases(g_runs);
#endif
    if (listed("lens-threads"))
        LensBlurThreadCases(g_runs);
    if (listed("colour"))
        ColourPeerCases(g_runs);
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    vips_shutdown();
    return 0;
}
