/*
 * Draws a scrolling list of patterns as large tiles, text rows or small tiles, with a preview of
 * the selected one, and turns mouse positions back into entry indices. Drawing goes through Entry,
 * which has missing pictures read on demand and stamps them with the current pass;
 * ForgetOldEntries later empties those unused longest. DrawTiles also records columns_ and rows_,
 * which HitTest and UpdateScrollBar rely on, so in the tile modes a Draw must come before either.
 * The tile fills at the top also serve the paste dialog's picture.
 */
#include "panels/brush/TextureView.h"

#include <algorithm>

#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/ControlDrawing.h"
#include "image/DrawMode.h"
#include "image/Resample.h"
#include "objects/text/TextRender.h"

namespace reru {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBackground = 0xFFE8E8E8u;
constexpr uint32_t kTileBackground = 0xFFE0E0E0u;
constexpr uint32_t kRowHighlight = 0xFF80C4F7u;
constexpr uint32_t kRowLine = 0xFF808080u;
// A period of 8 gives squares of 4 pixels; 4 gives squares of 2.
constexpr int kChecker = 8;
constexpr int kSmallChecker = 4;

// Normal blend onto the opaque list picture.
void BlendOnto(CImage32& target, int x, int y, const CImage32& source)
{
    TDrawMode mode;
    mode.mode = 6;
    target.BltEx(mode, x, y, source);
}

// When the copy fails the target shrinks to 1 x 1 instead of keeping its old picture, which would
// then stand under another entry's name.
void CopyImage(CImage32& target, const CImage32& source)
{
    if (!target.Copy(source))
        target.Resize(1, 1);
}

} // namespace

CTextureInfo::CTextureInfo(const CTextureInfo& other)
    : Name(other.Name), Path(other.Path), Thumbnail(other.Thumbnail), LoopImage(other.LoopImage),
      SmallThumbnail(other.SmallThumbnail), SmallLoop(other.SmallLoop), Loaded(other.Loaded), Shown(other.Shown)
{
}

CTextureInfo& CTextureInfo::operator=(const CTextureInfo& other)
{
    // Without this test an entry assigned to itself would copy each picture onto itself.
    if (this == &other)
        return *this;
    Name = other.Name;
    Path = other.Path;
    CopyImage(Thumbnail, other.Thumbnail);
    CopyImage(LoopImage, other.LoopImage);
    CopyImage(SmallThumbnail, other.SmallThumbnail);
    CopyImage(SmallLoop, other.SmallLoop);
    Loaded = other.Loaded;
    Shown = other.Shown;
    return *this;
}

// Needs Thumbnail and LoopImage to be filled already. Both results are cleared to transparent
// before the stretch, so nothing of an earlier picture remains.
void CTextureInfo::MakeSmallImages()
{
    SmallThumbnail.Resize(kSmallSize, kSmallSize);
    SmallThumbnail.Fill(0);
    StretchImage32(SmallThumbnail, Thumbnail, true, nullptr);

    // The top-left corner of the loop picture (all of it when it is smaller).
    const int w = std::min(kSmallLoopSource, LoopImage.Width());
    const int h = std::min(kSmallLoopSource, LoopImage.Height());
    // At least 1 x 1, so that an empty loop picture still gives the stretch a valid, transparent
    // source.
    CImage32 corner(std::max(w, 1), std::max(h, 1));
    corner.Fill(0);
    TDrawMode copy;
    corner.BltEx(copy, 0, 0, LoopImage, 0, 0, w, h);
    SmallLoop.Resize(kSmallSize, kSmallSize);
    SmallLoop.Fill(0);
    StretchImage32(SmallLoop, corner, true, nullptr);
}

// --- Tiling ---------------------------------------------------------------------------------------

void TileFill32(CImage32& target, const CImage32& source)
{
    const int sw = source.Width();
    const int sh = source.Height();
    // An empty source leaves the target as it is; it would otherwise mean a remainder by zero
    // below.
    if (sw < 1 || sh < 1 || source.Pixels() == nullptr)
        return;
    for (int y = 0; y < target.Height(); ++y) {
        const int sy = y % sh;
        for (int x = 0; x < target.Width(); ++x)
            target.BlendPixel(x, y, source.GetPixel(x % sw, sy), 255);
    }
}

