// The object panel's list page: rows, hit testing, and what presses, moves and releases do to the
// current vector layer's objects. The raster layers' information page is in ObjectInfoPage.cpp.

#include "panels/tools/ObjectListView.h"

#include <algorithm>
#include <cstdlib>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "foundation/MessageTable.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "image/DrawMode.h"
#include "objects/text/TextRender.h"
#include "panels/tools/ObjectRowDrawing.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

using P = TMangaVectorProp;
constexpr int H = CMangaViewObject::kRowHeight;
constexpr int kMark = CMangaViewObject::kMarkWidth;
constexpr uint32_t kHighlight = 0xFF80C4F7u;
constexpr uint32_t kLine = 0xFF202020u;

// These read the keyboard at the moment of the call, not a state passed with the mouse event, so
// DrawRow's tint follows the keys at each redraw.
bool ShiftHeld() { return IsKeyDown(plat::kVkShift); }
bool CtrlHeld() { return IsKeyDown(plat::kVkControl); }

// The current layer when it is a vector layer.
CMangaLayer* VectorLayer(CMangaView* view)
{
    // Yields null when the view, engine or layer is absent or the layer is of another kind, which
    // lets the callers make a single test.
    CMangaEngine* engine = view != nullptr ? view->GetEngine() : nullptr;
    CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
    return layer != nullptr && layer->IsVector() ? layer : nullptr;
}

int ObjectCount(CMangaView* view)
{
    CMangaLayer* layer = VectorLayer(view);
    return layer != nullptr ? layer->GetVectors().Count() : 0;
}

std::wstring Msg(int id) { return GetMessageText(id); }

std::wstring WidthAndVertices(const CMangaVector& object, bool vertices)
{
    std::wstring text = L" [" + Msg(41) + L" " + std::to_wstring(object.GetProp().lineWidth) + L" px ";
    if (vertices)
        text += std::to_wstring(object.GetPoints().size()) + L" " + Msg(42);
    return text + L"]";
}

// Rows are counted from the top; a negative sum is above the first row.
int RowOf(int pixel) { return pixel < 0 ? -1 : pixel / H; }

} // namespace

// The type picks the message, and for some types a flag picks between two: antiAlias for text,
// round for rectangles. An unknown type gives an empty label.
std::wstring ObjectTypeLabel(const CMangaVector& object)
{
    const TMangaVectorProp& prop = object.GetProp();
    switch (prop.type) {
    case P::kText: return Msg(prop.antiAlias ? 44 : 43);
    case P::kRect: return Msg(prop.round ? 12 : 11);
    case P::kPolygon: return Msg(14) + L" [" + std::to_wstring(object.GetPoints().size()) + L" " + Msg(42) + L"]";
    case P::kEllipse: return Msg(13);
    case P::kImage: return Msg(18) + L" [" + std::to_wstring(object.GetImageBpp()) + L"bpp]";
    // Strokes count GetStrokePoints rather than GetPoints, so WidthAndVertices cannot build this
    // text.
    case P::kStroke: {
        std::wstring text = L" [" + Msg(41) + L" " + std::to_wstring(prop.lineWidth) + L" px " +
                            std::to_wstring(object.GetStrokePoints().size()) + L" " + Msg(42) + L"]";
        return Msg(17) + text;
    }
    case P::kFrame: return Msg(19) + WidthAndVertices(object, true);
    case P::kLine: return Msg(15) + WidthAndVertices(object, true);
    case P::kComicTemplate: return Msg(21);
    case P::k3D: return Msg(22);
    case P::kFrameRect: return Msg(20) + WidthAndVertices(object, false);
    default: return std::wstring();
    }
}

// The result indexes icons_, so SetIcon's slots must follow this numbering; -1 means that DrawRow
// draws no icon.
int ObjectTypeIcon(int32_t type)
{
    switch (type) {
    case P::kText: return 0;
    case P::kRect: return 1;
    case P::kPolygon: return 2;
    case P::kEllipse: return 3;
    case P::kImage: return 4;
    case P::kStroke: return 5;
    case P::kFrame: return 6;
    case P::kLine: return 7;
    case P::kComicTemplate: return 8;
    case P::k3D: return 9;
    case P::kFrameRect: return 10;
    default: return -1;
    }
}

