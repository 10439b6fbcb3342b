/*
 * Keeps an ordered list of pictures and frame outlines laid over a layer and draws them into one
 * composite, image_, with reduced levels in mipmap_. An item holds its kind, its properties and,
 * for a bitmap, its own picture and levels. Edits change the items, and Render then rebuilds the
 * composite from the whole list, so changes made without it are not visible there. List order is
 * drawing order, which is why the hit tests walk from the last item back to the first. RenderLevel
 * is a shorter path that redraws the bitmaps at one reduced level.
 */
#include "document/MangaLayerOverlay.h"

#include <algorithm>
#include <cmath>

#include "document/ImageSizeClamp.h"
#include "image/DrawMode.h"
#include "image/Image32.h"
#include "image/PixelValues.h"
#include "image/PolygonFillTile.h"
#include "image/Shape.h"
#include "image/TileTexMap.h"

namespace reru {

namespace {

using Point = CVector2<double>;

constexpr int kLevels = 7;

// Shoelace sum whose sign tells the winding: the ring (0,0), (1,0), (1,1), (0,1) gives +1 and the
// reverse order gives -1. An empty ring gives 0 because the loop never runs.
double SignedArea(const std::vector<Point>& ring)
{
    double area = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        area += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    return area / 2;
}

// Whole-number coordinates, halves away from zero.
double RoundAway(double v) { return std::round(v); }

} // namespace

// --- One item ----------------------------------------------------------------

CMangaLayerOverlayData::CMangaLayerOverlayData() { mipmap_.Attach(&image_); }

// The levels are rebuilt from this item's own copy of the picture, and the mipmap is attached to
// that copy, so nothing here points into the source.
void CMangaLayerOverlayData::CopyFrom(const CMangaLayerOverlayData& source)
{
    kind_ = source.kind_;
    prop_ = source.prop_;
    image_.Copy(source.image_);
    mipmap_.Attach(&image_);
    mipmap_.UpdateAll();
}

void CMangaLayerOverlayData::SetPicture(const CImage32& picture)
{
    image_.CopyFromImage(picture);
    // Attached again before the update so that the levels follow the new picture, whose size may
    // differ from the old one.
    mipmap_.Attach(&image_);
    mipmap_.UpdateAll();
}

void CMangaLayerOverlayData::SetPropFrom(const CMangaLayerOverlayProp& prop) { prop_ = prop; }

// Returns the four corners in ring order. A polygon has no box, so it gets four default points;
// callers test for that kind first.
std::array<Point, 4> CMangaLayerOverlayData::Corners() const
{
    std::array<Point, 4> corners{};
    if (IsBitmap()) {
        const double hw = image_.Width() / 2.0;
        const double hh = image_.Height() / 2.0;
        // The box is centred on the origin so that scaling and rotation turn about the picture's
        // middle; the move to x, y comes last. A 200 by 100 picture at (300, 200), unscaled and
        // unrotated, spans (200, 150) to (400, 250).
        const Point box[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        const double c = std::cos(prop_.rot);
        const double s = std::sin(prop_.rot);
        for (int i = 0; i < 4; ++i) {
            const double px = box[i].x * prop_.mulx;
            const double py = box[i].y * prop_.muly;
            corners[i] = {px * c - py * s + prop_.x, px * s + py * c + prop_.y};
        }
    } else if (IsFrameRect()) {
        corners = {Point{prop_.x0, prop_.y0}, Point{prop_.x1, prop_.y0}, Point{prop_.x1, prop_.y1},
                   Point{prop_.x0, prop_.y1}};
    }
    return corners;
}

// Gives eight points, corners at even indexes and the middle of the following edge at odd ones.
// The modulo closes the ring, so the last midpoint lies between corners 3 and 0. A polygon gives
// an empty list.
std::vector<Point> CMangaLayerOverlayData::Handles() const
{
    std::vector<Point> handles;
    if (IsFramePoly())
        return handles;
    const std::array<Point, 4> c = Corners();
    for (int i = 0; i < 4; ++i) {
        const Point& a = c[i];
        const Point& b = c[(i + 1) % 4];
        handles.push_back(a);
        handles.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    }
    return handles;
}

// For a polygon this is the mean of its vertices, not the centre of its area, so closely spaced
// vertices pull it towards them.
Point CMangaLayerOverlayData::Centre() const
{
    Point sum{};
    if (IsFramePoly()) {
        if (prop_.points.empty())
            return sum;
        for (const Point& p : prop_.points) {
            sum.x += p.x;
            sum.y += p.y;
        }
        return {sum.x / double(prop_.points.size()), sum.y / double(prop_.points.size())};
    }
    for (const Point& p : Corners()) {
        sum.x += p.x;
        sum.y += p.y;
    }
    return {sum.x / 4, sum.y / 4};
}

Point CMangaLayerOverlayData::BottomPoint() const
{
    if (IsFramePoly()) {
        // Only the first four vertices of a polygon are considered. With y growing downwards the
        // largest y is lowest, and a tie keeps the earlier vertex.
        const size_t n = std::min<size_t>(4, prop_.points.size());
        Point best{};
        for (size_t i = 0; i < n; ++i) {
            if (i == 0 || prop_.points[i].y > best.y)
                best = prop_.points[i];
        }
        return best;
    }
    const std::array<Point, 4> c = Corners();
    Point best = c[0];
    for (int i = 1; i < 4; ++i) {
        if (c[i].y > best.y)
            best = c[i];
    }
    return best;
}

// Divides the distance from the placement point by half the unscaled picture size: 150 away on a
// picture 200 wide gives 1.5. An empty picture gives 0 instead of a division by zero.
Point CMangaLayerOverlayData::StretchRatio(double px, double py) const
{
    const double hw = image_.Width() / 2.0;
    const double hh = image_.Height() / 2.0;
    return {hw > 0 ? std::fabs(px - prop_.x) / hw : 0.0, hh > 0 ? std::fabs(py - prop_.y) / hh : 0.0};
}

// For a bitmap this tests the transformed box, so fully transparent pixels count as inside;
// PixelAt is the test that looks at the picture itself.
bool CMangaLayerOverlayData::Contains(double px, double py) const
{
    if (IsFramePoly())
        return PointInPolygon(prop_.points, px, py) != 0;
    const std::array<Point, 4> c = Corners();
    return PointInPolygon(std::vector<Point>(c.begin(), c.end()), px, py) != 0;
}

// Undoes the steps of Corners in reverse: subtract the position, rotate by the negative angle,
// then divide by the scale. Frames and points outside the picture yield 0.
uint32_t CMangaLayerOverlayData::PixelAt(double px, double py) const
{
    if (!IsBitmap() || prop_.mulx == 0 || prop_.muly == 0)
        return 0;
    const double dx = px - prop_.x;
    const double dy = py - prop_.y;
    const double c = std::cos(-prop_.rot);
    const double s = std::sin(-prop_.rot);
    const double rx = (dx * c - dy * s) / prop_.mulx;
    const double ry = (dx * s + dy * c) / prop_.muly;
    // Converting a non-finite or very large double to int is undefined, so such values leave
    // before the casts below.
    if (!std::isfinite(rx) || !std::isfinite(ry) || std::fabs(rx) > 1e9 || std::fabs(ry) > 1e9)
        return 0;
    // Moves from centre-based to pixel coordinates: on a picture 100 wide at x 300 with scale 2
    // and no rotation, px 340 gives 40 / 2 + 50 = column 70.
    const int ix = int(std::trunc(rx)) + image_.Width() / 2;
    const int iy = int(std::trunc(ry)) + image_.Height() / 2;
    if (ix < 0 || iy < 0 || ix >= image_.Width() || iy >= image_.Height())
        return 0;
    return image_.GetPixel(ix, iy);
}

void CMangaLayerOverlayData::Normalize()
{
    if (IsFrameRect()) {
        // Sorting the edges keeps x0 <= x1 and y0 <= y1 after a drag in any direction, and
        // rounding keeps that order: edges 10.5 and 3.2 become 3 and 11.
        if (prop_.x0 > prop_.x1)
            std::swap(prop_.x0, prop_.x1);
        if (prop_.y0 > prop_.y1)
            std::swap(prop_.y0, prop_.y1);
        prop_.x0 = RoundAway(prop_.x0);
        prop_.y0 = RoundAway(prop_.y0);
        prop_.x1 = RoundAway(prop_.x1);
        prop_.y1 = RoundAway(prop_.y1);
    } else if (IsFramePoly()) {
        for (Point& p : prop_.points) {
            p.x = RoundAway(p.x);
            p.y = RoundAway(p.y);
        }
    }
}

void CMangaLayerOverlayData::SetPlacement(double x, double y, double mulx, double muly, double rot)
{
    prop_.x = x;
    prop_.y = y;
    prop_.mulx = mulx;
    prop_.muly = muly;
    prop_.rot = rot;
}

void CMangaLayerOverlayData::SetRect(double x0, double y0, double x1, double y1, int32_t fw)
{
    prop_.x0 = x0;
    prop_.y0 = y0;
    prop_.x1 = x1;
    prop_.y1 = y1;
    prop_.fw = fw;
}

void CMangaLayerOverlayData::SetPolygon(const std::vector<Point>& points, int32_t fw)
{
    prop_.points = points;
    prop_.fw = fw;
}

uint64_t CMangaLayerOverlayData::GetSize() const { return image_.MemorySize() + mipmap_.MemorySize(); }

// --- The overlay ---------------------------------------------------------------

CMangaLayerOverlay::CMangaLayerOverlay() { mipmap_.Attach(&image_); }

int CMangaLayerOverlay::LevelForScale(double s, double& levelScale)
{
    if (s > 0.5) {
        levelScale = 1.0;
        return 0;
    }
    double scale = 0.5;
    for (int level = 1; level < kLevels; ++level) {
        if (s > scale * 0.5) {
            levelScale = scale;
            return level;
        }
        scale *= 0.5;
    }
    levelScale = scale;
    return kLevels;
}

bool CMangaLayerOverlay::HasFrames() const
{
    for (int i = 0; i < items_.Count(); ++i) {
        if (!items_.Get(i)->IsBitmap())
            return true;
    }
    return false;
}

void CMangaLayerOverlay::AddImage(const CImage32& picture, const CMangaLayerOverlayProp& prop, bool render)
{
    InsertImage(items_.Count(), picture, prop, render);
}

void CMangaLayerOverlay::InsertImage(int index, const CImage32& picture, const CMangaLayerOverlayProp& prop,
                                     bool render)
{
    int added = 0;
    // An index at or past the end appends, which is how AddImage works. If no item comes back, the
    // list is left without a redraw.
    CMangaLayerOverlayData* item = index >= items_.Count() ? items_.Add(added) : items_.Insert(index);
    if (!item)
        return;
    item->SetKind(CMangaLayerOverlayData::kBitmap);
    item->SetPicture(picture);
    item->SetPropFrom(prop);
    // Passing render as false lets a caller add several items and pay for one Render at the end.
    if (render)
        Render();
}

void CMangaLayerOverlay::AddShape(const CMangaLayerOverlayProp& prop, bool isRect, bool render)
{
    InsertShape(items_.Count(), prop, isRect, render);
}

void CMangaLayerOverlay::InsertShape(int index, const CMangaLayerOverlayProp& prop, bool isRect, bool render)
{
    int added = 0;
    CMangaLayerOverlayData* item = index >= items_.Count() ? items_.Add(added) : items_.Insert(index);
    if (!item)
        return;
    item->SetKind(isRect ? CMangaLayerOverlayData::kFrameRect : CMangaLayerOverlayData::kFramePoly);
    item->SetPropFrom(prop);
    if (render)
        Render();
}

// Changes only the composite's size and ties the levels to it again. Nothing is drawn here, so the
// callers in this class follow it with Render.
void CMangaLayerOverlay::Resize(int width, int height)
{
    image_.Resize(width, height);
    mipmap_.Attach(&image_);
}

void CMangaLayerOverlay::Copy(const CMangaLayerOverlay& source)
{
    items_.Clear();
    for (int i = 0; i < source.items_.Count(); ++i) {
        int index = 0;
        CMangaLayerOverlayData* item = items_.Add(index);
        if (!item)
            break;
        item->CopyFrom(*source.items_.Get(i));
    }
    // The composite is sized like the source and then drawn again from the copied items, so no
    // composite pixels are copied.
    Resize(source.image_.Width(), source.image_.Height());
    Render();
}

void CMangaLayerOverlay::Clear()
{
    items_.Clear();
    // With no items left, Render still empties the composite and its levels.
    Render();
}

void CMangaLayerOverlay::Offset(double dx, double dy, int width, int height)
{
    for (int i = 0; i < items_.Count(); ++i) {
        CMangaLayerOverlayProp& p = items_.Get(i)->GetProp();
        // Both the bitmap position and the frame coordinates move whatever the item's kind, since
        // the fields a kind does not use have no effect on its drawing.
        p.x += dx;
        p.y += dy;
        p.x0 += dx;
        p.y0 += dy;
        p.x1 += dx;
        p.y1 += dy;
        for (Point& point : p.points) {
            point.x += dx;
            point.y += dy;
        }
    }
    Resize(width, height);
    Render();
}

// Scales positions, bitmap factors and frame points, then the composite itself. The frame width fw
// and the angle rot stay as they are, so a frame keeps its line thickness.
void CMangaLayerOverlay::Scale(double fx, double fy)
{
    for (int i = 0; i < items_.Count(); ++i) {
        CMangaLayerOverlayProp& p = items_.Get(i)->GetProp();
        p.x *= fx;
        p.mulx *= fx;
        p.y *= fy;
        p.muly *= fy;
        p.x0 *= fx;
        p.x1 *= fx;
        p.y0 *= fy;
        p.y1 *= fy;
        for (Point& point : p.points) {
            point.x *= fx;
            point.y *= fy;
        }
    }
    const double w = std::round(fx * image_.Width());
    const double h = std::round(fy * image_.Height());
    // A non-finite or huge factor must not overflow the integer size.
    int width = std::isfinite(w) ? int(std::clamp(w, 0.0, double(kMaxImageSize))) : 1;
    // The clamp has to precede the cast, because an out-of-range double has no defined int value.
    // A width of 1001 at factor 0.5 gives 500.5, which rounds to 501.
    int height = std::isfinite(h) ? int(std::clamp(h, 0.0, double(kMaxImageSize))) : 1;
    ClampImageSize(width, height);
    Resize(width, height);
    Render();
}

// Rewrites the items' own pictures and their levels. The composite is not touched, so it shows the
// grey only after a Render.
void CMangaLayerOverlay::MakeGrey()
{
    for (int i = 0; i < items_.Count(); ++i) {
        CMangaLayerOverlayData* item = items_.Get(i);
        if (!item->IsBitmap())
            continue;
        CImageTile32& picture = item->GetImage();
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const uint32_t p = picture.GetPixel(x, y);
                const uint32_t luma = uint32_t(std::clamp(PixelLuma(&p), 0, 255));
                // The top byte is kept, so transparency survives, and the luma is repeated in the
                // other three.
                const uint32_t grey = (p & 0xFF000000u) | (luma << 16) | (luma << 8) | luma;
                // Pixels that are already grey are not written back.
                if (grey != p)
                    picture.SetPixel(x, y, grey);
            }
        }
        item->GetMipmap().UpdateAll();
    }
}

