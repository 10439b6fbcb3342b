/*
 * Checks per-pixel blend kernels by recomputing each expected byte in plain integer arithmetic and
 * comparing for equality. RefChannel gives the blend of one destination and source byte; RefOpaque
 * mixes that result into an opaque pixel, and RefAlpha composites it onto a pixel with its own
 * alpha. The kSeparable table pairs each mode with its two kernels, so two loops cover the twelve
 * modes. The remaining tests spell out their formulas inline for normal, add, inverse, hue and
 * luma, 8-bit, 64-bit and block-mean functions. Truncation order matters throughout: dividing at a
 * different step shifts results by one.
 */
#include "image/BlendModes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace reru {
namespace {

// A reference written from the blend formulas with plain integer division,
// independent of the kernels' own helpers. Only soft light's triple product,
// which leaves the exact range of the shift division, repeats the shift.
int Shift255(int x) { return (x + 1 + ((x + 1) >> 8)) >> 8; }

// Truncates instead of rounding: entry 1 is 255 * sqrt(1/255) = 15.97, stored as 15. The ends map
// to themselves, 0 to 0 and 255 to 255.
int SqrtRamp(int i) { return i == 0 ? 0 : int(255.0 * std::sqrt(i / 255.0)); }

enum class M { Mul, Div, Overlay, Screen, Light, Dark, Diff, Exclusion, Dodge, Burn, SoftLight, HardLight };

// Takes the destination byte first and the source second; the order matters for modes such as
// overlay, dodge and soft light. Both must lie in 0..255.
int RefChannel(M m, int d, int s)
{
    switch (m) {
    case M::Mul: return s * d / 255;
    // The + 1 keeps the divisor at 1 or more when s is 0, and the cap is needed because the
    // quotient can pass a byte: d = 200, s = 0 gives 51200.
    case M::Div: return std::min(255, d * 256 / (s + 1));
    case M::Overlay: return d >= 128 ? 255 - (511 - 2 * d) * (255 - s) / 255 : 2 * d * s / 255;
    case M::Screen: return 255 - (255 - d) * (255 - s) / 255;
    case M::Light: return std::max(d, s);
    case M::Dark: return std::min(d, s);
    case M::Diff: return std::abs(d - s);
    // Two whites give x = 130050, then (130050 + 508 + 1) / 256 = 509, so the result is 510 - 509
    // = 1 and not 0.
    case M::Exclusion: {
        const int x = 2 * d * s;
        return d + s - (x + x / 256 + 1) / 256;
    }
    // The divisor runs from 256 down to 1, so a white source divides by 1 and the cap does the
    // rest: d = 10 gives 2560, then 255. Black stays black even there, since its numerator is 0.
    case M::Dodge: return std::min(255, d * 256 / (256 - s));
    case M::Burn: return 255 - std::min(255, (255 - d) * 256 / (s + 1));
    case M::SoftLight:
        if (s >= 128)
            return SqrtRamp(d) * (2 * s - 255) / 255 + 2 * d * (255 - s) / 255;
        // The product can reach 255 * 255 * 255, and there the shift and a true division part
        // ways. For d = 51, s = 15 it is 585225: the shift gives 2294, then 8, plus 6 makes 14,
        // while exact division would give 2295, then 9, and 15.
        return Shift255(d * d * (255 - 2 * s)) / 255 + 2 * s * d / 255;
    case M::HardLight: return s >= 128 ? 255 - (255 - d) * 2 * (255 - s) / 255 : 2 * d * s / 255;
    }
    // Reached just when a mode has no case above; -1 lies outside the byte range.
    return -1;
}

using Kernel = void (*)(uint8_t*, const uint8_t*, uint8_t);

// Ties one channel formula to two kernels: the opaque one leaves the destination alpha as it was,
// the alpha one also writes the combined alpha.
struct SeparableCase {
    const char* name;
    M mode;
    Kernel opaque;
    Kernel alpha;
};

// A new separable mode needs its formula in RefChannel and a row here; both separable loops then
// pick it up.
const SeparableCase kSeparable[] = {
    {"mul", M::Mul, BlendMul, BlendMulAlpha},
    {"div", M::Div, BlendDiv, BlendDivAlpha},
    {"overlay", M::Overlay, BlendOverlay, BlendOverlayAlpha},
    {"screen", M::Screen, BlendScreen, BlendScreenAlpha},
    {"light", M::Light, BlendLight, BlendLightAlpha},
    {"dark", M::Dark, BlendDark, BlendDarkAlpha},
    {"diff", M::Diff, BlendDiff, BlendDiffAlpha},
    {"exclusion", M::Exclusion, BlendExclusion, BlendExclusionAlpha},
    {"dodge", M::Dodge, BlendDodge, BlendDodgeAlpha},
    {"burn", M::Burn, BlendBurn, BlendBurnAlpha},
    {"softlight", M::SoftLight, BlendSoftLight, BlendSoftLightAlpha},
    {"hardlight", M::HardLight, BlendHardLight, BlendHardLightAlpha},
};

// Reference of the opaque-destination mix of one channel.
int RefOpaque(M m, int d, int s, int sa, int o)
{
    // Alpha and opacity are merged and truncated before any colour is touched: sa = 77, o = 200
    // gives 15400 / 255 = 60. A product below 255 therefore counts as no source at all.
    const int k = sa * o / 255;
    if (k == 0)
        return d;
    const int b = RefChannel(m, d, s);
    // One division after the sum, so the two parts are not truncated separately. The k == 255
    // branch gives what the formula would, because b * 255 / 255 is b.
    return k == 255 ? b : (b * k + d * (255 - k)) / 255;
}

// Reference of the alpha-destination composite: returns the new channel and alpha.
std::pair<int, int> RefAlpha(M m, int d, int s, int da, int sa, int o)
{
    // r keeps the full-precision source weight while sa2 is its truncated byte. u is the combined
    // alpha scaled by 255; for da = 128 under a full source it is 65025 + 32640 - 32640 = 65025,
    // alpha 255.
    const int r = sa * o;
    const int sa2 = r / 255;
    const int u = r + 255 * da - da * sa2;
    // Zero needs both r and da to be 0; leaving here also protects the division by u below. A tiny
    // source still counts: sa = o = 1 over da = 0 gives u = 1, so the source colour is written
    // although the alpha stays 0.
    if (u == 0)
        return {d, da};
    int b = RefChannel(m, d, s);
    if (sa2 < 255)
        b = (d * (255 - sa2) + b * sa2) / 255;
    // Approximates u / 255 but leans upward, so an opaque destination gets at least 255: u = 65025
    // gives 65535 / 256 = 255. It can also reach 256, which is why the test below is f < 255 and
    // not f != 255.
    int f = (u + 510) / 256;
    if (da != 255)
        f = da * f / 255;
    int out = b;
    if (f < 255) {
        // The weights r and (255 - sa2) * da add up to u exactly, so n is a weighted mean and
        // stays within a byte. It is the plain composite that takes over as the destination gets
        // more transparent.
        const int n = (r * s + (255 - sa2) * da * d) / u;
        out = (f * b + (255 - f) * n) / 255;
    }
    return {out, u / 255};
}

// Blue comes first, so Px(0, 0, 255, 255) is opaque red. The casts keep the low eight bits, so
// arguments should already be in 0..255.
std::array<uint8_t, 4> Px(int b, int g, int r, int a) { return {uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)}; }

