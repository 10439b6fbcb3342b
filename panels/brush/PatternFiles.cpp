/*
 * Finds pattern pictures, keeps their thumbnail and loop caches, and moves pattern files.
 * LoadPatternEntry ties most of it together: it tries each cache first and, if one fails, reads
 * the source and has MakePatternThumbnail or MakePatternLoop build the picture and write it for
 * the next run. Folder arguments need their trailing slash, as paths are formed by plain
 * concatenation. PathTaken is the shared existence test for reading and moving.
 */
#include "panels/brush/PatternFiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <sys/stat.h>

#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/PngDecoder.h"
#include "foundation/FileEnum.h"
#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "imaging/ControlDrawing.h"
#include "image/DrawMode.h"
#include "image/Resample.h"

namespace reru {
namespace {

constexpr int kThumb = CTextureInfo::kThumbnailSize;

std::wstring LowerExtension(const std::wstring& path)
{
    std::wstring extension = GetExtensionPart(path);
    ToLowerW(extension);
    return extension;
}

// A cache picture as stored, accepted only at its exact size. The size the file claims is
// compared before any row is decoded, so a damaged cache costs its header and nothing more.
bool LoadCache(CImage32& image, const std::wstring& path, int width, int height)
{
    if (!PathTaken(path))
        return false;
    {
        // The inner scope ends the header decoder before the loader opens the same file.
        CPngDecoder header;
        if (!header.Open(path) || header.Width() != uint32_t(width) || header.Height() != uint32_t(height))
            return false;
    }
    CImage32 loaded;
    int dpi = 0;
    if (!LoadImageFile(loaded, path, L".png", dpi))
        return false;
    // The full load opens the file a second time, so its real size is checked too, not just the
    // header seen before.
    if (loaded.Width() != width || loaded.Height() != height)
        return false;
    return image.Copy(loaded);
}

void ResetImage(CImage32& image)
{
    image.Resize(1, 1);
    image.Fill(0);
}

} // namespace

const std::vector<std::wstring>& PatternExtensions()
{
    static const std::vector<std::wstring> extensions = {L".bmp", L".jpg", L".jpeg", L".png",
                                                         L".psd", L".tif", L".tiff"};
    return extensions;
}

bool IsPatternFile(const std::wstring& path)
{
    const std::vector<std::wstring>& all = PatternExtensions();
    return std::find(all.begin(), all.end(), LowerExtension(path)) != all.end();
}

// Keeping the extension in the name stops "stone.jpg" and "stone.png" from sharing one cache. Only
// the last dot counts: "a.b.png" gives "a.b_png.png".
std::wstring PatternCacheName(const std::wstring& fileName)
{
    const std::size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos)
        return fileName + L"_.png";
    return fileName.substr(0, dot) + L"_" + fileName.substr(dot + 1) + L".png";
}

bool IsValidPatternFolderName(const std::wstring& name)
{
    // A null character would end the name early once it is passed on as a C string, so the path
    // used would differ from the one checked.
    return IsValidFileName(name) && name != L"." && name != L".." && name.find(L'\0') == std::wstring::npos;
}

