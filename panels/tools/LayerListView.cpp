// The layer list's rows, its pointer geometry and what presses, moves and releases do to the
// document's layer list. Its drawing is in LayerListDraw.cpp, its texts in LayerListText.cpp.

#include "panels/tools/LayerListView.h"

#include <algorithm>
#include <cstdlib>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/LayerOrder.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Rows are 40 pixels high. The row lookup, the drop zones and the drag threshold below are all
// derived from this value.
constexpr int H = CMangaViewLayer::RowHeight;

bool ShiftHeld() { return IsKeyDown(plat::kVkShift); }
bool CtrlHeld() { return IsKeyDown(plat::kVkControl); }
bool AltHeld() { return IsKeyDown(plat::kVkMenu); }

// Makes a new image of the same size and copies the pixels into it, so the view's icon does not
// depend on how long the caller's image lives.
std::unique_ptr<CImage32> CopyOf(const CImage32& image)
{
    auto copy = std::make_unique<CImage32>(image.Width(), image.Height());
    copy->Copy(image);
    return copy;
}

} // namespace

CMangaViewLayer::CMangaViewLayer() : list_(0, 0), row_(0, 0) {}

CMangaViewLayer::~CMangaViewLayer() = default;

void CMangaViewLayer::SetScrollBar(TScrollBar* bar, int top)
{
    scrollBar_ = bar;
    top_ = top;
}

int CMangaViewLayer::Scroll() const { return ScrollBarPosition(scrollBar_); }

void CMangaViewLayer::SetKindIcon(int i, const CImage32* image)
{
    if (i >= 0 && i < 7)
        kindIcons_[i] = image;
}

void CMangaViewLayer::SetLinkIcon(int i, const CImage32* image)
{
    if (i >= 0 && i < 2)
        linkIcons_[i] = image;
}

void CMangaViewLayer::SetGearIcon(const CImage32* image) { gearIcon_ = image; }
void CMangaViewLayer::SetDraftIcon(const CImage32& image) { draftIcon_ = CopyOf(image); }
void CMangaViewLayer::SetLockIcon(const CImage32& image) { lockIcon_ = CopyOf(image); }
void CMangaViewLayer::SetClipIcon(const CImage32& image) { clipIcon_ = CopyOf(image); }

void CMangaViewLayer::SetFolderIcon(int i, const CImage32& image)
{
    if (i >= 0 && i < 2)
        folderIcons_[i] = CopyOf(image);
}

// --- Rows ---------------------------------------------------------------------------------------

CMangaEngine* CMangaViewLayer::EngineOf(CMangaView* view) { return view ? view->GetEngine() : nullptr; }

// Fills two parallel vectors: entry p of both describes display position p, counted from the
// bottom. Both are cleared first, so a null view or a view without a document gives zero rows and
// callers need no separate check before using Count().
void CMangaViewLayer::CollectRows(CMangaView* view, TRows& rows) const
{
    rows.layers.clear();
    rows.indices.clear();
    if (const CMangaEngine* engine = EngineOf(view))
        engine->CollectPanelRows(rows.layers, rows.indices);
}

// A clipping layer two folders deep gets 20 * 2 + 10 = 50 pixels. Hit tests must add this to every
// column edge, as the columns shift right with the row.
int CMangaViewLayer::IndentOf(const CMangaEngine& engine, int index)
{
    bool clipOrMask = false;
    const int depth = engine.GetDepthAndClip(index, clipOrMask);
    return kFolderIndent * depth + (clipOrMask ? kClipIndent : 0);
}

void CMangaViewLayer::Resize(ILayerListWindow* /*window*/, CMangaView* view, int width, int height)
{
    // Negative sizes become 0 before they reach the images. row_ is a single row high.
    width = std::max(width, 0);
    height = std::max(height, 0);
    list_.Resize(width, height);
    row_.Resize(width, H);
    TRows rows;
    CollectRows(view, rows);
    // The range is set before the position is clamped: a shorter row list or a taller window can
    // leave the old offset beyond the new end.
    ScrollBarSetRange(scrollBar_, rows.Count(), H, height);
    ScrollBarClampPosition(scrollBar_);
}