void CMangaLayerOverlay::Render()
{
    // The composite is rebuilt from nothing, then drawn in list order, so later items land on top.
    image_.Clear();
    for (int i = 0; i < items_.Count(); ++i) {
        CMangaLayerOverlayData& item = *items_.Get(i);
        const CMangaLayerOverlayProp& p = item.GetProp();
        if (item.IsBitmap()) {
            const CImageTile32& picture = item.GetImage();
            const double cx = std::floor(p.x);
            const double cy = std::floor(p.y);
            // The position is cast to int below, so a non-finite or huge one skips the item.
            if (!std::isfinite(cx) || !std::isfinite(cy) || std::fabs(cx) > 1e9 || std::fabs(cy) > 1e9)
                continue;
            // An unscaled, unrotated picture is copied directly, with no resampling. With width
            // 101 and x 10.7 the left edge is 10 - 50 = -40.
            if (item.IsIdentity()) {
                TDrawMode mode;
                mode.mode = 39;
                BltTile32To32(image_, mode, int(cx) - picture.Width() / 2, int(cy) - picture.Height() / 2, picture);
                continue;
            }
            double levelScale = 1.0;
            // One level serves both axes, chosen from the mean factor. With 0.2 and 0.6 the mean
            // 0.4 picks level 1 at scale 0.5, and dividing by it leaves factors 0.4 and 1.2 to
            // apply to that level.
            const int level = LevelForScale((p.mulx + p.muly) / 2, levelScale);
            const CImageTile32* source = item.GetMipmap().Level(level);
            if (!source)
                continue;
            CTexMapInfo info;
            info.sampling = 1;
            DrawTileTexMap32(image_, cx, cy, p.rot, p.mulx / levelScale, p.muly / levelScale, *source, info);
        } else {
            std::vector<Point> outline;
            if (item.IsFrameRect()) {
                const std::array<Point, 4> corners = item.Corners();
                outline.assign(corners.begin(), corners.end());
            } else {
                outline = p.points;
            }
            // Fewer than three points enclose no area, and a width of zero or less leaves no band
            // to fill.
            if (outline.size() < 3 || p.fw <= 0)
                continue;
            CShape2 band;
            band.SetOutline(outline, double(p.fw), true);
            // The inner ring must run against the outline so that the
            // non-zero fill leaves the inside open.
            auto& rings = band.GetPolygons();
            // Equal signs of area mean both rings wind the same way, which would fill the middle
            // too; reversing one of them is enough.
            if (rings.size() == 2 && (SignedArea(rings[0]) > 0) == (SignedArea(rings[1]) > 0))
                std::reverse(rings[0].begin(), rings[0].end());
            CFillPolygonInfo info;
            info.SetQuality(1);
            info.multiSample = 1;
            FillPath32(image_, band.GetPolygons(), p.colour, 255, info);
        }
    }
    // Done once after the last item, because the levels are reduced from the finished composite.
    mipmap_.UpdateAll();
}

