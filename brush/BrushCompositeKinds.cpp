// Compositing of the kinds whose buffers are not one colour painted through a coverage: the
// watercolour paint, the smudge and mix work buffers, the blurred copy, the pattern, the copy
// stamp and the roller's ribbon.

#include <algorithm>
#include <cmath>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "brush/StrokeMaterial.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/GaussBlur.h"
#include "foundation/MangaTool.h"
#include "image/BlendModes.h"
#include "image/BltRect.h"
#include "image/PixelValues.h"
#include "image/RectGeometry.h"

namespace reru {

namespace {

constexpr int kModeCopy = 0;
constexpr int kModeOr = 2;

// (v + 1 + ((v + 1) >> 8)) >> 8: a sum of two byte products back to a byte.
inline uint32_t RoundMix(uint32_t v) { return (v + 1 + ((v + 1) >> 8)) >> 8; }

// The layer rows of r that lie inside the layer.
NRECT InLayer(const NRECT& r, int width, int height)
{
    NRECT c;
    c.SetIntersection(r, NRECT(0, 0, width, height));
    return c;
}

// The blur of the blur brush: grows with the brush radius and the intensity option (0 .. 100).
double BlurRadius(const CBrushInfo& info, const TBrushStrokeParam& settings)
{
    // Intensity moves the result linearly from r / 32 to r / 6. For a brush radius of 32,
    // intensity 0 gives 1.0, 50 gives about 3.17 and 100 gives about 5.33.
    const double r = info.WidthAt(settings.size, 1.0) * 0.5;
    return r / 32.0 + (r / 6.0 - r / 32.0) * info.property.values[0] * 0.01;
}

// Blurs each part of the start copy into the blur buffer: the part grown by the blur's reach is
// copied out, blurred there on its own and the part copied back.
template <class TTile, class TBlur>
void BlurIntoBuffer(TTile& blur, const TTile& startCopy, const std::vector<NRECT>& parts, double radius, TBlur filter)
{
    // The reach is three times the radius plus 2, truncated: a radius of 1.0 gives 5 pixels, 3.17
    // gives 11.
    const int margin = int(std::trunc(radius * 3.0 + 2.0));
    typename TTile::DrawRecord copy;
    copy.mode = kModeCopy;
    for (const NRECT& p : parts) {
        if (p.width <= 0 || p.height <= 0)
            continue;
        // Each part gets a fresh work image, so blurred pixels of one part never feed the blur of
        // the next. It has the full size of the start copy, which lets all the copies use the same
        // coordinates. If it cannot be allocated, this part and those after it stay unblurred in
        // the buffer.
        TTile work;
        if (!work.Resize(startCopy.Width(), startCopy.Height()))
            return;
        NRECT grown = p;
        grown.Inflate(margin, margin);
        work.BltExRect(copy, grown.x, grown.y, startCopy, grown.x, grown.y, grown.width, grown.height);
        CFilterInfo info;
        // Keeps the filter to the pixels that were copied in; the rest of the work image holds
        // nothing of the layer.
        info.rect = grown;
        filter(info, work, radius);
        // Only the part itself goes back. The margin around it was blurred without its outer
        // neighbours, so its values would be wrong in the buffer.
        blur.BltExRect(copy, p.x, p.y, work, p.x, p.y, p.width, p.height);
    }
}

} // namespace

// Undoes what earlier calls of the stroke drew in r, so that blending the whole stroke again does
// not build up. The layer and the start copy must exist; Composite32 checks this before it calls
// CompositeKind32.
void CMangaBrush::RestoreRect32(const NRECT& r)
{
    TDrawMode copy;
    copy.mode = kModeCopy;
    target32.layer->BltExRect(copy, r.x, r.y, *target32.startCopy, r.x, r.y, r.width, r.height);
}

void CMangaBrush::RestoreRect8(const NRECT& r)
{
    TDrawMode8 copy;
    copy.mode = kModeCopy;
    target8.layer->BltExRect(copy, r.x, r.y, *target8.startCopy, r.x, r.y, r.width, r.height);
}

void CMangaBrush::RestoreRect1(const NRECT& r)
{
    TDrawMode1 copy;
    copy.mode = kModeCopy;
    target1.layer->BltExRect(copy, r.x, r.y, *target1.startCopy, r.x, r.y, r.width, r.height);
}

// Leaves in parts the pieces of r outside lastSegmentRect. The earlier pieces can be reused
// because the blur is taken from the start copy, not from the layer being painted. On false both
// blur composites return without touching the layer.
bool CMangaBrush::BlurParts(const NRECT& r, std::vector<NRECT>& parts) const
{
    // The previous call of the stroke blurred its own rectangle already.
    parts.clear();
    int code = 0;
    return SubtractRect(r, lastSegmentRect, parts, code);
}

// Blurs only the new parts, but mixes over all of r, since the coverage may have grown where the
// blur was already done. No restore is needed: each pixel is written afresh from the start copy,
// the blur and the coverage.
void CMangaBrush::CompositeBlur32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    TBrushSet32& t = target32;
    std::vector<NRECT> parts;
    if (!t.blur32 || !t.coverage || !BlurParts(r, parts))
        return;
    BlurIntoBuffer(*t.blur32, *t.startCopy, parts, BlurRadius(info, settings),
                    [](const CFilterInfo& f, CImageTile32& image, double radius) { FilterGauss32(f, image, radius); });
    const NRECT area = InLayer(r, t.layer->Width(), t.layer->Height());
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint32_t s = t.startCopy->GetPixel(x, y), b = t.blur32->GetPixel(x, y);
            // Only the coverage is shifted by the origin; the start copy and the blur are in layer
            // coordinates. The weights c and k add up to 255, so coverage 0 gives back the start
            // value and 255 the blurred one. With s 200, b 100 and c 128 the mix is (200 * 127 +
            // 100 * 128) = 38200, which RoundMix turns into 149.
            const uint32_t c = t.coverage->GetPixel(x + originX, y + originY), k = 255 - c;
            const uint32_t sa = s >> 24;
            const uint32_t alpha = keepAlpha ? sa : RoundMix(sa * k + (b >> 24) * c);
            uint32_t out = alpha << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFF, bc = (b >> shift) & 0xFF;
                // A fully transparent start pixel has no visible colour, so the blurred colour is
                // taken whole; mixing would let the hidden colour tint the edge.
                out |= (sa == 0 ? bc : RoundMix(sc * k + bc * c)) << shift;
            }
            t.layer->SetPixel(x, y, out);
        }
}

