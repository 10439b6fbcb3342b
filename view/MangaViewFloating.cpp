/*
 * Lifts pixels of the current layer, or of a folder's members, into floating images for a move or
 * a transform. Begin resets the state, copies the lifted rectangle, limits it to the selection
 * and, for a cut, erases it from its source. CommitMove then drops the pixels at their new place,
 * or Cancel puts the backups back, and both finish with End, which releases the images and forgets
 * the source. The transform is described by translation, scale and angle, from which UpdateCorners
 * and InitMesh derive corners and mesh points on the canvas.
 */
#include "view/MangaViewFloating.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/Geometry.h"
#include "image/Shape.h"
#include "view/FloatingDrop.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The content of a raster plane in layer coordinates; empty for other kinds.
NRECT PlaneBounds(const CMangaLayer& layer)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        return layer.GetTile32().ContentBounds();
    case CMangaLayer::k8bpp:
        return layer.GetTile8().ContentBounds();
    case CMangaLayer::k1bpp:
        return layer.GetTile1().ContentBounds();
    default:
        return NRECT();
    }
}

bool HasArea(const NRECT& r) { return r.width > 0 && r.height > 0; }

NRECT Moved(NRECT r, int dx, int dy)
{
    r.x += dx;
    r.y += dy;
    return r;
}

// Compares addresses and does not read through layer, so it may be given a pointer to a layer that
// no longer exists. The result is -1 when the document does not hold it.
int IndexOf(const CMangaEngine& engine, const CMangaLayer* layer)
{
    for (int i = 0; i < engine.GetLayers().Count(); ++i)
        if (engine.GetLayer(i) == layer)
            return i;
    return -1;
}

} // namespace

CMangaViewFloating::CMangaViewFloating(CMangaView* view) : view_(view)
{
    // Each mipmap reads its level 0 from the plane attached here. The mesh gets its size at once
    // so that its points can be indexed before InitMesh has run.
    mip32_.Attach(&floating32_);
    mip8_.Attach(&floating8_);
    mip1_.Attach(&floating1_);
    mesh_.resize(size_t(meshCountX_) * size_t(meshCountY_));
}

CMangaViewFloating::~CMangaViewFloating() = default;

CMangaLayer* CMangaViewFloating::ActiveLayer() const
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    return engine ? engine->GetCurrentLayer() : nullptr;
}

CMangaLayer* CMangaViewFloating::SourceLayer() const
{
    const int index = SourceIndex();
    return index >= 0 ? source_ : nullptr;
}

int CMangaViewFloating::SourceIndex() const
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    if (!engine || !source_)
        return -1;
    // The layer may have been removed while its pixels floated, so the pointer is looked up in the
    // document before it is read through. The id then tells the lifted layer from a new one that
    // happens to sit at the same address.
    const int index = IndexOf(*engine, source_);
    return index >= 0 && source_->GetId() == sourceId_ ? index : -1;
}

CMangaSelect* CMangaViewFloating::ActiveSelection() const
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    return engine ? engine->GetSelects().ActiveItem() : nullptr;
}

// --- Lifting ---------------------------------------------------------------------------------

NRECT CMangaViewFloating::LiftBounds(const CMangaLayer& layer, const CMangaSelect* selection) const
{
    // A selection with tiles sets the bounds alone, whether or not the layer has pixels there. Its
    // image is in canvas coordinates, so no layer offset is added.
    if (selection && selection->GetImage().AnyTile())
        return selection->GetImage().ContentBounds();
    NRECT bounds;
    if (layer.IsFolder()) {
        // The visible, unlocked members of the folder, on the canvas.
        CMangaEngine* engine = layer.GetEngine();
        const int index = engine ? IndexOf(*engine, &layer) : -1;
        int first = 0, last = -1;
        if (engine && index >= 0 && engine->GetFolderRange(index, first, last)) {
            // When the range lookup fails, first 0 and last -1 leave the loop without a pass. The
            // entry at last itself is not considered here or in DroppedLayers, while the backup
            // loop of LiftFolder includes it.
            for (int j = first; j < last; ++j) {
                const CMangaLayer* member = engine->GetLayer(j);
                if (!member || !engine->IsVisibleWithParents(j) || engine->IsLockedWithParents(j))
                    continue;
                NRECT r = PlaneBounds(*member);
                if (!HasArea(r))
                    continue;
                bounds.Union(Moved(r, member->OffsetX(), member->OffsetY()));
            }
        }
        return bounds;
    }
    bounds = PlaneBounds(layer);
    return HasArea(bounds) ? Moved(bounds, layer.OffsetX(), layer.OffsetY()) : bounds;
}