// The 8-bit value is the coverage of black: 0 leaves the target pixel and 255 covers it.
void TileFill8(CImage32& target, const CImage8& source)
{
    const int sw = source.Width();
    const int sh = source.Height();
    if (sw < 1 || sh < 1)
        return;
    for (int y = 0; y < target.Height(); ++y) {
        const int sy = y % sh;
        for (int x = 0; x < target.Width(); ++x)
            target.BlendPixel(x, y, kBlack, source.GetPixel(x % sw, sy));
    }
}

void TileFill1(CImage32& target, const CImage1& source)
{
    const int sw = source.Width();
    const int sh = source.Height();
    if (sw < 1 || sh < 1)
        return;
    for (int y = 0; y < target.Height(); ++y) {
        const int sy = y % sh;
        for (int x = 0; x < target.Width(); ++x) {
            if (source.GetPixel(x % sw, sy) != 0)
                target.BlendPixel(x, y, kBlack, 255);
        }
    }
}

// --- The view ------------------------------------------------------------------------------------

void CMangaTextureView::Init(TScrollBar* scrollBar, int top, std::vector<CTextureInfo>* entries)
{
    // The scroll bar and the vector are only pointed to, not copied, so both must outlive their
    // use by the view.
    scrollBar_ = scrollBar;
    top_ = top;
    entries_ = entries;
}

// Mode 1 is the rows, 2 the small tiles and 0 the large ones; other values are ignored, though the
// argument is returned either way. Nothing is redrawn, so columns_ and rows_ belong to the old
// mode until the next Draw.
int CMangaTextureView::SetMode(int mode)
{
    if (mode >= 0 && mode <= 2)
        mode_ = mode;
    return mode;
}

// An index outside the list clears the selection, whereas SetHover ignores such an index and keeps
// the old hover.
void CMangaTextureView::Select(int index)
{
    hover_ = -1;
    selected_ = index >= 0 && index < Count() ? index : -1;
}

void CMangaTextureView::SetHover(int index)
{
    if (index == -1 || (index >= 0 && index < Count()))
        hover_ = index;
}

int CMangaTextureView::ScrollPosition() const { return ScrollBarPosition(scrollBar_); }

CMangaTextureView::TResult CMangaTextureView::Resize(int listWidth, int listHeight, int previewWidth,
                                                     int previewHeight)
{
    // Sizes below 1 are raised to 1, so a collapsed window still leaves valid pictures.
    list_.Resize(std::max(listWidth, 1), std::max(listHeight, 1));
    preview_.Resize(std::max(previewWidth, 1), std::max(previewHeight, 1));
    UpdatePreview();
    UpdateScrollBar();
    return {0, 0};
}

// The index must be valid; it is not checked here. The reader is expected to set Loaded, or the
// entry is read again at every use. The stamp protects the entry from ForgetOldEntries during this
// pass.
CTextureInfo& CMangaTextureView::Entry(int index)
{
    CTextureInfo& entry = (*entries_)[static_cast<std::size_t>(index)];
    if (reader_ && !entry.Loaded)
        reader_(entry);
    entry.Shown = pass_;
    return entry;
}

void CMangaTextureView::ForgetOldEntries()
{
    // Without a reader nothing could bring the pictures back, so none are given up.
    if (!reader_ || entries_ == nullptr)
        return;
    std::vector<CTextureInfo*> old;
    int loaded = 0;
    for (CTextureInfo& entry : *entries_) {
        if (!entry.Loaded)
            continue;
        ++loaded;
        if (entry.Shown != pass_)
            old.push_back(&entry);
    }
    // Entries drawn in this pass are never dropped, even above the limit. With 10 loaded entries
    // too many but only 6 of them not shown in this pass, excess is 6.
    const int excess = std::min<int>(loaded - kKeptEntries, static_cast<int>(old.size()));
    if (excess <= 0)
        return;
    // Only the excess oldest entries have to stand in front, in any order, so a partial ordering
    // is enough and a full sort is not needed.
    std::nth_element(old.begin(), old.begin() + (excess - 1), old.end(),
                     [](const CTextureInfo* a, const CTextureInfo* b) { return a->Shown < b->Shown; });
    for (int i = 0; i < excess; ++i) {
        CTextureInfo& entry = *old[static_cast<std::size_t>(i)];
        for (CImage32* image : {&entry.Thumbnail, &entry.LoopImage, &entry.SmallThumbnail, &entry.SmallLoop}) {
            // A transparent 1 x 1 picture frees the memory but stays valid to draw; clearing
            // Loaded makes Entry read the real one at its next use.
            image->Resize(1, 1);
            image->Fill(0);
        }
        entry.Loaded = false;
    }
}

