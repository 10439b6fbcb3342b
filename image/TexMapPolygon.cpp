/*
 * Draws a convex polygon from a tiled texture into a tiled or plain target, row by row. Each
 * TexMapPolygon overload passes MapPolygon a small writer for its pixel format; MapPolygon finds
 * the two side crossings of a row, steps the texture position between them in fixed point and
 * hands every sample to the writer. TexMapPolygons draws a whole list and may split the target
 * into bands of rows, each worked through by BandProc with the same overloads. The bands share the
 * source, the polygons and the record, which they only read, and each keeps to its own target
 * rows.
 */
#include "image/TexMapPolygon.h"

#include <climits>
#include <cmath>

#include "foundation/MultiThread.h"
#include "image/ParallelRunner.h"
#include "image/TexMapScan.h"

namespace reru {

namespace {

using namespace texmap;

// One NaN or infinite coordinate rejects the whole polygon, before RowRange truncates any y to an
// integer and before a step is derived from it.
bool IsFinite(const CTexMapPolygon& polygon)
{
    for (int i = 0; i < polygon.GetCount(); ++i) {
        const TTexMapVertex& v = *polygon.GetVertex(i);
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v))
            return false;
    }
    return true;
}

// Takes u and v in 16.16 fixed point. The shift in the nearest case rounds down, so a position of
// -0.5 gives texel -1, outside the texture, and not texel 0.
template <class TSource>
typename TSource::Pixel SampleTile(const TSource& source, int mode, int u, int v)
{
    typename TSource::Pixel out = 0;
    switch (mode) {
    case 1:
        source.GetPixelBilinear(u, v, out);
        break;
    case 2:
        source.GetPixelBicubic(u, v, out, false);
        break;
    default:
        out = source.GetPixel(u >> 16, v >> 16);
        break;
    }
    return out;
}

// Rows [rows.begin, rows.end) of a width x height target; write(x, y, sample).
template <class TSource, class TWrite>
int MapPolygon(int width, int height, const TSource& source, const CTexMapPolygon& polygon, const CTexMapInfo& info,
               TTexMapRows rows, TWrite write)
{
    // With fewer than three vertices the ring encloses no area; this test also guarantees the
    // vertex 0 that RowRange reads unconditionally.
    if (polygon.GetCount() < 3 || !IsFinite(polygon))
        return 0;
    int y0, y1;
    // A valid polygon that lies above or below the target still counts as handled, hence 1 and not
    // 0.
    if (!RowRange(height, polygon, y0, y1))
        return 1;
    // Narrows the covered rows to the caller's band. The band's end is exclusive and y1 inclusive,
    // hence the minus one; if nothing is left, y0 exceeds y1 and the loop does not run.
    y0 = std::max(y0, rows.begin);
    y1 = std::min(y1, rows.end - 1);
    const int mode = NormalisedMode(info.sampling);
    CTexMapEdges edges;
    // The edges hold pointers into the polygon's vertices, so the polygon must stay unchanged
    // while the rows are walked.
    BuildRing(polygon, edges);
    for (int y = y0; y <= y1; ++y) {
        TCrossing c[2];
        if (!RowCrossings(edges, y, c))
            continue;
        TRowSpan s;
        if (!StartSpan(c, s))
            continue;
        // Must follow StartSpan: moving the left end onto column 0 uses the steps computed there
        // to move the texture position along with it.
        ClipSpanToRow(s, width);
        // Both ends are truncated and the right one is exclusive: a span from 2.3 to 5.7 draws
        // pixels 2, 3 and 4. A neighbour whose left side is at 5.7 starts with pixel 5, so there
        // is neither a gap nor a pixel drawn twice.
        const int xs = TruncToInt(s.xL);
        const int xe = TruncToInt(s.xR);
        // Also drops spans wholly beside the target: after clipping, one to the left has its right
        // end at or below 0, and one to the right has its left end at or beyond the width.
        if (xs >= xe)
            continue;
        // Distance from the left end to the centre of the first pixel. For xL = 2.3 it is 0.2, for
        // xL = 2.7 it is -0.2; both sample at 2.5, the second by stepping slightly back.
        const double g = 0.5 - (s.xL - xs);
        int64_t u = ToFixed(s.uL + g * s.du);
        int64_t v = ToFixed(s.vL + g * s.dv);
        const int64_t du = ToFixed(s.du);
        const int64_t dv = ToFixed(s.dv);
        // 0x8000 is half a texel in 16.16: the centre of texel 3, at 3.5, becomes 3.0, a whole
        // position for the filters to interpolate from.
        if (mode > 0) {
            u -= 0x8000;
            v -= 0x8000;
        }
        for (int x = xs; x < xe; ++x) {
            // The running position stays in 64 bits and is saturated only for the sampler; a plain
            // cast to int could wrap a far-off position back into the texture.
            write(x, y, SampleTile(source, mode, ClampFixed(u), ClampFixed(v)));
            u += du;
            v += dv;
        }
    }
    return 1;
}

// Limits that leave the range found by RowRange as it is; INT_MAX - 1 is still no smaller than any
// last row.
constexpr TTexMapRows kAllRows{INT_MIN, INT_MAX};

} // namespace

int TexMapPolygon(CImageTile32& target, const CImageTile32& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info, TTexMapRows rows)
{
    return MapPolygon(target.Width(), target.Height(), source, polygon, info, rows,
                      [&](int x, int y, uint32_t texel) {
                          // Tests alpha alone, so a texel with colour bits but zero alpha never
                          // reaches BlendPixel.
                          if (texel >> 24)
                              target.BlendPixel(x, y, texel, info.opacity);
                      });
}

