#pragma once

// Per-pixel blend arithmetic of the layer blend modes. Every other kernel
// (row kernels, span fills, dabs) reaches the blend modes through these
// functions, so a result can only differ in one place.
//
// A 32-bit pixel is addressed as four bytes B, G, R, A (straight alpha); a
// 64-bit pixel is the value whose 16-bit parts from low to high are B, G, R, A.

#include <algorithm>
#include <cstdint>

namespace reru {

// floor(x / 255) for x in 0 .. 65025. Beyond that range (the soft-light
// product) the formula drifts from the true quotient; its result is kept
// there too, since stored pictures were made with it.
constexpr uint32_t Div255(uint32_t x)
{
    return (x + 1 + ((x + 1) >> 8)) >> 8;
}

// floor(x / 65535) for products of two 16-bit channels.
constexpr uint64_t Div65535(uint64_t x)
{
    return (x + (x >> 16) + 1) >> 16;
}

// The square-root ramp of soft light: entry i = trunc(255 * sqrt(i / 255)).
class CBlendTable {
public:
    CBlendTable();
    ~CBlendTable();
    CBlendTable(const CBlendTable&) = delete;
    CBlendTable& operator=(const CBlendTable&) = delete;

    uint8_t operator[](int i) const { return table_[i]; }
    const uint8_t* Data() const { return table_; }

private:
    uint8_t* table_;
};

// The one table of the program, built before main runs.
const CBlendTable& GetBlendTable();

// ---------------------------------------------------------------------------
// Per-channel results B(d, s) of the separable modes (d, s in 0 .. 255).

inline uint32_t BlendChannelNormal(uint32_t, uint32_t s) { return s; }
inline uint32_t BlendChannelMul(uint32_t d, uint32_t s) { return Div255(s * d); }
inline uint32_t BlendChannelDiv(uint32_t d, uint32_t s) { return std::min<uint32_t>(255, d * 256 / (s + 1)); }
inline uint32_t BlendChannelOverlay(uint32_t d, uint32_t s)
{
    // 511 rather than 510: white under black gives 254, and stored pictures carry it.
    return d >= 128 ? 255 - Div255((511 - 2 * d) * (255 - s)) : Div255(2 * d * s);
}
inline uint32_t BlendChannelScreen(uint32_t d, uint32_t s) { return 255 - Div255((255 - d) * (255 - s)); }
inline uint32_t BlendChannelLight(uint32_t d, uint32_t s) { return std::max(d, s); }
inline uint32_t BlendChannelDark(uint32_t d, uint32_t s) { return std::min(d, s); }
inline uint32_t BlendChannelDiff(uint32_t d, uint32_t s) { return d > s ? d - s : s - d; }
inline uint32_t BlendChannelExclusion(uint32_t d, uint32_t s)
{
    const uint32_t x = 2 * d * s;
    return d + s - ((x + (x >> 8) + 1) >> 8);
}
inline uint32_t BlendChannelDodge(uint32_t d, uint32_t s) { return std::min<uint32_t>(255, d * 256 / (256 - s)); }
inline uint32_t BlendChannelBurn(uint32_t d, uint32_t s)
{
    return 255 - std::min<uint32_t>(255, (255 - d) * 256 / (s + 1));
}
uint32_t BlendChannelSoftLight(uint32_t d, uint32_t s);
inline uint32_t BlendChannelHardLight(uint32_t d, uint32_t s)
{
    return s >= 128 ? 255 - Div255((255 - d) * 2 * (255 - s)) : Div255(2 * d * s);
}

// Inverse with a strength kc (0 leaves the channel, 255 inverts it exactly).
inline uint8_t InverseChannel(int d, int kc)
{
    return static_cast<uint8_t>(d + kc * (255 - 2 * d) / 255);
}

namespace blend_detail {

// B(d, s) of all three colour channels at once; the separable modes wrap
// their channel function, the hue-chroma-luma modes fill all three together.
using TripleFn = void (*)(const uint8_t* d, const uint8_t* s, uint32_t* b);

template <uint32_t (*B)(uint32_t, uint32_t)>
inline void Separable(const uint8_t* d, const uint8_t* s, uint32_t* b)
{
    b[0] = B(d[0], s[0]);
    b[1] = B(d[1], s[1]);
    b[2] = B(d[2], s[2]);
}

void HueTriple(const uint8_t* d, const uint8_t* s, uint32_t* b);
void SaturationTriple(const uint8_t* d, const uint8_t* s, uint32_t* b);
void ColorTriple(const uint8_t* d, const uint8_t* s, uint32_t* b);
void LuminosityTriple(const uint8_t* d, const uint8_t* s, uint32_t* b);

// Onto an opaque destination: the destination alpha is never written.
template <TripleFn F>
inline void Opaque(uint8_t* d, const uint8_t* s, uint8_t o)
{
    const uint32_t k = Div255(uint32_t(s[3]) * o);
    if (k == 0)
        return;
    uint32_t b[3];
    F(d, s, b);
    if (k == 255) {
        d[0] = uint8_t(b[0]);
        d[1] = uint8_t(b[1]);
        d[2] = uint8_t(b[2]);
        return;
    }
    for (int c = 0; c < 3; ++c)
        d[c] = uint8_t(Div255(b[c] * k + d[c] * (255 - k)));
}

// Onto a destination with alpha: the mode's result is mixed with the plain
// source-over composite by how much of the destination was there.
template <TripleFn F>
inline void Alpha(uint8_t* d, const uint8_t* s, uint8_t o)
{
    const uint32_t r = uint32_t(s[3]) * o;
    const uint32_t sa = Div255(r);
    const uint32_t da = d[3];
    const uint32_t u = r + 255 * da - da * sa;
    if (u == 0)
        return;
    uint32_t f = (u + 510) >> 8;
    if (da != 255)
        f = Div255(da * f);
    uint32_t b[3];
    F(d, s, b);
    const uint32_t dw = (255 - sa) * da;
    for (int c = 0; c < 3; ++c) {
        uint32_t v = b[c];
        if (sa < 255)
            v = Div255(d[c] * (255 - sa) + v * sa);
        if (f < 255) {
            const uint32_t n = (r * s[c] + dw * d[c]) / u;
            v = Div255(f * v + (255 - f) * n);
        }
        d[c] = uint8_t(v);
    }
    d[3] = uint8_t(Div255(u));
}

} // namespace blend_detail

// ---------------------------------------------------------------------------
// Opaque-destination kernels (draw modes 6 to 24): (destination, source, opacity).

inline void BlendNormal(uint8_t* d, const uint8_t* s, uint8_t o)
{
    const uint32_t sa = s[3];
    if (o == 0 || sa == 0)
        return;
    if (sa == 255 && o == 255) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        return;
    }
    const uint32_t k = o == 255 ? sa : Div255(sa * o);
    if (k == 0)
        return;
    for (int c = 0; c < 3; ++c)
        d[c] = uint8_t(Div255(s[c] * k + d[c] * (255 - k)));
}