void CMangaTextureView::Draw()
{
    // A new number for each pass makes every older stamp differ from it. Entries are forgotten
    // only after drawing, when their pictures are no longer in use.
    ++pass_;
    if (mode_ == 1)
        DrawRows();
    else
        DrawTiles(mode_ == 2 ? kSmallTile : kTile);
    ForgetOldEntries();
}

void CMangaTextureView::Draw(CImage32* window)
{
    Draw();
    if (window != nullptr)
        window->Blt(0, top_, list_);
}

void CMangaTextureView::DrawTiles(int step)
{
    list_.FillChecker(kWhite, kBackground, kChecker);
    const int count = Count();
    const int width = list_.Width();
    const int y0 = -ScrollPosition();
    const bool small = step == kSmallTile;

    // The walk that places the tiles; both passes use it.
    auto walk = [&](auto&& visit) {
        int x = 0;
        int rowY = 0;
        int h = 0;
        bool wrapped = false;
        for (int i = 0; i < count; ++i) {
            visit(i, x, y0 + rowY);
            // Another tile goes into the row only if it would end before the right edge. With
            // width 300 and step 100, x = 0 passes (200 < 300) but x = 100 does not (300 < 300),
            // so there are two columns.
            if (x + 2 * step < width) {
                x += step;
            } else {
                if (!wrapped)
                    columns_ = i + 1;
                wrapped = true;
                rowY += step;
                x = 0;
                // A row is counted only when a tile follows. Eight tiles in four columns wrap
                // twice but add one step, so rows_ is 2 and no empty row can be scrolled to.
                if (i != count - 1)
                    h += step;
            }
        }
        // With a single unfinished row the columns are the tiles themselves. An empty list gives 0
        // columns, and HitTest then finds nothing.
        if (!wrapped)
            columns_ = count;
        rows_ = h / step + 1;
    };

    walk([&](int i, int x, int y) {
        // Tiles wholly outside the picture cost nothing but the test.
        if (y + step <= 0 || y >= list_.Height())
            return;
        const CTextureInfo& entry = Entry(i);
        const CImage32& image = small ? entry.SmallLoop : entry.Thumbnail;
        list_.FillCheckerRect(x, y, image.Width(), image.Height(), kWhite, kTileBackground, kChecker, x, y);
        BlendOnto(list_, x, y, image);
        if (small)
            DrawRect(list_, x, y, kSmallTile + 1, kSmallTile + 1, kBlack, 128);
    });
    // The marks need a second pass: drawn together with the tiles, their edges could be covered by
    // the neighbours that come later.
    walk([&](int i, int x, int y) {
        if (i == hover_)
            DrawRect(list_, x, y, step, step, kRed, 128);
        if (i == selected_) {
            DrawRect(list_, x, y, step, step, kRed, 196);
            DrawRect(list_, x + 1, y + 1, step - 2, step - 2, kRed, 196);
        }
    });
}

