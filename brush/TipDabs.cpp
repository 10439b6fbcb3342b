// The image-tip brushes: bitmap (one tip per dab), scatter (particles thrown around the dab at a
// rate that follows the distance travelled) and their watercolour variants, which fill the tip
// shape with the carried paint.

#include <cmath>
#include <numbers>

#include "brush/DabSupport.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "brush/StrokeMaterial.h"
#include "brush/TipTransform.h"
#include "image/AnglesAndDistances.h"
#include "image/BlendModes.h"
#include "image/BltRect.h"
#include "image/ColorModels.h"
#include "image/PixelValues.h"
#include "image/Random.h"

namespace reru {

namespace {

using namespace dab_support;

// These numbers select the BltRect kernels. The value 6 appears more than once because its meaning
// depends on the depths of source and target, so a constant must only be used with the blit it is
// meant for.
constexpr int kModeOr = 2;
constexpr int kModeSubtract = 4;
constexpr int kModeCutByMask = 5;
constexpr int kModeKeepAlpha = 6;
constexpr int kModeMixInk = 6;   // 32 to 8 bit: the pixel's darkness mixed in by its alpha
constexpr int kModeDarkSets = 6; // 32 to 1 bit: dark pixels set, light ones clear
constexpr int kModePaintValue = 25;
constexpr int kModeErase = 30;
constexpr int kModeEraseOutside = 31;
constexpr int kModeNormal = 39;

// Option slots of the image-tip kinds.
struct TTipSlots {
    // Each field is an index into the brush's options, and -1 marks an option the kind lacks.
    int spacing;   // bitmap kinds: the spacing option
    int follow;    // the rotation trio starts here
    int foreColor; // 1: the shape tip in a colour; else the colour tip (-1: always the shape)
    int colorJitter, hueJitter;
    int mixing, load; // watercolours
};
constexpr TTipSlots kBitmapSlots = {0, 1, 4, 5, 6, -1, -1};
constexpr TTipSlots kBitmapWetSlots = {0, 1, -1, -1, -1, 4, 5};
// Slots 0 to 2 of both scatter kinds are the rate, size and spread that ScatterCredit reads
// directly, which is why the rotation trio starts at 3.
constexpr TTipSlots kScatterSlots = {-1, 3, 6, 7, 8, -1, -1};
constexpr TTipSlots kScatterWetSlots = {-1, 3, -1, -1, -1, 6, 7};

// Bitmap tips turned by any angle may reach past the square of the brush size.
constexpr double kTurnedTipDirtyScale = 1.42;

// The tip's level, k = 0 being the picture itself.
const CImage8* ShapeLevel(const CStrokeMaterial& m, int k) { return m.maskMips.Level(k); }
const CImage32* ColourLevel(const CStrokeMaterial& m, int k) { return m.imageMips.Level(k); }

// The foreground colour with the background mixed in by a random share of the jitter (0 ..
// 100), then its hue moved by a random part of the hue jitter's range, on 32-bit layers.
uint32_t JitterColour(uint32_t fore, uint32_t back, int colorJitter, int hueJitter, bool withHue)
{
    uint32_t colour = fore;
    if (colorJitter > 0) {
        // A jitter of 50 and a draw of 0.5 give 0.5 * 50 * 2.55 = 63, so about a quarter of the
        // background is mixed in.
        const auto opacity = uint8_t(std::clamp(int(Rand01() * colorJitter * 255 * 0.01), 0, 255));
        BlendNormal(reinterpret_cast<uint8_t*>(&colour), reinterpret_cast<const uint8_t*>(&back), opacity);
    }
    if (withHue && hueJitter > 0) {
        double hue = 0.0, saturation = 0.0, value = 0.0;
        RGBToHSV(colour, hue, saturation, value);
        // A grey has no hue to move, so it is left as it is.
        if (saturation != 0.0) {
            // A jitter of 50 gives a range of 180 degrees centred on the old hue: a draw of 0.75
            // moves it by 135 - 90 = +45. The shift is at most half a turn for a jitter up to 100,
            // so one correction by 360 brings it back into range.
            const int range = hueJitter * 360 / 100;
            hue = hue + std::trunc(Rand01() * range) - range / 2;
            if (hue > 360.0)
                hue -= 360.0;
            if (hue < 0.0)
                hue += 360.0;
            HSVToRGB(hue, saturation, value, reinterpret_cast<uint8_t*>(&colour));
        }
    }
    return colour;
}

// The paint's alpha over (x, y, w, h) no higher than the selection there (m x 256), and 0 where
// nothing is selected; rows of the mask without tiles count as unselected too.
void CapAlphaByMask(CImageTile64& paint, const CImageTile8& mask, int x, int y, int w, int h)
{
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            if (!Inside(paint, px, py))
                continue;
            const uint32_t m = mask.GetPixel(px, py);
            // Full selection is passed over because the cap would be 255 * 256 = 65280 and would
            // lower any alpha above that.
            if (m == 255)
                continue;
            const uint64_t p = paint.GetPixel(px, py);
            const uint64_t a = p >> 48;
            // A half selected pixel, m = 128, allows an alpha of at most 32768. Only the top 16
            // bits are replaced below; the colour channels keep their values.
            const uint64_t capped = m == 0 ? 0 : std::min<uint64_t>(a, m * 256);
            if (capped != a)
                paint.SetPixel(px, py, (p & 0x0000FFFFFFFFFFFFull) | (capped << 48));
        }
}

} // namespace

