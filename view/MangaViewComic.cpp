// The comic guide of a document over the screen: the trim, bleed and inner
// frames in cyan, centred on the canvas and turned with the view, and the
// printer's crop marks in black.

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "imaging/ControlDrawing.h"
#include "image/Units.h"
#include "view/MangaView.h"
#include "view/MangaViewAux.h"

namespace reru {

namespace {

// Arm of a centre cross and the longest crop mark, in centimetres.
constexpr double kCrossArmCm = 0.5;
constexpr double kMarkCm = 2.0;
// Crop marks of small canvases are at most this part of their size.
constexpr double kMarkShare = 0.05;

// The largest whole number strictly below v: 10.2 gives 10, but 10.0 gives 9.
double RoundedEnd(double v) { return std::ceil(v) - 1.0; }

} // namespace

// Centimetres become pixels at the document's resolution and then scale with the zoom, so the
// guide grows with the picture.
double CMangaViewAux::ComicLength(double cm) const
{
    const CMangaEngine* engine = view_->GetEngine();
    return CmToPixel(cm, engine ? engine->GetDpi() : 0) * view_->GetInfo()->Zoom();
}

// Turns the offset from the canvas centre's screen position and adds that centre back. The engine
// is used unchecked, so a document must be open; DrawComicGuide and DrawCropMarks return early
// without one.
NPOINT CMangaViewAux::TurnComicPoint(double x, double y) const
{
    const CMangaEngine* engine = view_->GetEngine();
    const NPOINT c = view_->CanvasToScreen(engine->GetWidth() * 0.5, engine->GetHeight() * 0.5);
    const CMangaViewInfo& info = *view_->GetInfo();
    NPOINT v(x - c.x, y - c.y);
    // The frames are symmetric, so a mirrored view needs only the turn the
    // other way round.
    v.Rotate(info.IsMirrored() ? info.GetAngle() : -info.GetAngle());
    return NPOINT(c.x + v.x, c.y + v.y);
}

void CMangaViewAux::DrawComicLine(CImage32& screen, double x0, double y0, double x1, double y1, uint32_t colour,
                                  uint8_t opacity, bool thick) const
{
    NPOINT a = TurnComicPoint(x0, y0);
    NPOINT b = TurnComicPoint(x1, y1);
    // Rounding comes after the turn, so the clip test below sees the very ends that are drawn.
    a = NPOINT(RoundedEnd(a.x), RoundedEnd(a.y));
    b = NPOINT(RoundedEnd(b.x), RoundedEnd(b.y));
    if (!clip_.IsZero()) {
        const double left = clip_.x, top = clip_.y;
        const double right = double(clip_.x) + clip_.width, bottom = double(clip_.y) + clip_.height;
        // This only rejects lines and cuts none: one that passes the test is drawn at full length,
        // even where it runs outside the rectangle.
        if ((a.x < left && b.x < left) || (a.y < top && b.y < top) || (a.x > right && b.x > right) ||
            (a.y > bottom && b.y > bottom))
            return;
    }
    reru::DrawLine(screen, a.x, a.y, b.x, b.y, colour, opacity);
    if (!thick)
        return;
    // The second stroke is shifted across the line's main direction, down for a flat line and
    // right for a steep one. Shifting along the line would merely lengthen it. An exact diagonal
    // takes the steep branch.
    if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y))
        reru::DrawLine(screen, a.x, a.y + 1, b.x, b.y + 1, colour, opacity);
    else
        reru::DrawLine(screen, a.x + 1, a.y, b.x + 1, b.y, colour, opacity);
}

void CMangaViewAux::DrawComicRect(CImage32& screen, double cx, double cy, double widthCm, double heightCm) const
{
    const double hw = ComicLength(widthCm) / 2;
    const double hh = ComicLength(heightCm) / 2;
    const uint32_t c = kComicFrameColour;
    const uint8_t o = kComicFrameOpacity;
    // The corners are given as if the view were unturned; DrawComicLine turns both ends of each
    // side, so the four sides still meet in a rotated view.
    DrawComicLine(screen, cx - hw, cy - hh, cx + hw, cy - hh, c, o, false);
    DrawComicLine(screen, cx + hw, cy - hh, cx + hw, cy + hh, c, o, false);
    DrawComicLine(screen, cx + hw, cy + hh, cx - hw, cy + hh, c, o, false);
    DrawComicLine(screen, cx - hw, cy + hh, cx - hw, cy - hh, c, o, false);
}

