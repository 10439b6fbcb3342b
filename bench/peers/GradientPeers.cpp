// The gradient tool on a whole comic page of 4299 x 8100 pixels, fore to back
// over an existing layer, against pixman's linear and radial gradients written
// (operator SRC) into a buffer of the same size: the same geometry and the
// same wrap (clamp as pad, repeat as normal, mirror as reflect). Ours draws
// into a tiled layer whose tiles exist after the first run, as over a layer
// with content. The times are the best of several runs, ours and pixman's
// taking turns.

#include "GradientPeers.h"

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "edit/GradientFill.h"
#include "foundation/MultiThread.h"
#include "image/ImageTile.h"

namespace peers {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4299;
constexpr int kHeight = 8100;
constexpr uint32_t kFore = 0xFF204080;
constexpr uint32_t kBack = 0xFFF0E0D0;

double Ms(const std::function<void()>& body)
{
    const auto t0 = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void Report(const char* what, const char* peer, double ours, double theirs)
{
    std::printf("%-44s %-22s %10.2f %10.2f %8.2f\n", what, peer, ours, theirs, ours / theirs);
}

struct TCase {
    const char* what;
    const char* peer;
    int shape, wrap;
    double x0, y0, x1, y1;
};

// The cases: a long diagonal ramp, the page-filling circle, and the wrap
// modes on shorter lines so that they repeat many times over the page.
const TCase kCases[] = {
    {"linear gradient, clamp", "pixman linear, pad", 0, 0, 300, 500, 3900, 7400},
    {"linear gradient, repeat", "pixman linear, normal", 0, 1, 1000, 1000, 1300, 1400},
    {"linear gradient, mirror, 90 degrees", "pixman linear, reflect", 0, 2, 1000, 1000, 1000, 1600},
    {"radial gradient, clamp", "pixman radial, pad", 1, 0, 2150, 4050, 4150, 6250},
    {"radial gradient, repeat", "pixman radial, normal", 1, 1, 2150, 4050, 2550, 4350},
    {"radial gradient, mirror", "pixman radial, reflect", 1, 2, 1200, 3050, 2000, 3650},
};

reru::TGradLine LineOf(const TCase& c)
{
    reru::TGradLine l;
    l.x0 = c.x0;
    l.y0 = c.y0;
    l.x1 = c.x1;
    l.y1 = c.y1;
    l.shape = c.shape;
    l.wrap = c.wrap;
    return l;
}

pixman_color_t Colour16(uint32_t c)
{
    const auto ch = [c](int shift) { return uint16_t(((c >> shift) & 0xFF) * 257); };
    return {ch(16), ch(8), ch(0), ch(24)};
}

pixman_image_t* PixmanGradient(const TCase& c)
{
    const pixman_gradient_stop_t stops[2] = {{pixman_double_to_fixed(0), Colour16(kFore)},
                                             {pixman_double_to_fixed(1), Colour16(kBack)}};
    pixman_image_t* g = nullptr;
    if (c.shape == 0) {
        const pixman_point_fixed_t p0 = {pixman_double_to_fixed(c.x0), pixman_double_to_fixed(c.y0)};
        const pixman_point_fixed_t p1 = {pixman_double_to_fixed(c.x1), pixman_double_to_fixed(c.y1)};
        g = pixman_image_create_linear_gradient(&p0, &p1, stops, 2);
    } else {
        const pixman_point_fixed_t centre = {pixman_double_to_fixed(c.x0), pixman_double_to_fixed(c.y0)};
        const double r = std::hypot(c.x1 - c.x0, c.y1 - c.y0);
        g = pixman_image_create_radial_gradient(&centre, &centre, 0, pixman_double_to_fixed(r), stops, 2);
    }
    const pixman_repeat_t repeat[3] = {PIXMAN_REPEAT_PAD, PIXMAN_REPEAT_NORMAL, PIXMAN_REPEAT_REFLECT};
    pixman_image_set_repeat(g, repeat[c.wrap]);
    return g;
}

// Multithreading switched for a scope.
struct TThreads {
    explicit TThreads(bool on) : previous(reru::IsMultiThread()) { reru::SetMultiThread(on); }
    ~TThreads() { reru::SetMultiThread(previous); }
    TThreads(const TThreads&) = delete;
    TThreads& operator=(const TThreads&) = delete;
    bool previous;
};

bool Draw(reru::CImageTile32& layer, const reru::TGradLine& line, int form)
{
    const reru::NRECT all(0, 0, kWidth, kHeight);
    switch (form) {
    case 0:
        return reru::DrawGradient32Plain(layer, nullptr, all, 0, 0, line, kFore, kBack, reru::GradForeToBack, nullptr);
    case 1:
        return reru::DrawGradient32(layer, nullptr, all, 0, 0, line, kFore, kBack, reru::GradForeToBack, nullptr);
    default:
        return reru::DrawGradient32Parallel(layer, nullptr, all, 0, 0, line, kFore, kBack, reru::GradForeToBack,
                                            nullptr);
    }
}

} // namespace

void GradientCases(int runs)
{
    TThreads serial(false);
    reru::CImageTile32 layer;
    layer.Resize(kWidth, kHeight);
    std::vector<uint32_t> bits(size_t(kWidth) * kHeight);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, bits.data(), kWidth * 4);
    for (const TCase& c : kCases) {
        const reru::TGradLine line = LineOf(c);
        pixman_image_t* g = PixmanGradient(c);
        double ours = 1e300, plain = 1e300, theirs = 1e300;
        for (int i = 0; i < runs; ++i) {
            ours = std::min(ours, Ms([&] { Draw(layer, line, 1); }));
            theirs = std::min(theirs, Ms([&] {
                pixman_image_composite32(PIXMAN_OP_SRC, g, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
            }));
            // The pixel-by-pixel form is slow: fewer runs of it.
            if (i < 2)
                plain = std::min(plain, Ms([&] { Draw(layer, line, 0); }));
        }
        Report(c.what, c.peer, ours, theirs);
        char what[96];
        std::snprintf(what, sizeof what, "  pixel by pixel (%s)", c.what);
        Report(what, c.peer, plain, theirs);
        pixman_image_unref(g);
    }
    pixman_image_unref(target);
}

void GradientThreadCases(int runs)
{
    reru::CImageTile32 layer;
    layer.Resize(kWidth, kHeight);
    for (const TCase& c : kCases) {
        const reru::TGradLine line = LineOf(c);
        double threaded = 1e300, serial = 1e300;
        for (int i = 0; i < runs; ++i) {
            {
                TThreads on(true);
                threaded = std::min(threaded, Ms([&] { Draw(layer, line, 2); }));
            }
            TThreads off(false);
            serial = std::min(serial, Ms([&] { Draw(layer, line, 1); }));
        }
        char what[96];
        std::snprintf(what, sizeof what, "%s, threaded", c.what);
        Report(what, "ours on one thread", threaded, serial);
    }
}

} // namespace peers