inline void BlendAdd(uint8_t* d, const uint8_t* s, uint8_t o)
{
    const uint32_t k = Div255(uint32_t(s[3]) * o);
    if (k == 0)
        return;
    for (int c = 0; c < 3; ++c)
        d[c] = uint8_t(std::min<uint32_t>(255, d[c] + Div255(s[c] * k)));
}

inline void BlendMul(uint8_t* d, const uint8_t* s, uint8_t o)
{
    // White multiplies to itself: skip it before any arithmetic.
    if (s[0] == 255 && s[1] == 255 && s[2] == 255)
        return;
    blend_detail::Opaque<blend_detail::Separable<BlendChannelMul>>(d, s, o);
}

inline void BlendDiv(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelDiv>>(d, s, o); }
inline void BlendOverlay(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelOverlay>>(d, s, o); }
inline void BlendScreen(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelScreen>>(d, s, o); }
inline void BlendLight(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelLight>>(d, s, o); }
inline void BlendDark(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelDark>>(d, s, o); }
inline void BlendDiff(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelDiff>>(d, s, o); }
inline void BlendExclusion(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelExclusion>>(d, s, o); }
inline void BlendDodge(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelDodge>>(d, s, o); }
inline void BlendBurn(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelBurn>>(d, s, o); }
void BlendSoftLight(uint8_t* d, const uint8_t* s, uint8_t o);
inline void BlendHardLight(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::Separable<BlendChannelHardLight>>(d, s, o); }
void BlendHue(uint8_t* d, const uint8_t* s, uint8_t o);
void BlendSaturation(uint8_t* d, const uint8_t* s, uint8_t o);
void BlendColor(uint8_t* d, const uint8_t* s, uint8_t o);
void BlendLuminosity(uint8_t* d, const uint8_t* s, uint8_t o);

