/*
 * Keeps a scrollable list of brushes in foldable groups and turns mouse input into selection,
 * folding and reordering. Drawing, hit testing and row lookup each walk the same order: every
 * group header, the members of an open group, then the ungrouped brushes. MouseDown starts a
 * possible drag, MouseMove records the row under the pointer, and MouseUp uses that record to drop
 * the brush. Setup comes before use, since the view works on the caller's vector and scroll bar.
 * Brushes are known by their index in that vector, so a drop that shifts them also renews the
 * selection.
 */
#include "panels/brush/BrushListView.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "brush/BrushPreview.h"
#include "document/UiFlags.h"
#include "forms/ListCtrls.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/ControlDrawing.h"
#include "image/DrawMode.h"
#include "image/PolygonFill.h"
#include "image/Vector2.h"
#include "objects/text/TextRender.h"
#include "platform/Clock.h"

namespace reru {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
// The division runs first: 20 / 3 gives 6, so the text is 12 high, not 13. The marker side below
// multiplies first: 20 * 7 / 10 = 14.
constexpr int kTextHeight = CMangaBrushListView::kRowHeight / 3 * 2;
constexpr int kMarkerSide = CMangaBrushListView::kRowHeight * 7 / 10;

void DrawText(CImageViewWin32& image, const std::wstring& text, int x, int y, uint32_t colour, bool bold)
{
    CTextRender render;
    render.SetListStyle();
    render.SetHeight(kTextHeight);
    render.SetBold(bold);
    render.SetColor(colour);
    NRECT out;
    render.DrawStringOnView(image, text.c_str(), x, y, out, true);
}

} // namespace

CMangaBrushListView::CMangaBrushListView() : previewSeed_(plat::TickMs()) {}

// Only the pointers are kept, so the scroll bar and the vector must outlive the view's use of
// them.
void CMangaBrushListView::Setup(TScrollBar* scrollBar, int top, std::vector<CBrushInfo>* brushes)
{
    scrollBar_ = scrollBar;
    top_ = top;
    brushes_ = brushes;
}

CMangaBrushListView::TResult CMangaBrushListView::Resize(int listWidth, int listHeight, int previewWidth,
                                                         int previewHeight)
{
    list_.Resize(listWidth, listHeight);
    preview_.Resize(previewWidth, previewHeight);
    // Comes after the resizing because the range depends on the list picture's new height.
    UpdateScrollRange();
    return {0, 0};
}

int CMangaBrushListView::ScrollPosition() const { return ScrollBarPosition(scrollBar_); }

uint32_t CMangaBrushListView::KindColor(int kind)
{
    static constexpr uint32_t kColours[] = {
        0xFF303030, 0xFFD0D0D0, 0xFF83E6FF, 0xFFFFFFFF, 0xFF1BBB00, 0xFF107300, 0xFFFFB4FE, 0xFFFFE4CF,
        0xFFC0B5FF, 0xFFFF3A3A, 0xFFEEE323, 0xFFC6ED74, 0xFF3A59F8, 0xFFBE22FF, 0xFFFFAC00, 0xFFC7AA72,
    };
    // Kinds 0 to 15 have an entry; a negative or larger kind gets white instead of reading past
    // the table.
    return kind >= 0 && kind < static_cast<int>(std::size(kColours)) ? kColours[kind] : 0xFFFFFFFFu;
}

std::wstring CMangaBrushListView::SizeText(double size)
{
    // Infinity and NaN must leave here, as converting them to an integer below would be undefined.
    if (!std::isfinite(size))
        return L"0.0";
    const double whole = std::trunc(size);
    char buffer[64];
    std::to_chars_result r;
    // The choice rests on the truncated value while the decimal is rounded: 123.9 shows as "123",
    // but 99.96 has the whole part 99 and shows as "100.0".
    if (whole >= 100)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole));
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, size, std::chars_format::fixed, 1);
    return std::wstring(buffer, r.ptr);
}

// --- Order of the rows --------------------------------------------------------------------------

bool CMangaBrushListView::IsListed(int group) const
{
    return group >= 0 && group < static_cast<int>(groups_.size());
}

std::vector<int> CMangaBrushListView::GroupBrushes(int g) const
{
    std::vector<int> out;
    for (int i = 0; i < BrushCount(); ++i) {
        const int group = (*brushes_)[static_cast<size_t>(i)].group;
        // For -1 the test is whether the group exists, not whether the stored number is -1, so a
        // brush left with the number of a vanished group still gets a row.
        if (g == -1 ? !IsListed(group) : group == g)
            out.push_back(i);
    }
    return out;
}

