/*
 * Moves a comic project between disk and the model and manages the page pictures. Loading parses
 * into a separate object, commits it to the view, then reads each page's document for size,
 * resolution and guide. Pictures wait until PageThumbnail first needs them. The pages own them
 * through shared pointers, while thumbnails_ holds weak ones by document path, so pages that name
 * the same document can share one picture and an entry expires with its last holder.
 */
#include <algorithm>
#include <cstdio>
#include <memory>

#include <tinyxml.h>

#include "fileformats/native/TvpDocument.h"
#include "foundation/ConfigFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "image/RectGeometry.h"
#include "image/Resample.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/PageNames.h"
#include "project/engine/ProjectFile.h"
#include "project/engine/ProjectLimits.h"

namespace reru {

namespace {

// The whole file, unless it holds more than `limit` bytes or cannot be read.
bool ReadBounded(const std::wstring& path, std::size_t limit, std::string& bytes)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenCFile(path, L"rb"), &std::fclose);
    if (!file)
        return false;
    bytes.clear();
    char buffer[65536];
    // A short read means the end or an error, and ferror tells which. The limit is tested after
    // each chunk, so at most one buffer beyond it is held; a file of exactly `limit` bytes passes.
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, n);
        if (bytes.size() > limit)
            return false;
        if (n < sizeof buffer)
            return std::ferror(file.get()) == 0;
    }
}

} // namespace

bool CMangaProjectView::Save() const
{
    if (path_.empty())
        return false;
    TiXmlDocument doc;
    BuildProjectXml(*this, doc);
    return SaveXmlDocument(doc, path_);
}

bool CMangaProjectView::Load(const std::wstring& path, bool& missing)
{
    missing = false;
    if (!FileExists(path))
        return false;
    std::string bytes;
    if (!ReadBounded(path, kMaxProjectFileBytes, bytes))
        return false;
    TMangaProjectFile file;
    file.TakeSettings(*this);
    if (!ParseProjectText(bytes, file))
        return false;
    file.CommitTo(*this, path);
    // Has to follow CommitTo, because it walks pages_ and resolves their names against the project
    // path. Documents that are not there don't fail the load; they only show in `missing`.
    LoadThumbnails(missing);
    return true;
}

namespace {

// What one page document gives its pages, read once however many pages name it.
struct TPageDocument {
    bool exists = false;
    bool read = false;
    CTVRFileInfo info;
};

TPageDocument ReadPageDocument(const std::wstring& path)
{
    TPageDocument document;
    // An empty path, which is what GetPagePath gives for a refused name, counts as a document that
    // does not exist.
    document.exists = !path.empty() && FileExists(path);
    document.read = document.exists && ReadTvpInfo(path, document.info);
    return document;
}

// A document that is not there costs the page its name. One that exists but can't be read leaves
// name, size and guide as they were, drops only the picture and does not set `missing`.
void TakePageDocument(CMangaPage& page, const TPageDocument& document, bool& missing)
{
    if (!document.exists) {
        page.filename.clear();
        page.thumbnail.reset();
        missing = true;
        return;
    }
    page.thumbnail.reset();
    if (!document.read)
        return;
    page.pixelWidth = document.info.width;
    page.pixelHeight = document.info.height;
    // Only a count of exactly one gives a guide. With 0 or 2 the flag goes false and page.guide
    // keeps its old value, so test hasGuide before using it.
    page.hasGuide = document.info.comicCount == 1;
    if (page.hasGuide)
        page.guide = document.info.comic;
    page.pageDpi = document.info.dpi;
}

} // namespace

void CMangaProjectView::LoadThumbnail(int index, bool& missing)
{
    CMangaPage* page = GetPage(index);
    if (page == nullptr || !page->HasFile())
        return;
    // A name that would leave the project folder counts as a page that is not there.
    const std::wstring path = GetPagePath(index);
    // The document changed: its picture is read anew for every page that shows it.
    thumbnails_.erase(path);
    TakePageDocument(*page, ReadPageDocument(path), missing);
}

