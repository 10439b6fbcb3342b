/*
 * Draws lines as filled shapes or plain strokes into as many as three targets, of 32, 8 and 1 bits
 * a pixel. DrawPlacedLine drops lines that cannot show, scales the rest and builds a polygon for
 * each. Antialiased polygons wait in pending_ until a batch is full, and FinishLines then fills
 * them band by band on the workers; other lines are drawn at once. FinishLines must also be called
 * after the last line, or a part-filled batch stays undrawn.
 */
#include "filters/engine/LineGenerator.h"

#include <algorithm>
#include <cmath>

#include "filters/engine/FilterTileWork.h"
#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "image/PolySides.h"
#include "image/PolygonFillTile.h"
#include "image/PolygonScan.h"
#include "image/Shape.h"
#include "image/TileLines.h"

namespace reru {

namespace {

// Ends beyond this many pixels would overflow the integer line ends and say
// nothing a picture could show.
constexpr double kMaxCoordinate = 1.0e9;

// Must pass before the ends are cast to int: a NaN, an infinity or a value outside int's range
// makes that cast undefined.
bool Usable(const NPOINT& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kMaxCoordinate &&
           std::fabs(v.y) < kMaxCoordinate;
}

// True only when both ends lie strictly beyond the same side, so a line cutting past a corner is
// kept: with a clip of 0, 0, 100, 100, the ends (-5, 50) and (50, -5) share no side.
bool BeyondOneSide(const NPOINT& p, const NPOINT& q, const NRECT& clip)
{
    const double left = clip.x;
    const double top = clip.y;
    const double right = double(clip.x) + clip.width;
    const double bottom = double(clip.y) + clip.height;
    return (p.x < left && q.x < left) || (p.x > right && q.x > right) || (p.y < top && q.y < top) ||
           (p.y > bottom && q.y > bottom);
}

// Fills of one batch into one image: the edges and rows of each worked out
// once, then bands of whole tile rows on the workers, each drawing its rows
// of every fill in order. A band's tiles belong to it alone.
template <class TTile, class TValue, class TFills, class TFill>
void DrawFills(TTile& image, TValue value, const TFills& fills, TFill fillRows)
{
    struct TPrepared {
        CPolySides sides;
        int first = 0;
        // Below first, so a fill that was never prepared counts as empty and every band skips it.
        int last = -1;
    };
    std::vector<TPrepared> prepared(fills.size());
    for (size_t i = 0; i < fills.size(); ++i)
        if (!PreparePolygon(fills[i].points, image.Height(), prepared[i].sides, prepared[i].first, prepared[i].last))
            prepared[i].last = -1;
    const int tileRows = image.TileCountY();
    const int workers = std::min(WorkerCount(), int(kParallelBatchSize));
    // Four bands a worker keep them even where the lines crowd some rows.
    const int bandTiles = std::max(1, (tileRows + 4 * workers - 1) / (4 * workers));
    const int bandRows = bandTiles * TTile::kTileSize;
    // Rounded up, so the last band may be short: 100 tile rows and 8 workers give bands of 131 /
    // 32 = 4 tiles, and 25 of them.
    const size_t bands = size_t((tileRows + bandTiles - 1) / bandTiles);
    RunPulled(bands, &ProgressPulse, [&](size_t b) {
        const int top = int(b) * bandRows, bottom = std::min(top + bandRows, image.Height()) - 1;
        for (size_t i = 0; i < fills.size(); ++i) {
            const TPrepared& f = prepared[i];
            if (f.first > f.last || f.last < top || f.first > bottom)
                continue;
            // A copy for each band, because fillRows takes it by non-const reference while other
            // bands may be drawing the same fill.
            CFillPolygonInfo info = fills[i].fill;
            fillRows(image, f.sides, value, info, std::max(f.first, top), std::min(f.last, bottom));
        }
    });
}

} // namespace

// Queued entries hold no colour or target: those set now apply to the whole batch, so call this
// before changing either.
void CLineGenerator::FinishLines()
{
    if (pending_.empty())
        return;
    if (target32)
        DrawFills(*target32, colour32, pending_, [](CImageTile32& img, const CPolySides& sides, uint32_t v,
                                                     CFillPolygonInfo& info, int first, int last) {
            FillPolySidesTile32(img, sides, v, 255, info, first, last);
        });
    if (target8)
        DrawFills(*target8, value8, pending_, [](CImageTile8& img, const CPolySides& sides, uint8_t v,
                                                   CFillPolygonInfo& info, int first, int last) {
            FillPolySidesTile8(img, sides, v, 255, info, first, last);
        });
    if (target1)
        DrawFills(*target1, value1, pending_, [](CImageTile1& img, const CPolySides& sides, uint8_t v,
                                                   CFillPolygonInfo& info, int first, int last) {
            FillPolySidesTile1(img, sides, v, 255, info, first, last);
        });
    pending_.clear();
    // Queued lines report no progress themselves; the last one queued stands for the batch.
    ProgressCount(progress, lastIndex_, lastCount_);
}

// Only ever raises max, so the caller sets the starting value and can go through several pairs of
// points. A NaN distance fails the comparison and changes nothing.
void CLineGenerator::MaxCornerDistance(double ax, double ay, double bx, double by, double& max)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > max)
        max = d;
}