// ---------------------------------------------------------------------------
// Alpha-destination kernels (draw modes 39 to 57).

inline void BlendNormalAlpha(uint8_t* d, const uint8_t* s, uint8_t o)
{
    const uint32_t r = uint32_t(s[3]) * o;
    const uint32_t sa = Div255(r);
    const uint32_t da = d[3];
    const uint32_t u = r + 255 * da - da * sa;
    if (u == 0)
        return;
    const uint32_t dw = (255 - sa) * da;
    for (int c = 0; c < 3; ++c)
        if (d[c] != s[c])
            d[c] = uint8_t((dw * d[c] + r * s[c]) / u);
    d[3] = uint8_t(Div255(u));
}

inline void BlendAddAlpha(uint8_t* d, const uint8_t* s, uint8_t o)
{
    // Add is already weighted by the source alpha, so it is not pre-mixed.
    const uint32_t r = uint32_t(s[3]) * o;
    const uint32_t sa = Div255(r);
    const uint32_t da = d[3];
    const uint32_t u = r + 255 * da - da * sa;
    if (u == 0)
        return;
    uint32_t f = (u + 510) >> 8;
    if (da != 255)
        f = Div255(da * f);
    const uint32_t dw = (255 - sa) * da;
    for (int c = 0; c < 3; ++c) {
        uint32_t v = std::min<uint32_t>(255, d[c] + Div255(s[c] * sa));
        if (f < 255) {
            const uint32_t n = (r * s[c] + dw * d[c]) / u;
            v = Div255(f * v + (255 - f) * n);
        }
        d[c] = uint8_t(v);
    }
    d[3] = uint8_t(Div255(u));
}

inline void BlendMulAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelMul>>(d, s, o); }
inline void BlendDivAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelDiv>>(d, s, o); }
inline void BlendOverlayAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelOverlay>>(d, s, o); }
inline void BlendScreenAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelScreen>>(d, s, o); }
inline void BlendLightAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelLight>>(d, s, o); }
inline void BlendDarkAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelDark>>(d, s, o); }
inline void BlendDiffAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelDiff>>(d, s, o); }
inline void BlendExclusionAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelExclusion>>(d, s, o); }
inline void BlendDodgeAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelDodge>>(d, s, o); }
inline void BlendBurnAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelBurn>>(d, s, o); }
void BlendSoftLightAlpha(uint8_t* d, const uint8_t* s, uint8_t o);
inline void BlendHardLightAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::Separable<BlendChannelHardLight>>(d, s, o); }
void BlendHueAlpha(uint8_t* d, const uint8_t* s, uint8_t o);
void BlendSaturationAlpha(uint8_t* d, const uint8_t* s, uint8_t o);
void BlendColorAlpha(uint8_t* d, const uint8_t* s, uint8_t o);
void BlendLuminosityAlpha(uint8_t* d, const uint8_t* s, uint8_t o);

// The inverse mode onto a destination with alpha (draw mode 45). Onto opaque
// destinations the row kernels invert inline with InverseChannel.
inline void BlendInverseAlpha(uint8_t* d, const uint8_t* s, uint8_t o)
{
    const uint32_t r = uint32_t(s[3]) * o;
    const uint32_t da = d[3];
    const uint32_t sa = Div255(r);
    const uint32_t u = 255 * da + r - sa * da;
    if (u == 0)
        return;
    const uint32_t w = da * Div255(65025 - r);
    const uint32_t a = Div255(u);
    const uint32_t f = Div255(a * da);
    for (int c = 0; c < 3; ++c) {
        const uint32_t n = (d[c] * w + s[c] * r) / u;
        const int kc = int(Div255((255 - s[c]) * sa));
        const uint32_t i = InverseChannel(d[c], kc);
        d[c] = uint8_t(Div255(i * f + (255 - f) * n));
    }
    d[3] = uint8_t(a);
}

