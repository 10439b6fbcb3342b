// The pattern brush, whose discs only build the coverage that compositing lays the pattern
// through, and the roller (ribbon) brush, which stretches a strip of tip frames along the
// quadrilateral between successive dabs.

#include <algorithm>
#include <cmath>

#include "brush/DabSupport.h"
#include "brush/MangaBrush.h"
#include "brush/StrokeMaterial.h"
#include "brush/TexMapQuad.h"
#include "brush/TipTransform.h"
#include "image/CircleDabThread.h"
#include "image/ColorModels.h"

namespace reru {

namespace {

using namespace dab_support;

// Roller option slots.
constexpr int kApplyColor = 0;
// A percentage of a full turn: 25 shifts the hue by 900 tenths of a degree.
constexpr int kHue = 1;
constexpr int kHueJitter = 2;
constexpr int kDrawOnce = 3;
// When 0, frames past the last one stay on a single tip instead of counting on.
constexpr int kRepeated = 4;
constexpr int kRandomOrder = 5;

// The ribbon joins the two oldest of its last points; with four kept, the first quad is drawn
// at the third and again at the fourth dab, and each later one once, two dabs behind the pen.
constexpr size_t kRollerPoints = 4;

constexpr int kTenthsOfTurn = 3600;

// (x + (x >> 8) + 1) >> 8: a sum of byte products back to a byte.
inline uint32_t RoundByte(uint32_t x) { return (x + (x >> 8) + 1) >> 8; }

// The unit vector of d turned by -pi/2 (zero stays zero).
CVector2<double> Across(CVector2<double> d)
{
    const double len = std::hypot(d.x, d.y);
    // Two equal points have no direction; returning zero avoids dividing by 0 and collapses that
    // end of the quad onto its point. For d = (3, 4) the result is (0.8, -0.6).
    if (len == 0.0)
        return CVector2<double>(0.0, 0.0);
    return CVector2<double>(d.y / len, -d.x / len);
}

} // namespace

// Fills one disc into the bound coverage tile, centred at the dab position plus the origin. Each
// early return leaves drawn untouched, so it becomes 1 only after a fill.
void CMangaBrush::DrawPattern(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushPattern, 0.15, dab, stepRatio))
        return;
    const CBrushInfo* info = Brush(dab);
    const TBuffers b = BoundBuffers();
    if (!info || !b.coverage)
        return;
    TCircleInfo8 ci;
    ci.value = 255;
    ci.opacity = Opacity(dab);
    ci.keepLarger = 1;
    ci.antiAlias = dab.settings->antiAlias;
    ci.noiseThreshold = dab.settings->dither;
    ci.subSample = dab.subSample;
    ci.softEdge = info->softEdge ? 1 : 0;
    FillCircleTile8(*b.coverage, b.mask, 0, 0, originX + dab.x, originY + dab.y, dab.radius, &ci);
    drawn = 1;
}

// Turns a running frame number into a tip. The random choice depends only on the frame number, so
// a frame laid in as the follower of one quad is the same tip when the ribbon reaches it. Without
// repetition, frame 5 of three tips (lastIndex 2) gives tip 2, or in random order the table entry
// for 2.
CStrokeMaterial* CMangaBrush::RollerTip(int frame, int lastIndex, const CBrushInfo& info) const
{
    if (!info.materials)
        return nullptr;
    const auto random = [this](int f) { return randomTable[size_t(f) % randomTable.size()]; };
    const bool randomOrder = Slot(info, kRandomOrder) == 1;
    int index = frame;
    if (randomOrder)
        index = random(frame);
    if (Slot(info, kRepeated) == 0 && frame >= lastIndex)
        index = randomOrder ? random(lastIndex) : lastIndex;
    double scale = 1.0;
    return info.materials->GetByIndex(index, scale);
}

