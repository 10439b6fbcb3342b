/*
 * Turns a pattern file into something a paste can fill from, and the paste settings into the
 * numbers the fill works with. Loading runs in one direction: the extension and a probe pick a
 * depth, the picture of that depth is replaced, the other two depths are shrunk, and a tiled
 * source with its mipmap is rebuilt. The path is cached last, so a later request for the same file
 * costs nothing. The free functions keep no state; what lasts between pastes sits in the one
 * shared source object.
 */
#include "panels/brush/PatternPasteSource.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "fileformats/pictures/BmpPlanes.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/PsdFlat.h"
#include "panels/brush/PatternFiles.h"

namespace reru {

namespace {

constexpr int kTileSize = 128;
constexpr int kDefaultSize = 32;
constexpr long long kAskPixels = 0x400000;

// The result keeps its dot, as in ".bmp", which is the form PatternSourceDepth compares with.
std::wstring LowerExtension(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    const size_t dot = path.find_last_of(L'.');
    // A dot in a folder name is no extension: in "set.v2/paper" the dot at 5 or earlier comes
    // before the slash, so the result is empty.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return {};
    std::wstring ext = path.substr(dot);
    for (wchar_t& c : ext)
        c = wchar_t(std::towlower(wint_t(c)));
    return ext;
}

// The picture repeated factor x factor times into a plain image of its type, then tiled.
template <class TImage, class TTile>
bool Tile(TTile& tiled, const TImage& picture)
{
    const int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0)
        return false;
    // The factor is 1, 4, 8 or 16. A 100 x 100 picture gets 4 and becomes 400 x 400 before it is
    // tiled.
    const int a = TiledSourceFactor(w, h);
    if (a == 1)
        return tiled.CopyFromImage(picture);
    TImage repeated;
    if (!repeated.Resize(w * a, h * a))
        return false;
    // The remainders wrap the coordinates back into the picture. Since both sides hold a whole
    // number of repeats, the enlarged image joins up with itself just as the picture does.
    for (int y = 0; y < h * a; ++y)
        for (int x = 0; x < w * a; ++x)
            repeated.SetPixel(x, y, picture.GetPixel(x % w, y % h));
    return tiled.CopyFromImage(repeated);
}

template <class TMipmap, class TTile>
bool Rebuild(TMipmap& mipmap, TTile& tiled)
{
    // The chain stops at the first step that fails. The tiled source must be filled before this
    // runs, because the levels are computed from it.
    return mipmap.Attach(&tiled) && mipmap.Resize() && mipmap.UpdateAll();
}

} // namespace

// A result of 32 tells the caller to ignore both targets and load the file as a 32-bit picture.
// Failed probes and failed plane reads end there too, so a file gets a second chance with the
// general loader in Prepare.
int PatternSourceDepth(const std::wstring& path, CImage1& target1, CImage8& target8)
{
    const std::wstring ext = LowerExtension(path);
    int dpi = 96;
    if (ext == L".bmp") {
        int bits = 0;
        bool compressed = true, colour = true;
        if (!ProbeBmp(path, bits, compressed, colour) || compressed)
            return 32;
        if (bits == 1 && ReadBmp1(target1, path, dpi, nullptr))
            return 1;
        // A coloured palette sends an 8-bit file to 32 bits, because a grey plane has nowhere to
        // keep its colours.
        if (bits == 8 && !colour && ReadBmp8Gray(target8, path, dpi, nullptr))
            return 8;
        return 32;
    }
    if (ext == L".psd") {
        int depth = 32;
        if (!ProbePsdDepth(path, depth))
            return 32;
        if (depth == 1 && LoadPsdPlanes(path, nullptr, &target1))
            return 1;
        if (depth == 8 && LoadPsdPlanes(path, &target8, nullptr))
            return 8;
    }
    return 32;
}

// Both sides must be small to get a large factor. A 32 x 32 picture gets 8 and becomes 256 x 256,
// while a 20 x 100 one gets only 4 and becomes 80 x 400.
int TiledSourceFactor(int width, int height)
{
    if (width >= kTileSize && height >= kTileSize)
        return 1;
    if (width < 32 && height < 32)
        return 16;
    if (width < 64 && height < 64)
        return 8;
    return 4;
}

bool BuildTiledSource(CImageTile32& tiled, const CImage32& picture) { return Tile(tiled, picture); }
bool BuildTiledSource(CImageTile8& tiled, const CImage8& picture) { return Tile(tiled, picture); }
bool BuildTiledSource(CImageTile1& tiled, const CImage1& picture) { return Tile(tiled, picture); }