// The " (AA)" suffix is withheld from images, comic templates and 3D objects even when their
// antiAlias flag is set.
std::wstring ObjectRowName(const CMangaVector& object)
{
    const TMangaVectorProp& prop = object.GetProp();
    const bool plain = prop.type == P::kImage || prop.type == P::kComicTemplate || prop.type == P::k3D;
    return prop.antiAlias && !plain ? prop.name + L" (AA)" : prop.name;
}

CMangaViewObject::CMangaViewObject() : surface_(0, 0), row_(0, 0) {}

CMangaViewObject::~CMangaViewObject() = default;

// Only the pointer is kept, so the image must outlive its use here. Slots out of range are
// ignored.
void CMangaViewObject::SetIcon(int slot, const CImage32* image)
{
    if (slot >= 0 && slot < kIconCount)
        icons_[slot] = image;
}

int CMangaViewObject::ScrollPos() const { return ScrollBarPosition(scrollBar_); }

void CMangaViewObject::Resize(IObjectListWindow* window, CMangaView* view, int width, int height)
{
    // The surface is kept at least one pixel each way, even when the window reports zero.
    surface_.Resize(std::max(width, 1), std::max(height, 1));
    CMangaLayer* layer = VectorLayer(view);
    ScrollBarSetRange(scrollBar_, layer != nullptr ? layer->GetVectors().Count() : 0, H, height);
    if (layer != nullptr) {
        // The range has to be set first; the layer's remembered position may then lie beyond a
        // list that has since become shorter, so it is clamped last.
        ScrollBarSetPosition(scrollBar_, layer->GetObjectListScroll());
        ScrollBarClampPosition(scrollBar_);
    }
    Draw(window, view);
}

// Works from the last recorded mouseY_ and ignores the horizontal position. Rows run opposite to
// the object order: with 5 objects, the top row is object 4 and the bottom row object 0. Off the
// surface or below the last row the result is -1.
int CMangaViewObject::ItemAt(CMangaView* view) const
{
    if (mouseY_ < 0 || mouseY_ >= surface_.Height())
        return -1;
    const int count = ObjectCount(view);
    const int r = RowOf(ScrollPos() + mouseY_);
    return r >= 0 && r < count ? count - 1 - r : -1;
}

// Gives the object index a drag would drop on, or -1 while the pointer is over the source row or
// has moved less than kDragDistance vertically. It does not check that a drag is running, so
// callers also test dragSource_.
int CMangaViewObject::DropIndex(CMangaView* view) const
{
    if (ItemAt(view) == dragSource_ || std::abs(mouseY_ - pressY_) < kDragDistance)
        return -1;
    if (mouseY_ < 0 || mouseY_ >= surface_.Height())
        return -1;
    // Leans half a row in the direction of travel, so the target changes at the middle of a row.
    // With 40-pixel rows, a press at 20 dragged down to 50 probes 70, which is row 1; at 65 it
    // probes 85, which is row 2.
    const int half = mouseY_ > pressY_ ? H / 2 : mouseY_ < pressY_ ? -H / 2 : 0;
    const int count = ObjectCount(view);
    const int r = RowOf(ScrollPos() + mouseY_ + half);
    return r >= 0 && r < count ? count - 1 - r : -1;
}

void CMangaViewObject::Present(IObjectListWindow* window)
{
    if (window != nullptr)
        window->ShowObjectList(surface_, 0, 0);
}

void CMangaViewObject::Draw(IObjectListWindow* window, CMangaView* view)
{
    // MouseUp relies on page_ to know that the list was what was last drawn, so it is reset before
    // the page is chosen.
    page_ = kPageNone;
    surface_.Fill(kBackground);
    CMangaEngine* engine = view != nullptr ? view->GetEngine() : nullptr;
    CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
    if (layer != nullptr && layer->IsVector()) {
        page_ = kPageObjects;
        // A non-null layer was reached through view, so view can be dereferenced here and below.
        DrawObjectPage(*view, *layer);
    } else if (layer != nullptr) {
        page_ = kPageInfo;
        DrawInfoPage(*view, *layer);
    }
    Present(window);
}