// Recolours tip in place, so DrawRoller passes a copy and the shared mip images stay unchanged.
// The foreground and background mix comes first, and the hue shift then turns the mixed colours.
void CMangaBrush::ColorizeTip(int frame, CImage32& tip, const TBrushDab& dab) const
{
    const CBrushInfo* info = Brush(dab);
    if (!info || !dab.settings)
        return;
    const uint32_t fore = dab.settings->foreColor, back = dab.settings->backColor;
    const int hue = Slot(*info, kHue), jitter = Slot(*info, kHueJitter);
    const int w = tip.Width(), h = tip.Height();
    if (Slot(*info, kApplyColor) > 0) {
        // Dark parts take the foreground colour, light parts the background colour.
        for (int y = 0; y < h; ++y) {
            uint32_t* row = tip.PixelAtUnchecked(0, y);
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[x];
                // The grey level is the mix weight: 0 gives the foreground, 255 the background.
                // With foreground 200, background 100 and g = 51 the channel becomes 180. Alpha
                // comes from the tip.
                const uint32_t g = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
                uint32_t out = p & 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8)
                    out |= RoundByte(((fore >> shift) & 0xFF) * (255 - g) + ((back >> shift) & 0xFF) * g) << shift;
                row[x] = out;
            }
        }
    }
    if (hue == 0 && jitter == 0)
        return;
    int shift = hue * kTenthsOfTurn / 100;
    // Indexing by frame gives a frame the same jitter in every quad that shows it. An entry of
    // 3000 with jitter 50 adds (3000 - 1800) * 50 / 100 = 600.
    if (!randomTable.empty())
        shift += (randomTable[size_t(std::max(frame, 0)) % randomTable.size()] % kTenthsOfTurn - 1800) * jitter / 100;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = tip.PixelAtUnchecked(0, y);
        for (int x = 0; x < w; ++x) {
            uint32_t& p = row[x];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Greys have no hue to turn.
            if (r == g && g == b)
                continue;
            int hh = 0, s = 0, v = 0;
            RGBToHSVInt(p, hh, s, v);
            if (hh < 0)
                continue;
            hh += shift;
            // With hue and jitter between 0 and 100 the sum stays below 9000, so two subtractions
            // bring it under a full turn; it cannot fall below -1800, so one addition is enough on
            // the other side.
            for (int k = 0; k < 2 && hh >= kTenthsOfTurn; ++k)
                hh -= kTenthsOfTurn;
            if (hh < 0)
                hh += kTenthsOfTurn;
            HSVIntToRGB(hh, s, v, reinterpret_cast<uint8_t*>(&p));
        }
    }
}

