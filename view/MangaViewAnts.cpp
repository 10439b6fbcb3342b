// The selection outline drawn straight onto the window's picture between
// presentations: the ant timer calls it, the next redraw erases it.

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaSelect.h"
#include "imaging/MangaSystem.h"
#include "image/Geometry.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"

namespace reru {

namespace {

constexpr uint32_t kLight = 0xFFFFFFFFu;
constexpr uint32_t kDark = 0xFF000000u;

// The window rectangle the outline can touch: the screen box of the edges'
// bounding box, a pixel run of the zoom wider on each side.
NRECT OutlineBox(const CMangaView& view, const std::vector<TAntsData>& edges, int ax, int ay)
{
    // The first edge seeds the bounds, so the list must not be empty; DrawAnts returns before it
    // gets here when it is.
    int minX = edges.front().x, maxX = minX, minY = edges.front().y, maxY = minY;
    for (const TAntsData& e : edges) {
        minX = std::min(minX, e.x);
        maxX = std::max(maxX, e.x);
        minY = std::min(minY, e.y);
        maxY = std::max(maxY, e.y);
    }
    NRECT box;
    // All four corners are mapped because a turned view can put any of them at an extreme of the
    // screen box.
    for (const int cx : {minX, maxX})
        for (const int cy : {minY, maxY}) {
            const NPOINT p = view.CanvasToScreen(double(ax) + cx, double(ay) + cy);
            // Clamped before the cast, since converting a double outside the range of int is
            // undefined.
            const double lx = std::clamp(std::floor(p.x), -1e9, 1e9);
            const double ly = std::clamp(std::floor(p.y), -1e9, 1e9);
            box.Union(NRECT(int(lx), int(ly), 1, 1));
        }
    // At zoom 2.5 the margin is 3 + 2 = 5 pixels.
    const int pad = TruncToInt(std::min(std::ceil(view.GetInfo()->Zoom()), 1e6)) + 2;
    box.Inflate(pad, pad);
    return box;
}

} // namespace

// False means there is no outline to draw or no picture to draw it on. True does not prove that
// something was drawn: it also comes back when the ants display is off without force, and when the
// presenter copy fails.
bool CMangaViewEvent::DrawAnts(IRedrawTarget* window, int phase, int ax, int ay, bool force, bool viaImage)
{
    antsViaImage_ = 0;
    CMangaEngine* engine = view_->GetEngine();
    CMangaSelect* select = engine ? engine->GetSelects().ActiveItem() : nullptr;
    const CMangaSystem& system = view_->System();
    if (!select || !system.AntsShow() || select->GetAnts().Edges().empty() || view_->GetFloating()->IsActive() ||
        system.SelectPenMode())
        return false;
    if (!(system.GetSelectDisplay() & CMangaSystem::kSelectAnts) && !force)
        return true;
    CImageViewWin32* picture = window ? window->Picture() : nullptr;
    if (!picture || !picture->Pixels())
        return false;

    const NPOINT origin = view_->CanvasToScreen(ax, ay);
    const int bx = TruncToInt(std::floor(origin.x));
    const int by = TruncToInt(std::floor(origin.y));
    const int vw = view_->ViewWidth(), vh = view_->ViewHeight();
    NRECT clip(0, 0, vw, vh);
    // The rulers cover the top and left strips of the window.
    if (system.RulerShow()) {
        // The size shrinks with the shifted corner so that the far edges stay put: an 800 x 600
        // view gives 780 x 580 at (20, 20), still ending at 800 and 600.
        const int ruler = CMangaViewAux::kRulerSize;
        clip = NRECT(ruler, ruler, vw - ruler, vh - ruler);
    }
    CMangaAnts& ants = select->GetAnts();
    const CMangaViewInfo& info = *view_->GetInfo();
    // Transform and clip must be set before either DrawImage or DrawDC below. The position is left
    // at zero here because bx and by carry it into those calls.
    ants.SetTransform(0, 0, -info.GetAngle(), info.Zoom(), info.IsMirrored());
    ants.SetClip(clip.x, clip.y, clip.width, clip.height);

    // Long outlines are drawn into an off-screen image and presented whole. With viaImage the
    // lines go into a copy, so the cursor buffer keeps its content; otherwise the buffer is first
    // refreshed from the screen and then drawn over.
    if (ants.Edges().size() >= kAntsImageEdges) {
        antsViaImage_ = 1;
        CImageViewWin32& cursor = *view_->GetCursorBuffer();
        if (viaImage) {
            CImage32 presenter(cursor);
            if (!presenter.Pixels() || presenter.Width() != cursor.Width())
                return true;
            ants.DrawImage(presenter, phase, kLight, kDark, bx, by);
            view_->PresentImage(window, presenter);
        } else {
            view_->RefreshCursorBuffer();
            ants.DrawImage(cursor, phase, kLight, kDark, bx, by);
            view_->PresentImage(window, cursor);
        }
        return true;
    }
    ants.DrawDC(*picture, phase, kLight, kDark, bx, by);
    NRECT touched;
    // Only what lies in the outline's box, the clip and the picture is repainted; an outline
    // scrolled out of view leaves an empty rectangle and no repaint.
    touched.SetIntersection(OutlineBox(*view_, ants.Edges(), ax, ay), clip);
    touched.SetIntersection(touched, NRECT(0, 0, picture->Width(), picture->Height()));
    if (touched.width > 0 && touched.height > 0)
        window->Repaint(touched.x, touched.y, touched.width, touched.height);
    return true;
}

} // namespace reru