// 65025 is 255 * 255, the largest product of two bytes, so the loop covers each value such a
// product can take.
TEST(BlendModes, ShiftDivisionIsExactOverTheProductRange)
{
    for (uint32_t x = 0; x <= 65025; ++x)
        ASSERT_EQ(Div255(x), x / 255) << x;
    // Past the range the shift formula is the system's result, not the quotient.
    EXPECT_EQ(Div255(16581375), 65024u);
    // The inputs straddle the first step of the quotient (65534 gives 0, 65535 gives 1) and
    // include 65535 * 65535, the largest product of two 16-bit channels.
    for (uint64_t x : {0ull, 1ull, 65534ull, 65535ull, 65536ull, 4294836225ull, 123456789ull})
        EXPECT_EQ(Div65535(x), x / 65535) << x;
}

// The literal pairs pin the table without relying on floating point here; the loop then compares
// the full table with the computed ramp. Rounding instead of truncating would break entries 1
// (15.97) and 128 (180.67).
TEST(BlendModes, SquareRootTableEntries)
{
    const CBlendTable& t = GetBlendTable();
    const std::pair<int, int> cases[] = {{0, 0}, {1, 15}, {2, 22}, {16, 63}, {64, 127}, {128, 180}, {192, 221}, {254, 254}, {255, 255}};
    for (auto [i, v] : cases)
        EXPECT_EQ(t[i], v) << "entry " << i;
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(t[i], SqrtRamp(i)) << i;
}