void CMangaViewAux::DrawComicRectAtCentre(CImage32& screen, double widthCm, double heightCm) const
{
    const CMangaEngine* engine = view_->GetEngine();
    const NPOINT c = view_->CanvasToScreen(engine->GetWidth() * 0.5, engine->GetHeight() * 0.5);
    DrawComicRect(screen, c.x, c.y, widthCm, heightCm);
}

void CMangaViewAux::DrawCentreCross(CImage32& screen, double cx, double cy) const
{
    const double s = ComicLength(kCrossArmCm);
    DrawComicLine(screen, cx, cy - s, cx, cy + s, kComicFrameColour, kComicFrameOpacity, false);
    DrawComicLine(screen, cx - s, cy, cx + s, cy, kComicFrameColour, kComicFrameOpacity, false);
}

void CMangaViewAux::DrawComicGuide(CImage32& screen)
{
    const CMangaEngine* engine = view_->GetEngine();
    if (!engine)
        return;
    const TComicGuide& g = engine->GetComicGuide();
    const NPOINT c = view_->CanvasToScreen(engine->GetWidth() * 0.5, engine->GetHeight() * 0.5);
    const double b = g.nuritashi;
    const bool inner = g.innerWidth > 0 && g.innerHeight > 0;
    if (!g.spread) {
        // The bleed adds its width on both sides: a 22 cm page with 0.3 cm of bleed gets a 22.6 cm
        // frame.
        DrawComicRect(screen, c.x, c.y, g.outerWidth + 2 * b, g.outerHeight + 2 * b);
        DrawComicRect(screen, c.x, c.y, g.outerWidth, g.outerHeight);
        if (inner)
            DrawComicRect(screen, c.x, c.y, g.innerWidth, g.innerHeight);
        DrawCentreCross(screen, c.x, c.y);
    } else {
        const double spine = g.spineWidth;
        if (spine > 0) {
            DrawComicRect(screen, c.x, c.y, spine, g.outerHeight);
            if (spine > view_->GetInfo()->Zoom())
                DrawCentreCross(screen, c.x, c.y);
        }
        // Page centres lie one page width plus the spine apart. With 18 cm pages and a 2 cm spine
        // they are 10 cm either side of the middle, so the pages run from 1 to 19 cm out and leave
        // the 2 cm between them free.
        const double left = c.x - ComicLength((g.outerWidth + spine) / 2);
        const double right = left + ComicLength(g.outerWidth + spine);
        // Half the bleed is the shift that keeps the widened frame's inner side on the trim line.
        // For an 18 cm page and 0.4 cm of bleed the frame is 18.4 cm wide; moved 0.2 cm outward,
        // it reaches 9.4 cm on the outer side and 9.0 cm on the inner one.
        const double bleed = ComicLength(b) / 2;
        // The bleed lies on the outer side of each page only.
        DrawComicRect(screen, left - bleed, c.y, g.outerWidth + b, g.outerHeight + 2 * b);
        DrawComicRect(screen, left, c.y, g.outerWidth, g.outerHeight);
        if (inner)
            DrawComicRect(screen, left, c.y, g.innerWidth, g.innerHeight);
        DrawCentreCross(screen, left, c.y);
        DrawComicRect(screen, right + bleed, c.y, g.outerWidth + b, g.outerHeight + 2 * b);
        DrawComicRect(screen, right, c.y, g.outerWidth, g.outerHeight);
        if (inner)
            DrawComicRect(screen, right, c.y, g.innerWidth, g.innerHeight);
        DrawCentreCross(screen, right, c.y);
    }
    // Drawn last, so the black marks lie over the cyan frames where they cross.
    DrawCropMarks(screen);
}

double CMangaViewAux::CropMarkLength() const
{
    const CMangaEngine& engine = *view_->GetEngine();
    // Both limits scale with the zoom, so the choice between them does not change while zooming. A
    // 1000 x 1400 canvas at zoom 1 allows 120 pixels, which wins over 2 cm at 600 dpi, about 472
    // pixels.
    const double share = (double(engine.GetWidth()) + engine.GetHeight()) * view_->GetInfo()->Zoom() * kMarkShare;
    return std::min(ComicLength(kMarkCm), share);
}