// Particles per brush diameter travelled for a rate option v. The curve is v / 100 up to 39 and
// then gains steeper terms: 50 gives 0.5 + 2 = 2.5, 80 gives 0.8 + 10 + 10 = 20.8, and 100 gives 1
// + 15 + 30 + 75 = 121. The shift drops fractions, so the first extra term grows by 1 every four
// steps.
double ScatterRateCurve(int v)
{
    double x = v * 0.01;
    if (v > 39)
        x += (v - 40) >> 2;
    if (v > 69)
        x += v - 70;
    if (v >= 85)
        x += 5 * v - 425;
    return x;
}

// Starts from the stroke's direction and lets TipAngle adjust it by three consecutive options, so
// followSlot must be the first slot of the rotation trio.
double CMangaBrush::TipAngleAt(const TBrushDab& dab, int index, double t, const CBrushInfo& info,
                               int followSlot) const
{
    double angle = StrokeDirection(dab, index, t);
    TipAngle(info, followSlot, followSlot + 1, followSlot + 2, angle);
    return angle;
}

// Renders the tip, scaled and turned, into its material's scratch image and centres it on (cx,
// cy). The placed tip only points to the material, so it has to be painted before the same
// material is placed again, which overwrites the scratch image. False means there is nothing to
// paint, and then no rectangle has been added to the dab.
bool CMangaBrush::PlaceTip(TBrushDab& dab, CStrokeMaterial* material, double relativeScale, double diameter,
                           bool shape, double angle, double cx, double cy, TPlacedTip& tip) const
{
    if (!material)
        return false;
    const int side = std::max(material->mask.Width(), material->mask.Height());
    // Scales the longer side to the diameter: a 200-pixel tip at diameter 50 gets 0.25. The
    // relative scale keeps smaller tips of a set smaller than the largest one.
    const double scale = diameter / double(std::max(side, 1)) * relativeScale;
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    double levelScale = 1.0, residual = 1.0;
    // Starting from a reduced copy leaves only the residual scale for the rotation step, so both
    // the box size and the drawing below use the residual and not the full scale.
    const int k = ChooseMipLevel(scale, levelScale, residual);
    tip.material = material;
    tip.shape = shape;
    const CImageBase* source = shape ? static_cast<const CImageBase*>(ShapeLevel(*material, k))
                                     : static_cast<const CImageBase*>(ColourLevel(*material, k));
    if (!source)
        return false;
    int w = 0, h = 0;
    TipSize(source->Width(), source->Height(), residual, angle, w, h);
    if (w <= 0 || h <= 0)
        return false;
    const bool antiAlias = dab.settings->antiAlias != 0;
    if (shape) {
        CImage8& out = material->scratch8;
        if (!out.Resize(w, h))
            return false;
        // The scratch image is reused from tip to tip, so old pixels must go before the new tip is
        // drawn.
        out.Fill(0);
        const CImage8& src = *ShapeLevel(*material, k);
        RotateScale8(out, src, angle, residual, antiAlias, src.Width() / 2, src.Height() / 2);
    } else {
        CImage32& out = material->scratch32;
        if (!out.Resize(w, h))
            return false;
        out.Fill(0);
        const CImage32& src = *ColourLevel(*material, k);
        RotateScale32(out, src, angle, residual, antiAlias, src.Width() / 2, src.Height() / 2);
    }
    tip.width = w;
    tip.height = h;
    // Truncation moves towards zero: a tip 5 wide at cx = 10 starts at 7, one at cx = 0 starts at
    // -2.
    tip.left = int(std::trunc(cx - w * 0.5));
    tip.top = int(std::trunc(cy - h * 0.5));
    dab.AddRect(tip.left, tip.top, w, h);
    return true;
}