std::vector<int> CMangaBrushListView::NavigationOrder() const
{
    std::vector<int> order;
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        const std::vector<int> members = GroupBrushes(g);
        order.insert(order.end(), members.begin(), members.end());
    }
    const std::vector<int> loose = GroupBrushes(-1);
    order.insert(order.end(), loose.begin(), loose.end());
    return order;
}

// Counts in the order that HitTest, RowOf and DrawList also follow. A change to what makes up a
// row must be made in all four, or clicks and scrolling no longer match the picture.
int CMangaBrushListView::RowCount() const
{
    int rows = 0;
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        ++rows;
        if (groups_[static_cast<size_t>(g)].expand)
            rows += static_cast<int>(GroupBrushes(g).size());
    }
    return rows + static_cast<int>(GroupBrushes(-1).size());
}

int CMangaBrushListView::HitTest(int y, bool& overGroup) const
{
    overGroup = false;
    // y is a window coordinate, so the list's top is added here, while DrawList starts at minus
    // the scroll position alone. With top 50 and scroll 30 the first row starts at 20, and y = 65
    // falls in the third row, 60 to 79.
    int rowTop = top_ - ScrollPosition();
    // Each call moves rowTop on by one row, so it must run exactly once for every displayed row,
    // in display order. The argument plays no part in the test.
    const auto hits = [&](int) {
        const bool hit = y >= rowTop && y < rowTop + kRowHeight;
        rowTop += kRowHeight;
        return hit;
    };
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        if (hits(g)) {
            overGroup = true;
            return g;
        }
        if (!groups_[static_cast<size_t>(g)].expand)
            continue;
        for (int b : GroupBrushes(g)) {
            if (hits(b))
                return b;
        }
    }
    for (int b : GroupBrushes(-1)) {
        if (hits(b))
            return b;
    }
    return -1;
}

// Reads the index as a group or a brush by the current hover state, so it suits hoverItem_;
// callers that mean a brush in any case pass false to the other overload.
int CMangaBrushListView::RowOf(int index) const { return RowOf(index, overGroup_); }

int CMangaBrushListView::RowOf(int index, bool group) const
{
    if (index == -1)
        return -1;
    int row = 0;
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        if (group && g == index)
            return row;
        ++row;
        if (!groups_[static_cast<size_t>(g)].expand)
            continue;
        for (int b : GroupBrushes(g)) {
            if (!group && b == index)
                return row;
            ++row;
        }
    }
    // Headers were all passed in the loop above; without this return a group index could match a
    // loose brush of the same number.
    if (group)
        return -1;
    for (int b : GroupBrushes(-1)) {
        if (b == index)
            return row;
        ++row;
    }
    return -1;
}

bool CMangaBrushListView::BrushRowInSight(int brush) const
{
    const int row = RowOf(brush, false);
    if (row == -1)
        return false;
    // A row cut by an edge still counts. Row 3 starts at 60: at scroll 79 its top is -19 and one
    // line of pixels shows, at scroll 80 none does.
    const int top = row * kRowHeight - ScrollPosition();
    return top + kRowHeight > 0 && top < list_.Height();
}

void CMangaBrushListView::ScrollToBrush(int brush)
{
    const int row = RowOf(brush, false);
    // A list that fits has nothing to scroll.
    if (row == -1 || scrollBar_ == nullptr || !scrollBar_->Enabled())
        return;
    // Example with a list 200 high at position 0: row 12 spans 240 to 260, so the position becomes
    // 260 - 200 = 60 and the row ends at the lower edge.
    const int top = row * kRowHeight;
    const int position = ScrollPosition();
    // The bar itself stops where the list's end meets the area's lower edge.
    if (top < position)
        scrollBar_->SetPosition(top);
    else if (top + kRowHeight > position + list_.Height())
        scrollBar_->SetPosition(top + kRowHeight - list_.Height());
}

// --- Drawing ------------------------------------------------------------------------------------