// With a null layer or nothing to lift, the state is reset and rect_ stays empty. The Begin
// methods that call this set their moving or active flag even then.
void CMangaViewFloating::Begin(CMangaLayer* layer, CMangaSelect* selection, bool cut, bool grow)
{
    // Ends an earlier lift without putting its pixels back, so a caller who wants them kept has to
    // call CommitMove or Cancel first.
    End();
    moveMode_ = cut ? 1 : 0;
    translateX_ = translateY_ = 0;
    angle_ = 0;
    scaleX_ = scaleY_ = 1;
    mirrored_ = 0;
    mode_ = kFreeTransform;
    pendingX_ = pendingY_ = 0;
    rect_ = NRECT();
    originX_ = originY_ = 0;
    source_ = layer;
    sourceId_ = layer ? layer->GetId() : -1;
    if (!layer)
        return;
    const int ox = layer->OffsetX(), oy = layer->OffsetY();
    NRECT r = LiftBounds(*layer, selection);
    if (!HasArea(r))
        return;
    // The transforms ask for a ring of one pixel around the bounds, whereas a move keeps the exact
    // rectangle.
    if (grow)
        r.Inflate(1, 1);
    rect_ = r;
    const NRECT local = Moved(r, -ox, -oy);
    originX_ = local.x;
    originY_ = local.y;
    const CImageTile8* mask = selection && selection->GetImage().AnyTile() ? &selection->GetImage() : nullptr;
    // rect_ is on the canvas and local is the same rectangle in layer coordinates. With r.x 150
    // and a layer offset of 100, local.x is 50 and fx is -50 - 100 = -150. fx and fy thus give the
    // canvas origin, where the mask begins, as seen from the floating image.
    const int fx = -local.x - ox, fy = -local.y - oy;

    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        CopyPlaneRect(floating32_, layer->GetTile32(), local);
        // The backup is taken before the mask is applied, so it holds the full rectangle,
        // including pixels outside the selection. PutOriginals depends on this, as it writes the
        // rectangle back in one piece.
        originals32_.Copy(floating32_);
        if (mask)
            KeepSelected(floating32_, fx, fy, *mask);
        mip32_.Attach(&floating32_);
        // Built after the mask has been applied; levels made earlier would still show pixels from
        // outside the selection.
        mip32_.UpdateAll();
        break;
    case CMangaLayer::k8bpp:
        CopyPlaneRect(floating8_, layer->GetTile8(), local);
        originals8_.Copy(floating8_);
        if (mask)
            KeepSelected(floating8_, fx, fy, *mask);
        mip8_.Attach(&floating8_);
        mip8_.UpdateAll();
        break;
    case CMangaLayer::k1bpp:
        CopyPlaneRect(floating1_, layer->GetTile1(), local);
        originals1_.Copy(floating1_);
        if (mask)
            KeepSelected(floating1_, fx, fy, *mask);
        mip1_.Attach(&floating1_);
        mip1_.UpdateAll();
        break;
    case CMangaLayer::kFolder:
        // LiftFolder erases from the members itself, so the cut below, which is meant for a single
        // raster layer, is skipped.
        LiftFolder(*layer, mask, cut, local);
        DropViewCaches();
        return;
    default:
        return;
    }
    if (cut) {
        EraseLiftedArea(*layer, mask, -ox, -oy, local);
        // UpdateRect gets local and not rect_, because it works in the layer's own coordinates.
        layer->UpdateRect(local.x, local.y, local.width, local.height);
    }
    DropViewCaches();
}