// Turns a y into a display position. Rows are drawn from the top but positions count from the
// bottom, so the row number is mirrored: with 5 rows, no scroll and y 45, r is 1 and the result is
// 5 - 1 - 1 = 3. Space below the last row gives -1.
int CMangaViewLayer::PositionAt(int y, int count) const
{
    if (y < 0 || y >= list_.Height())
        return -1;
    const int r = (Scroll() + y) / H;
    return r >= 0 && r < count ? count - r - 1 : -1;
}

int CMangaViewLayer::PositionUnderPointer(CMangaView* view) const
{
    TRows rows;
    CollectRows(view, rows);
    return PositionAt(pointerY_, rows.Count());
}

// The result past the last row is the layer count, which MouseUp uses as the insertion index for a
// drop above the top row.
int CMangaViewLayer::LayerIndexAt(CMangaView* view, int position) const
{
    const CMangaEngine* engine = EngineOf(view);
    if (!engine || position < 0)
        return 0;
    TRows rows;
    CollectRows(view, rows);
    if (position >= rows.Count())
        return engine->GetLayers().Count();
    return rows.indices[size_t(position)];
}

int CMangaViewLayer::PartUnderPointer(CMangaView* view) const
{
    const CMangaEngine* engine = EngineOf(view);
    TRows rows;
    CollectRows(view, rows);
    const int p = PositionAt(pointerY_, rows.Count());
    // This guard must come before the vectors are indexed, since p is -1 outside the rows.
    if (!engine || p < 0)
        return kPartNone;
    const int index = rows.indices[size_t(p)];
    const int indent = IndentOf(*engine, index);
    const int x = pointerX_;
    // The tests run from left to right and each relies on the ones before it having failed. With
    // an indent of 20 the eye covers x 20 to 39, the link column 40 to 55 and, on a folder, the
    // folder icon 56 to 96.
    if (x < indent)
        return kPartIndent;
    if (x < indent + kEyeWidth)
        return kPartEye;
    if (x < indent + kLinkRight)
        return kPartLink;
    if (rows.layers[size_t(p)]->IsFolder() && x < indent + kLinkRight + kFolderIconWidth)
        return kPartFolder;
    return kPartBody;
}

int CMangaViewLayer::FindDisplayPosition(const std::vector<int>& indices, int layerIndex)
{
    if (indices.empty() || layerIndex < 0)
        return -1;
    const auto it = std::find(indices.begin(), indices.end(), layerIndex);
    return int(it - indices.begin());
}

// --- Drag and drop ------------------------------------------------------------------------------

int CMangaViewLayer::DropPosition(CMangaView* view, bool* intoFolder) const
{
    if (intoFolder)
        *intoFolder = false;
    // pressLayer_ is set by an unmodified left press on a row outside its eye, link and folder
    // columns, so presses handled elsewhere cannot end as a drop.
    if (pressLayer_ < 0)
        return -1;
    const int y = pointerY_;
    if (y < 0 || y >= list_.Height())
        return -1;
    TRows rows;
    CollectRows(view, rows);
    const int count = rows.Count();
    const int r = (Scroll() + y) / H;
    const int o = (Scroll() + y) % H;
    // r equal to count is let through: the strip just under the bottom row still names gap 0,
    // below all layers. Further down in that strip the position becomes -1, which means no drop.
    if (r > count)
        return -1;
    int position = count - r;
    // A row is split into three bands: offsets 0 to 12 mean the gap above it, 13 to 26 its middle,
    // 27 to 39 the gap below. With 5 rows and no scroll, y 45 gives 4 and y 75 gives 3. y 60 also
    // gives 3, but aims into the folder if that row is one.
    if (o >= H / 3) {
        position = count - r - 1;
        if (o <= 2 * H / 3 && position >= 0 && count > 0) {
            const int row = std::clamp(position, 0, count - 1);
            if (intoFolder && rows.layers[size_t(row)]->IsFolder())
                *intoFolder = true;
        }
    }
    return position;
}