// Cuts the selection into the scratch image itself, so it must run after PlaceTip and before the
// blit to the layer. Without a mask the tip stays whole.
void CMangaBrush::ReduceTipByMask(TPlacedTip& tip) const
{
    const CImageTile8* mask = BoundBuffers().mask;
    if (!mask || !tip.material)
        return;
    // The tip is placed relative to the target layer, while the mask is addressed with the origin
    // added.
    const int mx = tip.left + originX, my = tip.top + originY;
    if (tip.shape) {
        TDrawMode8 m;
        m.mode = kModeCutByMask;
        BltRect(m, tip.material->scratch8, 0, 0, *mask, mx, my, tip.width, tip.height);
    } else {
        TDrawMode m;
        m.mode = kModeEraseOutside;
        BltRect(m, tip.material->scratch32, 0, 0, *mask, mx, my, tip.width, tip.height);
    }
    // Past the mask's edges nothing is selected.
    for (int y = 0; y < tip.height; ++y)
        for (int x = 0; x < tip.width; ++x)
            if (!Inside(*mask, x + mx, y + my)) {
                if (tip.shape)
                    tip.material->scratch8.SetPixelUnchecked(x, y, 0);
                else
                    tip.material->scratch32.SetPixelUnchecked(x, y, 0);
            }
}

