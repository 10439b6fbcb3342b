#pragma once
// A comic project in memory and the state of the project window's page view: the paper settings
// new pages are made with, the page-number settings, the ordered pages, and the layout rules every
// part of the project asks (spread rows, partners, sides, paper size in pixels). One instance
// lives as long as the project window; opening another project refills it.
//
// The definitions are split by topic: MangaProjectView.cpp the model, MangaProjectFile.cpp the
// project file and the thumbnails, MangaProjectDraw.cpp the page view.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "image/ImageViewWin32.h"
#include "project/engine/MangaNombreInfo.h"
#include "project/engine/MangaPage.h"
#include "project/engine/ProjectViewHooks.h"

namespace reru {

struct TMangaProjectFile;

class CMangaProjectView {
public:
    CMangaProjectView();
    ~CMangaProjectView();
    CMangaProjectView(const CMangaProjectView&) = delete;
    CMangaProjectView& operator=(const CMangaProjectView&) = delete;

    // --- Settings ------------------------------------------------------------------------------
    int GetThumbSize() const { return thumbSize_; }
    void SetThumbSize(int value) { thumbSize_ = value; }
    int GetBegin() const { return begin_; }
    void SetBegin(int value) { begin_ = value; }
    int GetDir() const { return dir_; }
    void SetDir(int value) { dir_ = value; }
    bool GetNombre() const { return nombre_; }
    void SetNombre(bool value) { nombre_ = value; }
    double GetWidth() const { return width_; }
    void SetWidth(double value) { width_ = value; }
    double GetHeight() const { return height_; }
    void SetHeight(double value) { height_ = value; }
    int GetUnitX() const { return unitx_; }
    void SetUnitX(int value) { unitx_ = value; }
    int GetUnitY() const { return unity_; }
    void SetUnitY(int value) { unity_ = value; }
    int GetDpi() const { return dpi_; }
    void SetDpi(int value) { dpi_ = value; }
    int GetType() const { return type_; }
    void SetType(int value) { type_ = value; }
    int GetLayerKind() const { return layerKind_; }
    void SetLayerKind(int value) { layerKind_ = value; }
    const std::wstring& GetPath() const { return path_; }
    void SetPath(const std::wstring& path) { path_ = path; }
    int GetCurrentIndex() const { return currentIndex_; }
    void SetCurrentIndex(int index) { currentIndex_ = index; }
    int GetHoverIndex() const { return hoverIndex_; }
    int GetScrollPos() const;
    void SetScrollBar(IProjectScrollBar* scrollBar) { scrollBar_ = scrollBar; }
    void SetPresenter(IProjectViewPresenter* presenter) { presenter_ = presenter; }

    // Paper size of new pages in pixels: centimetres and inches at the resolution, truncated,
    // and always within 1 ... kMaxNewPagePixels.
    int GetWidthPixel() const;
    int GetHeightPixel() const;

    // Paper and page-number defaults, no pages. The page view's state stays.
    void Reset();
    void ResetNombre() { nombreInfo.Reset(); }

    // --- Pages ---------------------------------------------------------------------------------
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    bool IsEmpty() const { return pages_.empty(); }
    CMangaPage* GetPage(int index);
    const CMangaPage* GetPage(int index) const;
    CMangaPage* GetCurrentPage() { return GetPage(currentIndex_); }
    // All pages removed, then count empty ones (at most kMaxProjectPages).
    void SetPageCount(int count);
    void ClearPages();
    // count empty pages before index (at the end when index is the page count); nothing for an
    // index outside 0 ... count or a count of 0 or less; never past kMaxProjectPages pages.
    void InsertPages(int index, int count);
    void InsertPagesAtCurrent(int count) { InsertPages(currentIndex_, count); }
    // Removes the page at index up to count times, never the last page; then pulls the current
    // index back to the last page when it lies past the end.
    void RemovePages(int index, int count);
    void RemovePagesAtCurrent(int count) { RemovePages(currentIndex_, count); }

    // --- Spreads and sides ---------------------------------------------------------------------
    // Odd and even follow the page numbers begin + index by mathematical parity, so negative
    // numbers pair the same way as positive ones.
    int GetRow(int index) const;
    int GetRowCount() const;
    int GetPartner(int index) const;
    bool IsSingle(int index) const { return GetPartner(index) == -1; }
    // The page's own flag, or its partner's.
    bool IsSpread(int index) const;
    // The page lies in its partner's spread document: the partner carries the flag, it does not.
    bool IsCovered(int index) const;
    bool IsLeftPage(int index) const;
    // After a page was moved: a flagged page without a partner loses its flag, a flagged page
    // clears its partner's.
    void FixSpreads();

