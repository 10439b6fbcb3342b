#pragma once
// The pattern a paste fills with, without forms: the picture at 1, 8 or 32 bits, the tiled source
// built from it (small pictures repeated so that a tile source has some size), the mipmaps of the
// tiled sources, and the arithmetic of the paste settings (density, scale, the zoom and angle
// strips, the offset drag, the mipmap level, the area that asks before it is filled).
//
// Pattern files are untrusted: every reader below gives false for a damaged or absurd file, and a
// source that fails to load leaves the one in use as it was.

#include <string>

#include "filters/engine/FilterTextureInfo.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"

namespace reru {

// The depth a pattern file is pasted at: 1 for a 1-bit BMP or a one-channel bitmap PSD read into
// `target1`, 8 for an 8-bit BMP with a grey palette or a one-channel greyscale PSD read into
// `target8`, 32 for everything else and for any of those that does not read.
int PatternSourceDepth(const std::wstring& path, CImage1& target1, CImage8& target8);

// The repeat factor of a picture for its tiled source: 1 (a copy) from 128 x 128 on, else 4, 8 when
// both sides are below 64, 16 when both are below 32.
int TiledSourceFactor(int width, int height);

// The tiled source: the picture repeated factor x factor times. False when a size does not fit.
bool BuildTiledSource(CImageTile32& tiled, const CImage32& picture);
bool BuildTiledSource(CImageTile8& tiled, const CImage8& picture);
bool BuildTiledSource(CImageTile1& tiled, const CImage1& picture);

// The mipmap level a paste scale is drawn from: level 0 with factor 1 and the scale as rest above
// 0.5; else the first level i in 1 .. 6 with scale > 0.5^(i + 1), factor 0.5^i, rest scale / factor;
// -1 at or below 1/128 (factor and rest then 1 and the scale).
struct TPasteLevel {
    int level = 0;
    double factor = 1.0;
    double rest = 1.0;
};
TPasteLevel PasteMipmapLevel(double scale);

// The settings' arithmetic. Density in percent to 0 .. 255, rounded half away from zero.
int Density255(double density);
// Zoom percent to the paste scale, limited to 0.05 .. 100.
double PasteScale(int zoom);
// The strips are `width` pixels wide; their middle stands for 100 % and 0 degrees.
int ZoomFromStrip(int x, int width);
int ZoomMarker(int zoom, int width);
int AngleFromStrip(int x, int width);
int AngleMarker(int angle, int width);
// A drag of the offset by `screen` pixels, in pattern pixels: divided by the view zoom and the paste
// scale when a document is open (view zoom > 0), else unchanged.
double OffsetDragDelta(double screen, double viewZoom, double scale);

// The area a fill covers: the layer, or with a selection the union of its 128 x 128 tiles that have
// content. Fills of 4,194,304 pixels or more ask first.
struct TPasteArea {
    int width = 0;
    int height = 0;
};
TPasteArea PasteArea(int layerWidth, int layerHeight, const CImageTile8* selection);
bool PasteAreaAsks(const TPasteArea& area);

// The paste settings the dialog edits.
struct TPasteSettings {
    double density = 100.0; // percent
    double hue = 0.0;       // degrees, 32-bit sources only
    int zoom = 100;         // percent
    int angle = 0;          // degrees
    double offsetX = 0.0;   // pattern pixels
    double offsetY = 0.0;
};

// The placement record of a fill at source depth 1, 8 or 32, anchored at the pattern origin. 8- and
// 32-bit sources read the mipmap level of the scale: `level` gets it, the scale becomes the rest,
// the offsets are multiplied by the level's factor and the pattern is filtered when it is scaled
// or turned. 1-bit sources fill from the full-size source unfiltered (level 0).
TFilterTextureInfo PasteFillInfo(const TPasteSettings& settings, int depth, int originX, int originY,
                                 bool protectAlpha, int& level);

// What the paste settings dialog holds between pastes.
class CPatternPasteSource {
public:
    CPatternPasteSource();
    CPatternPasteSource(const CPatternPasteSource&) = delete;
    CPatternPasteSource& operator=(const CPatternPasteSource&) = delete;

    // Loads the file unless it is the one loaded last (the cached path). A 32-bit file that does not
    // load keeps the source in use and is not cached; false then. Counts the files read.
    bool Prepare(const std::wstring& path);
    // The next Prepare reads its file whatever it is (after a pattern was added).
    void ForgetCachedPath() { cachedPath.clear(); }
    // Back to the state at creation: the default 32-bit pattern, nothing cached.
    void Reset();

    // Shrinks that depth's picture to 1 x 1 and clears its tiled source and mipmap levels.
    void Release1();
    void Release8();
    void Release32();

    // The picture of the source depth tiled into its tiled source, with the mipmap rebuilt.
    bool BuildTiled(int depth);

    int depth = 32;
    CImage32 picture32;
    CImage8 picture8;
    CImage1 picture1;
    CImageTile32 tiled32;
    CImageTile8 tiled8;
    CImageTile1 tiled1;
    CMangaMipmapLoop32 mipmap32;
    CMangaMipmapLoop8 mipmap8;
    CMangaMipmap1 mipmap1;
    std::wstring cachedPath;
    int filesRead = 0;
};

// The one source of the program, kept from paste to paste.
CPatternPasteSource& PatternPasteSource();

} // namespace reru
