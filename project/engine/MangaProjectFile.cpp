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
    LoadThumbnails(missing);
    return true;
}

void CMangaProjectView::LoadThumbnail(int index, bool& missing)
{
    CMangaPage* page = GetPage(index);
    if (page == nullptr || !page->HasFile())
        return;
    // A name that would leave the project folder counts as a page that is not there.
    const std::wstring full = GetPagePath(index);
    if (full.empty() || !FileExists(full)) {
        page->filename.clear();
        missing = true;
        return;
    }
    CImage32 image(1, 1);
    int width = 0, height = 0;
    if (LoadTvpThumbnail(image, full, width, height)) {
        SetThumbnail(*page, image);
        page->pixelWidth = width;
        page->pixelHeight = height;
    }
    CTVRFileInfo info;
    if (ReadTvpInfo(full, info)) {
        page->hasGuide = info.comicCount == 1;
        if (page->hasGuide)
            page->guide = info.comic;
        page->pageDpi = info.dpi;
    }
}

void CMangaProjectView::LoadThumbnails(bool& missing)
{
    missing = false;
    for (int i = 0; i < GetPageCount(); ++i)
        LoadThumbnail(i, missing);
}

void CMangaProjectView::SetThumbnail(CMangaPage& page, const CImage32& image)
{
    page.fullThumbnail.Copy(image);
    const int box = GetThumbBox();
    NRECT fit;
    FitAspect(box, box, image.Width(), image.Height(), fit);
    if (!page.thumbnail.Resize(std::max(fit.width, 1), std::max(fit.height, 1)))
        return;
    page.thumbnail.Fill(0);
    StretchImage32(page.thumbnail, image, true, nullptr);
}

void CMangaProjectView::RebuildThumbnails()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CMangaPage& page = *GetPage(i);
        const CImage32 full(page.fullThumbnail);
        SetThumbnail(page, full);
    }
}

} // namespace reru