TPasteLevel PasteMipmapLevel(double scale)
{
    TPasteLevel r;
    // With a negative level the factor stays 1 and the rest stays the whole scale, so a caller can
    // still use the record.
    r.rest = scale;
    double factor = 1.0, rest = scale;
    r.level = MipmapLevel(scale, factor, rest);
    if (r.level >= 0) {
        r.factor = factor;
        r.rest = rest;
    }
    return r;
}

int Density255(double density)
{
    // The clamp keeps the later casts to uint8_t from wrapping. A density of 50 gives 127.5, which
    // rounds to 128.
    return std::clamp(int(std::round(density * 255.0 * 0.01)), 0, 255);
}

double PasteScale(int zoom)
{
    return std::clamp(zoom * 0.01, 0.05, 100.0);
}

// The left half of the strip runs from 0 to 100 percent and the right half from 100 to 400, so the
// right half moves three times as fast. On a strip 200 wide, x = 50 gives 50 and x = 150 gives
// 250. The width must be at least 2, as its half is the divisor.
int ZoomFromStrip(int x, int width)
{
    const double h = width / 2;
    const int zoom = x < h ? int(x / h * 100.0) : int((x - h) / h * 300.0) + 100;
    return std::clamp(zoom, 5, 400);
}

// The inverse of ZoomFromStrip: on a strip 200 wide, 250 percent lands at 150. Both directions
// truncate, so a round trip can differ by one step.
int ZoomMarker(int zoom, int width)
{
    const int h = width / 2;
    if (zoom >= 100)
        return h + int((zoom - 100) / 300.0 * h);
    return int(zoom / 100.0 * h);
}

// Each half covers 180 degrees, so x = 150 on a strip 200 wide gives 90, and AngleMarker takes 90
// back to 150.
int AngleFromStrip(int x, int width)
{
    const double h = width / 2;
    return std::clamp(int((x - h) / h * 180.0), -180, 180);
}

int AngleMarker(int angle, int width)
{
    const int h = width / 2;
    return h + int(angle / 180.0 * h);
}

double OffsetDragDelta(double screen, double viewZoom, double scale)
{
    // Without a usable zoom or scale the drag passes through unchanged, which also keeps zero out
    // of the divisions. A drag of 30 at view zoom 2 and scale 0.25 gives 60.
    if (viewZoom <= 0 || scale <= 0)
        return screen;
    return screen / viewZoom / scale;
}

TPasteArea PasteArea(int layerWidth, int layerHeight, const CImageTile8* selection)
{
    TPasteArea area{layerWidth, layerHeight};
    if (selection == nullptr)
        return area;
    // -1 means no tile found yet. The minima have to test for it, or they would stay at -1; the
    // maxima simply grow from it.
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int row = 0; row < selection->TileCountY(); ++row)
        for (int col = 0; col < selection->TileCountX(); ++col) {
            if (!selection->IsTileExist(col, row))
                continue;
            left = left < 0 ? col : std::min(left, col);
            top = top < 0 ? row : std::min(top, row);
            right = std::max(right, col);
            bottom = std::max(bottom, row);
        }
    // A selection without tiles counts as none, and the layer's size is returned.
    if (left < 0)
        return area;
    // Whole tiles are counted, so columns 2 to 4 give a width of 384 however little of them is
    // selected.
    area.width = (right - left + 1) * kTileSize;
    area.height = (bottom - top + 1) * kTileSize;
    return area;
}

bool PasteAreaAsks(const TPasteArea& area)
{
    // The cast comes before the product, so large sides are multiplied in 64 bits. 2048 x 2048 is
    // exactly the limit and asks.
    return (long long)area.width * area.height >= kAskPixels;
}