// Lays a placed tip on the bound target, with one branch per layer depth. The colour is jittered
// anew on each call, so every particle of a scatter dab gets its own. The selection is cut out of
// the tip first, since the blits to the layer do not receive the mask.
void CMangaBrush::PaintTip(const TBrushDab& dab, TPlacedTip& tip, int colorJitterSlot, int hueJitterSlot)
{
    const CBrushInfo& info = *Brush(dab);
    const TBrushStrokeParam& settings = *dab.settings;
    const int colorJitter = Slot(info, colorJitterSlot), hueJitter = Slot(info, hueJitterSlot);
    const CImage8& shape = tip.material->scratch8;
    const CImage32& colourTip = tip.material->scratch32;
    if (targetBits == 32) {
        const uint32_t colour = JitterColour(settings.foreColor, settings.backColor, colorJitter, hueJitter, true);
        ReduceTipByMask(tip);
        TDrawMode m;
        // Erasing takes precedence over keeping alpha.
        m.mode = eraseMode ? kModeErase : (keepAlpha ? kModeKeepAlpha : kModeNormal);
        m.opacity = Opacity(dab);
        m.color = colour;
        if (tip.shape)
            BltRect(m, *target32.layer, tip.left, tip.top, shape, 0, 0, tip.width, tip.height);
        else
            BltRect(m, *target32.layer, tip.left, tip.top, colourTip, 0, 0, tip.width, tip.height);
    } else if (targetBits == 8) {
        // An 8-bit layer stores darkness only, so the hue jitter is left out and no random number
        // is drawn for it.
        const uint32_t colour = JitterColour(settings.foreColor, settings.backColor, colorJitter, 0, false);
        ReduceTipByMask(tip);
        TDrawMode8 m;
        m.opacity = Opacity(dab);
        if (tip.shape) {
            m.mode = eraseMode ? kModeSubtract : kModePaintValue;
            // Dark colours become high values: black paints 255, white paints 0.
            m.value = uint8_t(255 - PixelLuma(&colour));
            BltRect(m, *target8.layer, tip.left, tip.top, shape, 0, 0, tip.width, tip.height);
        } else {
            m.mode = eraseMode ? kModeSubtract : kModeMixInk;
            BltRect(m, *target8.layer, tip.left, tip.top, colourTip, 0, 0, tip.width, tip.height);
        }
    } else if (targetBits == 1) {
        // On 1 bit a tip sets or clears pixels whatever the opacity.
        ReduceTipByMask(tip);
        TDrawMode1 m;
        if (tip.shape) {
            const uint32_t fore = settings.foreColor;
            // A light foreground clears pixels just as the eraser does, because a set pixel stands
            // for dark.
            m.mode = eraseMode || PixelLuma(&fore) > 127 ? kModeSubtract : kModeOr;
            BltRect(m, *target1.layer, tip.left, tip.top, shape, 0, 0, tip.width, tip.height);
        } else {
            m.mode = eraseMode ? kModeSubtract : kModeDarkSets;
            BltRect(m, *target1.layer, tip.left, tip.top, colourTip, 0, 0, tip.width, tip.height);
        }
    }
}

// Lays the carried paint through the tip's shape. On 32-bit layers it goes into the 64-bit work
// buffer, addressed with the origin added, and the selection is applied afterwards as a cap on the
// paint's alpha. On 8-bit layers it goes straight to the layer, so the tip is cut by the mask
// beforehand. Other depths paint nothing. The tip must have been placed as a shape, because only
// scratch8 is read.
void CMangaBrush::PaintTipWet(const TBrushDab& dab, TPlacedTip& tip, bool particle)
{
    const CBrushInfo& info = *Brush(dab);
    CImage8& shape = tip.material->scratch8;
    if (targetBits == 32) {
        TBrushSet32& t = target32;
        uint64_t paint = 0;
        Convert32To64(paint, info.paint.Color32());
        const int x = tip.left + originX, y = tip.top + originY;
        TDrawMode64 m;
        m.mode = kModeNormal;
        m.opacity = Opacity16(dab.opacity);
        if (particle) {
            // The particle is coloured on its own first, then laid on the paint.
            CImage32& coloured = tip.material->scratch32;
            // Wet tips are placed in scratch8, which leaves scratch32 of the same material free
            // for the coloured copy.
            if (!coloured.Resize(tip.width, tip.height))
                return;
            coloured.Fill(0);
            TDrawMode through;
            through.mode = kModeNormal;
            through.color = info.paint.Color32();
            BltRect(through, coloured, 0, 0, shape, 0, 0, tip.width, tip.height);
            BltRect(m, *t.work64, x, y, coloured, 0, 0, tip.width, tip.height);
        } else {
            m.color = paint;
            BltRect(m, *t.work64, x, y, shape, 0, 0, tip.width, tip.height);
        }
        // The cap covers the tip's whole rectangle, including paint that earlier dabs left there.
        if (t.mask)
            CapAlphaByMask(*t.work64, *t.mask, x, y, tip.width, tip.height);
    } else if (targetBits == 8) {
        ReduceTipByMask(tip);
        TDrawMode8 m;
        m.mode = eraseMode ? kModeSubtract : kModePaintValue;
        m.value = info.paint.Ink8();
        m.opacity = Opacity(dab);
        BltRect(m, *target8.layer, tip.left, tip.top, shape, 0, 0, tip.width, tip.height);
    }
}