// Works as CompositeBlur32 does, on the single ink value; there is no alpha to keep, so keepAlpha
// is not consulted.
void CMangaBrush::CompositeBlur8(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    TBrushSet8& t = target8;
    std::vector<NRECT> parts;
    if (!t.blur8 || !t.coverage || !BlurParts(r, parts))
        return;
    BlurIntoBuffer(*t.blur8, *t.startCopy, parts, BlurRadius(info, settings),
                    [](const CFilterInfo& f, CImageTile8& image, double radius) { FilterGauss8(f, image, radius); });
    const NRECT area = InLayer(r, t.layer->Width(), t.layer->Height());
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint32_t s = t.startCopy->GetPixel(x, y), b = t.blur8->GetPixel(x, y);
            const uint32_t c = t.coverage->GetPixel(x + originX, y + originY);
            t.layer->SetPixel(x, y, uint8_t(RoundMix(s * (255 - c) + b * c)));
        }
}

// A null result has two meanings, told apart by useMaterial. If it is true, the brush has no tip
// material and the callers stop after restoring the rectangle; if false, they read the images in
// patternParam instead.
const CStrokeMaterial* CMangaBrush::PatternMaterial(const CBrushInfo& info, bool& useMaterial) const
{
    // The brush and the selection pen paint the brush's own tip; the stamp tool its pattern.
    const CMangaTool& tool = GetMangaTool();
    useMaterial = tool.IsBrush() || tool.IsSelectPen() || previewDrawing;
    return useMaterial ? info.FirstMaterial() : nullptr;
}