void CMangaViewFloating::LiftFolder(CMangaLayer& folder, const CImageTile8* mask, bool cut, const NRECT& local)
{
    CMangaEngine* engine = folder.GetEngine();
    if (!engine)
        return;
    const int index = IndexOf(*engine, &folder);
    int first = 0, last = -1;
    const bool members = index >= 0 && engine->GetFolderRange(index, first, last);
    // What floats is what the move or transform takes along: locked members
    // stay, so they are left out of the lifted picture (and out of the cut).
    std::vector<CMangaLayer*> kept;
    for (int j = first; members && j < last; ++j) {
        CMangaLayer* member = engine->GetLayer(j);
        if (member && member->Visible() && engine->IsVisibleWithParents(j) && engine->IsLockedWithParents(j)) {
            // Members that are switched off already are not recorded, so turning the recorded ones
            // on again after rendering restores the visibility found here.
            kept.push_back(member);
            member->SetVisible(false);
        }
    }
    CImageTile32 composed;
    // This has to stay between the hiding and the showing loop, or locked members would appear in
    // the lifted picture.
    engine->GetRaster()->RenderFolderRaster(composed, folder);
    for (CMangaLayer* member : kept)
        member->SetVisible(true);
    CopyPlaneRect(floating32_, composed, local);
    if (mask)
        KeepSelected(floating32_, -local.x - folder.OffsetX(), -local.y - folder.OffsetY(), *mask);
    mip32_.Attach(&floating32_);
    mip32_.UpdateAll();
    // Cleared before the early return, so a lift that does not cut has no backups and Cancel
    // changes no member.
    folderCopies_.clear();
    if (!cut || !members)
        return;
    const CSelectionSplit split(mask, true);
    // Each member is backed up before its pixels are touched, even one that TakesPartInLift then
    // rules out. The id is stored with the copy because RestoreLayer uses it to find the member
    // again.
    for (int j = first; j <= last; ++j) {
        CMangaLayer* member = engine->GetLayer(j);
        if (!member)
            continue;
        auto copy = std::make_unique<CMangaLayer>();
        copy->SetType(member->Type());
        copy->SetId(member->GetId());
        copy->SetOffset(member->OffsetX(), member->OffsetY());
        copy->GetTile32().Copy(member->GetTile32());
        copy->GetTile8().Copy(member->GetTile8());
        copy->GetTile1().Copy(member->GetTile1());
        folderCopies_.push_back(std::move(copy));
        if (!TakesPartInLift(*engine, j))
            continue;
        if (mask) {
            EraseLiftedArea(*member, split.Leaves(*member), -member->OffsetX(), -member->OffsetY(), NRECT());
        } else {
            // Without a selection the whole member floats, so its planes are emptied outright.
            // Clearing all three saves asking for the member's type.
            member->GetTile32().Clear();
            member->GetTile8().Clear();
            member->GetTile1().Clear();
        }
        member->Update();
    }
}

void CMangaViewFloating::BeginFreeTransform()
{
    Begin(ActiveLayer(), ActiveSelection(), true, true);
    // Set after Begin, whose call to End would clear it. UpdateCorners must follow as well, since
    // it reads the new rect_ and the reset scale and angle.
    active_ = 1;
    UpdateCorners();
}

void CMangaViewFloating::BeginMesh()
{
    BeginFreeTransform();
    // Begin sets the mode to kFreeTransform, so the mesh mode can be chosen only afterwards.
    mode_ = kMesh;
    InitMesh();
}

void CMangaViewFloating::BeginMove(bool cut, bool axisLock)
{
    Begin(ActiveLayer(), ActiveSelection(), cut, false);
    // As with active_, these flags must be set after Begin, which clears moving_ on its way
    // through End.
    moving_ = 1;
    axisLock_ = axisLock ? 1 : 0;
}

