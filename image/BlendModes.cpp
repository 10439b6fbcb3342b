/*
 * Computes the blend results that are not inline in the header: soft light, the modes that swap
 * hue, chroma or luma, source-over for 64-bit pixels, and 2 x 2 block means. For a 32-bit mode, a
 * triple function gives the unweighted result of the three colour channels, and the Opaque or
 * Alpha template then weights it by source alpha and opacity and stores it. The 64-bit kernels do
 * their own weighting. Soft light depends on one shared square-root table, filled during static
 * initialisation and only read afterwards.
 */
#include "image/BlendModes.h"

#include <cmath>

#include "image/ColorModels.h"

namespace reru {

CBlendTable::CBlendTable() : table_(new uint8_t[256])
{
    // The cast drops the fraction: entry 64 is 255 * sqrt(64 / 255) = 127.7 and is stored as 127.
    table_[0] = 0;
    for (int i = 1; i < 256; ++i)
        table_[i] = static_cast<uint8_t>(static_cast<int>(255.0 * std::sqrt(i / 255.0)));
}

CBlendTable::~CBlendTable()
{
    delete[] table_;
}

namespace {
// The order of static initialisers across source files is not fixed, so code elsewhere that runs
// before main must not count on this table.
const CBlendTable g_blendTable;
}

const CBlendTable& GetBlendTable()
{
    return g_blendTable;
}

// A source from 128 up pulls d towards its square root, a lower one towards its square. With s =
// 255 the result is the table entry itself. With d = 255 and s = 0 the inner division turns
// 16581375 into 65024 and the outer one gives 254.
uint32_t BlendChannelSoftLight(uint32_t d, uint32_t s)
{
    if (s >= 128)
        return Div255(g_blendTable[int(d)] * (2 * s - 255)) + Div255(2 * d * (255 - s));
    // d * d * (255 - 2s) runs past 65025; the shift division is kept there on purpose.
    return Div255(Div255(d * d * (255 - 2 * s))) + Div255(2 * s * d);
}

void BlendSoftLight(uint8_t* d, const uint8_t* s, uint8_t o)
{
    blend_detail::Opaque<blend_detail::Separable<BlendChannelSoftLight>>(d, s, o);
}

void BlendSoftLightAlpha(uint8_t* d, const uint8_t* s, uint8_t o)
{
    blend_detail::Alpha<blend_detail::Separable<BlendChannelSoftLight>>(d, s, o);
}

// ---------------------------------------------------------------------------
// Hue-chroma-luma modes.

namespace {

// Shifting the bytes together puts B in the low byte whatever the byte order of the machine.
uint32_t PixelValue(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Clamps while the value is still signed; cast first, -3 would become a huge unsigned number and
// break the 0 .. 255 range the weighting relies on.
uint32_t ClampByte(int v)
{
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

// The conversion yields R, G, B, while b is indexed in pixel byte order, so the first and last are
// swapped here.
void FromHCY(double h, double c, double y, uint32_t* b)
{
    int r, g, bl;
    HCYToRGB(h, c, y, r, g, bl);
    b[0] = ClampByte(bl);
    b[1] = ClampByte(g);
    b[2] = ClampByte(r);
}

} // namespace

namespace blend_detail {

namespace {

// Each mode keeps the hue, chroma and luma of the destination but for the
// ones it takes from the source.
template <bool kSourceHue, bool kSourceChroma, bool kSourceLuma>
void MixHCY(const uint8_t* d, const uint8_t* s, uint32_t* b)
{
    // Both pixels are split in full, and the template flags then pick which side each component
    // comes from. Colour, for instance, joins the source's hue and chroma to the destination's
    // luma.
    double dh, dc, dy, sh, sc, sy;
    RGBToHCY(PixelValue(d), dh, dc, dy);
    RGBToHCY(PixelValue(s), sh, sc, sy);
    FromHCY(kSourceHue ? sh : dh, kSourceChroma ? sc : dc, kSourceLuma ? sy : dy, b);
}

} // namespace

void HueTriple(const uint8_t* d, const uint8_t* s, uint32_t* b) { MixHCY<true, false, false>(d, s, b); }
void SaturationTriple(const uint8_t* d, const uint8_t* s, uint32_t* b) { MixHCY<false, true, false>(d, s, b); }
void ColorTriple(const uint8_t* d, const uint8_t* s, uint32_t* b) { MixHCY<true, true, false>(d, s, b); }
void LuminosityTriple(const uint8_t* d, const uint8_t* s, uint32_t* b) { MixHCY<false, false, true>(d, s, b); }

} // namespace blend_detail

void BlendHue(uint8_t* d, const uint8_t* s, uint8_t o)
{
    // A grey has no hue to replace; on an opaque pixel it stays as it is.
    if (d[0] == d[1] && d[1] == d[2])
        return;
    blend_detail::Opaque<blend_detail::HueTriple>(d, s, o);
}

void BlendSaturation(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::SaturationTriple>(d, s, o); }
void BlendColor(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::ColorTriple>(d, s, o); }
void BlendLuminosity(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Opaque<blend_detail::LuminosityTriple>(d, s, o); }
// Has no early return for greys, because the destination alpha must still be updated.
void BlendHueAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::HueTriple>(d, s, o); }
void BlendSaturationAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::SaturationTriple>(d, s, o); }
void BlendColorAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::ColorTriple>(d, s, o); }
void BlendLuminosityAlpha(uint8_t* d, const uint8_t* s, uint8_t o) { blend_detail::Alpha<blend_detail::LuminosityTriple>(d, s, o); }