void CMangaBrush::CompositePattern32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    TBrushSet32& t = target32;
    // Comes before the material check, so a brush without a material still leaves the start copy
    // in r and not remains of an earlier call.
    RestoreRect32(r);
    bool useMaterial = false;
    const CStrokeMaterial* material = PatternMaterial(info, useMaterial);
    if (useMaterial && !material)
        return;
    const bool applyFore = info.property.values[0] == 1;
    const NRECT area = InLayer(r, t.layer->Width(), t.layer->Height());
    // The pattern is read at layer coordinates, not relative to the dab, so neighbouring dabs
    // continue one pattern without a seam.
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint32_t c = t.coverage->GetPixel(x + originX, y + originY);
            if (c == 0)
                continue;
            uint32_t colour = applyFore ? settings.foreColor : 0xFF000000u;
            uint32_t d = 255;
            if (material) {
                if (applyFore)
                    d = material->mask.GetPixelWrap(x, y);
                else
                    colour = material->image.GetPixelWrap(x, y);
            } else if (patternParam.image32) {
                const uint32_t p = patternParam.image32->GetPixelWrap(x, y);
                if (applyFore) {
                    uint32_t onWhite = 0xFFFFFFFFu;
                    BlendNormalAlpha(reinterpret_cast<uint8_t*>(&onWhite), reinterpret_cast<const uint8_t*>(&p), 255);
                    d = 255 - uint32_t(PixelLuma(&onWhite));
                } else {
                    colour = p;
                }
            } else if (patternParam.image8) {
                d = patternParam.image8->GetPixelWrap(x, y);
            } else if (patternParam.image1) {
                d = patternParam.image1->GetPixelWrap(x, y) ? 255 : 0;
            } else {
                continue;
            }
            if (eraseMode) {
                // Erasing lowers alpha by the coverage scaled with d and keeps the colour bits.
                // With c 128 and d 128, k is 64, so an alpha of 200 becomes 136; an alpha below 64
                // stops at 0 instead of wrapping round.
                const uint32_t k = c * d / 255;
                if (k == 0)
                    continue;
                const uint32_t p = t.layer->GetPixel(x, y);
                const uint32_t a = p >> 24;
                t.layer->SetPixel(x, y, (p & 0x00FFFFFFu) | ((a > k ? a - k : 0) << 24));
            } else if (keepAlpha) {
                t.layer->BlendPixelColor(x, y, colour, uint8_t(c));
            } else {
                t.layer->BlendPixel(x, y, colour, uint8_t(c));
            }
        }
}

// Turns each pattern source into an ink value v and a coverage c, then blends or subtracts them.
// The source is chosen in a fixed order: the material, then the 32-bit, 8-bit and 1-bit pattern
// image; with none of them the pixel stays restored.
void CMangaBrush::CompositePattern8(const CBrushInfo& info, const NRECT& r)
{
    TBrushSet8& t = target8;
    RestoreRect8(r);
    bool useMaterial = false;
    const CStrokeMaterial* material = PatternMaterial(info, useMaterial);
    if (useMaterial && !material)
        return;
    const NRECT area = InLayer(r, t.layer->Width(), t.layer->Height());
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            uint32_t c = t.coverage->GetPixel(x + originX, y + originY);
            if (c == 0)
                continue;
            uint32_t v = 0;
            // A colour pixel gives its darkness, and its alpha scales the coverage.
            const auto fromColour = [&c](uint32_t p, bool luma) {
                const uint32_t a = p >> 24;
                uint32_t ink;
                if (a < 255 && luma) {
                    uint32_t onWhite = 0xFFFFFFFFu;
                    BlendNormalAlpha(reinterpret_cast<uint8_t*>(&onWhite), reinterpret_cast<const uint8_t*>(&p), 255);
                    ink = 255 - uint32_t(PixelLuma(&onWhite));
                } else {
                    ink = luma ? 255 - uint32_t(PixelLuma(&p)) : InkOf(p);
                }
                // Changes the caller's c through the reference: a coverage of 200 under an alpha
                // of 128 becomes 100.
                if (a < 255)
                    c = c * a / 255;
                return ink;
            };
            if (material) {
                if (material->hasTransparency)
                    v = fromColour(material->image.GetPixelWrap(x, y), false);
                else
                    v = material->mask.GetPixelWrap(x, y);
            } else if (patternParam.image32) {
                const uint32_t p = patternParam.image32->GetPixelWrap(x, y);
                // Skips a fully transparent pattern pixel before any ink is worked out, leaving
                // the start copy there.
                if ((p >> 24) == 0)
                    continue;
                v = fromColour(p, true);
            } else if (patternParam.image8) {
                v = patternParam.image8->GetPixelWrap(x, y);
            } else if (patternParam.image1) {
                v = patternParam.image1->GetPixelWrap(x, y) ? 255 : 0;
            } else {
                continue;
            }
            // Tested again because fromColour may have scaled a small coverage down to nothing: 1
            // * 128 / 255 is 0.
            if (c == 0)
                continue;
            if (eraseMode) {
                // Dark pattern pixels erase most and those with v 0 erase nothing. With c 255 and
                // v 64, k is 64, so an ink of 100 drops to 36 and an ink of 50 to 0.
                const uint32_t k = c * v / 255;
                const uint32_t old = t.layer->GetPixel(x, y);
                if (k > 0)
                    t.layer->SetPixel(x, y, uint8_t(old > k ? old - k : 0));
            } else {
                t.layer->BlendPixel(x, y, uint8_t(v), uint8_t(c));
            }
        }
}