// Literal results guard the cases where a slightly different constant or rounding would go
// unnoticed if the reference were changed along with the kernels. Arguments are destination, then
// source.
TEST(BlendModes, PinnedChannelResults)
{
    struct Case {
        const char* what;
        uint32_t got;
        uint32_t want;
    } cases[] = {
        {"overlay white under black uses 511", BlendChannelOverlay(255, 0), 254},
        {"exclusion of two whites", BlendChannelExclusion(255, 255), 1},
        {"exclusion of two blacks", BlendChannelExclusion(0, 0), 0},
        {"soft light reads the square-root ramp", BlendChannelSoftLight(64, 255), 127},
        {"soft light keeps the shift division past 65025", BlendChannelSoftLight(51, 15), 14},
        {"div caps at 255", BlendChannelDiv(200, 0), 255},
        {"dodge caps at 255", BlendChannelDodge(10, 255), 255},
        {"burn floors at 0", BlendChannelBurn(0, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

// Every (d, s) pair of every separable mode, at full source alpha and
// opacity and at mixes in between.
TEST(BlendModes, SeparableOpaqueKernelsMatchReferenceExhaustively)
{
    // The pairs give effective weights 255, 128, 128, 60, 1, 0 and 0, which reaches the
    // full-strength, mixing and untouched paths of RefOpaque.
    const std::pair<int, int> mixes[] = {{255, 255}, {255, 128}, {128, 255}, {77, 200}, {1, 255}, {255, 0}, {0, 255}};
    for (const SeparableCase& m : kSeparable) {
        for (auto [sa, o] : mixes) {
            for (int d = 0; d < 256; ++d) {
                for (int s = 0; s < 256; ++s) {
                    // Three channels, three different pairs; white sources are kept out
                    // of the blue channel so that the multiply white skip stays out of it.
                    auto dst = Px(d, s, 255 - d, 200);
                    const auto src = Px(s, d, s, sa);
                    m.opaque(dst.data(), src.data(), uint8_t(o));
                    // The source bytes are s, d, s, so the pixel is white only if both are 255.
                    // Multiply then leaves the destination alone; the reference would agree, since
                    // 255 * d / 255 is d.
                    const bool mulWhite = m.mode == M::Mul && s == 255 && d == 255;
                    const int want0 = mulWhite ? d : RefOpaque(m.mode, d, s, sa, o);
                    const int want1 = mulWhite ? s : RefOpaque(m.mode, s, d, sa, o);
                    const int want2 = mulWhite ? 255 - d : RefOpaque(m.mode, 255 - d, s, sa, o);
                    ASSERT_EQ(dst[0], want0) << m.name << " d=" << d << " s=" << s << " sa=" << sa << " o=" << o;
                    ASSERT_EQ(dst[1], want1) << m.name << " d=" << s << " s=" << d << " sa=" << sa << " o=" << o;
                    ASSERT_EQ(dst[2], want2) << m.name << " d=" << 255 - d << " s=" << s;
                    ASSERT_EQ(dst[3], 200) << m.name << ": opaque kernels keep the destination alpha";
                }
            }
        }
    }
}

// Alphas are sampled because the colour pairs are already exhaustive: 12 modes * 6 * 3 * 5 * 65536
// pairs is about 70 million kernel calls, and each added sample multiplies that.
TEST(BlendModes, SeparableAlphaKernelsMatchReferenceOverSampledAlphas)
{
    const int alphas[] = {0, 1, 77, 128, 254, 255};
    const int opacities[] = {1, 100, 255};
    const int destAlphas[] = {0, 1, 128, 254, 255};
    for (const SeparableCase& m : kSeparable) {
        for (int sa : alphas)
            for (int o : opacities)
                for (int da : destAlphas)
                    for (int d = 0; d < 256; ++d)
                        for (int s = 0; s < 256; ++s) {
                            auto dst = Px(d, s, 255 - d, da);
                            const auto src = Px(s, d, s, sa);
                            m.alpha(dst.data(), src.data(), uint8_t(o));
                            // Multiply gets no exception for white here. A full white source over
                            // da = 0 must still raise the alpha to 255, so skipping white in the
                            // alpha kernel would fail.
                            const auto w0 = RefAlpha(m.mode, d, s, da, sa, o);
                            const auto w1 = RefAlpha(m.mode, s, d, da, sa, o);
                            const auto w2 = RefAlpha(m.mode, 255 - d, s, da, sa, o);
                            ASSERT_EQ(dst[0], w0.first) << m.name << " d=" << d << " s=" << s << " da=" << da << " sa=" << sa << " o=" << o;
                            ASSERT_EQ(dst[1], w1.first) << m.name << " d=" << s << " s=" << d << " da=" << da << " sa=" << sa << " o=" << o;
                            ASSERT_EQ(dst[2], w2.first) << m.name;
                            // The combined alpha does not depend on colour, so the value from the
                            // first channel serves for the pixel.
                            ASSERT_EQ(dst[3], w0.second) << m.name << " alpha";
                        }
    }
}

TEST(BlendModes, NormalAddAndMultiplySpecialCases)
{
    // Normal: full source copies the colour, keeps the alpha; empty source or opacity leaves it.
    auto d = Px(10, 20, 30, 99);
    auto s = Px(200, 100, 50, 255);
    BlendNormal(d.data(), s.data(), 255);
    EXPECT_EQ(d, Px(200, 100, 50, 99));
    d = Px(10, 20, 30, 99);
    BlendNormal(d.data(), Px(200, 100, 50, 0).data(), 255);
    EXPECT_EQ(d, Px(10, 20, 30, 99));
    BlendNormal(d.data(), s.data(), 0);
    EXPECT_EQ(d, Px(10, 20, 30, 99));
    // Half opacity: k = floor(255 * 128 / 255) = 128.
    BlendNormal(d.data(), s.data(), 128);
    // Blue works out as (25600 + 1270) / 255 = 105. The weights 128 and 127 sum to 255, and the
    // destination alpha 99 plays no part.
    EXPECT_EQ(d, Px((200 * 128 + 10 * 127) / 255, (100 * 128 + 20 * 127) / 255, (50 * 128 + 30 * 127) / 255, 99));

    // Add saturates and is weighted by alpha times opacity.
    for (int dv = 0; dv < 256; dv += 5)
        for (int sv = 0; sv < 256; sv += 3)
            for (int o : {255, 128, 3}) {
                auto dd = Px(dv, dv, dv, 255);
                BlendAdd(dd.data(), Px(sv, 255 - sv, sv, 200).data(), uint8_t(o));
                // Truncated before it meets the colour: o = 3 gives k = 2, so a source byte of 126
                // adds 252 / 255 = 0.
                const int k = 200 * o / 255;
                ASSERT_EQ(dd[0], std::min(255, dv + sv * k / 255));
                ASSERT_EQ(dd[1], std::min(255, dv + (255 - sv) * k / 255));
            }

    // A white multiply source is skipped, whatever its alpha.
    d = Px(1, 2, 3, 4);
    BlendMul(d.data(), Px(255, 255, 255, 128).data(), 255);
    EXPECT_EQ(d, Px(1, 2, 3, 4));
}

TEST(BlendModes, NormalAndAddOntoAlphaMatchReference)
{
    for (int da : {0, 1, 100, 255})
        for (int sa : {0, 1, 128, 255})
            for (int o : {0, 1, 200, 255})
                for (int dv = 0; dv < 256; dv += 3)
                    for (int sv = 0; sv < 256; sv += 5) {
                        const int r = sa * o, sa2 = r / 255, u = r + 255 * da - da * sa2;
                        auto n = Px(dv, sv, dv, da);
                        BlendNormalAlpha(n.data(), Px(sv, sv, 255 - dv, sa).data(), uint8_t(o));
                        auto a = Px(dv, sv, dv, da);
                        BlendAddAlpha(a.data(), Px(sv, sv, 255 - dv, sa).data(), uint8_t(o));
                        if (u == 0) {
                            ASSERT_EQ(n, Px(dv, sv, dv, da));
                            ASSERT_EQ(a, Px(dv, sv, dv, da));
                            continue;
                        }
                        // The weights sum to u, so equal channels would come out unchanged from
                        // the formula too; the shortcut must not alter a result.
                        const int wn0 = dv == sv ? dv : ((255 - sa2) * da * dv + r * sv) / u;
                        ASSERT_EQ(n[0], wn0);
                        ASSERT_EQ(n[1], sv) << "equal channels stay";
                        ASSERT_EQ(n[3], u / 255);
                        int f = (u + 510) / 256;
                        if (da != 255)
                            f = da * f / 255;
                        const int b = std::min(255, dv + sv * sa2 / 255);
                        const int nn = (r * sv + (255 - sa2) * da * dv) / u;
                        // With dv = 0, sv = 255, da = 100, sa = 128, o = 255: u = 45340, f = 179
                        // then 70, b = 128, nn = 183, and the channel is (70 * 128 + 185 * 183) /
                        // 255 = 167.
                        ASSERT_EQ(a[0], f < 255 ? (f * b + (255 - f) * nn) / 255 : b)
                            << "dv=" << dv << " sv=" << sv << " da=" << da << " sa=" << sa << " o=" << o;
                        ASSERT_EQ(a[3], u / 255);
                    }
}

TEST(BlendModes, InverseStrengthAndAlphaKernel)
{
    for (int d = 0; d < 256; ++d) {
        EXPECT_EQ(InverseChannel(d, 255), 255 - d);
        EXPECT_EQ(InverseChannel(d, 0), d);
    }
    // The offset 14500 / 255 = 56.86 is cut to 56 before subtracting, giving 144; flooring the
    // signed offset would give 143.
    EXPECT_EQ(InverseChannel(200, 100), 200 - 100 * 145 / 255) << "truncates toward zero";

    for (int da : {0, 1, 90, 255})
        for (int sa : {0, 3, 128, 255})
            for (int o : {1, 128, 255})
                for (int dv = 0; dv < 256; dv += 7)
                    for (int sv = 0; sv < 256; sv += 11) {
                        auto dst = Px(dv, dv, dv, da);
                        BlendInverseAlpha(dst.data(), Px(sv, sv, sv, sa).data(), uint8_t(o));
                        const int r = sa * o, u = 255 * da + r - (r / 255) * da;
                        if (u == 0) {
                            ASSERT_EQ(dst, Px(dv, dv, dv, da));
                            continue;
                        }
                        // This weight truncates differently from the (255 - sa2) * da used for the
                        // other modes. For r = 384 the factor is 64641 / 255 = 253, where 255 -
                        // 384 / 255 would be 254.
                        const int w = da * ((65025 - r) / 255);
                        const int n = (dv * w + sv * r) / u;
                        const int a = u / 255;
                        // Strength grows as the source darkens: black inverts fully and white
                        // gives 0. The next line then moves dv towards 255 - dv by that share,
                        // truncating toward zero.
                        const int kc = (255 - sv) * (r / 255) / 255;
                        const int i = dv + kc * (255 - 2 * dv) / 255;
                        const int f = a * da / 255;
                        ASSERT_EQ(dst[0], (i * f + (255 - f) * n) / 255) << dv << " " << sv << " " << da << " " << sa << " " << o;
                        ASSERT_EQ(dst[3], a);
                    }
    // Black at full strength onto an opaque pixel inverts it.
    auto dst = Px(0, 100, 255, 255);
    BlendInverseAlpha(dst.data(), Px(0, 0, 0, 255).data(), 255);
    EXPECT_EQ(dst, Px(255, 155, 0, 255));
}

TEST(BlendModes, HueChromaLumaKernels)
{
    // Hue onto an opaque grey leaves it; onto a half-transparent grey it composites
    // the grey of the pixel's own luma.
    auto grey = Px(90, 90, 90, 255);
    BlendHue(grey.data(), Px(0, 0, 255, 255).data(), 255);
    EXPECT_EQ(grey, Px(90, 90, 90, 255));

    auto greyAlpha = Px(90, 90, 90, 128);
    BlendHueAlpha(greyAlpha.data(), Px(0, 0, 255, 255).data(), 255);
    // Opaque source: f = floor(128 * 255 / 255) = 128, B = the pixel's own grey
    // (trunc(255 * luma), 89 or 90 by rounding of the weights), N = the red source.
    EXPECT_EQ(greyAlpha[3], 255);
    // The pixel must match for one single b across its three channels: 89 gives red 171 with green
    // and blue 44, 90 gives 172 with 45. Mixing the two sets does not pass.
    bool matched = false;
    for (int b : {89, 90})
        matched |= greyAlpha[2] == (128 * b + 127 * 255) / 255 && greyAlpha[1] == 128 * b / 255 &&
                   greyAlpha[0] == 128 * b / 255;
    EXPECT_TRUE(matched) << int(greyAlpha[2]) << "," << int(greyAlpha[1]) << "," << int(greyAlpha[0]);

    // Luminosity of white onto a colour gives white; of black gives black.
    auto c = Px(30, 160, 220, 255);
    BlendLuminosity(c.data(), Px(255, 255, 255, 255).data(), 255);
    EXPECT_EQ(c, Px(255, 255, 255, 255));
    c = Px(30, 160, 220, 255);
    BlendLuminosity(c.data(), Px(0, 0, 0, 255).data(), 255);
    EXPECT_EQ(c, Px(0, 0, 0, 255));

    // Color of a pure red onto mid grey keeps the grey's luma: red with luma 0.5
    // is brighter than pure red, so green and blue rise together.
    c = Px(128, 128, 128, 255);
    BlendColor(c.data(), Px(0, 0, 255, 255).data(), 255);
    EXPECT_EQ(c[2], 255);
    EXPECT_EQ(c[0], c[1]);
    // Red saturates at 255, so green and blue must carry the rest: 0.3 * 255 + 0.7 * x = 128 gives
    // x of about 73.6. The tolerance of two levels absorbs the conversion to bytes.
    const double luma = (0.3 * c[2] + 0.59 * c[1] + 0.11 * c[0]) / 255.0;
    EXPECT_NEAR(luma, 128 / 255.0, 2.0 / 255);

    // Saturation of a grey source turns the pixel grey at its own luma.
    c = Px(30, 160, 220, 255);
    BlendSaturation(c.data(), Px(50, 50, 50, 255).data(), 255);
    EXPECT_EQ(c[0], c[1]);
    EXPECT_EQ(c[1], c[2]);
    EXPECT_NEAR(c[0], 0.3 * 220 + 0.59 * 160 + 0.11 * 30, 1.0);
}

TEST(BlendModes, ValueKernels8)
{
    for (int d = 0; d < 256; d += 3)
        for (int s = 0; s < 256; s += 5)
            for (int o : {0, 1, 128, 255}) {
                // The kernels write in place, so each one gets its own copy of d.
                uint8_t dn = uint8_t(d), da = uint8_t(d), ds = uint8_t(d), sv = uint8_t(s);
                BlendNormal8(&dn, &sv, uint8_t(o));
                BlendAdd8(&da, &sv, uint8_t(o));
                BlendSub8(&ds, &sv, uint8_t(o));
                ASSERT_EQ(dn, o == 0 ? d : o == 255 ? s : (s * o + (255 - o) * d) / 255);
                // The weighted source is truncated before the sum, so at o = 1 only s = 255
                // changes anything, by 1.
                ASSERT_EQ(da, std::min(255, d + o * s / 255));
                ASSERT_EQ(ds, std::max(0, d - o * s / 255));
            }
}

// Packs blue into the lowest 16 bits and alpha into the highest. A value above 65535 would spill
// into the next channel.
uint64_t P64(uint64_t b, uint64_t g, uint64_t r, uint64_t a) { return b | g << 16 | r << 32 | a << 48; }
// Equals x / 65535 exactly for x up to 65535 * 65535: 65534 gives 0 and 65535 gives 65536 / 65536
// = 1.
uint64_t Q(uint64_t x) { return (x + x / 65536 + 1) / 65536; }

TEST(BlendModes, Kernels64)
{
    const uint32_t vals[] = {0, 1, 255, 256, 32768, 65280, 65534, 65535};
    for (uint32_t da : vals)
        for (uint32_t sa : vals)
            for (uint32_t o : {0u, 1u, 40000u, 65535u})
                for (uint32_t dv : vals)
                    for (uint32_t sv : vals) {
                        const uint64_t d0 = P64(dv, sv, 12345, da), s0 = P64(sv, sv, 54321, sa);
                        uint64_t n = d0;
                        BlendNormal64(&n, &s0, uint16_t(o));
                        uint64_t want = d0;
                        if (o != 0 && sa != 0) {
                            if (sa == 65535 && o == 65535)
                                want = P64(sv, sv, 54321, da);
                            else {
                                // Taking sa directly at full opacity matches the product path,
                                // since Q(65535 * sa) is sa.
                                const uint64_t l = o == 65535 ? sa : Q(uint64_t(o) * sa);
                                want = P64(Q(l * sv + dv * (65535 - l)), Q(l * sv + sv * (65535 - l)),
                                           Q(l * 54321 + 12345 * (65535 - l)), da);
                            }
                        }
                        ASSERT_EQ(n, want) << dv << " " << sv << " " << da << " " << sa << " " << o;

                        uint64_t a = d0;
                        BlendNormalAlpha64(&a, &s0, uint16_t(o));
                        const uint64_t sa2 = Q(uint64_t(o) * sa);
                        const uint64_t aa = Q(uint64_t(o) * sa + 65535ull * da - sa2 * da);
                        // Tested after the division, unlike the 8-bit composite: sa = o = 1 over
                        // da = 0 has a product of 1, which Q turns into 0, so the pixel stays as
                        // it was.
                        if (aa == 0) {
                            ASSERT_EQ(a, d0);
                        } else {
                            const uint64_t w = Q((65535 - sa2) * da);
                            // The equality shortcut is needed here, because w + sa2 can fall one
                            // short of aa. With o = 40000 and sa = da = 32768, sa2 = 20000 and w =
                            // 22767 but aa = 42768, so equal channels of 65535 would drop to
                            // 65533.
                            auto ch = [&](uint64_t dc, uint64_t sc) { return dc == sc ? dc : (w * dc + sc * sa2) / aa; };
                            ASSERT_EQ(a, P64(ch(dv, sv), sv, ch(12345, 54321), aa));
                            // Beyond a range check: a larger quotient would run into the
                            // neighbouring channel when packed.
                            ASSERT_LE(ch(dv, sv), 65535u);
                        }
                    }

    // Onto an opaque 32-bit pixel: a full 16-bit source at full opacity lands on its high bytes.
    uint8_t d[4] = {10, 20, 30, 77};
    const uint64_t s = P64(0xFF00, 0x1200, 0x8080, 65535);
    BlendNormal64To32(d, &s, 255);
    EXPECT_EQ(d[0], 0xFF);
    EXPECT_EQ(d[1], 0x12);
    EXPECT_EQ(d[2], 0x80);
    EXPECT_EQ(d[3], 77);
    const uint64_t clear = P64(0xFF00, 0xFF00, 0xFF00, 0);
    BlendNormal64To32(d, &clear, 255);
    EXPECT_EQ(d[0], 0xFF);
    EXPECT_EQ(d[1], 0x12) << "a transparent source leaves the pixel";
}

TEST(BlendModes, BlockMeans)
{
    const uint32_t transparent[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    EXPECT_EQ(Average2x2_32(transparent, 2), 0u);
    // Channel sums are truncated after dividing by four: blue is (255 + 3) / 4 = 64, or 0x40, and
    // green and red land there as well.
    const uint32_t opaque[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF010203};
    EXPECT_EQ(Average2x2_32(opaque, 2), 0xFF404040u);
    // One opaque red and three transparent pixels: the colour is all red, alpha a quarter.
    const uint32_t mixed[4] = {0xFFFF0000, 0x0000FF00, 0x000000FF, 0x00000000};
    EXPECT_EQ(Average2x2_32(mixed, 2), 0x3FFF0000u);
    // The block is read through the stride, not as four consecutive pixels.
    const uint32_t wide[6] = {0xFF000000, 0xFF000004, 0x12345678, 0xFF000008, 0xFF00000C, 0x12345678};
    EXPECT_EQ(Average2x2_32(wide, 3), 0xFF000006u);

    const uint8_t g[4] = {1, 2, 3, 5};
    EXPECT_EQ(Average2x2_8(g, 2), 2);
    const uint16_t h[4] = {65535, 65535, 65535, 65532};
    // The sum is 262137, more than 16 bits hold, so the mean needs a wider accumulator; 65534.25
    // is then cut to 65534.
    EXPECT_EQ(Average2x2_16(h, 2), 65534);

    // Starts non-zero so that a function which returns without writing the transparent result
    // would be caught.
    uint64_t out = 1;
    const uint64_t t64[4] = {P64(1, 2, 3, 0), 0, 0, 0};
    Average2x2_64(&out, t64, 2);
    EXPECT_EQ(out, 0u);
    const uint64_t o64[4] = {P64(4, 0, 0, 65535), P64(0, 4, 0, 65535), P64(0, 0, 4, 65535), P64(4, 4, 4, 65535)};
    Average2x2_64(&out, o64, 2);
    EXPECT_EQ(out, P64(2, 2, 2, 65535));
    const uint64_t h64[4] = {P64(1000, 0, 0, 40000), P64(3000, 0, 0, 20000), 0, 0};
    Average2x2_64(&out, h64, 2);
    // Colours are weighted by alpha: the quarter alphas 10000 and 5000 give 25000000 / 15000 =
    // 1666 for blue, where a plain mean of the four pixels would give 1000.
    EXPECT_EQ(out, P64((10000 * 1000 + 5000 * 3000) / 15000, 0, 0, 15000));
}

} // namespace
} // namespace reru