// Draws one dab of the bitmap brush: OpenDisc decides whether a dab is due, then a tip is fetched,
// turned, placed and painted. Any early return leaves drawn untouched, so the caller can tell that
// no tip was laid.
void CMangaBrush::DrawBitmap(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn)
{
    const CBrushInfo* info = Brush(dab);
    if (kind != BrushBitmap || !info)
        return;
    // A spacing option of 25 is handed over as 0.5.
    if (!OpenDisc(BrushBitmap, Slot(*info, kBitmapSlots.spacing) * 0.01 * 2.0, dab, stepRatio))
        return;
    double relative = 1.0;
    // Fetched only after OpenDisc has agreed, so a dab that is turned down asks for no tip.
    CStrokeMaterial* material = info->NextMaterial(relative);
    if (!material)
        return;
    const bool shape = Slot(*info, kBitmapSlots.foreColor) == 1;
    const double angle = TipAngleAt(dab, index, t, *info, kBitmapSlots.follow);
    TPlacedTip tip;
    if (!PlaceTip(dab, material, relative, 2.0 * dab.radius, shape, angle, dab.x, dab.y, tip))
        return;
    // A square turned by 45 degrees spans about 1.414 times its side, which the larger dirty scale
    // covers.
    if (angle != 0.0)
        dab.dirtyScale = kTurnedTipDirtyScale;
    PaintTip(dab, tip, kBitmapSlots.colorJitter, kBitmapSlots.hueJitter);
    drawn = 1;
}

// The watercolour counterpart of DrawBitmap. It needs the brush writable because mixing changes
// the paint it carries from dab to dab, and it always uses the tip as a shape.
void CMangaBrush::DrawBitmapWatercolor(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn)
{
    CBrushInfo* info = MutableBrush(dab);
    if (kind != BrushBitmapWatercolour || !info)
        return;
    if (!OpenDisc(BrushBitmapWatercolour, Slot(*info, kBitmapWetSlots.spacing) * 0.02, dab, stepRatio))
        return;
    double relative = 1.0;
    CStrokeMaterial* material = info->NextMaterial(relative);
    if (!material)
        return;
    const double angle = TipAngleAt(dab, index, t, *info, kBitmapWetSlots.follow);
    TPlacedTip tip;
    if (!PlaceTip(dab, material, relative, 2.0 * dab.radius, true, angle, dab.x, dab.y, tip))
        return;
    if (angle != 0.0)
        dab.dirtyScale = kTurnedTipDirtyScale;
    // Mixing must come before painting, since PaintTipWet reads the colour from info.paint. It
    // waits until the tip is placed, so a failed placement leaves the carried paint alone.
    MixPaint(dab, info->paint, Slot(*info, kBitmapWetSlots.mixing), Slot(*info, kBitmapWetSlots.load));
    PaintTipWet(dab, tip, false);
    // Reported drawn on 1-bit layers too, where there is no colour to paint.
    drawn = 1;
}

// Adds the distance travelled to the brush's particle credit and returns the size for this dab's
// particles. With radius 10, distance 5 and rate option 50 the credit grows by 5 / 20 * 2.5 =
// 0.625, so a second such dab brings it to 1.25 and releases one particle.
double CMangaBrush::ScatterCredit(TBrushDab& dab, CBrushInfo& info)
{
    // A zero radius would divide by zero, so it earns no credit.
    if (dab.radius > 0.0)
        info.scatterCarry += dab.distance / (2.0 * dab.radius) * ScatterRateCurve(Slot(info, 0));
    double size = 2.0 * dab.radius * Slot(info, 1) * 0.01;
    const int spread = Slot(info, 2);
    // The spread only shrinks: size 10 with spread 40 and a draw of 0.5 becomes 8. It is drawn
    // once per dab, so all particles of a dab share the size.
    if (spread > 0)
        size *= 1.0 - Rand01() * spread * 0.01;
    return size;
}