// Reduces each source to one bit. Colour sources are judged by alpha and darkness, masks and 8-bit
// patterns by a threshold of 128: 127 gives 0, 128 gives 1.
void CMangaBrush::CompositePattern1(const CBrushInfo& info, const NRECT& r)
{
    TBrushSet1& t = target1;
    RestoreRect1(r);
    bool useMaterial = false;
    const CStrokeMaterial* material = PatternMaterial(info, useMaterial);
    if (useMaterial && !material)
        return;
    const NRECT area = InLayer(r, t.layer->Width(), t.layer->Height());
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint32_t c = t.coverage->GetPixel(x + originX, y + originY);
            if (c == 0)
                continue;
            int b = 0;
            const CImage32* colour = nullptr;
            if (material && material->hasTransparency)
                colour = &material->image;
            else if (!material && patternParam.image32)
                colour = patternParam.image32;
            if (colour) {
                const uint32_t p = colour->GetPixelWrap(x, y);
                // A 1-bit layer has no partial transparency, so a pattern pixel under half alpha
                // counts as absent and leaves the layer alone, whether painting or erasing.
                if ((p >> 24) < 128)
                    continue;
                b = IsDark(p) ? 1 : 0;
            } else if (material) {
                b = material->mask.GetPixelWrap(x, y) >= 128 ? 1 : 0;
            } else if (patternParam.image8) {
                b = patternParam.image8->GetPixelWrap(x, y) >= 128 ? 1 : 0;
            } else if (patternParam.image1) {
                b = patternParam.image1->GetPixelWrap(x, y) ? 1 : 0;
            } else {
                continue;
            }
            if (eraseMode) {
                // Only set pattern pixels erase, and only from a coverage of 128 up; the others
                // keep the restored value.
                if (b == 1 && c >= 128)
                    t.layer->SetPixel(x, y, 0);
            } else {
                // Painting writes zeros as well as ones, so the light pixels of the pattern clear
                // what the layer had there.
                t.layer->SetPixel(x, y, uint8_t(b));
            }
        }
}

// Reads the source from the start copy, not the layer, so paint laid down by this stroke is never
// picked up again even where source and target overlap. With offsetX -50, the pixel at x 300 takes
// the colour from x 250.
void CMangaBrush::CompositeStamp32(const CBrushInfo& info, const NRECT& r)
{
    TBrushSet32& t = target32;
    RestoreRect32(r);
    const NRECT area = InLayer(r, t.layer->Width(), t.layer->Height());
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint32_t c = t.coverage->GetPixel(x + originX, y + originY);
            if (c == 0)
                continue;
            // A source outside the layer reads as transparent.
            const uint32_t source = t.startCopy->GetPixel(x + info.offsetX, y + info.offsetY);
            t.layer->BlendPixel(x, y, source, uint8_t(c));
        }
}