// The marks at the outer corners of a page's bleed box centred at (cx, cy):
// at each corner two marks outward along each side, the second on the trim
// line, d inside the bleed box.
void CMangaViewAux::DrawCornerMarks(CImage32& screen, double cx, double cy, bool left, bool right) const
{
    const TComicGuide& g = view_->GetEngine()->GetComicGuide();
    const double m = CropMarkLength();
    const double d = ComicLength(g.nuritashi);
    // Half the size of the trim box plus the bleed on both sides, the same box DrawComicGuide
    // frames for a single page.
    const double hx = ComicLength(g.outerWidth + 2 * g.nuritashi) / 2;
    const double hy = ComicLength(g.outerHeight + 2 * g.nuritashi) / 2;
    const double y0 = cy - hy, y1 = cy + hy;
    for (int side = 0; side < 2; ++side) {
        if ((side == 0 && !left) || (side == 1 && !right))
            continue;
        // sx: outward along x; the trim line lies d back toward the centre.
        const double sx = side == 0 ? -1.0 : 1.0;
        const double x = cx + sx * hx;
        for (int end = 0; end < 2; ++end) {
            // Negative is up on the screen, so adding sy * m leads away from the page at either
            // end, while subtracting sy * d steps back in to the trim line.
            const double sy = end == 0 ? -1.0 : 1.0;
            const double y = end == 0 ? y0 : y1;
            DrawComicLine(screen, x, y, x, y + sy * m, kBlack, 255, true);
            DrawComicLine(screen, x - sx * d, y, x - sx * d, y + sy * m, kBlack, 255, true);
            DrawComicLine(screen, x, y, x + sx * m, y, kBlack, 255, true);
            // At the top corner sy is -1, so y - sy * d lies d below the bleed edge, level with
            // the trim.
            DrawComicLine(screen, x, y - sy * d, x + sx * m, y - sy * d, kBlack, 255, true);
        }
    }
}

void CMangaViewAux::DrawCentreMarks(CImage32& screen, double cx, double cy, bool top, bool bottom, bool left,
                                    bool right) const
{
    const TComicGuide& g = view_->GetEngine()->GetComicGuide();
    const double m = CropMarkLength();
    const double hx = ComicLength(g.outerWidth + 2 * g.nuritashi) / 2;
    const double hy = ComicLength(g.outerHeight + 2 * g.nuritashi) / 2;
    // Each mark starts on the edge of the bleed box and runs outward, so none of them enters the
    // page.
    if (top)
        DrawComicLine(screen, cx, cy - hy, cx, cy - hy - m, kBlack, 255, true);
    if (bottom)
        DrawComicLine(screen, cx, cy + hy, cx, cy + hy + m, kBlack, 255, true);
    if (left)
        DrawComicLine(screen, cx - hx, cy, cx - hx - m, cy, kBlack, 255, true);
    if (right)
        DrawComicLine(screen, cx + hx, cy, cx + hx + m, cy, kBlack, 255, true);
}

void CMangaViewAux::DrawCropMarks(CImage32& screen) const
{
    const CMangaEngine* engine = view_->GetEngine();
    if (!engine)
        return;
    const TComicGuide& g = engine->GetComicGuide();
    const NPOINT c = view_->CanvasToScreen(engine->GetWidth() * 0.5, engine->GetHeight() * 0.5);
    if (!g.spread) {
        DrawCornerMarks(screen, c.x, c.y, true, true);
        DrawCentreMarks(screen, c.x, c.y, true, true, true, true);
        return;
    }
    const double spine = g.spineWidth;
    // The middle of a spread gets marks above and below only, since its left and right sides are
    // inside the sheet.
    DrawCentreMarks(screen, c.x, c.y, true, true, false, false);
    // Without a spine both of its edges would fall on the middle line, which is already marked.
    if (spine > 0) {
        const double half = ComicLength(spine / 2);
        DrawCentreMarks(screen, c.x - half, c.y, true, true, false, false);
        DrawCentreMarks(screen, c.x + half, c.y, true, true, false, false);
    }
    const double left = c.x - ComicLength((g.outerWidth + spine) / 2);
    const double right = left + ComicLength(g.outerWidth + spine);
    // Each page gets corner and side marks on its outer side only; on the inner side they would
    // run into the spine or the other page.
    DrawCornerMarks(screen, left, c.y, true, false);
    DrawCentreMarks(screen, left, c.y, true, true, true, false);
    DrawCornerMarks(screen, right, c.y, false, true);
    DrawCentreMarks(screen, right, c.y, true, true, false, true);
}

} // namespace reru