int TexMapPolygon(CImageTile8& target, const CImageTile8& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info, TTexMapRows rows)
{
    return MapPolygon(target.Width(), target.Height(), source, polygon, info, rows,
                      [&](int x, int y, uint8_t texel) {
                          if (texel)
                              TexPlotAlphaTile8(target, x, y, texel, info);
                      });
}

int TexMapPolygon(CImageTile1& target, const CImageTile1& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info, TTexMapRows rows)
{
    return MapPolygon(target.Width(), target.Height(), source, polygon, info, rows,
                      [&](int x, int y, uint8_t texel) {
                          // The record's opacity plays no part here: a set bit is written in full.
                          if (texel & 1u)
                              target.SetPixel(x, y, 1);
                      });
}

int TexMapPolygon(CImageTile32& target, const CImageTile32& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info)
{
    return TexMapPolygon(target, source, polygon, info, kAllRows);
}

int TexMapPolygon(CImageTile8& target, const CImageTile8& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info)
{
    return TexMapPolygon(target, source, polygon, info, kAllRows);
}

int TexMapPolygon(CImageTile1& target, const CImageTile1& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info)
{
    return TexMapPolygon(target, source, polygon, info, kAllRows);
}

int TexMapPolygon(CImage32& target, const CImageTile32& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info)
{
    return MapPolygon(target.Width(), target.Height(), source, polygon, info, kAllRows,
                      [&](int x, int y, uint32_t texel) {
                          if (texel >> 24)
                              TexPlotBlend32(target, x, y, texel, info);
                      });
}

int TexMapPolygon(CImage32& target, const CImageTile8& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info)
{
    return MapPolygon(target.Width(), target.Height(), source, polygon, info, kAllRows,
                      [&](int x, int y, uint8_t texel) {
                          if (texel)
                              TexPlotAlpha32(target, x, y, texel, info);
                      });
}

int TexMapPolygon(CImage32& target, const CImageTile1& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info)
{
    return MapPolygon(target.Width(), target.Height(), source, polygon, info, kAllRows,
                      [&](int x, int y, uint8_t texel) {
                          if (texel & 1u)
                              TexPlotBit32(target, x, y, texel, info);
                      });
}

namespace {

// What one worker needs to draw its band. All pointers are borrowed from the arguments of
// MapBanded, so they must stay valid until the workers are done.
template <class TTile>
struct TBandJob {
    TTile* target;
    const TTile* source;
    const std::vector<CTexMapPolygon>* polygons;
    const CTexMapInfo* info;
    TTexMapRows rows;
};

// Worker entry for one band. The item is an untyped pointer, so the cast holds only if the job was
// built for the same tile type, as MapBanded ensures by using one TTile for both.
template <class TTile>
uint32_t BandProc(TWorkRecord* work)
{
    auto* job = static_cast<TBandJob<TTile>*>(work->item);
    for (const CTexMapPolygon& p : *job->polygons)
        TexMapPolygon(*job->target, *job->source, p, *job->info, job->rows);
    return 0;
}

template <class TTile>
void MapBanded(TTile& target, const TTile& source, const std::vector<CTexMapPolygon>& polygons,
               const CTexMapInfo& info)
{
    const int tileRows = target.TileCountY();
    // With a single tile row there is nothing to divide, so the list is drawn on the calling
    // thread.
    if (!IsMultiThread() || tileRows < 2) {
        for (const CTexMapPolygon& p : polygons)
            TexMapPolygon(target, source, p, info);
        return;
    }
    // Bands of whole tile rows: no two workers ever make or write one tile.
    const int bands = std::min(tileRows, int(kParallelBatchSize));
    std::vector<TBandJob<TTile>> jobs;
    std::vector<void*> items;
    jobs.reserve(size_t(bands));
    for (int b = 0; b < bands; ++b) {
        // Integer division spreads the remainder: 10 tile rows in 4 bands give 0-2, 2-5, 5-7 and
        // 7-10, ends exclusive. Each band starts where the previous one ended, and none is empty
        // because there are no more bands than tile rows.
        const int first = tileRows * b / bands, last = tileRows * (b + 1) / bands;
        // The last band may end below the image when its height is no multiple of the tile size;
        // RowRange has already limited the rows to the height.
        jobs.push_back({&target, &source, &polygons, &info,
                        TTexMapRows{first * TTile::kTileSize, last * TTile::kTileSize}});
    }
    // Addresses are taken only once jobs has stopped growing, since a reallocation would leave
    // them dangling.
    for (auto& job : jobs)
        items.push_back(&job);
    RunParallel(BandProc<TTile>, items, nullptr);
}

} // namespace

void TexMapPolygons(CImageTile32& target, const CImageTile32& source, const std::vector<CTexMapPolygon>& polygons,
                    const CTexMapInfo& info)
{
    MapBanded(target, source, polygons, info);
}

void TexMapPolygons(CImageTile8& target, const CImageTile8& source, const std::vector<CTexMapPolygon>& polygons,
                    const CTexMapInfo& info)
{
    MapBanded(target, source, polygons, info);
}

void TexMapPolygons(CImageTile1& target, const CImageTile1& source, const std::vector<CTexMapPolygon>& polygons,
                    const CTexMapInfo& info)
{
    MapBanded(target, source, polygons, info);
}

} // namespace reru
