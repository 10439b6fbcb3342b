// The grid over the canvas: the user's grid of a pixel or centimetre pitch,
// and the pixel grid that shows by itself from zoom 6 up. Drawn before the
// turn, so it turns with the canvas.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "image/Geometry.h"
#include "image/Units.h"
#include "view/MangaView.h"
#include "view/MangaViewAux.h"

namespace reru {

namespace {

// The pixel grid shows from this zoom up.
constexpr double kPixelGridZoom = 6.0;
// Millimetre lines need a centimetre this long on the screen.
constexpr double kMillimetreMinimum = 100.0;

// One axis of lines: line i (1 .. count) at floor(origin + step x i).
struct TLineRun {
    double origin;
    double step;
    int64_t count;
};

// Whether line i of a run is drawn, at which opacity (0: not at all).
using TOpacityOf = uint8_t (*)(int64_t i, int32_t stress);

uint8_t PixelGridOpacity(int64_t i, int32_t n)
{
    // A stress below 1 (a damaged setting) stresses nothing.
    if (n >= 1) {
        const int64_t nn = int64_t(n) * n;
        if (i % nn == 0)
            return 112;
        if (i % n == 0)
            return 64;
    }
    return 32;
}

uint8_t PixelPitchOpacity(int64_t i, int32_t) { return i % 10 == 0 ? 64 : 32; }
uint8_t MillimetreOpacity(int64_t i, int32_t) { return i % 5 == 0 && i % 10 != 0 ? 48 : 32; }
uint8_t CentimetreOpacity(int64_t, int32_t) { return 64; }

// Image rows y0 .. y1 - 1 that a pass draws in.
struct TRows {
    int y0, y1;
};

// The lines of one axis that fall inside the area, each `span` long from
// `from` across (cut to the area when asked), with a second line one pixel
// further on for the pixel grid; only their pixels in the given rows.
void DrawRun(CImage32& image, const NRECT& area, bool vertical, const TLineRun& run, int from, int span,
             uint32_t colour, bool companion, TOpacityOf opacityOf, int32_t stress, bool cutToArea, TRows rows)
{
    if (!(run.step > 0) || run.count <= 0 || span < 0)
        return;
    const int extent = vertical ? image.Width() : image.Height();
    const int lo = vertical ? area.x : area.y;
    const int hi = lo + (vertical ? area.width : area.height);
    // Only the lines that can land inside the area are visited.
    const int64_t first = std::max<int64_t>(1, int64_t(std::floor((lo - run.origin) / run.step)) - 1);
    const int64_t last = std::min<int64_t>(run.count, int64_t(std::ceil((hi - run.origin) / run.step)) + 1);
    int a0 = from, a1 = from + span;
    if (cutToArea) {
        a0 = std::max(a0, vertical ? area.y : area.x);
        a1 = std::min(a1, (vertical ? area.y + area.height : area.x + area.width) - 1);
    }
    if (vertical) {
        // A span given upside down is drawn all the same.
        if (a1 < a0)
            std::swap(a0, a1);
        a0 = std::max(a0, rows.y0);
        a1 = std::min(a1, rows.y1 - 1);
        if (a1 < a0)
            return;
    }
    // Vertical lines go down the image together, row by row: one line at a
    // time would touch a new row of memory for every pixel.
    std::vector<CImage32::TVLineMark> marks;
    for (int64_t i = first; i <= last; ++i) {
        const double v = std::floor(run.origin + run.step * double(i));
        if (v < lo || v >= hi || v < 0 || v > extent)
            continue;
        const int p = int(v);
        const uint8_t opacity = opacityOf(i, stress);
        if (vertical) {
            marks.push_back({p, colour, opacity});
            if (companion)
                marks.push_back({p + 1, CMangaViewAux::kWhite, opacity});
        } else {
            if (p >= rows.y0 && p < rows.y1)
                image.DrawHLine(a0, a1, p, colour, opacity);
            if (companion && p + 1 >= rows.y0 && p + 1 < rows.y1)
                image.DrawHLine(a0, a1, p + 1, CMangaViewAux::kWhite, opacity);
        }
    }
    if (!marks.empty())
        image.DrawVLines(marks.data(), int(marks.size()), a0, a1);
}

} // namespace

void CMangaViewAux::DrawGrid(CImage32& image, const NRECT& area)
{
    DrawGridLines(image, area, DirectPlacement(), false, 0, image.Height());
}

void CMangaViewAux::DrawGridRows(CImage32& image, const NRECT& area, int y0, int y1)
{
    DrawGridLines(image, area, DirectPlacement(), false, y0, y1);
}

void CMangaViewAux::DrawGridTile(CImage32& image, const NRECT& area)
{
    DrawGridLines(image, area, TilePlacement(), true, 0, image.Height());
}

void CMangaViewAux::DrawGridLines(CImage32& image, const NRECT& area, const TPlacement& at, bool cutToArea, int y0,
                                  int y1)
{
    const TRows rows{y0, y1};
    const CMangaEngine* engine = view_->GetEngine();
    if (!engine || area.width <= 0 || area.height <= 0)
        return;
    const CMangaSystem& system = view_->System();
    const TMangaGrid& grid = system.GetGrid();
    const CMangaAlign* align = engine->GetAlign();
    if (system.SkipGrid() && align && align->GetSnapMode() != 0)
        return;
    const double zoom = view_->GetInfo()->Zoom();
    const bool pixelGrid = zoom >= kPixelGridZoom && grid.GridZoomEnabled;
    if (!grid.GridShow && !pixelGrid)
        return;
    const int W = engine->GetWidth();
    const int H = engine->GetHeight();
    const double s = at.scale;
    // Lines run the canvas's length from its edge.
    const int fromY = TruncToInt(std::floor(at.y));
    const int fromX = TruncToInt(std::floor(at.x));
    const int spanY = TruncToInt(s * H);
    const int spanX = TruncToInt(s * W);

    if (pixelGrid || grid.GridUnit == TMangaGrid::kUnitPixel) {
        const int px = pixelGrid ? 1 : grid.GridPixelX;
        const int py = pixelGrid ? 1 : grid.GridPixelY;
        const uint32_t colour = pixelGrid ? kPixelGridColour : kGridColour;
        const TOpacityOf opacity = pixelGrid ? PixelGridOpacity : PixelPitchOpacity;
        // A pitch of 0 or less (a damaged setting) draws no lines.
        if (px > 0)
            DrawRun(image, area, true, {at.x, s * px, W / px}, fromY, spanY, colour, pixelGrid, opacity,
                    grid.GridZoom, cutToArea, rows);
        if (py > 0)
            DrawRun(image, area, false, {at.y, s * py, H / py}, fromX, spanX, colour, pixelGrid, opacity,
                    grid.GridZoom, cutToArea, rows);
        return;
    }
    if (grid.GridUnit != TMangaGrid::kUnitCm || !(grid.GridCmX > 0) || !(grid.GridCmY > 0))
        return;
    const int dpi = engine->GetDpi();
    const double a = CmToPixel(grid.GridCmX, dpi);
    const double b = CmToPixel(grid.GridCmY, dpi);
    const double countX = std::trunc(PixelToCm(W, dpi) / grid.GridCmX);
    const double countY = std::trunc(PixelToCm(H, dpi) / grid.GridCmY);
    if (!(countX < 1e9) || !(countY < 1e9))
        return;
    if (zoom * a > kMillimetreMinimum && grid.GridCmX == 1.0 && grid.GridCmY == 1.0) {
        DrawRun(image, area, true, {at.x, s * a * 0.1, int64_t(countX) * 10 + 10}, fromY, spanY, kGridColour,
                false, MillimetreOpacity, 0, cutToArea, rows);
        DrawRun(image, area, false, {at.y, s * b * 0.1, int64_t(countY) * 10 + 10}, fromX, spanX, kGridColour,
                false, MillimetreOpacity, 0, cutToArea, rows);
    }
    DrawRun(image, area, true, {at.x, s * a, int64_t(countX)}, fromY, spanY, kGridColour, false, CentimetreOpacity,
            0, cutToArea, rows);
    DrawRun(image, area, false, {at.y, s * b, int64_t(countY)}, fromX, spanX, kGridColour, false,
            CentimetreOpacity, 0, cutToArea, rows);
}

} // namespace reru
