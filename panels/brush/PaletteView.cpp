/*
 * Lays out, draws and edits a grid of colour swatches over a vector that the window owns. LayOut
 * turns the picture width into cell positions and stores the column and row counts; Draw paints
 * from those positions and HitTest reads the stored counts, so a layout must have run since the
 * page or width last changed. MouseMove keeps the hovered index, MouseDown the pressed one, and
 * MouseUp combines the two into a background pick or a reorder.
 */
#include "panels/brush/PaletteView.h"

#include <algorithm>

#include "document/MangaEngineCMS.h"
#include "document/UiFlags.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/ColorPalette.h"
#include "imaging/ControlDrawing.h"

namespace reru {

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
} // namespace

// The cast drops the fraction: a UI scale of 1.25 gives 17.5 and so 17-pixel cells.
int CMangaPaletteView::CellSize() { return static_cast<int>(14 * GetUIScale()); }

int CMangaPaletteView::ScrollOffset() const { return ScrollBarPosition(scrollBar_); }

void CMangaPaletteView::Init(TScrollBar* scrollBar, int top, std::vector<CMangaPalette>* entries)
{
    scrollBar_ = scrollBar;
    top_ = top;
    entries_ = entries;
}

TPaletteAction CMangaPaletteView::Resize(int width, int height)
{
    image_.Resize(std::max(1, width), std::max(1, height));
    UpdateScrollRange();
    return {};
}

void CMangaPaletteView::UpdateScrollRange()
{
    // The rows of the page at the picture's present width, not those of the last drawing: after a
    // resize, an added or deleted swatch or another page the bar must reach every row.
    LayOut();
    if (scrollBar_ != nullptr) {
        // The range comes before the clamp, so the position is checked against the new row count;
        // after deletions the old position may lie past the end.
        ScrollBarSetRange(scrollBar_, rows_, CellSize(), image_.Height());
        ScrollBarClampPosition(scrollBar_);
    }
}

// Walks the swatches from left to right and wraps when the next cell would reach the right edge,
// even exactly. With 14-pixel cells a width of 56 holds 3 columns, since 42 + 14 is not below 56,
// while 57 holds 4. The first swatch is placed before any test, so a non-empty page has at least
// one column however narrow the picture is.
std::vector<std::pair<int, int>> CMangaPaletteView::LayOut()
{
    const int cell = CellSize();
    const int scroll = ScrollOffset();
    const int count = Count();
    std::vector<std::pair<int, int>> cells;
    cells.reserve(static_cast<size_t>(count));
    columns_ = 0;
    bool wrapped = false;
    int rowCounter = 0;
    int x = 0;
    int rowTop = 0;
    for (int i = 0; i < count; ++i) {
        cells.emplace_back(x, rowTop - scroll);
        x += cell;
        if (x + cell < image_.Width())
            continue;
        if (!wrapped)
            columns_ = i + 1;
        wrapped = true;
        rowTop += cell;
        x = 0;
        // A wrap after the last swatch opens no new row: 6 swatches in 3 columns give 2 rows, not
        // 3.
        if (i != count - 1)
            ++rowCounter;
    }
    // Without a wrap the one row is as wide as the page. An empty page gets 0 columns, which makes
    // HitTest miss everywhere, but still counts 1 row.
    if (!wrapped)
        columns_ = count;
    rows_ = rowCounter + 1;
    return cells;
}

void CMangaPaletteView::DrawCell(int x, int y, uint32_t colour)
{
    const int cell = CellSize();
    image_.FillRect(x, y, cell, cell, kWhite);
    // The one-pixel inset leaves a white margin, and the alpha is forced to opaque so that a
    // stored colour without alpha still shows.
    image_.FillRect(x + 1, y + 1, cell - 2, cell - 2, colour | 0xFF000000u);
}

void CMangaPaletteView::Draw(CMangaEngineCMS* cms)
{
    const int cell = CellSize();
    image_.FillCheckerOffset(kWhite, 0xFFE8E8E8u, 5, 0, 0);
    const std::vector<std::pair<int, int>> cells = LayOut();
    std::pair<int, int> drop{0, 0};
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const auto [x, y] = cells[static_cast<size_t>(i)];
        DrawCell(x, y, (*entries_)[static_cast<size_t>(i)].colour);
        DrawRect(image_, x, y, cell, cell, 0xFF000000u, 24);
        // Remembers where the hovered cell lies, for the drag preview painted after the loops.
        if (pressed_ && i == hoverIndex_)
            drop = {x, y};
    }
    // The marks get a pass of their own, after all swatches are painted, so no later cell can
    // cover them.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const auto [x, y] = cells[static_cast<size_t>(i)];
        if (i == hoverIndex_)
            DrawRect(image_, x, y, cell, cell, kRed, 128);
        if (i == selectedIndex_)
            DrawDoubleRect(image_, x, y, cell, cell, kRed, 196);
    }
    // Drag preview: away from its own place the page is washed with white, then the dragged colour
    // is drawn over the hovered cell in a blue frame. The vector itself changes only in MouseUp.
    if (pressed_ && hoverIndex_ != -1 && !locked_ && pressedIndex_ >= 0 && pressedIndex_ < Count()) {
        if (hoverIndex_ != pressedIndex_)
            image_.BlendFill(kWhite, 96);
        DrawCell(drop.first, drop.second, (*entries_)[static_cast<size_t>(pressedIndex_)].colour);
        DrawDoubleRect(image_, drop.first, drop.second, cell, cell, kBlue, 255);
    }
    // Colour management comes last and therefore converts the marks and the preview along with the
    // swatches.
    if (cms != nullptr)
        cms->TransformImage(image_);
}

