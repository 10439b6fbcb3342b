#include "edit/GradientRows.h"

#include <algorithm>
#include <cstring>

#include "edit/GradientFill.h"
#include "image/BlendModes.h"

namespace reru {

TGradColours32::TGradColours32(uint32_t foreColour, uint32_t backColour, int sourceKind, bool protectAlpha)
    : fore(foreColour), source(sourceKind), protect(protectAlpha), store(false)
{
    const uint8_t b[4] = {uint8_t(backColour), uint8_t(backColour >> 8), uint8_t(backColour >> 16),
                          uint8_t(backColour >> 24)};
    for (int t = 0; t < 256; ++t) {
        uint32_t c = foreColour;
        if (source == GradForeToBack)
            BlendNormal(reinterpret_cast<uint8_t*>(&c), b, uint8_t(t));
        colour[t] = c;
    }
    // The mix keeps the foreground's alpha, so every entry is opaque with it.
    store = source == GradForeToBack && !protect && (foreColour >> 24) == 255;
}

TGradValues8::TGradValues8(uint8_t foreValue, uint8_t backValue, int sourceKind) : fore(foreValue), source(sourceKind)
{
    for (int t = 0; t < 256; ++t)
        value[t] = uint8_t((t * backValue + (255 - t) * foreValue) / 255);
}

void ReadSelectRow(const CImageTile8& select, int x, int y, int count, uint8_t* out)
{
    if (y < 0 || y >= select.Height()) {
        std::memset(out, 0, size_t(count));
        return;
    }
    const int width = select.Width();
    int i = 0;
    while (i < count) {
        const int64_t xi = int64_t(x) + i;
        if (xi < 0) {
            const int n = int(std::min<int64_t>(count - i, -xi));
            std::memset(out + i, 0, size_t(n));
            i += n;
            continue;
        }
        if (xi >= width) {
            std::memset(out + i, 0, size_t(count - i));
            return;
        }
        const int px = int(xi);
        const int n = std::min({count - i, 128 - (px & 127), width - px});
        uint8_t fill = 0;
        const CImage8* tile = select.GetTileOrFill(px >> 7, y >> 7, fill);
        if (tile)
            std::memcpy(out + i, tile->PixelAtUnchecked(px & 127, y & 127), size_t(n));
        else
            std::memset(out + i, fill, size_t(n));
        i += n;
    }
}

void PaintGradientSegment32(CImageTile32& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                            const TGradColours32& paint)
{
    if (paint.source != GradForeToBack && paint.source != GradForeToTransparent &&
        paint.source != GradTransparentToFore)
        return;
    const int col = x >> 7, row = y >> 7;
    uint32_t fill = 0;
    CImage32* tile = dst.GetTileOrFill(col, row, fill);
    uint32_t* p = tile ? tile->PixelAtUnchecked(x & 127, y & 127) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (p && !select && paint.store) {
            // Opaque colour at full opacity replaces whatever lies below.
            for (; i < count; ++i)
                p[i] = paint.colour[t[i]];
            return;
        }
        const int s = select ? select[i] : 255;
        if (s == 0)
            continue;
        uint32_t colour = paint.fore;
        int a = s;
        if (paint.source == GradForeToBack)
            colour = paint.colour[t[i]];
        else if (paint.source == GradForeToTransparent)
            a = (255 - t[i]) * s / 255;
        else
            a = t[i] * s / 255;
        if (a == 0)
            continue;
        if (!p) {
            // A tile without pixels that already reads as the colour stays so.
            if (colour == fill)
                continue;
            tile = dst.CreateTile(col, row);
            if (!tile)
                continue;
            p = tile->PixelAtUnchecked(x & 127, y & 127);
        }
        if (paint.protect) {
            const uint8_t c[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16),
                                  uint8_t(colour >> 24)};
            BlendNormal(reinterpret_cast<uint8_t*>(p + i), c, uint8_t(a));
        } else {
            BlendPixelOver32(p + i, colour, uint8_t(a));
        }
    }
}

void PaintGradientSegment8(CImageTile8& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                           const TGradValues8& paint)
{
    if (paint.source != GradForeToBack && paint.source != GradForeToTransparent &&
        paint.source != GradTransparentToFore)
        return;
    const int col = x >> 7, row = y >> 7;
    uint8_t fill = 0;
    CImage8* tile = dst.GetTileOrFill(col, row, fill);
    uint8_t* p = tile ? tile->PixelAtUnchecked(x & 127, y & 127) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (p && !select && paint.source == GradForeToBack) {
            for (; i < count; ++i)
                p[i] = paint.value[t[i]];
            return;
        }
        const int s = select ? select[i] : 255;
        uint8_t value = paint.fore;
        int a = s;
        if (paint.source == GradForeToBack)
            value = paint.value[t[i]];
        else if (paint.source == GradForeToTransparent)
            a = (255 - t[i]) * s / 255;
        else
            a = t[i] * s / 255;
        if (a == 0)
            continue;
        if (!p) {
            if (value == fill)
                continue;
            tile = dst.CreateTile(col, row);
            if (!tile)
                continue;
            p = tile->PixelAtUnchecked(x & 127, y & 127);
        }
        p[i] = a == 255 ? value : uint8_t((a * value + (255 - a) * p[i]) / 255);
    }
}

} // namespace reru