void CMangaBrush::DrawRoller(TBrushDab& dab, double stepRatio, double t, uint8_t& drawn)
{
    (void)t;
    const CBrushInfo* info = Brush(dab);
    if (kind != BrushRoller || !info || !info->materials || !dab.settings)
        return;
    // Apart from the first dab, a step this short adds no point, so the ribbon waits for more
    // movement.
    if (!firstDab && stepRatio < 0.15)
        return;
    rollerPoints.push_back(CVector2<double>(dab.x + originX, dab.y + originY));
    // The edge at p1 needs the direction toward p2, so nothing can be drawn from two points.
    if (rollerPoints.size() < 3)
        return;
    while (rollerPoints.size() > kRollerPoints)
        rollerPoints.erase(rollerPoints.begin());
    const CVector2<double> p0 = rollerPoints[0], p1 = rollerPoints[1], p2 = rollerPoints[2];
    const double R = dab.radius;
    // Segment length in brush diameters: 30 units with radius 10 give 1.5.
    const double seg = std::hypot(p1.x - p0.x, p1.y - p0.y) / (2.0 * R);
    const CVector2<double> a = Across(CVector2<double>(p1.x - p0.x, p1.y - p0.y));
    // The edge at p1 follows the next segment. Once the window moves on, the same vector becomes a
    // of the next quad, so neighbouring quads share this edge without a gap.
    const CVector2<double> b = Across(CVector2<double>(p2.x - p1.x, p2.y - p1.y));
    const std::vector<CVector2<double>> quad = {
        CVector2<double>(p0.x + R * a.x, p0.y + R * a.y), CVector2<double>(p1.x + R * b.x, p1.y + R * b.y),
        CVector2<double>(p1.x - R * b.x, p1.y - R * b.y), CVector2<double>(p0.x - R * a.x, p0.y - R * a.y)};
    // The points include the origin, which is subtracted again to return to the dab's coordinates.
    dab.AddPolygon(quad, -originX, -originY);

    CTexMapInfo record;
    record.sampling = 1;
    record.wrap = 1;
    // Clamped before narrowing, since 300 would otherwise wrap to 44.
    record.opacity = uint8_t(std::clamp(dab.pressure255, 0, 255));
    const bool colourise = Slot(*info, kApplyColor) > 0 || Slot(*info, kHue) != 0 || Slot(*info, kHueJitter) != 0;
    const double pos = rollerPos;
    // The whole part of rollerPos picks the frame and the fraction is where the quad starts inside
    // it: 2.25 starts a quarter into frame 2.
    const double frac = pos - std::trunc(pos);
    const int frame = int(std::trunc(pos));
    const int tips = info->materials->Count();
    const bool once = Slot(*info, kDrawOnce) == 1;
    if (once && frame >= tips)
        return; // the ribbon has ended for this stroke
    const int last = tips - 1;
    const CStrokeMaterial* tip = RollerTip(frame, last, *info);
    if (!tip)
        return;
    const bool multi = tips > 1;

    // The strip of frames, one pixel of margin above and below, and where it lands on the quad.
    const auto place = [&](int w, int h, const auto& strip) {
        // Frames to advance, with the frame height scaled to the brush diameter: seg 1.5 with a
        // 128 by 64 frame gives 0.75. As this also moves rollerPos, it must run once per drawn
        // quad; frac was taken beforehand and still marks the old position.
        const double adv = seg * h / w;
        rollerPos += adv;
        const double u0 = w * frac, du = w * adv, H = strip.Height();
        CTexMapPolygon polygon;
        polygon.Add(quad[0].x, quad[0].y, u0, 0.0);
        polygon.Add(quad[1].x, quad[1].y, u0 + du, 0.0);
        polygon.Add(quad[2].x, quad[2].y, u0 + du, H);
        polygon.Add(quad[3].x, quad[3].y, u0, H);
        return polygon;
    };
    double levelScale = 1.0, residual = 1.0;
    if (targetBits == 32) {
        if (!target32.image32)
            return;
        // Compares the brush diameter with the full tip height; the lower bound of 1 keeps an
        // empty image from dividing by 0.
        const int k = ChooseMipLevel(2.0 * R / std::max(tip->image.Height(), 1), levelScale, residual);
        const CImage32* frameImage = tip->imageMips.Level(k);
        if (!frameImage)
            return;
        const int w = frameImage->Width(), h = frameImage->Height();
        CImage32 strip;
        // With several tips the strip holds the current frame and its followers: for w = 64 and h
        // = 100 it is 200 wide, with frames starting at 0, 64, 128 and 192. A single tip needs one
        // frame, as wrapping repeats it.
        if (!strip.Resize(multi ? 2 * std::max(w, h) : w, h + 2))
            return;
        strip.Fill(0);
        const auto drawFrame = [&](const CImage32& image, int f, int x) {
            if (!colourise) {
                strip.Blt(x, 1, image);
                return;
            }
            CImage32 coloured(image);
            ColorizeTip(f, coloured, dab);
            strip.Blt(x, 1, coloured);
        };
        drawFrame(*frameImage, frame, 0);
        for (int j = 1; multi && j * w < strip.Width(); ++j) {
            const CStrokeMaterial* next = RollerTip(frame + j, last, *info);
            const CImage32* nextImage = next ? next->imageMips.Level(k) : nullptr;
            if (!nextImage)
                break;
            drawFrame(*nextImage, frame + j, j * w);
        }
        if (once) {
            // RollerTip still returns a tip past the last frame, so the slot behind it is blanked
            // here; a lone tip has no such slot and turns wrapping off instead.
            if (multi && frame >= last)
                strip.FillRect(w, 1, w, h, 0); // nothing follows the last frame
            else if (!multi)
                record.wrap = 0;
        }
        const CTexMapPolygon polygon = place(w, h, strip);
        TexMapQuad32(*target32.image32, strip, polygon, record);
        drawn = 1;
    } else if (targetBits == 8 || targetBits == 1) {
        // Lower depths follow the same steps with the tip's mask, drawn into coverage rather than
        // the image, so the colour options have no effect here.
        CImageTile8* coverage = BoundBuffers().coverage;
        if (!coverage)
            return;
        const int k = ChooseMipLevel(2.0 * R / std::max(tip->mask.Height(), 1), levelScale, residual);
        const CImage8* frameImage = tip->maskMips.Level(k);
        if (!frameImage)
            return;
        const int w = frameImage->Width(), h = frameImage->Height();
        CImage8 strip;
        if (!strip.Resize(multi ? 2 * std::max(w, h) : w, h + 2))
            return;
        strip.Fill(0);
        strip.Blt(0, 1, *frameImage);
        for (int j = 1; multi && j * w < strip.Width(); ++j) {
            const CStrokeMaterial* next = RollerTip(frame + j, last, *info);
            const CImage8* nextImage = next ? next->maskMips.Level(k) : nullptr;
            if (!nextImage)
                break;
            strip.Blt(j * w, 1, *nextImage);
        }
        if (once) {
            if (multi && frame >= last)
                strip.FillRect(w, 1, w, h, 0);
            else if (!multi)
                record.wrap = 0;
        }
        // Comes after the strip is built, because the texture corners use its height, margins
        // included.
        const CTexMapPolygon polygon = place(w, h, strip);
        TexMapQuad8(*coverage, strip, polygon, record);
        drawn = 1;
    }
}

} // namespace reru
