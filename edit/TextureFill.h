#pragma once

// "Fill (Texture)": the selected area of the current raster layer (the whole
// canvas without a selection) covered with a repeating pattern, from up to
// three pattern images (32-, 8- and 1-bit; absent ones are null). The
// command supplies the frame: the area, one undo record, one call of the
// pattern-mapping workers per pattern image, the refresh. The workers map
// canvas positions to pattern positions with the placement record, into
// which the command writes the layer's offset first.

#include <string>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CDither;
class IMangaInput;
struct TFilterTextureInfo;

// The pattern-mapping workers. Each gets the destination plane of the
// layer's depth (the other two null), the canvas-sized selection mask or null,
// the pattern, the area in layer coordinates, the pattern's size, the
// document's dither and the placement record. The installed set by default
// draws nothing: the pattern filters provide the real ones.
class ITextureFillWorkers {
public:
    virtual ~ITextureFillWorkers() = default;
    virtual void FillTextureTiles32(CImageTile32* /*dst32*/, CImageTile8* /*dst8*/, CImageTile1* /*dst1*/,
                                    const CImageTile8* /*mask*/, const CImageTile32& /*pattern*/,
                                    const NRECT& /*rect*/, double /*width*/, double /*height*/,
                                    const CDither& /*dither*/, const TFilterTextureInfo& /*info*/)
    {
    }
    virtual void FillTextureTiles8(CImageTile32* /*dst32*/, CImageTile8* /*dst8*/, CImageTile1* /*dst1*/,
                                   const CImageTile8* /*mask*/, const CImageTile8& /*pattern*/,
                                   const NRECT& /*rect*/, double /*width*/, double /*height*/,
                                   const CDither& /*dither*/, const TFilterTextureInfo& /*info*/)
    {
    }
    virtual void FillTextureTiles1(CImageTile32* /*dst32*/, CImageTile8* /*dst8*/, CImageTile1* /*dst1*/,
                                   const CImageTile8* /*mask*/, const CImageTile1& /*pattern*/,
                                   const NRECT& /*rect*/, double /*width*/, double /*height*/,
                                   const CDither& /*dither*/, const TFilterTextureInfo& /*info*/)
    {
    }
};

// Puts a set of workers in place (not owned; null restores the default) and
// returns the one it replaces.
ITextureFillWorkers* InstallTextureFillWorkers(ITextureFillWorkers* workers);

// Nothing while the document is busy, on a hidden or locked layer, or on a
// layer without pixels (vector, text, folder). Without any pattern the
// record and the refresh still happen, with nothing changed. The one undo
// record carries `name`: a caller that fills a layer under its own name (the
// pattern filter) passes it here instead of recording a step of its own.
void FillTexture(IMangaInput* event, const CImageTile32* pattern32, const CImageTile8* pattern8,
                 const CImageTile1* pattern1, TFilterTextureInfo& info, const std::string& name = "Fill (Texture)");

} // namespace reru