// Call once per run: the clip is shifted in place, and a second call would shift it again. A zero
// clip means no clipping and has to stay zero.
void CLineGenerator::BeginDraw(NRECT& area)
{
    if (mask)
        area = mask->ContentBounds();
    if (!clipRect.IsZero()) {
        clipRect.x -= offsetX;
        clipRect.y -= offsetY;
    }
}

// Returns 0 for unusable input or too many lines, otherwise at least 1. Measure 1000, width 10 and
// density 0.5 give 50; measure 5 with density 1 gives 0.5, raised to 1.
int CLineGenerator::LineCount(double measure) const
{
    if (!(width > 0.0) || !std::isfinite(width) || !std::isfinite(density) || !std::isfinite(measure))
        return 0;
    const double n = measure / width * density;
    if (!std::isfinite(n) || n >= kMaxLines)
        return 0;
    const int count = n > 0.0 ? int(n) : 0;
    return count < 1 ? 1 : count;
}

void CLineGenerator::DrawPlacedLine(int i, int count, NPOINT p, NPOINT q, double r, double scale, const NRECT& clip,
                                    EShape shape, double spindleCentre)
{
    const double w = ScaledWidth(scale) * (3.0 * r * widthRandom + 1.0);
    // The clip is in unscaled coordinates, so this test comes before the scaling.
    if (!clip.IsZero() && BeyondOneSide(p, q, clip))
        return;
    p *= scale;
    q *= scale;
    // Checked after scaling, which can itself push an end out of range.
    if (!Usable(p) || !Usable(q) || !std::isfinite(w))
        return;

    CShape s;
    switch (shape) {
    case EShape::kWedgeAtP:
        s.SetWedge(p.x, p.y, q.x, q.y, w);
        break;
    case EShape::kWedgeAtQ:
        s.SetWedge(q.x, q.y, p.x, p.y, w);
        break;
    case EShape::kBand:
        s.SetTaperedLine(p.x, p.y, w, q.x, q.y, w);
        break;
    case EShape::kSpindle:
        s.SetSpindle(p.x, p.y, q.x, q.y, w, spindleCentre, 0.05);
        break;
    }

    CFillPolygonInfo fill;
    fill.multiSample = antialias ? 1 : 0;
    fill.exactEnds = antialias ? 1 : 0;
    if (highQuality)
        fill.SetQuality(4);

    if (antialias && !lineMode) {
        pending_.push_back({std::move(s.GetPoints()), fill});
        lastIndex_ = i;
        lastCount_ = count;
        if (pending_.size() >= kBatchLines)
            FinishLines();
        return;
    }

    // Truncates towards zero, 3.9 to 3 and -0.5 to 0. The 1-bit line below takes the unrounded
    // ends instead.
    const int x0 = int(p.x), y0 = int(p.y), x1 = int(q.x), y1 = int(q.y);
    if (target32) {
        if (lineMode)
            DrawLineAATile32(*target32, x0, y0, x1, y1, colour32, 255);
        else
            FillPolygonTile32(*target32, s.GetPoints(), colour32, 255, fill);
    }
    if (target8) {
        if (lineMode)
            DrawLineAATile8(*target8, x0, y0, x1, y1, value8, 255);
        else
            FillPolygonTile8(*target8, s.GetPoints(), value8, 255, fill);
    }
    if (target1) {
        if (lineMode)
            DrawLineTile1(*target1, p.x, p.y, q.x, q.y, value1, 255);
        else
            FillPolygonTile1(*target1, s.GetPoints(), value1, 255, fill);
    }
    ProgressCount(progress, i, count);
}

} // namespace reru