void CMangaProjectView::LoadThumbnails(bool& missing)
{
    missing = false;
    thumbnails_.clear();
    // The folder's links are followed anew for this read.
    realFolderOf_.clear();
    // Each name is resolved, and each document read, once however many pages name it.
    std::map<std::wstring, const TPageDocument*> byName;
    std::map<std::wstring, TPageDocument> documents;
    for (int i = 0; i < GetPageCount(); ++i) {
        CMangaPage& page = *pages_[static_cast<std::size_t>(i)];
        if (!page.HasFile())
            continue;
        // The key is a copy of the name, so it survives TakePageDocument clearing page.filename.
        // For pages named a, b, a, the third finds its pointer here and skips both GetPagePath and
        // the read.
        const TPageDocument*& known = byName[page.filename];
        if (known == nullptr) {
            const std::wstring path = GetPagePath(i);
            // Different names can give the same path, so documents are looked up by path too. The
            // pointers kept in byName stay valid because std::map does not move its elements on
            // insertion.
            auto read = documents.find(path);
            if (read == documents.end())
                read = documents.emplace(path, ReadPageDocument(path)).first;
            known = &read->second;
        }
        TakePageDocument(page, *known, missing);
    }
}

std::shared_ptr<const CImage32> CMangaProjectView::FitThumbnail(const CImage32& image) const
{
    const int box = GetThumbBox();
    NRECT fit;
    FitAspect(box, box, image.Width(), image.Height(), fit);
    auto thumbnail = std::make_shared<CImage32>(1, 1);
    // A side of 0 is raised to 1, so a 70 x 0 fit becomes 70 x 1. If resizing fails the picture is
    // returned undrawn instead of null, which lets callers use the result untested.
    if (!thumbnail->Resize(std::max(fit.width, 1), std::max(fit.height, 1)))
        return thumbnail;
    thumbnail->Fill(0);
    StretchImage32(*thumbnail, image, true, nullptr);
    return thumbnail;
}

void CMangaProjectView::SetThumbnail(CMangaPage& page, const CImage32& image) { page.thumbnail = FitThumbnail(image); }

// The returned pointer belongs to the page and holds only until its thumbnail is replaced or
// dropped.
const CImage32* CMangaProjectView::PageThumbnail(int index)
{
    CMangaPage* page = GetPage(index);
    if (page == nullptr || !page->HasFile())
        return nullptr;
    if (page->thumbnail)
        return page->thumbnail.get();
    const std::wstring path = GetPagePath(index);
    std::weak_ptr<const CImage32>& shared = thumbnails_[path];
    // Gives null when the entry is new or its last holder let the picture go; then the document is
    // read.
    page->thumbnail = shared.lock();
    if (!page->thumbnail) {
        CImage32 image(1, 1);
        int width = 0, height = 0;
        if (!path.empty() && LoadTvpThumbnail(image, path, width, height)) {
            page->thumbnail = FitThumbnail(image);
        } else {
            // The dot is stored like a real picture, so a document that gives none is not tried
            // again on every call.
            auto none = std::make_shared<CImage32>(1, 1);
            none->Fill(0);
            page->thumbnail = std::move(none);
        }
        shared = page->thumbnail;
    }
    return page->thumbnail.get();
}

void CMangaProjectView::RebuildThumbnails()
{
    // Cleared first, so that the lock below can find only pictures made at the new size in this
    // pass.
    thumbnails_.clear();
    for (int i = 0; i < GetPageCount(); ++i) {
        CMangaPage& page = *pages_[static_cast<std::size_t>(i)];
        if (!page.thumbnail)
            continue;
        // Keeps the old picture alive as the source for scaling in case the document gives none.
        const std::shared_ptr<const CImage32> held = std::move(page.thumbnail);
        const std::wstring path = GetPagePath(i);
        CImage32 image(1, 1);
        int width = 0, height = 0;
        std::weak_ptr<const CImage32>& shared = thumbnails_[path];
        if (!path.empty() && (page.thumbnail = shared.lock()))
            continue;
        if (!path.empty() && LoadTvpThumbnail(image, path, width, height)) {
            page.thumbnail = FitThumbnail(image);
        } else {
            // A picture given without a document (or whose document went) keeps showing, scaled;
            // the dot of a document that gives none stays a dot.
            page.thumbnail = held->Width() <= 1 && held->Height() <= 1 ? held : FitThumbnail(*held);
        }
        // Every other page of the document shows the same.
        if (!path.empty())
            shared = page.thumbnail;
    }
}

} // namespace reru
