/*
 * Shared helpers for the overlays: a segment-against-rectangle test, the sizing of the ruler
 * strips, and the lookups the drawing code starts from. The two placements use the same render
 * scale and differ only in the origin, canvas or tile. PaintingAlign yields the snap state only
 * with a document and a brush or selection pen, so callers must expect null.
 */
#include "view/MangaViewAux.h"

#include <algorithm>
#include <cmath>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "imaging/ControlDrawing.h"
#include "image/Clipping.h"
#include "view/MangaView.h"
#include "view/OverlayDrawing.h"

namespace reru {

bool SegmentMeetsRect(double x0, double y0, double x1, double y1, const NRECT& r)
{
    // A zero rectangle means no limit, so everything meets it.
    if (r.IsZero())
        return true;
    bool swapped = false, xMajor = true;
    if (!ClipLine(x0, y0, x1, y1, r, swapped, xMajor))
        return false;
    // ClipLine cuts the major coordinate only.
    const double lo = xMajor ? std::min(y0, y1) : std::min(x0, x1);
    const double hi = xMajor ? std::max(y0, y1) : std::max(x0, x1);
    const double start = xMajor ? r.y : r.x;
    const double end = start + (xMajor ? r.height : r.width);
    // Touching counts as meeting: for rows 0 to 10, a flat line spanning y 12 to 15 fails because
    // 12 > 10.
    return hi >= start && lo <= end;
}

bool CMangaViewAux::ResizeRulers(int width, int height)
{
    // Both calls run before the results are combined, so a failure of the first strip does not
    // skip the second.
    const bool h = rulerH_.Resize(width, kRulerSize);
    const bool v = rulerV_.Resize(kRulerSize, height);
    return h && v;
}

void CMangaViewAux::DrawGuideLine(CImage32& image, double x0, double y0, double x1, double y1, uint32_t colour,
                                  uint32_t second, uint8_t opacity)
{
    DrawTwoToneLine(image, x0, y0, x1, y1, colour, second, opacity);
}

CMangaViewAux::TPlacement CMangaViewAux::DirectPlacement() const
{
    TPlacement at;
    at.scale = view_->GetRenderScale();
    at.x = view_->CanvasOriginX();
    at.y = view_->CanvasOriginY();
    return at;
}

CMangaViewAux::TPlacement CMangaViewAux::TilePlacement() const
{
    TPlacement at;
    at.scale = view_->GetRenderScale();
    at.x = view_->TileOriginX();
    at.y = view_->TileOriginY();
    return at;
}

CMangaAlign* CMangaViewAux::PaintingAlign() const
{
    const CMangaEngine* engine = view_->GetEngine();
    if (!engine)
        return nullptr;
    const CMangaTool& tool = GetMangaTool();
    if (!tool.IsBrushKind() && !tool.IsSelectPen())
        return nullptr;
    return engine->GetAlign();
}

} // namespace reru