void CMangaViewObject::DrawObjectPage(CMangaView& view, CMangaLayer& layer)
{
    const int count = layer.GetVectors().Count();
    const int scroll = ScrollPos();
    const int drop = DropIndex(&view);
    // A plain press makes the source the active object, so a target equal to the active index
    // changes nothing and gets no feedback.
    const bool dropShown = drop != -1 && drop != layer.GetVectors().ActiveIndex();
    for (int i = 0; i < count; ++i) {
        const int e = count - 1 - i;
        const int y = H * i - scroll;
        const bool onSurface = y + H > 0 && y < surface_.Height();
        // The dragged row is rendered even when scrolled out of sight, because its picture is
        // needed for dragImage_.
        if (!onSurface && e != dragSource_)
            continue;
        DrawRow(view, layer, e, count);
        const CMangaVector* object = layer.GetVectors().Get(e);
        int shift = 0;
        if (dropShown && dragSource_ != -1) {
            const int lo = std::min(dragSource_, drop), hi = std::max(dragSource_, drop);
            // A higher index is higher in the list. Dragging object 1 to 3 moves it up, so rows 1
            // to 3 shift 10 pixels down to make room; the opposite drag shifts them up.
            if (e >= lo && e <= hi)
                shift = dragSource_ < drop ? 10 : -10;
        }
        if (dropShown && e == dragSource_) {
            // The source row stays behind as a faint ghost, while this copy is what follows the
            // pointer.
            dragImage_.Copy(row_);
            BlendImage(surface_, 0, y + shift, row_, 64);
        } else if (object != nullptr && object->GetProp().cutMark) {
            BlendImage(surface_, 0, y + shift, row_, 196);
        } else if (onSurface) {
            surface_.Blt(0, y + shift, row_);
        }
    }
    // Drawn after the loop so that it lies above the rows.
    if (dropShown && dragSource_ != -1)
        BlendImage(surface_, mouseX_ - pressX_ + 50, mouseY_ - 20, dragImage_, 255);
}

// Renders into the shared row_, which the caller must put on the surface before the next call
// overwrites it. The index e must be valid, as the object is dereferenced unchecked.
void CMangaViewObject::DrawRow(CMangaView& view, CMangaLayer& layer, int e, int count)
{
    const int width = surface_.Width();
    if (row_.Width() != width || row_.Height() != H)
        row_.Resize(width, H);
    CMangaVectors& objects = layer.GetVectors();
    const CMangaVector& object = *objects.Get(e);
    const TMangaVectorProp& prop = object.GetProp();
    const bool active = e == objects.ActiveIndex();
    const bool inMarks = mouseX_ >= 0 && mouseX_ < kMark;
    // Object 0 is the last row because the list is drawn in reverse, and it alone has room for its
    // own bottom line.
    const bool bottomRow = e == 0;
    (void)count;

    row_.Fill(0xFFFFFFFFu);
    // The tints add up: a row both selected and active is blended twice, and hovering adds a
    // third, fainter layer unless a drag is on or the pointer is in the mark column.
    if (objects.IsSelected(e))
        row_.BlendRect(kMark, 0, width - kMark, H, kHighlight, 64);
    if (active)
        row_.BlendRect(kMark, 0, width - kMark, H, kHighlight, 128);
    if (e == hoverObject_ && dragging_ == 0 && !inMarks)
        row_.BlendRect(kMark, 0, width - kMark, H, kHighlight, 24);

    // The mark column; rows share the line between them.
    FrameRect(row_, 0, 0, kMark, bottomRow ? H : H + 1, kLine, 255);
    if (prop.visible) {
        FillDisc(row_, 10, 20, 5.0, 0xFF000000u, 64);
        FillDisc(row_, 10, 20, 2.5, 0xFFFFFFFFu, 96);
    }
    // Previews what a press in the mark column would toggle, following Press: the row under the
    // pointer, or with Shift the other rows.
    if (inMarks) {
        const int under = ItemAt(&view);
        const bool tint = ShiftHeld() ? e != under : e == under;
        if (tint)
            row_.BlendRect(1, 1, kMark - 2, H - 1, 0xFFFF0000u, 12);
    }

    DrawObjectThumbnail(row_, 42, 20, object);
    const int icon = ObjectTypeIcon(prop.type);
    if (icon >= 0 && icons_[icon] != nullptr)
        BlendImage(row_, 72, 4, *icons_[icon], 255);

    CTextRender text;
    text.SetListStyle();
    NRECT out;
    text.SetHeight(10);
    const std::wstring label = ObjectTypeLabel(object);
    text.DrawStringOnView(row_, label.c_str(), 87, 4, out, true);
    text.SetHeight(12);
    text.SetBold(active);
    const std::wstring name = ObjectRowName(object);
    text.DrawStringOnView(row_, name.c_str(), 72, 20, out, true);

    if (prop.type != P::kImage && prop.type != P::kComicTemplate && prop.type != P::k3D) {
        // The edge colour goes first, 3 pixels up and left, so that the text colour's swatch
        // overlaps it.
        if (prop.type == P::kText && object.GetTextBalloon().GetEdgePixel() > 0)
            DrawSwatch(row_, width - 17, 23, 10, object.GetTextBalloon().GetEdgeColor());
        DrawSwatch(row_, width - 14, 26, 10, prop.color);
    }
    FrameRect(row_, 0, 0, width, bottomRow ? H : H + 1, kLine, 255);
}

