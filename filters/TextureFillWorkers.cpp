/*
 * Bridges the texture fill command's worker interface to the filters' texture application. One
 * object without state overrides a method for each pattern depth, and installing hands its address
 * to the command side, whose calls then arrive through the virtual methods.
 */
#include "filters/TextureFillWorkers.h"

#include "edit/TextureFill.h"
#include "filters/engine/FilterTexture.h"

namespace reru {

namespace {

// The command passes the pattern's size beside the pattern; the texture
// application reads it from the pattern itself.
class CFilterTextureWorkers : public ITextureFillWorkers {
public:
    // The 32 is the depth of the pattern, not of the target: all three destination pointers go on
    // just as they came. The order of arguments does change, with rect moving ahead of the mask
    // and info ahead of the dither.
    void FillTextureTiles32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const CImageTile8* mask,
                            const CImageTile32& pattern, const NRECT& rect, double, double, const CDither& dither,
                            const TFilterTextureInfo& info) override
    {
        FilterTexture32(dst32, dst8, dst1, rect, mask, pattern, info, dither);
    }
    void FillTextureTiles8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const CImageTile8* mask,
                           const CImageTile8& pattern, const NRECT& rect, double, double, const CDither& dither,
                           const TFilterTextureInfo& info) override
    {
        FilterTexture8(dst32, dst8, dst1, rect, mask, pattern, info, dither);
    }
    void FillTextureTiles1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const CImageTile8* mask,
                           const CImageTile1& pattern, const NRECT& rect, double, double, const CDither& dither,
                           const TFilterTextureInfo& info) override
    {
        FilterTexture1(dst32, dst8, dst1, rect, mask, pattern, info, dither);
    }
};

} // namespace

ITextureFillWorkers& FilterTextureWorkers()
{
    // Built on the first call and kept until the program exits, so the installed pointer does not
    // dangle while commands run.
    static CFilterTextureWorkers workers;
    return workers;
}

void InstallFilterTextureWorkers() { InstallTextureFillWorkers(&FilterTextureWorkers()); }

} // namespace reru