void CMangaViewFloating::RestoreLayer(CMangaLayer* layer)
{
    if (!layer)
        return;
    const int x = rect_.x - layer->OffsetX(), y = rect_.y - layer->OffsetY();
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
    case CMangaLayer::k8bpp:
    case CMangaLayer::k1bpp:
        PutOriginals(*layer);
        break;
    case CMangaLayer::kFolder: {
        CMangaEngine* engine = layer->GetEngine();
        if (!engine)
            return;
        // Members are found by id, so one deleted since the lift is skipped. Each gets its own
        // update, which is why the folder case returns before the UpdateRect at the end.
        for (const auto& copy : folderCopies_) {
            CMangaLayer* member = engine->GetLayerById(copy->GetId());
            if (!member)
                continue;
            member->GetTile32().Copy(copy->GetTile32());
            member->GetTile8().Copy(copy->GetTile8());
            member->GetTile1().Copy(copy->GetTile1());
            member->Update();
        }
        return;
    }
    default:
        return;
    }
    layer->UpdateRect(x, y, rect_.width, rect_.height);
}

void CMangaViewFloating::PutOriginals(CMangaLayer& layer) const
{
    // Turns the canvas rectangle back into layer coordinates. The method writes only the plane, so
    // its caller has to update the layer afterwards, as RestoreLayer does.
    const int x = rect_.x - layer.OffsetX(), y = rect_.y - layer.OffsetY();
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: {
        TDrawMode m;
        m.mode = 0;
        layer.GetTile32().BltEx(m, x, y, originals32_);
        break;
    }
    case CMangaLayer::k8bpp: {
        TDrawMode8 m;
        m.mode = 0;
        layer.GetTile8().BltEx(m, x, y, originals8_);
        break;
    }
    case CMangaLayer::k1bpp: {
        TDrawMode1 m;
        m.mode = 0;
        layer.GetTile1().BltEx(m, x, y, originals1_);
        break;
    }
    default:
        break;
    }
}

void CMangaViewFloating::CommitMove()
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    // The pixels go back where they came from, even when another layer has become current.
    CMangaLayer* layer = SourceLayer();
    const TFloatingDrop drop = MoveDropOf(*this, engine && engine->IsDragShift());
    // When the source has left the document, or DropChanges finds nothing to alter, the layers are
    // not written and only End runs.
    if (layer && DropChanges(*this, drop)) {
        const CMangaSelect* selection = ActiveSelection();
        const CImageTile8* mask = selection && selection->GetImage().AnyTile() ? &selection->GetImage() : nullptr;
        // A folder's lifted picture is its members composed: each member that went into it moves its own
        // pixels by the same distance.
        const CSelectionSplit split(mask, layer->IsFolder());
        for (CMangaLayer* dropped : DroppedLayers()) {
            DropOnLayer(*dropped, *this, split, drop);
            const NRECT touched = DropReach(*dropped, *this, drop);
            dropped->UpdateRect(touched.x, touched.y, touched.width, touched.height);
        }
    }
    // Must come last: the drop reads the floating images through *this, and DroppedLayers needs
    // the source that End forgets.
    End();
}

// The layers that receive the floating pixels: a raster source itself, or the members of a folder
// that pass TakesPartInLift. LiftFolder uses the same test before it erases from a member, so the
// two have to stay in step. The list is empty when the source is gone.
std::vector<CMangaLayer*> CMangaViewFloating::DroppedLayers() const
{
    std::vector<CMangaLayer*> layers;
    CMangaLayer* source = SourceLayer();
    if (!source)
        return layers;
    if (source->IsRaster())
        layers.push_back(source);
    if (!source->IsFolder())
        return layers;
    CMangaEngine& engine = *source->GetEngine();
    int first = 0, last = -1;
    if (!engine.GetFolderRange(SourceIndex(), first, last))
        return layers;
    for (int j = first; j < last; ++j)
        if (TakesPartInLift(engine, j))
            layers.push_back(engine.GetLayer(j));
    return layers;
}

void CMangaViewFloating::Cancel()
{
    // The backups and the source are needed here, so this must come before End. A source that is
    // gone arrives as null and is ignored.
    RestoreLayer(SourceLayer());
    End();
}