// Returns true when the kind is drawn here, which ends Composite32, and false to let it try the
// cover paints. The caller has checked the layer and the start copy.
bool CMangaBrush::CompositeKind32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    TBrushSet32& t = target32;
    // These numbers have to match kModeErase, kModeKeepAlpha and kModeNormal in
    // brush/BrushComposite.cpp, with the same precedence of erasing over keepAlpha.
    const int paintMode = eraseMode ? 30 : (keepAlpha ? 6 : 39);
    switch (kind) {
    case BrushWatercolour:
    case BrushBitmapWatercolour:
    case BrushScatterWatercolour: {
        RestoreRect32(r);
        TDrawMode m;
        m.mode = paintMode;
        BltRect(m, *t.layer, r.x, r.y, *t.work64, r.x + originX, r.y + originY, r.width, r.height);
        return true;
    }
    // Copy mode replaces all of r, so no restore is needed, but the work buffer must hold valid
    // pixels for the whole rectangle by then. That is why CopyLayerCells32 runs first, with r
    // moved into buffer coordinates.
    case BrushFinger:
    case BrushMix: {
        // The work buffer holds the layer there at higher precision; it goes back as it is.
        CopyLayerCells32(NRECT(r.x + originX, r.y + originY, r.width, r.height));
        TDrawMode m;
        m.mode = kModeCopy;
        BltRect(m, *t.layer, r.x, r.y, *t.work64, r.x + originX, r.y + originY, r.width, r.height);
        return true;
    }
    case BrushBlur:
        CompositeBlur32(info, settings, r);
        return true;
    case BrushPattern:
        CompositePattern32(info, settings, r);
        return true;
    case BrushCopyStamp:
        CompositeStamp32(info, r);
        return true;
    case BrushRoller: {
        RestoreRect32(r);
        TDrawMode m;
        m.mode = paintMode;
        // The opacity applies to the finished ribbon as a whole. As the layer was just restored,
        // overlapping calls do not add up. Values outside 0 .. 1 are clamped before the cast, and
        // 0.5 gives 127.
        m.opacity = uint8_t(std::clamp(settings.opacity, 0.0, 1.0) * 255.0);
        BltRect(m, *t.layer, r.x, r.y, *t.image32, r.x + originX, r.y + originY, r.width, r.height);
        return true;
    }
    default:
        return false;
    }
}

// Kinds without a case here go on to Paints8, which serves the roller among others. The
// watercolours and the copy stamp have no case in either, so they leave an 8-bit layer unchanged.
bool CMangaBrush::CompositeKind8(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r)
{
    TBrushSet8& t = target8;
    switch (kind) {
    case BrushFinger:
    case BrushMix: {
        CopyLayerCells8(NRECT(r.x + originX, r.y + originY, r.width, r.height));
        TDrawMode8 m;
        m.mode = kModeCopy;
        // For these two kinds coverage16 is the work buffer with the ink itself, not a coverage,
        // so it is copied and not painted through.
        BltRect(m, *t.layer, r.x, r.y, *t.coverage16, r.x + originX, r.y + originY, r.width, r.height);
        return true;
    }
    case BrushBlur:
        CompositeBlur8(info, settings, r);
        return true;
    case BrushPattern:
        CompositePattern8(info, r);
        return true;
    default:
        return false;
    }
}

// The edge brushes are not listed because Composite1 draws them after this returns false.
bool CMangaBrush::CompositeKind1(const CBrushInfo& info, const NRECT& r)
{
    TBrushSet1& t = target1;
    switch (kind) {
    case BrushPattern:
        CompositePattern1(info, r);
        return true;
    case BrushRoller: {
        RestoreRect1(r);
        TDrawMode1 m;
        // OR only adds set pixels, so the ribbon lies over the restored content without clearing
        // what surrounds it.
        m.mode = kModeOr;
        BltRect(m, *t.layer, r.x, r.y, *t.coverage, r.x + originX, r.y + originY, r.width, r.height);
        return true;
    }
    default:
        return false;
    }
}

} // namespace reru