bool CMangaViewLayer::CanDrop(CMangaView* view, int target, int source, bool* refused) const
{
    // Two answers are built: refusal blocks the drop altogether, while move tells whether the
    // order would change. Starting from refusal means that each branch must allow a drop
    // explicitly. target and source are layer indices, not display positions.
    bool refusal = true;
    bool move = false;
    const CMangaEngine* engine = EngineOf(view);
    const CMangaLayer* sourceLayer = engine ? engine->GetLayer(source) : nullptr;
    if (target == source || !sourceLayer) {
        // Nothing to move, or the layer the drag began on is gone.
    } else if (std::abs(pointerY_ - pressY_) < H / 2) {
        // Not yet a drag.
    } else if (engine->GetLayers().SelectedCount() <= 1) {
        refusal = false;
        if (target == source + 1) {
            // The gap right above the layer: no move, though a drop into a folder there is made.
        } else if (!sourceLayer->IsFolder()) {
            move = true;
        } else {
            // The target layer may be null, as an insertion index can equal the layer count. That
            // place lies above the whole stack, so it cannot be inside the dragged folder.
            const CMangaLayer* targetLayer = engine->GetLayer(target);
            if (targetLayer && targetLayer->GetParentId() != -1 && engine->IsInside(target, sourceLayer->GetId()))
                refusal = true; // a folder never goes into itself
            else
                move = true;
        }
    } else {
        // A multi-selection moves together with the members of its folders. The first and last
        // entries are taken as the span's ends, and a drop within it is refused: with 3, 4 and 7
        // moving, targets 3 to 7 are refused while 2 and 8 are accepted.
        const std::vector<int> moved = engine->GetSelectedWithMembers();
        if (!moved.empty() && (target < moved.front() || target > moved.back())) {
            refusal = false;
            move = true;
        }
    }
    if (refused)
        *refused = refusal;
    return move;
}

// --- Pointer input ------------------------------------------------------------------------------