void CMangaViewFloating::End()
{
    floating32_.Resize(0, 0);
    floating8_.Resize(0, 0);
    floating1_.Resize(0, 0);
    originals32_.Resize(0, 0);
    originals8_.Resize(0, 0);
    originals1_.Resize(0, 0);
    mip32_.ClearLevels();
    mip8_.ClearLevels();
    mip1_.ClearLevels();
    folderCopies_.clear();
    standIns_.clear();
    liftBases_.clear();
    previewKey_.clear();
    previewSplit_.reset();
    previewMask_ = nullptr;
    // Begin calls End too, so the counter differs from one lift to the next and a value remembered
    // during an earlier lift no longer matches.
    ++lifts_;
    source_ = nullptr;
    sourceId_ = -1;
    // Read before the flags are cleared. An End with nothing afloat, such as the one at the start
    // of Begin, then leaves the view's caches alone.
    const bool floated = moving_ || active_;
    moving_ = 0;
    active_ = 0;
    if (floated)
        DropViewCaches();
}

void CMangaViewFloating::DropViewCaches()
{
    // The picture the caches hold shows the layer as it was.
    if (view_)
        view_->ClearCache();
}

// The copies stay owned by folderCopies_, so the returned pointers are valid only until End or the
// next lift.
std::vector<CMangaLayer*> CMangaViewFloating::GetFolderCopies() const
{
    std::vector<CMangaLayer*> out;
    out.reserve(folderCopies_.size());
    for (const auto& copy : folderCopies_)
        out.push_back(copy.get());
    return out;
}

// --- Move ----------------------------------------------------------------------------------------

void CMangaViewFloating::MoveBy(double dx, double dy)
{
    // A single NaN would stay in the sums for good, so such a step is ignored. Fractions are kept:
    // four steps of 0.25 add up to one pixel, which would be lost if each step were truncated.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    pendingX_ += dx;
    pendingY_ += dy;
}

double CMangaViewFloating::MoveX(bool lock) const
{
    // The lock suppresses the axis with the smaller movement: (10, 4) gives (10, 0). On a tie such
    // as (5, 5) neither test holds and the move stays diagonal. The stored movement is not
    // altered, so the lock can be switched during the move.
    return lock && std::fabs(pendingY_) > std::fabs(pendingX_) ? 0.0 : pendingX_;
}

double CMangaViewFloating::MoveY(bool lock) const
{
    return lock && std::fabs(pendingX_) > std::fabs(pendingY_) ? 0.0 : pendingY_;
}

NRECT CMangaViewFloating::MoveRect(const CMangaLayer* layer, bool lock) const
{
    NRECT r = layer ? Moved(rect_, -layer->OffsetX(), -layer->OffsetY()) : rect_;
    const int mx = TruncToInt(MoveX(lock)), my = TruncToInt(MoveY(lock));
    // After a cut both the old and the new place change, and growing the rectangle on both sides
    // covers them for either direction: x 100 to 150 moved by 30 becomes 70 to 180. A copy leaves
    // the old place as it was, so the shifted rectangle is enough.
    if (moveMode_)
        r.Inflate(std::abs(mx), std::abs(my));
    else
        r = Moved(r, mx, my);
    r.Inflate(2, 2);
    return r;
}

// --- Transform parameters --------------------------------------------------------------------

void CMangaViewFloating::SetMoveX(double x)
{
    // A value that is not finite is ignored and the previous one stays; the setters for the other
    // transform values do the same.
    if (std::isfinite(x))
        translateX_ = x;
}

void CMangaViewFloating::SetMoveY(double y)
{
    if (std::isfinite(y))
        translateY_ = y;
}

double CMangaViewFloating::TranslateX() const
{
    // Unscaled content, or any content while wholePixel_ is set, moves by whole pixels, with
    // halves going up: 2.5 gives 3 and -2.5 gives -2. UpdateCorners uses the stored fraction
    // instead.
    return wholePixel_ || (scaleX_ == 1 && scaleY_ == 1) ? std::floor(translateX_ + 0.5) : translateX_;
}

double CMangaViewFloating::TranslateY() const
{
    return wholePixel_ || (scaleX_ == 1 && scaleY_ == 1) ? std::floor(translateY_ + 0.5) : translateY_;
}

void CMangaViewFloating::SetAngle(double a)
{
    if (!std::isfinite(a))
        return;
    angle_ = a;
    // A single turn is corrected, so the result lies in 0 to kTwoPi only for input less than a
    // full turn outside that range.
    if (angle_ < 0)
        angle_ += kTwoPi;
    if (angle_ >= kTwoPi)
        angle_ -= kTwoPi;
}