uint32_t CMangaViewObject::MouseDown(IObjectListWindow* window, CMangaView* view, int x, int y)
{
    pressX_ = x;
    pressY_ = y;
    // The press is where the pointer is, whether or not a move reported it first.
    mouseX_ = x;
    mouseY_ = y;
    pressed_ = 1;
    // DoubleClick sets this flag to swallow one press, which it has already dealt with. The
    // position is still recorded, but nothing is selected or toggled.
    if (skipPress_) {
        skipPress_ = false;
        pressed_ = 0;
        return 0;
    }
    return Press(window, view, x);
}

// Acts on the row at mouseY_, so the caller must set that first; x only separates the mark column
// from the rest. The result is 0 when no row is hit; otherwise it has 0x100, with 0x10 added for a
// visibility change and 0x8000 for a plain press.
uint32_t CMangaViewObject::Press(IObjectListWindow* window, CMangaView* view, int x)
{
    CMangaLayer* layer = VectorLayer(view);
    if (layer == nullptr)
        return 0;
    CMangaEngine& engine = *view->GetEngine();
    CMangaVectors& objects = layer->GetVectors();
    const int e = ItemAt(view);
    if (e == -1) {
        Draw(window, view);
        return 0;
    }
    uint32_t mask = 0;
    if (x < kMark) {
        if (ShiftHeld()) {
            for (int i = 0; i < objects.Count(); ++i)
                if (i != e)
                    objects.Get(i)->GetProp().visible = !objects.Get(i)->GetProp().visible;
        } else {
            // The states are saved before the first toggle, so a sweep inverts each row relative
            // to how it began. Marking e as done keeps movement within the pressed row from
            // toggling it again.
            sweepStart_.assign(size_t(objects.Count()), false);
            for (int i = 0; i < objects.Count(); ++i)
                sweepStart_[size_t(i)] = objects.Get(i)->IsVisible();
            sweepDone_.assign(size_t(objects.Count()), false);
            sweepDone_[size_t(e)] = true;
            sweeping_ = true;
            objects.Get(e)->GetProp().visible = !objects.Get(e)->GetProp().visible;
        }
        {
            // The block confines the wait cursor to the rendering, ending it before the redraw
            // below.
            CWaitCursorScope wait;
            layer->RenderVectors();
            view->ClearCache();
            engine.SetModified();
        }
        mask |= 0x10;
    } else if (CtrlHeld()) {
        objects.SelectItem(e, false);
        objects.ValidateSelection();
    } else if (ShiftHeld()) {
        // The active index is read before SetActive changes it. With object 2 active, a press on 5
        // selects 2 to 5 and makes 5 active; with none active, only e is selected.
        const int from = objects.ActiveIndex() >= 0 ? objects.ActiveIndex() : e;
        for (int i = std::min(from, e); i <= std::max(from, e); ++i)
            objects.SelectItem(i, true);
        objects.SetActive(e);
        objects.Flags().SetActive(e);
        objects.ValidateSelection();
    } else {
        // Pressing the sole selected active object leaves the selection alone, while a selection
        // of two or more collapses to the pressed one.
        if (e != objects.ActiveIndex() || objects.SelectedCount() >= 2)
            objects.SelectSingle(e);
        // On a locked layer objects can still be selected, but no reordering drag starts.
        if (!layer->Locked()) {
            dragSource_ = e;
            dragging_ = 1;
        }
        mask |= 0x8000;
    }
    mask |= 0x100;
    Draw(window, view);
    return mask;
}