uint32_t CMangaViewLayer::MouseDown(ILayerListWindow* window, CMangaView* view, int x, int y, int button,
                                    TLayerViewHit& hit)
{
    // Both the press point and the pointer are stored, so the distance CanDrop measures starts at
    // zero.
    pressX_ = x;
    pressY_ = y;
    pointerX_ = x;
    pointerY_ = y;
    pressed_ = true;
    hit.Reset();
    // DoubleClick sets this flag. The press that meets it changes no layer and clears it, so one
    // press at most is swallowed.
    if (suppressNextPress_) {
        suppressNextPress_ = false;
        pressed_ = false;
        return 0;
    }
    uint32_t mask = 0;
    CMangaEngine* engine = EngineOf(view);
    TRows rows;
    CollectRows(view, rows);
    const int p = PositionAt(y, rows.Count());
    if (engine && p >= 0) {
        const int index = rows.indices[size_t(p)];
        CMangaLayer* layer = rows.layers[size_t(p)];
        auto& list = engine->GetLayers();
        const bool shift = ShiftHeld();
        const bool ctrl = CtrlHeld();
        const bool alt = AltHeld();
        if (button == 1) {
            // x relative to the row's own indent, so the column limits below hold at any folder
            // depth. Alt switches off the eye and link columns and lets the press fall through to
            // the row handling.
            const int a = x - IndentOf(*engine, index);
            if (a >= kEyeWidth && a < kLinkRight && !alt) {
                // The link change is left to the panel. Returning here leaves pressLayer_ unset,
                // so no drag can start from the link column.
                hit.part = 2;
                hit.layer = index;
                return 0xA1;
            }
            if (a >= 0 && a < kEyeWidth && !alt) {
                // Shift on an eye flips all layers except the pressed one and starts no visibility
                // drag.
                if (shift) {
                    for (int i = 0; i < list.Count(); ++i)
                        if (i != index)
                            list.Get(i)->SetVisible(!list.Get(i)->Visible());
                } else {
                    // The visibility of all layers is recorded before the pressed one is flipped,
                    // because MouseMove sets a layer to the opposite of its recorded state. The
                    // pressed layer is marked as done so that the drag does not handle it again.
                    const size_t count = size_t(list.Count());
                    visibleAtPress_.assign(count, false);
                    touched_.assign(count, false);
                    for (size_t i = 0; i < count; ++i)
                        visibleAtPress_[i] = list.Get(int(i))->Visible();
                    touched_[size_t(index)] = true;
                    visibilityDrag_ = true;
                    layer->SetVisible(!layer->Visible());
                }
                // Visibility is saved with the document: either way it is a change to keep.
                engine->SetModified();
                if (view)
                    view->ClearCache();
                mask |= 0x20;
            } else {
                const bool modifier = shift || ctrl || alt;
                if (layer->IsFolder() && !modifier && a - kLinkRight < kFolderIconWidth) {
                    layer->SetFolderOpen(!layer->IsFolderOpen());
                    // Opening or closing the folder changes the row list, so the hover position is
                    // worked out from fresh rows. The rows collected above are out of date from
                    // here on, but index still names the folder.
                    hoverPosition_ = PositionUnderPointer(view);
                    mask |= 0x800;
                    CWaitCursorScope wait;
                    engine->SetCurrentLayer(index);
                } else {
                    if (shift && !ctrl && !alt) {
                        hit.part = 4;
                        hit.layer = index;
                        mask |= 0xA1;
                    } else if (ctrl && !shift && !alt) {
                        hit.part = 5;
                        hit.layer = index;
                        mask |= 0xA1;
                    } else if (!modifier) {
                        // Pressing the layer that is already current and alone in the selection
                        // changes nothing, which avoids a needless layer switch.
                        if (index != list.ActiveIndex() || list.SelectedCount() > 1) {
                            deferredCurrent_ = -1;
                            if (list.SelectedCount() != 1 && list.IsSelected(index)) {
                                // The selection stays until the release, so that it can be
                                // dragged as a whole.
                                deferredCurrent_ = index;
                            } else {
                                CWaitCursorScope wait;
                                engine->SetCurrentLayer(index);
                            }
                        }
                        // From here the press may become a drag: DropPosition needs pressLayer_
                        // and gives -1 without it.
                        pressLayer_ = index;
                        dragCandidate_ = true;
                    }
                    // With Ctrl over the square right of the link column, this replaces the part
                    // written above, so the panel receives 6 (or 7 with Shift) instead of the
                    // selection flip. The count is checked because the hover position dates from
                    // an earlier move or key press.
                    if (ctrlHoverPosition_ >= 0 && ctrlHoverPosition_ < rows.Count()) {
                        hit.pixelLayer = rows.indices[size_t(ctrlHoverPosition_)];
                        hit.part = shift ? 7 : 6;
                        mask |= 0xA1;
                    }
                }
            }
        } else if (button == 2) {
            // A right press makes the row current when one layer is selected. With several
            // selected it leaves the selection whole.
            if (list.SelectedCount() == 1) {
                CWaitCursorScope wait;
                engine->SetCurrentLayer(index);
            }
        }
    }
    mask |= 0x181;
    if (engine && engine->GetAnimation() && engine->GetAnimation()->IsEnabled() && view) {
        view->ClearScrollCache();
        mask |= 0x20;
    }
    // The list is redrawn for presses outside the rows too. A swallowed press and a press on the
    // link column return before this point.
    Draw(window, view);
    return mask;
}

uint32_t CMangaViewLayer::MouseMove(CMangaView* view, int x, int y)
{
    // Stored first, because UpdateCtrlHover and the drop tests read the pointer from these fields.
    pointerX_ = x;
    pointerY_ = y;
    TRows rows;
    CollectRows(view, rows);
    hoverPosition_ = PositionAt(y, rows.Count());
    uint32_t result = 0;
    CMangaEngine* engine = EngineOf(view);
    if (visibilityDrag_ && engine && hoverPosition_ >= 0) {
        const size_t index = size_t(rows.indices[size_t(hoverPosition_)]);
        // Keys reach the document during a drag: a layer added since the press has no entry in
        // the vectors and is left alone.
        if (index < touched_.size() && !touched_[index]) {
            // Each layer is changed once per drag, to the opposite of its state at the press:
            // visible layers under the pointer are hidden and hidden ones shown. Moving back over
            // a row does not flip it again.
            rows.layers[size_t(hoverPosition_)]->SetVisible(!visibleAtPress_[index]);
            touched_[index] = true;
            if (view)
                view->ClearCache();
            result = 0x220;
        }
    }
    UpdateCtrlHover(view);
    return result;
}