void CMangaBrushListView::DrawGroupHeader(int g, int y, int count)
{
    const int width = list_.Width();
    list_.FillRect(0, y, width, kRowHeight, kHeaderColour);
    if (overGroup_ && hoverItem_ == g)
        list_.BlendRect(0, y, width, kRowHeight, kRed, 12);

    // The disclosure triangle points right while folded and down while open.
    const bool open = groups_[static_cast<size_t>(g)].expand;
    const double angle = open ? std::numbers::pi : std::numbers::pi / 2;
    const double radius = kRowHeight / 4;
    std::vector<CVector2<double>> points;
    // The corners lie a third of a turn apart on a circle of radius 5 around (10, y + 10). The
    // first starts straight above the centre and the angle turns it to the pointing direction.
    for (int k = 0; k < 3; ++k) {
        CVector2<double> v(0.0, -radius);
        v.Rotate(angle + k * 2 * std::numbers::pi / 3);
        points.emplace_back(v.x + 10, v.y + y + 10);
    }
    CFillPolygonInfo info;
    info.SetQuality(1);
    info.multiSample = 1;
    // The triangle of an empty group is faint, matching MouseDown, which doesn't fold such a
    // group.
    FillPolygonWin32(list_, points, kBlack, count > 0 ? 255 : 32, info);

    // One pixel taller than the row, so that the lower border falls on the next row's upper border
    // and the two don't make a double line.
    DrawRect(list_, 0, y, width, kRowHeight + 1, kLineColour, 255);
    std::wstring label = groups_[static_cast<size_t>(g)].name;
    if (count > 0)
        label += L" [" + std::to_wstring(count) + L"]";
    DrawText(list_, label, 24, y + 5, kBlack, false);
}

void CMangaBrushListView::DrawBrushRow(int x, int y, int b, bool selected, bool hovered)
{
    const int width = list_.Width();
    // A row wholly outside the picture costs only this fill.
    if (!list_.FillRect(x, y, width, kRowHeight, kWhite))
        return;
    if (selected)
        list_.BlendRect(x, y, width - x, kRowHeight, kSelectedColour, 128);
    else if (hovered)
        list_.BlendRect(x, y, width - x, kRowHeight, kSelectedColour, 24);
    DrawRect(list_, x, y, width - x, kRowHeight + 1, kLineColour, 255);

    const CBrushInfo& brush = (*brushes_)[static_cast<size_t>(b)];
    list_.FillRect(x + 3, y + 3, kMarkerSide, kMarkerSide, KindColor(brush.Type()));
    DrawRect(list_, x + 3, y + 3, kMarkerSide, kMarkerSide, kBlack, 128);

    // Red marks a size that differs from the brush's savedSize.
    DrawText(list_, SizeText(brush.size), x + 22, y + 5, brush.size != brush.savedSize ? kRed : kBlack, selected);
    DrawText(list_, brush.name, x + 54, y + 5, kBlack, selected);

    if (icon_ != nullptr && (selected || hovered)) {
        const int ix = width - icon_->Width() - 4;
        const int iy = y + kRowHeight / 2 - icon_->Height() / 2;
        // lastX_ comes from the last press or move. Only x is compared here; for the hover
        // highlight the hovered flag already settles the row.
        const bool onIcon = ix <= lastX_;
        TDrawMode mode;
        mode.mode = 6;
        if (hovered && onIcon) {
            mode.opacity = 96;
            list_.BltEx(mode, ix, iy, *icon_);
        }
        if (selected) {
            mode.opacity = onIcon ? 255 : 210;
            list_.BltEx(mode, ix, iy, *icon_);
        }
    }
}