    // --- Paths ---------------------------------------------------------------------------------
    // Folder of the project file followed by the page's name; empty for a page without a file,
    // an index that names no page, or a name that would leave the project folder, by its parts or
    // through a symbolic link.
    std::wstring GetPagePath(int index) const;
    std::wstring GetCurrentPagePath() const { return GetPagePath(currentIndex_); }
    CMangaPage* FindPageByPath(const std::wstring& path, int& index);
    bool IsProjectPage(const std::wstring& path) const;

    // --- Project file and thumbnails (MangaProjectFile.cpp) -------------------------------------
    // Writes the model to `path` through a temporary file renamed over it; false, with the old
    // file intact, when the path is empty or any step fails.
    bool Save() const;
    // Reads the file at path and then the pages' information. False, with the model unchanged,
    // when the file is missing, too large, does not parse, has no "Project" root or too many
    // pages. `missing` tells whether a page's document could not be found (or its name left the
    // folder).
    bool Load(const std::wstring& path, bool& missing);
    // Size, resolution and guide of one page from its document; its thumbnail is read again when
    // the page view next needs it (every page of that document gets the new one). A page whose
    // document is not there becomes an empty page and sets `missing` (never clears it).
    void LoadThumbnail(int index, bool& missing);
    // The same for every page; a document that several pages name is read once.
    void LoadThumbnails(bool& missing);
    // Stores a smoothed copy of the image fitted into the thumbnail box as the page's thumbnail.
    void SetThumbnail(CMangaPage& page, const CImage32& image);
    // The page's thumbnail, read from its document when it is not held (a document that cannot
    // give one gives a 1 x 1 picture); null for a page without a file or an index that names no
    // page. A document's picture is read once and shared by every page that names it.
    const CImage32* PageThumbnail(int index);
    // After the row height changed: the held thumbnails are read again at the new size (a page
    // whose document cannot give one keeps its picture, scaled).
    void RebuildThumbnails();

    // --- Page view (MangaProjectDraw.cpp) -------------------------------------------------------
    void Resize(int width, int height);
    // Renders the view into the view image and hands it to the presenter.
    void Draw();
    // The thumbnail of a page with a file (read when not held), else the placeholder; outlined.
    bool GetPageImage(int index, CImage32& image);
    int GetThumbBox() const;
    // The text next to a page: its number, or both numbers of its spread with the left page's
    // first; empty for a covered page or an index that names no page.
    std::wstring GetPageLabel(int index) const;
    // Black; red when the page's number cannot be placed (a document without guide while numbers
    // are on) or is hidden; grey when disabled.
    std::uint32_t GetPageLabelColor(int index) const;
    // The highest page whose last drawn rectangle holds the point, or -1.
    int HitTest(int x, int y) const;
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(bool& moved);
    int MarkDoubleClick();
    bool IsDragging() const { return dragging_; }
    int GetDragSource() const { return dragSource_; }
    CImageViewWin32& GetViewImage() { return *viewImage_; }
    const CImageViewWin32& GetViewImage() const { return *viewImage_; }

    CMangaNombreInfo nombreInfo;

private:
    friend struct TMangaProjectFile;
    void DrawLabel(int index, int x, int y, int w, int h, bool left);
    std::shared_ptr<const CImage32> FitThumbnail(const CImage32& image) const;
    // Drops the pictures of the pages whose rows lie further than a few view heights from the
    // rows shown, and forgets the documents no page holds a picture of any more.
    void ForgetDistantThumbnails(int firstRow, int lastRow);

    int thumbSize_ = 70;
    int begin_ = 1;
    int dir_ = 0;
    bool nombre_ = true;
    std::vector<std::unique_ptr<CMangaPage>> pages_;
    // The thumbnail of each page document some page holds, by the document's path.
    std::map<std::wstring, std::weak_ptr<const CImage32>> thumbnails_;
    IProjectScrollBar* scrollBar_ = nullptr;
    IProjectViewPresenter* presenter_ = nullptr;
    std::unique_ptr<CImageViewWin32> viewImage_;
    std::wstring path_;
    // The project folder with its links followed, and the folder it was resolved from.
    mutable std::wstring realFolder_;
    mutable std::wstring realFolderOf_;
    int mouseX_ = -1;
    int mouseY_ = -1;
    bool dragging_ = false;
    int dragSource_ = -1;
    bool doubleClicked_ = false;
    int hoverIndex_ = -1;
    int currentIndex_ = 0;
    double width_ = 1024;
    double height_ = 1024;
    int unitx_ = 0;
    int unity_ = 0;
    int layerKind_ = 0;
    int dpi_ = 600;
    int type_ = -1;
};

} // namespace reru