int CMangaPaletteView::HitTest(int x, int y) const
{
    const int cell = CellSize();
    // Turns the window's y into a distance from the top of the scrolled page. With 14-pixel cells,
    // 3 columns and an offset of 30, x = 20 is column 1 of row 2, index 1 + 2 * 3 = 7. Negative
    // values must be refused before the division, which rounds toward zero and would put -5 in
    // cell 0.
    const int offset = ScrollOffset() + y - top_;
    // Points left of or above the grid (a drag over the window's top panel) hit nothing.
    if (x < 0 || offset < 0)
        return -1;
    const int column = x / cell;
    if (column >= columns_)
        return -1;
    const int row = offset / cell;
    if (row >= rows_)
        return -1;
    const int index = column + row * columns_;
    // The last row may be partly filled, so a point inside the grid can still lie past the last
    // swatch.
    return index < 0 || index >= Count() ? -1 : index;
}

TPaletteAction CMangaPaletteView::MouseDown(int x, int y, int button)
{
    lastButton_ = button;
    TPaletteAction result;
    // Swallows exactly one press after SkipNextMouseDown; no drag begins, though the button is
    // already recorded.
    if (skipNextDown_) {
        skipNextDown_ = false;
        return result;
    }
    const int index = HitTest(x, y);
    if (index == -1)
        return result;
    // Button 1 picks the foreground colour at once, on the press. Button 2 waits for MouseUp,
    // because until then the press may still become a drag.
    if (button == 1) {
        result.action = 1;
        result.index = index;
    }
    if (button == 1 || button == 2) {
        pressed_ = true;
        pressedIndex_ = index;
    }
    return result;
}

TPaletteAction CMangaPaletteView::MouseMove(int x, int y)
{
    mouseX_ = x;
    mouseY_ = y;
    hoverIndex_ = HitTest(x, y);
    return {};
}

TPaletteAction CMangaPaletteView::MouseUp()
{
    TPaletteAction result;
    // The release has no coordinates of its own and relies on the hover index of the last
    // MouseMove. Both indices are checked against the count again, since the page may have shrunk
    // during the press.
    if (pressed_ && pressedIndex_ != -1 && hoverIndex_ != -1 && pressedIndex_ < Count() && hoverIndex_ < Count()) {
        if (pressedIndex_ == hoverIndex_ && lastButton_ == 2) {
            result.action = 2;
            result.index2 = hoverIndex_;
        } else if (!locked_) {
            auto first = entries_->begin();
            // Moves the pressed swatch to the hovered place and shifts those between by one. In A
            // B C D E, dragging 1 to 3 gives A C D B E and dragging 3 to 1 gives A D B C E. Equal
            // indices rotate nothing, so a plain button 1 click only reports its colour again.
            if (pressedIndex_ < hoverIndex_)
                std::rotate(first + pressedIndex_, first + pressedIndex_ + 1, first + hoverIndex_ + 1);
            else
                std::rotate(first + hoverIndex_, first + pressedIndex_, first + pressedIndex_ + 1);
            result.action = 1;
            result.index = hoverIndex_;
        }
    }
    // The press ends whatever the outcome, so a release outside the grid cancels the drag.
    pressed_ = false;
    pressedIndex_ = -1;
    return result;
}

void CMangaPaletteView::ClearMarks()
{
    hoverIndex_ = -1;
    selectedIndex_ = -1;
}

void CMangaPaletteView::Select(int index)
{
    // An index out of range is ignored and the former selection stays; ClearMarks is the way to
    // remove it.
    if (index >= 0 && index < Count())
        selectedIndex_ = index;
}

void CMangaPaletteView::SetHover(int index)
{
    if (index == -1 || (index >= 0 && index < Count()))
        hoverIndex_ = index;
}

void CMangaPaletteView::SelectColor(uint32_t colour)
{
    for (int i = 0; i < Count(); ++i) {
        // Compares all 32 bits, alpha included, and takes the first of any duplicates. Without a
        // match the selection stays as it was.
        if ((*entries_)[static_cast<size_t>(i)].colour == colour) {
            selectedIndex_ = i;
            return;
        }
    }
}

void CMangaPaletteView::DeleteSelected()
{
    if (selectedIndex_ < 0 || selectedIndex_ >= Count())
        return;
    // Later swatches move down by one, so both marks are dropped rather than left on a neighbour.
    // The row count and scroll range stay old until UpdateScrollRange runs.
    entries_->erase(entries_->begin() + selectedIndex_);
    hoverIndex_ = -1;
    selectedIndex_ = -1;
}

bool CMangaPaletteView::HasSelection() const
{
    return selectedIndex_ != -1 && Count() > 0 && selectedIndex_ < Count();
}

// Indexes without a check, so callers must have seen HasSelection return true.
const CMangaPalette& CMangaPaletteView::SelectedEntry() const { return (*entries_)[static_cast<size_t>(selectedIndex_)]; }

} // namespace reru