// ---------------------------------------------------------------------------
// 64-bit kernels.

void BlendNormal64(uint64_t* d, const uint64_t* s, uint16_t o)
{
    const uint64_t src = *s, dst = *d;
    const uint64_t sa = Channel64(src, 3);
    if (o == 0 || sa == 0)
        return;
    // Full strength replaces the colour bits only; the top 16 bits keep the destination alpha.
    if (sa == 65535 && o == 65535) {
        *d = (dst & 0xFFFF000000000000ull) | (src & 0x0000FFFFFFFFFFFFull);
        return;
    }
    // l and 65535 - l add up to 65535, so a weight that rounds down to 0 gives back the old colour
    // exactly.
    const uint64_t l = o == 65535 ? sa : Div65535(uint64_t(o) * sa);
    uint64_t c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = Div65535(l * Channel64(src, i) + Channel64(dst, i) * (65535 - l));
    *d = MakePixel64(c[0], c[1], c[2], Channel64(dst, 3));
}

void BlendNormalAlpha64(uint64_t* d, const uint64_t* s, uint16_t o)
{
    const uint64_t src = *s, dst = *d;
    const uint64_t r = uint64_t(o) * Channel64(src, 3);
    const uint64_t da = Channel64(dst, 3);
    const uint64_t sa = Div65535(r);
    // Union of both alphas: 32768 over 32768 at full opacity gives 49151. A result of 0 must leave
    // here, since a is the divisor below.
    const uint64_t a = Div65535(r + 65535 * da - sa * da);
    if (a == 0)
        return;
    const uint64_t w = Div65535((65535 - sa) * da);
    uint64_t c[3];
    for (int i = 0; i < 3; ++i) {
        // Truncation can leave w + sa one below a, which would darken a channel that is equal on
        // both sides, so equal channels are kept.
        const uint64_t dc = Channel64(dst, i), sc = Channel64(src, i);
        c[i] = dc == sc ? dc : (w * dc + sc * sa) / a;
    }
    *d = MakePixel64(c[0], c[1], c[2], a);
}

void BlendNormal64To32(uint8_t* d, const uint64_t* s, uint8_t o)
{
    const uint64_t src = *s;
    // Scales the product of opacity byte and 16-bit alpha to 0 .. 255: full values give 65280 and
    // then 255, while alpha 32768 at opacity 255 gives 128.
    uint32_t b = ((uint32_t(o) * Channel64(src, 3)) >> 8) + 1;
    b = (b + (b >> 8)) >> 8;
    for (int i = 0; i < 3; ++i) {
        const uint32_t x = d[i] * (255 - b) + (Channel64(src, i) >> 8) * b + 1;
        d[i] = uint8_t((x + (x >> 8)) >> 8);
    }
}

// ---------------------------------------------------------------------------
// 2 x 2 means.

uint32_t Average2x2_32(const uint32_t* p, int stride)
{
    // The block must lie wholly inside the image, as the right and lower neighbours are read
    // unchecked.
    const uint32_t q[4] = {p[0], p[1], p[stride], p[stride + 1]};
    uint32_t f = 0;
    for (uint32_t v : q)
        f += v >> 24;
    if (f == 0)
        return 0;
    uint32_t out = 0;
    if (f == 1020) {
        for (int c = 0; c < 3; ++c) {
            uint32_t sum = 0;
            for (uint32_t v : q)
                sum += (v >> (8 * c)) & 0xFF;
            out |= (sum / 4) << (8 * c);
        }
        return out | 0xFF000000u;
    }
    // Weighting by alpha keeps clear pixels from tinting the mean: one opaque red pixel and three
    // clear ones give full red with alpha 255 / 4 = 63.
    for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0;
        for (uint32_t v : q)
            sum += (v >> 24) * ((v >> (8 * c)) & 0xFF);
        out |= (sum / f) << (8 * c);
    }
    return out | (f / 4) << 24;
}

uint8_t Average2x2_8(const uint8_t* p, int stride)
{
    return uint8_t((uint32_t(p[0]) + p[1] + p[stride] + p[stride + 1]) / 4);
}

uint16_t Average2x2_16(const uint16_t* p, int stride)
{
    // Four 16-bit values can add up to 262140, so the sum is held in 32 bits.
    return uint16_t((uint32_t(p[0]) + p[1] + p[stride] + p[stride + 1]) / 4);
}

void Average2x2_64(uint64_t* out, const uint64_t* p, int stride)
{
    const uint64_t q[4] = {p[0], p[1], p[stride], p[stride + 1]};
    uint64_t a = 0;
    for (uint64_t v : q)
        a += Channel64(v, 3);
    if (a == 0) {
        *out = 0;
        return;
    }
    uint64_t c[3];
    if (a == 4 * 65535) {
        for (int i = 0; i < 3; ++i) {
            uint64_t sum = 0;
            for (uint64_t v : q)
                sum += Channel64(v, i);
            c[i] = sum / 4;
        }
        *out = MakePixel64(c[0], c[1], c[2], 65535);
        return;
    }
    // The truncated weights add up to at most b, so no mean exceeds its largest input and spills
    // into the next channel of the packed pixel.
    const uint64_t b = a / 4;
    if (b == 0) {
        *out = 0;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        uint64_t sum = 0;
        for (uint64_t v : q)
            sum += (Channel64(v, 3) / 4) * Channel64(v, i);
        c[i] = sum / b;
    }
    *out = MakePixel64(c[0], c[1], c[2], b);
}

} // namespace reru