void CMangaBrushListView::DrawList(bool disabled)
{
    list_.FillChecker(kWhite, 0xFFE8E8E8u, 5);
    // Starts above the picture when scrolled, so rows before the visible part are still walked and
    // get negative positions.
    int y = -ScrollPosition();
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        const std::vector<int> members = GroupBrushes(g);
        DrawGroupHeader(g, y, static_cast<int>(members.size()));
        y += kRowHeight;
        if (!groups_[static_cast<size_t>(g)].expand)
            continue;
        for (int b : members) {
            DrawBrushRow(kIndent, y, b, b == selected_, b == hoverBrush_);
            y += kRowHeight;
        }
    }
    for (int b : GroupBrushes(-1)) {
        DrawBrushRow(0, y, b, b == selected_, b == hoverBrush_);
        y += kRowHeight;
    }

    // Drag feedback is painted after the rows so that it lies over them. The list fades once the
    // pointer is off the pressed row, while the framed copy of the dragged brush waits for the
    // drag threshold.
    if (dragging_ && (hoverBrush_ != -1 || (overGroup_ && hoverItem_ != -1))) {
        if (dragSource_ != hoverBrush_)
            list_.BlendFill(kWhite, 128);
        // Both branches end in the overload that reads overGroup_, so the index passed must be of
        // the kind that flag names.
        const int row = overGroup_ ? RowOf(hoverItem_) : RowOf(hoverBrush_);
        if (dragDistance_ > kDragThreshold && dragSource_ >= 0 && dragSource_ < BrushCount()) {
            // The indent follows the group the brush is still in, not the one under the pointer.
            const int x = IsListed((*brushes_)[static_cast<size_t>(dragSource_)].group) ? kIndent : 0;
            const int rowY = row * kRowHeight - ScrollPosition();
            DrawBrushRow(x, rowY, dragSource_, true, false);
            DrawRect(list_, x, rowY, list_.Width(), kRowHeight, kDragFrameColour, 255);
            DrawRect(list_, x + 1, rowY + 1, list_.Width() - 2, kRowHeight - 2, kDragFrameColour, 255);
        }
    }
    if (disabled)
        list_.BlendFill(kWhite, 192);
}

void CMangaBrushListView::Draw(CImage32* target, bool disabled)
{
    DrawList(disabled);
    if (target != nullptr)
        target->Blt(0, 0, list_);
}

void CMangaBrushListView::RenderPreview()
{
    if (!previewOn_)
        return;
    CBrushInfo* brush = selected_ >= 0 && selected_ < BrushCount() ? &(*brushes_)[static_cast<size_t>(selected_)]
                                                                     : nullptr;
    // The same seed is passed until NewPreviewSeed replaces it, and the brush pointer is null when
    // no valid brush is selected.
    RenderBrushPreview(brush, preview_, static_cast<int32_t>(previewSeed_), true, 0);
    DrawRect(preview_, 0, 0, preview_.Width(), preview_.Height(), kBlack, 128);
}

void CMangaBrushListView::NewPreviewSeed() { previewSeed_ = plat::TickMs(); }

// --- Selection and hover ------------------------------------------------------------------------

void CMangaBrushListView::Select(int index)
{
    // Both are cleared first, so an index out of range leaves nothing selected or hovered and the
    // preview picture as it was.
    hoverBrush_ = -1;
    selected_ = -1;
    if (index >= 0 && index < BrushCount()) {
        hoverBrush_ = selected_ = index;
        RenderPreview();
    }
}

void CMangaBrushListView::SetHoverBrush(int index)
{
    // An index out of range is ignored and the old hover stays, unlike Select, which clears it.
    if (index == -1 || (index >= 0 && index < BrushCount()))
        hoverBrush_ = index;
}

void CMangaBrushListView::SetHoverGroup(int index)
{
    if (index == -1 || (index >= 0 && index < static_cast<int>(groups_.size())))
        hoverItem_ = index;
}

// --- Mouse --------------------------------------------------------------------------------------

CMangaBrushListView::TResult CMangaBrushListView::MouseDown(int x, int y, int button)
{
    // Swallows one press only: the flag is dropped at once, and no selection, fold or drag starts
    // from that press.
    if (skipNextPress_) {
        skipNextPress_ = false;
        return {0, 0};
    }
    TResult result{0, 0};
    dragDistance_ = 0;
    lastX_ = x;
    lastY_ = y;
    bool header = false;
    const int hit = HitTest(y, header);
    // Folding changes the number of rows; the scroll range follows in MouseUp.
    if (header) {
        // An empty group has nothing to show or hide.
        if (button == 1 && !GroupBrushes(hit).empty())
            groups_[static_cast<size_t>(hit)].expand = !groups_[static_cast<size_t>(hit)].expand;
    } else if (hit != -1) {
        if (button == 1 && hit != selected_) {
            Select(hit);
            result = {1, hit};
        }
        // Button 2 can drag as well, but the press leaves the selection alone.
        if (button == 1 || button == 2) {
            dragging_ = true;
            dragSource_ = hit;
        }
    }
    return result;
}

CMangaBrushListView::TResult CMangaBrushListView::MouseMove(int x, int y)
{
    // Adds up the whole vertical path, not the distance from the press: 8 up and 8 down make 16,
    // which passes the threshold of 13 although the pointer is back where it began.
    dragDistance_ += std::abs(y - lastY_);
    lastX_ = x;
    lastY_ = y;
    bool header = false;
    const int hit = HitTest(y, header);
    hoverBrush_ = header ? -1 : hit;
    // Holds a group index or a brush index, told apart by overGroup_, so the two must be set
    // together.
    hoverItem_ = hit;
    overGroup_ = header;
    return {0, 0};
}