void CMangaViewLayer::UpdateCtrlHover(CMangaView* view)
{
    // Cleared first, so that each early return leaves no hover. With an indent of 0 the square
    // spans x 36 to 75, one row height wide.
    ctrlHoverPosition_ = -1;
    const CMangaEngine* engine = EngineOf(view);
    if (!engine || !CtrlHeld())
        return;
    TRows rows;
    CollectRows(view, rows);
    const int p = PositionAt(pointerY_, rows.Count());
    if (p < 0)
        return;
    const int left = IndentOf(*engine, rows.indices[size_t(p)]) + kLinkRight;
    if (pointerX_ >= left && pointerX_ < left + H)
        ctrlHoverPosition_ = p;
}

uint32_t CMangaViewLayer::MouseUp(ILayerListWindow* /*window*/, CMangaView* view, CMangaUndo* undo, int x, int y,
                                  int /*button*/, TLayerViewHit& hit)
{
    hit.Reset();
    pointerX_ = x;
    pointerY_ = y;
    uint32_t result = 0;
    CMangaEngine* engine = EngineOf(view);
    bool intoFolder = false;
    // The drop is evaluated while pressLayer_ and deferredCurrent_ still hold the press. They are
    // reset at the end, after their last use.
    const int position = DropPosition(view, &intoFolder);
    if (position != -1 && engine) {
        int target = LayerIndexAt(view, position);
        const CMangaLayer* targetLayer = engine->GetLayer(target);
        // A closed folder hides its members, whose indices lie between the row below and the
        // folder. For a drop in the gap under it, the index after the lower row is used: with
        // shown indices 0 and 5, where 5 is the closed folder, the target is 1 and not 5.
        if (!intoFolder && targetLayer && targetLayer->IsFolder() && !targetLayer->IsFolderOpen())
            target = position == 0 ? 0 : LayerIndexAt(view, position - 1) + 1;
        int folderId = -1;
        if (intoFolder)
            if (const CMangaLayer* folder = engine->GetLayer(LayerIndexAt(view, position)))
                folderId = folder->GetId();
        bool refused = true;
        const bool move = CanDrop(view, target, pressLayer_, &refused);
        const int count = engine->GetLayers().Count();
        // Keys may have changed the document since the press: a press layer that is gone moves
        // nothing (CanDrop refuses a missing layer too).
        const bool pressLayerValid = pressLayer_ >= 0 && pressLayer_ < count;
        // intoFolder counts even without a move, since a layer right beside a folder can enter it
        // while keeping its place in the order.
        if (pressLayerValid && !refused && (move || intoFolder)) {
            result = MoveLayersByDrag(view, undo, target, pressLayer_, folderId);
        } else if (deferredCurrent_ >= 0 && deferredCurrent_ < count) {
            CWaitCursorScope wait;
            engine->SetCurrentLayer(deferredCurrent_);
        }
    }
    // The gear strip reaches from the right edge to 4 pixels left of the icon's width: in a list
    // 300 wide, a 16 pixel icon answers from x 280. Rows are collected again because a drop above
    // may have reordered them.
    if (gearIcon_ && x >= list_.Width() - gearIcon_->Width() - 4) {
        TRows rows;
        CollectRows(view, rows);
        const int p = PositionAt(y, rows.Count());
        if (p >= 0) {
            hit.part = 3;
            hit.layer = rows.indices[size_t(p)];
        }
    }
    pressLayer_ = -1;
    deferredCurrent_ = -1;
    dragCandidate_ = false;
    pressed_ = false;
    visibilityDrag_ = false;
    return result;
}

int CMangaViewLayer::DoubleClick(ILayerListWindow* window, CMangaView* view)
{
    // On a row's body the flag stays set and swallows the next MouseDown. Elsewhere, or with Alt,
    // the call below uses it up without changing a layer, so the next MouseDown acts normally and
    // quick clicks on an eye are not lost.
    suppressNextPress_ = true;
    if (PartUnderPointer(view) != kPartBody || AltHeld()) {
        TLayerViewHit ignored;
        MouseDown(window, view, pointerX_, pointerY_, 1, ignored);
        return -1;
    }
    return LayerIndexAt(view, PositionUnderPointer(view));
}

// Uses the last known pointer position, so pressing Ctrl shows the hover without a mouse movement.
void CMangaViewLayer::KeyDown(CMangaView* view) { UpdateCtrlHover(view); }

void CMangaViewLayer::KeyUp() { ctrlHoverPosition_ = -1; }

} // namespace reru