void CMangaViewFloating::SetScaleX(double s)
{
    if (std::isfinite(s))
        scaleX_ = s;
}

void CMangaViewFloating::SetScaleY(double s)
{
    if (std::isfinite(s))
        scaleY_ = s;
}

void CMangaViewFloating::ToggleMirror()
{
    // In the other modes, such as the mesh, the call has no effect.
    if (mode_ == kFreeTransform || mode_ == kPerspective)
        mirrored_ = mirrored_ ? 0 : 1;
}

bool CMangaViewFloating::IsChanged() const
{
    // Any mode other than free transform counts as changed, even when its corners or mesh points
    // have not been moved.
    return !(mode_ == kFreeTransform && translateX_ == 0 && translateY_ == 0 && angle_ == 0 && scaleX_ == 1 &&
             scaleY_ == 1 && !mirrored_);
}

std::array<NPOINT, 8> CMangaViewFloating::GetFramePoints() const
{
    CShape shape;
    // The shape is given by its centre, which is the middle of the lifted rectangle plus the
    // translation, so scaling and turning leave that centre in place.
    shape.SetRect8(rect_.x + rect_.width * 0.5 + TranslateX(), rect_.y + rect_.height * 0.5 + TranslateY(),
                   scaleX_ * rect_.width, scaleY_ * rect_.height, angle_);
    std::array<NPOINT, 8> points{};
    const std::vector<NPOINT>& p = shape.GetPoints();
    for (size_t i = 0; i < points.size() && i < p.size(); ++i)
        points[i] = p[i];
    return points;
}

// --- Corners ---------------------------------------------------------------------------------------

NPOINT CMangaViewFloating::GetCorner(int i) const
{
    return i >= 0 && i < 4 ? corners_[size_t(i)] : NPOINT();
}

void CMangaViewFloating::SetCorner(int i, const NPOINT& p)
{
    if (i >= 0 && i < 4 && std::isfinite(p.x) && std::isfinite(p.y))
        corners_[size_t(i)] = p;
}

// Computes the corners afresh from the lifted rectangle and the transform values, so corners
// placed with SetCorner, RotateCorners or Translate are overwritten.
void CMangaViewFloating::UpdateCorners()
{
    const double hw = rect_.width * 0.5, hh = rect_.height * 0.5;
    // The order is top left, top right, bottom right, bottom left. InitMesh and PerspectiveScale
    // depend on it to pair sides and diagonals.
    corners_ = {NPOINT(-hw, -hh), NPOINT(hw, -hh), NPOINT(hw, hh), NPOINT(-hw, hh)};
    for (NPOINT& c : corners_) {
        // Scaling and turning happen about the centre, before the shift to the canvas. For a 200 x
        // 100 rectangle at (100, 100) with scale 2 and no angle, the first corner goes from (-100,
        // -50) to (-200, -100) and then to (0, 50).
        c.Mul(scaleX_, scaleY_);
        c.Rotate(angle_);
        c.x += translateX_ + hw + rect_.x;
        c.y += translateY_ + hh + rect_.y;
    }
}

// Turns the corners alone and leaves angle_ as it is, so the next UpdateCorners drops the
// rotation.
void CMangaViewFloating::RotateCorners(double cx, double cy, double a)
{
    for (NPOINT& c : corners_) {
        NPOINT d(c.x - cx, c.y - cy);
        d.Rotate(a);
        c = NPOINT(d.x + cx, d.y + cy);
    }
}

void CMangaViewFloating::CornerCentroid(double& x, double& y) const
{
    x = y = 0;
    for (const NPOINT& c : corners_) {
        x += c.x;
        y += c.y;
    }
    x /= 4;
    y /= 4;
}

