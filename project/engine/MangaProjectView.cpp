/*
 * Holds the ordered pages of a comic project and works out how they pair into rows, which side
 * each lies on, where their documents are and how large new paper is in pixels. Pairing rests on
 * GetRow: neighbours with the same row are partners, and the spread queries build on that.
 * Changing begin_ or the page order can therefore change partners, and FixSpreads then brings the
 * spread flags back in line.
 */
#include "project/engine/MangaProjectView.h"

#include <algorithm>
#include <cmath>

#include "foundation/PathParts.h"
#include "image/Units.h"
#include "project/engine/PageNames.h"
#include "project/engine/ProjectLimits.h"

namespace reru {

namespace {

// Odd by mathematical parity (-1 is odd), without forming begin + index.
bool IsOddNumber(int begin, int index) { return ((begin ^ index) & 1) != 0; }

// Truncated toward zero and kept to the pixel sizes a new page may take.
int PaperPixels(double value, int unit, int dpi)
{
    // Units other than 1 and 2 take the value as pixels already.
    double pixels = value;
    if (unit == 1)
        pixels = CmToPixel(value, dpi);
    else if (unit == 2)
        pixels = InchToPixel(value, dpi);
    // Both bounds are tested before the cast, since converting a double that does not fit an int
    // is undefined. 0.4 gives 1 and infinity gives kMaxNewPagePixels.
    if (!(pixels >= 1.0)) // NaN included
        return 1;
    if (pixels >= kMaxNewPagePixels)
        return kMaxNewPagePixels;
    return static_cast<int>(pixels);
}

} // namespace

CMangaProjectView::CMangaProjectView() : viewImage_(std::make_unique<CImageViewWin32>())
{
    Reset();
}

CMangaProjectView::~CMangaProjectView() = default;

int CMangaProjectView::GetScrollPos() const { return scrollBar_ != nullptr ? scrollBar_->GetPosition() : 0; }

int CMangaProjectView::GetWidthPixel() const { return PaperPixels(width_, unitx_, dpi_); }

int CMangaProjectView::GetHeightPixel() const { return PaperPixels(height_, unity_, dpi_); }

// path_, currentIndex_ and thumbnails_ are not touched, so the current index may name no page
// afterwards; GetPage then gives null.
void CMangaProjectView::Reset()
{
    width_ = 1024;
    height_ = 1024;
    unitx_ = 0;
    unity_ = 0;
    layerKind_ = 0;
    dpi_ = 600;
    type_ = -1;
    begin_ = 1;
    dir_ = 0;
    nombre_ = true;
    pages_.clear();
    ResetNombre();
}

CMangaPage* CMangaProjectView::GetPage(int index)
{
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

const CMangaPage* CMangaProjectView::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

void CMangaProjectView::SetPageCount(int count)
{
    pages_.clear();
    InsertPages(0, count);
}

void CMangaProjectView::ClearPages() { pages_.clear(); }

void CMangaProjectView::InsertPages(int index, int count)
{
    if (index < 0 || index > GetPageCount() || count <= 0)
        return;
    // Cuts the request to the room left: with two places free, asking for 5 adds 2.
    count = std::min(count, kMaxProjectPages - GetPageCount());
    std::vector<std::unique_ptr<CMangaPage>> added;
    for (int i = 0; i < count; ++i)
        added.push_back(std::make_unique<CMangaPage>());
    // unique_ptr can't be copied, so the pages are moved in. Existing CMangaPage objects stay
    // where they are in memory; only their indexes shift.
    pages_.insert(pages_.begin() + index, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
}

void CMangaProjectView::RemovePages(int index, int count)
{
    if (count <= 0)
        return;
    // The index stays the same because the next page slides into the gap. With 5 pages,
    // RemovePages(3, 5) erases two and stops when index 3 lies past the remaining 3.
    for (int i = 0; i < count; ++i) {
        if (GetPageCount() <= 1 || index < 0 || index >= GetPageCount())
            break;
        pages_.erase(pages_.begin() + index);
    }
    if (currentIndex_ >= GetPageCount())
        currentIndex_ = GetPageCount() - 1;
}

// With an odd begin the first page stands alone: indexes 0 to 4 give rows 0, 1, 1, 2, 2. With an
// even begin they give 0, 0, 1, 1, 2.
int CMangaProjectView::GetRow(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return -1;
    return (begin_ & 1) != 0 ? (index + 1) / 2 : index / 2;
}

int CMangaProjectView::GetRowCount() const
{
    const int count = GetPageCount();
    // Has to agree with GetRow. Four pages make 3 rows with an odd begin (0 | 1 2 | 3) and 2 with
    // an even one.
    return count / 2 + (((begin_ & 1) != 0 || (count & 1) != 0) ? 1 : 0);
}

int CMangaProjectView::GetPartner(int index) const
{
    const int row = GetRow(index);
    if (row == -1)
        return -1;
    // GetRow gives -1 outside the pages, which can't equal a valid row, so the first and last page
    // need no bounds test.
    if (GetRow(index - 1) == row)
        return index - 1;
    if (GetRow(index + 1) == row)
        return index + 1;
    return -1;
}

bool CMangaProjectView::IsSpread(int index) const
{
    const CMangaPage* page = GetPage(index);
    if (page == nullptr)
        return false;
    if (page->spread)
        return true;
    const CMangaPage* partner = GetPage(GetPartner(index));
    return partner != nullptr && partner->spread;
}

bool CMangaProjectView::IsCovered(int index) const
{
    const CMangaPage* page = GetPage(index);
    return page != nullptr && !page->spread && IsSpread(index);
}

// With begin 1 and dir 0, index 1 is page 2 and lies right, index 2 is page 3 and lies left. Any
// other dir swaps the sides.
bool CMangaProjectView::IsLeftPage(int index) const
{
    const bool odd = IsOddNumber(begin_, index);
    return dir_ == 0 ? odd : !odd;
}

// Pages are visited in order, so when both partners are flagged the earlier one wins: it clears
// the later flag before the loop gets there.
void CMangaProjectView::FixSpreads()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CMangaPage& page = *pages_[static_cast<std::size_t>(i)];
        if (!page.spread)
            continue;
        CMangaPage* partner = GetPage(GetPartner(i));
        if (partner == nullptr)
            page.spread = false;
        else
            partner->spread = false;
    }
}

std::wstring CMangaProjectView::GetPagePath(int index) const
{
    const CMangaPage* page = GetPage(index);
    if (page == nullptr || !IsSafePageName(page->filename))
        return std::wstring();
    const std::wstring folder = GetFolderPart(path_);
    if (!folder.empty()) {
        // The folder is resolved once for all the pages that ask.
        if (folder != realFolderOf_) {
            // This const method writes the cached folder, so threads must not call it at the same
            // time on one view. Clearing realFolderOf_ forces a fresh lookup.
            realFolder_ = RealFolder(folder);
            realFolderOf_ = folder;
        }
        if (!PageStaysInRealFolder(realFolder_, page->filename))
            return std::wstring();
    }
    // Keeps the folder as path_ spells it, not the resolved one.
    return folder + page->filename;
}

// Paths are compared as exact text, so another spelling of the same file does not match. The first
// page naming the document wins, and `index` is left alone when none does.
CMangaPage* CMangaProjectView::FindPageByPath(const std::wstring& path, int& index)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        const std::wstring pagePath = GetPagePath(i);
        if (!pagePath.empty() && pagePath == path) {
            index = i;
            return GetPage(i);
        }
    }
    return nullptr;
}

bool CMangaProjectView::IsProjectPage(const std::wstring& path) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        const std::wstring pagePath = GetPagePath(i);
        if (!pagePath.empty() && pagePath == path)
            return true;
    }
    return false;
}

} // namespace reru