TFilterTextureInfo PasteFillInfo(const TPasteSettings& settings, int depth, int originX, int originY,
                                 bool protectAlpha, int& level)
{
    TFilterTextureInfo info;
    info.density = uint8_t(Density255(settings.density));
    info.hue = settings.hue;
    info.textureOffsetX = int32_t(settings.offsetX);
    info.textureOffsetY = int32_t(settings.offsetY);
    info.scale = PasteScale(settings.zoom);
    // Degrees to radians.
    info.angle = settings.angle * 2.0 * 3.14159265358979323846 / 360.0;
    info.posX = originX;
    info.posY = originY;
    info.keepAlpha = protectAlpha;
    level = 0;
    if (depth == 8 || depth == 32) {
        // At zoom 30 the scale 0.3 selects level 1 with factor 0.5 and rest 0.6, so a texture
        // offset of 10 becomes 5 in that level's pixels.
        const TPasteLevel l = PasteMipmapLevel(info.scale);
        // The scale limit of 0.05 keeps every scale above the last level.
        level = std::max(l.level, 0);
        info.scale = l.rest;
        info.textureOffsetX = int32_t(info.textureOffsetX * l.factor);
        info.textureOffsetY = int32_t(info.textureOffsetY * l.factor);
        // The rest is tested, not the original scale. Zoom 50 without an angle reads level 1 at a
        // rest of exactly 1, pixel for pixel, and needs no filtering.
        info.bilinear = l.rest != 1.0 || info.angle != 0.0;
    }
    return info;
}

// --- The source ---------------------------------------------------------------------------------

CPatternPasteSource::CPatternPasteSource() { Reset(); }

// The count of files read is left running.
void CPatternPasteSource::Reset()
{
    depth = 32;
    cachedPath.clear();
    // Black with white squares at (0, 0) and (16, 16), until a pattern is loaded.
    picture32.Resize(kDefaultSize, kDefaultSize);
    for (int y = 0; y < kDefaultSize; ++y)
        for (int x = 0; x < kDefaultSize; ++x)
            picture32.SetPixel(x, y, ((x < 16) == (y < 16)) ? 0xFFFFFFFFu : 0xFF000000u);
    picture8.Resize(kDefaultSize, kDefaultSize);
    picture1.Resize(kDefaultSize, kDefaultSize);
    tiled8.Resize(1, 1);
    mipmap8.ClearLevels();
    tiled1.Resize(1, 1);
    mipmap1.ClearLevels();
    // At 32 x 32 the default pattern is repeated 8 times each way, giving a 256 x 256 tiled
    // source.
    BuildTiled(32);
}

bool CPatternPasteSource::Prepare(const std::wstring& path)
{
    // After Reset or ForgetCachedPath the cached path is empty, so an empty path also matches and
    // leaves the source as it is.
    if (path == cachedPath)
        return true;
    // Counts attempts, so files that fail to load are included.
    ++filesRead;
    // Read into pictures of their own, so that a file that breaks off half-way leaves the source in
    // use untouched.
    CImage1 read1;
    CImage8 read8;
    const int found = PatternSourceDepth(path, read1, read8);
    if (found == 1) {
        if (!picture1.Copy(read1))
            return false;
        // Set only once the new picture is held, so a failed copy returns before the depth changes
        // or another depth is released.
        depth = 1;
        Release8();
        Release32();
    } else if (found == 8) {
        if (!picture8.Copy(read8))
            return false;
        depth = 8;
        Release1();
        Release32();
    } else {
        CImage32 loaded;
        if (!LoadPatternSource(loaded, path))
            return false;
        picture32.Copy(loaded);
        depth = 32;
        Release1();
        Release8();
    }
    BuildTiled(depth);
    // A path whose load failed never gets here, so the next Prepare with it tries the file again.
    cachedPath = path;
    return true;
}

CPatternPasteSource& PatternPasteSource()
{
    // Constructed on the first call, which already gives it the default pattern.
    static CPatternPasteSource source;
    return source;
}

void CPatternPasteSource::Release1()
{
    picture1.Resize(1, 1);
    tiled1.Resize(1, 1);
    mipmap1.ClearLevels();
}

void CPatternPasteSource::Release8()
{
    picture8.Resize(1, 1);
    tiled8.Resize(1, 1);
    mipmap8.ClearLevels();
}

void CPatternPasteSource::Release32()
{
    picture32.Resize(1, 1);
    tiled32.Resize(1, 1);
    mipmap32.ClearLevels();
}

// The tiled source is filled from the picture first, then the mipmap is rebuilt over it. A depth
// other than 1, 8 or 32 builds nothing and gives false.
bool CPatternPasteSource::BuildTiled(int which)
{
    switch (which) {
    case 1:
        return BuildTiledSource(tiled1, picture1) && mipmap1.Attach(&tiled1) && mipmap1.Resize() &&
               mipmap1.UpdateAll();
    case 8:
        return BuildTiledSource(tiled8, picture8) && Rebuild(mipmap8, tiled8);
    case 32:
        return BuildTiledSource(tiled32, picture32) && Rebuild(mipmap32, tiled32);
    default:
        return false;
    }
}

} // namespace reru