double CMangaViewFloating::PerspectiveScale() const
{
    const double d = std::hypot(double(rect_.width), double(rect_.height));
    // The mean length of the two diagonals is compared with that of the lifted rectangle. A 300 x
    // 400 rectangle has a diagonal of 500; corners with diagonals of 900 and 1100 average 1000 and
    // give a scale of 2. If either length is 0 the result is 1, which also avoids a division by
    // zero.
    const double m = (std::hypot(corners_[0].x - corners_[2].x, corners_[0].y - corners_[2].y) +
                      std::hypot(corners_[1].x - corners_[3].x, corners_[1].y - corners_[3].y)) *
                     0.5;
    return d != 0 && m != 0 ? m / d : 1.0;
}

// --- Mesh --------------------------------------------------------------------------------------------

NPOINT CMangaViewFloating::GetMeshPoint(int column, int row) const
{
    // An index outside the grid yields the nearest edge point here, while SetMeshPoint ignores it.
    // Points are stored row by row, so column 2 of row 1 in a grid 4 wide is element 6.
    column = std::clamp(column, 0, meshCountX_ - 1);
    row = std::clamp(row, 0, meshCountY_ - 1);
    const size_t i = size_t(column) + size_t(meshCountX_) * size_t(row);
    return i < mesh_.size() ? mesh_[i] : NPOINT();
}

void CMangaViewFloating::SetMeshPoint(int column, int row, const NPOINT& p)
{
    if (column < 0 || row < 0 || column >= meshCountX_ || row >= meshCountY_ || !std::isfinite(p.x) ||
        !std::isfinite(p.y))
        return;
    mesh_[size_t(column) + size_t(meshCountX_) * size_t(row)] = p;
}

void CMangaViewFloating::SetMeshSize(int countX, int countY)
{
    // The counts are points and not cells. A new size discards the present mesh shape and spreads
    // the points evenly between corners computed afresh.
    meshCountX_ = std::clamp(countX, kMinMeshCount, kMaxMeshCount);
    meshCountY_ = std::clamp(countY, kMinMeshCount, kMaxMeshCount);
    mesh_.assign(size_t(meshCountX_) * size_t(meshCountY_), NPOINT());
    mode_ = kMesh;
    InitMesh();
}

// Spreads the points evenly over the transformed rectangle: each row runs between a point on the
// left edge and one on the right edge at the same height. Both counts must be at least 2, since
// the steps divide by the count less one. Three columns between x 0 and x 100 lie at 0, 50 and
// 100.
int CMangaViewFloating::InitMesh()
{
    UpdateCorners();
    const int nx = meshCountX_ - 1, ny = meshCountY_ - 1;
    mesh_.assign(size_t(meshCountX_) * size_t(meshCountY_), NPOINT());
    auto lerp = [](const NPOINT& a, const NPOINT& b, double t) {
        return NPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    };
    for (int j = 0; j <= ny; ++j) {
        const double t = double(j) / ny;
        const NPOINT left = lerp(corners_[0], corners_[3], t);
        const NPOINT right = lerp(corners_[1], corners_[2], t);
        for (int i = 0; i <= nx; ++i)
            mesh_[size_t(i) + size_t(meshCountX_) * size_t(j)] = lerp(left, right, double(i) / nx);
    }
    return ny;
}

void CMangaViewFloating::TranslateMesh(double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    for (NPOINT& p : mesh_) {
        p.x += dx;
        p.y += dy;
    }
}

void CMangaViewFloating::RotateMesh(double cx, double cy, double a)
{
    for (NPOINT& p : mesh_) {
        NPOINT d(p.x - cx, p.y - cy);
        d.Rotate(a);
        p = NPOINT(d.x + cx, d.y + cy);
    }
}

void CMangaViewFloating::MeshCentroid(double& x, double& y) const
{
    x = y = 0;
    // An empty mesh reports (0, 0) instead of dividing by zero.
    if (mesh_.empty())
        return;
    for (const NPOINT& p : mesh_) {
        x += p.x;
        y += p.y;
    }
    x /= double(mesh_.size());
    y /= double(mesh_.size());
}

// Shifts corners and mesh together so that they stay aligned. The stored translation is not
// changed, so a later UpdateCorners or InitMesh starts again from the place without this shift.
void CMangaViewFloating::Translate(double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    for (NPOINT& c : corners_) {
        c.x += dx;
        c.y += dy;
    }
    TranslateMesh(dx, dy);
}

} // namespace reru