void CMangaTextureView::DrawRows()
{
    list_.FillChecker(kWhite, kBackground, kChecker);
    const int count = Count();
    const int width = list_.Width();
    const int height = list_.Height();
    const int y0 = -ScrollPosition();
    CTextRender render;
    render.SetListStyle();
    render.SetHeight(kTextHeight);
    render.SetColor(kBlack);
    for (int i = 0; i < count; ++i) {
        const int e = y0 + kRow * i;
        // Rows outside the picture are skipped whole.
        if (e + kRow <= 0 || e >= height)
            continue;
        const CTextureInfo& entry = Entry(i);
        // Opaque white hides the checkerboard behind the text. The selection's tint wins over the
        // hover's when both fall on one row.
        list_.BlendRect(0, e, width, kRow, kWhite, 255);
        if (i == selected_)
            list_.BlendRect(0, e, width, kRow, kRowHighlight, 128);
        else if (i == hover_)
            list_.BlendRect(0, e, width, kRow, kRowHighlight, 24);
        list_.FillCheckerRect(0, e, entry.SmallThumbnail.Width(), entry.SmallThumbnail.Height(), kWhite,
                              kBackground, kSmallChecker, 0, e);
        list_.FillCheckerRect(27, e, entry.SmallLoop.Width(), entry.SmallLoop.Height(), kWhite, kBackground,
                              kSmallChecker, 27, e);
        BlendOnto(list_, 0, e, entry.SmallThumbnail);
        BlendOnto(list_, 27, e, entry.SmallLoop);
        DrawRect(list_, 27, e, kSmallTile, kSmallTile, kBlack, 128);
        render.SetBold(i == selected_);
        NRECT out;
        render.DrawStringOnView(list_, entry.Name.c_str(), kTextX, e + kTextY, out, true);
        // One pixel taller than the row, so its bottom line falls on the next row's top line and
        // neighbours share a single line.
        DrawRect(list_, 0, e, width, kRow + 1, kRowLine, 255);
    }
}

// The rows mode counts entries directly, while the tile modes use rows_ from the last DrawTiles.
// The position is clamped after the range is set, because a shorter list can leave it past the new
// end.
void CMangaTextureView::UpdateScrollBar()
{
    const int visible = list_.Height();
    switch (mode_) {
    case 1:
        ScrollBarSetRange(scrollBar_, Count(), kRow, visible);
        break;
    case 2:
        ScrollBarSetRange(scrollBar_, rows_, kSmallTile, visible);
        break;
    default:
        ScrollBarSetRange(scrollBar_, rows_, kTile, visible);
        break;
    }
    ScrollBarClampPosition(scrollBar_);
}

int CMangaTextureView::HitTest(int x, int y) const
{
    const int count = Count();
    // Turns the window's y into a distance from the top of the whole list, undoing the shifts by
    // top_ and by the scroll position.
    const int p = ScrollPosition() + y - top_;
    // Integer division cuts toward zero, so a small negative x would otherwise count as column 0.
    if (x < 0)
        return -1;
    int index = -1;
    if (mode_ == 1) {
        index = p / kRow;
    } else {
        const int step = mode_ == 2 ? kSmallTile : kTile;
        const int column = x / step;
        if (column >= columns_)
            return -1;
        const int row = p / step;
        if (row >= rows_)
            return -1;
        index = column + row * columns_;
    }
    // Catches the empty cells of the last row: with 10 tiles in 4 columns, column 2 of row 2 gives
    // 2 + 2 * 4 = 10, which is no entry.
    return index >= 0 && index < count ? index : -1;
}

void CMangaTextureView::UpdatePreview()
{
    // The list may have become shorter since the selection was made. Entry below then reads the
    // selected pattern if its pictures had been given up.
    if (selected_ >= Count())
        selected_ = -1;
    preview_.FillChecker(kWhite, kBackground, kChecker);
    if (selected_ >= 0)
        TileFill32(preview_, Entry(selected_).LoopImage);
    DrawRect(preview_, 0, 0, preview_.Width(), preview_.Height(), kBlack, 128);
}

// The first number of the result tells the caller what happened: 1 for a new selection, with its
// index, 2 for a press on the entry already selected, and 0 for no hit or another button. Nothing
// is redrawn here.
CMangaTextureView::TResult CMangaTextureView::MouseDown(int x, int y, int button)
{
    const int index = HitTest(x, y);
    if (index == -1 || button != 1)
        return {0, 0};
    if (index == selected_)
        return {2, 0};
    Select(index);
    return {1, index};
}

CMangaTextureView::TResult CMangaTextureView::MouseMove(int x, int y)
{
    mouseX_ = x;
    mouseY_ = y;
    // Leaving the entries sets the hover to -1. The result is the same whether or not it changed,
    // so a caller that wants to redraw only on a change must compare for itself.
    hover_ = HitTest(x, y);
    return {0, 0};
}

CMangaTextureView::TResult CMangaTextureView::MouseUp(int, int, int) { return {0, 0}; }

} // namespace reru
