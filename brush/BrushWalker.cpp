// The stroke-to-dab walker: steps along the stroke with a spacing that follows the dab radius,
// hands every step to the renderers and rebuilds the dirty area of the layer afterwards.

#include <algorithm>
#include <cmath>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "brush/ScriptGlobals.h"
#include "document/MangaBench.h"
#include "image/Geometry.h"

namespace reru {

namespace {

constexpr int kBenchDabs = 20;
constexpr int kBenchComposite = 21;

// The load-colour slot of each watercolour kind.
int LoadColourSlot(int kind)
{
    switch (kind) {
    case BrushWatercolour:
        return 1;
    case BrushBitmapWatercolour:
        return 5;
    case BrushScatterWatercolour:
        return 7;
    default:
        return -1;
    }
}

// Garbage samples (points absurdly far apart) would make the step along a segment so small that
// the walk never ends. The floor allows a million positions per stroke point: it only coarsens
// dabs of radius below 1 on segments thousands of pixels long, where they overlap anyway.
constexpr double kMinStep = 1e-6;

// Fills the dab's sub-sample grid for the direction of travel. Only the fields named change; the
// others keep what the previous dab of the call left.
void SetSubSample(TSubSample& grid, double radius, int direction)
{
    if (2.0 * radius >= 250.0) {
        grid = TSubSample();
        grid.count = 16;
        if (direction == 1)
            grid.stepX = 4;
        else if (direction == 2)
            grid.stepY = 4;
        else
            grid.count = 11;
        return;
    }
    grid.count = 25;
    if (direction == 1)
        grid.stepX = 5;
    else if (direction == 2)
        grid.stepY = 5;
    else
        grid.count = 11;
}

// The squared step ratio below which the kind's renderer surely draws nothing: the least step
// it draws at squared (the eraser's hard one, the lesser), less a margin far above the rounding
// of the distance, its square and the ratio. 0 for kinds that act on every step.
double SurelyShortStep(int kind)
{
    double least = 0.0;
    switch (kind) {
    case BrushPen:
    case BrushEraser:
    case BrushEdge:
    case BrushEdge2:
        least = CMangaBrush::kDiscStep;
        break;
    case BrushAir:
        least = CMangaBrush::kSoftDiscStep;
        break;
    default:
        return 0.0;
    }
    return least * least * (1.0 - 1e-6);
}

} // namespace

bool CMangaBrush::DrawSegment(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings, int from,
                              int to)
{
    dirty.Clear();
    CBrushInfo* info = stroke.GetBrushInfo();
    if (!info)
        return false;
    double t = from;
    const double end = to;
    bool result = false;

    // A stroke starts at pen-down (StartTimer), on a redraw (a range before the last one) and at
    // a call from point 0 that does not simply continue the previous call: DrawLatestSegment
    // reaches point 0 on its third call, which must go on with the dabs already drawn.
    const bool continues = from == lastEndIndex;
    if (strokeStartPending || from < lastEndIndex || (from == 0 && !continues)) {
        strokeStartPending = 0;
        firstDab = 1;
        lastSegmentRect.Clear();
        dabsDrawn = 0;
        ResetStrokeState();
    }
    lastEndIndex = to;

    if (firstDab)
        PickUpColor(stroke, settings);

    TBrushDab dab;
    dab.stroke = &stroke;
    dab.settings = &settings;
    dab.radiusMax = info->WidthAt(settings.size, 1.0) * 0.5;
    dab.radiusMin = info->WidthAt(settings.size, 0.0) * 0.5;
    int lastIndex = from;
    CMangaBench& bench = CMangaBench::GetInstance();
    bench.Start(kBenchDabs);

    // The next position: a step of a few percent of the radius along the current segment.
    const auto nextStep = [&](double at, double radius, double segmentLength) {
        if (radius < 0.2)
            radius = 0.2;
        double spacing = 2.0;
        if (radius < 15.0)
            spacing = 20.0;
        if ((kind == BrushAir || kind == BrushWatercolour) && radius < 15.0)
            spacing = 2.0;
        if (settings.fineSpacing)
            spacing = 1.0;
        const double next = at + std::max(0.01 * spacing * radius / segmentLength, kMinStep);
        // A step measured on a segment without length (the padded start, a repeated sample) is
        // far longer than the segment: taken whole it would leap over the real segments after
        // it, and a quick two-sample stroke drew only its two end dabs.
        if (segmentLength <= 0.1)
            return std::min(next, std::floor(at) + 1.0);
        return next;
    };
    const double shortStep = SurelyShortStep(kind);

    // A range that ends the stroke takes one more position, `to` itself, so that the stroke
    // reaches its last point rather than stopping up to a step short of it.
    bool endPending = throughEnd != 0;
    while (t < end || endPending) {
        if (t >= end) {
            t = end;
            endPending = false;
        }
        // Positions before point 0 (the first calls of a stroke) stay on point 0: with the index
        // truncated toward zero their fraction would be negative and carry the curve, or the
        // straight line, backwards from the start along the first segment.
        double f = t - std::floor(t);
        const int i = int(std::floor(t));
        if (snapToPoints && i != lastIndex) {
            lastIndex = i;
            t = i;
        }
        double x = 0.0, y = 0.0, p = 0.0, len = 0.0;
        if (!stroke.Interpolate(i, f, x, y, p, len)) {
            bench.Stop(kBenchDabs);
            return false;
        }
        if (len < 0.1)
            len = 0.1;

        p = p >= 0.0 ? std::min(p, 1.0) : 0.0;
        if (settings.pressureGamma != 1.0)
            p = std::pow(p, settings.pressureGamma);
        p = info->PressureCurve(p);
        // A damaged curve exponent must not carry the pressure outside 0 .. 1.
        p = p >= 0.0 ? std::min(p, 1.0) : 0.0;

        double r = info->WidthAt(settings.size, p) * 0.5;
        if (!(r >= 0.1)) // a size that is not a number draws the smallest dab
            r = 0.1;
        if (!settings.antiAlias && r < 0.5)
            r = 0.5;
        if (info->UsesSoftScale())
            r = softScale * r;

        int32_t dabOpacity = int32_t(std::clamp(info->alpha, 0.0, 1.0) * 255.0 + 0.45);
        int32_t pressure255 = 255;
        if (info->pressTrans) {
            dabOpacity = int32_t(dabOpacity * p + 0.45);
            pressure255 = int32_t(255.0 * p + 0.45);
        }

        const double adx = std::fabs(x - lastDabX), ady = std::fabs(y - lastDabY);
        SetSubSample(dab.subSample, r, adx > ady ? 1 : (adx < ady ? 2 : 0));

        // Most steps of a disc brush fall short of its spacing and draw nothing: those that
        // surely do (the squared distance below the threshold's with room for every rounding)
        // skip the exact distance, which costs more than the rest of such a step.
        if (!firstDab && !dab.lineMode && adx * adx + ady * ady < shortStep * r * r) {
            const double next = nextStep(t, r, len);
            if (!(next > t))
                break;
            t = next;
            continue;
        }
        dab.distance = std::hypot(x - lastDabX, y - lastDabY);
        const double stepRatio = firstDab ? 1.0 : dab.distance / r;
        dab.radius = r;
        dab.x = x;
        dab.y = y;
        dab.opacity = dabOpacity;
        dab.pressure255 = pressure255;
        dab.dirtyScale = 1.0;
        uint8_t drawn = 0;

        // The renderers in their order. Each draws only for its own kind (the dotted line also
        // once in line mode) and returns at once for any other, so only that one is asked: a
        // stroke walks several steps per dab.
        if (kind == BrushDotPen || kind == BrushDotEraser || dab.lineMode)
            DrawDotLine(dab, i, drawn);
        if (kind == BrushScript)
            DrawScript(dab, i, stepRatio, t, drawn);
        if (kind == BrushBitmap)
            DrawBitmap(dab, i, stepRatio, t, drawn);
        if (kind == BrushScatter)
            DrawScatter(dab, i, stepRatio, t, drawn);
        if (kind == BrushScatterWatercolour)
            DrawScatterWatercolor(dab, i, stepRatio, t, drawn);
        if (kind == BrushBitmapWatercolour)
            DrawBitmapWatercolor(dab, i, stepRatio, t, drawn);
        if (kind == BrushRoller)
            DrawRoller(dab, stepRatio, t, drawn);
        if (kind == BrushPen)
            DrawPen(dab, stepRatio, drawn);
        if (kind == BrushEdge)
            DrawEdgePen(dab, stepRatio, drawn);
        if (kind == BrushEdge2)
            DrawEdgePen2(dab, stepRatio, drawn);
        if (kind == BrushAir)
            DrawAirbrush(dab, stepRatio, drawn);
        if (kind == BrushWatercolour)
            DrawWatercolor(dab, stepRatio, drawn);
        if (kind == BrushEraser)
            DrawEraser(dab, stepRatio, drawn);
        if (kind == BrushCopyStamp)
            DrawStamp(dab, stepRatio, drawn);
        if (kind == BrushPattern)
            DrawPattern(dab, stepRatio, drawn);
        if (kind == BrushBlur)
            DrawBlur(dab, stepRatio, drawn);
        if (kind == BrushFinger)
            DrawSmudge(dab, stepRatio, drawn);
        if (kind == BrushMix)
            DrawMix(dab, stepRatio, drawn);

        if (dab.lineMode) {
            NRECT line;
            line.AddPoint(TruncToInt(dab.lineX0), TruncToInt(dab.lineY0));
            line.AddPoint(TruncToInt(dab.lineX1), TruncToInt(dab.lineY1));
            line.Inflate(3, 3);
            dab.rect.Union(line);
        } else if (settings.showBrushSize && firstDab) {
            const double v = dab.radiusMax * dab.dirtyScale + 8.0;
            dab.AddSquare(x, y, v);
            if (dab.ownRect)
                dab.ownDirty.Inflate(TruncToInt(v), TruncToInt(v));
        }
        if (drawn) {
            firstDab = 0;
            result = true;
            ++dabsDrawn;
        }

        if (dab.lineMode) {
            t += 1.0;
        } else {
            const double next = nextStep(t, r, len);
            if (!(next > t))
                break;
            t = next;
        }
        if (drawn) {
            lastDabX = x;
            lastDabY = y;
        }
    }
    bench.Stop(kBenchDabs);

    dirty = dab.rect;
    if (dab.ownRect) {
        dirty = dab.ownDirty;
        dirty.Inflate(2, 2);
    }
    if (dirty.IsZero())
        return false;

    bench.Start(kBenchComposite);
    CompositeStroke(*info, settings, dirty);
    bench.Stop(kBenchComposite);

    stroke.GetBounds().Union(dirty);
    lastSegmentRect = dirty;
    scriptCells.Clear();
    return result;
}

bool CMangaBrush::DrawSegmentAtPoints(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings,
                                      int from, int to)
{
    snapToPoints = 1;
    const bool result = DrawSegment(stroke, dirty, settings, from, to);
    snapToPoints = 0;
    return result;
}

bool CMangaBrush::DrawSegmentThroughEnd(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings,
                                        int from, int to)
{
    throughEnd = 1;
    const bool result = DrawSegment(stroke, dirty, settings, from, to);
    throughEnd = 0;
    return result;
}

bool CMangaBrush::DrawsThroughEnd() const
{
    return kind != BrushScript && kind != BrushDotPen && kind != BrushDotEraser;
}

bool CMangaBrush::DrawStrokeEnd(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings)
{
    dirty.Clear();
    const int n = stroke.GetPointCount();
    if (n == 0 || !DrawsThroughEnd())
        return false;
    // Continues from where the last call stopped (a short stroke may not have reached point 0).
    const int from = std::min(lastEndIndex, n - 1);
    return DrawSegmentThroughEnd(stroke, dirty, settings, from, n - 1);
}

bool CMangaBrush::DrawLatestSegment(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings,
                                    bool average)
{
    dirty.Clear();
    const int n = stroke.GetPointCount();
    const bool smooth = stroke.GetSmooth();
    const int s = smooth ? n - 4 : n - 3;
    if (s >= 0 && stroke.GetNeighbourAverage() && average)
        stroke.AveragePoint(smooth ? n - 3 : n - 2);
    if ((kind == BrushScript || kind == BrushBitmap || kind == BrushBitmapWatercolour) && s < 0) {
        // These kinds wait for enough points to know a direction; the stroke really starts with
        // their first drawing call.
        firstDab = 1;
        strokeStartPending = 1;
        return false;
    }
    return DrawSegment(stroke, dirty, settings, s, s + 1);
}

void CMangaBrush::PickUpColor(CBrushStroke& stroke, const TBrushStrokeParam& settings)
{
    if (stroke.GetPointCount() == 0)
        return;
    const TStrokePoint p0 = stroke.GetPoint(0);
    const CBrushInfo* info = stroke.GetBrushInfo();
    if (info && info->IsWatercolourKind()) {
        const double w = info->WidthAt(settings.size, 1.0);
        const int slot = LoadColourSlot(info->type);
        const double keep = 1.0 - info->property.values[slot] * 0.01;
        const double x0 = p0.x - w / 4.0, y0 = p0.y - w / 4.0, step = w / 32.0;
        constexpr int kGrid = 17;
        constexpr int kSamples = kGrid * kGrid;
        if (targetBits == 32 && target32.layer) {
            uint64_t sumB = 0, sumG = 0, sumR = 0, sumA = 0;
            for (int j = 0; j < kGrid; ++j)
                for (int k = 0; k < kGrid; ++k) {
                    const uint32_t c = target32.layer->GetPixel(TruncToInt(x0 + k * step), TruncToInt(y0 + j * step));
                    const uint64_t a = c >> 24;
                    sumB += (c & 0xFF) * a;
                    sumG += ((c >> 8) & 0xFF) * a;
                    sumR += ((c >> 16) & 0xFF) * a;
                    sumA += a;
                }
            uint32_t picked = 0;
            if (sumA > 0)
                picked = uint32_t(sumA / kSamples) << 24 | uint32_t(sumR / sumA) << 16 |
                         uint32_t(sumG / sumA) << 8 | uint32_t(sumB / sumA);
            stroke.GetBrushInfo()->paint.Start32(picked, settings.foreColor, keep);
        } else if (targetBits == 8 && target8.layer) {
            uint32_t sum = 0;
            for (int j = 0; j < kGrid; ++j)
                for (int k = 0; k < kGrid; ++k)
                    sum += target8.layer->GetPixel(TruncToInt(x0 + k * step), TruncToInt(y0 + j * step));
            stroke.GetBrushInfo()->paint.Start8((sum / kSamples) << 16, settings.foreColor, keep);
        }
    }
    if (kind == BrushScript)
        ++ScriptGlobals().strokeCount;
    lastDabX = p0.x;
    lastDabY = p0.y;
}

} // namespace reru