// ---------------------------------------------------------------------------
// 8-bit value kernels: (destination byte, source byte, opacity).

inline void BlendNormal8(uint8_t* d, const uint8_t* s, uint8_t o)
{
    if (o == 0)
        return;
    if (o == 255) {
        *d = *s;
        return;
    }
    *d = uint8_t(Div255(uint32_t(*s) * o + (255u - o) * *d));
}

inline void BlendAdd8(uint8_t* d, const uint8_t* s, uint8_t o)
{
    *d = uint8_t(std::min<uint32_t>(255, *d + Div255(uint32_t(o) * *s)));
}

inline void BlendSub8(uint8_t* d, const uint8_t* s, uint8_t o)
{
    const uint32_t v = Div255(uint32_t(o) * *s);
    *d = uint8_t(*d > v ? *d - v : 0);
}

// ---------------------------------------------------------------------------
// 64-bit kernels. Pixels are values with 16-bit channels B, G, R, A from the
// low word up; opacities are 16-bit (65535 opaque).

constexpr uint32_t Channel64(uint64_t p, int c) { return uint32_t(p >> (16 * c)) & 0xFFFF; }
constexpr uint64_t MakePixel64(uint64_t b, uint64_t g, uint64_t r, uint64_t a)
{
    return b | (g << 16) | (r << 32) | (a << 48);
}

void BlendNormal64(uint64_t* d, const uint64_t* s, uint16_t o);
void BlendNormalAlpha64(uint64_t* d, const uint64_t* s, uint16_t o);
// Opaque 32-bit destination, 64-bit source, opacity byte.
void BlendNormal64To32(uint8_t* d, const uint64_t* s, uint8_t o);

// Source-over of one colour into one 32-bit pixel with an opacity byte: the
// per-pixel blend of the 32-bit images, plain and tiled.
inline void BlendPixelOver32(uint32_t* pixel, uint32_t colour, uint8_t opacity)
{
    uint8_t* d = reinterpret_cast<uint8_t*>(pixel);
    const uint8_t ca = uint8_t(colour >> 24);
    if (d[3] == 0) {
        *pixel = colour;
        if (opacity != 255)
            d[3] = uint8_t((uint32_t(ca) * (opacity + 1u)) >> 8);
        return;
    }
    if (ca == 255 && opacity == 255) {
        *pixel = colour;
        return;
    }
    const uint8_t s[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), ca};
    if (d[3] == 255)
        BlendNormal(d, s, opacity);
    else
        BlendNormalAlpha(d, s, opacity);
}

// The same for a 64-bit pixel with a 16-bit opacity.
inline void BlendPixelOver64(uint64_t* pixel, uint64_t colour, uint16_t opacity)
{
    const uint32_t sa = Channel64(colour, 3);
    const uint32_t da = Channel64(*pixel, 3);
    if (sa == 0)
        return;
    if (da == 0) {
        *pixel = colour;
        if (opacity != 65535)
            *pixel = (colour & 0x0000FFFFFFFFFFFFull) | (Div65535(uint64_t(opacity) * sa) << 48);
        return;
    }
    if (sa == 65535 && opacity == 65535) {
        *pixel = colour;
        return;
    }
    if (da == 65535)
        BlendNormal64(pixel, &colour, opacity);
    else
        BlendNormalAlpha64(pixel, &colour, opacity);
}

// ---------------------------------------------------------------------------
// 2 x 2 block means: top-left pixel of the block and the row stride in pixels.

uint32_t Average2x2_32(const uint32_t* p, int stride);
uint8_t Average2x2_8(const uint8_t* p, int stride);
uint16_t Average2x2_16(const uint16_t* p, int stride);
void Average2x2_64(uint64_t* out, const uint64_t* p, int stride);

} // namespace reru