CMangaBrushListView::TResult CMangaBrushListView::MouseUp(int x, int y)
{
    TResult result{0, 0};
    if (dragging_ && dragDistance_ > kDragThreshold && brushes_ != nullptr) {
        // The drop target is the row recorded by the last MouseMove, not the y given here.
        bool moved = dragSource_ != -1 && dragSource_ != hoverBrush_;
        if (overGroup_ && hoverItem_ != -1 && dragSource_ >= 0 && dragSource_ < BrushCount()) {
            (*brushes_)[static_cast<size_t>(dragSource_)].group = hoverItem_;
            // A drop on a header changes the group but not the place in the vector. The group is
            // opened so that the brush doesn't vanish into a folded one.
            groups_[static_cast<size_t>(hoverItem_)].expand = true;
        }
        if (hoverBrush_ == -1)
            moved = false;
        if (moved && dragSource_ < BrushCount() && hoverBrush_ < BrushCount()) {
            std::vector<CBrushInfo>& v = *brushes_;
            const int s = dragSource_;
            const int t = hoverBrush_;
            // The copy is taken before the shift overwrites its slot, and it joins the target's
            // group. The brush ends at the target's index either way: in A B C D, moving 3 to 1
            // gives A D B C, and moving 0 to 2 gives B C A D.
            CBrushInfo copy = v[static_cast<size_t>(s)];
            copy.group = v[static_cast<size_t>(t)].group;
            if (s > t) {
                for (int i = s; i > t; --i)
                    v[static_cast<size_t>(i)] = v[static_cast<size_t>(i - 1)];
            } else {
                for (int i = s; i < t; ++i)
                    v[static_cast<size_t>(i)] = v[static_cast<size_t>(i + 1)];
            }
            v[static_cast<size_t>(t)] = copy;
            result = {1, t};
            // The indices between source and target have shifted, so the selection is set anew to
            // the moved brush.
            Select(t);
        }
    }
    if (icon_ != nullptr) {
        bool header = false;
        // Tested again because a fold or a drop may have moved the rows since the last move. The
        // icon's strip reaches to the right edge and takes the row's full height.
        const int hit = HitTest(y, header);
        if (hit != -1 && !header && x >= list_.Width() - icon_->Width() - 4)
            result.first = 2;
    }
    dragging_ = false;
    dragSource_ = -1;
    // Runs on every release, since a fold or a group opened by a drop changes the row count.
    UpdateScrollRange();
    return result;
}

// --- Previous and next --------------------------------------------------------------------------

int CMangaBrushListView::NavigationNeighbour(int step) const
{
    if (BrushCount() < 2)
        return -1;
    const std::vector<int> order = NavigationOrder();
    // A selection outside the order (none, or a brush without a row) counts by its own index.
    int p = selected_;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == selected_)
            p = static_cast<int>(i);
    }
    // With the order 2, 0, 1 and brush 0 selected, p is 1, so the neighbours are 2 and 1. With
    // nothing selected p is -1: a step forward gives the first brush, a step back none.
    const int q = p + step;
    return q >= 0 && q < static_cast<int>(order.size()) ? order[static_cast<size_t>(q)] : -1;
}

int CMangaBrushListView::PrevBrush() const { return NavigationNeighbour(-1); }

int CMangaBrushListView::NextBrush() const { return NavigationNeighbour(1); }

// --- Scrolling ----------------------------------------------------------------------------------

void CMangaBrushListView::UpdateScrollRange()
{
    // Must run again after any change to the groups, the brushes or the list height; without a
    // scroll bar it does nothing.
    if (scrollBar_ == nullptr)
        return;
    ScrollBarSetRange(scrollBar_, RowCount(), kRowHeight, list_.Height());
    ScrollBarClampPosition(scrollBar_);
}

void CMangaBrushListView::ScrollToEnd()
{
    if (scrollBar_ == nullptr)
        return;
    // A position far beyond any real list; the clamp then brings it back to the last valid one.
    ScrollBarSetPosition(scrollBar_, 1 << 30);
    ScrollBarClampPosition(scrollBar_);
}

} // namespace reru
