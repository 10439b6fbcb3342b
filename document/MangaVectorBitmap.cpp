// Image and text objects: their bitmap drawn from the reduced level that
// suits the scale, unscaled where it fits exactly, else through the
// nearest-pixel sampler.

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/MangaVector.h"
#include "image/Clipping.h"
#include "image/Geometry.h"
#include "image/Mipmap.h"
#include "image/SpanKernels32.h"
#include "image/WindowBlt.h"

namespace reru {

namespace {

using P = TMangaVectorProp;

// Draws the source into the box x, y, w, h: ClipStretch limits the box to the target, then one
// source line per target row is read into a buffer and handed to the kernel. The kernel picks its
// pixels by a 16.16 fixed-point position, where 65536 stands for one source pixel. Returning early
// leaves the target and mode.rect unchanged.
template <class TTile, class TKernel>
void DrawScaled(CImage32& target, double x, double y, double w, double h, const TTile& source, int sourceWidth,
                int sourceHeight, TDrawMode& mode, TKernel kernel)
{
    // The size passed in may exceed the tile, so it is cut to what the tile holds before it bounds
    // any read.
    sourceWidth = std::min(sourceWidth, source.Width());
    sourceHeight = std::min(sourceHeight, source.Height());
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return;
    TStretchClip c;
    c.sw = sourceWidth;
    c.sh = sourceHeight;
    c.dx = x;
    c.dy = y;
    c.dw = w;
    c.dh = h;
    if (!ClipStretch(sourceWidth, sourceHeight, target.Width(), target.Height(), c))
        return;
    // 16.16 positions beyond the int range would wrap: such a source is not
    // drawn rather than drawn wrong.
    const double limit = double(INT_MAX);
    const double fx = 65536.0 * c.stepX, fy = 65536.0 * c.stepY;
    const double fsx = 65536.0 * c.sx, fsy = 65536.0 * c.sy;
    // The test is written as a negated "all in range" so that a NaN fails it too. In pixels the
    // limit is just under 32768: a source position that would end there or beyond draws nothing.
    if (!(fx < limit && fy < limit && fsx + fx * c.dw < limit && fsy + fy * c.dh < limit))
        return;
    // The fraction of a step is dropped, so positions drift slightly towards the start and not
    // past the end. At three times magnification a step of 1/3 becomes 21845 instead of 21845.33.
    const int stepX = int(fx);
    const int stepY = int(fy);
    const int startX = int(fsx);
    const int destX = int(c.dx);
    int count = std::min(int(c.dw), target.Width() - destX);
    // Trailing pixels that would sample beyond the source are dropped. With a 10 pixel source,
    // start 0 and step 32768, a count of 21 reaches source pixel 10 and shrinks to 20, whose last
    // pixel samples 9. The product is taken in 64 bits because count times step can exceed an int.
    while (count > 0 && ((int64_t(startX) + int64_t(count - 1) * stepX) >> 16) >= sourceWidth)
        --count;
    if (count <= 0 || destX < 0)
        return;
    const int first = startX >> 16;
    // The source pixels from the first to the last sampled, both included, so that ReadLine
    // fetches just that stretch. In the example of 20 pixels at step 32768 this is 9 - 0 + 1 = 10.
    const int span = int((int64_t(startX) + int64_t(count - 1) * stepX) >> 16) - first + 1;
    const bool needsSource = BltNeedsSource(mode.mode);
    // A negative slot means the tile's general line buffer; otherwise the buffer belonging to that
    // slot is used.
    auto* buffer = mode.slot < 0 ? source.GetLine() : source.LineBuffer(mode.slot);
    if (!buffer)
        return;
    int64_t sourceY = int64_t(fsy);
    const int rowEnd = std::min(int(c.dy + c.dh), target.Height());
    for (int row = int(c.dy); row < rowEnd; ++row, sourceY += stepY) {
        const int sy = int(sourceY >> 16);
        if (sy >= sourceHeight)
            break;
        // A missing source line may be skipped only in modes that need the source; in the others
        // the row still goes through the kernel.
        if (needsSource && !source.HasLine(first, sy, span))
            continue;
        const auto* line = source.ReadLine(buffer, first, sy, span);
        uint32_t* dst = target.GetLine(0, row);
        if (!line || !dst)
            continue;
        kernel(mode, line, dst, destX, count, startX, stepX);
        // The two end pixels widen the touched area to the whole row. Skipped rows add nothing.
        mode.rect.AddPoint(destX, row);
        mode.rect.AddPoint(destX + count - 1, row);
    }
}

// The top-left pixel of copy i along one axis of size `extent`.
int CopyStart(int i, double extent, double origin) { return TruncToInt(std::floor(i * extent + origin)); }

} // namespace

// The three depths share DrawScaled and differ only in the tile type and in the kernel that turns
// a source line into 32-bit pixels.
void DrawImageScaled32(CImage32& target, double x, double y, double w, double h, const CImageTile32& source,
                       int sourceWidth, int sourceHeight, TDrawMode& mode)
{
    DrawScaled(target, x, y, w, h, source, sourceWidth, sourceHeight, mode, BltLine32Stretch);
}

void DrawImageScaled8(CImage32& target, double x, double y, double w, double h, const CImageTile8& source,
                      int sourceWidth, int sourceHeight, TDrawMode& mode)
{
    DrawScaled(target, x, y, w, h, source, sourceWidth, sourceHeight, mode, BltLine8To32Stretch);
}

void DrawImageScaled1(CImage32& target, double x, double y, double w, double h, const CImageTile1& source,
                      int sourceWidth, int sourceHeight, TDrawMode& mode)
{
    DrawScaled(target, x, y, w, h, source, sourceWidth, sourceHeight, mode, BltLine1To32Stretch);
}

int CMangaVector::PickMipLevel1(double scale, double& levelScale, double& rest)
{
    // The 1-bit levels are 8-bit images reduced like those of the other
    // depths, so the choice follows the same rule.
    levelScale = 1.0;
    // Both results start as "no reduction": level scale 1 and the whole scale still to be applied.
    rest = scale;
    return MipmapLevel(scale, levelScale, rest);
}

// Draws the bitmap of the current depth, repeated for images, and appends the frame of the first
// copy to cache.outline. It does not empty the outline first; BuildOutline does that and adds
// nothing for images and text.
void CMangaVector::DrawBitmap(CImage32& target, const TVectorDrawOption& option, CMangaVectorCache& cache,
                              int workerSlot)
{
    int bitmapWidth = 0, bitmapHeight = 0;
    switch (imageBpp_) {
    case 32:
        bitmapWidth = image32_.Width();
        bitmapHeight = image32_.Height();
        break;
    case 8:
        bitmapWidth = image8_.Width();
        bitmapHeight = image8_.Height();
        break;
    case 1:
        bitmapWidth = image1_.Width();
        bitmapHeight = image1_.Height();
        break;
    default:
        return;
    }
    TDrawMode mode(workerSlot);
    mode.mode = 39;
    mode.opacity = prop_.alpha;
    // The 8- and 1-bit bitmaps hold no colour of their own, so they take the object's.
    if (imageBpp_ != 32)
        mode.color = prop_.color;

    const bool image = prop_.type == P::kImage;
    // Repeat counts below 1 still give one copy, and text is never repeated.
    const int copiesX = image ? std::max(prop_.repeatX, 1) : 1;
    const int copiesY = image ? std::max(prop_.repeatY, 1) : 1;
    const double x0 = (rect_.x + option.moveX) * option.scaleX + option.offsetX;
    const double y0 = (rect_.y + option.moveY) * option.scaleY + option.offsetY;
    const double r = image ? ResolutionRatio() : 1.0;
    const double scaleX = prop_.zoomX * r * option.scaleX;
    const double scaleY = prop_.zoomY * r * option.scaleY;

    // The level is chosen from the horizontal scale alone. Both axes are then divided by its
    // scale, so unequal zoom is made up by the sampler: with scales 0.25 and 0.5 and a level at
    // 0.25, restX is 1 and restY is 2.
    double levelScale = 1.0, rest = scaleX;
    const int level = imageBpp_ == 1 ? PickMipLevel1(scaleX, levelScale, rest) : MipmapLevel(scaleX, levelScale, rest);
    const double restX = scaleX / levelScale;
    const double restY = scaleY / levelScale;
    // Level 0 of the 32- and 8-bit bitmaps is the bitmap itself; the 1-bit
    // bitmap's levels are 8-bit coverage from level 1 on.
    const CImageTile32* level32 = nullptr;
    const CImageTile8* level8 = nullptr;
    // If no level is found, or a 1-bit bitmap is at level 0, both pointers stay null and the loop
    // below samples the full bitmap.
    if (level >= 0) {
        if (imageBpp_ == 32)
            level32 = level == 0 ? &image32_ : mip32_.Level(level);
        else if (imageBpp_ == 8)
            level8 = level == 0 ? &image8_ : mip8_.Level(level);
        else if (level >= 1)
            level8 = mip1_.Level(level);
    }

    for (int j = 0; j < copiesY; ++j) {
        for (int i = 0; i < copiesX; ++i) {
            if (level32 || level8) {
                const int lw = level32 ? level32->Width() : level8->Width();
                const int lh = level32 ? level32->Height() : level8->Height();
                // Only when both axes need no further scaling can the level's pixels be copied one
                // to one.
                if (restX == 1.0 && restY == 1.0) {
                    const int x = CopyStart(i, lw, x0);
                    const int y = CopyStart(j, lh, y0);
                    if (level32)
                        BltTile32ToWin32(mode, target, x, y, *level32);
                    else
                        BltTileMask8ToWin32(mode, target, x, y, *level8);
                } else {
                    // The start is floored from the unrounded size, so rounding errors do not add
                    // up over the copies. With a width of 33.4 from 0, the copies start at 0, 33,
                    // 66 and 100; adding a rounded 33 would put the last at 99.
                    const double x = CopyStart(i, lw * restX, x0);
                    const double y = CopyStart(j, lh * restY, y0);
                    if (level32)
                        DrawImageScaled32(target, x, y, lw * restX, lh * restY, *level32, lw, lh, mode);
                    else
                        DrawImageScaled8(target, x, y, lw * restX, lh * restY, *level8, lw, lh, mode);
                }
            } else {
                const double w = bitmapWidth * scaleX;
                const double h = bitmapHeight * scaleY;
                const double x = CopyStart(i, w, x0);
                const double y = CopyStart(j, h, y0);
                if (imageBpp_ == 32)
                    DrawImageScaled32(target, x, y, w, h, image32_, bitmapWidth, bitmapHeight, mode);
                else if (imageBpp_ == 8)
                    DrawImageScaled8(target, x, y, w, h, image8_, bitmapWidth, bitmapHeight, mode);
                else
                    DrawImageScaled1(target, x, y, w, h, image1_, bitmapWidth, bitmapHeight, mode);
            }
            if (i == 0 && j == 0) {
                // The box the view draws as the object's frame: the first copy.
                const double w = bitmapWidth * scaleX;
                const double h = bitmapHeight * scaleY;
                // Corners and edge midpoints run clockwise from the top left, and the first point
                // is repeated to close the line. They keep their fractions, unlike the floored
                // start of the pixels.
                cache.outline.insert(cache.outline.end(),
                                     {{x0, y0},
                                      {x0 + w / 2, y0},
                                      {x0 + w, y0},
                                      {x0 + w, y0 + h / 2},
                                      {x0 + w, y0 + h},
                                      {x0 + w / 2, y0 + h},
                                      {x0, y0 + h},
                                      {x0, y0 + h / 2},
                                      {x0, y0}});
            }
        }
    }
}

} // namespace reru
