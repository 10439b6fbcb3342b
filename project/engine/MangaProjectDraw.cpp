/*
 * Paints the project's pages in rows of facing pages around a central binding line, and turns
 * mouse input into selection, hover and dragging pages to a new place. Draw records where each
 * visible page landed, and HitTest reads those rectangles, so mouse positions are judged against
 * the last drawing. MouseDown picks the page, MouseMove starts the drag and MouseUp reorders;
 * MouseMove itself draws nothing, so its caller has to call Draw for hover and drag to show.
 */
#include <algorithm>
#include <cstdint>

#include "imaging/ControlDrawing.h"
#include "image/DrawMode.h"
#include "objects/text/TextRender.h"
#include "project/engine/MangaProjectView.h"

namespace reru {

namespace {

constexpr uint32_t kBackground = 0xFF808080;
constexpr uint32_t kRowBand = 0xFFE0E0E0;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGrey = 0xFFA0A0A0;
constexpr uint32_t kCheckerA = 0xFFFFFFFF;
constexpr uint32_t kCheckerB = 0xFFE8E8E8;
constexpr int kNormalOntoOpaque = 6;

// Page numbers are formed in 64 bits: begin + index cannot overflow there.
long long PageNumber(int begin, int index) { return static_cast<long long>(begin) + index; }

// Testing the low bit also works for negative numbers, where a remainder would be -1.
bool IsOdd(long long n) { return (n & 1) != 0; }

void BlitNormal(CImage32& target, int x, int y, const CImage32& image, uint8_t opacity)
{
    TDrawMode mode;
    mode.mode = kNormalOntoOpaque;
    mode.opacity = opacity;
    target.BltEx(mode, x, y, image);
}

} // namespace

// The side of the square a page picture is fitted to; the rest of the row height is margin. A
// thumbSize_ of 110 gives 101, the fraction being dropped.
int CMangaProjectView::GetThumbBox() const { return static_cast<int>(thumbSize_ * 0.92); }

// Fills the image with the page's thumbnail or a checkered placeholder, framed in black. False
// when the index has no page or the placeholder cannot be allocated.
bool CMangaProjectView::GetPageImage(int index, CImage32& image)
{
    const CMangaPage* page = GetPage(index);
    if (page == nullptr)
        return false;
    if (page->HasFile()) {
        // Copied because the frame below is drawn into the image, while the thumbnail is shared
        // between pages.
        image.Copy(*PageThumbnail(index));
    } else {
        // A placeholder of the paper's proportions; a square while the paper has no size.
        const long long box = std::max(GetThumbBox(), 1);
        const long long w = GetWidthPixel();
        const long long h = GetHeightPixel();
        int iw = static_cast<int>(box), ih = static_cast<int>(box);
        const bool sized = width_ > 0 && height_ > 0;
        // The longer side takes the whole box and the other shrinks in proportion, to no less than
        // one pixel: with a box of 184, a paper of 1000 by 2000 becomes 92 by 184.
        if (sized && h < w)
            ih = static_cast<int>(std::max(box * h / w, 1LL));
        else if (sized)
            iw = static_cast<int>(std::max(box * w / h, 1LL));
        if (!image.Resize(iw, ih))
            return false;
        image.FillChecker(kCheckerA, kCheckerB, 5);
    }
    DrawRect(image, 0, 0, image.Width(), image.Height(), kBlack, 255);
    return true;
}

// Empty for a covered page, whose number stands in its partner's label instead. With begin_ 1, a
// spread at index 1 with its partner at index 2 reads "3/2" when dir_ is 0 and "2/3" otherwise.
std::wstring CMangaProjectView::GetPageLabel(int index) const
{
    if (GetPage(index) == nullptr || IsCovered(index))
        return std::wstring();
    const long long n = PageNumber(begin_, index);
    const int partner = GetPartner(index);
    if (!IsSpread(index) || partner == -1)
        return std::to_wstring(n);
    const long long m = PageNumber(begin_, partner);
    // The number of the page drawn on the left comes first.
    const long long first = dir_ == 0 ? std::max(n, m) : std::min(n, m);
    const long long second = dir_ == 0 ? std::min(n, m) : std::max(n, m);
    return std::to_wstring(first) + L"/" + std::to_wstring(second);
}

// The tests run from weakest to strongest, a later one overriding the earlier: grey for a disabled
// number wins over both reasons for red. Only the page's own position is looked at here, not the
// project's.
uint32_t CMangaProjectView::GetPageLabelColor(int index) const
{
    const CMangaPage* page = GetPage(index);
    if (page == nullptr)
        return kBlack;
    uint32_t colour = kBlack;
    if (page->HasFile() && nombre_ && !page->hasGuide)
        colour = kRed;
    if (page->nombrePos == 3)
        colour = kRed;
    if (page->nombreDisabled)
        colour = kGrey;
    return colour;
}

void CMangaProjectView::DrawLabel(int index, int x, int y, int w, int h, bool left)
{
    const std::wstring text = GetPageLabel(index);
    if (text.empty())
        return;
    int lx = x + w + 5;
    if (left) {
        const long long n = PageNumber(begin_, index);
        // The text width is estimated from the digit count, and doubled for a spread's two
        // numbers: page 12 starts 14 pixels left of the picture, or 28 as a spread.
        int a = n < 10 ? 10 : n < 100 ? 14 : 18;
        if (GetPage(index)->spread)
            a *= 2;
        lx = x - a;
    }
    CTextRender render;
    render.SetListStyle();
    render.SetColor(GetPageLabelColor(index));
    NRECT out;
    render.DrawStringOnView(*viewImage_, text.c_str(), lx, y + h - 10, out, true);
}

void CMangaProjectView::Resize(int width, int height)
{
    viewImage_->Resize(std::max(width, 0), std::max(height, 0));
    if (scrollBar_ != nullptr) {
        // The range comes first, so that the position is clamped to the new one.
        scrollBar_->SetRange(GetRowCount(), thumbSize_, height);
        scrollBar_->ClampPosition();
    }
}

// Walks all pages in order, counting rows as it goes, and skips the painting of pictures outside
// the view. A row ends after an odd page number: with begin_ 1, page 1 stands alone in the first
// row and pages 2 and 3 share the second.
void CMangaProjectView::Draw()
{
    CImageViewWin32& view = *viewImage_;
    const int viewWidth = view.Width();
    const int viewHeight = view.Height();
    const int cx = viewWidth / 2;
    const int scroll = GetScrollPos();
    view.Fill(kBackground);

    CImage32 image(1, 1);
    long long row = 0;
    bool rowPending = true;
    int firstRow = -1, lastRow = -1;
    for (int i = 0; i < GetPageCount(); ++i) {
        CMangaPage& page = *pages_[static_cast<std::size_t>(i)];
        const long long n = PageNumber(begin_, i);
        // Cleared for every page, so that one scrolled out of sight cannot be hit at its old
        // place.
        page.rect.Clear();
        const long long y0 = row * thumbSize_ - scroll;
        const long long cy = y0 + thumbSize_ / 2;
        const bool bandVisible = y0 < viewHeight && y0 + thumbSize_ > 0;
        if (bandVisible) {
            firstRow = firstRow == -1 ? int(row) : firstRow;
            lastRow = int(row);
        }
        // The row's first page paints the band, before any picture of that row goes on top.
        if (rowPending) {
            if (bandVisible) {
                view.FillRect(0, static_cast<int>(y0), viewWidth, thumbSize_, kRowBand);
                DrawRect(view, 0, static_cast<int>(y0), viewWidth, thumbSize_, kBlack, 255);
            }
            rowPending = false;
        }
        const bool covered = IsCovered(i);
        // Stands in for the picture height when none is drawn, since the binding marks below are
        // spaced by it.
        int h = GetThumbBox();
        if (bandVisible && GetPageImage(i, image)) {
            const int w = image.Width();
            h = image.Height();
            const int t = static_cast<int>(cy - h / 2);
            const bool left = IsLeftPage(i);
            // Both sides leave three free pixels next to the binding column cx: a left picture
            // ends at cx - 4 and a right one starts at cx + 4.
            const int x = left ? cx - w - 3 : cx + 4;
            uint8_t opacity = 255;
            // While dragging, the page being moved and the page under the pointer are faded, the
            // latter more strongly.
            if (dragging_) {
                if (i == dragSource_)
                    opacity = 128;
                else if (i == hoverIndex_)
                    opacity = 96;
            }
            BlitNormal(view, x, t, image, opacity);
            if (i == currentIndex_) {
                DrawRect(view, x - 1, t - 1, w + 2, h + 2, kRed, 168);
                DrawRect(view, x - 2, t - 2, w + 4, h + 4, kRed, 168);
            } else if (!dragging_ && i == hoverIndex_) {
                view.BlendRect(x, t, w, h, kRed, 24);
            }
            if (covered) {
                view.BlendRect(x, t, w, h, kBlack, 32);
                // Two-pixel-wide strokes: each diagonal drawn twice, one pixel apart.
                for (int d = 0; d < 2; ++d) {
                    DrawLine(view, x + 1 + d, t + 1, x + w - 2 + d, t + h - 2, kRed, 255);
                    DrawLine(view, x + w - 2 - d, t + 1, x + 1 - d, t + h - 2, kRed, 255);
                }
            }
            page.rect.Set(x, t, w, h);
            if (!covered)
                DrawLabel(i, x, t, w, h, left);
        }
        if (IsOdd(n)) {
            // The row ends: binding marks on the binding line.
            const double centres[3] = {double(cy), cy - 0.35 * h, cy + 0.35 * h};
            for (const double c : centres)
                DrawLine(view, cx, c - 3, cx, c + 3, kBlack, 128);
            ++row;
            rowPending = true;
        }
    }

    // The dragged page follows the pointer, centred on it: half transparent where a drop would do
    // nothing, solid with a shadow over a page that would take it.
    if (dragging_ && hoverIndex_ != dragSource_ && GetPageImage(dragSource_, image)) {
        const int x = mouseX_ - image.Width() / 2;
        const int y = mouseY_ - image.Height() / 2;
        if (hoverIndex_ == -1) {
            BlitNormal(view, x, y, image, 128);
        } else {
            view.BlendRect(x + 3, y + 3, image.Width(), image.Height(), kBlack, 96);
            view.Blt(x, y, image);
        }
    }
    // Only after the last picture is drawn, since the dragged page may come from a row far out of
    // sight.
    ForgetDistantThumbnails(firstRow, lastRow);
    if (presenter_ != nullptr)
        presenter_->Present(view);
}

void CMangaProjectView::ForgetDistantThumbnails(int firstRow, int lastRow)
{
    // The rows of a few view heights either side stay, so that scrolling to and fro reads
    // nothing again.
    const int visible = std::max(lastRow - firstRow + 1, 1);
    const long long keepFrom = firstRow == -1 ? 0 : static_cast<long long>(firstRow) - 3LL * visible;
    const long long keepTo = firstRow == -1 ? -1 : static_cast<long long>(lastRow) + 3LL * visible;
    for (int i = 0; i < GetPageCount(); ++i) {
        CMangaPage& page = *pages_[static_cast<std::size_t>(i)];
        const int row = GetRow(i);
        if (!page.thumbnail || (row >= keepFrom && row <= keepTo))
            continue;
        // Only a picture read from a document goes: one given without a document is all there is.
        const auto read = thumbnails_.find(GetPagePath(i));
        // The map holds weak references, so a match means the page still shows the very picture
        // read for its path.
        if (read != thumbnails_.end() && read->second.lock() == page.thumbnail)
            page.thumbnail.reset();
    }
    // Pages may share a picture, so an entry expires only once its last owner has let go.
    std::erase_if(thumbnails_, [](const auto& entry) { return entry.second.expired(); });
}

int CMangaProjectView::HitTest(int x, int y) const
{
    // Searched backwards, so that where rectangles overlap the page drawn later, on top, is found.
    // -1 when the point is on no page.
    for (int i = GetPageCount() - 1; i >= 0; --i) {
        const NRECT& r = pages_[static_cast<std::size_t>(i)]->rect;
        if (r.width > 0 && r.height > 0 && r.Contains(x, y))
            return i;
    }
    return -1;
}

// Selects the pressed page and notes it as a possible drag source; a press beside the pages keeps
// the current selection.
void CMangaProjectView::MouseDown(int x, int y)
{
    const int index = HitTest(x, y);
    if (index != -1) {
        currentIndex_ = index;
        dragSource_ = index;
    }
    Draw();
}

void CMangaProjectView::MouseMove(int x, int y)
{
    mouseX_ = x;
    mouseY_ = y;
    // The press of a double click has set a drag source; without dropping it here, the next move
    // off that page would start a drag.
    if (doubleClicked_) {
        doubleClicked_ = false;
        dragging_ = false;
        dragSource_ = -1;
    }
    hoverIndex_ = HitTest(x, y);
    // A drag begins once the pointer leaves the pressed page, even for empty space, and lasts
    // until the release or a double click.
    if (dragSource_ != -1 && dragSource_ != hoverIndex_)
        dragging_ = true;
}

// Drops the page at the place last hovered, as no position is passed in. The drag state ends in
// any case, and moved tells the caller whether the order changed.
void CMangaProjectView::MouseUp(bool& moved)
{
    moved = false;
    const int target = hoverIndex_;
    if (dragging_ && target >= 0 && target < GetPageCount() && dragSource_ >= 0 &&
        dragSource_ < GetPageCount() && target != dragSource_) {
        std::unique_ptr<CMangaPage> page = std::move(pages_[static_cast<std::size_t>(dragSource_)]);
        pages_.erase(pages_.begin() + dragSource_);
        // The target index is used unchanged after the removal, so the page ends up exactly there
        // in both directions: of A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D
        // B C.
        pages_.insert(pages_.begin() + target, std::move(page));
        currentIndex_ = target;
        // Partners go by index, so the spread flags have to be put right for the new order.
        FixSpreads();
        moved = true;
    }
    dragSource_ = -1;
    dragging_ = false;
}

// Returns the page under the pointer, or -1, and leaves a mark for the next MouseMove to cancel
// the drag.
int CMangaProjectView::MarkDoubleClick()
{
    doubleClicked_ = true;
    return hoverIndex_;
}

} // namespace reru