// Draws straight into the level that suits the scale and leaves the full-size composite unchanged.
// Frames are skipped, so they are missing from this level until the next Render.
void CMangaLayerOverlay::RenderLevel(double scale)
{
    double levelScale = 1.0;
    const int level = LevelForScale(scale, levelScale);
    CImageTile32* target = mipmap_.Level(level);
    if (!target)
        return;
    target->Clear();
    for (int i = 0; i < items_.Count(); ++i) {
        const CMangaLayerOverlayData& item = *items_.Get(i);
        if (!item.IsBitmap())
            continue;
        const CMangaLayerOverlayProp& p = item.GetProp();
        CTexMapInfo info;
        info.sampling = 0;
        // Both position and factors shrink by the level's scale: x 301 on level 1 becomes 150.5
        // and is cut to 150. The source is the item's full-size picture, so its factors are not
        // divided as they are in Render.
        DrawTileTexMap32(*target, std::trunc(p.x * levelScale), std::trunc(p.y * levelScale), p.rot,
                         levelScale * p.mulx, levelScale * p.muly, item.GetImage(), info);
    }
    // The last level has nothing coarser below it to refresh.
    if (level < kLevels)
        mipmap_.UpdateFrom(level);
}

// Starts from the last item because it is drawn on top, and reports index -1 when nothing contains
// the point.
bool CMangaLayerOverlay::HitTestShape(double x, double y, int& index) const
{
    for (int i = items_.Count() - 1; i >= 0; --i) {
        if (items_.Get(i)->Contains(x, y)) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

uint32_t CMangaLayerOverlay::HitTestPixel(double x, double y, int& index) const
{
    for (int i = items_.Count() - 1; i >= 0; --i) {
        const uint32_t value = items_.Get(i)->PixelAt(x, y);
        // This is true when the top byte, the alpha, is at least 1: 0x01000000 is a hit and
        // 0x00FFFFFF is not. Clear parts of an upper picture, and frames, therefore let the search
        // go on to the items below.
        if (value >= 0x1000000u) {
            index = i;
            return value;
        }
    }
    index = -1;
    return 0;
}

// Adds up the items alone; MemorySize also counts the composite and its levels.
uint64_t CMangaLayerOverlay::GetSize() const
{
    uint64_t bytes = 0;
    for (int i = 0; i < items_.Count(); ++i)
        bytes += items_.Get(i)->GetSize();
    return bytes;
}

uint64_t CMangaLayerOverlay::MemorySize() const
{
    uint64_t bytes = image_.MemorySize() + mipmap_.MemorySize();
    for (int i = 0; i < items_.Count(); ++i) {
        CMangaLayerOverlayData* item = items_.Get(i);
        bytes += item->GetImage().MemorySize() + item->GetMipmap().MemorySize();
    }
    return bytes;
}

} // namespace reru
