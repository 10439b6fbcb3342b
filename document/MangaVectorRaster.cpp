// Drawing a vector object into a 32-bit target: fills of shapes, polygons,
// lines and strokes, frame bands with the panel-gap preview, and 3D guides.
// Bitmaps are drawn in MangaVectorBitmap.cpp, comic templates in
// ComicTemplate.cpp.

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "document/MangaAlign.h"
#include "foundation/SystemServices.h"
#include "imaging/ControlDrawing.h"
#include "image/FillInfo.h"
#include "image/Geometry.h"
#include "image/PolygonFill.h"

namespace reru {

namespace {

using P = TMangaVectorProp;

constexpr uint32_t kGapColour = 0xFFFF0000;
// Opacities out of 255: the lines come out at about half strength, the area at about a fifth.
constexpr uint8_t kGapLineOpacity = 128;
constexpr uint8_t kGapAreaOpacity = 48;
constexpr uint32_t kSceneKeyColour = 0xFFFF0000;
constexpr uint8_t kSceneShadowOpacity = 16;

// Four points on two horizontal and two vertical lines, in either order of
// the axes.
bool IsAxisAlignedRect(const std::vector<CVector2<double>>& p)
{
    if (p.size() != 4)
        return false;
    // The comparisons are exact, so a frame turned by even a tiny angle does not count. (0,0)
    // (10,0) (10,5) (0,5) passes here; the same corners walked down first pass the other test.
    const bool horizontalFirst = p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[3].x == p[0].x;
    const bool verticalFirst = p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[3].y == p[0].y;
    return horizontalFirst || verticalFirst;
}

bool AllFinite(const std::vector<CVector2<double>>& points)
{
    // A NaN or infinite coordinate has no pixel row or column, so callers test before truncating
    // to int.
    for (const CVector2<double>& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

void DrawFullLines(CImage32& target, std::initializer_list<int> columns, std::initializer_list<int> rows)
{
    const int w = target.Width();
    const int h = target.Height();
    for (int x : columns)
        DrawLine(target, x, 0, x, h - 1, kGapColour, kGapLineOpacity);
    for (int y : rows)
        DrawLine(target, 0, y, w - 1, y, kGapColour, kGapLineOpacity);
}

// The panel gaps around a frame path given in target coordinates: an
// axis-aligned frame shows its edges and the rectangle grown by the gaps;
// any other frame shows the selected vertex and its edges moved away from
// its centre, when every pair of neighbouring moved edges meets.
void DrawGapPreview(CImage32& target, const std::vector<CVector2<double>>& path, const TVectorDrawOption& option,
                    CFillPolygonInfo& info)
{
    const int n = int(path.size());
    if (n < 3 || !AllFinite(path))
        return;
    if (IsAxisAlignedRect(path)) {
        // Points 0 and 2 are opposite corners in both accepted orders, so the minimum and the
        // absolute difference serve any winding.
        const int x = TruncToInt(std::min(path[0].x, path[2].x));
        const int y = TruncToInt(std::min(path[0].y, path[2].y));
        const int w = TruncToInt(std::fabs(path[2].x - path[0].x));
        const int h = TruncToInt(std::fabs(path[2].y - path[0].y));
        // Each edge is marked by the pixels on both sides of it: x 10 and w 20 give columns 9 and
        // 10, then 30 and 29. The lines cross the whole target, not just the frame.
        DrawFullLines(target, {x - 1, x, x + w, x + w - 1}, {y - 1, y, y + h, y + h - 1});
        TFillInfo32 fill;
        fill.mode = 2;
        fill.color = kGapColour;
        fill.opacity = kGapAreaOpacity;
        target.FillRectEx(fill, x - option.marginX, y - option.marginY, w + 2 * option.marginX,
                          h + 2 * option.marginY);
        return;
    }
    if (option.selectedVertex >= 0 && option.selectedVertex < n) {
        const CVector2<double>& v = path[size_t(option.selectedVertex)];
        const int x = TruncToInt(v.x);
        const int y = TruncToInt(v.y);
        DrawFullLines(target, {x, x + 1}, {y, y + 1});
    }
    // The mean of the vertices serves only to tell which way is outward, so the winding of the
    // path does not matter.
    CVector2<double> centre;
    for (const CVector2<double>& p : path)
        centre += p;
    centre *= 1.0 / n;
    std::vector<TSegment> edges(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CVector2<double> a = path[size_t(i)];
        CVector2<double> b = path[size_t((i + 1) % n)];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        // A steep edge moves sideways by marginX, any other, including one at exactly 45 degrees,
        // up or down by marginY. With the centre at x 50, the edge from (100,0) to (100,50) and a
        // marginX of 8 moves to x 108. a and b are copies, so the path keeps its points.
        if (std::fabs(dx) < std::fabs(dy)) {
            const double shift = centre.x <= (a.x + b.x) / 2 ? option.marginX : -option.marginX;
            a.x += shift;
            b.x += shift;
        } else {
            const double shift = centre.y <= (a.y + b.y) / 2 ? option.marginY : -option.marginY;
            a.y += shift;
            b.y += shift;
        }
        SetSegmentPoints(edges[size_t(i)], a, b);
    }
    std::vector<CVector2<double>> area(static_cast<size_t>(n));
    // Corner i of the moved shape is where moved edges i - 1 and i meet, the index wrapping from 0
    // to n - 1. One pair that does not meet drops the whole area, though the vertex lines are
    // already drawn.
    for (int i = 0; i < n; ++i)
        if (!LineIntersection(edges[size_t((i + n - 1) % n)], edges[size_t(i)], area[size_t(i)]))
            return;
    FillPolygon32(target, area, kGapColour, kGapAreaOpacity, info);
}

} // namespace

bool CMangaVector::Render(CImage32& target, const TVectorDrawOption& option)
{
    // The outline depends on the target size and the option, so it is rebuilt before each draw.
    // Slot -1 marks the calling thread, which alone may draw the 3D scene and record the time.
    BuildOutline(cache_, target.Width(), target.Height(), option);
    return Rasterize(target, option, cache_, -1);
}

bool CMangaVector::Rasterize(CImage32& target, const TVectorDrawOption& option, CMangaVectorCache& cache,
                             int workerSlot)
{
    const uint32_t start = GetTickMs();
    // Mode 1 forces smoothing on and mode 2 forces it off; any other value keeps the object's own
    // flag.
    bool aa = prop_.antiAlias;
    if (option.aaMode == 1)
        aa = true;
    else if (option.aaMode == 2)
        aa = false;
    CFillPolygonInfo info;
    info.SetQuality(1);
    info.exactEnds = aa ? 1 : 0;
    info.multiSample = aa ? 1 : 0;

    // Stays true for everything but the 3D scene, even for hidden text or type 0, so true does not
    // mean that pixels changed.
    bool drawn = true;
    switch (prop_.type) {
    case P::kRect:
        FillRectangle(target, option, cache, info);
        break;
    case P::kEllipse:
        FillPolygon32(target, cache.outline, prop_.color, prop_.alpha, info);
        break;
    case P::kPolygon:
        // The rules differ where a path overlaps itself: the middle of a five-pointed star drawn
        // in one line has winding 2, a hole under even-odd but filled under non-zero.
        if (prop_.oddEven)
            FillPolygon32(target, cache.outline, prop_.color, prop_.alpha, info);
        else
            FillPolygonNZ32(target, cache.outline, prop_.color, prop_.alpha, info);
        break;
    case P::kLine:
    case P::kStroke:
        // Non-zero winding keeps a line or stroke solid where its outline crosses over itself.
        FillPolygonNZ32(target, cache.outline, prop_.color, prop_.alpha, info);
        break;
    case P::kFrame:
    case P::kFrameRect:
        DrawFrame(target, option, cache, info);
        break;
    case P::kImage:
        DrawBitmap(target, option, cache, workerSlot);
        break;
    case P::kText:
        if (!option.hideText)
            DrawBitmap(target, option, cache, workerSlot);
        break;
    case P::kComicTemplate:
        DrawComicTemplate(target, option);
        break;
    case P::k3D:
        // The scene is drawn on the calling thread only. A pass that leaves
        // it out has not drawn it: its caller must not take the scene's
        // guides for ones this pass found.
        drawn = !option.hideGuides && workerSlot < 0 && Draw3DGuide(target, option);
        break;
    default:
        break;
    }
    // Workers share the object; the drawing time is the calling thread's.
    if (workerSlot < 0)
        renderMs_ = int32_t(GetTickMs() - start);
    return drawn;
}

void CMangaVector::FillRectangle(CImage32& target, const TVectorDrawOption& option, const CMangaVectorCache& cache,
                                 CFillPolygonInfo& info)
{
    if (rotation_ != 0 || prop_.round) {
        FillPolygon32(target, cache.outline, prop_.color, prop_.alpha, info);
        return;
    }
    // An upright rectangle is a pixel rectangle: no scan conversion.
    const double x = (rect_.x + option.moveX) * option.scaleX + option.offsetX;
    // The move is in canvas units and is scaled; the offset is in target pixels and is not. A
    // rect_.y of 10, moved by 2, at scale 0.5 and offset 3, lands on 9.
    const double y = (rect_.y + option.moveY) * option.scaleY + option.offsetY;
    const double w = rect_.width * option.scaleX;
    const double h = rect_.height * option.scaleY;
    TFillInfo32 fill;
    // The object's alpha replaces the top byte of the colour, and the fill opacity stays 255 so
    // that alpha is not applied twice. Colour 0xFF336699 with alpha 128 becomes 0x80336699.
    fill.color = (prop_.color & 0x00FFFFFFu) | (uint32_t(prop_.alpha) << 24);
    fill.opacity = 255;
    fill.mode = prop_.alpha == 255 ? 0 : 2;
    // Position rounds down and size rounds up independently, so moving the object never changes
    // its size in pixels: y 2.7 with height 3.2 fills four rows from row 2.
    target.FillRectEx(fill, TruncToInt(std::floor(x)), TruncToInt(std::floor(y)), TruncToInt(std::ceil(w)),
                      TruncToInt(std::ceil(h)));
}

void CMangaVector::DrawFrame(CImage32& target, const TVectorDrawOption& option, const CMangaVectorCache& cache,
                             CFillPolygonInfo& info)
{
    // Panel borders on the pixel grid stay crisp.
    if (prop_.type == P::kFrameRect || IsAxisAlignedRect(points_)) {
        // This overrides a forced aaMode too, and the gap preview below shares the same info.
        info.exactEnds = 0;
        info.multiSample = 0;
    }
    // Drawn before the border, so the border lies on top of the preview.
    if (option.marginPreview && cache.shape.size() == 2)
        DrawGapPreview(target, cache.shape[1], option, info);

    const int height = target.Height();
    // The sides of all polygons go into one list and one fill, so the frame is filled as a single
    // shape instead of polygon over polygon.
    CPolySides sides;
    bool any = false;
    int top = 0, bottom = 0;
    for (const std::vector<CVector2<double>>& polygon : cache.shape) {
        const size_t n = polygon.size();
        if (n <= 2)
            continue;
        if (!AllFinite(polygon))
            return;
        for (size_t i = 0; i < n; ++i) {
            const CVector2<double>& a = polygon[i];
            const CVector2<double>& b = polygon[(i + 1) % n];
            // Taking only the first point of each side still visits every vertex once. It comes
            // before the skip below, so sides off the target count towards the row range too.
            const int row = TruncToInt(a.y);
            top = any ? std::min(top, row) : row;
            bottom = any ? std::max(bottom, row) : row;
            any = true;
            // Only sides wholly above or below are dropped. One running from above the target to
            // below it stays, as do sides off to the left or right, which still decide what lies
            // inside a row.
            if ((a.y < 0 && b.y < 0) || (a.y > height && b.y > height))
                continue;
            sides.AddSide(&a, &b);
        }
    }
    if (!any)
        return;
    top = std::max(top, 0);
    if (top >= height || bottom < 0)
        return;
    // Rows -20 to 150 on a target 100 high become 0 to 99, passed on with one spare row at each
    // end.
    bottom = std::min(bottom, height - 1);
    FillPolySides32(target, sides, prop_.color, prop_.alpha, info, top - 1, bottom + 1);
}

bool CMangaVector::Draw3DGuide(CImage32& target, const TVectorDrawOption& option)
{
    // Set even when the box misses the target, whereas sceneClipOffset_ and sceneDrawRect_ then
    // keep their earlier values.
    sceneOrigin_.Set(rect_.x + option.moveX, rect_.y + option.moveY);
    const double vx = sceneOrigin_.x * option.scaleX + option.offsetX;
    const double vy = sceneOrigin_.y * option.scaleY + option.offsetY;
    const NRECT box(TruncToInt(vx), TruncToInt(vy), TruncToInt(rect_.width * option.scaleX),
                    TruncToInt(rect_.height * option.scaleY));
    NRECT visible;
    visible.SetIntersection(box, NRECT(0, 0, target.Width(), target.Height()));
    if (visible.IsZero())
        return false;

    CImage32 lines(visible.width, visible.height);
    CImage32 marks(visible.width, visible.height);
    lines.Fill(0xFFFFFFFF);
    // The background must equal the key colour given to the blit below, which tells marks from
    // empty pixels by it.
    marks.Fill(kSceneKeyColour);
    scene_.guides = option.handles;
    scene_.dim = engine_ && engine_->GetAlign() && engine_->GetAlign()->GetSnapMode() == SnapPerspective3D;
    // The images cover only the visible part, while the scene still gets its full box size,
    // shifted. A box at x -30 and 100 wide gives an image 70 wide with the scene starting at -30,
    // so clipping does not rescale it.
    const int clipX = box.x < 0 ? box.x : 0;
    const int clipY = box.y < 0 ? box.y : 0;
    scene_.Draw(lines, marks, NRECT(clipX, clipY, box.width, box.height));
    sceneClipOffset_.Set(clipX, clipY);

    TDrawMode shadow;
    shadow.mode = 33;
    shadow.keyColor = kSceneKeyColour;
    shadow.opacity = kSceneShadowOpacity;
    // Merged into the lines first, so that the object's alpha later applies to both together.
    lines.BltEx(shadow, 0, 0, marks);

    // The white box ignores the object's alpha, which only weakens the scene blitted over it.
    target.FillRect(box.x, box.y, box.width, box.height, 0xFFFFFFFF);
    TDrawMode normal;
    normal.mode = 6;
    normal.opacity = prop_.alpha;
    const int x = std::max(box.x, 0);
    const int y = std::max(box.y, 0);
    target.BltEx(normal, x, y, lines);
    sceneDrawRect_.Set(x, y, visible.width, visible.height);
    return true;
}

} // namespace reru