std::vector<std::wstring> ListPatternFolders(const std::wstring& root)
{
    CFolderEnum folders;
    folders.Search(root);
    std::vector<std::wstring> names;
    for (const std::wstring& path : folders.m_folders)
        names.push_back(GetFileNamePart(path));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::wstring> ListPatternFiles(const std::wstring& folder)
{
    CFileEnum files;
    for (const std::wstring& extension : PatternExtensions())
        files.AddExtension(extension);
    // The search must stay out of subfolders: the caches in "thumb/" and "loop/" are PNG files and
    // would be listed as patterns themselves.
    files.Search(folder, false);
    std::vector<std::wstring> names;
    for (const std::wstring& path : files.m_files)
        names.push_back(GetFileNamePart(path));
    std::sort(names.begin(), names.end());
    return names;
}

bool LoadPatternSource(CImage32& image, const std::wstring& path)
{
    const std::wstring extension = LowerExtension(path);
    if (!IsPatternFile(path) || !PathTaken(path))
        return false;
    // Loading goes into a local picture, so a failed or empty load leaves the caller's image as it
    // was.
    CImage32 loaded;
    int dpi = 0;
    if (!LoadImageFile(loaded, path, extension, dpi) || loaded.Width() < 1 || loaded.Height() < 1)
        return false;
    return image.Copy(loaded);
}

bool MakePatternThumbnail(const CImage32& source, CImage32& target, const std::wstring& pngPath)
{
    // The largest size of the picture's proportions inside the square, rounded, never below a pixel.
    const double sw = std::max(source.Width(), 1);
    const double sh = std::max(source.Height(), 1);
    // The longer side takes the full 50 pixels and the other follows. A 200 x 80 picture becomes
    // 50 x 20 and sits at x = 0, y = 15; a 1000 x 2 one rounds to a height of 0, which the clamp
    // lifts to 1.
    int w = kThumb;
    int h = kThumb;
    if (sw >= sh)
        h = static_cast<int>(std::lround(kThumb * sh / sw));
    else
        w = static_cast<int>(std::lround(kThumb * sw / sh));
    w = std::clamp(w, 1, kThumb);
    h = std::clamp(h, 1, kThumb);

    CImage32 fitted(w, h);
    fitted.Fill(0);
    StretchImage32(fitted, source, true, nullptr);
    target.Resize(kThumb, kThumb);
    target.Fill(0);
    const int x = (kThumb - w) / 2;
    const int y = (kThumb - h) / 2;
    TDrawMode mode;
    mode.mode = 39;
    target.BltEx(mode, x, y, fitted);
    // The frame follows the blit, as it lies on the picture's own outermost pixels and would
    // otherwise be painted over. It surrounds the fitted picture, not the whole square.
    DrawRect(target, x, y, w, h, 0xFF000000u, 128);
    return WritePngImage(pngPath, target, true, nullptr);
}

bool MakePatternLoop(const CImage32& source, CImage32& target, const std::wstring& pngPath)
{
    target.Resize(CTextureInfo::kLoopWidth, CTextureInfo::kLoopHeight);
    target.Fill(0);
    TileFill32(target, source);
    return WritePngImage(pngPath, target, true, nullptr);
}

// Fills the entry in place and reports no failure: an unreadable source shows only in the 1 x 1
// pictures that remain.
void LoadPatternEntry(const std::wstring& folder, const std::wstring& name, CTextureInfo& entry)
{
    entry.Name = name;
    entry.Path = folder + name;
    // An entry may be filled again for another file, so its old pictures go first.
    ResetImage(entry.Thumbnail);
    ResetImage(entry.LoopImage);
    const std::wstring cache = PatternCacheName(name);
    const std::wstring thumbPath = folder + L"thumb/" + cache;
    const std::wstring loopPath = folder + L"loop/" + cache;

    // The source is read at most once, and only when a cache has to be made.
    CImage32 source;
    bool tried = false;
    bool readable = false;
    // Remembers failure as well as success, so a source that could not be read for the thumbnail
    // is not tried again for the loop.
    auto sourceReady = [&]() {
        if (!tried) {
            tried = true;
            readable = LoadPatternSource(source, entry.Path);
        }
        return readable;
    };

    if (!LoadCache(entry.Thumbnail, thumbPath, kThumb, kThumb)) {
        ResetImage(entry.Thumbnail);
        // The write result is ignored on purpose of display: the picture is already in the entry,
        // and a cache that was not stored is simply made again at the next load.
        if (sourceReady())
            MakePatternThumbnail(source, entry.Thumbnail, thumbPath);
    }
    if (!LoadCache(entry.LoopImage, loopPath, CTextureInfo::kLoopWidth, CTextureInfo::kLoopHeight)) {
        ResetImage(entry.LoopImage);
        if (sourceReady())
            MakePatternLoop(source, entry.LoopImage, loopPath);
    }
    // Runs after both pictures are settled. The entry counts as loaded even when the source could
    // not be read.
    entry.MakeSmallImages();
    entry.Loaded = true;
}

bool PathTaken(const std::wstring& path)
{
    if (path.empty() || path.find(L'\0') != std::wstring::npos)
        return false;
    struct stat st {};
    // lstat looks at a link itself, not at its target, so a dangling link still counts as taken.
    // Any error, a denied folder included, reads as not taken.
    return ::lstat(WideToUtf8(path).c_str(), &st) == 0;
}

bool MovePatternFile(const std::wstring& from, const std::wstring& to)
{
    // Checked up front because PathTaken answers false for such a path, which would make the
    // destination look free.
    if (from.find(L'\0') != std::wstring::npos || to.find(L'\0') != std::wstring::npos)
        return false;
    // rename replaces an existing file without asking, so the destination has to be tested before
    // the call.
    if (!PathTaken(from) || PathTaken(to))
        return false;
    const std::string source = WideToUtf8(from);
    const std::string target = WideToUtf8(to);
    if (std::rename(source.c_str(), target.c_str()) == 0)
        return true;
    // Only a move between file systems is worth a copy; other errors end here with the source in
    // place.
    if (errno != EXDEV)
        return false;
    // Another file system: the copy reaches the disk before the source goes.
    if (!CopyFileTo(from, to))
        return false;
    // If the source cannot be deleted the copy is taken back, so a failed move does not leave the
    // file in both places.
    if (std::remove(source.c_str()) != 0) {
        RemoveFile(to);
        return false;
    }
    return true;
}

} // namespace reru