uint32_t CMangaViewObject::MouseMove(IObjectListWindow* window, CMangaView* view, int x, int y)
{
    mouseX_ = x;
    mouseY_ = y;
    // Cleared together so that no hover mark survives a change of layer kind; only the one that
    // applies is set again below.
    hoverObject_ = hoverPart32_ = hoverPart8_ = hoverPart1_ = -1;
    uint32_t mask = 0;
    CMangaLayer* vectors = VectorLayer(view);
    if (vectors != nullptr) {
        hoverObject_ = ItemAt(view);
        const int h = hoverObject_;
        // The size test covers a list that has grown since the press saved its states. Going back
        // over a finished row does nothing until a new sweep.
        if (sweeping_ && h >= 0 && size_t(h) < sweepDone_.size() && !sweepDone_[size_t(h)]) {
            vectors->GetVectors().Get(h)->GetProp().visible = !sweepStart_[size_t(h)];
            sweepDone_[size_t(h)] = true;
            vectors->RenderVectors();
            view->ClearCache();
            mask = 0x120;
        }
    }
    CMangaEngine* engine = view != nullptr ? view->GetEngine() : nullptr;
    CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
    if (layer != nullptr && x >= 0 && x < surface_.Width()) {
        // Section 0 is the top band and 1 the one below, as DrawInfoPage lays them out; the
        // preview beneath gives -1. A 1-bit layer has only section 0.
        const int section = y >= 0 && y < kSectionHeight ? 0 : y >= kSectionHeight && y < 2 * kSectionHeight ? 1 : -1;
        if (layer->Is32bpp())
            hoverPart32_ = section;
        else if (layer->Is8bpp())
            hoverPart8_ = section;
        else if (layer->Is1bpp())
            hoverPart1_ = section == 0 ? 0 : -1;
    }
    Draw(window, view);
    return mask;
}

// The coordinates passed in are ignored: the drop is judged from the position stored by the last
// press or move.
uint32_t CMangaViewObject::MouseUp(IObjectListWindow* window, CMangaView* view, CMangaUndo* undo, int x, int y)
{
    (void)x;
    (void)y;
    pressed_ = 0;
    uint32_t mask = 0;
    CMangaLayer* layer = VectorLayer(view);
    if (layer != nullptr && page_ == kPageObjects) {
        const int target = DropIndex(view);
        if (target != -1 && dragSource_ != -1 && target != dragSource_) {
            CMangaEngine& engine = *view->GetEngine();
            // The undo step is recorded before the move, with target and source in the same order
            // as Move takes them.
            if (undo != nullptr)
                undo->PushVectorOrder(engine.GetLayers().ActiveIndex(), target, dragSource_, "Vector (Insert)");
            layer->GetVectors().Move(target, dragSource_);
            layer->Update();
            // The drag has to end before Draw, or the list would still be painted with the ghost
            // row and the floating copy.
            dragSource_ = -1;
            dragging_ = 0;
            Draw(window, view);
            view->ClearCache();
            mask = 0x9A0;
        }
    }
    // Reached whether or not anything was dropped, so a release ends both a drag and a visibility
    // sweep.
    dragSource_ = -1;
    dragging_ = 0;
    sweeping_ = false;
    return mask;
}

// Returns the index of the object double-clicked, or -1 when there is none or the mark column was
// hit. In that column it acts as another press, so quick clicks each toggle visibility.
int CMangaViewObject::DoubleClick(IObjectListWindow* window, CMangaView* view)
{
    skipPress_ = true;
    if (pressX_ < kMark) {
        // Press finds its row from the stored pointer position, so that is put back to where the
        // button went down.
        mouseX_ = pressX_;
        mouseY_ = pressY_;
        Press(window, view, pressX_);
        return -1;
    }
    return ItemAt(view);
}

} // namespace reru