// The angle from one point of TipDirection to the next, negated so that it turns in the opposite
// sense to the coordinates given to Atan2.
double CMangaBrush::StrokeDirection(const TBrushDab& dab, int index, double t) const
{
    CVector2<double> at, next;
    TipDirection(*dab.stroke, index, t, at, next);
    return -Atan2(next.y - at.y, next.x - at.x);
}

// Places one particle with a random tip at a random spot around the dab. False means the brush has
// no tip at all, which ends the caller's loop. A tip that merely could not be placed returns true
// with a null material, so the caller skips that particle and carries on.
bool CMangaBrush::PlaceParticle(TBrushDab& dab, const CBrushInfo& info, double direction, double size, bool shape,
                                int followSlot, TPlacedTip& tip) const
{
    double relative = 1.0;
    CStrokeMaterial* material = info.RandomMaterial(relative);
    if (!material)
        return false;
    double angle = direction;
    TipAngle(info, followSlot, followSlot + 1, followSlot + 2, angle);
    // A random distance up to the radius is turned by a random angle. As the distance is even
    // along the radius and not over the area, particles gather towards the centre: half of them
    // fall within half the radius, a quarter of the disc.
    CVector2<double> offset(Rand01() * dab.radius, 0.0);
    offset.Rotate(Rand01() * 2.0 * std::numbers::pi);
    if (!PlaceTip(dab, material, relative, size, shape, angle, dab.x + offset.x, dab.y + offset.y, tip))
        tip.material = nullptr;
    return true;
}

// Throws as many particles as the credit allows, each with its own tip, place and colour, while
// direction and size are worked out once for the dab.
void CMangaBrush::DrawScatter(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn)
{
    CBrushInfo* info = MutableBrush(dab);
    if (kind != BrushScatter || !info)
        return;
    if (!OpenDisc(BrushScatter, 0.02, dab, stepRatio))
        return;
    const double size = ScatterCredit(dab, *info);
    const double direction = StrokeDirection(dab, index, t);
    // Whole particles are spent and the fraction stays: a credit of 2.7 throws 2 and carries 0.7
    // to the next dab, which keeps the density even when dabs are close together.
    const int n = int(std::trunc(info->scatterCarry));
    const bool shape = Slot(*info, kScatterSlots.foreColor) == 1;
    for (int i = 0; i < n; ++i) {
        TPlacedTip tip;
        if (!PlaceParticle(dab, *info, direction, size, shape, kScatterSlots.follow, tip))
            break;
        if (tip.material)
            PaintTip(dab, tip, kScatterSlots.colorJitter, kScatterSlots.hueJitter);
    }
    info->scatterCarry -= n;
    // Every dab turns the distance since the previous one into particle credit, so each counts
    // as drawn: the next dab then measures only its own step.
    drawn = 1;
}

// Works like DrawScatter, but mixes the carried paint before each particle, so the colour can
// change within a single dab.
void CMangaBrush::DrawScatterWatercolor(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn)
{
    CBrushInfo* info = MutableBrush(dab);
    if (kind != BrushScatterWatercolour || !info)
        return;
    if (!OpenDisc(BrushScatterWatercolour, 0.02, dab, stepRatio))
        return;
    const double size = ScatterCredit(dab, *info);
    const double direction = StrokeDirection(dab, index, t);
    const int n = int(std::trunc(info->scatterCarry));
    // Set before the loop, so the early return below still reports the dab as drawn and its
    // distance is not credited a second time.
    drawn = 1;
    for (int i = 0; i < n; ++i) {
        TPlacedTip tip;
        if (!PlaceParticle(dab, *info, direction, size, true, kScatterWetSlots.follow, tip))
            return; // no tips: the credit stays for when there are
        // An unplaced particle mixes no paint, though it still uses up its share of the credit.
        if (!tip.material)
            continue;
        // The paint is mixed around the dab, not the particle.
        MixPaint(dab, info->paint, Slot(*info, kScatterWetSlots.mixing), Slot(*info, kScatterWetSlots.load));
        PaintTipWet(dab, tip, true);
    }
    info->scatterCarry -= n;
}

} // namespace reru
