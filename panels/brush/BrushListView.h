#pragma once
// The brush list of the brush palette: the user's brushes in collapsible named groups, drawn into
// an off-screen picture, with hit testing, selection and hover, group folding, drag reordering
// (to another place or into another group), the range of the window's scroll bar and the sample
// stroke of the selected brush. The view owns the groups; the brushes belong to the window, which
// hands the view a pointer to its vector, reordered here in place when a brush is dropped.
//
// Mouse operations return (action, index): 0 nothing, 1 the selection changed to the index,
// 2 the gear icon of a brush row was clicked.

#include <cstdint>
#include <utility>
#include <vector>

#include "brush/BrushFiles.h"
#include "brush/BrushInfo.h"
#include "image/ImageViewWin32.h"

class TScrollBar;

namespace reru {

class CMangaBrushListView {
public:
    using TResult = std::pair<int, int>;

    static constexpr int kRowHeight = 20;
    static constexpr int kIndent = 20;
    // A drag reorders only after the pointer travelled more than this vertically.
    static constexpr int kDragThreshold = 13;
    static constexpr uint32_t kHeaderColour = 0xFFDBDBDB;
    static constexpr uint32_t kLineColour = 0xFF808080;
    static constexpr uint32_t kSelectedColour = 0xFF80C4F7;
    static constexpr uint32_t kDragFrameColour = 0xFF0000FF;

    CMangaBrushListView();

    void Setup(TScrollBar* scrollBar, int top, std::vector<CBrushInfo>* brushes);
    void SetTop(int top) { top_ = top; }
    void SetPreviewOn(bool on) { previewOn_ = on; }
    void SetIcon(const CImage32* icon) { icon_ = icon; }

    TResult Resize(int listWidth, int listHeight, int previewWidth, int previewHeight);
    // Draws the list and copies it into the target at (0, 0); the target is the window's picture
    // of the list area, which the window shows at (0, top).
    void Draw(CImage32* target, bool disabled);
    // Draws the list picture only (what Draw copies).
    void DrawList(bool disabled);
    void RenderPreview();
    void NewPreviewSeed();

    void Select(int index);
    void SetHoverBrush(int index);
    void SetHoverGroup(int index);

    TResult MouseDown(int x, int y, int button);
    TResult MouseMove(int x, int y);
    TResult MouseUp(int x, int y);
    void SkipNextMouseDown() { skipNextPress_ = true; }

    int PrevBrush() const;
    int NextBrush() const;

    void UpdateScrollRange();
    void ScrollToEnd();

    // The row under a window y: a group index with overGroup set, a brush index, or -1.
    int HitTest(int y, bool& overGroup) const;
    // The display row of a brush, or of a group header while over group is set; -1 when none.
    int RowOf(int index) const;
    // Some of the brush's row lies within the list area as scrolled now (never for a brush in a
    // folded group).
    bool BrushRowInSight(int brush) const;
    // Scrolls the list by the least that shows the brush's row whole.
    void ScrollToBrush(int brush);
    // Brushes whose group is g, in vector order; g = -1 gives the ungrouped ones, among them the
    // brushes whose group names no group (they would otherwise be unreachable).
    std::vector<int> GroupBrushes(int g) const;
    // Groups in order with all their brushes, folded or not, then the ungrouped brushes.
    std::vector<int> NavigationOrder() const;
    int RowCount() const;
    int ContentHeight() const { return RowCount() * kRowHeight; }

    int Selected() const { return selected_; }
    int HoverBrush() const { return hoverBrush_; }
    int HoverItem() const { return hoverItem_; }
    bool OverGroup() const { return overGroup_; }
    bool IsDragging() const { return dragging_; }
    int DragSource() const { return dragSource_; }
    int DragDistance() const { return dragDistance_; }
    bool PreviewOn() const { return previewOn_; }
    uint32_t PreviewSeed() const { return previewSeed_; }
    int Top() const { return top_; }
    std::vector<CBrushListGroup>& Groups() { return groups_; }
    const std::vector<CBrushListGroup>& Groups() const { return groups_; }
    CImageViewWin32& ListImage() { return list_; }
    CImageViewWin32& PreviewImage() { return preview_; }
    int ListWidth() const { return list_.Width(); }
    int ListHeight() const { return list_.Height(); }
    int ScrollPosition() const;

    // The marker colour of a brush kind.
    static uint32_t KindColor(int kind);
    // The size as a row shows it: one decimal below 100, the truncated integer from 100 on.
    static std::wstring SizeText(double size);

private:
    int BrushCount() const { return brushes_ ? static_cast<int>(brushes_->size()) : 0; }
    bool IsListed(int group) const;
    // The display row of group header `index` (group set) or of brush `index`; -1 when none.
    int RowOf(int index, bool group) const;
    // The brush `step` places from the selected one in the navigation order; -1 past its ends.
    int NavigationNeighbour(int step) const;
    void DrawBrushRow(int x, int y, int b, bool selected, bool hovered);
    void DrawGroupHeader(int g, int y, int count);

    TScrollBar* scrollBar_ = nullptr;
    int top_ = 0;
    bool previewOn_ = true;
    uint32_t previewSeed_ = 0;
    std::vector<CBrushInfo>* brushes_ = nullptr;
    std::vector<CBrushListGroup> groups_;
    CImageViewWin32 list_{1, 1};
    CImageViewWin32 preview_{1, 1};
    int lastX_ = 0;
    int lastY_ = 0;
    bool dragging_ = false;
    int dragSource_ = -1;
    bool skipNextPress_ = false;
    int dragDistance_ = 0;
    int hoverBrush_ = -1;
    int hoverItem_ = -1;
    bool overGroup_ = false;
    int selected_ = -1;
    const CImage32* icon_ = nullptr;
};

} // namespace reru
